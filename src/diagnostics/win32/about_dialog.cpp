#include "diagnostics/win32/about_dialog.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "diagnostics/about_text.h"
#include "diagnostics/placement.h"
#include "diagnostics/report_settings.h"
#include "diagnostics/win32/placement_win.h"
#include "diagnostics/win32/version_text.h"
#include "host/log.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "resources/resource_ids.h"

namespace quorvel {
namespace {

// The dialog's result when the command link closed it: the files are opened afterwards.
constexpr INT_PTR openFilesResult = IDC_ABOUT_MORE;

// Made at the first opening and kept, also across a change of language.
std::wstring aboutText;

// The change log first: it is the document left active.
std::array<std::wstring, 3> shippedFiles;

std::wstring asWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::wstring architectureText(const ArchitectureQuery& query) {
  if (query.isWow64Process2 != nullptr) {
    USHORT processMachine = 0;
    USHORT nativeMachine = 0;
    if (query.isWow64Process2(GetCurrentProcess(), &processMachine, &nativeMachine) != FALSE) {
      return toWide(architectureFromMachine(nativeMachine));
    }
  }
  SYSTEM_INFO info{};
  if (query.getNativeSystemInfo != nullptr) {
    query.getNativeSystemInfo(&info);
  } else if (query.getSystemInfo != nullptr) {
    query.getSystemInfo(&info);
  }
  return toWide(architectureFromProcessor(info.wProcessorArchitecture));
}

// The COFF file header's stamp of a loaded image: the link's time, or what the build wrote.
std::uint32_t headerTimeStamp(HMODULE module) {
  // A module mapped as a resource image carries flags in its low bits.
  const auto* base =
      reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(module) & ~std::uintptr_t{3});
  if (base == nullptr) return 0;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (headers->Signature != IMAGE_NT_SIGNATURE) return 0;
  return headers->FileHeader.TimeDateStamp;
}

// False when the host names no plugin folder: nothing is opened then, rather than files found
// relative to wherever the process happens to be.
bool buildShippedFiles() {
  if (!shippedFiles[0].empty()) return true;
  const std::optional<std::wstring> home = hostFolder(npp::NPPM_GETPLUGINHOMEPATH);
  if (!home) return false;
  const std::wstring folder = *home + L"\\Quorvel\\";
  shippedFiles = {folder + L"CHANGELOG.md", folder + L"LICENSE.txt", folder + L"README.md"};
  return true;
}

bool currentDocumentReadOnly() {
  return SendMessageW(viewWindow(currentScintillaView()), npp::SCI_GETREADONLY, 0, 0) != 0;
}

// Runs after the dialog has gone, so each request is carried out before the next is made and
// refers only to texts that live as long as the process. A file that was open already keeps a
// read-only state it had; one open for editing is made read-only like a newly opened one. The
// editor's notifications of these openings are heard, so each file joins the tree as any opened
// document does.
void openShippedFiles() {
  if (!buildShippedFiles()) return;
  const NotificationsHeard heard;
  for (const std::wstring& path : shippedFiles) {
    if (PathFileExistsW(path.c_str()) == FALSE) continue;
    if (sendToHost(npp::NPPM_DOOPEN, 0, reinterpret_cast<LPARAM>(path.c_str())) == 0) continue;
    if (!currentDocumentReadOnly()) {
      sendToHost(npp::NPPM_MENUCOMMAND, 0, npp::IDM_EDIT_SETREADONLY);
    }
  }
  sendToHost(npp::NPPM_SWITCHTOFILE, 0, reinterpret_cast<LPARAM>(shippedFiles[0].c_str()));
}

BOOL onInitDialog(HWND dialog) {
  placeDialog(dialog, Rect{});
  SetDlgItemTextW(dialog, IDC_ABOUT_DESCRIPTION_TEXT,
                  pluginLanguage().wideText("IDC_ABOUT_DESCRIPTION").c_str());
  if (aboutText.empty()) {
    const std::wstring versionLine =
        aboutVersionLine(hostContext.module, systemArchitectureQuery(),
                         pluginLanguage().wideText("ID_ABOUT_VERSION"));
    debugLog("versionNameString: {}", toEditorCodePage(versionLine));
    aboutText = versionLine + aboutBuildLines(hostContext.module);
  }
  SetDlgItemTextW(dialog, IDC_ABOUT_VERSION_TEXT, aboutText.c_str());
  const std::wstring page = asWide(projectPageAddress);
  SetDlgItemTextW(dialog, IDC_ABOUT_LINK, (L"<a href=\"" + page + L"\">" + page + L"</a>").c_str());
  setDialogText(dialog, DialogText{IDOK, "IDOK"});
  setDialogText(dialog, DialogText{IDC_ABOUT_MORE, "IDC_ABOUT_MORE"});
  const std::wstring note = menuText("IDC_ABOUT_MORE_NOTE");
  SendDlgItemMessageW(dialog, IDC_ABOUT_MORE, BCM_SETNOTE, 0, reinterpret_cast<LPARAM>(note.c_str()));
  sendToHost(npp::NPPM_DARKMODESUBCLASSANDTHEME, npp::darkModeThemeAtCreation,
             reinterpret_cast<LPARAM>(dialog));
  return TRUE;
}

BOOL onNotify(const NMHDR& header) {
  if (header.idFrom != IDC_ABOUT_LINK) return FALSE;
  if (header.code != static_cast<UINT>(NM_CLICK) && header.code != static_cast<UINT>(NM_RETURN)) {
    return FALSE;
  }
  // Only the project's own page, whatever address the link's markup might carry.
  ShellExecuteW(nullptr, L"open", asWide(projectPageAddress).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
  return TRUE;
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(dialog);
    case WM_NOTIFY:
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_ABOUT_MORE:
          EndDialog(dialog, openFilesResult);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

ArchitectureQuery systemArchitectureQuery() {
  ArchitectureQuery query;
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return query;
  // Looked up by name: older systems lack the first two.
  query.isWow64Process2 = reinterpret_cast<ArchitectureQuery::Wow64Process2>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process2")));
  query.getNativeSystemInfo = reinterpret_cast<ArchitectureQuery::SystemInfo>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "GetNativeSystemInfo")));
  query.getSystemInfo = &GetSystemInfo;
  return query;
}

std::wstring aboutVersionLine(HMODULE module, const ArchitectureQuery& query,
                              const std::wstring& versionLabel) {
  return versionLabel + moduleVersionText(module) + architectureText(query) + L".\n";
}

std::wstring aboutBuildLines(HMODULE module) {
  const std::string buildTime = buildTimeText(headerTimeStamp(module), pluginText("ID_ABOUT_BUILD_TIME"),
                                              pluginText("ID_ABOUT_MONTHS"));
  const std::string author = toUtf8(asWide(authorName));
  return toWide(buildTime) + L"\n\n" + toWide(fillPlaceholders(pluginText("ID_ABOUT_AUTHOR"), {author}));
}

void showAboutDialog() {
  // The link is a SysLink control, a class that only exists once asked for.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  const INT_PTR result = runGuardedModalDialog<aboutDialogProc>(
      hostContext.module, IDD_ABOUT_DIALOG, hostContext.host);
  if (result == openFilesResult) openShippedFiles();
}

}  // namespace quorvel
