/*
 * Computes where dialogs and their controls go, and keeps each dialog's last rectangle in memory
 * and, once attached, in a JSON document. keepDialogPlacementsIn has to run before the first
 * loadDialogPlacement, because a load marks its placement as known even when it reads nothing.
 * rememberedRect then scales the loaded rectangle to the current DPI, while rectOnScreen,
 * centredRect and fitIntoWorkArea turn rectangles into usable screen positions. layoutControlBox
 * and trackingLimits work from the sizes recorded when a dialog opened.
 */
#include "diagnostics/placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quorvel {
namespace {

using Limits = std::numeric_limits<std::int32_t>;

DialogPlacement makePlacement(const char* key) {
  DialogPlacement placement;
  placement.key = key;
  return placement;
}

// A stored coordinate: any JSON number that fits 32 bits (a fraction is cut toward zero).
bool readCoordinate(const nlohmann::json& value, std::int32_t& out) {
  // Has to come before the signed test, which is also true for unsigned numbers:
  // 18446744073709551615 read as signed would become -1 and pass.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<std::int32_t>(number);
    return true;
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < Limits::min() || number > Limits::max()) return false;
    out = static_cast<std::int32_t>(number);
    return true;
  }
  if (value.is_number_float()) {
    const double number = std::trunc(value.get<double>());
    // Written as a negation so that NaN is refused too. The cut comes first, so 2147483647.9 still
    // passes as 2147483647.
    if (!(number >= Limits::min() && number <= Limits::max())) return false;
    out = static_cast<std::int32_t>(number);
    return true;
  }
  return false;
}

std::int32_t clampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

std::int32_t roundHalfAwayFromZero(double value) {
  const double rounded = std::round(value);
  // Keeps the cast below defined: values out of range stop at the nearer limit, and NaN ends at
  // the upper one.
  if (!(rounded >= Limits::min() && rounded <= Limits::max())) {
    return rounded < 0 ? Limits::min() : Limits::max();
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

// Built at the first call and the same object at each later one, so changes through the reference
// are seen by every caller. The two functions below work alike.
DialogPlacement& corruptionDialogPlacement() {
  static DialogPlacement placement = makePlacement("Corruption dialog placement");
  return placement;
}

DialogPlacement& renameDialogPlacement() {
  static DialogPlacement placement = makePlacement("Rename dialog placement");
  return placement;
}

DialogPlacement& settingsDialogPlacement() {
  static DialogPlacement placement = makePlacement("Settings dialog placement");
  return placement;
}

void keepDialogPlacementsIn(nlohmann::json& document) {
  for (DialogPlacement* placement :
       {&corruptionDialogPlacement(), &renameDialogPlacement(), &settingsDialogPlacement()}) {
    // Only the address is kept, so the document must outlive its use through the placements. The
    // known flag is left as it is, so a placement already loaded is not read again from the new
    // document.
    placement->document = &document;
  }
}

std::string dpiKey(const DialogPlacement& placement) { return placement.key + " DPI"; }

bool loadDialogPlacement(DialogPlacement& placement) {
  // Evaluated before known is set. A rectangle stored earlier in the run also sets known, so a
  // late load cannot replace it with the document's older one.
  const bool readable = !placement.known && placement.document != nullptr && !placement.key.empty();
  placement.known = true;
  if (!readable) return false;
  const nlohmann::json& document = *placement.document;
  if (!document.is_object()) return false;
  const auto member = document.find(placement.key);
  if (member == document.end() || !member->is_array() || member->size() != 4) return false;
  // Collected apart from the placement, so that a bad third or fourth number leaves rect untouched
  // rather than half replaced.
  std::array<std::int32_t, 4> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!readCoordinate((*member)[i], values[i])) return false;
  }
  placement.rect = Rect{values[0], values[1], values[2], values[3]};
  // Written by a version that knew no DPI, or edited by hand into no DPI at all: the screens of
  // those versions were taken as 96.
  placement.dpi = standardDpi;
  const auto dpi = document.find(dpiKey(placement));
  std::int32_t stored = 0;
  if (dpi != document.end() && readCoordinate(*dpi, stored) && stored > 0) placement.dpi = stored;
  return true;
}

void storeDialogPlacementRect(DialogPlacement& placement, const Rect& rect, std::int32_t dpi) {
  placement.rect = rect;
  placement.dpi = dpi > 0 ? dpi : standardDpi;
  // Memory is updated before the document is looked at, so a placement without a document still
  // remembers its rectangle.
  placement.known = true;
  if (placement.document == nullptr || placement.key.empty()) return;
  nlohmann::json& document = *placement.document;
  // An empty document starts as null, and the object check below would turn it away.
  if (document.is_null()) document = nlohmann::json::object();
  // A document of another kind was refused at load and is never written; leave it alone.
  if (!document.is_object()) return;
  document[placement.key] = nlohmann::json::array({rect.left, rect.top, rect.right, rect.bottom});
  document[dpiKey(placement)] = placement.dpi;
}

Rect scaleToDpi(const Rect& rect, std::int32_t fromDpi, std::int32_t toDpi) {
  const double from = fromDpi > 0 ? fromDpi : standardDpi;
  const double to = toDpi > 0 ? toDpi : standardDpi;
  // Equal DPIs skip the arithmetic, so the rectangle comes back unchanged, even one whose edges
  // are reversed.
  if (from == to) return rect;
  const auto scaled = [&](double value) { return roundHalfAwayFromZero(value * to / from); };
  // The size is scaled by itself, so that a rectangle keeps the same size wherever it lies.
  const std::int32_t left = scaled(rect.left);
  // From 96 to 144, left 1 and right 4 give left 2 and width 5, so right 7. Scaling right by
  // itself would give 6 and a width of 4.
  const std::int32_t top = scaled(rect.top);
  return Rect{left, top, clampToInt32(std::int64_t{left} + scaled(double(rect.right) - rect.left)),
              clampToInt32(std::int64_t{top} + scaled(double(rect.bottom) - rect.top))};
}

std::optional<Rect> rememberedRect(const DialogPlacement& placement, std::int32_t currentDpi,
                                   std::int32_t templateWidth, std::int32_t templateHeight) {
  // Also covers a placement never loaded or stored, whose rectangle is all zeros.
  if (!isRealRect(placement.rect)) return std::nullopt;
  const Rect scaled = scaleToDpi(placement.rect, placement.dpi, currentDpi);
  // In 64 bits: a hand-edited rectangle may span the whole 32-bit range.
  if (std::int64_t{scaled.right} - scaled.left < templateWidth ||
      std::int64_t{scaled.bottom} - scaled.top < templateHeight) {
    return std::nullopt;
  }
  // Keeps the width but replaces the height: a scaled {100, 100, 700, 500} with a template height
  // of 300 gives {100, 100, 700, 400}.
  return Rect{scaled.left, scaled.top, scaled.right, clampToInt32(std::int64_t{scaled.top} + templateHeight)};
}

Rect centredRect(const Rect& window, const Rect& reference) {
  // Integer division in C++ cuts toward zero, which is the centring rule.
  const std::int64_t dx = (std::int64_t{reference.left} + reference.right - window.left - window.right) / 2;
  // The sum of two opposite edges is twice the centre, so half the difference of the sums is the
  // distance to move.
  const std::int64_t dy = (std::int64_t{reference.top} + reference.bottom - window.top - window.bottom) / 2;
  return Rect{clampToInt32(window.left + dx), clampToInt32(window.top + dy),
              clampToInt32(window.right + dx), clampToInt32(window.bottom + dy)};
}

Rect fitIntoWorkArea(const Rect& target, const Rect& workArea) {
  // All in 64 bits: a target from a hand-edited file may span the whole 32-bit range, and one
  // whose right lies left of its left (coordinates that wrapped) must still land inside.
  const std::int64_t areaWidth = std::max<std::int64_t>(0, std::int64_t{workArea.right} - workArea.left);
  const std::int64_t areaHeight = std::max<std::int64_t>(0, std::int64_t{workArea.bottom} - workArea.top);
  // A target with reversed edges gets width 0, and one wider than the area gets the area's width.
  const std::int64_t width =
      std::clamp<std::int64_t>(std::int64_t{target.right} - target.left, 0, areaWidth);
  const std::int64_t height =
      std::clamp<std::int64_t>(std::int64_t{target.bottom} - target.top, 0, areaHeight);
  // Pulls the target back from the right edge first, then from the left. In an area from 0 to
  // 1920, a target from 1800 to 2200 moves to 1520. Both edges hold because width never exceeds
  // areaWidth.
  const std::int64_t x = std::max<std::int64_t>(
      workArea.left, std::min<std::int64_t>(target.left, std::int64_t{workArea.left} + areaWidth - width));
  const std::int64_t y = std::max<std::int64_t>(
      workArea.top, std::min<std::int64_t>(target.top, std::int64_t{workArea.top} + areaHeight - height));
  return Rect{clampToInt32(x), clampToInt32(y), clampToInt32(x + width), clampToInt32(y + height)};
}

std::optional<Rect> rectOnScreen(const Rect& clientRect, std::int32_t originX, std::int32_t originY) {
  const std::int64_t left = std::int64_t{clientRect.left} + originX;
  const std::int64_t top = std::int64_t{clientRect.top} + originY;
  const std::int64_t right = std::int64_t{clientRect.right} + originX;
  const std::int64_t bottom = std::int64_t{clientRect.bottom} + originY;
  for (const std::int64_t value : {left, top, right, bottom}) {
    // Refused rather than clamped, since clamping one edge would change the rectangle's size.
    if (value < Limits::min() || value > Limits::max()) return std::nullopt;
  }
  const Rect screen{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                    static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
  if (!isRealRect(screen)) return std::nullopt;
  return screen;
}

std::optional<ControlBox> layoutControlBox(const DialogLayout& layout, WindowId control,
                                           const Rect& currentDialogRect, double widthFactor,
                                           double heightFactor, double xFactor, double yFactor) {
  const auto recorded = layout.controls.find(control);
  if (recorded == layout.controls.end()) return std::nullopt;
  // Growth is measured from the size at opening, not from the last resize, so rounding errors do
  // not add up over many steps.
  const double dx = double(currentDialogRect.width()) - layout.dialogRect.width();
  const double dy = double(currentDialogRect.height()) - layout.dialogRect.height();
  const Rect& r = recorded->second;
  ControlBox box;
  // A factor of 0 ignores the growth and 1 follows it fully: when the dialog grows from 400 to
  // 500, xFactor 1 moves a control from 300 to 400, and 0.5 moves it to 350.
  box.x = roundHalfAwayFromZero(r.left + dx * xFactor);
  box.y = roundHalfAwayFromZero(r.top + dy * yFactor);
  box.width = roundHalfAwayFromZero(double(r.right) - r.left + dx * widthFactor);
  box.height = roundHalfAwayFromZero(double(r.bottom) - r.top + dy * heightFactor);
  return box;
}

TrackingLimits trackingLimits(const DialogLayout& layout) {
  // The opening height serves as both minimum and maximum: a dialog opened at 400 x 300 gives 400,
  // 300, 300.
  return TrackingLimits{layout.dialogRect.width(), layout.dialogRect.height(),
                        layout.dialogRect.height()};
}

}  // namespace quorvel
