// The GoogleTest fixture for tests through the stand-in: every test gets its own settings
// folder, log and stream capture, dialog script and host window, and a freshly loaded DLL.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "capture.h"
#include "dialog_script.h"
#include "host.h"
#include "settings_folder.h"

namespace quorvel::standin {

class StandinTest : public ::testing::Test {
 protected:
  // Creates folder, captures, script and host; the plugin is not loaded yet, so a test can
  // write the files the load reads (configuration, language files) first.
  void SetUp() override;
  // Unloads the plugin (checking that the module really left), destroys the windows, removes
  // the folder. Fails the test when a message box or dialog came without a scripted answer
  // (allowUnscriptedDialogs() turns that off). Replays the captured streams when it failed.
  void TearDown() override;

  // Loads the DLL under test; a fatal test failure when that does not work.
  void loadPlugin(bool sendReady = true);
  void allowUnscriptedDialogs() { allowUnscripted_ = true; }

  Host& host() { return *host_; }
  // A tree change that still waits for the panel's save timer written now (panelSaveNowMessage),
  // so that a test reads the storage file right after an action without waiting for the timer.
  void writePendingSave() const;
  // The storage file as the plugin has it now: writePendingSave, then the file.
  std::string storedText() const;
  SettingsFolder& settings() { return *folder_; }
  LogCapture& log() { return *log_; }
  StreamCapture& streams() { return *streams_; }
  DialogScript& dialogs() { return *dialogs_; }

 private:
  std::unique_ptr<SettingsFolder> folder_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<StreamCapture> streams_;
  std::unique_ptr<DialogScript> dialogs_;
  std::unique_ptr<Host> host_;
  bool allowUnscripted_ = false;
};

}  // namespace quorvel::standin
