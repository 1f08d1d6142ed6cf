// The panel's coalesced saves through the editor stand-in with Quorvel.dll loaded: a burst of
// changes reaches the storage file by the panel's timer, and a change still waiting for it is
// written at once by every way the run can end: the editor's shutdown, the panel window's end,
// the DLL's unload.
#include <gtest/gtest.h>

#include <string>

#include "panel/win32/panel_save.h"
#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using Lines = std::vector<std::string>;

class PanelSaveTest : public SyncScenario {
 protected:
  // a.txt stored and open, the panel shown; b.txt and c.txt exist on disk.
  void SetUp() override {
    SyncScenario::SetUp();
    a = settings().createDocument(L"a.txt");
    b = settings().createDocument(L"b.txt");
    c = settings().createDocument(L"c.txt");
    settings().writeStorageFile(storedRoot(json::array({storedFile(a, 0)}), json::array()).dump());
    settings().writeSessionFile(sessionXml({{a}}));
    host().addDocument(a, standin::mainView);
    loadPlugin();
    showPanel();
    ASSERT_EQ(onDisk(), (Lines{"a.txt #0"}));
  }

  // The storage file as it is on disk, nothing written on the way.
  Lines onDisk() {
    Lines lines;
    const json root = readJson(settings().readFile(settings().storageFile()));
    if (!root.is_object()) return lines;
    for (const json& file : root["fileList"]) lines.push_back(file["name"].get<std::string>() + " #" + std::to_string(file["order"].get<int>()));
    return lines;
  }

  // A change that waits for the timer, and the timer held back, so that only the way out can
  // write it.
  void oweOpenedDocument() {
    host().openFile(b);
    ASSERT_NE(host().panel(), nullptr);
    KillTimer(host().panel(), saveTimerId);
    ASSERT_EQ(shown(), (Lines{"a.txt #0", "b.txt #1"}));
    ASSERT_EQ(onDisk(), (Lines{"a.txt #0"})) << "the change is not written before the timer";
  }

  std::wstring a, b, c;

 public:
  std::string storedTextNow() { return storedText(); }
};

TEST_F(PanelSaveTest, TheTimerWritesABurstOfChangesInOneGo) {
  host().openFile(b);
  host().openFile(c);
  EXPECT_EQ(onDisk(), (Lines{"a.txt #0"})) << "nothing is written while the changes come";
  // The timer fires once the editor's message loop runs again.
  for (int turn = 0; turn < 500 && onDisk().size() < 3; ++turn) {
    host().pumpMessages();
    Sleep(10);
  }
  EXPECT_EQ(onDisk(), (Lines{"a.txt #0", "b.txt #1", "c.txt #2"}));
}

struct WayOut {
  const char* name;
  void (*take)(standin::Host& host, PanelSaveTest& test);
};

const WayOut waysOut[] = {
    // The editor's shutdown: NPPN_BEFORESHUTDOWN, every document closed (which the plugin lets
    // be), then NPPN_SHUTDOWN; the panel window is still there.
    {"EditorShutdown", [](standin::Host& host, PanelSaveTest&) { host.shutdown(); }},
    {"PanelWindowDestroyed", [](standin::Host& host, PanelSaveTest&) { DestroyWindow(host.panel()); }},
    {"DllUnloaded", [](standin::Host& host, PanelSaveTest&) { EXPECT_TRUE(host.unload()); }},
    {"SaveNowRequested", [](standin::Host&, PanelSaveTest& test) { (void)test.storedTextNow(); }},
};

class PanelSaveWayOutTest : public PanelSaveTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(PanelSaveWayOutTest, WritesTheWaitingChange) {
  oweOpenedDocument();
  GetParam().take(host(), *this);
  EXPECT_EQ(onDisk(), (Lines{"a.txt #0", "b.txt #1"}));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PanelSaveWayOutTest, ::testing::ValuesIn(waysOut),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
