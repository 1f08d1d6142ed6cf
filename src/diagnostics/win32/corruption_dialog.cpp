/*
 * Runs one modal dialog from filling its controls to handing a finished link on.
 * openCorruptionReport sets the report state first, because the initialisation and the send
 * buttons read the trees from there instead of receiving them. The dialog procedure offers each
 * message to the sizing code, then splits the rest into initialisation, link clicks and commands.
 * A send button builds its link through the current compressor and passes it to the current
 * opener. Both of these, and the layout record, are file-level variables that outlive a single
 * opening.
 */
#include "diagnostics/win32/corruption_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <string_view>

#include "diagnostics/placement.h"
#include "diagnostics/win32/compressor.h"
#include "diagnostics/win32/placement_win.h"
#include "diagnostics/win32/version_text.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "resources/resource_ids.h"

namespace quorvel {
namespace {

// Lives from one opening's WM_INITDIALOG to the next.
DialogLayout corruptionLayout;

void shellOpen(const std::wstring& link) {
  // Whether a program takes the link is not ours to report.
  ShellExecuteW(nullptr, L"open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Never null: setLinkOpener puts shellOpen in place of a null, so sendReport calls it unchecked.
LinkOpener linkOpener = shellOpen;

// The compressor is constructed at the first report that finds no replacement set, and reused by
// later ones.
ReportCompressor& defaultCompressor() {
  static CabinetCompressor compressor;
  return compressor;
}

// Null selects defaultCompressor when a report is built. The object is not owned.
ReportCompressor* reportCompressor = nullptr;

// wchar_t is UTF-16 on Windows; the portable core spells it char16_t.
std::wstring asWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
// Units are copied one for one, so a surrogate pair stays a pair.
std::u16string asUtf16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

void setText(HWND dialog, int id, const std::wstring& text) {
  SetDlgItemTextW(dialog, id, text.c_str());
}

// The link markup keeps the control a clickable link whatever the language's text is.
void setLinkText(HWND dialog, int id, const std::wstring& text) {
  setText(dialog, id, L"<a>" + text + L"</a>");
}

void toggleVisible(HWND control) {
  // Reads the control's own style bit; IsWindowVisible would also answer false whenever a parent
  // is hidden.
  const bool visible = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  ShowWindow(control, visible ? SW_HIDE : SW_SHOW);
}

std::wstring windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One unit more than the length, because GetWindowTextW also writes a terminating null: a title
  // of 6 units needs 7.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  // The copied count decides the final size, since the length asked for beforehand may be larger
  // than the real one. An empty title or a failure gives an empty string.
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

// Exceptions from building the report pass through to sendReport, which shows them.
std::wstring reportLink(int command) {
  ReportCompressor& compressor =
      reportCompressor != nullptr ? *reportCompressor : defaultCompressor();
  const std::string version = toUtf8(moduleVersionText(hostContext.module));
  const std::u16string report = asUtf16(toWide(reportText(version, compressor)));
  // Any command other than the GitHub one yields the e-mail link, so callers must pass one of the
  // two send commands.
  if (command == IDC_CORRUPTION_SEND_GITHUB) return asWide(newIssueLink(issueBody(report)));
  return asWide(emailLink(report));
}

BOOL onInitDialog(HWND dialog) {
  // Must come before placeDialog: the record then holds the sizes as created, and a WM_SIZE caused
  // by the placing already finds a layout that belongs to this window.
  recordLayout(corruptionLayout, dialog);
  // Always centred: the stored placement only remembers where the user left the dialog.
  placeDialog(dialog, Rect{});

  const Localizer& language = pluginLanguage();
  SetWindowTextW(dialog, language.wideText("IDD_CORRUPTION_DIALOG").c_str());
  setText(dialog, IDC_CORRUPTION_WARNING, language.wideText("IDC_CORRUPTION_WARNING"));
  setText(dialog, IDC_CORRUPTION_BEFORE_EDIT, toWide(treeDisplayText(reportBeforeTree)));
  setText(dialog, IDC_CORRUPTION_AFTER_EDIT, toWide(treeDisplayText(reportAfterTree)));
  setLinkText(dialog, IDC_CORRUPTION_BEFORE_LINK,
              language.wideText("IDC_CORRUPTION_SYSLINK_BEFORE"));
  setLinkText(dialog, IDC_CORRUPTION_AFTER_LINK, language.wideText("IDC_CORRUPTION_SYSLINK_AFTER"));
  setText(dialog, IDC_CORRUPTION_SEND_GITHUB, language.wideText("ID_CORRUPTION_SENDGITHUB"));
  setText(dialog, IDC_CORRUPTION_SEND_EMAIL, language.wideText("ID_CORRUPTION_SENDEMAIL"));
  setText(dialog, IDC_CORRUPTION_CLOSE, language.wideText("ID_CLOSE"));

  sendToHost(npp::NPPM_DARKMODESUBCLASSANDTHEME, npp::darkModeThemeAtCreation,
             reinterpret_cast<LPARAM>(dialog));
  // TRUE lets the system set the initial keyboard focus.
  return TRUE;
}

BOOL onNotify(HWND dialog, const NMHDR& header) {
  // A SysLink control reports a mouse click as NM_CLICK and the Enter key as NM_RETURN; taking
  // both keeps the links usable from the keyboard.
  if (header.code != static_cast<UINT>(NM_CLICK) && header.code != static_cast<UINT>(NM_RETURN)) {
    return FALSE;
  }
  // Zero means the notification came from neither link and is left unhandled.
  int box = 0;
  if (header.idFrom == IDC_CORRUPTION_BEFORE_LINK) box = IDC_CORRUPTION_BEFORE_EDIT;
  if (header.idFrom == IDC_CORRUPTION_AFTER_LINK) box = IDC_CORRUPTION_AFTER_EDIT;
  if (box == 0) return FALSE;
  toggleVisible(GetDlgItem(dialog, box));
  return TRUE;
}

// A report that cannot be built is told to the user over the dialog, which stays open: the
// trees are still there to read, and Close still ends it as usual.
void sendReport(HWND dialog, int command) {
  std::wstring link;
  try {
    link = reportLink(command);
  } catch (const std::exception& error) {
    MessageBoxW(dialog, toWide(error.what()).c_str(), windowText(dialog).c_str(),
                MB_OK | MB_ICONERROR);
    return;
  }
  // Reached only with a complete link, so a failed report neither opens anything nor ends the
  // dialog.
  linkOpener(link);
  EndDialog(dialog, 0);
}

BOOL onCommand(HWND dialog, int command) {
  switch (command) {
    case IDC_CORRUPTION_SEND_GITHUB:
    case IDC_CORRUPTION_SEND_EMAIL:
      sendReport(dialog, command);
      return TRUE;
    case IDC_CORRUPTION_CLOSE:
    // The dialog manager sends IDCANCEL for Esc, which therefore shares the Close path.
    case IDCANCEL:
      // The rectangle is read from the live window, so this goes before EndDialog.
      storeDialogPlacement(corruptionDialogPlacement(), dialog);
      EndDialog(dialog, 1);
      return TRUE;
    default:
      return FALSE;
  }
}

// Only the width factor is set, matching tracking limits that let the dialog grow in width alone.
void onSize() {
  layoutControl(corruptionLayout, IDC_CORRUPTION_BEFORE_EDIT, 1, 0, 0, 0);
  layoutControl(corruptionLayout, IDC_CORRUPTION_AFTER_EDIT, 1, 0, 0, 0);
}

INT_PTR CALLBACK corruptionDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // An optional holding FALSE still counts as an answer, so sizing messages never reach the
  // switch, even before the layout is recorded.
  if (const auto sized = answerSizing(corruptionLayout, dialog, message, lParam, onSize)) {
    return *sized;
  }
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(dialog);
    case WM_NOTIFY:
      return onNotify(dialog, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      return onCommand(dialog, LOWORD(wParam));
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR openCorruptionReport(const Coffer& before, const Coffer& after, std::int32_t oldOrder,
                             std::int32_t newOrder) {
  setReportState(before, after, oldOrder, newOrder);
  // The two links are SysLink controls, a class that only exists once asked for.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  return runGuardedModalDialog<corruptionDialogProc>(hostContext.module, IDD_CORRUPTION_DIALOG,
                                                     hostContext.host);
}

LinkOpener setLinkOpener(LinkOpener opener) {
  const LinkOpener previous = linkOpener;
  linkOpener = opener != nullptr ? opener : shellOpen;
  return previous;
}

// Null is stored as it is and resolved in reportLink. The returned pointer may be null too, and
// passing it back restores the default.
ReportCompressor* setReportCompressor(ReportCompressor* compressor) {
  ReportCompressor* previous = reportCompressor;
  reportCompressor = compressor;
  return previous;
}

}  // namespace quorvel
