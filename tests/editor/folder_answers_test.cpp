// What the editor answers when a plugin asks for its folders, buffer by buffer: the plugin's path
// queries and the stand-in's answers rest on these.
#include "host/win32/npp_interface.h"
#include "scenario.h"

namespace quorvel::editor {
namespace {

class FolderAnswers : public EditorScenario {
 protected:
  // The answer to message with a buffer of size characters in the editor's process (none when
  // size is 0), and what the buffer then holds; the buffer starts filled with 'x'.
  std::pair<LRESULT, std::wstring> ask(UINT message, std::size_t size) {
    if (size == 0) return {editor().send(message, 0, 0), L""};
    RemoteBlock block(editor().process(), (size + 1) * sizeof(wchar_t));
    std::wstring buffer(size, L'x');
    block.write(buffer.c_str(), (size + 1) * sizeof(wchar_t));
    const LRESULT answer = editor().send(message, size, block.address());
    block.read(buffer.data(), size * sizeof(wchar_t));
    return {answer, buffer};
  }
};

TEST_F(FolderAnswers, TheProgramFolderAnswersTrueOrFalseAndLeavesATooSmallBufferAlone) {
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst", L"-nosession"}));
  const std::wstring folder = copy_.folder();
  struct Case {
    UINT message;
    std::wstring value;
    LRESULT withoutBuffer;
    LRESULT copiedAnswer;  // with a buffer that holds the value
  };
  const auto length = static_cast<LRESULT>(folder.size());
  const Case cases[] = {
      // The program folder tells no length: TRUE without a buffer too.
      {npp::NPPM_GETNPPDIRECTORY, folder, TRUE, TRUE},
      {npp::NPPM_GETPLUGINSCONFIGDIR, folder + L"\\plugins\\Config", length + 15, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ask(c.message, 0).first, c.withoutBuffer);
    for (const std::size_t size : {std::size_t{1}, c.value.size()}) {
      const auto [answer, buffer] = ask(c.message, size);
      EXPECT_EQ(answer, FALSE) << size;
      EXPECT_EQ(buffer, std::wstring(size, L'x')) << size;
    }
    const auto [answer, buffer] = ask(c.message, c.value.size() + 1);
    EXPECT_EQ(answer, c.copiedAnswer);
    EXPECT_EQ(utf8(buffer.c_str()), utf8(c.value));
  }
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
