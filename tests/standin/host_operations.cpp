// Opening, closing, moving, cloning and activating documents, each with the notifications the
// editor sends, in its order.
#include <stdexcept>

#include "host_internal.h"

namespace quorvel::standin {
namespace {

// The search is pinned to position 0, so only a prefix counts: an untitled "new 1" passes, a saved
// file whose path begins with "new" does not.
bool startsWithNew(const Document& doc) { return doc.untitled && doc.path.rfind(L"new", 0) == 0; }

}  // namespace

// Puts the document in a tab without activating it, and does not look for a buffer that already
// has this path. Callers check with findBuffer first, and call switchToBuffer when the document
// should come to the front.
BufferId Host::loadIntoView(const std::wstring& path, int v, bool readOnly) {
  notify(editor::fileBeforeLoad, 0);
  // The file is read through the hidden Scintilla window, whose document passes its save
  // point on the way.
  savePoint(0, false, false, true);
  savePoint(0, true, false, true);
  // The id is the counter after the step, so ids lie 0x40 apart. Callers take 0 from findBuffer as
  // "not open".
  BufferId id = nextBuffer_ += 0x40;
  storeDocument(id, path);
  if (readOnly) setReadOnly(id, true);
  notify(npp::NPPN_FILEBEFOREOPEN, id);
  enterView(id, v, true, false);  // appended, the previous document stays the current one
  notify(npp::NPPN_FILEOPENED, id);
  return id;
}

// A buffer with a tab in both views is activated in the current one. The view has to become
// current first, because grabFocus focuses whichever view is current.
void Host::switchToBuffer(BufferId buffer) {
  int v = tabIndex(buffer, currentView_) ? currentView_ : otherView(currentView_);
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is in no tab");
  if (v != currentView_) makeCurrent(v);
  setActive(v, *index, true);
  grabFocus();
}

BufferId Host::openFile(const std::wstring& path, int v, bool readOnly) {
  if (v >= 0 && v != currentView_) switchView(v);
  // switchView ignores a hidden view without telling, so a second look at currentView_ is what
  // catches it. A negative v means the current view.
  if (v >= 0 && v != currentView_) throw std::logic_error("the editor opens into the current view");
  BufferId id = findBuffer(path);
  // A tab in a hidden view does not count as open: the path is then loaded again under a new id.
  bool shown = id != 0 && ((tabIndex(id, mainView) && visible_[mainView]) ||
                           (tabIndex(id, secondView) && visible_[secondView]));
  if (!shown) id = loadIntoView(path, currentView_, readOnly);
  switchToBuffer(id);
  return id;
}

std::vector<BufferId> Host::openFiles(const std::vector<std::wstring>& paths) {
  std::vector<BufferId> opened;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    BufferId id = findBuffer(paths[i]);
    // Only the last path is opened and activated; earlier ones load in the background or reuse
    // their buffer. For a, b, c with b already open, a is loaded, b's id is reused and c ends up
    // in front.
    if (id == 0 || i + 1 == paths.size()) {
      opened.push_back(i + 1 == paths.size() ? openFile(paths[i]) : loadIntoView(paths[i], currentView_));
    } else {
      opened.push_back(id);
    }
  }
  return opened;
}

void Host::openMissingFile(const std::wstring&) {
  notify(editor::fileBeforeLoad, 0);
  notify(editor::fileLoadFailed, 0);
}

BufferId Host::newFile() {
  BufferId id = createBuffer(untitledName(), true);
  pushTab(id, currentView_);
  setActive(currentView_, static_cast<int>(tabs_[currentView_].size()) - 1, true);
  return id;
}

// Closes without asking about unsaved changes; close does the asking. A view is never left without
// a tab, which closeView relies on when it calls back().
void Host::closeTab(BufferId buffer, int v) {
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is not open in that view");
  const Document& doc = documents_.at(buffer);
  bool last = tabs_[v].size() == 1;
  if (last && startsWithNew(doc) && doc.atSavePoint) {
    notify(editor::fileBeforeClose, buffer);  // nothing to close: the tab stays
    return;
  }
  notify(editor::fileBeforeClose, buffer);
  // Taken before the erase, after which the same index names the following tab.
  bool wasActive = active_[v] == *index;
  eraseTab(v, *index);
  if (last) {
    active_[v] = -1;
    BufferId placeholder = createBuffer(untitledName(), true);
    pushTab(placeholder, v);
    setActive(v, 0, true);
    // Freed only after another tab is active, here and in the branch below.
    freeUnlessHeld(buffer);
    // With both views showing, the emptied one is hidden and the other takes over if needed. A
    // single visible view stays and shows the placeholder.
    if (visible_[mainView] && visible_[secondView]) {
      visible_[v] = false;
      layout();
      if (currentView_ == v) makeCurrent(otherView(v));
    }
  } else {
    if (wasActive) {
      // The right neighbour slides into the freed index; closing the last of three tabs gives
      // min(2, 1) = 1, the left one.
      int next = std::min(*index, static_cast<int>(tabs_[v].size()) - 1);
      if (mruOrder_) {
        // The first entry that still has a tab here wins. The closed buffer cannot match, as its
        // tab is already erased; with no match the neighbour stays chosen.
        for (BufferId recent : recentlyUsed_[v]) {
          if (auto found = tabIndex(recent, v)) {
            next = *found;
            break;
          }
        }
      }
      setActive(v, next, true);
    }
    freeUnlessHeld(buffer);
  }
  refreshViews();
  notify(npp::NPPN_FILECLOSED, buffer);
}

// Only cancel stops the caller. Each call is counted, cancelled ones too.
bool Host::promptToSave(BufferId buffer) {
  ++savePrompts_;
  if (saveAnswer_ == SaveAnswer::cancel) return false;
  if (saveAnswer_ == SaveAnswer::save) save(buffer);
  return true;
}

bool Host::close(BufferId buffer, int v) {
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is not open in that view");
  // A document that also has a tab in the other view stays open there, so its changes are not
  // asked about.
  bool clone = tabIndex(buffer, otherView(v)).has_value();
  if (!documents_.at(buffer).atSavePoint && !clone) {
    // The prompt is about the document the user sees.
    if (v != currentView_ || active_[v] != *index) clickTab(v, *index);
    if (!promptToSave(buffer)) return false;
  }
  closeTab(buffer, v);
  return true;
}

void Host::closeEverywhere(BufferId buffer) {
  for (int v : {mainView, secondView}) {
    if (tabIndex(buffer, v)) closeTab(buffer, v);
  }
}

void Host::closeView(int v) {
  while (true) {
    BufferId last = tabs_[v].back();
    // Measured before closing, since closeTab leaves a tab behind even after the last one. Waiting
    // for an empty list would loop forever.
    bool lone = tabs_[v].size() == 1;
    closeTab(last, v);
    if (lone) break;
  }
}

bool Host::closeAll() { return closeEverything(true); }

// All questions come before the first close, so a cancel leaves every tab open, though files
// already saved stay saved.
bool Host::closeEverything(bool prompts) {
  std::set<BufferId> asked;
  for (int v : {mainView, secondView}) {
    if (!prompts || !visible_[v]) continue;
    for (std::size_t i = 0; i < tabs_[v].size(); ++i) {
      BufferId id = tabs_[v][i];
      // A clone is met in both views; the set lets it be asked about once.
      if (documents_.at(id).atSavePoint || !asked.insert(id).second) continue;
      clickTab(v, static_cast<int>(i));
      if (!promptToSave(id)) return false;
    }
  }
  int current = currentView_;
  int other = otherView(current);
  if (visible_[other]) {
    // With the first tab active, closing from the end activates no tab in between, only the final
    // placeholder.
    setActive(other, 0, false);
    closeView(other);
    if (visible_[other]) {  // its lone clean "new" tab stayed
      visible_[other] = false;
      layout();
    }
  }
  setActive(current, 0, true);
  closeView(current);
  return true;
}

bool Host::moveToOtherView(BufferId buffer, int from) {
  if (from != currentView_ || activeBuffer(from) != buffer) {
    throw std::logic_error("the editor moves the current document of the current view");
  }
  int target = otherView(from);
  // Moving a lone tab into a hidden view is refused before anything changes.
  if (tabs_[from].size() == 1 && !visible_[target]) return false;
  enterView(buffer, target, false);
  // Must be set before closeTab, which hides an emptied source view only if both are visible. If
  // the source keeps other tabs, it stays current and the switch below is needed.
  visible_[target] = true;
  layout();
  closeTab(buffer, from);
  if (currentView_ != target) makeCurrent(target);
  return true;
}

void Host::cloneToOtherView(BufferId buffer, int from) {
  if (from != currentView_ || activeBuffer(from) != buffer) {
    throw std::logic_error("the editor clones the current document of the current view");
  }
  int target = otherView(from);
  enterView(buffer, target, false);
  visible_[target] = true;
  layout();
  makeCurrent(target);
}

// Clicking the active tab of the current view changes nothing.
void Host::clickTab(int v, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= tabs(v).size()) {
    throw std::out_of_range("no such tab");
  }
  if (!visible_[v]) throw std::logic_error("a hidden view has no tabs to click");
  if (v != currentView_) makeCurrent(v);  // the selection change, or the click that follows
  if (index != active_[v]) setActive(v, index, true);
}

void Host::activate(BufferId buffer, int v) {
  auto index = tabIndex(buffer, v);
  if (!index) throw std::invalid_argument("the buffer is not open in that view");
  clickTab(v, *index);
}

void Host::switchView(int v) {
  if (v == currentView_ || !visible_[v]) return;
  makeCurrent(v);
}

// An unknown or hidden view falls back to the current one, and the index then applies there: index
// 1 of a hidden second view activates tab 1 of the main view. An index out of range only moves the
// focus.
bool Host::activateDoc(WPARAM view, LPARAM index) {
  int v = view == mainView || view == secondView ? static_cast<int>(view) : currentView_;
  if (v != currentView_) {
    if (visible_[v]) {
      makeCurrent(v);
    } else {
      v = currentView_;
    }
  }
  if (index >= 0 && static_cast<std::size_t>(index) < tabs_[v].size() && index != active_[v]) {
    setActive(v, static_cast<int>(index), true);
  }
  // Whatever the index did: the editor's view switch always ends with its view focused.
  grabFocus();
  return true;
}

// Paths are compared whole and without regard to case, current view first. Nothing is loaded when
// none matches.
bool Host::switchToFile(const std::wstring& path) {
  for (int v : {currentView_, otherView(currentView_)}) {
    // A hidden view's placeholder is no tab the user could be switched to.
    if (!visible_[v]) continue;
    for (BufferId id : tabs_[v]) {
      if (CompareStringOrdinal(documents_.at(id).path.c_str(), -1, path.c_str(), -1, TRUE) ==
          CSTR_EQUAL) {
        switchToBuffer(id);
        return true;
      }
    }
  }
  return false;
}

}  // namespace quorvel::standin
