// Timings of the closed documents' places against big trees: the places following the folders,
// done after every write of the tree file, the list a folder reopens, and whether it has any,
// asked each time its menu opens. Trees of 10,000 and 50,000 nodes (folders of nine documents and up to three
// subfolders) with a full book of places spread over their folders.
#include "model/renumber.h"
#include "model/tree.h"
#include "sync/folder_places.h"
#include "sync/places.h"
#include "sync/reopen.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>

namespace quorvel {
namespace {

Coffer nestedTree(int nodes) {
  Coffer root;
  root.order = -1;
  std::deque<Coffer*> open{&root};
  int made = 0;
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

// A full book: the places of documents closed from folders all over the tree, as a start reads
// them (names only), matched to the tree once.
PlacesBook fullBook(Coffer& root) {
  PlacesBook book;
  std::size_t made = 0;
  for (VFile* file : allFiles(root)) {
    if (made == PlacesBook::capacity) break;
    std::optional<RememberedPlace> place = placeOfEntry(root, *file);
    if (!place) continue;
    place->path = "C:\\closed\\" + std::to_string(made++) + ".txt";
    place->folderKey = 0;
    place->afterKey = 0;
    book.remember(std::move(*place));
  }
  followFolders(book, root);
  return book;
}

void BM_FollowFolders(benchmark::State& state) {
  Coffer root = nestedTree(static_cast<int>(state.range(0)));
  PlacesBook book = fullBook(root);
  for (auto _ : state) benchmark::DoNotOptimize(followFolders(book, root));
  state.counters["places"] = static_cast<double>(book.size());
}

void BM_PlacesToReopen(benchmark::State& state) {
  Coffer root = nestedTree(static_cast<int>(state.range(0)));
  const PlacesBook book = fullBook(root);
  const Coffer& top = root.folderList.front();
  std::size_t found = 0;
  for (auto _ : state) {
    found = placesToReopen(root, top, book).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["reopened"] = static_cast<double>(found);
}

void BM_MenuState(benchmark::State& state) {
  Coffer root = nestedTree(static_cast<int>(state.range(0)));
  const PlacesBook book = fullBook(root);
  const Coffer& top = root.folderList.front();
  for (auto _ : state) benchmark::DoNotOptimize(anyPlaceToReopen(root, top, book));
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"nodes"});
  for (const int nodes : {10000, 50000}) bench->Args({nodes});
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FollowFolders)->Apply(sizes);
BENCHMARK(BM_PlacesToReopen)->Apply(sizes);
BENCHMARK(BM_MenuState)->Apply(sizes);

}  // namespace
}  // namespace quorvel
