// The checks after every step of the soak: the panel's items are the model (text, icon, view
// mark, item data 0..N-1 in the order shown), every open document has exactly its view entries,
// and the storage file read back is the model too.
#include <algorithm>
#include <map>

#include "panel/win32/tree_items.h"
#include "soak_fixture.h"

namespace quorvel::soak {
namespace {

// Walks the stored tree depth first, appending each folder and then its contents one level deeper,
// so the result lines up index by index with the model's flat list.
void storedInto(const json& folder, int depth, std::vector<StoredNode>& out) {
  // Files and folders sit in two separate arrays, so their order on screen is known only after
  // merging them by stored order. The pointers refer into the folder passed in, which has to
  // outlive this call.
  std::vector<std::pair<const json*, bool>> children;
  for (const json& file : folder["fileList"]) children.emplace_back(&file, false);
  for (const json& sub : folder["folderList"]) children.emplace_back(&sub, true);
  // Files with orders 0 and 4 and a folder with order 1 come out as file, folder, file; the
  // folder's own contents (2 and 3) follow it through the recursion. Being stable, the sort leaves
  // equal or absent orders (-1) with files ahead of folders.
  std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
    return a.first->value("order", -1LL) < b.first->value("order", -1LL);
  });
  for (const auto& [child, isFolder] : children) {
    StoredNode node;
    node.node.name = child->value("name", "");
    node.node.folder = isFolder;
    // An absent view becomes -1, which equals neither view and so shows up as a difference.
    // Folders take 0, the value Node gives them by default.
    node.node.view = isFolder ? 0 : child->value("view", -1);
    node.node.depth = depth;
    node.order = child->value("order", -1LL);
    out.push_back(node);
    if (isFolder) storedInto(*child, depth + 1, out);
  }
}

// A document entry as "name/view".
using ShownEntry = std::pair<std::string, int>;

std::string describeEntries(const std::vector<ShownEntry>& entries) {
  std::string text;
  for (const ShownEntry& e : entries) text += " " + e.first + "/" + std::to_string(e.second);
  return text;
}

}  // namespace

// A root that is no object yields an empty list, which the size check reports unless the model is
// empty too.
std::vector<StoredNode> SoakTest::storedTree() {
  std::vector<StoredNode> nodes;
  const json root = stored();
  if (root.is_object()) storedInto(root, 0, nodes);
  return nodes;
}

// Returns the first difference found, going from the panel's own numbering to the open documents,
// the model, the storage file and last the dialogs. A later check can therefore rely on the
// earlier ones having held.
std::string SoakTest::disagreement() {
  const std::vector<ShownItem> all = items();
  std::map<std::string, BufferId> buffers;
  for (int v : visibleViews()) {
    for (BufferId buffer : host().tabs(v)) buffers[name(buffer)] = buffer;
  }
  // Read-only outranks unsaved: a document that is both is expected to show the read-only icon.
  const auto expectedIcon = [this](BufferId buffer) {
    const standin::Document* doc = host().document(buffer);
    if (doc->readOnly) return iconReadOnlyLight;
    if (!doc->atSavePoint) return iconFileEdited;
    return iconFileLight;
  };

  std::vector<ShownEntry> shownEntries;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ShownItem& item = all[i];
    const std::string text = toUtf8(item.text);
    const std::string place = "item " + std::to_string(i) + " (" + text + ")";
    // Item data counts through the whole tree, not per folder: a folder with 0 and two files
    // inside (1 and 2) makes the next root item 3.
    if (item.data != static_cast<LPARAM>(i)) {
      return place + " has order " + std::to_string(item.data);
    }
    if (item.image == iconFolder) {
      if (item.stateImage != 0) return place + ", a folder, has a view mark";
      continue;
    }
    const int view = item.stateImage == iconSecondView ? 1 : 0;
    shownEntries.emplace_back(text, view);
    const auto found = buffers.find(text);
    if (found == buffers.end()) return place + " has no open document";
    if (item.image != expectedIcon(found->second)) {
      return place + " shows icon " + std::to_string(item.image) + ", expected " +
             std::to_string(expectedIcon(found->second));
    }
  }
  std::vector<ShownEntry> open;
  for (const Entry& entry : openEntries()) open.emplace_back(entry.name, entry.view);
  // Both lists are sorted because only membership matters here; position is compared against the
  // model below. Since they are vectors, an entry shown twice but open once still counts as a
  // difference.
  std::sort(open.begin(), open.end());
  std::sort(shownEntries.begin(), shownEntries.end());
  if (shownEntries != open) {
    return "entries differ from the open documents; shown:" + describeEntries(shownEntries) +
           "; open:" + describeEntries(open);
  }

  // Running to the longer length lets a surplus or lacking node be named by index; both bounds are
  // tested before either list is indexed.
  for (std::size_t i = 0; i < std::max(all.size(), model.size()); ++i) {
    if (i >= all.size()) return "the model's node " + std::to_string(i) + " has no item";
    if (i >= model.size()) return "item " + std::to_string(i) + " is not in the model";
    const Node& expected = model.nodes[i];
    const Node shown{toUtf8(all[i].text), all[i].image == iconFolder,
                     all[i].stateImage == iconSecondView ? 1 : 0, all[i].depth};
    if (!(shown == expected)) return "item " + std::to_string(i) + " differs from the model";
  }

  const std::vector<StoredNode> storedNodes = storedTree();
  // Equal sizes are settled first because the loop below indexes both lists with one counter.
  if (storedNodes.size() != model.size()) {
    return "the storage file holds " + std::to_string(storedNodes.size()) + " nodes, the model " +
           std::to_string(model.size());
  }
  for (std::size_t i = 0; i < storedNodes.size(); ++i) {
    if (storedNodes[i].order != static_cast<long long>(i)) {
      return "stored node " + std::to_string(i) + " has order " + std::to_string(storedNodes[i].order);
    }
    if (!(storedNodes[i].node == model.nodes[i])) {
      return "stored node " + std::to_string(i) + " (" + storedNodes[i].node.name +
             ") differs from the model";
    }
  }
  // These come last, so a step that left the trees in agreement still fails when a scripted answer
  // was not used up.
  if (dialogs().pendingAnswers() != 0) return "a scripted dialog or box did not come";
  if (dialogs().unscripted() != 0) return "a box or dialog came unasked";
  return "";
}

// Lists both views, hidden ones included, although the checks use visible views only. Each tree
// line is indented two spaces per depth.
std::string SoakTest::state() {
  std::string text = "editor:";
  for (int v : {mainView, secondView}) {
    text += "\n  view " + std::to_string(v) + (host().viewVisible(v) ? "" : " (hidden)") + ":";
    for (BufferId buffer : host().tabs(v)) text += " " + name(buffer);
  }
  text += "\nmodel:" + model.describe();
  text += "\npanel:";
  for (const ShownItem& item : items()) {
    text += "\n  " + std::string(static_cast<std::size_t>(item.depth) * 2, ' ') +
            toUtf8(item.text) + " #" + std::to_string(item.data) + " icon " +
            std::to_string(item.image) + " view mark " + std::to_string(item.stateImage);
  }
  text += "\nstored:";
  for (const StoredNode& node : storedTree()) {
    text += "\n  " + std::string(static_cast<std::size_t>(node.node.depth) * 2, ' ') +
            node.node.name + (node.node.folder ? "/" : " view " + std::to_string(node.node.view)) +
            " #" + std::to_string(node.order);
  }
  return text;
}

}  // namespace quorvel::soak
