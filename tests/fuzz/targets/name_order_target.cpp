// The natural name order and the trimming of typed names, on names cut from the input at its
// zero bytes (no name the editor or the rename dialog hands over holds one): the order is a
// strict total order (no name before itself, of two different names exactly one first, and
// transitive), a folder sorted by name shows its children in it, and a second sort changes
// nothing; a trimmed name trims to itself.
#include "fuzz_support.h"
#include "targets.h"

#include "model/folder_commands.h"
#include "model/name_sort.h"

#include <string>
#include <vector>

namespace quorvel::fuzz {
namespace {

constexpr std::size_t maxNames = 12;
constexpr std::string_view trimmed = " \t\r\n";

std::vector<std::string> namesOf(std::string_view input) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (names.size() < maxNames && start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    names.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

void checkTrimming(const std::string& name) {
  const std::string once = trimmedName(name);
  require(trimmedName(once) == once, "trimming a trimmed name changes it: [" + name + "]");
  require(name.find(once) != std::string::npos, "a trimmed name is no part of the name");
  if (!once.empty()) {
    require(trimmed.find(once.front()) == std::string_view::npos &&
                trimmed.find(once.back()) == std::string_view::npos,
            "a trimmed name still starts or ends with white space: [" + name + "]");
  }
  const bool bare = name.empty() || (trimmed.find(name.front()) == std::string_view::npos &&
                                     trimmed.find(name.back()) == std::string_view::npos);
  if (bare) require(once == name, "trimming a name without white space at its ends changes it");
}

void checkOrder(const std::vector<std::string>& names) {
  for (const std::string& a : names) {
    require(!naturalLess(a, a), "a name before itself: [" + a + "]");
    for (const std::string& b : names) {
      const bool ab = naturalLess(a, b);
      const bool ba = naturalLess(b, a);
      if (a == b) continue;
      require(ab != ba, "not exactly one of [" + a + "] and [" + b + "] first");
      if (!ab) continue;
      for (const std::string& c : names) {
        if (naturalLess(b, c)) require(naturalLess(a, c), "not transitive: [" + a + "] [" + b + "] [" + c + "]");
      }
    }
  }
}

// Folder F holds a folder for every third name and a document for each other one.
void checkFolderSort(const std::vector<std::string>& names) {
  Coffer& root = vData.rootCoffer;
  root = Coffer{};
  root.order = -1;
  Coffer folder;
  folder.order = 0;
  folder.name = "F";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i % 3 == 2) {
      Coffer sub;
      sub.name = names[i];
      folder.folderList.push_back(std::move(sub));
    } else {
      VFile file;
      file.name = names[i];
      folder.fileList.push_back(std::move(file));
    }
  }
  // Numbered in the order the names came, documents and folders mixed.
  std::int32_t counter = 1;
  std::size_t files = 0;
  std::size_t folders = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    VBase& node = i % 3 == 2 ? static_cast<VBase&>(folder.folderList[folders++]) : folder.fileList[files++];
    node.order = counter++;
  }
  root.folderList.push_back(std::move(folder));

  sortFolderByName(0);
  requireOrdersDense(root, "sorted by name");
  const std::vector<VBase*> children = childrenSorted(root.folderList.front());
  for (std::size_t i = 1; i < children.size(); ++i) {
    const bool folderBefore = dynamic_cast<Coffer*>(children[i - 1]) != nullptr;
    const bool folderHere = dynamic_cast<Coffer*>(children[i]) != nullptr;
    require(folderBefore || !folderHere, "a document before a folder after the sort");
    if (folderBefore == folderHere) {
      require(!naturalLess(children[i]->name, children[i - 1]->name),
              "[" + children[i - 1]->name + "] before [" + children[i]->name + "] after the sort");
    }
  }
  require(!sortFolderByName(0), "a second sort by name changes the order");
  root = Coffer{};
}

}  // namespace

void nameOrder(std::string_view input) {
  QuietLog quiet;
  const std::vector<std::string> names = namesOf(input);
  for (const std::string& name : names) checkTrimming(name);
  checkOrder(names);
  checkFolderSort(names);
}

}  // namespace quorvel::fuzz
