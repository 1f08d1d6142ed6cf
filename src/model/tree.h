// The user's folder tree: documents (VFile) and folders (Coffer) below one root, each node with
// a global order number. Every node below the root has a distinct order 0..N-1, numbered in
// pre-order; the root has -1 while the panel exists.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorvel {

// A fresh identity for a node: never handed out twice in a process, never stored.
std::uint64_t newNodeKey();

// A tree-view item as the core sees it: an opaque handle, null while the node has no item.
using TreeItem = void*;

// Where an order change of a node with a tree item goes, so that the item's data always equals
// its node's order. The Win32 layer sends TVM_SETITEMW; tests record the calls.
class TreeItemSink {
 public:
  virtual ~TreeItemSink() = default;
  virtual void setItemOrder(TreeItem item, std::int32_t order) = 0;
};

class VBase {
 public:
  VBase() = default;
  virtual ~VBase() = default;
  // Declared because the virtual destructor would otherwise suppress the moves: without them a
  // growing folderList or a sort copies whole subtrees.
  VBase(const VBase&) = default;
  VBase& operator=(const VBase&) = default;
  VBase(VBase&&) noexcept = default;
  VBase& operator=(VBase&&) noexcept = default;

  std::int32_t order = 0;
  // Who the node is while the process runs, whatever its order, name or place: copies keep it,
  // a node made anew gets its own. The undo history finds documents and folders by it.
  std::uint64_t key = newNodeKey();
  std::string name;
  std::string path;
  TreeItem treeItem = nullptr;
};

// One document in one editing view.
class VFile : public VBase {
 public:
  std::uintptr_t bufferId = 0;
  std::int32_t view = 0;
  std::int32_t session = 0;
  std::string backupFilePath;
  bool isActive = false;
  bool isEdited = false;
  bool isReadOnly = false;
};

class Coffer : public VBase {
 public:
  bool isExpanded = false;
  std::vector<Coffer> folderList;
  std::vector<VFile> fileList;
};

struct FileLocation {
  Coffer* parent = nullptr;  // null stands for the root
  VFile* file = nullptr;
  bool found = false;
};

struct FolderLocation {
  Coffer* parent = nullptr;  // null stands for the root
  Coffer* folder = nullptr;
  bool found = false;
};

// The plugin's global data. The settings and language documents live with their subsystems.
struct VData {
  bool pluginReady = false;
  std::vector<VFile> sessionFiles;
  Coffer rootCoffer;
  TreeItemSink* treeView = nullptr;  // null while there is no tree view
  std::map<std::uintptr_t, bool> savePointStates;
};

extern VData vData;

// Bound that no order reaches; the callers of the renumbering use it as "past the end".
inline constexpr std::int32_t orderBound = 2147483647;

// The order that follows order: one more, held at orderBound. Only a damaged stored tree holds
// an order near the bound (a sound one is numbered 0..N-1); there the sum must stay defined, and
// the doubled order it leaves is found and repaired by the integrity check.
inline std::int32_t orderAfter(std::int32_t order) {
  return order < orderBound ? order + 1 : orderBound;
}

// Gives node the order and passes it on to its tree item (rule 4).
void setNodeOrder(VBase& node, std::int32_t order);

// Bookkeeping.
std::int32_t maxOrder(const Coffer& folder);
std::int32_t countNodes(const Coffer& folder);
void sortTree(Coffer& folder);
void addFileAtEnd(Coffer& folder, const VFile& file);
void shiftOrdersFrom(Coffer& folder, std::int32_t from, std::int32_t delta);
void shiftSubtree(Coffer& folder, std::int32_t delta);
void renumberTree(Coffer& folder, std::int32_t& counter);
void removeFilesWithOrder(Coffer& folder, std::int32_t order);
void removeFoldersWithOrder(Coffer& folder, std::int32_t order);
void removeChildrenWithOrder(Coffer& folder, std::int32_t order);
void addNodes(Coffer& folder, const std::vector<const VBase*>& nodes);
std::vector<VFile*> allFiles(Coffer& folder);
std::vector<Coffer*> allFolders(Coffer& folder);
// The order of every node below folder: a folder's files, then each of its folders followed by
// what that folder holds.
std::vector<std::int32_t> ordersBelow(const Coffer& folder);
std::vector<VBase*> childrenSorted(Coffer& folder);
std::vector<VBase*> allNodesSorted(Coffer& folder);

// Lookups, in traversal order (a folder's own files, then each subfolder depth-first).
VFile* findFileByOrder(Coffer& folder, std::int32_t order);
VFile* findFileByBufferId(Coffer& folder, std::uintptr_t id);
VFile* findFileByBufferIdAndView(Coffer& folder, std::uintptr_t id, std::int32_t view);
VFile* findFileByPathAndView(Coffer& folder, const std::string& path, std::int32_t view);
VFile* findFileByNameAndView(Coffer& folder, const std::string& name, std::int32_t view);
std::vector<VFile*> filesByBufferId(Coffer& folder, std::uintptr_t id);
VBase* findNodeByOrder(Coffer& folder, std::int32_t order);
VBase* findChildByOrder(Coffer& folder, std::int32_t order);
Coffer* findFolderByOrder(Coffer& folder, std::int32_t order);
Coffer* findParentOfOrder(Coffer& folder, std::int32_t order);
FileLocation findFileLocation(std::int32_t order);
FolderLocation findFolderLocation(std::int32_t order);

// The folder that directly holds the file with this order: the root when it lies in the root's
// own list, else findParentOfOrder on the root. Null when no such file exists.
Coffer* holderOfFile(std::int32_t order);
// The folder whose own list holds this very entry, found by identity rather than by order, so a
// damaged tree in which two nodes share an order cannot point at the wrong folder. Null when the
// entry is not in the tree.
Coffer* folderHoldingFile(Coffer& folder, const VFile* file);

}  // namespace quorvel
