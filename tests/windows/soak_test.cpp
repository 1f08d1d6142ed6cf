// A long random run of editor and user actions through the stand-in, checking after every step
// that the panel, the editor and the storage file agree. A fixed seed and length run in CI;
// QUORVEL_SOAK_SEED and QUORVEL_SOAK_STEPS choose others (a failure prints the seed and the
// step, and the actions that led to it, so it can be replayed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "panel/win32/tree_items.h"
#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;

constexpr unsigned defaultSeed = 20261221;
constexpr int defaultSteps = 2000;
constexpr std::size_t mostOpenDocuments = 14;

unsigned long long fromEnvironment(const char* name, unsigned long long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// An entry as the panel shows it and the editor expects it: the label and the view.
struct Entry {
  std::string name;
  int view = 0;
  bool operator==(const Entry& other) const { return name == other.name && view == other.view; }
  bool operator<(const Entry& other) const {
    return name != other.name ? name < other.name : view < other.view;
  }
};

class SoakTest : public SyncScenario {
 protected:
  std::mt19937 rng;
  std::deque<std::string> recent;  // the last actions, for the failure message
  std::vector<std::wstring> closedPaths;
  int created = 0;
  bool panelShown = true;

  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
  }
  void did(const std::string& action) {
    recent.push_back(action);
    if (recent.size() > 25) recent.pop_front();
  }
  std::string name(BufferId buffer) {
    const standin::Document* doc = host().document(buffer);
    return doc == nullptr ? "?" : toUtf8(doc->untitled ? doc->path : lastComponent(doc->path));
  }
  std::vector<int> visibleViews() {
    std::vector<int> views;
    for (int v : {mainView, secondView}) {
      if (host().viewVisible(v)) views.push_back(v);
    }
    return views;
  }
  // A tab of a visible view, at random.
  std::pair<BufferId, int> anyTab() {
    const std::vector<int> views = visibleViews();
    const int view = views[pick(views.size())];
    const auto& tabs = host().tabs(view);
    return {tabs[pick(tabs.size())], view};
  }
  std::size_t openCount() {
    std::size_t count = 0;
    for (int v : visibleViews()) count += host().tabs(v).size();
    return count;
  }

  void step() {
    const int roll = static_cast<int>(pick(100));
    if (roll < 14 && openCount() < mostOpenDocuments) {
      const bool readOnly = pick(6) == 0;
      const std::wstring path = settings().createDocument(L"doc" + std::to_wstring(++created) + L".txt");
      did("open " + toUtf8(lastComponent(path)) + (readOnly ? " read-only" : ""));
      host().openFile(path, -1, readOnly);
    } else if (roll < 18 && !closedPaths.empty() && openCount() < mostOpenDocuments) {
      const std::size_t at = pick(closedPaths.size());
      const std::wstring path = closedPaths[at];
      closedPaths.erase(closedPaths.begin() + static_cast<std::ptrdiff_t>(at));
      did("reopen " + toUtf8(lastComponent(path)));
      host().openFile(path);
    } else if (roll < 22 && openCount() < mostOpenDocuments) {
      did("new file");
      host().newFile();
    } else if (roll < 36) {
      const auto [buffer, view] = anyTab();
      const standin::Document* doc = host().document(buffer);
      const bool onDisk = doc != nullptr && !doc->untitled;
      const std::wstring path = onDisk ? doc->path : L"";
      did("close " + name(buffer) + " in view " + std::to_string(view));
      host().close(buffer, view);
      if (onDisk && host().findBuffer(path) == 0) closedPaths.push_back(path);
    } else if (roll < 54) {
      const auto [buffer, view] = anyTab();
      did("activate " + name(buffer) + " in view " + std::to_string(view));
      host().activate(buffer, view);
    } else if (roll < 60) {
      const auto [buffer, view] = anyTab();
      const standin::Document* doc = host().document(buffer);
      if (doc == nullptr || doc->untitled) return;
      const std::wstring path = settings().root() + L"\\docs\\renamed" + std::to_wstring(++created) + L".txt";
      did("rename " + name(buffer) + " to " + toUtf8(lastComponent(path)));
      host().rename(buffer, path);
    } else if (roll < 70) {
      const BufferId buffer = host().currentBuffer();
      did("type into " + name(buffer));
      host().typeInto(buffer);
    } else if (roll < 76) {
      const BufferId buffer = host().currentBuffer();
      did("save " + name(buffer));
      host().save(buffer);
    } else if (roll < 81) {
      const BufferId buffer = host().currentBuffer();
      const int view = host().currentView();
      if (host().tabIndex(buffer, 1 - view)) return;
      did("clone " + name(buffer) + " from view " + std::to_string(view));
      host().cloneToOtherView(buffer, view);
    } else if (roll < 87) {
      const BufferId buffer = host().currentBuffer();
      const int view = host().currentView();
      if (host().tabIndex(buffer, 1 - view)) return;
      did("move " + name(buffer) + " from view " + std::to_string(view));
      host().moveToOtherView(buffer, view);
    } else if (roll < 95) {
      const auto [buffer, view] = anyTab();
      const standin::Document* doc = host().document(buffer);
      const bool readOnly = doc != nullptr && !doc->readOnly;
      did(std::string(readOnly ? "read-only " : "writable ") + name(buffer));
      host().setReadOnly(buffer, readOnly);
    } else {
      panelShown = !panelShown;
      did(panelShown ? "show panel" : "hide panel");
      host().runCommand(showPanelCommand);
    }
  }

  std::string editorState() {
    std::string text = "editor:";
    for (int v : {mainView, secondView}) {
      text += "\n  view " + std::to_string(v) + (host().viewVisible(v) ? "" : " (hidden)") + ":";
      for (BufferId buffer : host().tabs(v)) text += " " + name(buffer);
    }
    text += "\npanel:";
    for (const ShownItem& item : items()) {
      text += "\n  " + toUtf8(item.text) + " #" + std::to_string(item.data) + " icon " +
              std::to_string(item.image) + " view mark " + std::to_string(item.stateImage);
    }
    return text;
  }

  // The entries the editor's state calls for: one per tab of every visible view.
  std::vector<Entry> expectedEntries() {
    std::vector<Entry> entries;
    for (int v : visibleViews()) {
      for (BufferId buffer : host().tabs(v)) entries.push_back({name(buffer), v});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  int expectedIcon(BufferId buffer) {
    const standin::Document* doc = host().document(buffer);
    if (doc->readOnly) return iconReadOnlyLight;
    if (!doc->atSavePoint) return iconFileEdited;
    return iconFileLight;
  }

  // Every check of one step; a failure message names what disagrees.
  std::string disagreement(std::vector<Entry>& previousOrder) {
    const std::vector<ShownItem> all = items();
    std::map<std::string, BufferId> buffers;
    for (int v : visibleViews()) {
      for (BufferId buffer : host().tabs(v)) buffers[name(buffer)] = buffer;
    }
    std::vector<Entry> shownEntries;
    std::vector<Entry> inOrder;
    for (std::size_t i = 0; i < all.size(); ++i) {
      const ShownItem& item = all[i];
      if (item.data != static_cast<LPARAM>(i)) {
        return "item " + toUtf8(item.text) + " has order " + std::to_string(item.data) +
               " at place " + std::to_string(i);
      }
      const Entry entry{toUtf8(item.text), item.stateImage == iconSecondView ? 1 : 0};
      shownEntries.push_back(entry);
      inOrder.push_back(entry);
      const auto found = buffers.find(entry.name);
      if (found == buffers.end()) return "item " + entry.name + " has no open document";
      const BufferId buffer = found->second;
      if (item.image != expectedIcon(buffer)) {
        return "item " + entry.name + " shows icon " + std::to_string(item.image) + ", expected " +
               std::to_string(expectedIcon(buffer));
      }
    }
    std::sort(shownEntries.begin(), shownEntries.end());
    const std::vector<Entry> expected = expectedEntries();
    if (shownEntries != expected) {
      std::string text = "entries differ from the open documents; shown:";
      for (const Entry& e : shownEntries) text += " " + e.name + "/" + std::to_string(e.view);
      text += "; open:";
      for (const Entry& e : expected) text += " " + e.name + "/" + std::to_string(e.view);
      return text;
    }
    // Entries that stay keep their places among each other.
    std::vector<Entry> kept;
    for (const Entry& e : previousOrder) {
      if (std::find(inOrder.begin(), inOrder.end(), e) != inOrder.end()) kept.push_back(e);
    }
    std::vector<Entry> stillThere;
    for (const Entry& e : inOrder) {
      if (std::find(kept.begin(), kept.end(), e) != kept.end()) stillThere.push_back(e);
    }
    if (kept != stillThere) return "entries that stayed changed their order";
    previousOrder = inOrder;

    const std::vector<std::string> storedLines = storedOutline();
    const std::vector<std::string> shownLines = outline(all);
    if (storedLines != shownLines) {
      std::string text = "storage file differs from the items; stored:";
      for (const std::string& line : storedLines) text += " [" + line + "]";
      return text;
    }
    const std::vector<json> files = storedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i]["view"].get<int>() != inOrder[i].view) {
        return "stored view of " + files[i]["name"].get<std::string>() + " differs";
      }
    }
    return "";
  }
};

TEST_F(SoakTest, RandomEditorAndUserActionsKeepPanelEditorAndStorageInAgreement) {
  const unsigned seed = static_cast<unsigned>(fromEnvironment("QUORVEL_SOAK_SEED", defaultSeed));
  const int steps = static_cast<int>(fromEnvironment("QUORVEL_SOAK_STEPS", defaultSteps));
  rng.seed(seed);
  loadPlugin();
  showPanel();
  std::vector<Entry> order;
  for (int done = 1; done <= steps; ++done) {
    step();
    const std::string problem = disagreement(order);
    if (!problem.empty() || dialogs().unscripted() != 0) {
      std::ostringstream replay;
      replay << "seed " << seed << " (QUORVEL_SOAK_SEED=" << seed << "), step " << done << ": "
             << (problem.empty() ? "a box or dialog came unasked" : problem)
             << "\nlast actions:";
      for (const std::string& action : recent) replay << "\n  " << action;
      replay << "\n" << editorState();
      ADD_FAILURE() << replay.str();
      return;
    }
  }
}

}  // namespace
}  // namespace quorvel
