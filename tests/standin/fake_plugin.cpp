// A minimal plugin of the stand-in's own, for its self-tests: it exports the six entry points,
// reports what it is told on the debugger output and asks the host the questions a plugin asks.
#include <windows.h>

#include <cstdio>
#include <string>

#include "host/win32/npp_interface.h"

using namespace quorvel::npp;

namespace {

NppData host{};
SciFnDirectStatus direct = nullptr;
int setInfoCalls = 0;  // static storage: starts at 0 again only when the module is reloaded
HWND panel = nullptr;
tTbData docking{};
wchar_t panelName[32] = L"Fake Panel";

void log(const std::string& text) { OutputDebugStringA(text.c_str()); }

const char* sourceName(void* from) {
  if (from == host._nppHandle) return "host";
  if (from == host._scintillaMainHandle) return "main";
  if (from == host._scintillaSecondHandle) return "second";
  return "other";
}

std::string fullPath(std::uintptr_t buffer) {
  LRESULT length = SendMessageW(host._nppHandle, NPPM_GETFULLPATHFROMBUFFERID, buffer, 0);
  if (length <= 0) return "";
  std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(host._nppHandle, NPPM_GETFULLPATHFROMBUFFERID, buffer,
               reinterpret_cast<LPARAM>(path.data()));
  path.resize(static_cast<std::size_t>(length));
  return std::string(path.begin(), path.end());  // the self-tests use ASCII paths
}

// What the editor answers when the panel is created: at start-up it is restored before any
// document is in a tab.
void logDocumentState() {
  LRESULT count = SendMessageW(host._nppHandle, NPPM_GETNBOPENFILES, 0, allOpenFiles);
  LRESULT index = SendMessageW(host._nppHandle, NPPM_GETCURRENTDOCINDEX, 0, 0);
  LRESULT buffer = SendMessageW(host._nppHandle, NPPM_GETCURRENTBUFFERID, 0, 0);
  LRESULT pos = SendMessageW(host._nppHandle, NPPM_GETPOSFROMBUFFERID, static_cast<WPARAM>(buffer), 0);
  log("panel files " + std::to_string(count) + " index " + std::to_string(index) + " path " +
      fullPath(static_cast<std::uintptr_t>(buffer)) + " pos " + std::to_string(pos) + " visible " +
      std::to_string(IsWindowVisible(host._nppHandle) ? 1 : 0) + "\n");
}

WNDPROC staticProcedure = nullptr;

LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) log("panel destroyed\n");
  return CallWindowProcW(staticProcedure, window, message, wParam, lParam);
}

void togglePanel() {
  if (panel == nullptr) {
    logDocumentState();
    panel = CreateWindowExW(0, L"Static", L"fake panel", WS_CHILD, 0, 0, 100, 100,
                            host._nppHandle, nullptr, nullptr, nullptr);
    staticProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(panelProc)));
    docking.hClient = panel;
    docking.pszName = panelName;
    docking.dlgID = 0;
    docking.uMask = dockingIconTab;
    docking.pszModuleName = L"StandinFakePlugin.dll";
    SendMessageW(host._nppHandle, NPPM_DMMREGASDCKDLG, 0, reinterpret_cast<LPARAM>(&docking));
    return;
  }
  UINT message = IsWindowVisible(panel) ? NPPM_DMMHIDE : NPPM_DMMSHOW;
  SendMessageW(host._nppHandle, message, 0, reinterpret_cast<LPARAM>(panel));
}

void ask() {
  int answer = MessageBoxW(host._nppHandle, L"Proceed?", L"Fake \x2013 Question",
                           MB_YESNO | MB_ICONQUESTION);
  log("answer " + std::to_string(answer) + "\n");
  std::printf("out %d\n", answer);
  std::fflush(stdout);
  std::fprintf(stderr, "err %d\n", answer);
}

INT_PTR CALLBACK nameDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, 100, text, 64);
    std::wstring name(text);
    log("name " + std::string(name.begin(), name.end()) + "\n");
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// A dialog from an in-memory template: an edit control 100 and an OK button.
void askName() {
  alignas(4) WORD buffer[256] = {};
  WORD* p = buffer;
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(p);
  dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  dialog->cdit = 2;
  dialog->cx = 160;
  dialog->cy = 60;
  p = reinterpret_cast<WORD*>(dialog + 1);
  *p++ = 0;  // no menu
  *p++ = 0;  // default class
  for (const wchar_t* c = L"Name"; (*p++ = *c) != 0; ++c) {}
  *p++ = 8;
  for (const wchar_t* c = L"MS Shell Dlg"; (*p++ = *c) != 0; ++c) {}
  auto item = [&](DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom) {
    p = reinterpret_cast<WORD*>((reinterpret_cast<ULONG_PTR>(p) + 3) & ~ULONG_PTR(3));
    auto* control = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    control->style = style | WS_CHILD | WS_VISIBLE;
    control->x = x;
    control->y = y;
    control->cx = cx;
    control->cy = cy;
    control->id = id;
    p = reinterpret_cast<WORD*>(control + 1);
    *p++ = 0xFFFF;
    *p++ = atom;
    *p++ = 0;  // no text
    *p++ = 0;  // no creation data
  };
  item(WS_BORDER | ES_AUTOHSCROLL, 10, 10, 140, 14, 100, 0x0081);
  item(BS_DEFPUSHBUTTON, 100, 36, 50, 14, IDOK, 0x0080);
  INT_PTR result = DialogBoxIndirectParamW(nullptr, dialog, host._nppHandle, nameDialog, 0);
  log("dialog " + std::to_string(result) + "\n");
}

void noCommand() {}

FuncItem commands[4] = {};

void label(FuncItem& item, const wchar_t* text, PluginCommand function) {
  wcsncpy(item._itemName, text, menuItemSize - 1);
  item._pFunc = function;
}

}  // namespace

extern "C" __declspec(dllexport) void setInfo(NppData data) {
  host = data;
  ++setInfoCalls;
  direct = reinterpret_cast<SciFnDirectStatus>(
      SendMessageW(host._scintillaMainHandle, SCI_GETDIRECTSTATUSFUNCTION, 0, 0));
  log("setInfo " + std::to_string(setInfoCalls) + "\n");
}

extern "C" __declspec(dllexport) const wchar_t* getName() { return L"Fake Plugin"; }

extern "C" __declspec(dllexport) FuncItem* getFuncsArray(int* count) {
  label(commands[0], L"Panel", togglePanel);
  label(commands[1], L"Ask", ask);
  label(commands[2], L"", noCommand);
  label(commands[3], L"Name", askName);
  commands[1]._init2Check = true;
  *count = 4;
  return commands;
}

// One line per notification, with what the editor answers at that moment: the current view for
// the host's notifications, and for those about a buffer its position (main view searched
// first, then second view first) and its path ("-" once the buffer is freed). Those two are the
// only questions the editor answers safely about a closed buffer.
extern "C" __declspec(dllexport) void beNotified(SCNotification* notification) {
  std::string line = "notified " + std::to_string(notification->code) + " " +
                     sourceName(notification->hwndFrom);
  if (notification->hwndFrom == host._nppHandle) {
    int view = -1;
    SendMessageW(host._nppHandle, NPPM_GETCURRENTSCINTILLA, 0, reinterpret_cast<LPARAM>(&view));
    line += " view " + std::to_string(view);
    if (notification->idFrom != 0 && notification->code != NPPN_READY) {
      LRESULT main = SendMessageW(host._nppHandle, NPPM_GETPOSFROMBUFFERID, notification->idFrom, 0);
      LRESULT second = SendMessageW(host._nppHandle, NPPM_GETPOSFROMBUFFERID, notification->idFrom, 1);
      LRESULT length = SendMessageW(host._nppHandle, NPPM_GETFULLPATHFROMBUFFERID, notification->idFrom, 0);
      LRESULT index = SendMessageW(host._nppHandle, NPPM_GETCURRENTDOCINDEX, 0, view);
      line += " index " + std::to_string(index);
      line += " pos " + std::to_string(main) + " " + std::to_string(second) + " path " +
              (length < 0 ? std::string("-") : fullPath(notification->idFrom));
    }
  }
  if (notification->code == NPPN_READY && direct != nullptr) {
    intptr_t pointer = SendMessageW(host._scintillaMainHandle, SCI_GETDIRECTPOINTER, 0, 0);
    int status = 0;
    direct(pointer, SCI_SETSTATUS, 0, 0, &status);
    line += " status " + std::to_string(status);
  }
  log(line + "\n");
}

extern "C" __declspec(dllexport) LRESULT messageProc(UINT, WPARAM, LPARAM) { return TRUE; }

extern "C" __declspec(dllexport) BOOL isUnicode() { return TRUE; }
