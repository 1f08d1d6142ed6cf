/*
 * Reads XML language documents into two lookup tables, one for the plugin's texts and one for
 * command names and shortcuts. Files and resources both end in addDocument, which parses the bytes
 * and then passes each known section to a reader; a section that is absent arrives as null and is
 * skipped. Several documents can be added to one Localizer, and their entries share the same
 * tables. Lookups copy the stored text out and answer an unknown id with an empty string.
 */
#include "lang/localizer.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "host/log.h"
#include "host/platform.h"

namespace quorvel {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Both lines of a failed load: the debugger line and the same text on standard error, so the
// failure is visible also where no debugger listens.
void reportFailure(std::string_view what, const std::string& subject) {
  debugLog("Failed to load language {}: [{}]", what, subject);
  std::string line = "Failed to load language ";
  line += what;
  line += ": ";
  line += subject;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Null or empty input is turned away here and reported by the callers like any other document that
// does not parse.
bool parse(XMLDocument& document, const char* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return false;
  return document.Parse(bytes, size) == tinyxml2::XML_SUCCESS;
}

// Items lacking the id or the wanted attribute are skipped. When an id occurs again, in this list
// or in a later one read into the same table, the later text replaces the earlier.
void readItems(const XMLElement* list, const char* textAttribute,
               std::unordered_map<std::string, std::string>& table) {
  if (list == nullptr) return;
  for (const XMLElement* item = list->FirstChildElement("Item"); item != nullptr;
       item = item->NextSiblingElement("Item")) {
    const char* id = item->Attribute("id");
    const char* text = item->Attribute(textAttribute);
    if (id != nullptr && text != nullptr) table[id] = text;
  }
}

// The character data of a Text element: its first child that is not a comment, when that child
// is text.
const char* textContent(const XMLElement& element) {
  for (const tinyxml2::XMLNode* child = element.FirstChild(); child != nullptr;
       child = child->NextSibling()) {
    if (child->ToComment() != nullptr) continue;
    const tinyxml2::XMLText* text = child->ToText();
    // When an element comes first, the answer is null and readDialogs stores no entry for that
    // Text.
    return text != nullptr ? text->Value() : nullptr;
  }
  return nullptr;
}

// Flattens the two levels into one key: dialog "12" stores its title under "12.title" and its Text
// with id "3" under "12.3". A Dialog without an id is skipped with its texts, since no key can be
// formed.
void readDialogs(const XMLElement* dialogs, std::unordered_map<std::string, std::string>& table) {
  if (dialogs == nullptr) return;
  for (const XMLElement* dialog = dialogs->FirstChildElement("Dialog"); dialog != nullptr;
       dialog = dialog->NextSiblingElement("Dialog")) {
    const char* dialogId = dialog->Attribute("id");
    if (dialogId == nullptr) continue;
    if (const char* title = dialog->Attribute("title")) table[std::string(dialogId) + ".title"] = title;
    for (const XMLElement* text = dialog->FirstChildElement("Text"); text != nullptr;
         text = text->NextSiblingElement("Text")) {
      const char* textId = text->Attribute("id");
      const char* content = textContent(*text);
      if (textId != nullptr && content != nullptr) {
        table[std::string(dialogId) + "." + textId] = content;
      }
    }
  }
}

// A Key attribute: base-10, leading white space and a sign allowed, anything after the digits
// ignored. Nothing when there are no digits or the number does not fit 32 bits.
std::optional<std::int32_t> parseKeyCode(const char* text) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (!std::isdigit(static_cast<unsigned char>(*p))) return std::nullopt;
  std::int64_t value = 0;
  // The negative range reaches one further: "-2147483648" is accepted, while "2147483648" exceeds
  // the limit of 2147483647 and gives nothing.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the number is.
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// The match is exact: a missing attribute, "Yes" or "1" all count as no.
bool isYes(const char* value) { return value != nullptr && std::string_view(value) == "yes"; }

void readShortcuts(const XMLElement* commands, const KeyNamer& keyNamer,
                   std::unordered_map<std::string, std::string>& table) {
  if (commands == nullptr) return;
  for (const XMLElement* shortcut = commands->FirstChildElement("Shortcut"); shortcut != nullptr;
       shortcut = shortcut->NextSiblingElement("Shortcut")) {
    const char* id = shortcut->Attribute("id");
    if (id == nullptr) continue;
    // A Shortcut without a Key attribute keeps code 0 and is still entered; only a Key that cannot
    // be parsed drops it.
    std::int32_t keyCode = 0;
    if (const char* key = shortcut->Attribute("Key")) {
      const std::optional<std::int32_t> parsed = parseKeyCode(key);
      // A key we cannot read would name some other key; leave this shortcut out instead.
      if (!parsed) continue;
      keyCode = *parsed;
    }
    // Modifiers are added in a fixed order, whatever the order of the attributes: Shift and Ctrl
    // with a key named "F5" read "Ctrl+Shift+F5".
    std::string& entry = table[id];
    if (isYes(shortcut->Attribute("Ctrl"))) entry += "Ctrl+";
    if (isYes(shortcut->Attribute("Alt"))) entry += "Alt+";
    if (isYes(shortcut->Attribute("Shift"))) entry += "Shift+";
    // An empty KeyNamer must not be called, as std::function would throw, so the key then reads
    // "Unknown".
    entry += keyNamer ? keyNamer(static_cast<std::uint32_t>(keyCode)) : std::string("Unknown");
  }
}

// Follows one child name per level and gives null as soon as a level is missing, which readItems
// accepts as an absent section.
const XMLElement* childChain(const XMLElement* element, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (element == nullptr) return nullptr;
    element = element->FirstChildElement(name);
  }
  return element;
}

}  // namespace

Localizer::Localizer(KeyNamer keyNamer) : keyNamer_(std::move(keyNamer)) {}

// A failed load is reported but still yields a usable object: its tables are empty, so lookups
// return empty strings. Callers get no other sign of the failure.
Localizer Localizer::fromFile(const std::string& path, KeyNamer keyNamer) {
  Localizer localizer(std::move(keyNamer));
  localizer.addFile(path);
  return localizer;
}

Localizer Localizer::fromResource(int resourceId, const void* data, std::size_t size,
                                  KeyNamer keyNamer) {
  Localizer localizer(std::move(keyNamer));
  // The texts are copied into the tables, so the resource data need not outlive this call.
  if (!localizer.addDocument(static_cast<const char*>(data), size)) {
    reportFailure("resource", std::to_string(resourceId));
  }
  return localizer;
}

bool Localizer::addFile(const std::string& path) {
  const std::optional<std::string> bytes = fileSystem().readFile(path);
  // A file that cannot be read or parsed leaves the entries from earlier documents as they were,
  // because parsing comes before any table is touched.
  if (!bytes || !addDocument(bytes->data(), bytes->size())) {
    reportFailure("file", path);
    return false;
  }
  return true;
}

bool Localizer::addDocument(const char* bytes, std::size_t size) {
  // Entities are decoded, and white space inside texts is kept as written so labels keep their
  // spacing.
  XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  if (!parse(document, bytes, size)) return false;
  const XMLElement* root = document.RootElement();
  // A document that parses but has no root element, such as one holding just a comment, adds
  // nothing and is not a failure.
  if (root == nullptr) return true;
  readItems(root->FirstChildElement("Menu"), "text", texts_);
  readItems(root->FirstChildElement("Labels"), "text", texts_);
  readDialogs(root->FirstChildElement("Dialogs"), texts_);
  readShortcuts(root->FirstChildElement("InternalCommands"), keyNamer_, commandTexts_);
  // Read after the shortcuts on purpose of order: this reader assigns while readShortcuts appends,
  // so a name replaces a shortcut text with the same id instead of being run together with it.
  readItems(childChain(root, {"Native-Langue", "Menu", "Main", "Commands"}), "name", commandTexts_);
  return true;
}

std::string Localizer::text(const std::string& id) const {
  // Searching with find keeps an unknown id from being inserted, which operator[] would do.
  const auto found = texts_.find(id);
  return found != texts_.end() ? found->second : std::string();
}

std::string Localizer::commandText(const std::string& commandId) const {
  const auto found = commandTexts_.find(commandId);
  return found != commandTexts_.end() ? found->second : std::string();
}

}  // namespace quorvel
