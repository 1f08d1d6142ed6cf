/*
 * Turns the notifications the host recorded into short text lines that the order tables can
 * compare. rendered() pairs the plugin's "notified" outputs with the host's records by index, so
 * log and records must be cleared together, as clear() does. The output tells what the editor
 * answered at that moment; the record gives code, sender and id. Names are gathered in names_
 * before an operation and completed from the outputs, so a freed buffer can still be named.
 */
#include "standin_order_support.h"

#include <cctype>
#include <sstream>

namespace quorvel::standin::ordertest {
namespace {

std::string codeName(unsigned int code) {
  static const std::map<unsigned int, std::string> names = {
      {1001, "READY"}, {1002, "TB"},     {1003, "BC"},     {1004, "FO"},
      {1005, "FC"},    {1006, "BO"},     {1007, "BS"},     {1008, "SAVED"},
      {1009, "SHUTDOWN"}, {1010, "BA"},  {1014, "BL"},     {1015, "LOADFAILED"},
      {1016, "RO"},    {1019, "BEFORESHUTDOWN"}, {1020, "CANCELSHUTDOWN"},
      {1021, "BR"},    {1022, "RCANCEL"}, {1023, "REN"},   {2002, "SPR"},
      {2003, "SPL"}};
  auto found = names.find(code);
  return found != names.end() ? found->second : std::to_string(code);
}

// Bit 30 carries the view and the lower 30 bits the tab index: 0x40000001 becomes "s1", 1 becomes
// "m1". A negative position means the buffer was not found and must be caught before the shift.
std::string position(long long pos) {
  if (pos < 0) return "-";
  return ((pos >> 30) != 0 ? "s" : "m") + std::to_string(pos & 0x3FFFFFFF);
}

std::string lastComponent(const std::string& path) {
  return path.substr(path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1);
}

struct Heard {
  int view = -1;
  int index = -1;  // the current view's active tab
  long long pos = -1;
  long long second = -1;
  bool known = false;  // pos and path were asked
  std::string path;
};

// "notified CODE SOURCE [view V] [pos P Q path PATH] [status S]"
Heard parse(const std::string& line) {
  Heard heard;
  std::string text = line.substr(0, line.find('\n'));
  // The path comes last and may hold spaces, as "new 1" does, so it is cut off before the rest is
  // split into words.
  std::size_t pathAt = text.find(" path ");
  if (pathAt != std::string::npos) {
    heard.path = text.substr(pathAt + 6);
    text.resize(pathAt);
  }
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word == "view") words >> heard.view;
    if (word == "index") words >> heard.index;
    if (word == "pos") {
      words >> heard.pos >> heard.second;
      heard.known = true;
    }
  }
  return heard;
}

}  // namespace

std::string OrderFixture::nameOf(const std::wstring& path) const {
  std::string narrow(path.begin(), path.end());
  narrow = lastComponent(narrow);
  // The length test keeps compare() from starting before the string and leaves a bare ".txt"
  // whole. A path ending in "\a.txt" gives "a", while "new 1" stays as it is.
  if (narrow.size() > 4 && narrow.compare(narrow.size() - 4, 4, ".txt") == 0) narrow.resize(narrow.size() - 4);
  return narrow;
}

void OrderFixture::nameDocuments() {
  for (int v : {mainView, secondView}) {
    for (BufferId id : host().tabs(v)) {
      if (const Document* doc = host().document(id)) names_[id] = nameOf(doc->path);
    }
  }
}

std::vector<std::string> OrderFixture::rendered() {
  std::vector<std::string> lines;
  for (const std::string& output : log().outputs()) {
    if (output.rfind("notified ", 0) == 0) lines.push_back(output);
  }
  const auto& heard = host().notifications();
  // A mismatch does not stop the rendering; the loops below run to the shorter length, so the row
  // still shows the lines it has.
  EXPECT_EQ(lines.size(), heard.size()) << "the plugin heard other notifications than were sent";
  // A buffer first heard of without its path (the read-only flag of a file being opened comes
  // before its BO) takes the name a later notification tells.
  for (std::size_t i = 0; i < heard.size() && i < lines.size(); ++i) {
    const Heard h = parse(lines[i]);
    if (h.known && h.path != "-") {
      // emplace() keeps a name already stored, unlike the assignment in nameDocuments(), so a
      // buffer named before the operation is not renamed by it.
      names_.emplace(heard[i].idFrom, nameOf(std::wstring(h.path.begin(), h.path.end())));
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < heard.size() && i < lines.size(); ++i) {
    const Notification& n = heard[i];
    const Heard h = parse(lines[i]);
    std::string code = codeName(n.code);
    std::string text = code;
    if (n.code == npp::SCN_SAVEPOINTLEFT || n.code == npp::SCN_SAVEPOINTREACHED) {
      text += n.hwndFrom == host().view(mainView)     ? " main"
              : n.hwndFrom == host().view(secondView) ? " second"
              : n.hwndFrom == host().scratchWindow()  ? " scratch"
                                                      : " other";
      if (n.idFrom != 0) text += " id " + std::to_string(n.idFrom);
      out.push_back(text);
      continue;
    }
    if (n.code == editor::readOnlyChanged) {
      // This has to come before the window test below, which would take the buffer id in hwndFrom
      // for another window.
      auto buffer = reinterpret_cast<BufferId>(n.hwndFrom);
      text += " " + (names_.count(buffer) != 0 ? names_[buffer] : std::string("?")) + " " +
              std::to_string(n.idFrom);
      out.push_back(text);
      continue;
    }
    if (n.hwndFrom != host().window()) text += " from another window";
    if (n.idFrom == 0) {
      out.push_back(text);
      continue;
    }
    text += " " + (names_.count(n.idFrom) != 0 ? names_[n.idFrom] : std::string("?"));
    if (code == "BO" || code == "FO" || code == "BC" || code == "FC") {
      text += " @" + position(h.pos);
      // A clone at main 1 and second 0 gives "@m1/s0"; a document in one view gives the same
      // position twice and is shown once.
      if (h.second != h.pos) text += "/" + position(h.second);
      if (code == "FO") text += std::string(" shown=") + (h.view == 1 ? "s" : "m") + std::to_string(h.index);
    } else if (code == "BA") {
      text += h.view == 1 ? " cur=s" : " cur=m";
    } else if (code == "BS" || code == "SAVED" || code == "BR" || code == "REN" || code == "RCANCEL") {
      text += " " + lastComponent(h.path);
    }
    if (h.known && h.path == "-") text += " freed";
    out.push_back(text);
  }
  return out;
}

// The test framework takes only letters, digits and underscores here, so other characters are
// dropped and start a new capital: "move: the usual case" becomes "MoveTheUsualCase".
std::string rowName(const testing::TestParamInfo<Row>& info) {
  std::string name;
  bool upper = true;
  for (const char* c = info.param.name; *c != 0; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

void twoByTwo(OrderFixture& t) {
  Host& h = t.host();
  for (const wchar_t* stem : {L"a", L"b", L"c", L"d"}) t.open(stem);
  h.moveToOtherView(t.id(L"d"), mainView);  // second [d], current
  h.clickTab(mainView, 2);                   // main [a b c], c active
  h.moveToOtherView(t.id(L"c"), mainView);  // second [d c]
  h.clickTab(mainView, 1);                   // main [a b], b active, current
}

}  // namespace quorvel::standin::ordertest
