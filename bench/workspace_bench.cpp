// Timings of the workspace files on trees of 1,000 to 10,000 documents in folders of ten: the
// text an export writes, reading it back, and the import's new shape put onto a tree that
// already holds as many documents of its own.
#include "model/tree.h"
#include "model/tree_history.h"
#include "sync/workspace.h"
#include "sync/workspace_import.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace quorvel {
namespace {

constexpr const char* workspacePath = "C:\\work\\team.xml";

// Folders of ten documents each, every fifth folder inside the one before it.
Coffer foldersOfTen(int documents, const std::string& base) {
  Coffer root;
  root.order = -1;
  std::int32_t order = 0;
  Coffer* holder = &root;
  for (int start = 0; start < documents; start += 10) {
    Coffer folder;
    folder.name = "folder " + std::to_string(start / 10);
    folder.order = order++;
    for (int i = start; i < start + 10 && i < documents; ++i) {
      VFile& file = folder.fileList.emplace_back();
      file.name = "file" + std::to_string(i) + ".txt";
      file.path = base + folder.name + "\\" + file.name;
      file.order = order++;
    }
    holder->folderList.push_back(std::move(folder));
    holder = (start / 10) % 5 == 4 ? &root : &holder->folderList.back();
  }
  return root;
}

void BM_ExportText(benchmark::State& state) {
  const Coffer tree = foldersOfTen(static_cast<int>(state.range(0)), "C:\\work\\");
  for (auto _ : state) benchmark::DoNotOptimize(workspaceText(tree, "team", workspacePath));
}

void BM_ReadWorkspace(benchmark::State& state) {
  const std::string text = workspaceText(foldersOfTen(static_cast<int>(state.range(0)), "C:\\work\\"), "team",
                                         workspacePath);
  for (auto _ : state) benchmark::DoNotOptimize(readWorkspace(text, workspacePath));
}

void BM_ImportShape(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  const WorkspaceReading reading =
      readWorkspace(workspaceText(foldersOfTen(documents, "C:\\work\\"), "team", workspacePath), workspacePath);
  // The user's own tree, then the workspace's documents as the editor opened them at its end.
  Coffer opened = foldersOfTen(documents, "D:\\mine\\");
  std::map<std::string, OpenedEntry> entries;
  std::int32_t order = countNodes(opened);
  Coffer projects = reading.projects;
  for (const std::string& path : workspaceFilesToOpen(projects)) {
    VFile& file = opened.fileList.emplace_back();
    file.path = path;
    file.order = order++;
    entries[path] = {file.key, 0};
  }
  const auto entryOf = [&entries](const VFile& file) -> std::optional<OpenedEntry> {
    const auto found = entries.find(file.path);
    return found == entries.end() ? std::nullopt : std::optional<OpenedEntry>(found->second);
  };
  for (auto _ : state) {
    state.PauseTiming();
    Coffer tree = opened;
    state.ResumeTiming();
    applyShape(tree, importedShape(tree, reading.projects, entryOf));
    benchmark::DoNotOptimize(tree);
  }
}

BENCHMARK(BM_ExportText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWorkspace)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportShape)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
