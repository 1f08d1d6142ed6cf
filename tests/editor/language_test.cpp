// The editor's language chosen by the user: the plugin's own texts follow it. Wine keeps menus
// inside their process, so the Plugins menu cannot be read from here; the corruption report's
// window texts can, and they come from the same language document.
#include "scenario.h"

namespace quorvel::editor {
namespace {

struct LanguageCase {
  const char* name;
  const wchar_t* localisation;  // the editor's localisation file; null for its default English
  const wchar_t* reportTitle;
  const wchar_t* closeText;
  const wchar_t* githubText;
  const wchar_t* emailText;
};

void PrintTo(const LanguageCase& language, std::ostream* out) { *out << language.name; }

class Language : public EditorScenario, public testing::WithParamInterface<LanguageCase> {};

std::string controlText(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return utf8(text);
}

// The report's buttons besides Close (src/resources/resource_ids.h).
constexpr int corruptionSendGithub = 4;
constexpr int corruptionSendEmail = 1037;

TEST_P(Language, PluginTextsFollowTheEditorsLocalisation) {
  const LanguageCase& language = GetParam();
  if (language.localisation != nullptr) {
    // What the editor's Preferences do in portable mode when a localisation is picked.
    ASSERT_TRUE(copy_.chooseLocalisation(language.localisation));
  }
  // A damaged tree, so that the first show opens the report.
  ASSERT_EQ(prepareLastSession({L"alpha.txt", L"beta.txt"}, {0, 5}).size(), 2u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  ASSERT_TRUE(waitFor([&] { return editor().tabs(0).size() == 2; }, Milliseconds(10000)));

  HWND dialog = showPanelAwaitingDialog(language.reportTitle);
  if (dialog == nullptr) {
    std::string open;
    for (const auto& title : editor().dialogTitles()) open += " \"" + utf8(title) + "\"";
    ADD_FAILURE() << "no report titled \"" << utf8(language.reportTitle)
                  << "\"; dialogs of the editor:" << (open.empty() ? " none" : open);
    HWND english = editor().findWindow(L"#32770", corruptionTitle);
    if (english != nullptr) PostMessageW(english, WM_COMMAND, MAKEWPARAM(corruptionClose, 0), 0);
  } else {
    EXPECT_EQ(controlText(dialog, corruptionClose), utf8(language.closeText));
    EXPECT_EQ(controlText(dialog, corruptionSendGithub), utf8(language.githubText));
    EXPECT_EQ(controlText(dialog, corruptionSendEmail), utf8(language.emailText));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(corruptionClose, BN_CLICKED), 0);
  }
  ASSERT_TRUE(waitFor([&] { return panelShowing(editor()); }, Milliseconds(10000)));
  expectTree({entry(L"alpha.txt", 0), entry(L"beta.txt", 1, false, true)}, "in this language");
  closeEditor();
}

INSTANTIATE_TEST_SUITE_P(
    Localisations, Language,
    testing::Values(LanguageCase{"English", nullptr, L"CORRUPT TREE !!!", L"Close", L"GitHub Issue",
                                 L"Send Email"},
                    LanguageCase{"Turkish", L"turkish.xml", L"BOZUK A\u011eA\u00c7 !!!", L"Kapat",
                                 L"GitHub Sorun Kayd\u0131", L"E-posta G\u00f6nder"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

class DialogLanguage : public EditorScenario {};

// The settings dialog opened in an editor set to Turkish: its labels and buttons are the plugin's
// Turkish texts (its caption is the same in every language).
TEST_F(DialogLanguage, TheSettingsDialogSpeaksTurkish) {
  ASSERT_TRUE(copy_.chooseLocalisation(L"turkish.xml"));
  ASSERT_EQ(prepareLastSession({L"alpha.txt"}, {0}).size(), 1u);
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst"}));
  editor().postCommand(showQuorvelPanel + 1);
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = editor().findWindow(L"#32770", L"Settings")) != nullptr; },
                      Milliseconds(10000)))
      << "no settings dialog";
  const std::pair<int, const char*> texts[] = {
      {1004, "Yaz\xC4\xB1 Tipi Boyutu:"},
      {1007, "Yaz\xC4\xB1 Tipi Ailesi:"},
      {1009, "K\xC4\xB1sayollar\xC4\xB1 Ge\xC3\xA7" "ersiz K\xC4\xB1l"},
      {3, "Uygula"},
      {IDOK, "Tamam"},
      {IDCANCEL, "\xC4\xB0ptal"},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(controlText(dialog, id), text) << id;
  pauseForScreenshot();
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(waitFor([&] { return IsWindow(dialog) == FALSE; }, Milliseconds(10000)));
  closeEditor();
}

}  // namespace
}  // namespace quorvel::editor
