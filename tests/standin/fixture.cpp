/*
 * Builds a fresh environment for each test and takes it down in a fixed order. The settings folder
 * comes first because the host is built from it, and the captures and dialog script are running
 * before the host exists. Teardown unloads the plugin while they still listen, then checks for
 * unexpected windows, and only then decides whether to replay the captured streams.
 */
#include "fixture.h"

#include "panel/win32/panel_messages.h"

namespace quorvel::standin {
namespace {

std::string describe(const DialogScript& script) {
  std::string text;
  for (const MessageBoxRecord& box : script.messageBoxes()) {
    if (box.scripted) continue;
    int size = WideCharToMultiByte(CP_UTF8, 0, box.text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // The size includes the terminator because the input length is -1, so one is subtracted; a
    // failed conversion gives an empty text.
    std::string narrow(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, box.text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    text += " [message box: " + narrow + "]";
  }
  for (const DialogRecord& dialog : script.dialogs()) {
    if (!dialog.scripted) text += " [dialog]";
  }
  return text;
}

}  // namespace

void StandinTest::SetUp() {
  folder_ = std::make_unique<SettingsFolder>();
  log_ = std::make_unique<LogCapture>();
  streams_ = std::make_unique<StreamCapture>();
  dialogs_ = std::make_unique<DialogScript>();
  host_ = std::make_unique<Host>(*folder_);
}

void StandinTest::TearDown() {
  if (host_) {
    bool unloaded = host_->unload();
    host_.reset();
    EXPECT_TRUE(unloaded) << "the plugin module stayed in the process after FreeLibrary";
  }
  if (dialogs_ && !allowUnscripted_) {
    EXPECT_EQ(dialogs_->unscripted(), 0) << "unexpected windows:" << describe(*dialogs_);
  }
  dialogs_.reset();
  if (streams_) {
    if (HasFailure()) {
      streams_->replay();
    } else {
      streams_->stop();
    }
  }
  streams_.reset();
  log_.reset();
  folder_.reset();
}

void StandinTest::writePendingSave() const {
  if (host_ && host_->panel() != nullptr && IsWindow(host_->panel())) {
    // Sent, so the panel has handled the message before storedText reads the file.
    SendMessageW(host_->panel(), panelSaveNowMessage, 0, 0);
  }
}

std::string StandinTest::storedText() const {
  writePendingSave();
  return folder_->readFile(folder_->storageFile());
}

void StandinTest::loadPlugin(bool sendReady) {
  ASSERT_TRUE(host_->load(defaultPluginPath(), sendReady)) << host_->loadError();
}

}  // namespace quorvel::standin
