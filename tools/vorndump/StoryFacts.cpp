/*
 * Gathers each story that the spreads' text frames show and reads it once. The reading covers its
 * characters as display text and raw units, its paragraph and character runs with style names and
 * decoded attributes, its inline objects and its run ranges. TakeStoryFacts keys stories by uid,
 * so a story threaded through several frames is read once and collects every frame in walk order.
 * Style names come from the style facts passed in. StoryFactsJson and PrintStoryFacts then render
 * the result.
 */
#include "StoryFacts.h"

#include <cstdio>
#include <iostream>
#include <map>

#include "Common/ReadInDesign/Stories.h"
#include "framework/KVPathText.h"

namespace vorndump {

namespace {

using nlohmann::json;

// A character of the file as the dump shows it.
void AppendCharacter(std::u16string* out, char16_t unit, bool wide) {
  // Units below 32 are special except return (13) and tab (9). Only wide units can also be
  // special: 0xFEFF, 0xFFFC and the private-use range E000 to F8FF. A narrow unit at 32 or above
  // is kept as it is.
  const bool special =
      unit < 32 ? unit != 13 && unit != 9
                : (wide && (unit == 0xFEFF || unit == 0xFFFC)) || (wide && unit >= 0xE000 && unit <= 0xF8FF);
  // A return shows as a pilcrow and a line break, so each paragraph starts a new line of the dump.
  if (unit == 13) {
    *out += u"\u00b6\n";
  } else if (special) {
    char hex[16];
    // For example unit 0xFFFC becomes "<FFFC>", written as ASCII units into the UTF-16 buffer.
    std::snprintf(hex, sizeof hex, "<%X>", unsigned(unit));
    for (const char* c = hex; *c != 0; ++c) *out += char16_t(*c);
  } else {
    *out += unit;
  }
}

// Starts come from adding up run lengths, so runs of 5 and 3 characters start at 0 and 5. Each run
// record starts with the style uid, read first, and the rest of the record is decoded as a
// run-form attribute list. Returning true keeps the walk going.
std::vector<RunFact> Runs(vorn::ConversionContext& ctx, int32_t list, bool paragraph,
                          const std::map<int32_t, std::string>& names) {
  std::vector<RunFact> out;
  int32_t p = 0;
  vorn::ForEachStoryRun(&ctx, list,
                        paragraph ? vorn::StoryRunKind::kParagraph : vorn::StoryRunKind::kCharacter,
                        [&](int32_t characters, vorn::ByteCursor& run) {
                          RunFact r;
                          r.start = p;
                          r.length = characters;
                          r.style = vorn::ReadInt32(ctx, run);
                          auto it = names.find(r.style);
                          if (it != names.end()) r.styleName = it->second;
                          r.attributes = AttributeFacts(ctx, run, vorn::TextAttrListForm::kRun);
                          p += characters;
                          out.push_back(std::move(r));
                          return true;
                        });
  return out;
}

StoryFact TakeStory(vorn::ConversionContext& ctx, int32_t uid, const std::map<int32_t, std::string>& names) {
  StoryFact f;
  f.uid = uid;
  // The record is freed at the end, whether or not it holds story data.
  vorn::AttrRecord* story = vorn::ReadObject(ctx, uid, false);
  const vorn::AttrRecord* data = vorn::FindAttr(story, vorn::kStoryAttr);
  if (vorn::HasAttrData(data)) {
    const vorn::StoryListUids lists = vorn::ReadStoryLists(&ctx, data);
    std::u16string text;
    // damaged is the negation of the walk's result; the text it did deliver is kept.
    f.damaged = !vorn::ForEachStoryCharacter(
        &ctx, lists.text,
        [&](char16_t unit, bool wide, int32_t) {
          // Only narrow returns count as paragraphs. units gets every raw unit, while text gets
          // the display form.
          if (!wide && unit == 13) ++f.paragraphCount;
          AppendCharacter(&text, unit, wide);
          f.units += unit;
        },
        [] {});
    f.text = vorn::PathUnitsToText(text.data(), int32_t(text.size()));
    f.paragraphs = Runs(ctx, lists.paragraphRuns, true, names);
    f.characterRuns = Runs(ctx, lists.characterRuns, false, names);
    // p is the end of the run, so p - 1 is its last character: runs of 4 and 1 with the second
    // marked give position 4. A run whose leading 16-bit value is zero adds no entry but still
    // advances p.
    int32_t p = 0;
    vorn::ForEachStoryRun(
        &ctx, lists.inlines, vorn::StoryRunKind::kInline, [&](int32_t n, vorn::ByteCursor& run) {
          p += n;
          if (vorn::ReadInt16(ctx, run) != 0) {
            const int32_t kind = vorn::ReadInt32(ctx, run);
            f.inlines.push_back({{"position", p - 1}, {"kind", kind}, {"uid", vorn::ReadInt32(ctx, run)}});
          }
          return true;
        });
    p = 0;
    vorn::ForEachStoryRun(
        &ctx, lists.runRanges, vorn::StoryRunKind::kRange, [&](int32_t n, vorn::ByteCursor& run) {
          // The owner is always read. The index is read only when four more bytes remain, else it
          // is 0. start is taken before p moves on.
          const int32_t owner = vorn::ReadInt32(ctx, run);
          const int32_t index = run.Has(4) ? vorn::ReadInt32(ctx, run) : 0;
          f.runRanges.push_back({{"start", p}, {"length", n}, {"owner", owner}, {"index", index}});
          p += n;
          return true;
        });
  }
  vorn::FreeAttrList(story);
  return f;
}

json RunsJson(const std::vector<RunFact>& runs) {
  json out = json::array();
  for (const RunFact& r : runs) {
    out.push_back({{"start", r.start},
                   {"length", r.length},
                   {"style", r.style},
                   {"styleName", r.styleName},
                   {"attributes", AttributesJson(r.attributes)}});
  }
  return out;
}

void PrintRuns(const char* kind, const std::vector<RunFact>& runs) {
  for (const RunFact& r : runs) {
    std::cout << "    " << kind << " " << r.start << "+" << r.length << " style " << r.style << " \""
              << r.styleName << "\"";
    if (!r.attributes.empty()) std::cout << " " << AttributesJson(r.attributes).dump();
    std::cout << "\n";
  }
}

}  // namespace

// Paragraph and character style names go into one map keyed by uid, so a character style with a
// paragraph style's uid replaces its name. seen maps a story uid to its place in out. The first
// frame of a story reads it, and later frames only append their item. Stories come out in the
// order their first frame was met.
std::vector<StoryFact> TakeStoryFacts(vorn::ConversionContext& ctx, const std::vector<SpreadFact>& spreads,
                                      const StyleFacts& styles) {
  std::map<int32_t, std::string> names;
  for (const auto* list : {&styles.paragraphStyles, &styles.characterStyles})
    for (const StyleFact& s : *list) names[s.uid] = s.name;
  std::vector<StoryFact> out;
  std::map<int32_t, size_t> seen;
  for (const SpreadFact& spread : spreads) {
    for (const TextFrameFact& frame : spread.textFrames) {
      auto it = seen.find(frame.story);
      if (it == seen.end()) {
        it = seen.emplace(frame.story, out.size()).first;
        out.push_back(TakeStory(ctx, frame.story, names));
      }
      out[it->second].frames.push_back(frame.item);
    }
  }
  return out;
}

// units is not written; text carries the display form.
json StoryFactsJson(const std::vector<StoryFact>& stories) {
  json out = json::array();
  for (const StoryFact& s : stories) {
    out.push_back({{"uid", s.uid},
                   {"frames", s.frames},
                   {"text", s.text},
                   {"paragraphCount", s.paragraphCount},
                   {"damaged", s.damaged},
                   {"paragraphs", RunsJson(s.paragraphs)},
                   {"characterRuns", RunsJson(s.characterRuns)},
                   {"inlines", s.inlines},
                   {"runRanges", s.runRanges}});
  }
  return out;
}

// Writes to std::cout, unlike PrintItems, which takes a stream.
void PrintStoryFacts(const std::vector<StoryFact>& stories) {
  std::cout << "stories: " << stories.size() << "\n";
  for (const StoryFact& s : stories) {
    std::cout << "  story " << s.uid << ", frames " << json(s.frames).dump() << ", " << s.paragraphCount
              << " paragraphs" << (s.damaged ? ", damaged" : "") << "\n";
    std::cout << "    text: " << s.text << "\n";
    PrintRuns("paragraph", s.paragraphs);
    PrintRuns("characters", s.characterRuns);
    if (!s.inlines.empty()) std::cout << "    inlines " << s.inlines.dump() << "\n";
    if (!s.runRanges.empty()) std::cout << "    run ranges " << s.runRanges.dump() << "\n";
  }
}

}  // namespace vorndump
