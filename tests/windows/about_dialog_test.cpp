// The about dialog as the user meets it: its texts in the editor's language, the version text
// made once, and the command link that opens the shipped files read-only.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "diagnostics/about_text.h"
#include "diagnostics/win32/about_dialog.h"
#include "sync_test_support.h"

namespace quorvel {
namespace {

using namespace synctest;
using standin::clickButton;
using standin::controlText;

constexpr int aboutCommand = 5;
constexpr int descriptionText = 1016, versionText = 1001, projectLink = 1039, moreLink = 1003;
// The menu command the link test's handler answers by flipping the current document's read-only
// state.
constexpr int toggleReadOnly = 42028;

// Binary mode keeps every byte at its file offset, which the header reads below rely on; a file
// that cannot be opened gives "".
std::string fileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stamp of a PE file's COFF header, read from the file itself.
std::uint32_t fileStamp(const std::string& image) {
  // The four bytes at 0x3C give the offset of the PE signature. The stamp lies 8 bytes further: 4
  // for the signature, 2 for the machine and 2 for the section count.
  std::uint32_t header = 0, stamp = 0;
  std::memcpy(&header, image.data() + 0x3C, 4);
  std::memcpy(&stamp, image.data() + header + 8, 4);
  return stamp;
}

// "a.b.c.d" from the file's fixed version information.
std::wstring fileVersion(const std::wstring& path) {
  DWORD ignored = 0;
  // The size is 0 for a file without version information; the block is then empty and the answer
  // is "", which a caller can assert on.
  std::vector<char> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data())) return L"";
  VS_FIXEDFILEINFO* info = nullptr;
  UINT size = 0;
  VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &size);
  // Each DWORD packs two 16-bit parts, high one first: 0x00010002 gives "1.2".
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionMS)) +
         L"." + std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." + std::to_wstring(LOWORD(info->dwFileVersionLS));
}

struct AboutSeen {
  std::wstring caption, description, version, link, more, note, ok;
};

class AboutDialogTest : public SyncScenario {
 protected:
  void start() {
    host().addDocument(settings().createDocument(L"a.txt"), standin::mainView);
    loadPlugin();
  }
  // Opens the dialog from the menu, reads it and leaves it with button.
  AboutSeen openAbout(int button = IDOK) {
    AboutSeen seen;
    dialogs().handleDialog([&seen, button, this](HWND dialog) -> std::optional<INT_PTR> {
      aboutWindow = dialog;
      aboutWindows = {dialog};
      EnumChildWindows(dialog, [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      }, reinterpret_cast<LPARAM>(&aboutWindows));
      seen.caption = standin::windowText(dialog);
      seen.description = controlText(dialog, descriptionText);
      seen.version = controlText(dialog, versionText);
      seen.link = controlText(dialog, projectLink);
      seen.more = controlText(dialog, moreLink);
      seen.ok = controlText(dialog, IDOK);
      wchar_t note[128] = {};
      DWORD noteSize = 128;
      SendDlgItemMessageW(dialog, moreLink, BCM_GETNOTE, reinterpret_cast<WPARAM>(&noteSize),
                          reinterpret_cast<LPARAM>(note));
      seen.note = note;
      clickButton(dialog, button);
      return std::nullopt;
    });
    host().runCommand(aboutCommand);
    EXPECT_EQ(dialogs().pendingAnswers(), 0u) << "the dialog did not open";
    return seen;
  }
  HWND aboutWindow = nullptr;
  std::vector<HWND> aboutWindows;  // the dialog and its controls at the last opening
};

TEST_F(AboutDialogTest, TheTextsInTheEditorsLanguageAndTheVersionTextMadeOnce) {
  start();
  const AboutSeen english = openAbout();
  EXPECT_EQ(english.caption, L"About Quorvel");
  // rfind with position 0 can match only at the start, so this checks the beginning of the text.
  EXPECT_EQ(english.description.rfind(L"A Notepad++ plugin that lets you organize files", 0), 0u);
  const std::wstring dll = standin::defaultPluginPath();
  const std::wstring version = fileVersion(dll);
  ASSERT_FALSE(version.empty());
  const std::wstring versionLine = L"Version: " + version + L" (x64).\n";
  EXPECT_EQ(english.version, versionLine + toWide(buildTimeText(fileStamp(fileBytes(dll)))) +
                                 L"\n\nby Example Author");
  EXPECT_EQ(english.link, L"<a href=\"https://example.com/quorvel\">https://example.com/quorvel</a>");
  EXPECT_EQ(english.more, L"&More about Quorvel");
  EXPECT_EQ(english.note, L"Show change log, license and other information.");
  // versionLine ends in a newline of its own, so the log entry ends in two.
  EXPECT_TRUE(log().contains("***** COFFER LOG ***** : versionNameString: " + toUtf8(versionLine) + "\n"));
  ASSERT_EQ(host().themeRequests().size(), 1u);
  EXPECT_EQ(host().themeRequests()[0].flags, 11u);
  EXPECT_EQ(host().themeRequests()[0].window, aboutWindow);
  EXPECT_EQ(dialogs().dialogs().at(0).owner, host().window());
  EXPECT_TRUE(host().pathRequests().empty());

  // Turkish: the description follows, the version text stays as it was first made.
  host().changeNativeLanguage("turkish.xml");
  const AboutSeen turkish = openAbout(IDCANCEL);
  EXPECT_EQ(turkish.description.rfind(L"Dosya sistemini de\u011fi\u015ftirmeden", 0), 0u);
  EXPECT_EQ(turkish.version, english.version);
}

// Started in Turkish, the version text's lines, the button and the command link with its note are
// Turkish; a user's file of an older version, which knows none of them, shows them in English
// beside its own version label.
TEST_F(AboutDialogTest, ItsLinesButtonAndCommandLinkSpeakTheEditorsLanguage) {
  struct Case {
    const char* languageFile;
    std::wstring versionLabel;
    std::string buildTimePattern, monthNames;
    std::wstring authorLine, ok, more, note;
  };
  const Case cases[] = {
      {"turkish.xml", L"S\u00fcr\u00fcm: ", "Derleme zaman\xC4\xB1: {2} {1} {0}, {3} UTC.",
       "Oca \xC5\x9E" "ub Mar Nis May Haz Tem A\xC4\x9Fu Eyl Eki Kas Ara", L"Geli\u015ftiren: Example Author",
       L"Tamam", L"Quorvel Hakk\u0131nda &Daha Fazla",
       L"De\u011fi\u015fiklik g\u00fcnl\u00fc\u011f\u00fcn\u00fc, lisans\u0131 ve di\u011fer bilgileri g\u00f6ster."},
      {"german.xml", L"Fassung: ", std::string(englishBuildTimePattern), std::string(englishMonthNames),
       L"by Example Author", L"OK", L"&More about Quorvel", L"Show change log, license and other information."},
  };
  const std::wstring dll = standin::defaultPluginPath();
  const std::uint32_t stamp = fileStamp(fileBytes(dll));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languageFile);
    TearDown();
    SetUp();
    settings().writePluginLanguageFile(
        L"german.xml", "<Language><Labels><Item id=\"ID_ABOUT_VERSION\" text=\"Fassung: \"/></Labels></Language>");
    host().setNativeLanguageFileName(c.languageFile);
    start();
    const AboutSeen seen = openAbout();
    EXPECT_EQ(seen.version, c.versionLabel + fileVersion(dll) + L" (x64).\n" +
                                toWide(buildTimeText(stamp, c.buildTimePattern, c.monthNames)) + L"\n\n" +
                                c.authorLine);
    EXPECT_EQ(seen.more, c.more);
    EXPECT_EQ(seen.note, c.note);
    EXPECT_EQ(seen.ok, c.ok);
  }
}

// Each opening gives back what it made.
TEST_F(AboutDialogTest, ManyOpeningsLeaveNoHandlesBehind) {
  start();
  openAbout();
  // The dialog itself and five child windows.
  ASSERT_EQ(aboutWindows.size(), 6u);
  for (HWND window : aboutWindows) EXPECT_FALSE(IsWindow(window));
  // Wine counts nothing here (GetGuiResources answers 0); Windows counts every handle.
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  // Leaves by OK 13 times and by Cancel 12 times. The first opening came before the counts, so
  // what is made only once does not matter, while one handle lost per opening would add 25 against
  // the 2 allowed.
  for (int i = 0; i < 25; ++i) openAbout(i % 2 == 0 ? IDOK : IDCANCEL);
  if (gdi > 0) {
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi + 2);
    EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user + 2);
  }
}

// Answers as an ARM64 system does for an emulated x64 process; the native machine has to decide
// the label, not the process one.
BOOL WINAPI answerArm64(HANDLE, USHORT* process, USHORT* native) {
  *process = 0x8664;
  *native = 0xAA64;
  return TRUE;
}
// A process machine of 0 means that the process is not emulated, so only the native value names
// the architecture.
BOOL WINAPI answerX64(HANDLE, USHORT* process, USHORT* native) {
  *process = 0;
  *native = 0x8664;
  return TRUE;
}
// Leaves both outputs unset, so the caller must go by the result.
BOOL WINAPI failWow64(HANDLE, USHORT*, USHORT*) { return FALSE; }
void WINAPI arm64System(LPSYSTEM_INFO info) { info->wProcessorArchitecture = 12; }
void WINAPI armSystem(LPSYSTEM_INFO info) { info->wProcessorArchitecture = 5; }
void WINAPI amd64System(LPSYSTEM_INFO info) { info->wProcessorArchitecture = 9; }

TEST(AboutVersionText, TheArchitectureComesFromTheFirstQueryTheSystemHas) {
  struct Case {
    const char* name;
    ArchitectureQuery query;
    const wchar_t* architecture;
  };
  // In the first four rows a later query would give the other label or, for the 32-bit ARM answer,
  // follows a missing one, so the label shows which query was used.
  const Case cases[] = {
      {"ARM64 system running the x64 editor", {&answerArm64, &amd64System, &amd64System}, L" (ARM64)"},
      {"x64 system", {&answerX64, &arm64System, &arm64System}, L" (x64)"},
      {"the first query fails: the native information", {&failWow64, &arm64System, &amd64System}, L" (ARM64)"},
      {"no first query", {nullptr, &armSystem, &amd64System}, L" (ARM64)"},
      {"only the plain information", {nullptr, nullptr, &arm64System}, L" (ARM64)"},
      {"only the plain information, x64", {nullptr, nullptr, &amd64System}, L" (x64)"},
  };
  // The test program's own version stands between the label and the architecture.
  wchar_t program[MAX_PATH] = {};
  // A null module stands for the running program, both here and in the aboutVersionLine calls
  // below.
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring version = fileVersion(program);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(aboutVersionLine(nullptr, c.query, L"Version: "), L"Version: " + version + c.architecture + L".\n");
  }
  // This machine, through the system's own functions: the stand-in runs as x64.
  EXPECT_EQ(aboutVersionLine(nullptr, systemArchitectureQuery(), L"V "), L"V " + version + L" (x64).\n");
}

// A plugin file whose header says 0 was built at the start of 1970.
TEST(AboutVersionText, TheBuildTimeIsTheLoadedHeadersStamp) {
  std::string image = fileBytes(standin::defaultPluginPath());
  ASSERT_GT(image.size(), 0x400u);
  std::uint32_t header = 0;
  std::memcpy(&header, image.data() + 0x3C, 4);
  std::memset(&image[header + 8], 0, 4);
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  const std::wstring copy = std::wstring(folder) + L"quorvel-stamp-zero-" + std::to_wstring(GetCurrentProcessId()) + L".dll";
  {
    // The inner scope closes the stream, so all bytes are in the file before it is loaded.
    std::ofstream out(std::filesystem::path(copy), std::ios::binary);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
  }
  // Maps the copy as an image without running its code, so the header can be read at its loaded
  // address.
  HMODULE zero = LoadLibraryExW(copy.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(aboutBuildLines(zero), L"Build time: 1970 Jan 01 at 00:00:00 UTC.\n\nby Example Author");
  // Has to come before the delete, because Windows refuses to delete a file that is still mapped
  // as an image.
  FreeLibrary(zero);
  DeleteFileW(copy.c_str());
}

// The command link: each shipped file that exists is opened after the dialog has gone and
// ends read-only, whether it was open before (read-only or not) or not; the change log is
// asked for last. The panel follows as for any opened document: the new ones at the root's
// end in their order, each marked read-only, the change log selected, the storage file saved.
TEST_F(AboutDialogTest, TheCommandLinkOpensTheShippedFilesReadOnly) {
  struct Case {
    const char* name;
    std::vector<std::wstring> present;
    std::vector<std::wstring> openReadOnly;  // open before, read-only
    std::vector<std::wstring> openWritable;  // open before, for editing
    std::vector<std::string> tree;           // the panel afterwards
    const wchar_t* selected;
    enum class Home { usual, longerThanMaxPath, notNamed } home = Home::usual;
  };
  const std::vector<std::string> allThreeNew = {"a.txt #0", "CHANGELOG.md #1", "LICENSE.txt #2", "README.md #3"};
  const Case cases[] = {
      {"none", {}, {}, {}, {"a.txt #0"}, L"a.txt"},
      {"only the licence", {L"LICENSE.txt"}, {}, {}, {"a.txt #0", "LICENSE.txt #1"}, L"LICENSE.txt"},
      {"all three, none open before", {L"CHANGELOG.md", L"LICENSE.txt", L"README.md"}, {}, {}, allThreeNew,
       L"CHANGELOG.md"},
      // The two open before are in the tree already, in their tabs' order; only the licence is new.
      {"all three, the change log open read-only and the read-me for editing",
       {L"CHANGELOG.md", L"LICENSE.txt", L"README.md"}, {L"CHANGELOG.md"}, {L"README.md"},
       {"a.txt #0", "CHANGELOG.md #1", "README.md #2", "LICENSE.txt #3"}, L"CHANGELOG.md"},
      {"all three, in a plugin folder longer than MAX_PATH", {L"CHANGELOG.md", L"LICENSE.txt", L"README.md"},
       {}, {}, allThreeNew, L"CHANGELOG.md", Case::Home::longerThanMaxPath},
      // Nothing is looked for anywhere else, such as the working folder's drive.
      {"the editor names no plugin folder", {}, {}, {}, {"a.txt #0"}, L"a.txt", Case::Home::notNamed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::wstring home = settings().pluginHome() + L"\\Quorvel\\";
    if (c.home == Case::Home::longerThanMaxPath) {
      const std::wstring longHome = settings().makeLongFolder(L"home");
      ASSERT_FALSE(longHome.empty());
      host().setPluginHomeAnswer(longHome);
      home = longHome + L"\\Quorvel\\";
    } else if (c.home == Case::Home::notNamed) {
      host().setPluginHomeAnswer(L"");
    }
    for (const std::wstring& name : c.present) settings().writeFile(home + name, "text\r\n");
    const auto a = host().addDocument(settings().createDocument(L"a.txt"), standin::mainView);
    loadPlugin();
    showPanel();
    // Opened and marked while the plugin listens, so the tree has them as the user left them.
    for (const std::wstring& name : c.openReadOnly) host().setReadOnly(host().openFile(home + name), true);
    for (const std::wstring& name : c.openWritable) host().openFile(home + name);
    host().activate(a, standin::mainView);
    bool dialogGoneFirst = true;
    host().setMenuCommandHandler([&](WPARAM, int command) -> LRESULT {
      if (IsWindow(aboutWindow)) dialogGoneFirst = false;
      if (command == toggleReadOnly) {
        const auto buffer = host().currentBuffer();
        host().setReadOnly(buffer, !host().document(buffer)->readOnly);
      }
      return TRUE;
    });
    host().clearRecords();
    openAbout(moreLink);
    EXPECT_TRUE(dialogGoneFirst);

    std::vector<std::wstring> opened;
    for (const auto& request : host().pathRequests()) {
      if (request.message == npp::NPPM_DOOPEN) opened.push_back(request.path);
    }
    std::vector<std::wstring> expected;
    for (const wchar_t* name : {L"CHANGELOG.md", L"LICENSE.txt", L"README.md"}) {
      if (std::find(c.present.begin(), c.present.end(), name) != c.present.end()) expected.push_back(home + name);
    }
    EXPECT_EQ(opened, expected);
    for (const std::wstring& path : expected) {
      const auto buffer = host().findBuffer(path);
      ASSERT_NE(buffer, 0u) << toUtf8(path);
      EXPECT_TRUE(host().document(buffer)->readOnly) << toUtf8(path);
    }
    // A toggle only for the files that were not read-only already.
    EXPECT_EQ(host().menuCommands().size(), expected.size() - c.openReadOnly.size());
    EXPECT_EQ(shown(), c.tree);
    EXPECT_EQ(storedOutline(), c.tree);
    EXPECT_EQ(selectedText(), c.selected);
    for (const json& file : storedFiles()) {
      EXPECT_EQ(file["isReadOnly"], file["name"] != "a.txt") << file["name"];
    }
    if (c.home == Case::Home::notNamed) {
      EXPECT_TRUE(host().pathRequests().empty());
      continue;
    }
    ASSERT_FALSE(host().pathRequests().empty());
    EXPECT_EQ(host().pathRequests().back().message, static_cast<UINT>(npp::NPPM_SWITCHTOFILE));
    EXPECT_EQ(host().pathRequests().back().path, home + L"CHANGELOG.md");
    if (!c.present.empty() && c.present.front() == L"CHANGELOG.md") {
      EXPECT_EQ(host().document(host().currentBuffer())->path, home + L"CHANGELOG.md");
    }
  }
}

}  // namespace
}  // namespace quorvel
