// The document model: buffers, the two views' tab lists with their most-recently-used order,
// and the silent steps the editor's operations are made of.
#include <algorithm>
#include <stdexcept>

#include "host_internal.h"

namespace quorvel::standin {
namespace {

// Holds the documents and the tab lists of the two views. A buffer id leads to its Document, and
// buffersByPath_ leads from a case-folded path back to the id; both must change together. For each
// view, tabs_, tabPositions_, recentlyUsed_ and active_ describe the same tabs, so pushTab,
// eraseTab, setActive and enterView keep them in step. A document is dropped once neither view has
// a tab for it, which freeUnlessHeld checks after the tab is gone.
void requireView(int view) {
  if (view != mainView && view != secondView) throw std::invalid_argument("no such view");
}

// The editor compares paths without regard to case.
std::wstring pathKey(const std::wstring& path) {
  std::wstring key = path;
  if (!key.empty()) CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
  return key;
}

bool isUntitledTitle(const std::wstring& path) {
  // A title without any slash counts as untitled: "new 3" does, "C:\a.txt" does not.
  return path.find(L'\\') == std::wstring::npos && path.find(L'/') == std::wstring::npos;
}

}  // namespace

const std::vector<BufferId>& Host::tabs(int v) const {
  requireView(v);
  return tabs_[v];
}

bool Host::viewVisible(int v) const {
  requireView(v);
  return visible_[v];
}

int Host::activeIndex(int v) const {
  requireView(v);
  return active_[v];
}

BufferId Host::activeBuffer(int v) const {
  requireView(v);
  // A negative active index means the view has not been given a tab yet, so the buffer noted at
  // creation stands in.
  return active_[v] < 0 ? untitledAtCreation_[v] : tabs_[v][static_cast<std::size_t>(active_[v])];
}

const Document* Host::document(BufferId buffer) const {
  auto found = documents_.find(buffer);
  return found == documents_.end() ? nullptr : &found->second;
}

Document* Host::mutableDocument(BufferId buffer) {
  auto found = documents_.find(buffer);
  if (found == documents_.end()) throw std::invalid_argument("no such buffer");
  return &found->second;
}

BufferId Host::findBuffer(const std::wstring& path) const {
  std::wstring key = pathKey(path);
  // Entries are ordered by key and then by id, so searching with id 0 lands on the first buffer
  // with this path. 0 is also the answer when there is none.
  auto found = buffersByPath_.lower_bound({key, 0});
  return found != buffersByPath_.end() && found->first == key ? found->second : 0;
}

std::optional<int> Host::tabIndex(BufferId buffer, int v) const {
  requireView(v);
  auto found = tabPositions_[v].find(buffer);
  if (found == tabPositions_[v].end()) return std::nullopt;
  return found->second;
}

void Host::pushTab(BufferId buffer, int v) {
  tabs_[v].push_back(buffer);
  tabPositions_[v][buffer] = static_cast<int>(tabs_[v].size()) - 1;
}

void Host::eraseTab(int v, int index) {
  BufferId gone = tabs_[v][static_cast<std::size_t>(index)];
  tabPositions_[v].erase(gone);
  tabs_[v].erase(tabs_[v].begin() + index);
  // Tabs behind the gap moved down by one, so their stored positions are rewritten.
  for (std::size_t i = static_cast<std::size_t>(index); i < tabs_[v].size(); ++i) {
    tabPositions_[v][tabs_[v][i]] = static_cast<int>(i);
  }
  auto& order = recentlyUsed_[v];
  order.erase(std::remove(order.begin(), order.end(), gone), order.end());
  // With tabs A B C D, C active at 2 and B erased at 1, C moves to 1 and so does active_. If the
  // active tab itself is erased, the number stays, and the caller has to choose the next active
  // tab.
  if (active_[v] > index) --active_[v];
}

void Host::storeDocument(BufferId buffer, const std::wstring& path) {
  Document doc;
  doc.id = buffer;
  doc.path = path;
  doc.untitled = isUntitledTitle(path);
  // The path is indexed only when the id was new, so an existing document keeps its entry.
  if (documents_.emplace(buffer, doc).second) buffersByPath_.emplace(pathKey(path), buffer);
}

void Host::forgetDocument(BufferId buffer) {
  auto found = documents_.find(buffer);
  if (found == documents_.end()) return;
  buffersByPath_.erase({pathKey(found->second.path), buffer});
  documents_.erase(found);
}

void Host::changePath(Document& doc, const std::wstring& path) {
  // The old entry must go while doc.path still holds the old path, since the key is computed from
  // it. The untitled flag is not touched here.
  buffersByPath_.erase({pathKey(doc.path), doc.id});
  doc.path = path;
  buffersByPath_.emplace(pathKey(path), doc.id);
}

LRESULT Host::positionOf(BufferId buffer, int firstView) const {
  int order[2] = {firstView == secondView ? secondView : mainView,
                  firstView == secondView ? mainView : secondView};
  for (int v : order) {
    // A buffer open in both views is reported in the preferred one; -1 means it has no tab in
    // either.
    if (auto index = tabIndex(buffer, v)) return encodePosition(v, *index);
  }
  return -1;
}

BufferId Host::createBuffer(const std::wstring& path, bool untitled) {
  BufferId id = nextBuffer_ += 0x40;
  storeDocument(id, path);
  // Overrides the guess storeDocument made from the path.
  documents_[id].untitled = untitled;
  return id;
}

std::wstring Host::untitledName() const {
  std::set<int> used;
  for (int v : {mainView, secondView}) {
    if (!visible_[v]) continue;
    for (BufferId id : tabs_[v]) {
      const Document& doc = documents_.at(id);
      // Only titles starting with "new " count. With "new 1" and "new 3" open in visible views,
      // the result is "new 2"; a title without a number after the prefix yields 0 and blocks
      // nothing.
      if (doc.untitled && doc.path.rfind(L"new ", 0) == 0) used.insert(_wtoi(doc.path.c_str() + 4));
    }
  }
  int n = 1;
  while (used.count(n) != 0) ++n;
  return L"new " + std::to_wstring(n);
}

bool Host::isLoneCleanUntitled(int v) const {
  if (tabs_[v].size() != 1) return false;
  const Document& doc = documents_.at(tabs_[v][0]);
  // A restored backup is unsaved text, so its tab is not a clean one.
  return doc.untitled && doc.atSavePoint && doc.backupPath.empty();
}

void Host::setActive(int v, int index, bool tell) {
  active_[v] = index;
  BufferId buffer = tabs_[v][static_cast<std::size_t>(index)];
  auto& order = recentlyUsed_[v];
  // Removing the buffer before inserting it at the front keeps each buffer in the order once.
  order.erase(std::remove(order.begin(), order.end(), buffer), order.end());
  order.insert(order.begin(), buffer);
  refreshViews();
  // Sent after the state and the views are up to date, and only for the current view.
  if (tell && v == currentView_) notify(npp::NPPN_BUFFERACTIVATED, buffer);
}

void Host::makeCurrent(int v) {
  currentView_ = v;
  refreshViews();
  notify(npp::NPPN_BUFFERACTIVATED, activeBuffer(v));
}

void Host::freeUnlessHeld(BufferId buffer) {
  if (!tabIndex(buffer, mainView) && !tabIndex(buffer, secondView)) forgetDocument(buffer);
}

void Host::enterView(BufferId buffer, int v, bool tellReplacement, bool activate) {
  if (auto index = tabIndex(buffer, v)) {
    if (activate) setActive(v, *index, false);
    return;
  }
  if (isLoneCleanUntitled(v)) {
    BufferId replaced = tabs_[v][0];
    tabs_[v][0] = buffer;
    // The old position must be erased before freeUnlessHeld runs, or the placeholder would still
    // count as held. It survives if the other view has a tab for it.
    tabPositions_[v].erase(replaced);
    tabPositions_[v][buffer] = 0;
    recentlyUsed_[v].clear();
    freeUnlessHeld(replaced);  // silently: a placeholder never hears of its end
    setActive(v, 0, tellReplacement);
    return;
  }
  // Without activation the buffer gets a tab but no place in recentlyUsed_ until setActive runs
  // for it.
  pushTab(buffer, v);
  if (activate) setActive(v, static_cast<int>(tabs_[v].size()) - 1, false);
}

BufferId Host::addDocument(const std::wstring& path, int v) {
  requireView(v);
  // A path that is already known reuses its buffer, so both views can show the same document.
  BufferId id = findBuffer(path);
  if (id == 0) {
    id = nextBuffer_ += 0x40;
    storeDocument(id, path);
  }
  if (active_[v] < 0) {  // before the start-up gave the view its tab
    pushTab(id, v);
    setActive(v, 0, false);
  } else {
    enterView(id, v, false);
  }
  visible_[v] = true;
  currentView_ = v;
  refreshViews();
  return id;
}

void Host::setBackupPath(BufferId buffer, const std::wstring& backupPath) {
  // A non-empty backup path also stops an untitled tab from being replaced as a lone clean one. An
  // unknown buffer throws.
  mutableDocument(buffer)->backupPath = backupPath;
}

void Host::changeNativeLanguage(const std::string& fileName) {
  nativeLanguage_ = fileName;
  notify(npp::NPPN_NATIVELANGCHANGED, 0);
}

void Host::changeDarkMode(bool dark) {
  darkMode_ = dark;
  notify(npp::NPPN_DARKMODECHANGED, 0);
}

}  // namespace quorvel::standin
