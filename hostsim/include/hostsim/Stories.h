// The stand-in host's stories: the text of text boxes, in UTF-16 units, with a character format
// and a paragraph format for every unit, tags on units (special characters and the plug-in's
// markers) and one selection per story. Boxes of a chain share a story.
//
// Formats are kept once per story and referred to by number from each unit, so that a long text
// of few formats stays small. A paragraph is the units up to and including a 13 (or to the end);
// its format is the one of its first unit, and every unit of a paragraph refers to it.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "hostapi/TextRecords.h"

namespace hostsim {

class Host;

// A sequence of units with a gap at the place of the last insertion or erasure, as a host's text
// store keeps a story: an edit moves only the units between the gap and its place, so edits made
// at increasing positions (as a pass over a story makes them) cost the story's length once, not
// once per edit. Reads and writes of single units and of ranges go through the index.
template <typename T>
class GapArray {
  template <bool Const>
  class Iter {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const T*, T*>;
    using reference = std::conditional_t<Const, const T&, T&>;
    using Owner = std::conditional_t<Const, const GapArray, GapArray>;

    Iter() = default;
    Iter(Owner* owner, difference_type i) : owner_(owner), i_(i) {}
    template <bool C = Const>
      requires C
    Iter(const Iter<false>& other) : owner_(other.owner_), i_(other.i_) {}  // a const one from a plain one

    reference operator*() const { return (*owner_)[size_t(i_)]; }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return (*owner_)[size_t(i_ + n)]; }
    Iter& operator++() { return *this += 1; }
    Iter operator++(int) {
      Iter before = *this;
      ++i_;
      return before;
    }
    Iter& operator--() { return *this -= 1; }
    Iter operator--(int) {
      Iter before = *this;
      --i_;
      return before;
    }
    Iter& operator+=(difference_type n) {
      i_ += n;
      return *this;
    }
    Iter& operator-=(difference_type n) {
      i_ -= n;
      return *this;
    }
    friend Iter operator+(Iter it, difference_type n) { return it += n; }
    friend Iter operator+(difference_type n, Iter it) { return it += n; }
    friend Iter operator-(Iter it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iter& a, const Iter& b) { return a.i_ - b.i_; }
    friend bool operator==(const Iter& a, const Iter& b) { return a.i_ == b.i_; }
    friend std::strong_ordering operator<=>(const Iter& a, const Iter& b) { return a.i_ <=> b.i_; }

   private:
    template <bool>
    friend class Iter;
    Owner* owner_ = nullptr;
    difference_type i_ = 0;
  };

 public:
  using value_type = T;
  using size_type = size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  size_t size() const { return data_.size() - (gapEnd_ - gapStart_); }
  bool empty() const { return size() == 0; }
  T& operator[](size_t i) { return data_[i < gapStart_ ? i : i + (gapEnd_ - gapStart_)]; }
  const T& operator[](size_t i) const { return data_[i < gapStart_ ? i : i + (gapEnd_ - gapStart_)]; }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, std::ptrdiff_t(size())); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, std::ptrdiff_t(size())); }

  // n copies of value before unit `at` (at most size()).
  void insert(size_t at, size_t n, const T& value) {
    OpenGap(at, n);
    std::fill(data_.begin() + std::ptrdiff_t(gapStart_), data_.begin() + std::ptrdiff_t(gapStart_ + n), value);
    gapStart_ += n;
  }
  // The units [first, last) before unit `at`.
  template <std::input_iterator It>
  void insert(size_t at, It first, It last) {
    const auto n = size_t(std::distance(first, last));
    OpenGap(at, n);
    std::copy(first, last, data_.begin() + std::ptrdiff_t(gapStart_));
    gapStart_ += n;
  }
  void push_back(const T& value) { insert(size(), 1, value); }
  void append(const GapArray& other) { insert(size(), other.begin(), other.end()); }
  // Removes the units [start, end).
  void erase(size_t start, size_t end) {
    MoveGap(start);
    gapEnd_ += end - start;
  }

  // All the units, in one piece.
  std::basic_string<T> str() const
    requires std::is_same_v<T, char16_t>
  {
    std::basic_string<T> out(data_.begin(), data_.begin() + std::ptrdiff_t(gapStart_));
    out.append(data_.begin() + std::ptrdiff_t(gapEnd_), data_.end());
    return out;
  }

  // Units copied by the edits so far: by moving the gap, and into a larger store when it is full.
  uint64_t unitsMoved() const { return moved_; }

  friend bool operator==(const GapArray& a, const GapArray& b) { return std::ranges::equal(a, b); }
  friend bool operator==(const GapArray& a, const std::vector<T>& b) { return std::ranges::equal(a, b); }

 private:
  // The gap starts at `at` and holds at least n units.
  void OpenGap(size_t at, size_t n) {
    if (gapEnd_ - gapStart_ >= n) {
      MoveGap(at);
      return;
    }
    const size_t length = size();
    const size_t room = std::max({n, length, size_t(16)});
    std::vector<T> grown(length + room);
    std::copy(begin(), begin() + std::ptrdiff_t(at), grown.begin());
    std::copy(begin() + std::ptrdiff_t(at), end(), grown.begin() + std::ptrdiff_t(at + room));
    moved_ += length;
    data_ = std::move(grown);
    gapStart_ = at;
    gapEnd_ = at + room;
  }
  void MoveGap(size_t at) {
    if (at < gapStart_) {
      const size_t n = gapStart_ - at;
      std::move_backward(data_.begin() + std::ptrdiff_t(at), data_.begin() + std::ptrdiff_t(gapStart_),
                         data_.begin() + std::ptrdiff_t(gapEnd_));
      gapStart_ -= n;
      gapEnd_ -= n;
      moved_ += n;
    } else if (at > gapStart_) {
      const size_t n = at - gapStart_;
      std::move(data_.begin() + std::ptrdiff_t(gapEnd_), data_.begin() + std::ptrdiff_t(gapEnd_ + n),
                data_.begin() + std::ptrdiff_t(gapStart_));
      gapStart_ += n;
      gapEnd_ += n;
      moved_ += n;
    }
  }

  std::vector<T> data_;  // the units before the gap, the gap, the units after it
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
  uint64_t moved_ = 0;
};

inline bool operator==(const GapArray<char16_t>& a, std::u16string_view b) { return std::ranges::equal(a, b); }

// A character format: the host's character record and the character style sheet (index + 1, 0
// for none).
struct CharFormat {
  hostapi::HostCharRecord record{};
  int32_t styleSheet = 0;
  bool operator==(const CharFormat& o) const;
};

// A paragraph format: the host's paragraph record (kept in the host-9 layout on both hosts), the
// paragraph style sheet (index + 1, 0 for none) and the tabs.
struct ParaFormat {
  hostapi::HostParaRecord record{};
  int32_t styleSheet = 0;
  std::vector<hostapi::HostTabRecord> tabs;
  int32_t outlineLevel = 0;  // 0 to 8, of a paragraph in an outline style's list
  bool operator==(const ParaFormat& o) const;
};

struct HostStory {
  int32_t id = 0;
  int32_t document = 0;        // reference of the document it belongs to
  std::vector<int32_t> boxes;  // in chain order
  GapArray<char16_t> text;
  GapArray<uint32_t> charFormat;  // per unit, index into charFormats
  GapArray<uint32_t> paraFormat;  // per unit, index into paraFormats
  GapArray<int32_t> tags;         // per unit, 0 for none
  std::vector<CharFormat> charFormats;
  std::vector<ParaFormat> paraFormats;
  // The formats by their hashes, as InternChar and InternPara find them (made again when the
  // formats were changed otherwise).
  std::unordered_multimap<size_t, uint32_t> charFormatsByHash;
  std::unordered_multimap<size_t, uint32_t> paraFormatsByHash;
  uint32_t emptyChar = 0;  // the formats the first unit of an empty story takes
  uint32_t emptyPara = 0;
  int32_t selectionStart = 0;
  int32_t selectionEnd = 0;
  bool overflow = false;  // the text does not fit its boxes (set when the host composes it)
  // Boxes anchored in the text (each at its HostBox::anchorPosition, a unit U+FFFC), and those
  // whose unit an edit removed, which the host deletes.
  std::vector<int32_t> anchoredBoxes;
  std::vector<int32_t> droppedAnchors;
  // Grows with every change of the text, its formats or its tags (the composer sets the text
  // again only after one).
  uint64_t revision = 0;

  int32_t length() const { return int32_t(text.size()); }
  uint32_t InternChar(const CharFormat& f);
  uint32_t InternPara(const ParaFormat& f);
  // The paragraph [start, end) that holds position p (the last paragraph for p = length).
  void ParagraphAt(int32_t p, int32_t* start, int32_t* end) const;
  // The character format an insertion at p takes, and the paragraph format.
  uint32_t CharFormatForInsert(int32_t p) const;
  uint32_t ParaFormatForInsert(int32_t p) const;

  void Insert(int32_t p, std::u16string_view units, int32_t tag);
  // Units the edits of the text and its per-unit arrays have copied so far.
  uint64_t UnitsMoved() const;
  void Erase(int32_t start, int32_t end);
  // Moves the anchors at or after p by delta; an erase of [p, end) drops the anchors in it.
  void ShiftAnchors(int32_t p, int32_t delta, int32_t end);
  // Gives every unit of each paragraph its first unit's paragraph format.
  void NormaliseParagraphs(int32_t start, int32_t end);
};

class StoryModel {
 public:
  // The story of a text box, made (empty, with the default formats) when the box has none and
  // create is set; none for an unknown box or one that holds no text.
  HostStory* ForBox(int32_t box, bool create);
  HostStory* ById(int32_t id);
  // A copy of a box (a master page's box on a document page) gets a story of its own with the
  // original's text and formatting; nothing for a box without a story.
  void CopyStory(int32_t fromBox, int32_t toBox, int32_t documentRef);
  // Links the text of `from` on into `to`: to's chain and text join from's story after it. 0, or
  // kErrBadParam when to's story is from's.
  int32_t LinkBoxes(int32_t from, int32_t to);
  // A box joins the end of another box's chain, leaving its own story (a copy of that story).
  void JoinChain(int32_t box, int32_t chainBox);
  // Boxes that show copies of one text (copies of one chain's boxes, in the chain's order) form
  // one chain with the first box's story, in that order; the others leave their own stories.
  void FormChain(const std::vector<int32_t>& boxes);
  // The box no longer exists: it leaves its story, and a story without boxes goes.
  void RemoveBox(int32_t box);
  // The document is closed: its stories go.
  void RemoveDocument(int32_t documentRef);
  // Stories of a document in the order they were made.
  std::vector<const HostStory*> OfDocument(int32_t documentRef) const;
  size_t count() const { return stories_.size(); }

  // Story ids lie in a range of their own, never taken for box ids.
  static constexpr int32_t kIdBase = 0x60000000;

  // The formats a new story starts with; they depend on the host version.
  void SetDefaults(CharFormat c, ParaFormat p) {
    defaultChar_ = std::move(c);
    defaultPara_ = std::move(p);
  }

 private:
  std::map<int32_t, HostStory> stories_;
  std::map<int32_t, int32_t> storyOfBox_;
  int32_t next_ = kIdBase + 1;
  CharFormat defaultChar_;
  ParaFormat defaultPara_;
};

// The stories of a document as the saved document shows them (an array made on write,
// hostsim/JsonWriter.h: the stories must last until it is written).
nlohmann::json StoriesJson(Host& host, int32_t documentRef);
// The saved number of a box's story, null for a box without one.
nlohmann::json SavedStoryOfBox(Host& host, int32_t documentRef, int32_t box);

// While one lives (around the saving of one document, whose stories do not change meanwhile),
// SavedStoryOfBox answers for that document from a map of box to story number made at its first
// use, instead of walking the document's stories for each box.
class SavedStoryNumbers {
 public:
  SavedStoryNumbers(Host* host, int32_t documentRef);
  ~SavedStoryNumbers();
  SavedStoryNumbers(const SavedStoryNumbers&) = delete;
  SavedStoryNumbers& operator=(const SavedStoryNumbers&) = delete;

  // The map's answer when it serves this host and document, none otherwise.
  std::optional<nlohmann::json> Find(const Host& host, int32_t documentRef, int32_t box);

 private:
  Host* host_;
  int32_t documentRef_;
  SavedStoryNumbers* outer_;
  bool made_ = false;
  std::map<int32_t, int32_t> numbers_;
};

}  // namespace hostsim
