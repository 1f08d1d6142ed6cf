// Timings of the first-show merge with the session and of the binding of open documents, with
// 1,000 and 10,000 documents stored in folders of fifty, as after a restart of the editor.
#include "model/tree.h"
#include "sync/merge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvel {
namespace {

constexpr int documentsPerFolder = 50;

std::string documentPath(int i) {
  return "C:\\docs\\" + std::to_string(i / documentsPerFolder) + "\\document " + std::to_string(i) +
         ".txt";
}

std::string documentName(int i) { return "document " + std::to_string(i) + ".txt"; }

// Folder k holds documents 50k .. 50k+49, numbered in pre-order.
Coffer storedTree(int documents) {
  Coffer root;
  root.order = -1;
  std::int32_t order = 0;
  for (int first = 0; first < documents; first += documentsPerFolder) {
    Coffer& folder = root.folderList.emplace_back();
    folder.name = "Folder " + std::to_string(first / documentsPerFolder);
    folder.order = order++;
    for (int i = first; i < std::min(documents, first + documentsPerFolder); ++i) {
      VFile& file = folder.fileList.emplace_back();
      file.order = order++;
      file.name = documentName(i);
      file.path = documentPath(i);
    }
  }
  return root;
}

// Every stride-th document of the tree, as readSessionFiles gives them.
std::vector<VFile> session(int documents, int stride) {
  std::vector<VFile> files;
  for (int i = 0; i < documents; i += stride) {
    VFile& file = files.emplace_back();
    file.order = static_cast<std::int32_t>(files.size()) - 1;
    file.name = documentName(i);
    file.path = documentPath(i);
  }
  return files;
}

// range(1): 0 the session holds every stored document; 1 every other one, so half the entries
// go; 2 the tree is empty and every session document is appended.
void BM_Reconcile(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  const Coffer tree = state.range(1) == 2 ? Coffer{} : storedTree(documents);
  const std::vector<VFile> sessionFiles = session(documents, state.range(1) == 1 ? 2 : 1);
  for (auto _ : state) {
    state.PauseTiming();
    vData.rootCoffer = tree;
    vData.rootCoffer.order = -1;
    std::vector<VFile> files = sessionFiles;
    state.ResumeTiming();
    reconcileWithSession(files);
    benchmark::DoNotOptimize(vData.rootCoffer.fileList.data());
  }
  vData.rootCoffer = Coffer{};
}

void BM_BindOpenDocuments(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  const Coffer tree = storedTree(documents);
  std::vector<OpenDocument> open;
  for (int i = 0; i < documents; ++i) {
    open.push_back({static_cast<std::uintptr_t>(0x1000 + i), 0, documentPath(i)});
  }
  for (auto _ : state) {
    state.PauseTiming();
    vData.rootCoffer = tree;
    state.ResumeTiming();
    bindOpenDocuments(open);
  }
  vData.rootCoffer = Coffer{};
}

BENCHMARK(BM_Reconcile)
    ->ArgNames({"documents", "case"})
    ->ArgsProduct({{1000, 3000, 10000, 30000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BindOpenDocuments)
    ->ArgNames({"documents"})
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
