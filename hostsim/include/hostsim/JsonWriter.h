// Large JSON documents written as they are made. A part of a tree may be an array whose elements
// are made only when the array is written (ArrayMadeOnWrite): the writer asks for them one at a
// time, writes each and lets it go, so that a saved document never stands whole in memory, as a
// tree or as text. The same tree made whole (MadeWhole) is the value the writer writes, and the
// writer's bytes are those of nlohmann's dump with the same indent.
//
// An array made on write runs its maker while the writer (or MadeWhole) comes to it: what the
// maker reads must still be there then. Arrays made on write belong to the JsonMakers scope that
// was open when they were made and must be written or made whole while it is open; without an
// open scope ArrayMadeOnWrite makes the array at once.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

namespace hostsim {

using JsonElementSink = std::function<void(nlohmann::json&&)>;
using JsonArrayMaker = std::function<void(const JsonElementSink& add)>;

// The scope of the arrays made on write (one thread's; scopes nest).
class JsonMakers {
 public:
  JsonMakers();
  ~JsonMakers();
  JsonMakers(const JsonMakers&) = delete;
  JsonMakers& operator=(const JsonMakers&) = delete;

  // Keeps a maker; answers the placeholder that stands for its array.
  nlohmann::json Keep(JsonArrayMaker make);
  // The maker a placeholder of this scope or an outer one stands for, taken out (each runs once);
  // null when it is not one of theirs or was taken before.
  static JsonArrayMaker Take(const nlohmann::json& placeholder);

 private:
  uint64_t serial_;
  JsonMakers* outer_;
  std::vector<JsonArrayMaker> makers_;
};

// An array whose elements `make` gives to its sink, one at a time, when the array is written.
nlohmann::json ArrayMadeOnWrite(JsonArrayMaker make);
bool IsMadeOnWrite(const nlohmann::json& j);

// The tree with every array made on write made (its elements' own such arrays too).
nlohmann::json MadeWhole(nlohmann::json j);

// Writes the tree as nlohmann's dump(indent) would write it made whole, making the arrays made on
// write as it comes to them. `observe` (when given) sees every part that is written whole: every
// value of the tree lies in exactly one such part, or is an array or object that holds an array
// made on write. Errors are nlohmann's (a text that is not UTF-8 throws, as dump does).
using JsonPartObserver = std::function<void(const nlohmann::json& part)>;
void WriteJson(std::ostream& out, const nlohmann::json& j, int indent, const JsonPartObserver& observe = {});

}  // namespace hostsim
