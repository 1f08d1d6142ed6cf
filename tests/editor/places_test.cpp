// A document closed from a folder in the real editor and opened again (NPPM_DOOPEN, the way a
// file arrives from File > Open or Explorer) goes back into that folder, where it was.
#include "scenario.h"

#include "stored_files.h"

namespace quorvel::editor {
namespace {

class Places : public EditorScenario {};

TEST_F(Places, ADocumentClosedInAFolderIsOpenedBackIntoIt) {
  const std::vector<std::wstring> paths =
      prepareLastSession({L"alpha.txt", L"beta.txt", L"gamma.txt"}, {0, 2, 3});
  ASSERT_EQ(paths.size(), 3u);
  // alpha.txt, then the expanded folder Work holding beta.txt and gamma.txt.
  const standin::json work = standin::storedFolder(
      "Work", 1, standin::json::array({standin::storedFile(paths[1], 2), standin::storedFile(paths[2], 3)}),
      standin::json::array(), true);
  ASSERT_TRUE(writeFileText(copy_.storageFile(),
                            standin::storedRoot(standin::json::array({standin::storedFile(paths[0], 0)}),
                                                standin::json::array({work}))
                                .dump(4)));
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 3; }, Milliseconds(10000)));
  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({nested(L"alpha.txt", 0, 0), nested(L"Work", 1, 0), nested(L"beta.txt", 2, 1),
              nested(L"gamma.txt", 3, 1, true)},
             "at the show");

  // gamma.txt, after beta.txt in Work, is closed with File > Close.
  editor().command(fileClose);
  ASSERT_EQ(editor().tabs(0).size(), 2u);
  expectStorage({stored("alpha.txt", 0), storedFolder("Work", 1), stored("beta.txt", 2)},
                "after closing gamma.txt");

  ASSERT_TRUE(editor().open(paths[2]));
  expectTree({nested(L"alpha.txt", 0, 0), nested(L"Work", 1, 0), nested(L"beta.txt", 2, 1),
              nested(L"gamma.txt", 3, 1, true)},
             "after opening gamma.txt again");
  expectStorage({stored("alpha.txt", 0), storedFolder("Work", 1), stored("beta.txt", 2),
                 stored("gamma.txt", 3)},
                "after opening gamma.txt again");
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
