/*
 * Gives the fuzz targets their input splitting, log silencing and tree checks. The tree functions
 * only read the trees and keep their own stacks on the heap, so deep nesting does not use up the
 * call stack. treeDifference reports a mismatch as a returned path, while requireOrdersDense
 * throws InvariantBroken through require and so ends the target's run at the first wrong order.
 */
#include "fuzz_support.h"

#include "host/log.h"

#include <algorithm>
#include <utility>

namespace quorvel::fuzz {

// Cuts without copying: the parts are views into input and must not outlive its bytes. With count
// 3, "a\n----\nb" gives "a\n", "b" and an empty part; the line break before a separator stays with
// the part it ends. A last line without a line break is not taken as a separator.
std::vector<std::string_view> splitParts(std::string_view input, std::size_t count) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  std::size_t lineStart = 0;
  while (parts.size() + 1 < count && lineStart <= input.size()) {
    std::size_t lineEnd = input.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) break;
    std::string_view line = input.substr(lineStart, lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "----") {
      parts.push_back(input.substr(start, lineStart - start));
      start = lineEnd + 1;
    }
    lineStart = lineEnd + 1;
  }
  // start is at most input.size(), where substr gives an empty view instead of throwing.
  parts.push_back(input.substr(start));
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

QuietLog::QuietLog() { setDebugOutputSink([](const std::string&) {}); }
// Sets the sink to null and does not bring back one that was installed before the object.
QuietLog::~QuietLog() { setDebugOutputSink(nullptr); }

namespace {

// Compares stored members only; treeItem is not among them, so trees shown by different items can
// still be equal.
std::string differenceOfFiles(const VFile& a, const VFile& b, const std::string& where) {
  if (a.order != b.order) return where + ".order";
  if (a.name != b.name) return where + ".name";
  if (a.path != b.path) return where + ".path";
  if (a.backupFilePath != b.backupFilePath) return where + ".backupFilePath";
  if (a.view != b.view) return where + ".view";
  if (a.session != b.session) return where + ".session";
  if (a.isActive != b.isActive) return where + ".isActive";
  if (a.isEdited != b.isEdited) return where + ".isEdited";
  if (a.isReadOnly != b.isReadOnly) return where + ".isReadOnly";
  return {};
}

}  // namespace

std::string treeDifference(const Coffer& a, const Coffer& b) {
  // Iterative: a hostile tree may be as deep as the reader allows.
  std::vector<std::pair<std::pair<const Coffer*, const Coffer*>, std::string>> pending;
  pending.push_back({{&a, &b}, "root"});
  while (!pending.empty()) {
    // Copied, not referenced, because pop_back destroys the element.
    const auto [pair, where] = pending.back();
    pending.pop_back();
    const Coffer& x = *pair.first;
    const Coffer& y = *pair.second;
    if (x.order != y.order) return where + ".order";
    if (x.name != y.name) return where + ".name";
    if (x.path != y.path) return where + ".path";
    if (x.isExpanded != y.isExpanded) return where + ".isExpanded";
    // The size checks must precede the loops, which index y's lists by the sizes of x's.
    if (x.fileList.size() != y.fileList.size()) return where + ".fileList size";
    if (x.folderList.size() != y.folderList.size()) return where + ".folderList size";
    for (std::size_t i = 0; i < x.fileList.size(); ++i) {
      std::string d = differenceOfFiles(x.fileList[i], y.fileList[i],
                                        where + ".file[" + std::to_string(i) + "]");
      if (!d.empty()) return d;
    }
    for (std::size_t i = 0; i < x.folderList.size(); ++i) {
      pending.push_back({{&x.folderList[i], &y.folderList[i]},
                         where + ".folder[" + std::to_string(i) + "]"});
    }
  }
  return {};
}

int folderDepth(const Coffer& root) {
  int deepest = 0;
  std::vector<std::pair<const Coffer*, int>> stack{{&root, 0}};
  while (!stack.empty()) {
    const auto [folder, depth] = stack.back();
    stack.pop_back();
    if (depth > deepest) deepest = depth;
    for (const Coffer& sub : folder->folderList) stack.push_back({&sub, depth + 1});
  }
  return deepest;
}

void requireOrdersDense(const Coffer& root, const std::string& context) {
  // The numbering rule read plainly: within a folder the children (files and folders mixed) by
  // ascending order, each taking the next number, a folder before its own contents.
  struct Frame {
    std::vector<std::pair<std::int32_t, const Coffer*>> children;  // folder null for a file
    std::size_t next = 0;
  };
  // Sorts pointers and orders instead of the folder's own lists, so the tree stays as it was.
  const auto frameOf = [](const Coffer& folder) {
    Frame frame;
    for (const VFile& file : folder.fileList) frame.children.push_back({file.order, nullptr});
    for (const Coffer& sub : folder.folderList) frame.children.push_back({sub.order, &sub});
    std::stable_sort(frame.children.begin(), frame.children.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return frame;
  };
  std::vector<Frame> stack{frameOf(root)};
  std::int64_t counter = 0;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.children.size()) {
      stack.pop_back();
      continue;
    }
    // Copied and advanced before the push_back below, which may move the frames and leave the
    // reference frame dangling. For a file 0, a folder 1 holding files 2 and 3, and a file 4, the
    // counter enters the folder after 1 and returns to the root for 4. A duplicate or a gap fails
    // at the first entry that differs from the counter.
    const auto [order, folder] = frame.children[frame.next++];
    require(order == counter, context + ": order " + std::to_string(order) + " where " +
                                  std::to_string(counter) + " comes in pre-order");
    ++counter;
    if (folder != nullptr) stack.push_back(frameOf(*folder));
  }
}

}  // namespace quorvel::fuzz
