/*
 * Builds the tree view's font from the system's icon title font, with size and family taken from
 * the settings. The two step functions change the size setting and then run the same rebuild,
 * which reads the settings afresh. A rebuild hands the new font to the tree view, replaces the
 * owned one, then refits the row height, the menu entries and the find box.
 */
#include "panel/win32/panel_font.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "host/log.h"
#include "host/win32/host_context.h"
#include "host/win32/menu_requests.h"
#include "host/win32/text.h"
#include "panel/font_rules.h"
#include "panel/win32/find_box.h"
#include "panel/win32/panel_state.h"
#include "panel/win32/tree_items.h"
#include "settings/config.h"

namespace quorvel {
namespace {

// The font the tree view shows; the previous one is deleted once the tree view holds the next.
class PanelFontOwner {
 public:
  ~PanelFontOwner() { reset(nullptr); }
  void reset(HFONT font) {
    if (font_ != nullptr) DeleteObject(font_);
    font_ = font;
  }

 private:
  HFONT font_ = nullptr;
};

PanelFontOwner panelFont;
// The face name is worked out at each rebuild; this keeps its log line to one.
bool longFamilyLogged = false;

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

std::wstring faceName() {
  const std::wstring family = toWide(fontFamilySetting().get());
  std::wstring face = faceNameFor(family);
  if (face != family && !longFamilyLogged) {
    longFamilyLogged = true;
    debugLog("Font family does not fit a face name, using {}: [{}]", toUtf8(face),
             fontFamilySetting().get());
  }
  return face;
}

int textHeight(HWND tree, HFONT font) {
  HDC dc = GetDC(tree);
  const HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // A font still selected into a DC cannot be deleted properly, and this one is deleted at a later
  // rebuild.
  SelectObject(dc, previous);
  ReleaseDC(tree, dc);
  return metrics.tmHeight;
}

}  // namespace

void applyPanelFont() {
  HWND tree = treePanel.tree;
  if (tree == nullptr) return;
  LOGFONTW font{};
  // Supplies the weight, character set and other fields; only height and face name are replaced
  // below.
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0);
  const int size = fontSizeSetting().get();
  font.lfHeight = fontHeightFor(size, screenDpi());
  const std::wstring face = faceName();
  // Leaves room for the terminator, which also cuts off the rest of a longer system face name.
  const std::size_t length = std::min(face.size(), faceNameCapacity - 1);
  std::copy_n(face.begin(), length, font.lfFaceName);
  font.lfFaceName[length] = L'\0';

  HFONT created = CreateFontIndirectW(&font);
  // The tree view goes on with its present font, which panelFont still owns.
  if (created == nullptr) return;
  SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(created), TRUE);
  panelFont.reset(created);
  const int rowHeight = itemHeightFor(textHeight(tree, created), itemImageSize(tree));
  SendMessageW(tree, TVM_SETITEMHEIGHT, static_cast<WPARAM>(rowHeight), 0);
  requestFontEntriesRelabel(size);
  applyFindBoxFont();
}

void increaseFont() {
  if (treePanel.tree == nullptr) return;
  fontSizeSetting().set(grownFontSize(fontSizeSetting().get()));
  applyPanelFont();
}

void decreaseFont() {
  if (treePanel.tree == nullptr) return;
  const int size = fontSizeSetting().get();
  if (shrunkFontSize(size) != size) fontSizeSetting().set(shrunkFontSize(size));
  applyPanelFont();
}

// Leaves the owner empty, so its destructor does not delete the font again.
void releasePanelFont() { panelFont.reset(nullptr); }

}  // namespace quorvel
