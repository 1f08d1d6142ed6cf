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

// The editor's notifications the plugin's own declarations do not carry (it does not handle
// them); the stand-in sends them all the same, in their place.
namespace editor {
inline constexpr unsigned int tbModification = 1002;
inline constexpr unsigned int fileBeforeClose = 1003;
inline constexpr unsigned int fileBeforeSave = 1007;
inline constexpr unsigned int fileBeforeLoad = 1014;
inline constexpr unsigned int fileLoadFailed = 1015;
inline constexpr unsigned int readOnlyChanged = 1016;
inline constexpr unsigned int fileBeforeRename = 1021;
inline constexpr unsigned int fileRenameCancel = 1022;
}  // namespace editor

struct Document {
  BufferId id = 0;
  std::wstring path;  // full path, or the title of an untitled document (no backslash)
  bool untitled = false;
  bool readOnly = false;
  bool atSavePoint = true;
  std::wstring backupPath;
};

// The documents of a session.xml, as the editor restores them at start-up.
struct Session {
  std::vector<std::wstring> mainFiles;
  std::vector<std::wstring> secondFiles;  // a path also in mainFiles becomes a clone
  int mainActive = 0;                     // index into mainFiles
  int secondActive = 0;
  int activeView = mainView;
  std::vector<std::wstring> readOnlyFiles;  // restored read-only
};

// How the editor starts: the plugin, what config.xml remembers and the session.
struct StartUp {
  std::wstring dll = defaultPluginPath();
  // config.xml says the plugin's panel (dlgID 0) was showing at the last shutdown: the editor
  // runs the plugin's command 0 while it creates its window.
  bool panelWasShowing = false;
  bool loadSession = true;
  Session session;
  std::vector<std::wstring> commandLineFiles;
};

// The stand-in's own keyboard shortcuts, run by its message loop after the modeless dialogs
// had their turn, as the editor's accelerators are: the key and the command it sends to the
// host window. F2, Alt+Up and Alt+Down send stand-in commands of their own; Ctrl+PageDown and
// Ctrl+PageUp the editor's next-tab and previous-tab commands.
namespace shortcut {
inline constexpr int f2Command = 43900;
inline constexpr int altUpCommand = 43901;
inline constexpr int altDownCommand = 43902;
inline constexpr int nextTabCommand = npp::IDM_VIEW_TAB_NEXT;
inline constexpr int previousTabCommand = npp::IDM_VIEW_TAB_PREV;
}  // namespace shortcut

enum class RenameOutcome { renamed, moveFailed, cancelled };

// The answer to the editor's own "Save changes?" prompt for a dirty document it closes.
enum class SaveAnswer { save, discard, cancel };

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
  // LoadLibrary, isUnicode, getName, setInfo, getFuncsArray, the plugin's submenu,
  // NPPN_TBMODIFICATION, then NPPN_READY when sendReady; with the documents as they are (see
  // startUp for the editor's whole start). False (with loadError()) when a step fails; the DLL is then unloaded again.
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

  // ---- Start-up and shutdown ---------------------------------------------------------------
  // The editor's start-up with the plugin: both views' untitled buffers in no tab yet; the DLL
  // (isUnicode, getName, setInfo, getFuncsArray); the Plugins menu; NPPN_TBMODIFICATION; the
  // panel restored while the window is hidden; BA of main's untitled tab; the session; the
  // command-line files; NPPN_READY. Only on a fresh Host (nothing but the untitled tabs).
  bool startUp(const StartUp& how);
  // NPPN_BEFORESHUTDOWN, Close All as the menu does (when closeDocuments), NPPN_SHUTDOWN; after
  // that the plugin hears nothing more until it is loaded again.
  void shutdown(bool closeDocuments = true);
  // The editor's exit: shutdown(), then the panel's windows destroyed, then FreeLibrary.
  bool exit();
  void beforeShutdown();  // NPPN_BEFORESHUTDOWN
  void cancelShutdown();  // NPPN_CANCELSHUTDOWN

  // ---- Documents --------------------------------------------------------------------------
  // Every view keeps at least one tab: a new Host has a clean "new 1" in each, the second view
  // hidden. Operations work on the current document of the current view as the editor's
  // commands do, unless they name a buffer.
  //
  // Puts a document into a view and makes it active there without telling anybody: the state
  // the editor had before the plugin came. It takes the place of the view's lone clean
  // untitled tab, shows the view and makes it current.
  BufferId addDocument(const std::wstring& path, int view = mainView);
  // File > Open in the current view (view, when given, must be the current one or is switched
  // to first, with its BA): BL, BO, the tab (replacing a lone clean untitled one, with BA), FO,
  // then switchToFile's BA. A file already open is only switched to.
  // readOnly: opened with -ro, told by NPPN_READONLYCHANGED before BO.
  BufferId openFile(const std::wstring& path, int view = -1, bool readOnly = false);
  // Several files at once: only the last one gets the final BA.
  std::vector<BufferId> openFiles(const std::vector<std::wstring>& paths);
  // A file that cannot be read: BL, FILELOADFAILED.
  void openMissingFile(const std::wstring& path);
  BufferId newFile();  // File > New: "new N" appended to the current view, BA
  // The tab's close button, or File > Close on the current document: BC, the tab goes, the
  // neighbour (most recently used one) is activated, the buffer freed unless the other view
  // holds it, FC. A view's last tab makes way for a placeholder and the view may be hidden.
  // A dirty document that is not a clone is prompted for first (see setSaveAnswer), after its
  // activation when it was in the background; false when the answer was cancel.
  bool close(BufferId buffer, int view);
  void closeEverywhere(BufferId buffer);  // the main view's tab, then the second's
  // File > Close All: the prompts first, each dirty document activated for its own; then the
  // non-current view closed silently and hidden, then the current view. False on cancel.
  bool closeAll();
  void setSaveAnswer(SaveAnswer answer) { saveAnswer_ = answer; }  // discard by default
  int savePrompts() const { return savePrompts_; }
  // The current document of the current view (buffer must be it) to the other view. Answers
  // false when the editor refuses (the lone tab of a view while the other is hidden).
  bool moveToOtherView(BufferId buffer, int fromView);
  void cloneToOtherView(BufferId buffer, int fromView);
  // A click on the buffer's tab in view (a view switch first when needed).
  void activate(BufferId buffer, int view);
  void clickTab(int view, int index);
  void switchView(int view);  // menu or focus; a hidden view is refused
  // Both leave the keyboard focus in the current view, as the editor's view switch does.
  bool activateDoc(WPARAM view, LPARAM index);        // NPPM_ACTIVATEDOC
  bool switchToFile(const std::wstring& path);        // NPPM_SWITCHTOFILE
  void setMostRecentlyUsedOrder(bool on) { mruOrder_ = on; }  // Document Switcher's MRU

  // File > Save of the buffer: only a dirty, writable one. FILEBEFORESAVE, the save points,
  // FILESAVED (also when writeFails).
  void save(BufferId buffer, bool writeFails = false);
  // File > Save As: FILEBEFORESAVE with the old path, FILESAVED with the new; a target open in
  // another tab is refused and that tab activated.
  bool saveAs(BufferId buffer, const std::wstring& newPath);
  void saveAll();  // every dirty tab of the visible views, main first
  void rename(BufferId buffer, const std::wstring& newPath,
              RenameOutcome outcome = RenameOutcome::renamed);
  void reload(BufferId buffer);
  // The read-only toggle: NPPN_READONLYCHANGED (hwndFrom = the buffer), even for the same value.
  void setReadOnly(BufferId buffer, bool readOnly);
  void setReadOnlyForAll(bool readOnly);  // every tab, the hidden placeholder and clones too
  void setBackupPath(BufferId buffer, const std::wstring& backupPath);
  // Typing into or undoing to the save point of a buffer: SCN_SAVEPOINTLEFT / REACHED from each
  // view window whose current document it is (nothing for a background buffer).
  void setSavePoint(BufferId buffer, bool atSavePoint, std::uintptr_t idFrom = 0);
  void typeInto(BufferId buffer) { setSavePoint(buffer, false); }
  void changeNativeLanguage(const std::string& fileName);  // NPPN_NATIVELANGCHANGED
  void changeDarkMode(bool dark);                           // NPPN_DARKMODECHANGED

  int currentView() const { return currentView_; }
  bool viewVisible(int view) const;
  const std::vector<BufferId>& tabs(int view) const;
  int activeIndex(int view) const;      // -1 before the start-up gives the view its tab
  BufferId activeBuffer(int view) const;  // the view's untitled buffer before that
  BufferId currentBuffer() const { return activeBuffer(currentView_); }
  const Document* document(BufferId buffer) const;  // null once freed
  // The buffer of a full path, case-insensitively, or of an untitled title; 0 when not open.
  BufferId findBuffer(const std::wstring& path) const;
  std::optional<int> tabIndex(BufferId buffer, int view) const;
  LRESULT positionOf(BufferId buffer, int firstView) const;  // NPPM_GETPOSFROMBUFFERID
  // The hidden Scintilla window the editor loads and saves through; not a view.
  HWND scratchWindow() const { return scratch_; }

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
  // The program folder NPPM_GETNPPDIRECTORY names instead of the settings folder's (one longer
  // than any buffer makes the editor answer FALSE); nullopt goes back to that.
  void setProgramFolderAnswer(std::optional<std::wstring> folder) { programFolderAnswer_ = std::move(folder); }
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
  // The keys that reached the view as the keyboard focus sends them, and the characters they
  // typed: what the editor would have put into the document.
  const std::vector<WPARAM>& keysDown(int view) const;
  const std::wstring& typedText(int view) const;
  // The commands the stand-in's shortcuts sent to the host window, in order.
  const std::vector<int>& shortcutCommands() const { return shortcutCommands_; }
  void clearRecords();  // every list above and notifications()

  // Dispatches every message waiting in this thread's queue (posted requests, focus, keys), as
  // the editor's message loop does: each registered modeless dialog gets IsDialogMessage first,
  // then the shortcuts (see shortcut::) are translated.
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
  void createUntitledTabs();
  // The model's steps; none of them tells anybody unless it says so.
  BufferId createBuffer(const std::wstring& path, bool untitled);
  std::wstring untitledName() const;  // "new N", N not used by a visible untitled document
  bool isLoneCleanUntitled(int view) const;
  // Makes index active in view (most recently used first); BA when view is current and tell.
  void setActive(int view, int index, bool tell);
  void makeCurrent(int view);  // the view switch: BA of its current document
  // The end of the editor's view switch, which every NPPM_ACTIVATEDOC and switchToFile goes
  // through: the keyboard focus to the current view, taken from whoever had it.
  void grabFocus();
  void freeUnlessHeld(BufferId buffer);
  // Puts buffer into view, in place of a lone clean untitled tab (freed silently; the buffer
  // becomes active, with BA when tellReplacement and the view is current) or appended, where it
  // becomes active only when activate.
  void enterView(BufferId buffer, int view, bool tellReplacement, bool activate = true);
  // BL, the load, BO, the tab (with BA when it replaced the untitled tab), FO.
  BufferId loadIntoView(const std::wstring& path, int view, bool readOnly = false);
  // The prompt for a dirty document about to close: false when the user cancels.
  bool promptToSave(BufferId buffer);
  void closeTab(BufferId buffer, int view);  // the close steps of one tab
  void closeView(int view);                  // Close All's right-to-left closing of one view
  bool closeEverything(bool prompts);
  void switchToBuffer(BufferId buffer);      // the editor's switchToFile
  void savePoint(BufferId buffer, bool reached, bool fromViews, bool fromScratch);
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
  HACCEL accelerators_ = nullptr;
  // OLE on the window thread, as each of the editor's edit views sets it up when it is made
  // (before any plugin loads), for as long as the views live.
  bool oleInitialized_ = false;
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
  std::vector<BufferId> recentlyUsed_[2];  // per view, the most recently activated first
  bool mruOrder_ = true;
  SaveAnswer saveAnswer_ = SaveAnswer::discard;
  int savePrompts_ = 0;
  bool visible_[2] = {true, false};
  BufferId untitledAtCreation_[2] = {0, 0};
  bool shutDown_ = false;  // after NPPN_SHUTDOWN the plugin is told nothing more
  HWND scratch_ = nullptr;
  // (lower-case path, buffer), so the first pair of a path holds its smallest buffer id: the
  // one a walk of documents_ finds first.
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
  std::optional<std::wstring> programFolderAnswer_;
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
  std::vector<int> shortcutCommands_;
};

}  // namespace quorvel::standin
