// The keyboard in the tree, as a user types into it: keys that move the selection open the
// entry's document and leave the keyboard in the tree, so no key meant for the tree reaches a
// document; Enter hands a document to the editor for typing and opens or closes a folder.
#include <gtest/gtest.h>

#include <functional>

#include "panel_test_support.h"

namespace quorvel {
namespace {

using namespace paneltest;
using standin::BufferId;
using standin::mainView;
using standin::secondView;

class PanelKeyboardTest : public standin::StandinTest {
 protected:
  // Box [b.txt]; a.txt; f001.txt; f015.txt; c.txt in the main view and its clone in the second
  // view; a.txt active. The tree has the keyboard, with Box selected, as after a click on it.
  void SetUp() override {
    StandinTest::SetUp();
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"f001.txt", L"f015.txt", L"c.txt"}) {
      paths[name] = settings().createDocument(name);
    }
    settings().writeStorageFile(
        storedRoot(json::array(), json::array({storedFolder("Box", 0, json::array({storedFile(paths[L"b.txt"], 1)}),
                                                            json::array(), true)}))
            .dump());
    std::vector<SessionDocument> session;
    for (const wchar_t* name : {L"b.txt", L"a.txt", L"f001.txt", L"f015.txt", L"c.txt"}) {
      session.emplace_back(paths[name]);
      buffers[name] = host().addDocument(paths[name], mainView);
    }
    settings().writeSessionFile(sessionXml(session, {{paths[L"c.txt"]}}));
    host().addDocument(paths[L"c.txt"], secondView);
    host().activate(buffers[L"a.txt"], mainView);
    loadPlugin();
    host().runCommand(0);
    tree = treeOf(host());
    ASSERT_NE(tree, nullptr);
    host().pumpMessages();
    ASSERT_EQ(outline(shownItems(tree)),
              (std::vector<std::string>{"Box #0", "  b.txt #1", "a.txt #2", "f001.txt #3", "f015.txt #4",
                                        "c.txt #5", "c.txt #6"}));
    selectItem(tree, shownItems(tree).front().item);
    SetFocus(tree);
    host().pumpMessages();
    host().clearRecords();
  }

  std::string selectedLine() const { return selectedOutlineLine(tree); }

  // No key has reached either view: nothing was typed into a document.
  void expectNothingReachedTheViews() {
    for (int view : {mainView, secondView}) {
      EXPECT_TRUE(host().keysDown(view).empty()) << "keys reached view " << view;
      EXPECT_EQ(toUtf8(host().typedText(view)), "") << "typed into view " << view;
    }
  }

  std::map<std::wstring, std::wstring> paths;
  std::map<std::wstring, BufferId> buffers;
  HWND tree = nullptr;
};

struct KeyStep {
  const char* keys;
  std::function<void(standin::Host&)> type;
  const char* selected;      // the tree's selection afterwards
  const wchar_t* active;     // the editor's current document afterwards
  int view;                  // and its current view
};

void key(standin::Host& host, WORD virtualKey) { typeKey(host, virtualKey); }

TEST_F(PanelKeyboardTest, KeysThatMoveTheSelectionOpenTheDocumentAndLeaveTheKeyboardInTheTree) {
  const KeyStep steps[] = {
      {"Down onto a document", [](standin::Host& h) { key(h, VK_DOWN); }, "  b.txt #1", L"b.txt", mainView},
      {"Down again", [](standin::Host& h) { key(h, VK_DOWN); }, "a.txt #2", L"a.txt", mainView},
      {"End: the clone in the second view", [](standin::Host& h) { key(h, VK_END); }, "c.txt #6", L"c.txt",
       secondView},
      {"Up: the main view's entry", [](standin::Host& h) { key(h, VK_UP); }, "c.txt #5", L"c.txt", mainView},
      {"Home onto the folder opens nothing", [](standin::Host& h) { key(h, VK_HOME); }, "Box #0", L"c.txt",
       mainView},
      {"Page Down", [](standin::Host& h) { key(h, VK_NEXT); }, "c.txt #6", L"c.txt", secondView},
      {"Page Up", [](standin::Host& h) { key(h, VK_PRIOR); }, "Box #0", L"c.txt", secondView},
      {"type-ahead: f", [](standin::Host& h) { typeText(h, "f"); }, "f001.txt #3", L"f001.txt", mainView},
      {"type-ahead goes on: 015", [](standin::Host& h) { typeText(h, "015"); }, "f015.txt #4", L"f015.txt",
       mainView},
      {"Alt+Up moves the entry, still selected", [](standin::Host& h) { typeKey(h, VK_UP, {false, false, true}); },
       "f015.txt #3", L"f015.txt", mainView},
      {"a letter no entry starts with", [](standin::Host& h) { typeText(h, "x"); }, "f015.txt #3", L"f015.txt",
       mainView},
  };
  for (const KeyStep& step : steps) {
    SCOPED_TRACE(step.keys);
    step.type(host());
    EXPECT_EQ(selectedLine(), step.selected);
    EXPECT_EQ(host().currentBuffer(), buffers[step.active]);
    EXPECT_EQ(host().currentView(), step.view);
    EXPECT_EQ(GetFocus(), tree) << "the next key would not reach the tree";
    expectNothingReachedTheViews();
    host().clearRecords();
  }
}

TEST_F(PanelKeyboardTest, EnterOnADocumentActivatesItAndHandsTheKeyboardToTheEditor) {
  key(host(), VK_END);
  ASSERT_EQ(GetFocus(), tree);
  key(host(), VK_UP);  // c.txt in the main view, opened with the keyboard left in the tree
  ASSERT_EQ(GetFocus(), tree);
  host().clearRecords();

  key(host(), VK_RETURN);
  ASSERT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 1u);
  for (const standin::HostCall& call : host().hostCalls()) {
    if (call.message != npp::NPPM_ACTIVATEDOC) continue;
    EXPECT_EQ(call.wParam, static_cast<WPARAM>(mainView));
    EXPECT_EQ(call.lParam, *host().tabIndex(buffers[L"c.txt"], mainView));
  }
  EXPECT_EQ(host().currentBuffer(), buffers[L"c.txt"]);
  EXPECT_EQ(host().currentView(), mainView);
  EXPECT_EQ(GetFocus(), host().view(mainView));
  EXPECT_EQ(toUtf8(host().typedText(mainView)), "") << "the Enter itself is no line break in the document";
  // The next key is the document's.
  typeText(host(), "q");
  EXPECT_EQ(toUtf8(host().typedText(mainView)), "q");
  EXPECT_EQ(selectedLine(), "c.txt #5");
}

TEST_F(PanelKeyboardTest, EnterOnAFolderClosesAndOpensItAndTheTreeKeepsTheKeyboard) {
  const HTREEITEM box = shownItems(tree).front().item;
  auto expanded = [&] {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(box), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  };
  ASSERT_TRUE(expanded());
  key(host(), VK_RETURN);
  EXPECT_FALSE(expanded());
  EXPECT_EQ(GetFocus(), tree);
  EXPECT_EQ(host().countHostCalls(npp::NPPM_ACTIVATEDOC), 0u);
  // The stored tree learns it with the next save, here the one after a document opens.
  host().openFile(settings().createDocument(L"d.txt"), mainView);
  host().pumpMessages();
  json stored = readJson(storedText());
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["folderList"][0]["isExpanded"], false);

  SetFocus(tree);
  selectItem(tree, box);
  key(host(), VK_RETURN);
  EXPECT_TRUE(expanded());
  EXPECT_EQ(GetFocus(), tree);
  expectNothingReachedTheViews();
}

}  // namespace
}  // namespace quorvel
