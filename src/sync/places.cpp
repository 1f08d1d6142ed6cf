#include "sync/places.h"

#include <nlohmann/json.hpp>

#include "host/text_codec.h"

namespace quorvel {
namespace {

using nlohmann::json;

std::optional<RememberedPlace> placeFromDocument(const json& member) {
  if (!member.is_object()) return std::nullopt;
  RememberedPlace place;
  const auto path = member.find("path");
  if (path == member.end() || !path->is_string()) return std::nullopt;
  place.path = path->get<std::string>();
  if (place.path.empty()) return std::nullopt;
  const auto folders = member.find("folders");
  if (folders == member.end() || !folders->is_array() || folders->empty()) return std::nullopt;
  for (const json& name : *folders) {
    if (!name.is_string()) return std::nullopt;
    place.folders.push_back(name.get<std::string>());
  }
  const auto after = member.find("after");
  if (after != member.end()) {
    if (!after->is_string()) return std::nullopt;
    place.after = after->get<std::string>();
  }
  return place;
}

}  // namespace

PlacesBook::PlacesBook(const PlacesBook& other) : recent_(other.recent_) { rebuildIndex(); }

PlacesBook& PlacesBook::operator=(const PlacesBook& other) {
  if (this != &other) {
    recent_ = other.recent_;
    rebuildIndex();
  }
  return *this;
}

void PlacesBook::rebuildIndex() {
  index_.clear();
  for (auto at = recent_.begin(); at != recent_.end(); ++at) index_.emplace(at->path, at);
}

void PlacesBook::remember(RememberedPlace place) {
  // The path's old node has to go first: emplace leaves an existing key alone, so the index would
  // go on pointing at the older place.
  forget(place.path);
  recent_.push_front(std::move(place));
  index_.emplace(recent_.front().path, recent_.begin());
  while (recent_.size() > capacity) {
    // The key is read from the node, so the index entry goes before the node does.
    index_.erase(recent_.back().path);
    recent_.pop_back();
  }
}

bool PlacesBook::forget(const std::string& path) {
  const auto found = index_.find(path);
  if (found == index_.end()) return false;
  recent_.erase(found->second);
  index_.erase(found);
  return true;
}

std::optional<RememberedPlace> PlacesBook::take(const std::string& path) {
  const auto found = index_.find(path);
  if (found == index_.end()) return std::nullopt;
  // Moving may empty the node's path, so both removals go by iterator and not by key.
  RememberedPlace place = std::move(*found->second);
  recent_.erase(found->second);
  index_.erase(found);
  return place;
}

const RememberedPlace* PlacesBook::find(const std::string& path) const {
  const auto found = index_.find(path);
  return found == index_.end() ? nullptr : &*found->second;
}

std::size_t PlacesBook::revise(const std::function<bool(RememberedPlace&)>& revise) {
  std::size_t forgotten = 0;
  for (auto at = recent_.begin(); at != recent_.end();) {
    if (revise(*at)) {
      ++at;
      continue;
    }
    index_.erase(at->path);
    at = recent_.erase(at);
    ++forgotten;
  }
  return forgotten;
}

void PlacesBook::clear() {
  recent_.clear();
  index_.clear();
}

std::string placesText(const PlacesBook& book) {
  json places = json::array();
  for (const RememberedPlace& place : book.places()) {
    json member = {{"path", place.path}, {"folders", place.folders}};
    // Left out when unset: placeFromDocument() reads a missing key as no neighbour, while a null
    // would be refused as a wrong type.
    if (place.after) member["after"] = *place.after;
    places.push_back(std::move(member));
  }
  // A name that is not UTF-8 cannot come from the editor's paths, but must not make a close throw.
  const json document = {{"places", std::move(places)}};
  return withCrLf(document.dump(4, ' ', false, json::error_handler_t::replace));
}

std::optional<PlacesBook> parsePlacesText(std::string_view text) {
  PlacesBook book;
  if (text.empty()) return book;
  // With exceptions off, a syntax error comes back as a discarded value.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  const auto places = document.find("places");
  // An object without the key counts as an empty book, not as damage.
  if (places == document.end()) return book;
  if (!places->is_array()) return std::nullopt;
  std::vector<RememberedPlace> read;
  for (const json& member : *places) {
    std::optional<RememberedPlace> place = placeFromDocument(member);
    if (!place) return std::nullopt;
    read.push_back(std::move(*place));
  }
  // Listed most recent first: remembered from the least recent on, so that the first of a path
  // stays and the oldest fall out past the capacity.
  for (auto at = read.rbegin(); at != read.rend(); ++at) book.remember(std::move(*at));
  return book;
}

}  // namespace quorvel
