// The document model: buffers, the two views' tab lists, and the operations that change them
// with the notifications the editor sends, in its order.
#include <algorithm>
#include <stdexcept>

#include "host_internal.h"

namespace quorvel::standin {
namespace {

Document newDocument(BufferId id, const std::wstring& path) {
  Document doc;
  doc.id = id;
  doc.path = path;
  return doc;
}

void requireView(int view) {
  if (view != mainView && view != secondView) throw std::invalid_argument("no such view");
}

}  // namespace

const std::vector<BufferId>& Host::tabs(int v) const {
  requireView(v);
  return tabs_[v];
}

int Host::activeIndex(int v) const {
  requireView(v);
  return active_[v];
}

BufferId Host::activeBuffer(int v) const {
  requireView(v);
  return active_[v] < 0 ? 0 : tabs_[v][static_cast<std::size_t>(active_[v])];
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
  auto found = buffersByPath_.lower_bound({path, 0});
  return found != buffersByPath_.end() && found->first == path ? found->second : 0;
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
  tabPositions_[v].erase(tabs_[v][static_cast<std::size_t>(index)]);
  tabs_[v].erase(tabs_[v].begin() + index);
  for (std::size_t i = static_cast<std::size_t>(index); i < tabs_[v].size(); ++i) {
    tabPositions_[v][tabs_[v][i]] = static_cast<int>(i);
  }
}

void Host::storeDocument(BufferId buffer, const std::wstring& path) {
  if (documents_.emplace(buffer, newDocument(buffer, path)).second) {
    buffersByPath_.emplace(path, buffer);
  }
}

void Host::forgetDocument(BufferId buffer) {
  auto found = documents_.find(buffer);
  if (found == documents_.end()) return;
  buffersByPath_.erase({found->second.path, buffer});
  documents_.erase(found);
}

void Host::changePath(Document& doc, const std::wstring& path) {
  buffersByPath_.erase({doc.path, doc.id});
  doc.path = path;
  buffersByPath_.emplace(path, doc.id);
}

LRESULT Host::positionOf(BufferId buffer, int firstView) const {
  int order[2] = {firstView == secondView ? secondView : mainView,
                  firstView == secondView ? mainView : secondView};
  for (int v : order) {
    if (auto index = tabIndex(buffer, v)) return encodePosition(v, *index);
  }
  return -1;
}

BufferId Host::addDocument(const std::wstring& path, int v) {
  requireView(v);
  BufferId existing = findBuffer(path);
  if (existing != 0 && tabIndex(existing, v)) return existing;
  BufferId id = existing != 0 ? existing : (nextBuffer_ += 0x40);
  storeDocument(id, path);
  pushTab(id, v);
  active_[v] = static_cast<int>(tabs_[v].size()) - 1;
  currentView_ = v;
  refreshViews();
  return id;
}

BufferId Host::openFile(const std::wstring& path, int v, bool activationInside) {
  if (v < 0) v = currentView_;
  requireView(v);
  if (BufferId existing = findBuffer(path)) {
    activate(existing, tabIndex(existing, v) ? v : otherView(v));
    return existing;
  }
  BufferId id = nextBuffer_ += 0x40;
  notify(npp::NPPN_FILEBEFOREOPEN, id);
  storeDocument(id, path);
  pushTab(id, v);
  active_[v] = static_cast<int>(tabs_[v].size()) - 1;
  currentView_ = v;
  refreshViews();
  if (activationInside) notify(npp::NPPN_BUFFERACTIVATED, id);
  notify(npp::NPPN_FILEOPENED, id);
  if (!activationInside) notify(npp::NPPN_BUFFERACTIVATED, id);
  return id;
}

void Host::activate(BufferId buffer, int v) {
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is not open in that view");
  active_[v] = *index;
  currentView_ = v;
  refreshViews();
  notify(npp::NPPN_BUFFERACTIVATED, buffer);
}

void Host::removeTab(BufferId buffer, int v) {
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is not open in that view");
  eraseTab(v, *index);
  int& active = active_[v];
  if (tabs_[v].empty()) {
    active = -1;
  } else if (active == *index) {
    active = std::min(*index, static_cast<int>(tabs_[v].size()) - 1);
  } else if (*index < active) {
    --active;
  }
  if (!tabIndex(buffer, otherView(v))) forgetDocument(buffer);
  refreshViews();
}

void Host::close(BufferId buffer, int v) {
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is not open in that view");
  bool wasShown = v == currentView_ && active_[v] == *index;
  removeTab(buffer, v);
  notify(npp::NPPN_FILECLOSED, buffer);
  if (!wasShown) return;
  if (!tabs_[v].empty()) {
    notify(npp::NPPN_BUFFERACTIVATED, activeBuffer(v));
  } else if (!tabs_[otherView(v)].empty()) {
    currentView_ = otherView(v);
    notify(npp::NPPN_BUFFERACTIVATED, activeBuffer(currentView_));
  }
}

void Host::closeEverywhere(BufferId buffer) {
  for (int v : {mainView, secondView}) {
    if (tabIndex(buffer, v)) close(buffer, v);
  }
}

void Host::rename(BufferId buffer, const std::wstring& newPath) {
  changePath(*mutableDocument(buffer), newPath);
  refreshViews();
  notify(npp::NPPN_FILERENAMED, buffer);
}

void Host::save(BufferId buffer, const std::wstring& newPath) {
  Document* doc = mutableDocument(buffer);
  if (!newPath.empty()) changePath(*doc, newPath);
  doc->atSavePoint = true;
  doc->backupPath.clear();
  refreshViews();
  notify(npp::NPPN_FILESAVED, buffer);
}

void Host::cloneToOtherView(BufferId buffer, int fromView) {
  if (!tabIndex(buffer, fromView)) throw std::invalid_argument("the buffer is not open there");
  int target = otherView(fromView);
  if (!tabIndex(buffer, target)) pushTab(buffer, target);
  activate(buffer, target);
}

void Host::moveToOtherView(BufferId buffer, int fromView) {
  cloneToOtherView(buffer, fromView);
  close(buffer, fromView);
}

void Host::setReadOnly(BufferId buffer, bool readOnly) { mutableDocument(buffer)->readOnly = readOnly; }

void Host::setBackupPath(BufferId buffer, const std::wstring& backupPath) {
  mutableDocument(buffer)->backupPath = backupPath;
}

void Host::setSavePoint(BufferId buffer, bool atSavePoint, std::uintptr_t idFrom) {
  mutableDocument(buffer)->atSavePoint = atSavePoint;
  int order[2] = {currentView_, otherView(currentView_)};
  int source = -1;
  for (int v : order) {
    if (activeBuffer(v) == buffer) {
      source = v;
      break;
    }
  }
  for (int v : order) {
    if (source < 0 && tabIndex(buffer, v)) source = v;
  }
  if (source < 0) return;
  notifyFromView(source, atSavePoint ? npp::SCN_SAVEPOINTREACHED : npp::SCN_SAVEPOINTLEFT, idFrom);
}

void Host::beforeShutdown() { notify(npp::NPPN_BEFORESHUTDOWN, 0); }

void Host::cancelShutdown() { notify(npp::NPPN_CANCELSHUTDOWN, 0); }

void Host::shutdown(bool closeDocuments) {
  beforeShutdown();
  if (closeDocuments) {
    for (int v : {mainView, secondView}) {
      while (!tabs_[v].empty()) {
        BufferId buffer = tabs_[v].front();
        removeTab(buffer, v);
        notify(npp::NPPN_FILECLOSED, buffer);
      }
    }
  }
  notify(npp::NPPN_SHUTDOWN, 0);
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
