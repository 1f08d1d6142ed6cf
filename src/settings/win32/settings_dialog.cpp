#include "settings/win32/settings_dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>

#include "diagnostics/placement.h"
#include "diagnostics/win32/placement_win.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "lang/shortcut_text.h"
#include "lang/win32/languages_win.h"
#include "resources/resource_ids.h"
#include "settings/config.h"
#include "settings/win32/tab_override.h"

namespace quorvel {
namespace {

// The panel's font is applied through this, handed in by the shell.
void (*applyPanelFont)() = nullptr;

constexpr int minimumFontSize = 5;
constexpr int maximumFontSize = 5000;
constexpr const wchar_t* invalidSizeText = L"Font size must be a number between 5 and 5000.";

// The dialog's check boxes: what each shows when the dialog opens and what Apply does with it.
// A new setting with a check box is one more row here and one more control in the resource.
struct CheckBoxControl {
  int id;
  bool (*shownAtOpening)();
  void (*apply)(bool checked);
};

const CheckBoxControl checkBoxes[] = {
    {IDC_SETTINGS_OVERRIDE_CHECK,
     [] {
       // The override in force is what the box shows and what the configuration will keep.
       overrideShortcutsSetting().set(shortcutOverride);
       return shortcutOverride;
     },
     [](bool checked) {
       overrideShortcutsSetting().set(checked);
       if (shortcutOverride != checked) toggleOverride();
     }},
    {IDC_SETTINGS_REMEMBER_FOLDERS, [] { return rememberFoldersSetting().get(); },
     [](bool checked) { rememberFoldersSetting().set(checked); }},
};

// The editor's commands that the override takes over, each with the shortcut the editor gives
// it by default. Rows go in at the top, so the list shows them in the reverse order.
struct ShortcutRow {
  int commandId;
  const char* defaultShortcut;
};

const ShortcutRow shortcutRows[] = {
    {npp::IDM_VIEW_TAB_NEXT, "Ctrl+PageDown"},
    {npp::IDM_VIEW_TAB_PREV, "Ctrl+PageUp"},
};

// What one opening creates and must give back: the list view's font outlives the list view's
// window only until the dialog has gone.
struct SettingsDialogState {
  HFONT listFont = nullptr;
  ~SettingsDialogState() {
    if (listFont != nullptr) DeleteObject(listFont);
  }
};

// Lives from one opening's WM_INITDIALOG to the next.
DialogLayout settingsLayout;

// The shortcut list's rectangle in dialog units.
constexpr RECT shortcutListPlace{27, 105, 27 + 220, 105 + 62};

const DialogText settingsTexts[] = {
    {IDC_SETTINGS_SIZE_LABEL, "IDC_SETTINGS_SIZE_LABEL"},
    {IDC_SETTINGS_FAMILY_LABEL, "IDC_SETTINGS_FAMILY_LABEL"},
    {IDC_SETTINGS_OVERRIDE_CHECK, "IDC_SETTINGS_OVERRIDE_CHECK"},
    {IDC_SETTINGS_REMEMBER_FOLDERS, "IDC_SETTINGS_REMEMBER_FOLDERS"},
    {IDC_SETTINGS_APPLY, "IDC_SETTINGS_APPLY"},
    {IDOK, "IDOK"},
    {IDCANCEL, "IDCANCEL"},
};

std::string utf8ToKeyText(std::uint32_t key) { return toEditorCodePage(keyName(key)); }

void selectFamily(HWND combo, const std::wstring& family) {
  const LRESULT index =
      SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(family.c_str()));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

struct FamilyEnumeration {
  HWND combo;
  std::set<std::wstring> seen;
};

int CALLBACK addFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
  auto& enumeration = *reinterpret_cast<FamilyEnumeration*>(context);
  // Every family comes once per character set; the list shows it once, in the system's order.
  if (enumeration.seen.insert(font->lfFaceName).second) {
    SendMessageW(enumeration.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  }
  return 1;
}

void fillFamilies(HWND combo) {
  const std::wstring configured = toWide(fontFamilySetting().get());
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  FamilyEnumeration enumeration{combo, {}};
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, addFamily, reinterpret_cast<LPARAM>(&enumeration), 0);
  ReleaseDC(nullptr, screen);
  selectFamily(combo, configured);
}

void insertShortcutRow(HWND list, const ShortcutRow& row) {
  const std::string id = std::to_string(row.commandId);
  std::wstring action = toWide(hostLanguage().commandText(id));
  std::wstring shortcut = toWide(hostCommandShortcut(row.commandId, row.defaultShortcut));
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = 0;
  item.pszText = action.data();
  const auto index = static_cast<int>(
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  LVITEMW second{};
  second.mask = LVIF_TEXT;
  second.iItem = index;
  second.iSubItem = 1;
  second.pszText = shortcut.data();
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&second));
}

void addColumn(HWND list, int index, const char* titleKey, int width) {
  std::wstring title = menuText(titleKey);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = title.data();
  column.cx = width;
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&column));
}

int columnWidth(HWND list, int column) {
  return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

// The shortcut column starts at 110 pixels at 96 DPI, which cuts a longer shortcut
// ("Ctrl+Alt+Shift+PageDown", or a font wider than Segoe UI). It grows to its widest text then, and
// the action column, whose names need far less than its 215, gives up that width as far as its own
// widest text allows.
void fitShortcutColumn(HWND list) {
  const int designed = columnWidth(list, 1);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, LVSCW_AUTOSIZE);
  const int fitted = columnWidth(list, 1);
  if (fitted <= designed) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, designed);
    return;
  }
  const int actionDesigned = columnWidth(list, 0);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
  const int actionFitted = columnWidth(list, 0);
  const int action = std::max(actionDesigned - (fitted - designed), actionFitted);
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, std::min(action, actionDesigned));
}

// The list is made here, so the dialog's font does not scale it: its place is in dialog units, like
// the template's controls, between the override's box and the check boxes below; its font and
// columns are pixels at 96 DPI, grown with the dialog's DPI.
void createShortcutList(HWND dialog, SettingsDialogState& state) {
  RECT place = shortcutListPlace;
  MapDialogRect(dialog, &place);
  HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                              WS_CHILD | WS_VISIBLE | LVS_SINGLESEL | LVS_REPORT, place.left,
                              place.top, place.right - place.left, place.bottom - place.top, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SETTINGS_SHORTCUT_LIST)),
                              hostContext.module, nullptr);
  if (list == nullptr) return;
  const int dpi = windowDpi(dialog);
  const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, standardDpi); };
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  state.listFont = CreateFontW(scaled(18), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               FF_SWISS, L"Segoe UI");
  SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(state.listFont), TRUE);
  // Dialog units and pixels do not grow quite alike: the action column never reaches past the
  // list's inside, which would give the list a horizontal scroll bar.
  RECT inside{};
  GetClientRect(list, &inside);
  const int shortcutWidth = scaled(110);
  const int actionWidth = std::min(scaled(215), static_cast<int>(inside.right) - shortcutWidth);
  addColumn(list, 0, "IDC_SETTINGS_ACTION_COLUMN", actionWidth);
  addColumn(list, 1, "IDC_SETTINGS_SHORTCUT_COLUMN", shortcutWidth);
  for (const ShortcutRow& row : shortcutRows) insertShortcutRow(list, row);
  fitShortcutColumn(list);
}

BOOL onInitDialog(HWND dialog, SettingsDialogState& state) {
  recordLayout(settingsLayout, dialog);
  DialogPlacement& placement = settingsDialogPlacement();
  loadDialogPlacement(placement);
  placeRememberedDialog(dialog, placement, windowDpi(dialog));
  // The stored rectangle gives the size; the dialog always opens centred at it.
  placeDialog(dialog, Rect{});

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  HWND spin = GetDlgItem(dialog, IDC_SETTINGS_SIZE_SPIN);
  SendMessageW(spin, UDM_SETRANGE32, minimumFontSize, maximumFontSize);
  SendMessageW(spin, UDM_SETPOS32, 0, fontSizeSetting().get());
  fillFamilies(GetDlgItem(dialog, IDC_SETTINGS_FAMILY_COMBO));
  for (const CheckBoxControl& box : checkBoxes) {
    CheckDlgButton(dialog, box.id, box.shownAtOpening() ? BST_CHECKED : BST_UNCHECKED);
  }
  setDialogTexts(dialog, settingsTexts);
  createShortcutList(dialog, state);

  sendToHost(npp::NPPM_DARKMODESUBCLASSANDTHEME, npp::darkModeThemeAtCreation,
             reinterpret_cast<LPARAM>(dialog));
  return TRUE;
}

std::wstring comboText(HWND combo) {
  const int length = GetWindowTextLengthW(combo);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(combo, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void refuseFontSize(HWND dialog) {
  HWND edit = GetDlgItem(dialog, IDC_SETTINGS_SIZE_EDIT);
  EDITBALLOONTIP tip{};
  tip.cbStruct = sizeof tip;
  tip.pszTitle = L"";
  tip.pszText = invalidSizeText;
  tip.ttiIcon = TTI_NONE;
  if (SendMessageW(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)) != FALSE) {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  }
}

// False when the size was refused; nothing is applied then.
bool apply(HWND dialog) {
  BOOL failed = FALSE;
  const auto size = static_cast<int>(SendDlgItemMessageW(dialog, IDC_SETTINGS_SIZE_SPIN,
                                                         UDM_GETPOS32, 0,
                                                         reinterpret_cast<LPARAM>(&failed)));
  if (failed != FALSE || size < minimumFontSize || size > maximumFontSize) {
    refuseFontSize(dialog);
    return false;
  }
  fontSizeSetting().set(size);
  HWND combo = GetDlgItem(dialog, IDC_SETTINGS_FAMILY_COMBO);
  const std::wstring family = comboText(combo);
  fontFamilySetting().set(toUtf8(family));
  if (applyPanelFont != nullptr) applyPanelFont();
  if (!family.empty()) selectFamily(combo, family);
  for (const CheckBoxControl& box : checkBoxes) {
    const UINT state = IsDlgButtonChecked(dialog, box.id);
    if (state != BST_INDETERMINATE) box.apply(state == BST_CHECKED);
  }
  return true;
}

BOOL onCommand(HWND dialog, int command) {
  switch (command) {
    case IDOK:
      // An invalid size keeps the dialog open with its tip, as Apply does: closing would make
      // the user believe the settings were taken.
      if (apply(dialog)) EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      storeDialogPlacement(settingsDialogPlacement(), dialog);
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case IDC_SETTINGS_APPLY:
      apply(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

void onSize() {
  layoutControl(settingsLayout, IDC_SETTINGS_FAMILY_COMBO, 1, 0, 0, 0);
  // The bottom row's buttons keep together at the right edge.
  layoutControl(settingsLayout, IDC_SETTINGS_APPLY, 0, 0, 1, 1);
  layoutControl(settingsLayout, IDOK, 0, 0, 1, 1);
  layoutControl(settingsLayout, IDCANCEL, 0, 0, 1, 1);
}

INT_PTR CALLBACK settingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto sized = answerSizing(settingsLayout, dialog, message, lParam, onSize)) {
    return *sized;
  }
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(dialog, *reinterpret_cast<SettingsDialogState*>(lParam));
    case WM_COMMAND:
      return onCommand(dialog, LOWORD(wParam));
    case WM_DESTROY:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

std::string hostCommandShortcut(int commandId, const std::string& fallback) {
  npp::ShortcutKey key{};
  const bool answered = sendToHost(npp::NPPM_GETSHORTCUTBYCMDID, static_cast<WPARAM>(commandId),
                                   reinterpret_cast<LPARAM>(&key)) != 0;
  const HostShortcut shortcut{key._isCtrl, key._isAlt, key._isShift, key._key};
  return chooseShortcutText(answered, shortcut, utf8ToKeyText,
                            userShortcuts().commandText(std::to_string(commandId)), fallback);
}

void applyFontWith(void (*apply)()) { applyPanelFont = apply; }

void showSettingsDialog() {
  SettingsDialogState state;
  runGuardedModalDialog<settingsDialogProc>(hostContext.module, IDD_SETTINGS_DIALOG,
                                            hostContext.host, reinterpret_cast<LPARAM>(&state));
}

}  // namespace quorvel
