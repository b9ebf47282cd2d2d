// The stand-in host's story model: text, formats per unit, paragraphs and tags.
#include "hostsim/Stories.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "hostsim/Host.h"

namespace hostsim {

namespace {

// The unit that ends a paragraph; ParagraphAt counts it as the last unit of the paragraph it ends.
constexpr char16_t kParagraphEnd = 13;

std::string_view BytesOf(const void* p, size_t n) { return std::string_view(static_cast<const char*>(p), n); }

// Equal formats hash equally because operator== compares the same record bytes and style sheet
// that are hashed here; unequal formats may still collide, and Intern settles that by comparing.
size_t HashOf(const CharFormat& f) {
  return std::hash<std::string_view>{}(BytesOf(&f.record, sizeof f.record)) ^ size_t(f.styleSheet);
}

size_t HashOf(const ParaFormat& f) {
  // Tabs are hashed as raw bytes, so the hash follows every byte of every tab, as the byte
  // comparison in operator== does.
  const size_t tabs = std::hash<std::string_view>{}(BytesOf(f.tabs.data(), f.tabs.size() * sizeof f.tabs[0]));
  return std::hash<std::string_view>{}(BytesOf(&f.record, sizeof f.record)) ^ tabs * 31 ^ size_t(f.styleSheet) ^
         (size_t(f.outlineLevel) << 8);
}

// The number of a format, added when the story has no equal one; found by its hash, as a host
// finds a format among many.
template <typename T>
uint32_t Intern(std::vector<T>& formats, std::unordered_multimap<size_t, uint32_t>& byHash, const T& f) {
  // The index is rebuilt whenever its size no longer matches the list. A new story's lists hold
  // one default format but its index is empty, so the first Intern hashes format 0 before
  // searching.
  if (byHash.size() != formats.size()) {
    byHash.clear();
    for (size_t i = 0; i < formats.size(); ++i) byHash.emplace(HashOf(formats[i]), uint32_t(i));
  }
  const size_t hash = HashOf(f);
  // Only formats with the same hash are compared. A format already present returns its old number,
  // so a list never holds two equal formats, and equal numbers can be taken to mean equal formats.
  for (auto [it, end] = byHash.equal_range(hash); it != end; ++it)
    if (formats[it->second] == f) return it->second;
  // New formats go at the end, so numbers already stored in charFormat and paraFormat stay valid.
  formats.push_back(f);
  byHash.emplace(hash, uint32_t(formats.size() - 1));
  return uint32_t(formats.size() - 1);
}

bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

}  // namespace

bool CharFormat::operator==(const CharFormat& o) const {
  return styleSheet == o.styleSheet && SameBytes(&record, &o.record, sizeof record);
}

bool ParaFormat::operator==(const ParaFormat& o) const {
  return styleSheet == o.styleSheet && outlineLevel == o.outlineLevel && SameBytes(&record, &o.record, sizeof record) &&
         tabs.size() == o.tabs.size() &&
         (tabs.empty() || SameBytes(tabs.data(), o.tabs.data(), tabs.size() * sizeof tabs[0]));
}

// Formats are interned to be written: the text's formatting changes.
uint32_t HostStory::InternChar(const CharFormat& f) {
  // The revision changes even when an equal format already exists and no format is added.
  ++revision;
  return Intern(charFormats, charFormatsByHash, f);
}

uint32_t HostStory::InternPara(const ParaFormat& f) {
  ++revision;
  return Intern(paraFormats, paraFormatsByHash, f);
}

// Gives [start, end) of the paragraph holding p, with end past its paragraph-end unit: for text
// "ab", end, "cd", p = 1 gives [0, 3) and p = 5 gives [3, 5).
void HostStory::ParagraphAt(int32_t p, int32_t* start, int32_t* end) const {
  const int32_t n = length();
  p = std::clamp(p, 0, n);
  // A position at the end of text that has no final paragraph end belongs to the last paragraph;
  // after a final paragraph end it names the empty paragraph [n, n).
  if (p == n && n > 0 && text[size_t(n - 1)] != kParagraphEnd) p = n - 1;
  int32_t s = p;
  while (s > 0 && text[size_t(s - 1)] != kParagraphEnd) --s;
  int32_t e = p;
  while (e < n && text[size_t(e)] != kParagraphEnd) ++e;
  *start = s;
  *end = e < n ? e + 1 : n;
}

// Needs 0 <= p <= length. The unit before p lends its format, so an insertion at a word's end
// continues that word's format; at p = 0 the first unit's format is used.
uint32_t HostStory::CharFormatForInsert(int32_t p) const {
  if (text.empty()) return emptyChar;
  return charFormat[size_t(p > 0 ? p - 1 : 0)];
}

// The unit at p lends its paragraph format, or the last unit when p is the length, since new units
// join the paragraph they are put into.
uint32_t HostStory::ParaFormatForInsert(int32_t p) const {
  if (text.empty()) return emptyPara;
  return paraFormat[size_t(p < length() ? p : length() - 1)];
}

void HostStory::Insert(int32_t p, std::u16string_view units, int32_t tag) {
  // Formats are read before the insertion, while p still names the units around the insertion
  // point.
  const uint32_t c = CharFormatForInsert(p);
  const uint32_t para = ParaFormatForInsert(p);
  const size_t at = size_t(p);
  ++revision;
  // The four per-unit arrays grow together, so each stays exactly as long as the text.
  text.insert(at, units.begin(), units.end());
  charFormat.insert(at, units.size(), c);
  paraFormat.insert(at, units.size(), para);
  tags.insert(at, units.size(), tag);
  selectionStart = selectionEnd = p + int32_t(units.size());
  ShiftAnchors(p, int32_t(units.size()), p);
}

uint64_t HostStory::UnitsMoved() const {
  return text.unitsMoved() + charFormat.unitsMoved() + paraFormat.unitsMoved() + tags.unitsMoved();
}

void HostStory::Erase(int32_t start, int32_t end) {
  // Deleting the whole text keeps the first unit's formats as the empty story's, so the next
  // insertion takes them; the end > 0 check keeps front() off an empty array.
  if (start == 0 && end == length() && end > 0) {
    emptyChar = charFormat.front();
    emptyPara = paraFormat.front();
  }
  ++revision;
  text.erase(size_t(start), size_t(end));
  charFormat.erase(size_t(start), size_t(end));
  paraFormat.erase(size_t(start), size_t(end));
  tags.erase(size_t(start), size_t(end));
  selectionStart = selectionEnd = start;
  ShiftAnchors(start, start - end, end);
  // Erasing a paragraph end joins two paragraphs; this gives the joined paragraph the format of
  // its first unit.
  NormaliseParagraphs(start, start);
}

// For each paragraph from the one holding start to the first one reaching end, every unit takes
// the format of the paragraph's first unit; with start equal to end only one paragraph is touched.
void HostStory::NormaliseParagraphs(int32_t start, int32_t end) {
  ++revision;
  int32_t s = 0;
  int32_t e = 0;
  ParagraphAt(start, &s, &e);
  // An empty final paragraph starts at the length and is skipped.
  while (s < length()) {
    std::fill(paraFormat.begin() + s, paraFormat.begin() + e, paraFormat[size_t(s)]);
    if (e >= end) break;
    s = e;
    ParagraphAt(s, &s, &e);
  }
}

HostStory* StoryModel::ForBox(int32_t box, bool create) {
  auto it = storyOfBox_.find(box);
  // A box already mapped returns its story whatever create is.
  if (it != storyOfBox_.end()) return ById(it->second);
  if (!create) return nullptr;
  Host& host = Host::Current();
  HostBox* b = host.boxes().BoxById(box);
  // Only boxes with text content get a story; any other box gives null.
  if (b == nullptr || b->record.contentKind != hostapi::kContentText) return nullptr;
  HostStory s;
  s.id = next_++;
  const HostDocument* doc = host.documents().current();
  // The box's own document is used first, then the current document, then 0.
  s.document = b->document != 0 ? b->document : doc != nullptr ? doc->ref : 0;
  s.boxes.push_back(box);
  // Format 0 of each list is the model's default; the hash indexes stay empty until Intern
  // rebuilds them.
  s.charFormats.push_back(defaultChar_);
  s.paraFormats.push_back(defaultPara_);
  storyOfBox_[box] = s.id;
  return &(stories_[s.id] = std::move(s));
}

HostStory* StoryModel::ById(int32_t id) {
  auto it = stories_.find(id);
  return it == stories_.end() ? nullptr : &it->second;
}

void StoryModel::CopyStory(int32_t fromBox, int32_t toBox, int32_t documentRef) {
  const HostStory* original = ForBox(fromBox, false);
  // A source box without a story is not given one, and a target box that already has a story keeps
  // it.
  if (original == nullptr || storyOfBox_.count(toBox) != 0) return;
  // The copy takes the text, formats, tags and hash indexes as they stand.
  HostStory copy = *original;
  copy.id = next_++;
  copy.document = documentRef;
  copy.boxes = {toBox};
  copy.selectionStart = copy.selectionEnd = 0;
  copy.anchoredBoxes.clear();  // the original's anchored boxes stay anchored in it
  copy.droppedAnchors.clear();
  storyOfBox_[toBox] = copy.id;
  stories_[copy.id] = std::move(copy);
}

void StoryModel::RemoveBox(int32_t box) {
  auto it = storyOfBox_.find(box);
  if (it == storyOfBox_.end()) return;
  HostStory* s = ById(it->second);
  // Only the box's entry goes at once; the story stays until its last box is removed.
  storyOfBox_.erase(it);
  if (s == nullptr) return;
  std::erase(s->boxes, box);
  if (s->boxes.empty()) stories_.erase(s->id);
}

void StoryModel::RemoveDocument(int32_t documentRef) {
  // Box entries are removed first because the test looks stories up through ById; entries whose
  // story is already gone are dropped as well.
  std::erase_if(storyOfBox_, [&](const auto& entry) {
    const HostStory* s = ById(entry.second);
    return s == nullptr || s->document == documentRef;
  });
  std::erase_if(stories_, [&](const auto& entry) { return entry.second.document == documentRef; });
}

std::vector<const HostStory*> StoryModel::OfDocument(int32_t documentRef) const {
  std::vector<const HostStory*> out;
  // Stories come in the map's order, and the saved document numbers them from 1 in this order.
  for (const auto& [id, s] : stories_)
    if (s.document == documentRef) out.push_back(&s);
  return out;
}

}  // namespace hostsim
