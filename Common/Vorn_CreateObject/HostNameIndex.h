// The names the conversion knows to be taken in the host document's lists (colours, character
// and paragraph style sheets), kept in step with what it creates there, so that neither a look-up
// by name nor the retry of a refused name has to read the host's whole list.
//
// The host compares colour and style-sheet names with the ASCII letters folded; so does the
// index. A name the index does not know may still be taken in the host (the host's own colours,
// say): the host's refusal teaches the index, so the index never answers "taken" for a name the
// host would take.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

// The name with the ASCII letters folded to lower case.
std::u16string FoldNameCase(std::u16string_view name);
// " N" in UTF-16.
std::u16string NumberSuffix(int32_t n);

// What the host answered to a name offered by NameRetry.
enum class NameOffer {
  kAccepted,  // the host took the name
  kInUse,     // the host holds that name already
  kRefused,   // refused for another reason: the next number is tried
  kStop,      // refused for a reason no other name changes: the retry ends
};

// Folded names that something of the document other than the host's list holds (the display
// names of its styles, whose style sheets may be still to come): a numbered name never takes one.
using HeldNames = std::unordered_set<std::u16string>;

// The folded names taken in one host list, and per refused name the number its retry goes on
// from (every number below it is taken).
class TakenNames {
 public:
  bool Taken(std::u16string_view name) const;
  void Take(std::u16string_view name);
  // The host no longer holds that name (its holder was renamed).
  void Release(std::u16string_view name);
  void Clear();

  // Offers the name, unless it is known to be taken, and then numbered forms made by
  // numbered(n) for n from 2 (or where the last retry of this name ended), until the host
  // accepts one or last - 1 numbered names were tried (2 to last when none is held): those known
  // to be taken count as tried without asking the host, those held (when given) are passed over
  // uncounted. Answers the name the host took, empty when none. Names the host takes or holds
  // become known as taken.
  std::u16string Offer(std::u16string_view name, int32_t last,
                       const std::function<std::u16string(int32_t)>& numbered,
                       const std::function<NameOffer(const std::u16string&)>& offer,
                       const HeldNames* held = nullptr);

 private:
  // Where a refused name's retry goes on: the next number and the names tried so far.
  struct Resume {
    int32_t number;
    int32_t tried;
  };
  std::unordered_set<std::u16string> taken_;
  std::unordered_map<std::u16string, Resume> nextNumber_;
};

// The style sheets of one kind in the host document's asset space: name to index and back, and
// the folded names for the retry. Built from the host's list once per space, then kept in step
// by the conversion's own changes.
struct StyleSheetNames {
  int32_t space = 0;  // the asset space the index describes; 0 before it is built
  std::unordered_map<std::u16string, int32_t> indexOf;
  std::vector<std::u16string> names;  // by index
  TakenNames taken;

  // The index of the style sheet of exactly that name, -1 when there is none.
  int32_t Find(std::u16string_view name) const;
  // A style sheet of that name now stands at the index (added, or written over another one).
  void Put(int32_t index, const std::u16string& name);
  void Clear();
};

// What one conversion knows of the host document's names.
struct HostNameIndex {
  TakenNames colors;
  StyleSheetNames sheets[2];  // character, paragraph
  HeldNames styles[2];        // the display names of the document's character and paragraph styles
};

}  // namespace vorn
