#include "sync/session.h"

#include "host/platform.h"
#include "host/text_codec.h"
#include "sync/names.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace quorvel {
namespace {

constexpr std::string_view configMarker = "\\plugins\\Config";

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "&#...;" at text[at]: the position after its semicolon, or npos when it is malformed.
std::size_t decodeNumericReference(std::string_view text, std::size_t at, std::string& out) {
  // Skips "&#". In "&#x41;" the digits give 4 * 16 + 1 = 65, so "A" is appended and the position
  // returned is at + 6.
  std::size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  std::uint32_t value = 0;  // wraps like the 32-bit accumulator it stands for
  const std::size_t firstDigit = i;
  for (; i < text.size(); ++i) {
    const int digit = hex ? hexDigitValue(text[i]) : (isDecimalDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) break;
    value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
  }
  if (i == firstDigit || i >= text.size() || text[i] != ';') return std::string_view::npos;
  if (value <= 0x10FFFF) appendUtf8(out, value);
  return i + 1;
}

constexpr std::array<std::pair<std::string_view, char>, 5> namedEntities{{
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};

// Reads the view element <tag ...>...</tag> found at or after position; moves position past
// its end tag. A view without end tag (also one written as "<tag .../>") has no documents.
SessionView parseView(std::string_view content, std::string_view tag, std::size_t& position) {
  SessionView view;
  const std::string startTag = "<" + std::string(tag);
  const std::size_t start = content.find(startTag, position);
  if (start == std::string_view::npos) return view;
  view.activeIndex = sessionInteger(getAttribute(content, "activeIndex", start), 0);

  const std::string endTag = "</" + std::string(tag) + ">";
  const std::size_t endTagAt = content.find(endTag, start);
  // Without an end tag the bound stays at position, which is not behind start, so the first
  // "<File" found already lies at or past it and the loop ends with no files.
  std::size_t bound = position;
  if (endTagAt != std::string_view::npos) {
    bound = endTagAt + endTag.size();
    position = bound;
  }

  std::size_t next = start;
  while (true) {
    const std::size_t element = content.find("<File", next);
    if (element == std::string_view::npos || element >= bound) break;
    // The element's attributes are taken from its own text only, so a missing one is never
    // borrowed from a later element: it ends at its "/>", or where the next tag starts when
    // that comes first (an unterminated element), and never beyond the view's bound.
    const std::size_t close = content.find("/>", element);
    // npos is the largest value, so a "/>" or "<" that is not found drops out of the minimum.
    const std::size_t elementEnd = std::min({close, content.find('<', element + 1), bound});
    SessionFileRecord record;
    record.filename = getAttribute(content, "filename", element, elementEnd);
    record.backupFilePath = getAttribute(content, "backupFilePath", element, elementEnd);
    record.userReadOnly = sessionBoolean(getAttribute(content, "userReadOnly", element, elementEnd));
    if (!record.filename.empty()) view.files.push_back(std::move(record));
    // Without a "/>" the scan could not move on; nothing after this element can be read.
    if (close == std::string_view::npos) break;
    next = close + 2;
    if (next >= bound) break;
  }
  return view;
}

void appendEntries(const SessionView& view, std::int32_t viewNumber, bool viewIsActive,
                   std::int32_t firstOrder, const OpenPaths& openPaths, std::vector<VFile>& entries) {
  std::int32_t index = 0;
  for (const SessionFileRecord& record : view.files) {
    VFile entry;
    entry.order = firstOrder + index;
    entry.isActive = viewIsActive && index == view.activeIndex;
    ++index;
    if (!record.backupFilePath.empty()) {
      entry.name = record.filename;
      entry.path = record.filename;
      entry.isEdited = true;
    } else {
      // A transient failure of the test (access denied, a share offline) keeps the document:
      // only a file known to be gone drops it. A document the editor holds open keeps its
      // entry whatever the disk says, so the disk is not asked: with thousands open, those
      // questions were most of the time the panel took to appear.
      const bool open = openPaths.count(record.filename) != 0;
      if (!open && fileSystem().pathState(record.filename) == PathState::missing) continue;
      entry.path = record.filename;
      entry.name = fileNameOfPath(record.filename);
      entry.isEdited = false;
    }
    entry.name = nameAfterLastSeparator(entry.name);
    entry.view = viewNumber;
    entry.session = 0;
    entry.backupFilePath = record.backupFilePath;
    entry.isReadOnly = record.userReadOnly;
    entries.push_back(std::move(entry));
  }
}

}  // namespace

std::string sessionFilePath(const std::string& configDir) {
  std::string folder = configDir;
  const std::size_t marker = folder.find(configMarker);
  // Cuts from the marker on: "C:\App\plugins\Config" leads to "C:\App\session.xml". Without the
  // marker the file is looked for in configDir itself.
  if (folder.size() >= configMarker.size() && marker != std::string::npos) folder.resize(marker);
  return folder + "\\session.xml";
}

std::string getAttribute(std::string_view text, std::string_view name, std::size_t from,
                         std::size_t end) {
  // end may be npos or lie past the text. Cutting the text here keeps both the name and the
  // closing quote inside the range.
  const std::string_view scope = text.substr(0, std::min(end, text.size()));
  if (from >= scope.size()) return {};
  const std::string needle = std::string(name) + "=\"";
  const std::size_t found = scope.find(needle, from);
  if (found == std::string_view::npos) return {};
  const std::size_t valueStart = found + needle.size();
  if (valueStart >= scope.size()) return {};
  const std::size_t closingQuote = scope.find('"', valueStart);
  if (closingQuote == std::string_view::npos) return {};
  // Decoded after the closing quote is found, so a "&quot;" in the value cannot end it early.
  return decodeEntities(scope.substr(valueStart, closingQuote - valueStart));
}

// One pass from left to right; what was decoded is not looked at again, so "&amp;lt;" gives "&lt;"
// and not "<".
std::string decodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '#') {
      const std::size_t after = decodeNumericReference(text, i, out);
      if (after != std::string_view::npos) {
        i = after;
      } else {
        out += text[i++];
      }
      continue;
    }
    const std::string_view rest = text.substr(i);
    const auto named = std::find_if(namedEntities.begin(), namedEntities.end(), [&](const auto& entity) {
      return rest.substr(0, entity.first.size()) == entity.first;
    });
    if (named != namedEntities.end()) {
      out += named->second;
      i += named->first.size();
      continue;
    }
    // An unknown reference is kept as written, up to the next semicolon.
    const std::size_t semicolon = text.find(';', i + 1);
    if (semicolon == std::string_view::npos) {
      out += text[i++];
    } else {
      out.append(text.substr(i, semicolon - i + 1));
      i = semicolon + 1;
    }
  }
  return out;
}

std::int32_t sessionInteger(std::string_view text, std::int32_t fallback) {
  std::size_t i = 0;
  while (i < text.size() && isWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t firstDigit = i;
  // One more than the largest 32-bit value, which is the size of the smallest: "-2147483648" is
  // accepted, while "2147483648" gets past this limit and falls to the check after the sign.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && isDecimalDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked at each digit, so value cannot overflow its 64 bits however long the text is.
    if (value > limit) return fallback;
  }
  if (i == firstDigit) return fallback;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return fallback;
  return static_cast<std::int32_t>(value);
}

bool sessionBoolean(std::string_view text) { return text == "yes" || text == "true" || text == "1"; }

SessionData parseSession(std::string_view content) {
  SessionData session;
  // "<Session" alone has 8 characters, so a shorter text cannot hold it.
  if (content.size() <= 7) return session;
  std::size_t position = content.find("<Session");
  if (position == std::string_view::npos) return session;
  session.activeView = sessionInteger(getAttribute(content, "activeView", position), 0);
  session.mainView = parseView(content, "mainView", position);
  // Starts behind the main view's end tag if there was one, so the order of these two calls has to
  // follow the file.
  session.subView = parseView(content, "subView", position);
  return session;
}

std::vector<VFile> sessionEntries(const SessionData& session, const OpenPaths& openPaths) {
  std::vector<VFile> entries;
  const auto mainCount = static_cast<std::int32_t>(session.mainView.files.size());
  appendEntries(session.mainView, 0, session.activeView == 0, 0, openPaths, entries);
  appendEntries(session.subView, 1, session.activeView == 1, mainCount, openPaths, entries);
  return entries;
}

std::vector<VFile> readSessionFiles(const std::string& configDir, const OpenPaths& openPaths) {
  const std::optional<std::string> content = fileSystem().readFile(sessionFilePath(configDir));
  if (!content) return {};
  return sessionEntries(parseSession(*content), openPaths);
}

}  // namespace quorvel
