/*
 * Turns compact tree text into Coffer trees and back, and supplies the fixture and small helpers
 * the model tests share. A recursive parser fills the file and folder lists, and a matching
 * recursive writer prints them, so a test can state both input and result as text. The fixture
 * works on the global vData: it installs a recording tree view before each test and removes it
 * afterwards.
 */
#include "model_support.h"

#include <algorithm>

#include "host/log.h"

#include <cctype>
#include <stdexcept>

namespace quorvel::test {
namespace {

// A recursive descent reader: every nesting level advances the same position_, so a folder's
// caller resumes right behind what the folder consumed.
class TreeParser {
 public:
  explicit TreeParser(std::string_view text) : text_(text) {}

  void readInto(Coffer& folder) {
    while (true) {
      skipSpaces();
      // The bracket is left unread for the caller. A nested call's caller consumes it through
      // expect, while at the top level a stray one leaves text over, which parseTree rejects.
      if (atEnd() || peek() == ']') return;
      const char kind = next();
      if (kind == 'f') {
        VFile& file = folder.fileList.emplace_back();
        readNumbers(file);
      } else if (kind == 'F') {
        Coffer& sub = folder.folderList.emplace_back();
        readNumbers(sub);
        expect('[');
        // The recursion appends only to the lists of sub, never to the list that holds sub, so the
        // reference stays valid.
        readInto(sub);
        expect(']');
      } else {
        throw std::invalid_argument("bad tree text");
      }
    }
  }

  bool atEnd() const { return position_ >= text_.size(); }

 private:
  void readNumbers(VBase& node) {
    node.order = static_cast<std::int32_t>(readInteger());
    if (!atEnd() && peek() == '@') {
      ++position_;
      node.treeItem = itemHandle(static_cast<std::uintptr_t>(readInteger()));
    }
  }

  // With no digits, as in "f" or "f-", std::stoll throws std::invalid_argument, so a node without
  // a number is rejected too.
  long long readInteger() {
    const std::size_t start = position_;
    if (!atEnd() && peek() == '-') ++position_;
    while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek()))) ++position_;
    return std::stoll(std::string(text_.substr(start, position_ - start)));
  }

  void skipSpaces() {
    while (!atEnd() && peek() == ' ') ++position_;
  }
  char peek() const { return text_[position_]; }
  char next() { return text_[position_++]; }
  void expect(char c) {
    skipSpaces();
    if (atEnd() || next() != c) throw std::invalid_argument("bad tree text");
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

void describeNode(const VBase& node, char kind, std::string& out) {
  // No space at the very start or right after an opening bracket, which gives "F1[f2 f3]" and not
  // "F1[ f2 f3]".
  if (!out.empty() && out.back() != '[') out += ' ';
  out += kind;
  out += std::to_string(node.order);
  if (node.treeItem != nullptr) out += '@' + std::to_string(itemId(node.treeItem));
}

void describeInto(const Coffer& folder, std::string& out) {
  for (const VFile& file : folder.fileList) describeNode(file, 'f', out);
  for (const Coffer& sub : folder.folderList) {
    describeNode(sub, 'F', out);
    out += '[';
    describeInto(sub, out);
    out += ']';
  }
}

}  // namespace

Coffer parseTree(std::string_view text) {
  Coffer root;
  TreeParser parser(text);
  parser.readInto(root);
  if (!parser.atEnd()) throw std::invalid_argument("bad tree text");
  return root;
}

Coffer treeWith(const std::string& name) {
  Coffer root;
  root.order = -1;
  VFile& file = root.fileList.emplace_back();
  file.name = name;
  file.path = "C:\\" + name;
  file.order = 0;
  return root;
}

std::string outlineOf(Coffer& folder) {
  std::string out;
  for (VBase* node : childrenSorted(folder)) {
    if (!out.empty()) out += ' ';
    out += node->name + std::to_string(node->order);
    // The nested call starts with its own empty string, so the first child inside the brackets
    // gets no leading space.
    if (auto* sub = dynamic_cast<Coffer*>(node)) out += '[' + outlineOf(*sub) + ']';
  }
  return out;
}

std::string describeTree(const Coffer& folder) {
  std::string out;
  describeInto(folder, out);
  return out;
}

TreeItem itemHandle(std::uintptr_t id) { return reinterpret_cast<TreeItem>(id); }
std::uintptr_t itemId(TreeItem item) { return reinterpret_cast<std::uintptr_t>(item); }

void numberShuffled(Coffer& folder, std::int32_t& counter, std::mt19937& rng) {
  std::vector<VBase*> children;
  for (VFile& file : folder.fileList) children.push_back(&file);
  for (Coffer& sub : folder.folderList) children.push_back(&sub);
  // Only the pointers are shuffled; the lists in the folder keep their sequence.
  std::shuffle(children.begin(), children.end(), rng);
  for (VBase* child : children) {
    child->order = counter++;
    // The counter is shared by reference, so a folder's contents take the numbers directly after
    // it before the next sibling gets one: F0[f1 f2] is followed by 3.
    if (auto* sub = dynamic_cast<Coffer*>(child)) numberShuffled(*sub, counter, rng);
  }
}

void collectNodes(Coffer& folder, std::vector<VBase*>& out) {
  for (VFile& file : folder.fileList) out.push_back(&file);
  for (Coffer& sub : folder.folderList) {
    out.push_back(&sub);
    collectNodes(sub, out);
  }
}

std::string logLine(std::string_view message) {
  return std::string(logPrefix) + std::string(message) + "\n";
}

void ModelTest::SetUp() {
  vData.rootCoffer = Coffer{};
  vData.treeView = &sink;
}

void ModelTest::TearDown() {
  vData.rootCoffer = Coffer{};
  // The sink is a member of the fixture, so the global pointer must not outlive it.
  vData.treeView = nullptr;
}

void ModelTest::setRoot(std::string_view text, std::int32_t rootOrder) {
  vData.rootCoffer = parseTree(text);
  // Set after the parse, because assigning the parsed tree replaces the whole root, its order
  // included.
  vData.rootCoffer.order = rootOrder;
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace quorvel::test
