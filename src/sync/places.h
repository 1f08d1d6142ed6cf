// Where closed documents sat in the tree, so that a document opened again can go back to its
// folder: for each path the chain of folder names from the root down and the name of the node
// in front of it, the most recently closed first, at most `capacity` of them. Paths compare
// byte for byte, as the tree's own lookups compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

struct RememberedPlace {
  std::string path;
  // The folder names from the root's child down to the folder that held the document; never
  // empty (a document closed in the root itself has no place to remember).
  std::vector<std::string> folders;
  // The name of the node (document or folder) right in front of it in that folder; none when
  // it was the folder's first node.
  std::optional<std::string> after;
  // Which folder of this run's tree held it, whatever it is called or wherever it goes later:
  // the folder's node key, 0 until the place is matched to the tree. Never stored, and no part
  // of what makes two places equal.
  std::uint64_t folderKey = 0;
  // The node key of the node in front of it, so that of two neighbours of one name the right one
  // counts while the run lasts; 0 when none or unknown. Never stored either.
  std::uint64_t afterKey = 0;

  bool operator==(const RememberedPlace& other) const {
    return path == other.path && folders == other.folders && after == other.after;
  }
};

class PlacesBook {
 public:
  static constexpr std::size_t capacity = 1000;

  PlacesBook() = default;
  // The index points into the list, so a copy has to build its own.
  PlacesBook(const PlacesBook& other);
  PlacesBook& operator=(const PlacesBook& other);
  PlacesBook(PlacesBook&&) noexcept = default;
  PlacesBook& operator=(PlacesBook&&) noexcept = default;

  // The place becomes the most recently closed one, replacing what the path had; past the
  // capacity the least recently closed place goes.
  void remember(RememberedPlace place);
  // True when the path had a place.
  bool forget(const std::string& path);
  // The path's place, taken out of the book.
  std::optional<RememberedPlace> take(const std::string& path);
  const RememberedPlace* find(const std::string& path) const;
  // Hands each place to revise, most recent first, which may change anything but its path and
  // answers false for a place to forget. Answers how many were forgotten.
  std::size_t revise(const std::function<bool(RememberedPlace&)>& revise);

  std::size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  void clear();
  // Most recently closed first.
  const std::list<RememberedPlace>& places() const { return recent_; }

 private:
  void rebuildIndex();

  std::list<RememberedPlace> recent_;  // most recently closed first
  std::unordered_map<std::string, std::list<RememberedPlace>::iterator> index_;
};

// The places file's text: an object whose "places" array lists the places most recently closed
// first, each with "path", "folders" and, when there was a node in front, "after"; four-space
// indentation, keys sorted, CR LF line ends, as the storage file is written.
std::string placesText(const PlacesBook& book);

// The book a places file's text holds, or nothing when the text is not JSON or anything in it
// has the wrong type (a file that is not what the plugin wrote is not trusted in part). An empty
// text is an empty book. Of a path listed twice the first (more recent) place counts; past the
// capacity the least recent ones are left out.
std::optional<PlacesBook> parsePlacesText(std::string_view text);

}  // namespace quorvel
