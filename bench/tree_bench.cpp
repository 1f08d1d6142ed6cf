// Timings of the tree operations users wait for, on trees of 1,000 to 50,000 nodes: flat (every
// document at the top level) and nested (folders of nine documents and up to three subfolders).
#include "host/log.h"
#include "host/platform.h"
#include "model/integrity.h"
#include "model/moves.h"
#include "model/renumber.h"
#include "model/shape_items.h"
#include "model/tree_history.h"
#include "model/tree.h"
#include "storage/storage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <system_error>

namespace quorvel {
namespace {

class CountingSink final : public TreeItemSink {
 public:
  void setItemOrder(TreeItem, std::int32_t order) override { benchmark::DoNotOptimize(order); }
};

CountingSink countingSink;

Coffer flatTree(int nodes) {
  Coffer root;
  root.order = -1;
  for (int i = 0; i < nodes; ++i) {
    VFile& file = root.fileList.emplace_back();
    file.name = "file" + std::to_string(i) + ".txt";
    file.path = "C:\\work\\project\\" + file.name;
  }
  return root;
}

Coffer nestedTree(int nodes) {
  Coffer root;
  root.order = -1;
  std::deque<Coffer*> open{&root};
  int made = 0;
  // Filled breadth first, so the tree grows a few levels deep.
  while (made < nodes && !open.empty()) {
    Coffer& folder = *open.front();
    open.pop_front();
    for (int i = 0; i < 9 && made < nodes; ++i, ++made) {
      VFile& file = folder.fileList.emplace_back();
      file.name = "file" + std::to_string(made) + ".txt";
      file.path = "C:\\work\\project\\" + file.name;
    }
    folder.folderList.reserve(3);
    for (int i = 0; i < 3 && made < nodes; ++i, ++made) {
      Coffer& sub = folder.folderList.emplace_back();
      sub.name = "folder" + std::to_string(made);
    }
    for (Coffer& sub : folder.folderList) open.push_back(&sub);
  }
  std::int32_t counter = 0;
  renumberTree(root, counter);
  return root;
}

Coffer consistentTree(const benchmark::State& state) {
  const int nodes = static_cast<int>(state.range(0));
  Coffer root = state.range(1) == 0 ? flatTree(nodes) : nestedTree(nodes);
  if (state.range(1) == 0) {
    std::int32_t counter = 0;
    renumberTree(root, counter);
  }
  return root;
}

void giveItems(Coffer& folder, std::uintptr_t& next) {
  for (VFile& file : folder.fileList) file.treeItem = reinterpret_cast<TreeItem>(next++);
  for (Coffer& sub : folder.folderList) {
    sub.treeItem = reinterpret_cast<TreeItem>(next++);
    giveItems(sub, next);
  }
}

// Every hundredth node doubled, every fiftieth shifted up by three, every thousandth negative:
// all three repair steps have work to do.
void breakOrders(Coffer& folder, int& index) {
  const auto spoil = [&index](VBase& node) {
    ++index;
    if (index % 100 == 0) node.order -= 1;
    if (index % 50 == 0) node.order += 3;
    if (index % 1000 == 0) node.order = -node.order;
  };
  for (VFile& file : folder.fileList) spoil(file);
  for (Coffer& sub : folder.folderList) {
    spoil(sub);
    breakOrders(sub, index);
  }
}

struct Quiet {
  Quiet() { setDebugOutputSink([](const std::string&) {}); }
  ~Quiet() { setDebugOutputSink(nullptr); }
};

// A storage file in a folder of its own below the temporary folder, removed afterwards.
class BenchStorage {
 public:
  BenchStorage() : dir_(std::filesystem::temp_directory_path() / "quorvel-bench") {
    std::filesystem::create_directories(dir_);
    storagePath = (dir_ / storageFileName).string();
  }
  ~BenchStorage() {
    storagePath.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  BenchStorage(const BenchStorage&) = delete;
  BenchStorage& operator=(const BenchStorage&) = delete;

 private:
  std::filesystem::path dir_;
};

void BM_Check(benchmark::State& state) {
  Quiet quiet;
  vData.rootCoffer = consistentTree(state);
  for (auto _ : state) benchmark::DoNotOptimize(checkRootCofferJSON());
}

void BM_RepairBrokenTree(benchmark::State& state) {
  Quiet quiet;
  Coffer broken = consistentTree(state);
  int index = 0;
  breakOrders(broken, index);
  for (auto _ : state) {
    state.PauseTiming();
    vData.rootCoffer = broken;
    state.ResumeTiming();
    fixRootCofferJSON();
  }
}

void BM_Save(benchmark::State& state) {
  Quiet quiet;
  BenchStorage storage;
  vData.rootCoffer = consistentTree(state);
  for (auto _ : state) saveTree();
}

void BM_ReadAndBuild(benchmark::State& state) {
  Quiet quiet;
  BenchStorage storage;
  vData.rootCoffer = consistentTree(state);
  saveTree();
  for (auto _ : state) {
    StoredTree stored = loadStoredTree();
    benchmark::DoNotOptimize(stored.tree.fileList.data());
  }
}

// A node dragged from the first quarter of the orders to the third and back, over and over.
template <typename Move>
void benchmarkMoves(benchmark::State& state, Move move) {
  vData.rootCoffer = consistentTree(state);
  std::uintptr_t next = 1;
  giveItems(vData.rootCoffer, next);
  vData.treeView = &countingSink;
  const auto nodes = static_cast<std::int32_t>(state.range(0));
  bool down = true;
  for (auto _ : state) {
    if (down) {
      move(nodes / 4, 3 * nodes / 4);
    } else {
      move(3 * nodes / 4, nodes / 4);
    }
    down = !down;
  }
  vData.treeView = nullptr;
}

void BM_FileMove(benchmark::State& state) {
  benchmarkMoves(state, [](std::int32_t from, std::int32_t to) {
    adjustGlobalOrdersForFileMove(from, to);
  });
}

void BM_FolderMove(benchmark::State& state) {
  benchmarkMoves(state, [](std::int32_t from, std::int32_t to) {
    adjustGlobalOrdersForFolderMove(from, to, 13);
  });
}

void BM_FindNodeByOrder(benchmark::State& state) {
  vData.rootCoffer = consistentTree(state);
  const auto last = static_cast<std::int32_t>(state.range(0) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(findNodeByOrder(vData.rootCoffer, last));
}

// The first document at or after the given order.
std::int32_t fileOrderFrom(std::int32_t order) {
  while (dynamic_cast<VFile*>(findNodeByOrder(vData.rootCoffer, order)) == nullptr) ++order;
  return order;
}

// An undo as the panel runs it, without the tree view: the shape taken before a document's move
// from a quarter of the tree to three quarters, put back with the items kept.
void BM_UndoFileMove(benchmark::State& state) {
  Quiet quiet;
  vData.rootCoffer = consistentTree(state);
  std::uintptr_t next = 1;
  giveItems(vData.rootCoffer, next);
  vData.treeView = &countingSink;
  const auto nodes = static_cast<std::int32_t>(state.range(0));
  const std::int32_t from = fileOrderFrom(nodes / 4);
  const std::int32_t to = fileOrderFrom(3 * nodes / 4);
  for (auto _ : state) {
    TreeShape shape = captureShape(vData.rootCoffer);
    state.PauseTiming();
    moveFileTo(from, to);
    state.ResumeTiming();
    benchmark::DoNotOptimize(applyShapeKeepingItems(vData.rootCoffer, shape));
  }
  vData.treeView = nullptr;
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"nodes", "nested"});
  for (const int nested : {0, 1}) {
    for (const int nodes : {1000, 10000, 50000}) bench->Args({nodes, nested});
  }
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Check)->Apply(sizes);
BENCHMARK(BM_RepairBrokenTree)->Apply(sizes);
BENCHMARK(BM_Save)->Apply(sizes);
BENCHMARK(BM_ReadAndBuild)->Apply(sizes);
BENCHMARK(BM_FileMove)->Apply(sizes);
BENCHMARK(BM_FolderMove)->Apply(sizes);
BENCHMARK(BM_FindNodeByOrder)->Apply(sizes);
BENCHMARK(BM_UndoFileMove)->Apply(sizes);

}  // namespace
}  // namespace quorvel
