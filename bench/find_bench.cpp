// The find box's work for one keystroke (the search, not the painting), on trees of 1,000 to 50,000 documents in folders of ten
// with a few levels of subfolders, names mixing ASCII, accented Latin and Cyrillic: the search
// from the top that selects the first match (with the folders above it), and the matches the
// paint that follows highlights. Texts: one that matches early, one that matches only the last
// document, and one that matches nothing (the whole tree read for nothing).
#include "model/renumber.h"
#include "model/tree.h"
#include "panel/name_match.h"
#include "panel/tree_find.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <string>

namespace quorvel {
namespace {

const char* const stems[] = {"notes", "Résumé", "отчёт", "README", "main", "Straße", "todo", "build"};

Coffer findTree(int documents) {
  Coffer root;
  root.order = -1;
  std::deque<Coffer*> open{&root};
  int made = 0;
  int folders = 0;
  while (made < documents && !open.empty()) {
    Coffer& folder = *open.front();
    open.pop_front();
    for (int i = 0; i < 10 && made < documents; ++i, ++made) {
      VFile& file = folder.fileList.emplace_back();
      file.name = std::string(stems[made % 8]) + "-" + std::to_string(made) + ".txt";
    }
    folder.folderList.reserve(3);
    for (int i = 0; i < 3; ++i) {
      Coffer& sub = folder.folderList.emplace_back();
      sub.name = "Folder " + std::to_string(folders++);
    }
    for (Coffer& sub : folder.folderList) open.push_back(&sub);
  }
  std::int32_t counter = 0;
  renumberTree(root, counter);
  return root;
}

const char* textOf(int which, int documents) {
  static std::string last;
  switch (which) {
    case 0: return "todo";
    case 1: last = "-" + std::to_string(documents - 1) + ".txt"; return last.c_str();
    default: return "ЖЖЖ";
  }
}

void BM_FindKeystroke(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  Coffer root = findTree(documents);
  const std::string text = textOf(static_cast<int>(state.range(1)), documents);
  // As the panel does it: the rows to highlight, the topmost of them selected with the folders
  // above it, and the highlights asked for again by the paint that follows.
  for (auto _ : state) {
    const NameMatcher matcher(text, CaseRules::standard);
    const std::vector<std::int32_t> found = matchingOrders(root, matcher);
    if (!found.empty()) benchmark::DoNotOptimize(foldersHolding(root, findNodeByOrder(root, found.front())));
    benchmark::DoNotOptimize(matchingOrders(root, matcher));
  }
}

void BM_FindNext(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  Coffer root = findTree(documents);
  const NameMatcher matcher("todo", CaseRules::standard);
  std::uint64_t from = 0;
  for (auto _ : state) {
    VBase* match = stepToMatch(root, matcher, from, FindStep::next);
    from = match->key;
    benchmark::DoNotOptimize(foldersHolding(root, match));
  }
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"documents", "text"});
  for (const int text : {0, 1, 2}) {
    for (const int documents : {1000, 10000, 50000}) bench->Args({documents, text});
  }
  bench->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FindKeystroke)->Apply(sizes);
BENCHMARK(BM_FindNext)->ArgNames({"documents"})->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
