// Undo and redo of the user's own edits of the tree (drops, keyboard moves, wrap, unwrap,
// rename, sort). A step keeps the tree's shape as it was: its folders with their names and the
// places of its documents, each known by its node key. Going back applies an old shape to the
// documents open now: those the editor closed meanwhile stay closed, those it opened meanwhile
// stay in their folder (at the end of the root when that folder is gone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/tree.h"

namespace quorvel {

struct ShapeNode {
  std::uint64_t key = 0;
  std::int32_t view = 0;           // documents: an entry per view, clones share a key
  std::uint32_t childCount = 0;    // folders: how many of the following nodes are children
  std::uint32_t nameIndex = 0;     // folders: the index into TreeShape::folderNames
  bool folder = false;
  bool expanded = false;
};

// The tree in pre-order, each folder followed by its children in their order.
struct TreeShape {
  std::vector<ShapeNode> nodes;
  std::vector<std::string> folderNames;
  std::uint32_t rootChildren = 0;
};

TreeShape captureShape(const Coffer& root);

// The node a step acted on (the moved node, the wrapped, renamed or sorted folder), known by its
// key and, for a document, its view: the selection goes back to it after an undo or a redo.
struct StepSubject {
  std::uint64_t key = 0;
  std::int32_t view = 0;
  bool folder = false;
  bool known = false;
};

StepSubject subjectOf(const VBase* node);
// The subject's node in root now; null when the step took it away (or it was closed).
const VBase* findSubject(const Coffer& root, const StepSubject& subject);

// Gives root the shape's structure for the nodes it holds now; orders 0..N-1 in pre-order and
// every list sorted. The tree items are left to the caller (the nodes keep their old handles).
void applyShape(Coffer& root, const TreeShape& shape);

// How a step puts a shape onto the tree: applyShape, or a variant that also plans the items.
using ShapeApplier = std::function<void(Coffer& root, const TreeShape& shape)>;

class TreeHistory {
 public:
  static constexpr std::size_t capacity = 100;

  // The tree as it was before an edit; a new edit forgets what could be redone.
  void record(TreeShape before, StepSubject subject = {});
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Steps back (or forward again) on root; false when there is nothing to step to.
  bool undo(Coffer& root, const ShapeApplier& apply = applyShape);
  bool redo(Coffer& root, const ShapeApplier& apply = applyShape);
  void clear();
  std::size_t undoSteps() const { return undo_.size(); }
  // What the last undo or redo acted on.
  const StepSubject& lastSubject() const { return lastSubject_; }

 private:
  struct Step {
    TreeShape shape;
    StepSubject subject;
  };

  std::deque<Step> undo_;
  std::vector<Step> redo_;
  StepSubject lastSubject_;
};

// The panel's one history, in memory only.
TreeHistory& treeHistory();

}  // namespace quorvel
