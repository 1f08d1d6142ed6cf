// One running editor, driven from outside as a user or another program would: window messages
// to its main window, pointers into its process for the messages that carry them, and a proper
// WM_CLOSE at the end.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor_files.h"

namespace quorvel::editor {

using Milliseconds = std::chrono::milliseconds;

// Polls until done() holds or the time is up; true when it held.
bool waitFor(const std::function<bool()>& done, Milliseconds timeout,
             Milliseconds step = Milliseconds(50));

// A document tab: its path as the editor reports it (an untitled one answers with its tab name).
struct Tab {
  std::wstring path;
  std::intptr_t buffer = 0;
};

// Memory in the editor's process, freed with the object.
class RemoteBlock {
 public:
  RemoteBlock(HANDLE process, std::size_t size);
  ~RemoteBlock();
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;
  LPARAM address(std::size_t offset = 0) const;
  bool write(const void* bytes, std::size_t size, std::size_t offset = 0) const;
  bool read(void* bytes, std::size_t size, std::size_t offset = 0) const;
  bool ok() const { return base_ != nullptr; }

 private:
  HANDLE process_;
  void* base_;
};

class RunningEditor {
 public:
  RunningEditor() = default;
  ~RunningEditor();
  RunningEditor(const RunningEditor&) = delete;
  RunningEditor& operator=(const RunningEditor&) = delete;

  // Starts the copy's notepad++.exe with the arguments and waits until its main window answers
  // and the Plugins menu is built. An empty string is returned on success, else what failed.
  std::wstring start(const EditorCopy& copy, const std::vector<std::wstring>& arguments,
                     Milliseconds timeout = Milliseconds(45000));
  // Posts WM_CLOSE and waits for the process to end on its own. A process that does not end
  // in time is killed and false returned.
  bool closeAndWait(Milliseconds timeout = Milliseconds(30000));
  bool running() const;

  HWND window() const { return window_; }
  HANDLE process() const { return process_.hProcess; }
  DWORD threadId() const;

  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  bool post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // A menu command through WM_COMMAND, as the menu or a shortcut sends it.
  LRESULT command(int id) const { return send(WM_COMMAND, static_cast<WPARAM>(id), 0); }
  bool postCommand(int id) const { return post(WM_COMMAND, static_cast<WPARAM>(id), 0); }

  bool open(const std::wstring& path) const;                 // NPPM_DOOPEN
  std::wstring bufferPath(std::intptr_t buffer) const;       // NPPM_GETFULLPATHFROMBUFFERID
  std::vector<Tab> tabs(int view) const;                     // 0 main, 1 second view
  int currentView() const;                                   // NPPM_GETCURRENTSCINTILLA
  std::wstring activePath() const;
  // The Scintilla window of the current view (the one with the keyboard focus).
  HWND currentScintilla() const;
  // A visible top-level window of the editor's process with this class and title.
  HWND findWindow(const std::wstring& className, const std::wstring& title) const;
  // Every visible top-level dialog of the process (for messages when one is unexpected).
  std::vector<std::wstring> dialogTitles() const;

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

// The X11 driver of Wine waits about two seconds for a window manager whenever a managed window
// is hidden; Xvfb has none. Unmanaged windows of the editor keep the scenarios quick.
void useUnmanagedWineWindowsFor(const std::wstring& programName);
bool runningUnderWine();

}  // namespace quorvel::editor
