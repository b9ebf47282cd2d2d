// The stand-in host's stories: the text of text boxes, in UTF-16 units, with a character format
// and a paragraph format for every unit, tags on units (special characters and the plug-in's
// markers) and one selection per story. Boxes of a chain share a story.
//
// Formats are kept once per story and referred to by number from each unit, so that a long text
// of few formats stays small. A paragraph is the units up to and including a 13 (or to the end);
// its format is the one of its first unit, and every unit of a paragraph refers to it.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/TextRecords.h"

namespace hostsim {

class Host;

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
  std::u16string text;
  std::vector<uint32_t> charFormat;  // per unit, index into charFormats
  std::vector<uint32_t> paraFormat;  // per unit, index into paraFormats
  std::vector<int32_t> tags;         // per unit, 0 for none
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

// The stories of a document as the saved document shows them.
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
