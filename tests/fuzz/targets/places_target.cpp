// The places file: whatever its bytes, the panel's load ends with a usable book of at most a
// thousand places (an unusable file kept aside, not half read), and a book written and read
// again is the same book, in the same order.
#include "fuzz_support.h"
#include "targets.h"

#include "memory_files.h"
#include "sync/places_file.h"

namespace quorvel::fuzz {
namespace {

constexpr const char* placesPath = "C:\\config\\Quorvel\\Coffers-places.json";

}  // namespace

void placesFile(std::string_view input) {
  const QuietLog quiet;
  const std::optional<PlacesBook> parsed = parsePlacesText(input);
  if (parsed) {
    require(parsed->size() <= PlacesBook::capacity, "more places than the capacity");
    for (const RememberedPlace& place : parsed->places()) {
      require(!place.path.empty() && !place.folders.empty(), "a place without path or folder");
      require(parsed->find(place.path) == &place, "a path listed twice");
    }
    const std::string text = placesText(*parsed);
    const std::optional<PlacesBook> again = parsePlacesText(text);
    require(again.has_value(), "a written book does not read back");
    require(again->places() == parsed->places(), "a written book reads back otherwise");
    require(placesText(*again) == text, "a book is written otherwise the second time");
  }

  fakes::MemoryFiles files;
  files.put(placesPath, std::string(input));
  loadPlaces(placesPath);
  const bool keptAside = files.files.count(std::string(placesPath) + ".bad") != 0;
  require(keptAside == !parsed, parsed ? "a usable file was kept aside" : "a damaged file stayed");
  require(parsed ? placesBook().places() == parsed->places() : placesBook().empty(),
          "the load does not hold what the text holds");
  resetPlaces();
}

}  // namespace quorvel::fuzz
