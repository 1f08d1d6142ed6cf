// The editor's side of the soak: documents opened, closed, activated, renamed, saved, typed
// into, cloned and moved to the other view, made read-only, and the panel hidden and shown.
#include "soak_fixture.h"

namespace quorvel::soak {
namespace {

constexpr std::size_t mostOpenDocuments = 14;

}  // namespace

void SoakTest::did(const std::string& action) {
  recent.push_back(action);
  if (recent.size() > 25) recent.pop_front();
}

std::string SoakTest::name(BufferId buffer) {
  const standin::Document* doc = host().document(buffer);
  return doc == nullptr ? "?" : toUtf8(doc->untitled ? doc->path : lastComponent(doc->path));
}

std::vector<int> SoakTest::visibleViews() {
  std::vector<int> views;
  for (int v : {mainView, secondView}) {
    if (host().viewVisible(v)) views.push_back(v);
  }
  return views;
}

std::vector<Entry> SoakTest::openEntries() {
  std::vector<Entry> entries;
  for (int v : visibleViews()) {
    for (BufferId buffer : host().tabs(v)) entries.push_back({buffer, v, name(buffer)});
  }
  return entries;
}

void SoakTest::editorAction(int roll) {
  // A tab of a visible view, at random.
  const auto anyTab = [this]() -> std::pair<BufferId, int> {
    const std::vector<int> views = visibleViews();
    const int view = views[pick(views.size())];
    const auto& tabs = host().tabs(view);
    return {tabs[pick(tabs.size())], view};
  };
  const std::size_t open = openEntries().size();
  if (roll < 14 && open < mostOpenDocuments) {
    const bool readOnly = pick(6) == 0;
    const std::wstring path = settings().createDocument(L"doc" + std::to_wstring(++created) + L".txt");
    did("open " + toUtf8(lastComponent(path)) + (readOnly ? " read-only" : ""));
    host().openFile(path, -1, readOnly);
  } else if (roll < 18 && !closedPaths.empty() && open < mostOpenDocuments) {
    const std::size_t at = pick(closedPaths.size());
    const std::wstring path = closedPaths[at];
    closedPaths.erase(closedPaths.begin() + static_cast<std::ptrdiff_t>(at));
    did("reopen " + toUtf8(lastComponent(path)));
    host().openFile(path);
    model.followOpenDocuments(openEntries());
    // Closed inside a folder: it goes back there (a place is used once).
    const auto place = places.find(path);
    if (place != places.end()) {
      model.putBack(host().findBuffer(path), place->second);
      places.erase(place);
    }
    return;
  } else if (roll < 22 && open < mostOpenDocuments) {
    did("new file");
    host().newFile();
  } else if (roll < 36) {
    const auto [buffer, view] = anyTab();
    const standin::Document* doc = host().document(buffer);
    const bool onDisk = doc != nullptr && !doc->untitled;
    const std::wstring path = onDisk ? doc->path : L"";
    did("close " + name(buffer) + " in view " + std::to_string(view));
    // Its last tab: a document in a folder leaves its place there; one in the root, none.
    if (onDisk && !host().tabIndex(buffer, 1 - view)) {
      const std::optional<Place> place = model.placeOf(buffer, view);
      if (place) places[path] = *place;
      else places.erase(path);
    }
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
    // The document keeps its place in the tree; only its entry's view changes. A lone clean
    // untitled document stays in its view as well, as a clone does.
    if (host().moveToOtherView(buffer, view) && !host().tabIndex(buffer, view)) {
      model.changeView(buffer, view, 1 - view);
    }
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
  model.followOpenDocuments(openEntries());
}

}  // namespace quorvel::soak
