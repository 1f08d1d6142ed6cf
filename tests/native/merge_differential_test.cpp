// The first-show merge and the binding of open documents against their plain reference versions,
// on random trees and session lists from a fixed seed: the same tree (every field of every node,
// list order included), the same session list afterwards.
#include "sync/merge.h"

#include "model_support.h"
#include "reference_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

std::string flag(bool value) { return value ? "1" : "0"; }

std::string describeFile(const VFile& file) {
  return "{" + std::to_string(file.order) + " n=" + file.name + " p=" + file.path +
         " v=" + std::to_string(file.view) + " b=" + file.backupFilePath +
         " s=" + std::to_string(file.session) + " id=" + std::to_string(file.bufferId) +
         " item=" + std::to_string(reinterpret_cast<std::uintptr_t>(file.treeItem)) +
         " a" + flag(file.isActive) + " e" + flag(file.isEdited) +
         " r" + flag(file.isReadOnly) + "}";
}

// Every field of every node, in list order.
std::string describe(const Coffer& folder) {
  std::string text = "[" + std::to_string(folder.order) + " n=" + folder.name +
                     " p=" + folder.path + " x" + flag(folder.isExpanded) + " files:";
  for (const VFile& file : folder.fileList) text += describeFile(file);
  text += " folders:";
  for (const Coffer& sub : folder.folderList) text += describe(sub);
  return text + "]";
}

std::string describe(const std::vector<VFile>& files) {
  std::string text;
  for (const VFile& file : files) text += describeFile(file);
  return text;
}

// Texts come from small pools, so that paths, names and backup paths meet again across views,
// folders and the session list.
class CaseGenerator {
 public:
  explicit CaseGenerator(unsigned seed) : rng_(seed) {}

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng_); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T>
  T& pick(std::vector<T>& list) {
    return list[static_cast<std::size_t>(below(static_cast<int>(list.size())))];
  }

  VFile document() {
    VFile file;
    if (chance(25)) {
      file.path = "new " + std::to_string(below(4));
      file.name = file.path;
    } else {
      file.path = "C:\\d" + std::to_string(below(3)) + "\\n" + std::to_string(below(6)) + ".txt";
      if (chance(10)) {
        file.name = file.path;  // as a session document with a backup path reads
      } else if (chance(80)) {
        file.name = file.path.substr(file.path.find_last_of('\\') + 1);
      } else {
        file.name = "n" + std::to_string(below(6)) + ".txt";
      }
    }
    file.view = chance(70) ? 0 : 1;
    file.backupFilePath = backupPath();
    file.isActive = chance(20);
    file.isEdited = chance(30);
    file.isReadOnly = chance(20);
    file.session = below(3);
    return file;
  }

  std::string backupPath() { return chance(55) ? "" : "C:\\bk\\b" + std::to_string(below(5)); }

  // files entries (each tagged with a distinct buffer id, which the merge leaves alone) in
  // nested folders, numbered in pre-order; now and then damaged or with shuffled lists.
  Coffer tree(int files, bool damaged) {
    Coffer root;
    root.order = chance(80) ? -1 : below(6) - 4;
    int budget = files;
    grow(root, budget, 0);
    std::int32_t counter = 0;
    test::numberShuffled(root, counter, rng_);
    std::vector<VBase*> all;
    test::collectNodes(root, all);
    if (damaged && !all.empty()) spoil(all);
    if (chance(40)) shuffleLists(root);
    std::uintptr_t tag = 1;
    for (VBase* node : all) {
      if (auto* file = dynamic_cast<VFile*>(node)) file->bufferId = tag++;
    }
    return root;
  }

  // A node at orderBound, which no removal moves.
  void raiseToBound(Coffer& tree) {
    std::vector<VBase*> all;
    test::collectNodes(tree, all);
    if (!all.empty()) pick(all)->order = orderBound;
  }

  // With exactOnly every document is a stored entry's path in its view, so that nothing is
  // appended as long as no removal takes out more than its own entry.
  std::vector<VFile> session(Coffer& tree, int size, bool exactOnly = false) {
    std::vector<VFile*> entries;
    collectFiles(tree, entries);
    std::vector<VFile> documents;
    for (int i = 0; i < size; ++i) {
      VFile document;
      if (exactOnly) {
        if (entries.empty()) break;
        document = *pick(entries);
        document.backupFilePath = backupPath();
        document.isActive = chance(20);
      } else if (!documents.empty() && chance(10)) {
        document = pick(documents);
      } else if (!entries.empty() && chance(55)) {
        const VFile& entry = *pick(entries);
        document = documentFrom(entry);
      } else {
        document = this->document();
      }
      document.order = i;
      document.bufferId = 0;
      document.treeItem = nullptr;
      documents.push_back(document);
    }
    return documents;
  }

  std::vector<OpenDocument> openDocuments(Coffer& tree, int size) {
    std::vector<VFile*> entries;
    collectFiles(tree, entries);
    std::vector<OpenDocument> documents;
    for (int i = 0; i < size; ++i) {
      OpenDocument document;
      document.bufferId = 1000 + static_cast<std::uintptr_t>(i);
      if (!entries.empty() && chance(80)) {
        const VFile& entry = *pick(entries);
        document.path = chance(70) ? entry.path : entry.name;
        document.view = chance(85) ? entry.view : 1 - entry.view;
      } else {
        const VFile other = this->document();
        document.path = other.path;
        document.view = other.view;
      }
      documents.push_back(document);
    }
    return documents;
  }

 private:
  VFile documentFrom(const VFile& entry) {
    VFile document = entry;
    const int change = below(10);
    if (change < 3) document.backupFilePath = backupPath();  // same path, maybe another backup
    if (change == 3) document.path = "C:\\moved\\" + document.name;  // found by name only
    if (change == 4) document.view = 1 - document.view;
    if (change == 5) document.name = "n" + std::to_string(below(6)) + ".txt";  // renamed by path
    document.isActive = chance(20);
    document.isEdited = chance(30);
    document.isReadOnly = chance(20);
    document.session = below(3);
    return document;
  }

  void grow(Coffer& folder, int& budget, int depth) {
    while (budget > 0) {
      if (depth > 0 && chance(25)) return;
      if (depth < 4 && chance(20)) {
        Coffer& sub = folder.folderList.emplace_back();
        sub.name = "F" + std::to_string(below(100));
        sub.isExpanded = chance(50);
        grow(sub, budget, depth + 1);
      } else {
        folder.fileList.push_back(document());
        --budget;
      }
    }
  }


  static void collectFiles(Coffer& folder, std::vector<VFile*>& out) {
    for (VFile& file : folder.fileList) out.push_back(&file);
    for (Coffer& sub : folder.folderList) collectFiles(sub, out);
  }

  void shuffleLists(Coffer& folder) {
    std::shuffle(folder.fileList.begin(), folder.fileList.end(), rng_);
    std::shuffle(folder.folderList.begin(), folder.folderList.end(), rng_);
    for (Coffer& sub : folder.folderList) shuffleLists(sub);
  }

  // Shared orders (also between siblings), negative ones, gaps.
  void spoil(std::vector<VBase*>& all) {
    for (int times = 1 + below(3); times > 0; --times) {
      VBase& node = *pick(all);
      switch (below(3)) {
        case 0:
          node.order = pick(all)->order;
          break;
        case 1:
          node.order = -1 - below(3);
          break;
        default:
          node.order += 1 + below(4);
          break;
      }
    }
  }

  std::mt19937 rng_;
};

struct Outcome {
  std::string tree;
  std::string session;
};

class MergeDifferential : public ::testing::Test {
 protected:
  void TearDown() override { vData.rootCoffer = Coffer{}; }

  Outcome merge(const Coffer& input, std::vector<VFile> session,
                const std::function<void(std::vector<VFile>&)>& operation) {
    vData.rootCoffer = input;
    vData.treeView = nullptr;
    operation(session);
    return {describe(vData.rootCoffer), describe(session)};
  }

  // Fast against plain; true when they agree.
  bool compareMerge(const Coffer& input, const std::vector<VFile>& session) {
    const Outcome fast = merge(input, session, [](auto& files) { reconcileWithSession(files); });
    const Outcome plain =
        merge(input, session, [](auto& files) { reference::reconcileWithSession(files); });
    const std::string context = "tree " + describe(input) + "\nsession " + describe(session);
    EXPECT_EQ(fast.tree, plain.tree) << context;
    EXPECT_EQ(fast.session, plain.session) << context;
    return fast.tree == plain.tree && fast.session == plain.session;
  }

  bool compareBind(const Coffer& input, const std::vector<OpenDocument>& documents) {
    vData.rootCoffer = input;
    bindOpenDocuments(documents);
    const std::string fast = describe(vData.rootCoffer);
    vData.rootCoffer = input;
    reference::bindOpenDocuments(documents);
    const std::string plain = describe(vData.rootCoffer);
    EXPECT_EQ(fast, plain) << "tree " << describe(input);
    return fast == plain;
  }
};

void collectOrders(const Coffer& folder, std::vector<std::int32_t>& orders) {
  for (const VFile& entry : folder.fileList) orders.push_back(entry.order);
  for (const Coffer& sub : folder.folderList) {
    orders.push_back(sub.order);
    collectOrders(sub, orders);
  }
}

// Removals then take more than their own entry out, and the merge takes them one at a time.
bool sharesOrders(const Coffer& root) {
  std::vector<std::int32_t> orders;
  collectOrders(root, orders);
  std::sort(orders.begin(), orders.end());
  return std::adjacent_find(orders.begin(), orders.end()) != orders.end();
}

VFile file(std::int32_t order, const std::string& path, const std::string& name,
           const std::string& backup = "", bool active = false) {
  VFile entry;
  entry.order = order;
  entry.path = path;
  entry.name = name;
  entry.backupFilePath = backup;
  entry.isActive = active;
  return entry;
}

// The document pass appends to the root's own list, which comes before the folders, and renames
// entries; a later match by name must still take the first entry of that name in traversal
// order: here the appended one before a renamed folder entry, then a renamed root entry before
// the appended one.
TEST_F(MergeDifferential, LaterMatchesByNameFollowTraversalOrderAfterAppendsAndRenames) {
  Coffer root;
  root.order = -1;
  root.fileList = {file(0, "C:\\x\\r.txt", "r.txt")};
  Coffer folder;
  folder.order = 1;
  folder.fileList = {file(2, "C:\\y\\n.txt", "alias")};
  root.folderList = {folder};
  const std::vector<VFile> session = {
      file(0, "C:\\z\\n.txt", "n.txt"),                          // appended
      file(1, "C:\\y\\n.txt", "n.txt", "C:\\bk\\0"),             // renames the folder entry
      file(2, "C:\\w\\n.txt", "n.txt", "C:\\bk\\A", true),       // the appended entry
      file(3, "C:\\x\\r.txt", "n.txt", "C:\\bk\\1"),             // renames the root entry
      file(4, "C:\\v\\n.txt", "n.txt", "C:\\bk\\R", true)};      // the root entry
  EXPECT_TRUE(compareMerge(root, session));

  std::vector<VFile> merged = session;
  vData.rootCoffer = root;
  reconcileWithSession(merged);
  const std::vector<VFile>& top = vData.rootCoffer.fileList;
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].path, "C:\\x\\r.txt");
  EXPECT_EQ(top[0].backupFilePath, "C:\\bk\\R");
  EXPECT_EQ(top[1].path, "C:\\z\\n.txt");
  EXPECT_EQ(top[1].backupFilePath, "C:\\bk\\A");
  EXPECT_EQ(vData.rootCoffer.folderList[0].fileList[0].backupFilePath, "C:\\bk\\0");
}

TEST_F(MergeDifferential, MergeMatchesThePlainOneOnRandomTreesAndSessions) {
  CaseGenerator generate(20240917);
  // The generator must reach the cases that matter, or agreement proves little.
  int withRemovals = 0, withSharedOrderRemovals = 0, withAppends = 0, withRenames = 0;
  for (int round = 0; round < 3000; ++round) {
    const bool large = round % 50 == 0;
    const int small = generate.chance(10) ? 0 : generate.below(30);
    const int files = large ? 200 + generate.below(400) : small;
    // An order at orderBound leaves no next order, so nothing may be appended then. A removal in
    // a tree with shared orders can take out an entry the session holds, so those trees stay whole.
    const bool atBound = generate.chance(4);
    const bool damaged = !atBound && generate.chance(25);
    Coffer input = generate.tree(files, damaged);
    if (atBound) generate.raiseToBound(input);
    const int sessionSize = large ? generate.below(files + 50) : generate.below(16);
    const std::vector<VFile> session = generate.session(input, sessionSize, atBound);
    if (!compareMerge(input, session)) break;

    // What the merge did, told by the buffer id tags of the stored entries.
    std::map<std::uintptr_t, VFile> before;
    std::function<void(const Coffer&, std::map<std::uintptr_t, VFile>&)> gather =
        [&](const Coffer& folder, std::map<std::uintptr_t, VFile>& out) {
          for (const VFile& entry : folder.fileList) out[entry.bufferId] = entry;
          for (const Coffer& sub : folder.folderList) gather(sub, out);
        };
    gather(input, before);
    std::map<std::uintptr_t, VFile> after;
    gather(vData.rootCoffer, after);
    const std::size_t appended = after.count(0) != 0 ? 1 : 0;
    if (after.size() - appended < before.size()) {
      ++(sharesOrders(input) ? withSharedOrderRemovals : withRemovals);
    }
    if (appended != 0) ++withAppends;
    for (const auto& [tag, entry] : after) {
      const auto was = before.find(tag);
      if (tag != 0 && was != before.end() && was->second.path == entry.path &&
          was->second.name != entry.name) {
        ++withRenames;
        break;
      }
    }
  }
  EXPECT_GT(withRemovals, 300);
  EXPECT_GT(withSharedOrderRemovals, 100);
  EXPECT_GT(withAppends, 300);
  EXPECT_GT(withRenames, 100);
}

TEST_F(MergeDifferential, BindingMatchesThePlainOneOnRandomTrees) {
  CaseGenerator generate(20240918);
  for (int round = 0; round < 2000; ++round) {
    const int files = round % 50 == 0 ? 300 : generate.below(30);
    Coffer input = generate.tree(files, generate.chance(20));
    // Some entries are bound already and must keep their ids.
    std::function<void(Coffer&)> unbind = [&](Coffer& folder) {
      for (VFile& entry : folder.fileList) {
        if (generate.chance(75)) entry.bufferId = 0;
      }
      for (Coffer& sub : folder.folderList) unbind(sub);
    };
    unbind(input);
    const int size = round % 50 == 0 ? 400 : generate.below(20);
    if (!compareBind(input, generate.openDocuments(input, size))) break;
  }
}

}  // namespace
}  // namespace quorvel
