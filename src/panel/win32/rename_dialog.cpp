#include "panel/win32/rename_dialog.h"

#include <string>

#include "diagnostics/placement.h"
#include "diagnostics/win32/placement_win.h"
#include "host/win32/fault_guard.h"
#include "host/win32/host_context.h"
#include "host/win32/npp_interface.h"
#include "host/win32/text.h"
#include "lang/win32/languages_win.h"
#include "model/folder_commands.h"
#include "model/tree_history.h"
#include "panel/win32/tree_items.h"
#include "resources/resource_ids.h"
#include "storage/storage.h"

namespace quorvel {
namespace {

constexpr const wchar_t* emptyNameText = L"Name cannot be empty.";
constexpr const wchar_t* emptyNameCaption = L"Rename Error";
// A name holds at most 255 UTF-16 units: the buffer has room for those and the terminator.
constexpr int nameBufferSize = 256;

// What the open dialog renames. The node is found again by its item when OK comes: the editor
// may open or close documents while the dialog runs, which moves nodes in memory.
struct RenameContext {
  HTREEITEM item = nullptr;
  HWND tree = nullptr;
  VBase* node = nullptr;  // only while nothing can have moved it: up to WM_INITDIALOG
};
RenameContext renameContext;

// Lives from one opening's WM_INITDIALOG to the next.
DialogLayout renameLayout;

const DialogText renameTexts[] = {
    {IDC_RENAME_OLD_NAME_LABEL, "IDC_RENAME_OLD_NAME_LABEL"},
    {IDC_RENAME_NEW_NAME_LABEL, "IDC_RENAME_NEW_NAME_LABEL"},
    {IDOK, "IDOK"},
    {IDCANCEL, "IDCANCEL"},
};

// Looked up by item among the nodes rather than by reading the item, which may be gone.
VBase* nodeOfContext() {
  if (renameContext.item == nullptr) return nullptr;
  const TreeItem wanted = toTreeItem(renameContext.item);
  for (VBase* node : allNodesSorted(vData.rootCoffer)) {
    if (node->treeItem == wanted) return node;
  }
  return nullptr;
}

BOOL onInitDialog(HWND dialog) {
  recordLayout(renameLayout, dialog);
  DialogPlacement& placement = renameDialogPlacement();
  loadDialogPlacement(placement);
  placeRememberedDialog(dialog, placement, windowDpi(dialog));
  setDialogTexts(dialog, renameTexts);
  HWND edit = GetDlgItem(dialog, IDC_RENAME_EDIT);
  SendMessageW(edit, EM_LIMITTEXT, nameBufferSize - 1, 0);
  if (const VBase* node = renameContext.node) {
    const std::wstring name = toWide(node->name);
    SetDlgItemTextW(dialog, IDC_RENAME_OLD_NAME, name.c_str());
    SetWindowTextW(edit, name.c_str());
  }
  renameContext.node = nullptr;
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SetFocus(edit);
  sendToHost(npp::NPPM_DARKMODESUBCLASSANDTHEME, npp::darkModeThemeAtCreation,
             reinterpret_cast<LPARAM>(dialog));
  return TRUE;
}

void onOk(HWND dialog) {
  wchar_t typed[nameBufferSize] = {};
  GetDlgItemTextW(dialog, IDC_RENAME_EDIT, typed, nameBufferSize);
  const std::string name = trimmedName(toUtf8(typed));
  if (name.empty()) {
    MessageBoxW(dialog, emptyNameText, emptyNameCaption, MB_OK | MB_ICONERROR);
    return;  // the dialog stays open for another try
  }
  if (VBase* node = nodeOfContext()) {
    if (dynamic_cast<Coffer*>(node) != nullptr && node->name != name) {
      treeHistory().record(captureShape(vData.rootCoffer), subjectOf(node));
    }
    node->name = name;
    setItemText(renameContext.tree, renameContext.item, name);
    if (dynamic_cast<Coffer*>(node) != nullptr) saveTree();
  }
  storeDialogPlacement(renameDialogPlacement(), dialog);
  EndDialog(dialog, IDOK);
}

void onSize() {
  layoutControl(renameLayout, IDC_RENAME_EDIT, 1, 0, 0, 0);
  layoutControl(renameLayout, IDC_RENAME_OLD_NAME, 1, 0, 0, 0);
  layoutControl(renameLayout, IDOK, 0, 0, 1, 1);
  layoutControl(renameLayout, IDCANCEL, 0, 0, 1, 1);
}

INT_PTR CALLBACK renameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto sized = answerSizing(renameLayout, dialog, message, lParam, onSize)) {
    return *sized;
  }
  switch (message) {
    case WM_INITDIALOG:
      return onInitDialog(dialog);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        onOk(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        storeDialogPlacement(renameDialogPlacement(), dialog);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

bool showRenameDialog(VBase& node, HTREEITEM item, HWND tree) {
  renameContext = RenameContext{item, tree, &node};
  runGuardedModalDialog<renameDialogProc>(hostContext.module, IDD_RENAME_DIALOG, hostContext.host);
  const bool stillShown = nodeOfContext() != nullptr;
  renameContext = RenameContext{};
  return stillShown;
}

}  // namespace quorvel
