// The fixture of the stand-in's order tables: the stand-in's own small plugin loaded, documents
// named by their file's stem, and each notification the plugin got rendered with what the
// editor answered it at that moment.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "standin.h"

namespace quorvel::standin::ordertest {

// One notification, as "CODE name state...":
//   BO/FO/BC/FC name @pos[/pos]  the position, main view searched first (and second view first
//                                when that differs): "-", "m<i>" or "s<i>"; " freed" when the
//                                editor no longer knows the buffer
//   FO name @pos shown=m<i>|s<i> also the current view and its active tab
//   BA name cur=m|s              the current view while the plugin hears it
//   BS/SAVED/BR/REN/RCANCEL name file.ext   the path's last component at that moment
//   SPL/SPR main|second|scratch  a save point from that Scintilla window, idFrom 0
//   RO name flags                hwndFrom is the buffer, idFrom the flags
//   BL, TB, READY, BEFORESHUTDOWN, SHUTDOWN (idFrom 0)
class OrderFixture : public StandinTest {
 public:
  // The table rows reach the fixture from outside.
  using StandinTest::host;
  using StandinTest::log;
  using StandinTest::settings;
  void loadFake() {
    ASSERT_TRUE(host().load(besideProgram(L"StandinFakePlugin.dll"))) << host().loadError();
  }
  std::wstring path(const std::wstring& stem) { return settings().createDocument(stem + L".txt"); }
  BufferId open(const std::wstring& stem) { return host().openFile(path(stem)); }
  BufferId id(const std::wstring& stem) {
    BufferId found = host().findBuffer(stem.find(L' ') != std::wstring::npos ? stem : path(stem));
    EXPECT_NE(found, 0u) << "no document " << std::string(stem.begin(), stem.end());
    return found;
  }
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(host().window(), message, wParam, lParam);
  }
  // Names every document in a tab now, so a buffer freed later keeps its name.
  void nameDocuments();
  // The notifications since clearRecords(), rendered.
  std::vector<std::string> rendered();
  void clear() {
    nameDocuments();
    host().clearRecords();
    log().clear();
  }

 private:
  std::string nameOf(const std::wstring& path) const;
  std::map<BufferId, std::string> names_;
};

// A row of a table: the state built silently for the plugin's sake first, the operation, the
// notifications it must give, and the state checks afterwards.
struct Row {
  const char* name;
  std::function<void(OrderFixture&)> setup;
  std::function<void(OrderFixture&)> action;
  std::vector<std::string> expected;
  std::function<void(OrderFixture&)> after;
};

std::string rowName(const testing::TestParamInfo<Row>& info);

// Each table is instantiated on this one test (in the file of its rows): set up, clear the
// records, act, compare the notifications, check the state.
class OrderRowTest : public OrderFixture, public testing::WithParamInterface<Row> {};

// Both views shown: main [a b] with b active and current, second [d c] with c active.
void twoByTwo(OrderFixture& t);

}  // namespace quorvel::standin::ordertest
