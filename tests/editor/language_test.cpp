// The editor's language chosen by the user: the plugin's menu entries and its panel follow it.
#include "scenario.h"

#include "host/win32/npp_interface.h"

namespace quorvel::editor {
namespace {

struct LanguageCase {
  const char* name;
  const wchar_t* localisation;  // the editor's localisation file; null for its default English
  const wchar_t* showPanelText;
  const wchar_t* settingsText;
};

class Language : public EditorScenario, public testing::WithParamInterface<LanguageCase> {};

std::wstring menuText(HMENU menu, UINT item, UINT flag) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, item, text, 256, flag);
  std::wstring label = text;
  // A shortcut is shown after a tab; the label is what comes before it.
  const auto tab = label.find(L'\t');
  return tab == std::wstring::npos ? label : label.substr(0, tab);
}

TEST_P(Language, PluginMenuFollowsTheEditorsLocalisation) {
  const LanguageCase& language = GetParam();
  if (language.localisation != nullptr) {
    // What the editor's Preferences do in portable mode when a localisation is picked.
    ASSERT_TRUE(copy_.chooseLocalisation(language.localisation));
  }
  const std::wstring alpha = copy_.writeDocument(L"alpha.txt", "alpha\r\n");
  ASSERT_NO_FATAL_FAILURE(startEditor({L"-multiInst", alpha}));

  const auto plugins = reinterpret_cast<HMENU>(editor().send(npp::NPPM_GETMENUHANDLE, 0, 0));
  ASSERT_NE(plugins, nullptr);
  HMENU ours = nullptr;
  const int count = GetMenuItemCount(plugins);
  for (int position = 0; position < count; ++position) {
    if (menuText(plugins, static_cast<UINT>(position), MF_BYPOSITION) == L"Quorvel") {
      ours = GetSubMenu(plugins, position);
    }
  }
  ASSERT_NE(ours, nullptr) << "no Quorvel entry among the " << count
                           << " items of the Plugins menu (read from outside the editor)";
  // Commands 0 and 1 of the plugin, numbered by the editor from 22000.
  EXPECT_EQ(utf8(menuText(ours, showQuorvelPanel, MF_BYCOMMAND)), utf8(language.showPanelText));
  EXPECT_EQ(utf8(menuText(ours, showQuorvelPanel + 1, MF_BYCOMMAND)), utf8(language.settingsText));

  // The panel opens from the translated entry and lists the document.
  ASSERT_NO_FATAL_FAILURE(showPanel());
  expectTree({entry(L"alpha.txt", 0, false, true)}, "in this language");
  closeEditor();
}

INSTANTIATE_TEST_SUITE_P(
    Localisations, Language,
    testing::Values(
        LanguageCase{"English", nullptr, L"Show Quorvel Panel", L"Settings..."},
        LanguageCase{"Turkish", L"turkish.xml", L"Quorvel Panelini G\u00f6ster", L"Ayarlar..."}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel::editor
