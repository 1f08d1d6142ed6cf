// The user's edits of the tree mixed with the editor's openings, closings and clones, step by
// step on the model with a recording tree view: after every step the check passes without a
// repair, each open tab has exactly one entry, the items show the model, the storage file is
// the tree, and an undo followed by a redo gives the same tree back.
//
// Each step is a byte naming what happens, followed by the bytes it needs: which entry (an index
// into the entries of the kind the step works on, in the order the tree shows them), which tab,
// which path, which name.
#include "fuzz_support.h"
#include "panel_model.h"
#include "targets.h"

#include "sync/reopen.h"

#include <string>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr int maxSteps = 200;

class Bytes {
 public:
  explicit Bytes(std::string_view input) : input_(input) {}
  bool empty() const { return at_ >= input_.size(); }
  std::uint8_t next() { return at_ < input_.size() ? static_cast<std::uint8_t>(input_[at_++]) : 0; }
  std::string_view take(std::size_t count) {
    const std::string_view part = input_.substr(std::min(at_, input_.size()), count);
    at_ += part.size();
    return part;
  }

 private:
  std::string_view input_;
  std::size_t at_ = 0;
};

enum class Kind { any, file, folder };

// The order of the entry the byte picks among those of that kind, in the order shown; -1 when
// there is none.
std::int32_t pick(Kind kind, std::uint8_t byte) {
  std::vector<std::int32_t> orders;
  for (VBase* node : allNodesSorted(vData.rootCoffer)) {
    const bool folder = dynamic_cast<Coffer*>(node) != nullptr;
    if (kind == Kind::any || folder == (kind == Kind::folder)) orders.push_back(node->order);
  }
  return orders.empty() ? -1 : orders[byte % orders.size()];
}

std::string nameOf(std::int32_t order) {
  const VBase* node = findNodeByOrder(vData.rootCoffer, order);
  return node != nullptr ? node->name + "#" + std::to_string(order) : "nothing";
}

// The smallest "new N" no tab is called.
std::string nextUntitled(const TabsEditor& editor) {
  for (int number = 1;; ++number) {
    const std::string name = "new " + std::to_string(number);
    if (editor.findPath(name) == 0) return name;
  }
}

}  // namespace

void treeEdits(std::string_view input) {
  QuietLog quiet;
  PanelModel panel;
  panel.check("the start");
  Bytes bytes(input);
  std::vector<std::string> closed;  // saved documents the editor no longer has, oldest first
  for (int step = 0; step < maxSteps && !bytes.empty(); ++step) {
    const std::uint8_t what = bytes.next() % 16;
    std::string done;
    switch (what) {
      case 0:
      case 1:
      case 2: {
        const std::int32_t from = pick(Kind::any, bytes.next());
        const std::int32_t onto = pick(Kind::any, bytes.next());
        const LineEdge line = what == 0 ? LineEdge::none : what == 1 ? LineEdge::above : LineEdge::below;
        done = "drop " + nameOf(from) + " onto " + nameOf(onto) +
               (what == 0 ? "" : what == 1 ? " above" : " below");
        panel.drop(from, onto, line);
        break;
      }
      case 3:
      case 4: {
        const std::int32_t order = pick(Kind::any, bytes.next());
        done = std::string(what == 3 ? "Alt+Up on " : "Alt+Down on ") + nameOf(order);
        panel.moveAmongSiblings(order, what == 4);
        break;
      }
      case 5: {
        const std::int32_t order = pick(Kind::file, bytes.next());
        done = "wrap " + nameOf(order);
        panel.wrap(order);
        break;
      }
      case 6: {
        const std::int32_t order = pick(Kind::folder, bytes.next());
        done = "unwrap " + nameOf(order);
        panel.unwrap(order);
        break;
      }
      case 7: {
        const std::int32_t order = pick(Kind::folder, bytes.next());
        const std::string typed = typedText(bytes.take(bytes.next() % 16));
        done = "rename " + nameOf(order) + " to [" + typed + "]";
        panel.rename(order, typed);
        break;
      }
      case 8: {
        const std::int32_t order = pick(Kind::folder, bytes.next());
        done = "sort " + nameOf(order);
        panel.sort(order);
        break;
      }
      case 9:
      case 10:
        done = what == 9 ? "undo" : "redo";
        panel.stepHistory(what == 10);
        break;
      case 11: {
        const std::string path = std::string("C:\\docs\\") + static_cast<char>('a' + bytes.next() % 8) + ".txt";
        done = "open " + path;
        panel.open(path, panel.editor.current);
        break;
      }
      case 12: {
        if (closed.empty()) break;
        const std::size_t index = bytes.next() % closed.size();
        const std::string path = closed[index];
        closed.erase(closed.begin() + static_cast<std::ptrdiff_t>(index));
        done = "reopen " + path;
        panel.open(path, panel.editor.current);
        break;
      }
      case 13: {
        std::vector<std::pair<BufferId, int>> tabs;
        for (int view = 0; view <= 1; ++view) {
          for (BufferId buffer : panel.editor.tabs[view]) tabs.emplace_back(buffer, view);
        }
        const auto [buffer, view] = tabs[bytes.next() % tabs.size()];
        const std::string path = panel.editor.paths[buffer];
        done = "close " + path + " in view " + std::to_string(view);
        panel.close(buffer, view);
        VFile document;
        document.path = path;
        if (panel.editor.findPath(path) == 0 && isSavedDocument(document)) closed.push_back(path);
        break;
      }
      case 14: {
        const int from = bytes.next() & 1;
        done = "clone from view " + std::to_string(from);
        panel.clone(from);
        break;
      }
      case 15: {
        // File > New, then a click on the other view's tab now and then.
        if ((bytes.next() & 1) != 0) {
          if (!panel.switchView()) break;
          done = "a click into the other view";
          break;
        }
        const std::string name = nextUntitled(panel.editor);
        done = "File > New: " + name;
        panel.newDocument(name);
        break;
      }
    }
    if (!done.empty()) panel.check("step " + std::to_string(step) + ", " + done);
  }
}

}  // namespace quorvel::fuzz
