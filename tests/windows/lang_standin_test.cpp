// The settings file and the language texts as a user meets them: the editor loads Quorvel.dll,
// shows its menu in the editor's language, and shuts down.
#include <gtest/gtest.h>

#include <string>

#include "standin.h"

namespace quorvel {
namespace {

class LanguageAndSettingsScenario : public standin::StandinTest {};

TEST_F(LanguageAndSettingsScenario, MenuSpeaksTheHostLanguageWithTheConfiguredFontSize) {
  // The leading comment line is not strict JSON, yet the file must be accepted: the 12 has to
  // reach the labels and no warning may appear.
  settings().writeConfigFile("// my settings\n{\"*ConfigurationFor*\": \"Quorvel\", \"fontSize\": 12}");
  host().setNativeLanguageFileName("turkish.xml");
  loadPlugin();
  ASSERT_EQ(host().commandCount(), 6);
  const wchar_t* labels[] = {L"Quorvel Panelini G\u00F6ster",
                             L"Ayarlar...",
                             L"K\u0131sayollar\u0131 Ge\u00E7ersiz K\u0131l",
                             L"Eklenti Yaz\u0131 Tipi Boyutunu Art\u0131r: 12 px",
                             L"Eklenti Yaz\u0131 Tipi Boyutunu Azalt: 12 px",
                             L"Yard\u0131m/Hakk\u0131nda..."};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(host().menuItemText(i), labels[i]) << i;
  EXPECT_TRUE(dialogs().messageBoxes().empty());
}

TEST_F(LanguageAndSettingsScenario, RefusedFileWarnsAtLoadAndIsKeptWhenTheUserSaysNo) {
  // This is valid JSON, but an array has no member that could name the plugin, so the file is
  // refused.
  settings().writeConfigFile("[\"not ours\"]");
  // The first answer serves the warning during loadPlugin, the second the question during
  // shutdown.
  dialogs().answerMessageBox(IDOK);
  dialogs().answerMessageBox(IDNO);
  loadPlugin();
  host().shutdown();

  const auto& boxes = dialogs().messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            L"A configuration file was found, but it does not appear to be for this plugin and will be ignored.");
  EXPECT_EQ(boxes[0].caption, L"Quorvel");
  EXPECT_EQ(boxes[0].icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(boxes[0].buttons, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes[0].owner, host().window());
  EXPECT_EQ(boxes[1].text,
            L"A configuration file found at startup was ignored because this plugin could not use it.\n\n"
            L"Do you want to save the current configuration settings? (If Yes, the old file will be "
            L"overwritten.)");
  EXPECT_EQ(boxes[1].icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(boxes[1].buttons, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(boxes[1].owner, host().window());
  EXPECT_EQ(settings().readFile(settings().configFile()), "[\"not ours\"]");
}

TEST_F(LanguageAndSettingsScenario, ShutdownWritesTheSettingsFile) {
  // The font size and the override flag are left out, so the saved file shows their defaults, 10
  // and false. An unknown key is kept with its value, but one whose value is null is dropped.
  settings().writeConfigFile("{\"*ConfigurationFor*\": \"Quorvel\", \"keep me\": {\"a\": 1}, \"drop me\": null}");
  loadPlugin();
  host().shutdown();
  EXPECT_TRUE(dialogs().messageBoxes().empty());
  // The whole file is compared, so key order counts as well: sorted by byte value, with the
  // asterisk before capitals and capitals before small letters.
  EXPECT_EQ(settings().readFile(settings().configFile()),
            "{\n"
            "    \"*ConfigurationCompatibleVersion*\": 1,\n"
            "    \"*ConfigurationFor*\": \"Quorvel\",\n"
            "    \"*ConfigurationVersion*\": 1,\n"
            "    \"QuorvelTabSelected\": false,\n"
            "    \"fontSize\": 10,\n"
            "    \"keep me\": {\n"
            "        \"a\": 1\n"
            "    },\n"
            "    \"overrideShortcuts\": false\n"
            "}");
}

}  // namespace
}  // namespace quorvel
