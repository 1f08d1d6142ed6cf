// Our declarations of the editor's plugin interface and of the Scintilla messages the plugin
// uses. The record layouts must match the editor's x64 ABI exactly; the static_asserts below
// pin them. The editor stand-in of the tests uses this same header.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace quorvel::npp {

struct NppData {
  HWND _nppHandle;
  HWND _scintillaMainHandle;
  HWND _scintillaSecondHandle;
};

struct ShortcutKey {
  bool _isCtrl;
  bool _isAlt;
  bool _isShift;
  unsigned char _key;
};

using PluginCommand = void (*)();

inline constexpr int menuItemSize = 64;

struct FuncItem {
  wchar_t _itemName[menuItemSize];
  PluginCommand _pFunc;
  int _cmdID;
  bool _init2Check;
  ShortcutKey* _pShKey;
};

// Docking record registered with NPPM_DMMREGASDCKDLG.
struct tTbData {
  HWND hClient;
  const wchar_t* pszName;
  int dlgID;
  UINT uMask;
  HICON hIconTab;
  const wchar_t* pszAddInfo;
  RECT rcFloat;
  int iPrevCont;
  const wchar_t* pszModuleName;
};

// The plugin reads only the header of a Scintilla notification; it has the layout of NMHDR.
struct SCNotification {
  void* hwndFrom;
  std::uintptr_t idFrom;
  unsigned int code;
};

using SciFnDirectStatus = std::intptr_t (*)(std::intptr_t ptr, unsigned int message,
                                            std::uintptr_t wParam, std::intptr_t lParam,
                                            int* status);

// Exports, as the editor calls them.
using SetInfoFn = void (*)(NppData);
using GetNameFn = const wchar_t* (*)();
using GetFuncsArrayFn = FuncItem* (*)(int*);
using BeNotifiedFn = void (*)(SCNotification*);
using MessageProcFn = LRESULT (*)(UINT, WPARAM, LPARAM);
using IsUnicodeFn = BOOL (*)();

static_assert(sizeof(void*) == 8, "Quorvel targets x64 only");
static_assert(sizeof(NppData) == 24);
static_assert(offsetof(NppData, _scintillaMainHandle) == 8);
static_assert(offsetof(NppData, _scintillaSecondHandle) == 16);
static_assert(sizeof(ShortcutKey) == 4);
static_assert(offsetof(ShortcutKey, _key) == 3);
static_assert(sizeof(FuncItem) == 152);
static_assert(offsetof(FuncItem, _pFunc) == 128);
static_assert(offsetof(FuncItem, _cmdID) == 136);
static_assert(offsetof(FuncItem, _init2Check) == 140);
static_assert(offsetof(FuncItem, _pShKey) == 144);
static_assert(sizeof(tTbData) == 72);
static_assert(offsetof(tTbData, pszName) == 8);
static_assert(offsetof(tTbData, dlgID) == 16);
static_assert(offsetof(tTbData, uMask) == 20);
static_assert(offsetof(tTbData, hIconTab) == 24);
static_assert(offsetof(tTbData, pszAddInfo) == 32);
static_assert(offsetof(tTbData, rcFloat) == 40);
static_assert(offsetof(tTbData, iPrevCont) == 56);
static_assert(offsetof(tTbData, pszModuleName) == 64);
static_assert(sizeof(SCNotification) == 24);
static_assert(offsetof(SCNotification, idFrom) == offsetof(NMHDR, idFrom));
static_assert(offsetof(SCNotification, code) == offsetof(NMHDR, code));

// Messages to the host window.
enum HostMessage : UINT {
  NPPM_GETCURRENTSCINTILLA = 2028,
  NPPM_GETNBOPENFILES = 2031,
  NPPM_MODELESSDIALOG = 2036,
  NPPM_GETCURRENTDOCINDEX = 2047,
  NPPM_GETMENUHANDLE = 2049,
  NPPM_ACTIVATEDOC = 2052,
  NPPM_DMMSHOW = 2054,
  NPPM_DMMHIDE = 2055,
  NPPM_DMMUPDATEDISPINFO = 2056,
  NPPM_DMMREGASDCKDLG = 2057,
  NPPM_DMMVIEWOTHERTAB = 2059,
  NPPM_SWITCHTOFILE = 2061,
  NPPM_SETMENUITEMCHECK = 2064,
  NPPM_GETPLUGINSCONFIGDIR = 2070,
  NPPM_MENUCOMMAND = 2072,
  NPPM_GETPOSFROMBUFFERID = 2081,
  NPPM_GETFULLPATHFROMBUFFERID = 2082,
  NPPM_GETBUFFERIDFROMPOS = 2083,
  NPPM_GETCURRENTBUFFERID = 2084,
  NPPM_GETSHORTCUTBYCMDID = 2100,
  NPPM_DOOPEN = 2101,
  NPPM_GETPLUGINHOMEPATH = 2121,
  NPPM_ISDARKMODEENABLED = 2131,
  NPPM_DARKMODESUBCLASSANDTHEME = 2136,
  NPPM_GETNATIVELANGFILENAME = 2140,
  NPPM_ADDSCNMODIFIEDFLAGS = 2141,
  NPPM_GETNPPDIRECTORY = 4031,
};

// Arguments of some host messages.
inline constexpr std::uintptr_t readOnlyStatusBit = 1;  // in NPPN_READONLYCHANGED's idFrom
inline constexpr LPARAM allOpenFiles = 0;
inline constexpr LPARAM primaryViewFiles = 1;
inline constexpr LPARAM secondViewFiles = 2;
inline constexpr WPARAM darkModeThemeAtCreation = 11;
inline constexpr WPARAM darkModeThemeOnChange = 12;
inline constexpr LPARAM scnModifiedInsertDelete = 3;
inline constexpr WPARAM modelessDialogAdd = 0;     // MODELESSDIALOGADD
inline constexpr WPARAM modelessDialogRemove = 1;  // MODELESSDIALOGREMOVE
inline constexpr UINT dockingIconTab = 1;  // DWS_ICONTAB
inline constexpr UINT dockingAddInfo = 4;  // DWS_ADDINFO: the caption shows pszAddInfo after the name

// WM_NOTIFY codes the docking manager sends to a registered client window. DMN_DOCK carries the
// container in its upper 16 bits. They lie above the NPPN_* codes, which reach plugins only
// through beNotified, never as WM_NOTIFY.
enum DockingNotification : unsigned int {
  DMN_FIRST = 1050,
  DMN_CLOSE = DMN_FIRST + 1,
  DMN_DOCK = DMN_FIRST + 2,
  DMN_FLOAT = DMN_FIRST + 3,
  DMN_SWITCHIN = DMN_FIRST + 4,
  DMN_SWITCHOFF = DMN_FIRST + 5,
};

// Notifications from the host window.
enum HostNotification : unsigned int {
  NPPN_READY = 1001,
  NPPN_FILEOPENED = 1004,
  NPPN_FILECLOSED = 1005,
  NPPN_FILEBEFOREOPEN = 1006,
  NPPN_FILESAVED = 1008,
  NPPN_SHUTDOWN = 1009,
  NPPN_BUFFERACTIVATED = 1010,
  NPPN_READONLYCHANGED = 1016,  // hwndFrom: the buffer; idFrom: 1 read-only, plus 2 dirty
  NPPN_BEFORESHUTDOWN = 1019,
  NPPN_CANCELSHUTDOWN = 1020,
  NPPN_FILERENAMED = 1023,
  NPPN_DARKMODECHANGED = 1027,
  NPPN_GLOBALMODIFIED = 1030,
  NPPN_NATIVELANGCHANGED = 1031,
};

// Notifications from the two editing views.
enum ScintillaNotification : unsigned int {
  SCN_SAVEPOINTREACHED = 2002,
  SCN_SAVEPOINTLEFT = 2003,
  SCN_UPDATEUI = 2007,
  SCN_MODIFIED = 2008,
  SCN_ZOOM = 2018,
};

// Messages to an editing view.
enum ScintillaMessage : UINT {
  SCI_GETCODEPAGE = 2137,
  SCI_GETREADONLY = 2140,
  SCI_GETDIRECTPOINTER = 2185,
  SCI_SETSTATUS = 2382,
  SCI_STYLEGETFORE = 2481,
  SCI_STYLEGETBACK = 2482,
  SCI_GETDIRECTSTATUSFUNCTION = 2772,
};

inline constexpr WPARAM STYLE_DEFAULT = 32;

// Host menu commands the plugin handles or forwards.
enum HostCommand : int {
  IDM_EDIT_SETREADONLY = 42028,  // switches the current document's read-only state
  IDM_VIEW_TAB_NEXT = 44095,
  IDM_VIEW_TAB_PREV = 44096,
};

// A buffer position answered by NPPM_GETPOSFROMBUFFERID: -1, or the view in bits 30-31 and the
// tab index in bits 0-29.
inline int viewOfPosition(LRESULT pos) { return static_cast<int>((pos >> 30) & 3); }
inline int indexOfPosition(LRESULT pos) { return static_cast<int>(pos & 0x3FFFFFFF); }

}  // namespace quorvel::npp
