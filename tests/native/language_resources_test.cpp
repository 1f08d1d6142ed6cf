// The two built-in language documents: the same keys in the same order, the English texts as
// the plugin shows them, and Turkish texts that keep the shapes the code relies on.
#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/platform.h"
#include "lang/languages.h"
#include "lang/localizer.h"

namespace quorvel {
namespace {

// The files are read from the source tree while the tests run, so an edit to the XML is seen
// without rebuilding them. File names are appended directly, which is why the closing slash has to
// stay.
const std::string localizationFolder = std::string(QUORVEL_SOURCE_DIR) + "/src/resources/localization/";

// Adjacent literals join with nothing between them, so the four \n alone break the text: five
// lines, the third empty, the fourth three tabs and two spaces. The Turkish test checks the same
// shape by line index.
const std::string corruptionWarning =
    "Something went wrong while updating the folder tree. You can send a quick report to help fix this issue.\n"
    "As you can see below no personal information will be shared.\n"
    "\n"
    "\t\t\t  \n"
    "You can either create a GitHub issue or send a direct email. In either case data will be compressed "
    "for efficiency.But the data that will be sent are the data below";

// Three \n make four lines, the third empty. The em dash is spelled as its UTF-8 bytes, so the
// expected text does not depend on the encoding the compiler assumes for this source.
const std::string aboutDescription =
    "A Notepad++ plugin that lets you organize files into custom folder trees without changing the filesystem.\n"
    "Keep related files together, group from multiple locations, and navigate faster inside Notepad++.\n"
    "\n"
    "\xE2\x80\x94 Made with persistence and plenty of coffee.";

// A vector rather than a map, because the order is part of what is tested: an entry's position
// here is its expected position in both files. A key put in the middle shifts the numbered section
// checks below, and any new key changes the total of 90; one that takes English when missing also
// changes the count of 46.
const std::vector<std::pair<std::string, std::string>> englishTexts = {
    {"IDM_PLUGIN_TITLE", "Quorvel"},
    {"IDM_SHOW_QUORVEL_PANEL", "Show Quorvel Panel"},
    {"IDM_SETTINGS", "Settings..."},
    {"IDM_SHORTCUT_OVERRIDE", "Override ShortCuts"},
    {"IDM_ABOUT", "Help/About..."},
    {"MENU_ID_FILE_CLOSE", "Close"},
    {"MENU_ID_FILE_WRAP_IN_FOLDER", "Wrap in folder"},
    {"IDM_FILE_SAVE", "Save"},
    {"IDM_FILE_SAVEAS", "Save As..."},
    {"IDM_FILE_OPEN_FOLDER", "Open Containing Folder in Explorer"},
    {"IDM_FILE_OPEN_CMD", "Open Containing Folder in cmd"},
    {"IDM_FILE_CONTAININGFOLDERASWORKSPACE", "Open Containing Folder as Workspace"},
    {"IDM_FILE_OPEN_DEFAULT_VIEWER", "Open in Default Viewer"},
    {"IDM_OPEN_CONTEXT_MENU", "Open Into"},
    {"IDM_FILE_RENAME", "Rename"},
    {"IDM_FILE_DELETE", "Move to Recycle Bin"},
    {"IDM_FILE_RELOAD", "Reload"},
    {"IDM_FILE_PRINT", "Print"},
    {"IDM_EDIT_TOGGLEREADONLY", "Read-Only in Notepad++"},
    {"IDM_EDIT_FULLPATHTOCLIP", "Copy Full File Path"},
    {"IDM_EDIT_FILENAMETOCLIP", "Copy Filename"},
    {"IDM_EDIT_CURRENTDIRTOCLIP", "Copy Current Dir. Path"},
    {"IDM_CLIPBOARD", "Copy to Clipboard"},
    {"IDM_VIEW_GOTO_ANOTHER_VIEW", "Move to Other View"},
    {"IDM_VIEW_CLONE_TO_ANOTHER_VIEW", "Clone to Other View"},
    {"IDM_MOVE_MENU", "Move Document"},
    {"MENU_ID_FOLDER_UNWRAP", "Unwrap"},
    {"MENU_ID_FOLDER_RENAME", "Rename"},
    {"IDM_FONT_INCREASE", "Increase Plugin Font Size: "},
    {"IDM_FONT_DECREASE", "Decrease Plugin Font Size: "},
    {"about", "About Plugin"},
    {"MENU_ID_PANEL_UNDO", "Undo"},
    {"MENU_ID_PANEL_REDO", "Redo"},
    {"MENU_ID_PANEL_EXPAND_ALL", "Expand All"},
    {"MENU_ID_PANEL_COLLAPSE_ALL", "Collapse All"},
    {"MENU_ID_FOLDER_CLOSE_ALL", "Close All in Folder"},
    {"MENU_ID_FOLDER_REOPEN_CLOSED", "Reopen Closed Documents"},
    {"MENU_ID_FOLDER_SAVE_ALL", "Save All in Folder"},
    {"MENU_ID_FOLDER_SORT_BY_NAME", "Sort by Name"},
    // The panel menu's submenu of the two font entries.
    {"MENU_ID_PANEL_FONT_SIZE", "Font Size"},
    {"MENU_ID_PANEL_IMPORT_WORKSPACE", "Import Workspace..."},
    {"MENU_ID_EXPORT_WORKSPACE", "Export as Workspace..."},
    {"MENU_ID_PANEL_FIND", "Find..."},
    {"NEW_FOLDER", "New Folder"},
    {"IDC_FIND_BOX", "Find in the tree (F3: next, Esc: close)"},
    {"IDC_CORRUPTION_WARNING", corruptionWarning},
    {"IDC_CORRUPTION_SYSLINK_BEFORE", "Before Tree"},
    {"IDC_CORRUPTION_SYSLINK_AFTER", "After Tree"},
    {"ID_CORRUPTION_SENDGITHUB", "GitHub Issue"},
    {"ID_CORRUPTION_SENDEMAIL", "Send Email"},
    {"IDCANCEL", "Cancel"},
    {"ID_CLOSE", "Close"},
    {"IDD_CORRUPTION_DIALOG", "CORRUPT TREE !!!"},
    {"IDC_ABOUT_DESCRIPTION", aboutDescription},
    {"ID_ABOUT_VERSION", "Version: "},
    // The Settings dialog's check box for "rememberFolders".
    {"IDC_SETTINGS_REMEMBER_FOLDERS", "Put reopened documents back into their folders"},
    // The dialogs' labels and buttons (IDCANCEL above serves every Cancel button).
    {"IDOK", "OK"},
    {"IDC_SETTINGS_SIZE_LABEL", "Font Size:"},
    {"IDC_SETTINGS_FAMILY_LABEL", "Font Family:"},
    {"IDC_SETTINGS_OVERRIDE_CHECK", "Override Shortcuts"},
    {"IDC_SETTINGS_ACTION_COLUMN", "Action"},
    {"IDC_SETTINGS_SHORTCUT_COLUMN", "Shortcut"},
    {"IDC_SETTINGS_APPLY", "Apply"},
    {"IDC_RENAME_OLD_NAME_LABEL", "Old Name :"},
    {"IDC_RENAME_NEW_NAME_LABEL", "New Name :"},
    // The about dialog's lines below the version and its command link.
    {"ID_ABOUT_BUILD_TIME", "Build time: {0} {1} {2} at {3} UTC."},
    {"ID_ABOUT_MONTHS", "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec"},
    {"ID_ABOUT_AUTHOR", "by {0}"},
    {"IDC_ABOUT_MORE", "&More about Quorvel"},
    {"IDC_ABOUT_MORE_NOTE", "Show change log, license and other information."},
    // The message of the folder menu's reopening when files are gone.
    {"REOPEN_MISSING_DOCUMENTS",
     "These documents were not opened again: their files no longer exist.\n\n{0}"},
    {"REOPEN_REFUSED_DOCUMENTS",
     "The editor could not open these documents; they are still remembered for this folder:\n\n{0}"},
    // A drop of files on the tree that opens nothing or leaves a file out.
    {"ID_FILE_DROP_FOLDER", "Only files can be dropped into the tree, not folders. Nothing was opened:\n\n{0}"},
    {"ID_FILE_DROP_UNOPENABLE", "This file cannot be opened, so nothing was opened:\n\n{0}"},
    {"ID_FILE_DROP_FAILED", "The editor could not open this file; it was left out of the tree:\n\n{0}"},
    // The editor's workspace files: the dialogs' filter and the messages of export and import.
    {"WORKSPACE_FILTER_FILES", "Workspace file"},
    {"WORKSPACE_FILTER_ALL", "All types"},
    {"WORKSPACE_NOT_WRITTEN", "The workspace could not be written to {0}.\n{1}"},
    {"WORKSPACE_NOT_READ", "{0} could not be read. Nothing was imported."},
    {"WORKSPACE_MALFORMED", "{0} is not a workspace file: {1}. Nothing was imported."},
    {"WORKSPACE_FAULT_NOT_XML", "it is not well-formed XML"},
    {"WORKSPACE_FAULT_TOO_DEEP", "its elements are nested too deeply"},
    {"WORKSPACE_FAULT_NOT_WORKSPACE", "it has no NotepadPlus element"},
    {"WORKSPACE_FAULT_NO_PROJECT", "it holds no Project element"},
    {"WORKSPACE_FAULT_NAME_MISSING", "a Project, Folder or File element has no name"},
    {"WORKSPACE_FAULT_LINE", "line {0}"},
    {"WORKSPACE_LEFT_OUT", "These files of the workspace were not found or could not be opened; they were left out:"},
    {"aboutDialog.title", "About Coffer"},
    {"aboutDialog.description", "This plugin manages quorvel in Notepad++."},
    {"aboutDialog.version", "Version {0}"},
};

// What one file declares, without its texts. keys and sections grow together, so the same index in
// both speaks of the same entry.
struct Document {
  std::string rootId;
  std::string rootName;
  std::vector<std::string> keys;  // in document order, with the sections they come from
  std::vector<std::string> sections;
};

// Lists the keys the way the reader forms them, keeping their order and section.
Document listKeys(const std::string& path) {
  Document result;
  const std::optional<std::string> bytes = fileSystem().readFile(path);
  // EXPECT and an early return stand here because gtest's ASSERT macros return without a value,
  // which a function returning a Document cannot do. The caller then gets empty lists, and its
  // comparisons fail too.
  EXPECT_TRUE(bytes.has_value()) << path;
  if (!bytes) return result;
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  EXPECT_EQ(document.Parse(bytes->data(), bytes->size()), tinyxml2::XML_SUCCESS) << path;
  const tinyxml2::XMLElement* root = document.RootElement();
  if (root == nullptr) return result;
  // Attribute gives null when the attribute is absent, and a std::string must not be built from
  // null; an absent id or name reads as empty and fails the comparison with "en" or "tr".
  result.rootId = root->Attribute("id") ? root->Attribute("id") : "";
  result.rootName = root->Attribute("name") ? root->Attribute("name") : "";
  // This loop sets the order of the sections, not the file: Menu entries come first, then Labels,
  // then Dialogs, wherever they stand in the XML. Within a section the file's order is kept. A
  // missing section adds nothing, which shows up as missing keys.
  for (const char* section : {"Menu", "Labels"}) {
    const tinyxml2::XMLElement* list = root->FirstChildElement(section);
    for (auto* item = list ? list->FirstChildElement() : nullptr; item; item = item->NextSiblingElement()) {
      // An entry without an id still takes its place as "?", which matches no expected key, so it
      // is reported instead of skipped.
      result.keys.push_back(item->Attribute("id") ? item->Attribute("id") : "?");
      result.sections.push_back(section);
    }
  }
  const tinyxml2::XMLElement* dialogs = root->FirstChildElement("Dialogs");
  for (auto* dialog = dialogs ? dialogs->FirstChildElement() : nullptr; dialog; dialog = dialog->NextSiblingElement()) {
    const std::string id = dialog->Attribute("id") ? dialog->Attribute("id") : "?";
    // The title has no element of its own among the dialog's children, so its key is added for
    // each dialog, before those of the children. A dialog aboutDialog with the children
    // description and version gives aboutDialog.title, aboutDialog.description and
    // aboutDialog.version.
    result.keys.push_back(id + ".title");
    result.sections.push_back("Dialogs");
    for (auto* text = dialog->FirstChildElement(); text; text = text->NextSiblingElement()) {
      result.keys.push_back(id + "." + (text->Attribute("id") ? text->Attribute("id") : "?"));
      result.sections.push_back("Dialogs");
    }
  }
  return result;
}

std::vector<std::string> lines(const std::string& text) {
  // Starting with one empty line keeps back() valid from the first character on. "a\n\nb" gives
  // "a", "" and "b"; an empty text gives one empty line, and a closing \n adds an empty last one.
  std::vector<std::string> result(1);
  for (char c : text) {
    if (c == '\n') {
      result.emplace_back();
    } else {
      result.back() += c;
    }
  }
  return result;
}

std::vector<std::string> expectedKeys() {
  std::vector<std::string> keys;
  for (const auto& entry : englishTexts) keys.push_back(entry.first);
  return keys;
}

TEST(LanguageResources, BothDocumentsHoldTheSameKeysInOrder) {
  const Document english = listKeys(localizationFolder + "english.xml");
  const Document turkish = listKeys(localizationFolder + "turkish.xml");
  // Guards the table itself: a key dropped both here and from the two files would otherwise leave
  // the comparisons below in agreement.
  ASSERT_EQ(expectedKeys().size(), 90u);
  EXPECT_EQ(english.keys, expectedKeys());
  EXPECT_EQ(turkish.keys, expectedKeys());
  // With the Turkish sections equal to the English ones as a whole, the checks by index below need
  // to look at the English list alone.
  EXPECT_EQ(turkish.sections, english.sections);
  // Fatal on purpose: the indices below reach 87 and would run past the end of a shorter list.
  ASSERT_EQ(english.sections.size(), 90u);
  // Since the sections are listed one after another, the borders settle the rest: 42 and 43 part
  // Menu from Labels, 86 and 87 part Labels from Dialogs. The other indices show where particular
  // keys belong.
  EXPECT_EQ(english.sections[39], "Menu");    // MENU_ID_PANEL_FONT_SIZE
  EXPECT_EQ(english.sections[41], "Menu");    // MENU_ID_EXPORT_WORKSPACE
  EXPECT_EQ(english.sections[42], "Menu");    // MENU_ID_PANEL_FIND
  EXPECT_EQ(english.sections[43], "Labels");  // NEW_FOLDER
  EXPECT_EQ(english.sections[44], "Labels");  // IDC_FIND_BOX
  EXPECT_EQ(english.sections[54], "Labels");  // ID_ABOUT_VERSION
  EXPECT_EQ(english.sections[55], "Labels");  // IDC_SETTINGS_REMEMBER_FOLDERS
  EXPECT_EQ(english.sections[69], "Labels");  // IDC_ABOUT_MORE_NOTE
  EXPECT_EQ(english.sections[70], "Labels");  // REOPEN_MISSING_DOCUMENTS
  EXPECT_EQ(english.sections[71], "Labels");  // REOPEN_REFUSED_DOCUMENTS
  EXPECT_EQ(english.sections[74], "Labels");  // ID_FILE_DROP_FAILED
  EXPECT_EQ(english.sections[86], "Labels");  // WORKSPACE_LEFT_OUT
  EXPECT_EQ(english.sections[87], "Dialogs");
  EXPECT_EQ(english.rootId, "en");
  EXPECT_EQ(english.rootName, "English");
  EXPECT_EQ(turkish.rootId, "tr");
  // The literal is split before the "e" because a hex escape takes every hex digit that follows;
  // unsplit, \xA7e would be read as one value too large for a char.
  EXPECT_EQ(turkish.rootName, "T\xC3\xBCrk\xC3\xA7" "e");
}

// Compares whole texts, so closing spaces count as well, such as the one in "Version: ". The
// expectation is not fatal, and one run lists every text that differs.
TEST(LanguageResources, EnglishTextsAreExact) {
  const Localizer english = Localizer::fromFile(localizationFolder + "english.xml");
  for (const auto& [key, text] : englishTexts) EXPECT_EQ(english.text(key), text) << key;
}

TEST(LanguageResources, TurkishTextsKeepTheShapesTheCodeReliesOn) {
  const Localizer english = Localizer::fromFile(localizationFolder + "english.xml");
  const Localizer turkish = Localizer::fromFile(localizationFolder + "turkish.xml");
  for (const std::string& key : expectedKeys()) {
    SCOPED_TRACE(key);
    const std::string text = turkish.text(key);
    EXPECT_FALSE(text.empty());
    // The plugin's name is the same in both languages, so it is left out here and checked for its
    // exact value after the loop.
    if (key != "IDM_PLUGIN_TITLE") {
      EXPECT_NE(text, english.text(key)) << "left untranslated";
    }
  }
  EXPECT_EQ(turkish.text("IDM_PLUGIN_TITLE"), "Quorvel");
  for (const char* key : {"IDM_FONT_INCREASE", "IDM_FONT_DECREASE", "ID_ABOUT_VERSION"}) {
    const std::string text = turkish.text(key);
    // Exactly one space must close these texts. The length is tested first, so that back() and
    // size() - 2 are not reached on an empty text. In the English "Version: " the last character
    // is the space and the one before it the colon.
    EXPECT_TRUE(text.size() > 2 && text.back() == ' ' && text[text.size() - 2] != ' ') << key;
  }
  EXPECT_NE(turkish.text("aboutDialog.version").find("{0}"), std::string::npos);

  const std::vector<std::string> warning = lines(turkish.text("IDC_CORRUPTION_WARNING"));
  // Fatal, because the lines are then read by index up to 4.
  ASSERT_EQ(warning.size(), 5u);
  EXPECT_EQ(warning[2], "");
  EXPECT_EQ(warning[3], "\t\t\t  ");
  EXPECT_NE(warning[4].find("GitHub"), std::string::npos);

  // The build time line uses each of its four parts once, the author line its one; the
  // month names are twelve, the command link keeps one mnemonic.
  for (const auto& [key, placeholders] :
       std::vector<std::pair<std::string, int>>{{"ID_ABOUT_BUILD_TIME", 4}, {"ID_ABOUT_AUTHOR", 1}}) {
    for (const Localizer* language : {&english, &turkish}) {
      const std::string text = language->text(key);
      // The marks {0} to {4} are tried for both keys, one more than the longest needs. The build
      // time line must hold {0} to {3} and not {4}, the author line {0} and none of the other
      // four.
      for (int n = 0; n < 5; ++n) {
        const std::string mark = "{" + std::to_string(n) + "}";
        const std::size_t first = text.find(mark);
        if (n < placeholders) {
          EXPECT_NE(first, std::string::npos) << key << " lacks " << mark;
          // When the mark is lacking, first is npos and first + 1 wraps to 0; the second search
          // then finds nothing either, so a lacking mark is reported once and not also as
          // repeated.
          EXPECT_EQ(text.find(mark, first + 1), std::string::npos) << key << " repeats " << mark;
        } else {
          EXPECT_EQ(first, std::string::npos) << key << " has " << mark;
        }
      }
    }
  }
  for (const Localizer* language : {&english, &turkish}) {
    const std::string months = language->text("ID_ABOUT_MONTHS");
    // Twelve names joined by single spaces hold eleven of them. The next check is needed beside
    // the count: eleven names with one doubled space would also come to eleven.
    EXPECT_EQ(std::count(months.begin(), months.end(), ' '), 11) << months;
    EXPECT_EQ(months.find("  "), std::string::npos) << months;
    const std::string more = language->text("IDC_ABOUT_MORE");
    EXPECT_EQ(std::count(more.begin(), more.end(), '&'), 1) << more;
  }

  const std::vector<std::string> description = lines(turkish.text("IDC_ABOUT_DESCRIPTION"));
  ASSERT_EQ(description.size(), 4u);
  EXPECT_NE(description[0].find("Notepad++"), std::string::npos);
  EXPECT_EQ(description[2], "");
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // line without searching the rest.
  EXPECT_EQ(description[3].rfind("\xE2\x80\x94 ", 0), 0u) << "begins with an em dash and a space";
}

// Splits the keys by takesEnglishWhenMissing and asks of those it accepts that both files really
// hold a text.
TEST(LanguageResources, OnlyTheLaterKeysFallBackToEnglishAndEnglishHasThemAll) {
  const Localizer english = Localizer::fromFile(localizationFolder + "english.xml");
  const Localizer turkish = Localizer::fromFile(localizationFolder + "turkish.xml");
  int later = 0;
  for (const auto& [key, text] : englishTexts) {
    if (!takesEnglishWhenMissing(key)) continue;
    ++later;
    EXPECT_FALSE(english.text(key).empty()) << key;
    EXPECT_FALSE(turkish.text(key).empty()) << key;
    // A text that is merely not empty could still be the English one standing in; being different
    // shows that the Turkish file has its own.
    EXPECT_NE(turkish.text(key), english.text(key)) << key;
  }
  // Without this count the loop would pass with nothing checked if the function refused every key.
  // The remaining 44 of the 90 keys are those it must refuse.
  EXPECT_EQ(later, 46);
  // The keys of the first files keep their behaviour: a file without them shows no text.
  for (const char* key : {"MENU_ID_FOLDER_UNWRAP", "IDM_SETTINGS", "NEW_FOLDER", "MENU_ID_PANEL_UNDO_X"}) {
    // The last key is not in the table: it extends MENU_ID_PANEL_UNDO by two characters, so a key
    // that merely begins like a listed one must be refused too.
    EXPECT_FALSE(takesEnglishWhenMissing(key)) << key;
  }
}

}  // namespace
}  // namespace quorvel
