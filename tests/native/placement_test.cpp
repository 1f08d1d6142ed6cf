/*
 * Checks the arithmetic that places dialogs and their controls, and the loading and storing of
 * dialog rectangles as JSON. The arithmetic tests run tables of literal inputs through functions
 * whose results depend on the arguments alone. The storage tests wrap a local JSON document in a
 * DialogPlacement, then watch the rectangle, the DPI and the known flag change as it is loaded or
 * stored. Two rules run through the tables: a missing or unusable DPI counts as 96, and a failed
 * load leaves the rectangle as it was. The last test looks at the three shared placements instead,
 * which point into the plugin configuration.
 */
#include "diagnostics/placement.h"

#include "settings/config.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvel {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in quorvel and not in
// the unnamed namespace below. Without it a failed comparison would fall back to a dump of bytes.
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
// Shows position and size, where the Rect printer shows four edges, so the two outputs must not be
// compared number by number.
void PrintTo(const ControlBox& b, std::ostream* out) {
  *out << "{x " << b.x << ", y " << b.y << ", w " << b.width << ", h " << b.height << "}";
}

namespace {

TEST(PlacementArithmetic, CentresWithTruncationTowardZero) {
  struct Case {
    Rect window;
    Rect reference;
    Rect expected;
  };
  // What is halved is the shift of the window, not its new position. In the last row the shift is
  // (0 + 5 - 10 - 10) / 2 = -7, which takes 10 to 3; halving the position directly, 5 / 2, would
  // give 2.
  const std::vector<Case> cases = {
      {{0, 0, 100, 50}, {0, 0, 300, 200}, {100, 75, 200, 125}},
      {{0, 0, 101, 51}, {0, 0, 300, 200}, {99, 74, 200, 125}},           // 199/2, 149/2
      {{0, 0, 100, 50}, {-301, -201, 0, 0}, {-200, -125, -100, -75}},    // -401/2 is -200
      {{500, 400, 700, 500}, {0, 0, 300, 200}, {50, 50, 250, 150}},
      {{10, 10, 10, 10}, {0, 0, 5, 5}, {3, 3, 3, 3}},                    // -15/2 is -7
  };
  for (const Case& c : cases) EXPECT_EQ(centredRect(c.window, c.reference), c.expected);
}

TEST(PlacementArithmetic, FitsIntoTheWorkArea) {
  struct Case {
    const char* label;
    Rect target;
    Rect workArea;
    Rect expected;
  };
  const Rect primary{0, 0, 1920, 1040};
  // The size is limited to the work area first, then the corner is moved. In the second row the
  // size stays 500 by 340, so the corner goes to 1920 - 500 = 1420 and 1040 - 340 = 700. An
  // oversized target takes the work area's size, which leaves its corner as the only possible
  // place.
  const std::vector<Case> cases = {
      {"inside stays", {100, 80, 600, 420}, primary, {100, 80, 600, 420}},
      {"past the right and bottom edges moves in", {1800, 1000, 2300, 1340}, primary,
       {1420, 700, 1920, 1040}},
      {"past the left and top edges moves in", {-50, -20, 450, 320}, primary, {0, 0, 500, 340}},
      {"larger than the work area shrinks to it at its corner", {-100, -100, 4000, 3000}, primary,
       {0, 0, 1920, 1040}},
      {"from a removed monitor onto the primary one at the same size", {-1700, 200, -1200, 540},
       primary, {0, 200, 500, 540}},
      {"a monitor left of the primary one", {-1900, 100, -1400, 400}, {-1920, 0, 0, 1040},
       {-1900, 100, -1400, 400}},
      {"a work area below a top task bar", {10, 0, 410, 300}, {0, 40, 1920, 1080},
       {10, 40, 410, 340}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitIntoWorkArea(c.target, c.workArea), c.expected) << c.label;
}

TEST(PlacementArithmetic, PlacementsNearTheThirtyTwoBitEdgeLandInsideTheWorkArea) {
  constexpr std::int32_t most = 2147483647;
  // Written as a subtraction because the literal 2147483648 does not fit a signed 32-bit integer.
  constexpr std::int32_t least = -2147483647 - 1;
  // The last area is a single pixel, so nearly every target has to shrink as well as move.
  const Rect areas[] = {{0, 0, 1920, 1040}, {-1920, -200, 0, 880}, {100, 100, 101, 101}};
  const Rect targets[] = {
      {2147483000, 100, 2147483600, 400},  // the reproducer, after the owner's offset
      {2147483600, 100, 2147483000, 400},  // right left of left, as a wrapped offset leaves it
      {least, least, most, most},          // wider than any 32-bit width
      {most, most, least, least},
      {least, 0, least + 10, 10},
      {500, 500, 500, 500},                // no area
  };
  for (const Rect& area : areas) {
    for (const Rect& target : targets) {
      // For these extreme targets only the order of the edges is checked: area start, placed
      // start, placed end, area end. Equality is allowed because a target with no area, or with
      // its edges reversed, may come out empty.
      const Rect placed = fitIntoWorkArea(target, area);
      const std::string label = std::to_string(target.left) + "," + std::to_string(target.right) +
                                " in " + std::to_string(area.left) + "," + std::to_string(area.right);
      EXPECT_LE(area.left, placed.left) << label;
      EXPECT_LE(placed.left, placed.right) << label;
      EXPECT_LE(placed.right, area.right) << label;
      EXPECT_LE(area.top, placed.top) << label;
      EXPECT_LE(placed.top, placed.bottom) << label;
      EXPECT_LE(placed.bottom, area.bottom) << label;
    }
  }
  EXPECT_EQ(fitIntoWorkArea(targets[0], areas[0]), (Rect{1320, 100, 1920, 400}))
      << "a real rectangle keeps its size and moves in";

  // The owner's offset is added without wrapping; a result outside the range asks for centring.
  EXPECT_EQ(rectOnScreen({10, 20, 110, 220}, 300, -5), (Rect{310, 15, 410, 215}));
  // With no offset the edges near the limit are still accepted, so the refusals that follow come
  // from the addition itself.
  EXPECT_EQ(rectOnScreen({2147483000, 100, 2147483600, 400}, 0, 0),
            (Rect{2147483000, 100, 2147483600, 400}));
  // One edge out of range is enough: left becomes 2147483100 and still fits, but right becomes
  // 2147483700, above 2147483647.
  EXPECT_EQ(rectOnScreen({2147483000, 100, 2147483600, 400}, 100, 0), std::nullopt);
  EXPECT_EQ(rectOnScreen({-2147483000, 0, 10, 10}, -1000, 0), std::nullopt);
  EXPECT_EQ(rectOnScreen({10, 10, 10, 20}, 0, 0), std::nullopt) << "no area";
}

TEST(PlacementArithmetic, LaysOutControlsWithHalvesRoundedAwayFromZero) {
  // Only the addresses of these integers matter, as distinct keys in the layout's map. The third
  // is never entered there, so asking for its box must give no result.
  int editBox = 0;
  int button = 0;
  int stranger = 0;
  DialogLayout layout;
  layout.dialogRect = {100, 100, 500, 300};
  layout.controls[&editBox] = {10, 20, 210, 40};
  layout.controls[&button] = {300, 160, 375, 183};

  struct Case {
    const char* label;
    void* control;
    Rect dialog;
    double a, b, c, d;
    ControlBox expected;
  };
  // The change in the dialog's size counts, not its position: the third row moves the dialog but
  // keeps 400 by 200, so nothing changes. Each factor says how much of that change is added to one
  // value of the box. In the first row the first factor adds all 100 pixels to the width, 200 to
  // 300; in the second the third factor adds them to x, 300 to 400.
  const std::vector<Case> cases = {
      {"100 pixels wider stretches the edit", &editBox, {100, 100, 600, 300}, 1, 0, 0, 0,
       {10, 20, 300, 20}},
      {"and moves the button", &button, {100, 100, 600, 300}, 0, 0, 1, 1, {400, 160, 75, 23}},
      {"unchanged size keeps everything", &button, {0, 0, 400, 200}, 1, 1, 1, 1,
       {300, 160, 75, 23}},
      {"half a pixel up rounds up", &editBox, {100, 100, 503, 303}, 0.5, 0.5, 0.5, 0.5,
       {12, 22, 202, 22}},  // 11.5, 21.5, 201.5, 21.5
      {"half a pixel down rounds away from zero", &editBox, {100, 100, 497, 297}, 0.5, 0.5, 0.5,
       0.5, {9, 19, 199, 19}},  // 8.5, 18.5, 198.5, 18.5
  };
  for (const Case& c : cases) {
    const auto box = layoutControlBox(layout, c.control, c.dialog, c.a, c.b, c.c, c.d);
    // Must stop the test here, since reading an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(box.has_value()) << c.label;
    EXPECT_EQ(*box, c.expected) << c.label;
  }
  EXPECT_FALSE(layoutControlBox(layout, &stranger, {0, 0, 500, 200}, 1, 0, 0, 0).has_value());

  // Replaces the edit's rectangle with one at x 0, so that a shrinking dialog pushes the result
  // below zero. The dialog is 5 pixels narrower, half of that is -2.5, and rounding by adding a
  // half and flooring would give -2 instead of -3.
  layout.controls[&editBox] = {0, 0, 10, 10};
  const auto negativeHalf =
      layoutControlBox(layout, &editBox, {100, 100, 495, 300}, 0, 0, 0.5, 0);  // 0 - 2.5
  ASSERT_TRUE(negativeHalf.has_value());
  EXPECT_EQ(negativeHalf->x, -3);

  // The smallest size is the one the dialog was laid out at. The largest height equals the
  // smallest, so the user can change the width but not the height.
  const TrackingLimits limits = trackingLimits(layout);
  EXPECT_EQ(limits.minWidth, 400);
  EXPECT_EQ(limits.minHeight, 200);
  EXPECT_EQ(limits.maxHeight, 200);
}

TEST(PlacementStorage, LoadsOnlyAnArrayOfFourNumbers) {
  struct Case {
    const char* label;
    nlohmann::json document;
    bool read;
    Rect expected;
  };
  // Recognisable values, so that a load that fails halfway shows: in the row with "80" as text the
  // first element is fine, yet not even that one may reach the rectangle.
  const Rect unchanged{1, 2, 3, 4};
  const char* key = "Rename dialog placement";
  // Fractions are cut toward zero, so -2.5 becomes -2. The number beyond 32 bits is 2 to the power
  // of 32, which a plain narrowing would turn into 0 and so into a plausible coordinate.
  const std::vector<Case> cases = {
      {"four integers", {{key, {120, 80, 600, 420}}}, true, {120, 80, 600, 420}},
      {"negative coordinates", {{key, {-1800, -5, -1200, 400}}}, true, {-1800, -5, -1200, 400}},
      {"fractions are cut", {{key, {10.9, -2.5, 300.0, 200}}}, true, {10, -2, 300, 200}},
      {"five numbers", {{key, {1, 2, 3, 4, 5}}}, false, unchanged},
      {"three numbers", {{key, {1, 2, 3}}}, false, unchanged},
      {"a string", {{key, "120,80,600,420"}}, false, unchanged},
      {"an element that is text", {{key, {120, "80", 600, 420}}}, false, unchanged},
      {"an element that is null", {{key, {120, nullptr, 600, 420}}}, false, unchanged},
      {"a number beyond 32 bits", {{key, {120, 80, 4294967296LL, 420}}}, false, unchanged},
      {"an object", {{key, {{"left", 1}}}}, false, unchanged},
      {"no member", {{"Settings dialog placement", {9, 9, 99, 99}}}, false, unchanged},
      {"a document that is no object", nlohmann::json::array({1, 2, 3, 4}), false, unchanged},
      {"a null document", nullptr, false, unchanged},
  };
  for (const Case& c : cases) {
    nlohmann::json document = c.document;
    DialogPlacement placement{key, &document, unchanged, false};
    EXPECT_EQ(loadDialogPlacement(placement), c.read) << c.label;
    EXPECT_EQ(placement.rect, c.expected) << c.label;
    // Set after a failed load too, so a document without a usable rectangle is not tried again.
    EXPECT_TRUE(placement.known) << c.label;
  }
}

TEST(PlacementStorage, StoresIntoTheDocumentAndReadsOnlyOncePerRun) {
  nlohmann::json document;  // not yet an object
  DialogPlacement placement{"Corruption dialog placement", &document, {}, false};
  // The first store has to turn the null document into an object; the second has to overwrite the
  // member. Neither passes a DPI, which is why 96 is expected beside the rectangle.
  storeDialogPlacementRect(placement, {120, 80, 600, 420});
  storeDialogPlacementRect(placement, {-10, 5, 300, 200});
  EXPECT_TRUE(placement.known);
  EXPECT_EQ(document, nlohmann::json::parse(
                          R"({"Corruption dialog placement": [-10, 5, 300, 200], "Corruption dialog placement DPI": 96})"));

  // The document is read at the first load only; later the rectangle in memory is used.
  DialogPlacement fresh{"Corruption dialog placement", &document, {}, false};
  EXPECT_TRUE(loadDialogPlacement(fresh));
  EXPECT_EQ(fresh.rect, (Rect{-10, 5, 300, 200}));
  document["Corruption dialog placement"] = {1, 1, 50, 50};
  // False here means that nothing was read this time, not that there is no rectangle: the one from
  // the first load stays in use.
  EXPECT_FALSE(loadDialogPlacement(fresh));
  EXPECT_EQ(fresh.rect, (Rect{-10, 5, 300, 200}));

  // Without a document the rectangle lives in memory only, and both calls must cope with the null
  // pointer.
  DialogPlacement inMemory{"Rename dialog placement", nullptr, {}, false};
  storeDialogPlacementRect(inMemory, {1, 2, 3, 4});
  EXPECT_EQ(inMemory.rect, (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(inMemory.known);
  EXPECT_FALSE(loadDialogPlacement(inMemory));
}

// The DPI beside the rectangle: what a version without it wrote, or anything but a positive
// number, counts as 96; the rectangle's own member keeps its four numbers for those versions.
TEST(PlacementStorage, TheRectanglesDpiIsReadBesideItAndStoredWithIt) {
  struct Case {
    const char* label;
    nlohmann::json dpi;  // null: no member
    std::int32_t expected;
  };
  const Case cases[] = {
      {"an older version's file", nullptr, 96},
      {"144", 144, 144},
      {"192", 192, 192},
      {"a fraction is cut", 120.7, 120},
      {"zero", 0, 96},
      {"negative", -144, 96},
      {"text", "144", 96},
      {"beyond 32 bits", 1e12, 96},
      {"an array", {144}, 96},
  };
  const char* key = "Settings dialog placement";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    nlohmann::json document = {{key, {10, 20, 410, 320}}};
    if (!c.dpi.is_null()) document["Settings dialog placement DPI"] = c.dpi;
    // Starts at 72, a value no row expects, so that an expected 96 must have been set by the load
    // and cannot be left over.
    DialogPlacement placement{key, &document, {}, false, 72};
    EXPECT_TRUE(loadDialogPlacement(placement));
    EXPECT_EQ(placement.rect, (Rect{10, 20, 410, 320}));
    EXPECT_EQ(placement.dpi, c.expected);
  }
  // A DPI without a readable rectangle is no placement.
  nlohmann::json lone = {{"Settings dialog placement DPI", 144}};
  DialogPlacement none{key, &lone, {}, false};
  EXPECT_FALSE(loadDialogPlacement(none));
  EXPECT_FALSE(isRealRect(none.rect));

  nlohmann::json document;
  DialogPlacement placement{key, &document, {}, false};
  storeDialogPlacementRect(placement, {15, 30, 615, 480}, 144);
  EXPECT_EQ(placement.dpi, 144);
  EXPECT_EQ(document, nlohmann::json::parse(
                          R"({"Settings dialog placement": [15, 30, 615, 480], "Settings dialog placement DPI": 144})"));
  // The DPI of 0 has to replace the 144 stored just before by 96, not leave the old value beside
  // the new rectangle.
  storeDialogPlacementRect(placement, {15, 30, 615, 480}, 0);
  EXPECT_EQ(document["Settings dialog placement DPI"], 96) << "a screen that told no DPI";
}

TEST(PlacementArithmetic, ScalesPositionAndSizeByTheRatioOfTheDpis) {
  struct Case {
    Rect rect;
    std::int32_t from, to;
    Rect expected;
  };
  // The corner and the size are scaled and rounded separately, and the far edges are their sums.
  // From 144 to 96, 101 becomes 67 for both, so right is 134, while scaling the edge 202 by itself
  // would give 135. In the last row left stops at -2147483648 and the width at 2147483647, which
  // puts right at -1.
  const Case cases[] = {
      {{100, 50, 500, 350}, 96, 144, {150, 75, 750, 525}},
      {{150, 75, 750, 525}, 144, 96, {100, 50, 500, 350}},
      {{100, 50, 500, 350}, 96, 96, {100, 50, 500, 350}},
      {{100, 50, 500, 350}, 96, 192, {200, 100, 1000, 700}},
      {{100, 50, 500, 350}, 96, 120, {125, 63, 625, 438}},        // 62.5 and 375.0 + 62.5
      {{-301, -1, 100, 1}, 96, 144, {-452, -2, 150, 1}},          // halves away from zero, size by itself
      {{101, 101, 202, 202}, 144, 96, {67, 67, 134, 134}},        // 67.33 and a size of 67.33
      {{100, 50, 500, 350}, 0, 144, {150, 75, 750, 525}},         // no DPI counts as 96
      {{100, 50, 500, 350}, 144, -1, {67, 33, 334, 233}},
      // Beyond 32 bits the corner and the size each stop at the edge of the range.
      {{-2147483647, 0, 2147483647, 10}, 96, 192, {-2147483648, 0, -1, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rect) + " " + std::to_string(c.from) + " to " + std::to_string(c.to));
    EXPECT_EQ(scaleToDpi(c.rect, c.from, c.to), c.expected);
  }
}

// A remembered dialog opens at its rectangle scaled to this screen, at its template's height;
// one that would come out narrower or lower than its template, which would cut a control off,
// opens centred at the template's size instead (no rectangle).
TEST(PlacementArithmetic, ARememberedRectangleIsScaledAndRefusedWhenItWouldHideAControl) {
  struct Case {
    const char* label;
    Rect stored;
    std::int32_t storedDpi, currentDpi;
    std::int32_t templateWidth, templateHeight;
    std::optional<Rect> expected;
  };
  // The template is compared with the scaled size: 400 wide at 96 becomes 600 at 144, one short of
  // 601, and is refused. The row without area has a template of 0 by 0, so the size comparison
  // alone would let it through.
  const Case cases[] = {
      {"widened at 96, opened at 144", {20, 30, 520, 390}, 96, 144, 601, 540, Rect{30, 45, 780, 585}},
      {"widened at 144, opened at 96", {30, 45, 780, 585}, 144, 96, 400, 360, Rect{20, 30, 520, 390}},
      {"an older version's at 96, opened at 144: template size", {20, 30, 420, 390}, 96, 144, 601, 540,
       std::nullopt},
      {"144's at 96 with a template a pixel wider", {30, 45, 630, 585}, 144, 96, 401, 360, std::nullopt},
      {"scaled a pixel lower than the template", {30, 45, 780, 585}, 144, 96, 400, 361, std::nullopt},
      {"taller than the template: its height", {20, 30, 520, 500}, 96, 96, 400, 360, Rect{20, 30, 520, 390}},
      {"the same DPI, exactly the template", {20, 30, 420, 390}, 96, 96, 400, 360, Rect{20, 30, 420, 390}},
      {"the same DPI, narrower than the template", {20, 30, 419, 390}, 96, 96, 400, 360, std::nullopt},
      {"none stored", {}, 96, 144, 400, 360, std::nullopt},
      {"no area", {20, 30, 20, 390}, 96, 96, 0, 0, std::nullopt},
      {"the whole 32-bit range", {-2147483647, 0, 2147483647, 400}, 96, 144, 400, 360,
       Rect{-2147483648, 0, -1, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Marked as known and given no document, so the rectangle comes from the row and not from
    // JSON.
    DialogPlacement placement{"Rename dialog placement", nullptr, c.stored, true, c.storedDpi};
    EXPECT_EQ(rememberedRect(placement, c.currentDpi, c.templateWidth, c.templateHeight), c.expected);
  }
}

TEST(PlacementStorage, TheThreeDialogsLiveInTheConfiguration) {
  const std::vector<std::pair<DialogPlacement*, std::string>> placements = {
      {&corruptionDialogPlacement(), "Corruption dialog placement"},
      {&renameDialogPlacement(), "Rename dialog placement"},
      {&settingsDialogPlacement(), "Settings dialog placement"},
  };
  for (const auto& [placement, key] : placements) {
    EXPECT_EQ(placement->key, key);
    // Addresses are compared, not contents: a store must land in the configuration's own document
    // and not in a copy.
    EXPECT_EQ(placement->document, &pluginConfig().document) << key;
    // Holds only while nothing run earlier in the same process has loaded or stored through these
    // shared objects; the tests above use placements of their own.
    EXPECT_FALSE(isRealRect(placement->rect)) << key << " starts empty, so the dialog is centred";
  }
}

}  // namespace
}  // namespace quorvel
