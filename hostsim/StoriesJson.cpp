// The saved form of a document's stories: text, paragraphs and character runs with their style
// sheets and attributes, the tagged units, the boxes in chain order.
#include <memory>

#include "LayoutModel.h"
#include "StoryRecords.h"
#include "Text.h"
#include "hostsim/Host.h"
#include "hostsim/JsonWriter.h"

namespace hostsim {

namespace {

// What a tagged unit is, by its tag.
nlohmann::json SpecialCharacterJson(int32_t position, int32_t tag) {
  // Each tagged unit is written as its own entry at its position in the text.
  nlohmann::json j{{"position", position}};
  switch (tag) {
    case hostapi::kSpecialNextBoxPage:
      j["kind"] = "nextBoxPageNumber";
      break;
    case hostapi::kSpecialCurrentPage:
      j["kind"] = "currentPageNumber";
      break;
    case hostapi::kSpecialPreviousBoxPage:
      j["kind"] = "previousBoxPageNumber";
      break;
    default:
      // Tags whose high 16 bits equal kGlyphTag are glyphs, as InsertGlyph packs them; the low 16
      // bits are the glyph number, so glyph 65 is written as kind "glyph" with glyph 65.
      if ((tag & int32_t(0xFFFF0000)) == hostapi::kGlyphTag) {
        j["kind"] = "glyph";
        j["glyph"] = tag & 0xFFFF;
      } else {
        // Any other nonzero tag is written as four-character code text.
        j["kind"] = "tag";
        j["tag"] = FourCCText(uint32_t(tag));
      }
      break;
  }
  return j;
}

// The story's arrays are made as the saved document is written (JsonWriter.h).
nlohmann::json ParagraphsJson(const HostStory& s) {
  return ArrayMadeOnWrite([&s](const JsonElementSink& add) {
    // Each pass asks ParagraphAt for the paragraph at start, which leaves start unchanged and sets
    // end past the paragraph-end unit; the empty paragraph after a final paragraph end starts at
    // the length and is not written.
    for (int32_t start = 0, end = 0; start < s.length(); start = end) {
      s.ParagraphAt(start, &start, &end);
      // The first unit's format stands for the paragraph, since NormaliseParagraphs and
      // ChangeParaFormats give every unit of a paragraph the same one.
      const ParaFormat& f = s.paraFormats[s.paraFormat[size_t(start)]];
      add({{"start", start},
           {"length", end - start},
           {"style", StyleSheetName(s.document, hostapi::kAssetParaStyleSheet, f.styleSheet)},
           {"attributes", ParaFormatJson(s.document, f)}});
    }
  });
}

nlohmann::json CharacterRunsJson(const HostStory& s) {
  return ArrayMadeOnWrite([&s](const JsonElementSink& add) {
    for (int32_t start = 0; start < s.length();) {
      const uint32_t format = s.charFormat[size_t(start)];
      // A run grows while the format number stays the same; because formats are interned, equal
      // numbers mean equal formats, so numbers [2, 2, 5] give runs (0, 2) and (2, 1).
      int32_t end = start + 1;
      while (end < s.length() && s.charFormat[size_t(end)] == format) ++end;
      const CharFormat& f = s.charFormats[format];
      add({{"start", start},
           {"length", end - start},
           {"style", StyleSheetName(s.document, hostapi::kAssetCharStyleSheet, f.styleSheet)},
           {"attributes", CharFormatJson(s.document, f)}});
      start = end;
    }
  });
}

// The boxes of a story by their saved numbers (boxes not in a spread are left out).
nlohmann::json BoxNumbers(const HostStory& s, const std::map<int32_t, int32_t>& saved) {
  nlohmann::json out = nlohmann::json::array();
  // Boxes keep the story's chain order.
  for (int32_t box : s.boxes) {
    auto it = saved.find(box);
    if (it != saved.end()) out.push_back(it->second);
  }
  return out;
}

nlohmann::json StoryJson(const HostStory& s, int32_t number, const std::map<int32_t, int32_t>& saved,
                         const TextLayout& layout) {
  nlohmann::json specials = ArrayMadeOnWrite([&s](const JsonElementSink& add) {
    for (int32_t p = 0; p < s.length(); ++p)
      if (s.tags[size_t(p)] != 0) add(SpecialCharacterJson(p, s.tags[size_t(p)]));
  });
  return {{"id", number},
          {"boxes", BoxNumbers(s, saved)},
          {"text", Utf16ToUtf8(s.text.str())},
          {"paragraphs", ParagraphsJson(s)},
          {"characterRuns", CharacterRunsJson(s)},
          {"specialCharacters", specials},
          {"lines", layout.LinesJson(s, saved)},
          {"overflow", s.overflow}};
}

}  // namespace

nlohmann::json StoriesJson(Host& host, int32_t documentRef) {
  const HostDocument* doc = host.documents().DocumentByRef(documentRef);
  // The saved document shows the text as the host sets it now.
  host.textLayout().ComposeDocument(host, documentRef);
  // The map is shared into the writer, which runs only when the saved document is written, so the
  // map must outlive this call.
  auto saved = std::make_shared<const std::map<int32_t, int32_t>>(
      doc != nullptr ? SavedBoxIds(*doc) : std::map<int32_t, int32_t>{});
  return ArrayMadeOnWrite([&host, documentRef, saved](const JsonElementSink& add) {
    int32_t number = 0;
    // Story numbers start at 1 in OfDocument order; SavedStoryOfBox counts the same way, so a
    // box's story number matches the "id" written here.
    for (const HostStory* s : host.stories().OfDocument(documentRef))
      add(StoryJson(*s, ++number, *saved, host.textLayout()));
  });
}

namespace {

// The innermost live SavedStoryNumbers. Each one saves the previous on construction and restores
// it on destruction, so they must end in reverse order of creation.
SavedStoryNumbers* activeNumbers = nullptr;

}  // namespace

SavedStoryNumbers::SavedStoryNumbers(Host* host, int32_t documentRef)
    : host_(host), documentRef_(documentRef), outer_(activeNumbers) {
  activeNumbers = this;
}

SavedStoryNumbers::~SavedStoryNumbers() { activeNumbers = outer_; }

std::optional<nlohmann::json> SavedStoryNumbers::Find(const Host& host, int32_t documentRef, int32_t box) {
  // A request for another host or document gives no answer, and SavedStoryOfBox falls back to
  // counting.
  if (&host != host_ || documentRef != documentRef_) return std::nullopt;
  // The box-to-number map is made on the first Find and then kept; stories changed after that are
  // not reflected.
  if (!made_) {
    int32_t number = 0;
    for (const HostStory* s : host_->stories().OfDocument(documentRef_)) {
      ++number;
      for (int32_t b : s->boxes) numbers_.emplace(b, number);  // the first story naming a box keeps it
    }
    made_ = true;
  }
  auto it = numbers_.find(box);
  // A box in no story gives JSON null inside the optional, so the caller returns null without
  // scanning again.
  return it == numbers_.end() ? nlohmann::json(nullptr) : nlohmann::json(it->second);
}

nlohmann::json SavedStoryOfBox(Host& host, int32_t documentRef, int32_t box) {
  if (activeNumbers != nullptr)
    if (std::optional<nlohmann::json> found = activeNumbers->Find(host, documentRef, box)) return *found;
  // Without a matching SavedStoryNumbers each call counts again; the first story naming the box
  // gives its number, as in Find.
  int32_t number = 0;
  for (const HostStory* s : host.stories().OfDocument(documentRef)) {
    ++number;
    if (std::find(s->boxes.begin(), s->boxes.end(), box) != s->boxes.end()) return number;
  }
  return nullptr;
}

}  // namespace hostsim
