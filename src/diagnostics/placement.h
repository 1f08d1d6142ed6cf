// Where the plugin's dialogs go on the screen, how their last rectangle is remembered in the
// configuration document, and how their controls follow a change of size. This is the
// arithmetic; the Win32 layer reads and moves the windows around it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quorvel {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool operator==(const Rect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const Rect& other) const { return !(*this == other); }
};

// A rectangle with area; anything else asks for a centred dialog.
inline bool isRealRect(const Rect& r) { return r.top < r.bottom && r.left < r.right; }

// The screen's DPI at 100 %, and the one a placement stored without its DPI was made at.
inline constexpr std::int32_t standardDpi = 96;

// The last rectangle of one dialog, in the client coordinates of its owner window.
struct DialogPlacement {
  std::string key;                    // member of the configuration document
  nlohmann::json* document = nullptr; // absent: the rectangle lives in memory only
  Rect rect;
  bool known = false;                 // loaded or stored since the plugin was loaded
  std::int32_t dpi = standardDpi;     // the screen's DPI when rect was taken
};

// The document member beside the rectangle's that holds its DPI: the rectangle's member keeps
// the four numbers that versions before it read, and they go on using it.
std::string dpiKey(const DialogPlacement& placement);

// The three remembered placements, all stored in the configuration document.
DialogPlacement& corruptionDialogPlacement();  // "Corruption dialog placement"
DialogPlacement& renameDialogPlacement();      // "Rename dialog placement"
DialogPlacement& settingsDialogPlacement();    // "Settings dialog placement"
// The three keep their rectangles as members of document (the configuration's, handed in by
// the settings); until then they are remembered in memory only.
void keepDialogPlacementsIn(nlohmann::json& document);

// Reads the stored rectangle once per run, with its DPI (standardDpi when the document has none
// or one that is not a positive integer); true when a rectangle was read. Every other shape of
// the member is ignored without an error.
bool loadDialogPlacement(DialogPlacement& placement);

// Keeps rect (owner client coordinates), taken at the screen's dpi, as the dialog's last place,
// in memory and in the document. The Win32 storeDialogPlacement reads the window's rectangle and
// the DPI and calls this.
void storeDialogPlacementRect(DialogPlacement& placement, const Rect& rect,
                              std::int32_t dpi = standardDpi);

// rect made at fromDpi for a screen of toDpi: its position and its size scaled by toDpi / fromDpi,
// halves rounded away from zero. A DPI that is not positive counts as standardDpi.
Rect scaleToDpi(const Rect& rect, std::int32_t fromDpi, std::int32_t toDpi);

// Where a remembered dialog opens on a screen of currentDpi, whose template gives it
// templateWidth x templateHeight there: the stored rectangle scaled from its own DPI, at the
// template's height (the dialogs never change theirs). Nothing when no rectangle is stored, or
// when the scaled one is narrower or lower than the template, which would leave a control cut
// off or hidden: the dialog then opens at its template's size, centred.
std::optional<Rect> rememberedRect(const DialogPlacement& placement, std::int32_t currentDpi,
                                   std::int32_t templateWidth, std::int32_t templateHeight);

// The dialog's rectangle moved so that its centre meets the reference's centre (halves cut
// toward zero).
Rect centredRect(const Rect& window, const Rect& reference);

// The target put inside the work area, shrunk to it where it is larger. The result always lies
// inside the work area, also for a target without area or one spanning the whole 32-bit range.
Rect fitIntoWorkArea(const Rect& target, const Rect& workArea);

// A rectangle in an owner's client coordinates moved to the screen by the owner's client origin;
// nothing when a coordinate leaves the 32-bit range or the result has no area, and the dialog
// is then centred instead.
std::optional<Rect> rectOnScreen(const Rect& clientRect, std::int32_t originX, std::int32_t originY);

// Anchoring of a dialog's controls. Window handles are opaque to the core.
using WindowId = void*;

struct DialogLayout {
  WindowId dialog = nullptr;
  Rect dialogRect;                        // the dialog's outer rectangle at opening, screen
  std::map<WindowId, Rect> controls;      // each descendant at opening, dialog client
};

// Where a control goes: x and y in the dialog's client coordinates, and its size.
struct ControlBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const ControlBox& other) const {
    return x == other.x && y == other.y && width == other.width && height == other.height;
  }
};

// The box of a recorded control for the dialog's current outer rectangle: widthFactor and
// heightFactor scale the growth of its size, xFactor and yFactor the move of its position;
// halves round away from zero. Nothing for a control that was not recorded.
std::optional<ControlBox> layoutControlBox(const DialogLayout& layout, WindowId control,
                                           const Rect& currentDialogRect, double widthFactor,
                                           double heightFactor, double xFactor, double yFactor);

// WM_GETMINMAXINFO: the dialogs may only grow wider, never narrower nor of another height.
struct TrackingLimits {
  std::int32_t minWidth = 0;
  std::int32_t minHeight = 0;
  std::int32_t maxHeight = 0;
};
TrackingLimits trackingLimits(const DialogLayout& layout);

}  // namespace quorvel
