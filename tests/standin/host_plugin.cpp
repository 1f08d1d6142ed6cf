// The plugin's side of the host: the load sequence, the Plugins menu and notifications.
#include <stdexcept>
#include <vector>

#include "host_internal.h"

namespace quorvel::standin {
namespace {

// The editor's notification record is longer than the header the plugin reads; zeros behind
// the header keep a reader of further fields away from stack garbage.
struct PaddedNotification {
  npp::SCNotification header;
  unsigned char rest[256];
};

// Gives null when the module has no such export, which load checks before it calls anything.
template <typename Function>
Function exported(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Call it directly after the failing function, since GetLastError holds only the thread's latest
// error code.
std::string windowsError(const char* what) {
  return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

// Checks every export, then calls the plugin in a fixed order: isUnicode, getName, setInfo,
// getFuncsArray. With ready false the caller must send the ready notification itself, as startUp
// does after restoring the session.
bool Host::load(const std::wstring& dllPath, bool ready) {
  if (module_ != nullptr) {
    loadError_ = "a plugin is already loaded";
    return false;
  }
  if (window_ == nullptr) {
    loadError_ = "the host window is gone";
    return false;
  }
  loadError_.clear();
  module_ = LoadLibraryW(dllPath.c_str());
  if (module_ == nullptr) {
    loadError_ = windowsError("LoadLibrary failed");
    return false;
  }
  // Unloads the module and clears the pointers, so a failed load can be tried again. Every use
  // comes before buildPluginMenu, so there is no menu to take down.
  auto fail = [&](std::string why) {
    loadError_ = std::move(why);
    forgetPlugin();
    return false;
  };
  auto setInfo = exported<npp::SetInfoFn>(module_, "setInfo");
  auto getName = exported<npp::GetNameFn>(module_, "getName");
  auto getFuncsArray =
      exported<npp::GetFuncsArrayFn>(module_, "getFuncsArray");
  beNotified_ = exported<npp::BeNotifiedFn>(module_, "beNotified");
  messageProc_ = exported<npp::MessageProcFn>(module_, "messageProc");
  isUnicode_ = exported<npp::IsUnicodeFn>(module_, "isUnicode");
  // Collects all the missing names so that one error lists them together, for example " setInfo
  // getName".
  std::string missing;
  if (setInfo == nullptr) missing += " setInfo";
  if (getName == nullptr) missing += " getName";
  if (getFuncsArray == nullptr) missing += " getFuncsArray";
  if (beNotified_ == nullptr) missing += " beNotified";
  if (messageProc_ == nullptr) missing += " messageProc";
  if (isUnicode_ == nullptr) missing += " isUnicode";
  if (!missing.empty()) return fail("the plugin does not export" + missing);
  if (!isUnicode_()) return fail("the plugin is not a Unicode plugin");

  // deliver drops everything while this flag is set, so it must be cleared before the first
  // notification to a newly loaded plugin.
  shutDown_ = false;
  // The editor asks for the name before it hands over its windows.
  const wchar_t* name = getName();
  if (name == nullptr || *name == L'\0') return fail("getName gave no name");
  pluginName_ = name;
  setInfo(npp::NppData{window_, views_[0]->window, views_[1]->window});
  int count = 0;
  commands_ = getFuncsArray(&count);
  if (commands_ == nullptr || count <= 0) return fail("getFuncsArray gave no commands");
  commandCount_ = count;
  // Must come before the toolbar notification, because this is where the commands get the ids a
  // plugin would use in reply to it.
  buildPluginMenu();
  notify(editor::tbModification, 0);
  if (ready) sendReady();
  return true;
}

void Host::buildPluginMenu() {
  pluginSubmenu_ = CreatePopupMenu();
  for (int i = 0; i < commandCount_; ++i) {
    npp::FuncItem& item = commands_[i];
    // The id is written into the plugin's own array, where the plugin can read it back. Entry 2
    // gets firstPluginCommandId + 2.
    item._cmdID = firstPluginCommandId + i;
    if (item._itemName[0] == L'\0') {  // the editor shows an unnamed entry as a separator
      // A separator still takes a menu position and an id, so menu positions stay equal to command
      // indexes. menuItemText and menuItemChecked rely on that.
      AppendMenuW(pluginSubmenu_, MF_SEPARATOR, static_cast<UINT_PTR>(item._cmdID), nullptr);
      continue;
    }
    // wcsncpy adds no terminator when the name fills all menuItemSize characters; the extra zeroed
    // element supplies it.
    wchar_t label[npp::menuItemSize + 1] = {};
    wcsncpy(label, item._itemName, npp::menuItemSize);
    AppendMenuW(pluginSubmenu_, MF_STRING | (item._init2Check ? MF_CHECKED : MF_UNCHECKED),
                static_cast<UINT_PTR>(item._cmdID), label);
  }
  AppendMenuW(pluginsMenu_, MF_POPUP, reinterpret_cast<UINT_PTR>(pluginSubmenu_),
              pluginName_.c_str());
  DrawMenuBar(window_);
}

void Host::sendReady() { notify(npp::NPPN_READY, 0); }

// Returns true if the module has really left the process, not merely if FreeLibrary was called. A
// reference held elsewhere gives false.
bool Host::unload() {
  if (module_ == nullptr) return true;
  // The plugin's windows run its code and it may have subclassed ours, so all of that goes
  // before the module does.
  if (window_ != nullptr) removePluginWindows();
  // Handles messages that are still queued while the plugin's code is loaded.
  pumpMessages();
  // The path is fetched now because the handle is no use after forgetPlugin, and the final check
  // looks the module up by path.
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module_, path, MAX_PATH);
  forgetPlugin();
  forgetRegistrations();
  return GetModuleHandleW(path) == nullptr;
}

// Clearing the pointers makes deliver a silent no-op, while messageProc and isUnicode throw. It
// expects a loaded module and leaves windows and menus to removePluginWindows.
void Host::forgetPlugin() {
  FreeLibrary(module_);
  module_ = nullptr;
  commands_ = nullptr;
  commandCount_ = 0;
  beNotified_ = nullptr;
  messageProc_ = nullptr;
  isUnicode_ = nullptr;
}

void Host::removePluginWindows() {
  if (dockContainer_ != nullptr) DestroyWindow(dockContainer_);
  // Windows are gathered first and destroyed later, since destroying one during the walk would
  // break the GW_HWNDNEXT chain.
  std::vector<HWND> doomed;
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (child != views_[0]->window && child != views_[1]->window && child != scratch_) {
      doomed.push_back(child);
    }
  }
  struct Search {
    Host* host;
    std::vector<HWND>* doomed;
  } search{this, &doomed};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        auto classModule = reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE));
        // Picks top-level windows that the host window owns or whose class was registered by the
        // plugin's module. The second test catches plugin windows that have no owner.
        if (window != s->host->window() &&
            (GetWindow(window, GW_OWNER) == s->host->window() || classModule == s->host->module())) {
          s->doomed->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  for (HWND window : doomed) {
    // Destroying a window also destroys its children and the windows it owns, so a later handle in
    // the list may already be gone.
    if (IsWindow(window)) DestroyWindow(window);
  }
  // Puts the host's own procedures back. One left pointing into the plugin would be called after
  // the module is unloaded.
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostWindowProcedure()));
  for (auto& view : views_) {
    SetWindowLongPtrW(view->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(viewWindowProcedure()));
  }
  int count = GetMenuItemCount(pluginsMenu_);
  // Runs backwards so that a removal does not shift the positions still to be checked.
  for (int i = count - 1; i >= 0; --i) {
    // RemoveMenu only detaches the submenu; its handle stays valid until DestroyMenu below.
    if (GetSubMenu(pluginsMenu_, i) == pluginSubmenu_) RemoveMenu(pluginsMenu_, static_cast<UINT>(i), MF_BYPOSITION);
  }
  DestroyMenu(pluginSubmenu_);
  pluginSubmenu_ = nullptr;
  DrawMenuBar(window_);
}

int Host::commandId(int index) const {
  if (index < 0 || index >= commandCount_) throw std::out_of_range("no such plugin command");
  return commands_[index]._cmdID;
}

void Host::runCommand(int index) {
  if (index < 0 || index >= commandCount_) throw std::out_of_range("no such plugin command");
  // An entry without a function, such as a separator, is accepted and does nothing, while an index
  // out of range throws.
  if (commands_[index]._pFunc != nullptr) commands_[index]._pFunc();
}

LRESULT Host::messageProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (messageProc_ == nullptr) throw std::logic_error("no plugin loaded");
  return messageProc_(message, wParam, lParam);
}

BOOL Host::isUnicode() {
  if (isUnicode_ == nullptr) throw std::logic_error("no plugin loaded");
  return isUnicode_();
}

std::wstring Host::menuItemText(int index) const {
  wchar_t text[256] = {};
  GetMenuStringW(pluginSubmenu_, static_cast<UINT>(index), text, 256, MF_BYPOSITION);
  return text;
}

bool Host::menuItemChecked(int index) const {
  return (GetMenuState(pluginSubmenu_, static_cast<UINT>(index), MF_BYPOSITION) & MF_CHECKED) != 0;
}

void Host::notify(unsigned int code, std::uintptr_t idFrom) {
  deliver({window_, idFrom, code});
}

void Host::notifyFromView(int v, unsigned int code, std::uintptr_t idFrom) {
  deliver({view(v), idFrom, code});
}

void Host::notifyFrom(void* hwndFrom, unsigned int code, std::uintptr_t idFrom) {
  deliver({hwndFrom, idFrom, code});
}

// The one way to the plugin for all notifications. Without a plugin, or after shutdown, nothing is
// sent and nothing is recorded.
void Host::deliver(const Notification& notification) {
  if (beNotified_ == nullptr || shutDown_) return;
  // Recorded before the call, so notifications that the plugin triggers from inside its handler
  // are listed after this one.
  notifications_.push_back(notification);
  PaddedNotification record{};
  record.header.hwndFrom = notification.hwndFrom;
  record.header.idFrom = notification.idFrom;
  record.header.code = notification.code;
  beNotified_(&record.header);
  // Read only once the plugin's handler has returned, so the state includes what the plugin did
  // during shutdown.
  if (notification.code == npp::NPPN_SHUTDOWN) readDockingStateAtShutdown();
}

}  // namespace quorvel::standin
