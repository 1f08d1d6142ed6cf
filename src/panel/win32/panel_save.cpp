#include "panel/win32/panel_save.h"

#include <exception>

#include "host/log.h"
#include "host/platform.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

class PanelSaveTimer final : public SaveScheduler {
 public:
  bool schedule() override {
    return window != nullptr && SetTimer(window, saveTimerId, saveDelayMs, nullptr) != 0;
  }
  HWND window = nullptr;
};

PanelSaveTimer panelSaveTimer;

}  // namespace

void startCoalescedSaves(HWND panel) {
  panelSaveTimer.window = panel;
  setSaveScheduler(&panelSaveTimer);
}

void stopCoalescedSaves(HWND panel) {
  if (panelSaveTimer.window != panel) return;
  writeOwedTreeNow();
  setSaveScheduler(nullptr);
  panelSaveTimer.window = nullptr;
}

bool onSaveTimer(HWND panel, WPARAM timerId) {
  if (timerId != saveTimerId) return false;
  KillTimer(panel, saveTimerId);
  writeOwedTree();
  return true;
}

void writeOwedTreeNow() {
  // The timer has nothing left to write; a later change arms it afresh.
  if (panelSaveTimer.window != nullptr) KillTimer(panelSaveTimer.window, saveTimerId);
  writeOwedTree();
}

void writeOwedTreeAtDetach() noexcept {
  setSaveScheduler(nullptr);
  panelSaveTimer.window = nullptr;
  if (!treeSaveOwed()) return;
  // Inside the loader's lock no message box may open: a failure is only logged.
  setUserPrompts(nullptr);
  try {
    writeOwedTree();
  } catch (const std::exception& error) {
    debugLog("The owed tree could not be written at unload: {}", error.what());
  }
}

}  // namespace quorvel
