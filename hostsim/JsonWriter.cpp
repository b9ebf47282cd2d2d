/*
 * Lets a JSON tree carry arrays whose elements are produced only while the tree is written.
 * ArrayMadeOnWrite stores the producer in the innermost JsonMakers scope open on this thread and
 * returns a binary placeholder holding that scope's serial and the producer's index; with no scope
 * open, it runs the producer at once. WriteJson walks the tree with Writer: parts with no
 * placeholder go out as dump's text, and each placeholder's producer is taken from its scope and
 * its elements are written one at a time as they are handed over. MadeWhole instead expands every
 * placeholder into a plain array. A producer can be taken only once, and only while its scope is
 * still open on the same thread.
 */
#include "hostsim/JsonWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace hostsim {

namespace {

using nlohmann::json;

// A placeholder is a binary value (a saved document holds none: JSON text cannot) of this
// subtype, whose bytes are its scope's serial and the maker's index.
constexpr uint64_t kPlaceholderSubtype = 0x4D616465;  // "Made"
// A serial followed by an index; a binary value of any other size is not a placeholder.
constexpr size_t kPlaceholderBytes = 2 * sizeof(uint64_t);

// Top of a per-thread stack of open scopes, linked outward through outer_; it stays correct only
// when scopes close in the reverse order they opened, as nested locals do.
thread_local JsonMakers* gInnermost = nullptr;
// Serials only grow on a thread, so a later scope on this thread does not take the serial of a
// closed one.
thread_local uint64_t gNextSerial = 1;

// Copies serial and index out of a placeholder's bytes; returns false and leaves both untouched
// for any other value.
bool ReadPlaceholder(const json& j, uint64_t* serial, uint64_t* index) {
  if (!j.is_binary()) return false;
  const json::binary_t& b = j.get_binary();
  if (!b.has_subtype() || b.subtype() != kPlaceholderSubtype || b.size() != kPlaceholderBytes) return false;
  std::memcpy(serial, b.data(), sizeof *serial);
  std::memcpy(index, b.data() + sizeof *serial, sizeof *index);
  return true;
}

JsonArrayMaker TakeOrThrow(const json& j) {
  JsonArrayMaker make = JsonMakers::Take(j);
  // Take returns null both when no open scope has the serial and when the producer was already
  // taken, because taking leaves null in its slot.
  if (!make) throw std::logic_error("an array made on write outside its scope, or made twice");
  return make;
}

// Depth-first search that stops at the first placeholder; Write calls it again at each structured
// level, so nested holders are scanned more than once.
bool HoldsMadeOnWrite(const json& j) {
  if (IsMadeOnWrite(j)) return true;
  if (!j.is_structured()) return false;
  for (const json& v : j)
    if (HoldsMadeOnWrite(v)) return true;
  return false;
}

class Writer {
 public:
  // A negative indent is treated as 0. Dump then still breaks lines but does not indent, which
  // matches the holder code.
  Writer(std::ostream& out, int indent, const JsonPartObserver& observe)
      : out_(out), indent_(indent < 0 ? 0 : size_t(indent)), observe_(observe) {}

  // Three cases: a placeholder, a part with no placeholder anywhere inside it (written whole), or
  // a structure that holds one (written member by member).
  void Write(const json& j, size_t current) {
    if (IsMadeOnWrite(j)) {
      WriteMade(j, current);
    } else if (!j.is_structured() || !HoldsMadeOnWrite(j)) {
      WholePart(j, current);
    } else {
      WriteHolder(j, current);
    }
  }

 private:
  // A part without arrays made on write, as dump writes it at this depth: dump's own text with
  // every line after the first moved in (a line end in dump's text is always its own: strings
  // write theirs escaped).
  void WholePart(const json& j, size_t current) {
    // The observer sees only parts that are written whole, before their text is written; holders
    // and made arrays are never passed to it.
    if (observe_) observe_(j);
    const std::string text = j.dump(int(indent_));
    size_t from = 0;
    // Example: with indent 2 at current 4, dump gives "{\n  \"a\": 1\n}"; the two later lines get
    // 4 more blanks, so the closing brace lines up under the key that opened the part.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
      out_.write(text.data() + from, std::streamsize(end + 1 - from));
      Pad(current);
      from = end + 1;
    }
    out_.write(text.data() + from, std::streamsize(text.size() - from));
  }

  void Pad(size_t n) {
    static const std::string kBlanks(64, ' ');
    // Writes at most 64 blanks at a time, so any depth is padded without building a string.
    for (; n > 0; n -= std::min(n, kBlanks.size()))
      out_.write(kBlanks.data(), std::streamsize(std::min(n, kBlanks.size())));
  }

  // An array or object that holds an array made on write (never empty).
  void WriteHolder(const json& j, size_t current) {
    // Never empty, because HoldsMadeOnWrite found a placeholder somewhere inside it.
    const bool object = j.is_object();
    out_ << (object ? "{\n" : "[\n");
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!first) out_ << ",\n";
      first = false;
      Pad(current + indent_);
      // The key is escaped by dumping it as a JSON string.
      if (object) out_ << json(it.key()).dump() << ": ";
      Write(it.value(), current + indent_);
    }
    out_ << '\n';
    Pad(current);
    out_ << (object ? '}' : ']');
  }

  void WriteMade(const json& j, size_t current) {
    // Taking uses up the producer, so writing the same tree a second time throws from TakeOrThrow.
    const JsonArrayMaker make = TakeOrThrow(j);
    bool any = false;
    // Each element is written as soon as it arrives; the "[" waits for the first element so that
    // an empty producer gives "[]". Elements may hold placeholders themselves.
    make([&](json&& element) {
      out_ << (any ? ",\n" : "[\n");
      any = true;
      Pad(current + indent_);
      Write(element, current + indent_);
    });
    if (!any) {
      out_ << "[]";
      return;
    }
    out_ << '\n';
    Pad(current);
    out_ << ']';
  }

  std::ostream& out_;
  size_t indent_;
  const JsonPartObserver& observe_;
};

}  // namespace

// Takes the next serial and becomes innermost, remembering the scope it hides.
JsonMakers::JsonMakers() : serial_(gNextSerial++), outer_(gInnermost) { gInnermost = this; }

// Uncovers the outer scope again; placeholders of this scope stop resolving, and untaken producers
// are destroyed with makers_.
JsonMakers::~JsonMakers() { gInnermost = outer_; }

// The index is the producer's position in makers_, which only grows, so earlier placeholders keep
// pointing at their own producers.
json JsonMakers::Keep(JsonArrayMaker make) {
  const uint64_t index = makers_.size();
  makers_.push_back(std::move(make));
  std::vector<uint8_t> bytes(kPlaceholderBytes);
  std::memcpy(bytes.data(), &serial_, sizeof serial_);
  std::memcpy(bytes.data() + sizeof serial_, &index, sizeof index);
  return json::binary(std::move(bytes), kPlaceholderSubtype);
}

JsonArrayMaker JsonMakers::Take(const json& placeholder) {
  uint64_t serial = 0, index = 0;
  if (!ReadPlaceholder(placeholder, &serial, &index)) return nullptr;
  // Searches outward from the innermost scope, so a placeholder from any scope still open
  // resolves, not only one from the innermost.
  for (JsonMakers* scope = gInnermost; scope != nullptr; scope = scope->outer_) {
    if (scope->serial_ != serial) continue;
    if (index >= scope->makers_.size()) return nullptr;
    // Leaves null in the slot so that a second Take of the same placeholder returns null.
    return std::exchange(scope->makers_[size_t(index)], nullptr);
  }
  return nullptr;
}

bool IsMadeOnWrite(const json& j) {
  uint64_t serial = 0, index = 0;
  return ReadPlaceholder(j, &serial, &index);
}

// With no open scope the producer runs now; each element goes through MadeWhole, which expands any
// placeholder the element holds.
json ArrayMadeOnWrite(JsonArrayMaker make) {
  if (gInnermost != nullptr) return gInnermost->Keep(std::move(make));
  json whole = json::array();
  make([&whole](json&& element) { whole.push_back(MadeWhole(std::move(element))); });
  return whole;
}

// Replaces placeholders recursively, taking each producer, so this throws for a closed scope or a
// producer that was already used; members are moved in place.
json MadeWhole(json j) {
  if (IsMadeOnWrite(j)) {
    const JsonArrayMaker make = TakeOrThrow(j);
    json whole = json::array();
    make([&whole](json&& element) { whole.push_back(MadeWhole(std::move(element))); });
    return whole;
  }
  if (j.is_structured())
    for (auto it = j.begin(); it != j.end(); ++it) it.value() = MadeWhole(std::move(it.value()));
  return j;
}

void WriteJson(std::ostream& out, const json& j, int indent, const JsonPartObserver& observe) {
  Writer(out, indent, observe).Write(j, 0);
}

}  // namespace hostsim
