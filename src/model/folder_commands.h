// The model side of the panel's folder commands: putting a document into a new folder of its
// own, dissolving a folder into its holder, and the clean-up of a typed folder name. Both
// restructurings work on vData.rootCoffer, as the renumbering does; the panel deletes and
// inserts the tree items around them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/stale_order.h"
#include "model/tree.h"

namespace quorvel {

// The name without the spaces, tabs, carriage returns and line feeds at either end; white space
// of other kinds, and everything inside the name, stays.
std::string trimmedName(std::string_view name);

struct WrappedFile {
  Coffer* holder = nullptr;  // where the new folder stands; the root for the top level
  Coffer* folder = nullptr;  // the new folder, holding the file as its only child
};

// The file with this order goes into a new expanded folder of that name, which takes the
// file's order and place; everything after it moves up by one. The file's copy carries no tree
// item. Nothing when no file has the order. Throws StaleOrderError when the new folder cannot
// be found again by its order, leaving the tree as far as it got: the caller restores it.
std::optional<WrappedFile> wrapFileInFolder(std::int32_t order, const std::string& folderName);

struct UnwrappedFolder {
  Coffer* holder = nullptr;             // the folder that now holds the children
  std::vector<std::int32_t> children;   // their orders, ascending: the folder's old place onward
};

// The folder with this order is replaced by its children, in their order, at its place; every
// order after it goes down by one. The folder's whole subtree loses its tree items first (the
// caller deletes them with the folder's item). Nothing when no folder has the order.
std::optional<UnwrappedFolder> unwrapFolder(std::int32_t order);

// How the wrap finds its new folder again; findFolderByOrder unless a test makes the lookup
// fail, which no consistent tree can. Returns the lookup it replaced.
using FolderLookup = Coffer* (*)(Coffer& folder, std::int32_t order);
FolderLookup setFolderLookupForTesting(FolderLookup lookup);

// Among the folder's direct files and folders, the one with the largest order below `order`
// (the item a node inserted at that order follows), or null when there is none.
VBase* previousSibling(Coffer& folder, std::int32_t order);

}  // namespace quorvel
