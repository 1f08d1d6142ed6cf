// The editor in the stand-in: a host window answering the NPPM_* messages, two editing views
// answering the SCI_* messages the plugin sends, a document model whose operations notify the
// plugin in the editor's order, a docking manager and the plugin's load sequence.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/win32/npp_interface.h"

namespace quorvel::standin {

class SettingsFolder;

using BufferId = std::uintptr_t;
inline constexpr int mainView = 0;
inline constexpr int secondView = 1;
// The host assigns the plugin's command ids from here on, in table order.
inline constexpr int firstPluginCommandId = 22000;

// Quorvel.dll beside the running program, or %QUORVEL_STANDIN_DLL% when that is set.
std::wstring defaultPluginPath();
// A file in the running program's folder.
std::wstring besideProgram(const std::wstring& fileName);
// Under Wine without a window manager, hiding or destroying a top-level window waits two
// seconds for a window manager's answer. This makes Wine handle the running program's windows
// itself. Wine reads the setting when a process starts, so a program that finds it missing
// (true: it was written just now) should run itself again with rerunThisProgram(). Does
// nothing on Windows.
bool useUnmanagedWineWindows();
// Runs the program again with the same command line and standard handles; its exit code.
int rerunThisProgram();

// The answer of NPPM_GETPOSFROMBUFFERID for a buffer at index in view.
inline LRESULT encodePosition(int view, int index) {
  return (static_cast<LRESULT>(view) << 30) | static_cast<LRESULT>(index);
}

struct Document {
  BufferId id = 0;
  std::wstring path;  // full path, or the title of an untitled document (no backslash)
  bool readOnly = false;
  bool atSavePoint = true;
  std::wstring backupPath;
};

// A notification as it was handed to the plugin's beNotified.
struct Notification {
  void* hwndFrom = nullptr;
  std::uintptr_t idFrom = 0;
  unsigned int code = 0;
};

// A message the host window received in the NPPM_* range, with the raw arguments.
struct HostCall {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The docking manager keeps a shallow copy of the plugin's record: the three texts stay the
// plugin's pointers and are read through them again whenever the editor needs them.
struct DockingRegistration {
  npp::tTbData record{};          // the editor's copy; hIconTab is the editor's own icon copy
  npp::tTbData* address = nullptr;  // the plugin's record
  HICON pluginIcon = nullptr;     // the icon the plugin passed, destroyed at registration
  std::wstring name;              // the texts as they read at registration
  std::wstring addInfo;
  std::wstring moduleName;
  std::wstring caption;           // the container's caption as last built from the copy
  bool readAtShutdown = false;    // the texts below were read after NPPN_SHUTDOWN
  bool visibleAtShutdown = false;
  std::wstring nameAtShutdown;
  std::wstring moduleNameAtShutdown;
};

// NPPM_DMMSHOW / DMMHIDE / DMMUPDATEDISPINFO / DMMVIEWOTHERTAB, in arrival order. name: for
// DMMUPDATEDISPINFO the caption it built (empty when it did nothing), for DMMVIEWOTHERTAB the
// lParam text.
struct DockingCall {
  UINT message = 0;
  HWND window = nullptr;
  std::wstring name;
};

// A panel's entry in the editor's saved docking state (config.xml), matched at registration by
// module name (case-insensitive) and dialog id.
struct SavedDockingPlace {
  std::wstring moduleName;
  int dlgID = 0;
  int previousContainer = -1;
  RECT floating{};
};

struct ModelessCall {  // NPPM_MODELESSDIALOG
  WPARAM operation = 0;  // npp::modelessDialogAdd or modelessDialogRemove
  HWND window = nullptr;
  bool windowAlive = false;  // IsWindow at the call
  LRESULT answer = 0;
};

struct PathRequest {  // NPPM_SWITCHTOFILE / NPPM_DOOPEN
  UINT message = 0;
  std::wstring path;
};

struct MenuCheck {  // NPPM_SETMENUITEMCHECK
  int commandId = 0;
  bool checked = false;
};

struct MenuCommand {  // NPPM_MENUCOMMAND
  WPARAM wParam = 0;  // ignored by the editor, kept to show that
  int commandId = 0;
  int view = 0;        // the current view when it came
  BufferId buffer = 0;  // that view's current document: the one the command acts on
};

struct ThemeRequest {  // NPPM_DARKMODESUBCLASSANDTHEME
  WPARAM flags = 0;
  HWND window = nullptr;
};

struct DirectCall {  // a call of a view's direct status function
  unsigned int message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

class Host {
 public:
  // Creates and shows the host window, the two views and the Plugins menu. The folder supplies
  // the paths the host reports; it must outlive the Host.
  explicit Host(const SettingsFolder& folder);
  ~Host();  // unload(), then destroys the windows
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  HWND window() const { return window_; }
  HWND view(int view) const;
  HWND dockContainer() const { return dockContainer_; }

  // ---- The plugin -----------------------------------------------------------------------
  // LoadLibrary, setInfo, getName, getFuncsArray, the plugin's submenu, then NPPN_READY when
  // sendReady. False (with loadError()) when a step fails; the DLL is then unloaded again.
  bool load(const std::wstring& dllPath = defaultPluginPath(), bool sendReady = true);
  const std::string& loadError() const { return loadError_; }
  void sendReady();  // NPPN_READY, idFrom 0
  // Destroys the plugin's windows (the docking container with the panel, the host window's
  // other children, windows the host owns or that have the plugin's classes), undoes the
  // plugin's subclassing of the host window and the views, removes its submenu, FreeLibrary.
  // The host stays usable: documents and records stay, and load() may run again. True when
  // the module really left the process.
  bool unload();
  bool loaded() const { return module_ != nullptr; }
  HMODULE module() const { return module_; }
  const std::wstring& pluginName() const { return pluginName_; }
  int commandCount() const { return commandCount_; }
  npp::FuncItem* commands() const { return commands_; }
  int commandId(int index) const;  // the id the host assigned
  void runCommand(int index);      // calls the entry's _pFunc, as the Plugins menu does
  LRESULT messageProc(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL isUnicode();

  HMENU mainMenu() const { return mainMenu_; }
  HMENU pluginsMenu() const { return pluginsMenu_; }  // holds another plugin's submenu first
  HMENU pluginSubmenu() const { return pluginSubmenu_; }
  std::wstring menuItemText(int index) const;  // by position in the plugin's submenu
  bool menuItemChecked(int index) const;

  // Hands a notification to beNotified (recorded first). From the host window, from a view,
  // or from any window or value at all.
  void notify(unsigned int code, std::uintptr_t idFrom = 0);
  void notifyFromView(int view, unsigned int code, std::uintptr_t idFrom = 0);
  void notifyFrom(void* hwndFrom, unsigned int code, std::uintptr_t idFrom = 0);
  const std::vector<Notification>& notifications() const { return notifications_; }
  std::vector<unsigned int> notificationCodes() const;

  // ---- Documents --------------------------------------------------------------------------
  // Puts a document into a view and makes it active there without telling anybody: the state
  // the editor had before the plugin came.
  BufferId addDocument(const std::wstring& path, int view = mainView);
  // Opens a document in view (current view when -1): NPPN_FILEBEFOREOPEN, the buffer enters
  // the view and becomes active (current view := view), NPPN_FILEOPENED, NPPN_BUFFERACTIVATED.
  // With activationInside the activation is reported between the two instead. A path already
  // open in that view is only activated.
  BufferId openFile(const std::wstring& path, int view = -1, bool activationInside = false);
  // Makes the buffer active in view and view current: NPPN_BUFFERACTIVATED.
  void activate(BufferId buffer, int view);
  // Removes the buffer's tab from view: NPPN_FILECLOSED (the buffer is destroyed first when
  // this was its last view). When it was the current view's active tab, the neighbour (or the
  // other view's active tab when the view is now empty) is activated afterwards.
  void close(BufferId buffer, int view);
  void closeEverywhere(BufferId buffer);  // the main view's tab, then the second's
  void rename(BufferId buffer, const std::wstring& newPath);  // NPPN_FILERENAMED
  // At the save point, without backup path: NPPN_FILESAVED (the save point notification is
  // setSavePoint's).
  void save(BufferId buffer, const std::wstring& newPath = L"");
  // Opens the buffer in the other view as well and activates it there: NPPN_BUFFERACTIVATED.
  void cloneToOtherView(BufferId buffer, int fromView);
  // Opens it in the other view and activates it there (NPPN_BUFFERACTIVATED), then closes it in
  // fromView (NPPN_FILECLOSED while it lives in the target view).
  void moveToOtherView(BufferId buffer, int fromView);
  void setReadOnly(BufferId buffer, bool readOnly);  // model only; the editor tells no plugin
  void setBackupPath(BufferId buffer, const std::wstring& backupPath);
  // SCN_SAVEPOINTREACHED / SCN_SAVEPOINTLEFT from the view showing the buffer (the current
  // view first), with idFrom as Scintilla sends it (its control id, 0).
  void setSavePoint(BufferId buffer, bool atSavePoint, std::uintptr_t idFrom = 0);
  void beforeShutdown();  // NPPN_BEFORESHUTDOWN
  void cancelShutdown();  // NPPN_CANCELSHUTDOWN
  // NPPN_BEFORESHUTDOWN, every tab closed (NPPN_FILECLOSED each) when closeDocuments, then
  // NPPN_SHUTDOWN.
  void shutdown(bool closeDocuments = true);
  void changeNativeLanguage(const std::string& fileName);  // NPPN_NATIVELANGCHANGED
  void changeDarkMode(bool dark);                           // NPPN_DARKMODECHANGED

  int currentView() const { return currentView_; }
  const std::vector<BufferId>& tabs(int view) const;
  int activeIndex(int view) const;      // -1 when the view is empty
  BufferId activeBuffer(int view) const;  // 0 when the view is empty
  BufferId currentBuffer() const { return activeBuffer(currentView_); }
  const Document* document(BufferId buffer) const;  // null once closed everywhere
  BufferId findBuffer(const std::wstring& path) const;  // 0 when not open
  std::optional<int> tabIndex(BufferId buffer, int view) const;
  LRESULT positionOf(BufferId buffer, int firstView) const;  // NPPM_GETPOSFROMBUFFERID

  // ---- Scripted answers -------------------------------------------------------------------
  void setDarkMode(bool dark) { darkMode_ = dark; }  // no notification
  void setNativeLanguageFileName(const std::string& name) { nativeLanguage_ = name; }
  void setShortcut(int commandId, npp::ShortcutKey key) { shortcuts_[commandId] = key; }
  void clearShortcut(int commandId) { shortcuts_.erase(commandId); }
  // NPPM_MENUCOMMAND: the handler's answer, else menuCommandAnswer (TRUE by default).
  void setMenuCommandHandler(std::function<LRESULT(WPARAM, int)> handler) {
    menuCommandHandler_ = std::move(handler);
  }
  void setMenuCommandAnswer(LRESULT answer) { menuCommandAnswer_ = answer; }
  // NPPM_DOOPEN opens the file (openFile in the current view) unless switched off.
  void setOpenRequestsPerformed(bool performed) { openRequestsPerformed_ = performed; }
  void setViewColours(int view, COLORREF fore, COLORREF back);  // style 32
  // A view's Scintilla status as an earlier failing call (the editor's or a plugin's) left it:
  // it stays until SCI_SETSTATUS overwrites it, and the direct function reports it after every
  // call, successful or not.
  void leaveViewStatus(int view, int status);
  int viewStatus(int view) const;
  // Whether SCI_GETDIRECTSTATUSFUNCTION hands out the direct function (true by default); read by
  // the plugin at setInfo, so set it before load().
  void setDirectFunctionHandedOut(bool handedOut) { directFunctionHandedOut_ = handedOut; }
  // The folders NPPM_GETPLUGINSCONFIGDIR / NPPM_GETPLUGINHOMEPATH name instead of the settings
  // folder's; nullopt goes back to those.
  void setPluginsConfigDirAnswer(std::optional<std::wstring> folder) { configDirAnswer_ = std::move(folder); }
  void setPluginHomeAnswer(std::optional<std::wstring> folder) { pluginHomeAnswer_ = std::move(folder); }
  // The saved place a registration finds; its iPrevCont and rcFloat go into the caller's struct.
  void setSavedDockingPlace(SavedDockingPlace place) { savedPlaces_.push_back(std::move(place)); }
  void setViewCodePage(int view, int codePage);  // SCI_GETCODEPAGE, 65001 by default

  // ---- Records ----------------------------------------------------------------------------
  const std::vector<HostCall>& hostCalls() const { return hostCalls_; }
  std::size_t countHostCalls(UINT message) const;
  const std::vector<DockingRegistration>& dockingRegistrations() const { return registrations_; }
  const std::vector<DockingCall>& dockingCalls() const { return dockingCalls_; }
  HWND panel() const;  // hClient of the first registration, null before
  bool panelVisible() const;
  std::wstring dockCaption() const;  // the container's window text
  // The close button of the panel's container: DMN_CLOSE (hwndFrom the host window) to the
  // panel, which is hidden unless its answer (DWLP_MSGRESULT) is nonzero. True when hidden.
  bool clickPanelCloseButton();
  const std::vector<ModelessCall>& modelessCalls() const { return modelessCalls_; }
  const std::vector<HWND>& modelessDialogs() const { return modelessDialogs_; }  // registered now
  const std::vector<PathRequest>& pathRequests() const { return pathRequests_; }
  const std::vector<MenuCheck>& menuChecks() const { return menuChecks_; }
  const std::vector<MenuCommand>& menuCommands() const { return menuCommands_; }
  const std::vector<ThemeRequest>& themeRequests() const { return themeRequests_; }
  const std::vector<LPARAM>& scnModifiedFlags() const { return scnModifiedFlags_; }
  const std::vector<DirectCall>& directCalls(int view) const;
  int focusMessages(int view) const;  // WM_SETFOCUS posted to the view and retrieved
  void clearRecords();  // every list above and notifications()

  // Dispatches every message waiting in this thread's queue (posted requests, focus), as the
  // editor's message loop does: each registered modeless dialog gets IsDialogMessage first.
  void pumpMessages();

  // Window procedures reach the host through these.
  struct ViewState;
  LRESULT onHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onViewMessage(ViewState& view, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onDockMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void countFocusMessage(HWND window);

 private:
  void createWindows();
  void buildPluginMenu();
  void removePluginWindows();
  // Frees the module and forgets its exports and command table.
  void forgetPlugin();
  void layout();
  void deliver(const Notification& notification);
  void removeTab(BufferId buffer, int view);
  // Every change of tabs_ and documents_ goes through these, which keep the two lookups below.
  void pushTab(BufferId buffer, int view);
  void eraseTab(int view, int index);
  void storeDocument(BufferId buffer, const std::wstring& path);
  void forgetDocument(BufferId buffer);
  void changePath(Document& doc, const std::wstring& path);
  int otherView(int view) const { return view == mainView ? secondView : mainView; }
  Document* mutableDocument(BufferId buffer);
  LRESULT onDocking(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onModelessDialog(WPARAM operation, HWND window);
  void showPanel(bool show);
  void sendDockingNotification(HWND client, unsigned int code);
  // What the editor does after NPPN_SHUTDOWN: the docking state and the records' texts are read.
  void readDockingStateAtShutdown();
  void forgetRegistrations();  // destroys the editor's icon copies
  void refreshViews();

  const SettingsFolder& folder_;
  HWND window_ = nullptr;
  HWND dockContainer_ = nullptr;
  HMENU mainMenu_ = nullptr;
  HMENU pluginsMenu_ = nullptr;
  HMENU pluginSubmenu_ = nullptr;
  HHOOK focusHook_ = nullptr;
  std::unique_ptr<ViewState> views_[2];

  HMODULE module_ = nullptr;
  std::string loadError_;
  std::wstring pluginName_;
  npp::FuncItem* commands_ = nullptr;
  int commandCount_ = 0;
  npp::BeNotifiedFn beNotified_ = nullptr;
  npp::MessageProcFn messageProc_ = nullptr;
  npp::IsUnicodeFn isUnicode_ = nullptr;

  std::map<BufferId, Document> documents_;
  std::vector<BufferId> tabs_[2];
  // The plugin asks for a buffer's tab once per document; with thousands open, a search of the
  // tab list per question would swamp what a benchmark measures of the plugin.
  std::unordered_map<BufferId, int> tabPositions_[2];
  // (path, buffer), so the first pair of a path holds its smallest buffer id: the one a walk of
  // documents_ finds first.
  std::set<std::pair<std::wstring, BufferId>> buffersByPath_;
  int active_[2] = {-1, -1};
  int currentView_ = mainView;
  BufferId nextBuffer_ = 0x00A10000;

  bool darkMode_ = false;
  std::string nativeLanguage_ = "english.xml";
  std::map<int, npp::ShortcutKey> shortcuts_;
  std::function<LRESULT(WPARAM, int)> menuCommandHandler_;
  LRESULT menuCommandAnswer_ = TRUE;
  bool openRequestsPerformed_ = true;
  bool directFunctionHandedOut_ = true;
  std::optional<std::wstring> configDirAnswer_;
  std::optional<std::wstring> pluginHomeAnswer_;
  std::vector<SavedDockingPlace> savedPlaces_;

  std::vector<Notification> notifications_;
  std::vector<HostCall> hostCalls_;
  std::vector<DockingRegistration> registrations_;
  std::vector<DockingCall> dockingCalls_;
  std::vector<ModelessCall> modelessCalls_;
  std::vector<HWND> modelessDialogs_;
  std::vector<PathRequest> pathRequests_;
  std::vector<MenuCheck> menuChecks_;
  std::vector<MenuCommand> menuCommands_;
  std::vector<ThemeRequest> themeRequests_;
  std::vector<LPARAM> scnModifiedFlags_;
};

}  // namespace quorvel::standin
