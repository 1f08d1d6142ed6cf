// The editor's start-up with the plugin and its shutdown, step by step in the editor's order.
#include <algorithm>

#include "host_internal.h"

namespace quorvel::standin {

void Host::createUntitledTabs() {
  for (int v : {mainView, secondView}) {
    // Each view is created with its own untitled buffer; nothing is visible yet to number it
    // against, so both are "new 1".
    untitledAtCreation_[v] = createBuffer(L"new 1", true);
    pushTab(untitledAtCreation_[v], v);
    setActive(v, 0, false);
  }
  visible_[mainView] = true;
  visible_[secondView] = false;
  currentView_ = mainView;
}

bool Host::startUp(const StartUp& how) {
  if (module_ != nullptr) {
    loadError_ = "a plugin is already loaded";
    return false;
  }
  for (int v : {mainView, secondView}) {
    if (tabs_[v].size() != 1 || tabs_[v][0] != untitledAtCreation_[v]) {
      loadError_ = "the start-up needs a fresh host";
      return false;
    }
  }
  // While the main window is being created both untitled buffers exist, in no tab yet.
  for (int v : {mainView, secondView}) {
    eraseTab(v, 0);
    active_[v] = -1;
  }
  currentView_ = mainView;
  ShowWindow(window_, SW_HIDE);
  bool loadedNow = load(how.dll, false);
  if (loadedNow && how.panelWasShowing && commandCount_ > 0) runCommand(0);

  for (int v : {secondView, mainView}) {
    pushTab(untitledAtCreation_[v], v);
    setActive(v, 0, true);  // only main's activation is told: main is the current view
  }
  if (loadedNow && how.loadSession) {
    const Session& session = how.session;
    auto restore = [&](const std::wstring& path, int v) {
      BufferId id = loadIntoView(path, v);
      bool readOnly = std::find(session.readOnlyFiles.begin(), session.readOnlyFiles.end(), path) !=
                      session.readOnlyFiles.end();
      setReadOnly(id, readOnly);
    };
    for (const std::wstring& path : session.mainFiles) restore(path, mainView);
    makeCurrent(secondView);
    // The second view is shown as its documents arrive; only an unused one is hidden again.
    bool secondUsed = !session.secondFiles.empty();
    if (secondUsed) visible_[secondView] = true;
    bool firstClone = true;
    for (const std::wstring& path : session.secondFiles) {
      BufferId inMain = findBuffer(path);
      if (inMain != 0 && tabIndex(inMain, mainView)) {
        enterView(inMain, secondView, false, firstClone);
        if (firstClone) notify(npp::NPPN_BUFFERACTIVATED, inMain);
        firstClone = false;
      } else {
        restore(path, secondView);
      }
    }
    if (session.mainFiles.empty() && secondUsed) visible_[mainView] = false;
    auto clamp = [](int index, std::size_t size) {
      return std::max(0, std::min(index, static_cast<int>(size) - 1));
    };
    if (!session.mainFiles.empty()) {
      setActive(mainView, clamp(session.mainActive, tabs_[mainView].size()), false);
    }
    if (secondUsed) {
      BufferId active = findBuffer(session.secondFiles[static_cast<std::size_t>(
          clamp(session.secondActive, session.secondFiles.size()))]);
      setActive(secondView, tabIndex(active, secondView).value_or(0), true);
    }
    int target = secondUsed ? session.activeView : mainView;
    if (!visible_[target]) target = otherView(target);
    makeCurrent(target);
    if (!secondUsed) visible_[secondView] = false;
  }
  ShowWindow(window_, SW_SHOWNORMAL);
  layout();
  if (!loadedNow) return false;
  if (!how.commandLineFiles.empty()) openFiles(how.commandLineFiles);
  sendReady();
  return true;
}

void Host::beforeShutdown() { notify(npp::NPPN_BEFORESHUTDOWN, 0); }

void Host::cancelShutdown() { notify(npp::NPPN_CANCELSHUTDOWN, 0); }

void Host::shutdown(bool closeDocuments) {
  beforeShutdown();
  // The session is taken in snapshot mode: no prompts, every tab closes as Close All closes it.
  if (closeDocuments) closeEverything(false);
  notify(npp::NPPN_SHUTDOWN, 0);
  shutDown_ = true;
}

bool Host::exit() {
  if (!shutDown_) shutdown();
  // DestroyWindow of the main window takes the docking containers, and the panels in them,
  // before the plugins are unloaded.
  if (dockContainer_ != nullptr) DestroyWindow(dockContainer_);
  return unload();
}

}  // namespace quorvel::standin
