// Stories for the story reader's tests: a story object and its five lists (text, paragraph runs,
// character runs, inline objects, run ranges), each a list object whose attribute 609 names
// block objects of runs, written in either container format (paged runs carry their length; old
// runs follow one another) and either data order; text frames that show a story, with their
// content, frame and thread objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "readdriver/DocumentFixture.h"
#include "styles/StyleFixture.h"

namespace vorn::test {

constexpr int32_t kStoryClassId = 513;
constexpr int32_t kTextFrameObjectClass = 551;

// One piece of a text run: its units, 16-bit or one-byte; count overrides the header's count.
struct Piece {
  bool wide = false;
  std::u16string units;
  int32_t count = -1;
};
inline Piece Bytes(std::u16string_view units) { return {false, std::u16string(units), -1}; }
inline Piece Wide(std::u16string_view units) { return {true, std::u16string(units), -1}; }

// A text run: its pieces, and its character count (-1: the pieces' units).
struct TextRunSpec {
  std::vector<Piece> pieces;
  int32_t characters = -1;
};

// A paragraph or character run.
struct FormatRunSpec {
  int32_t characters = 0;
  int32_t style = 0;
  std::vector<AttrValue> attrs;
};

struct RangeRunSpec {
  int32_t characters = 0;
  int32_t owner = 0;  // 0: the story
  int32_t index = 0;
};

struct InlineRunSpec {
  int32_t characters = 0;
  int32_t kind = 0;  // 0: no object
  int32_t uid = 0;
};

// A story's lists, each as blocks of runs (one block unless more are given).
struct StorySpec {
  std::vector<std::vector<TextRunSpec>> text;
  std::vector<std::vector<FormatRunSpec>> paragraphs;
  std::vector<std::vector<FormatRunSpec>> characters;
  std::vector<std::vector<InlineRunSpec>> inlines;
  std::vector<std::vector<RangeRunSpec>> ranges;  // none: the story has no run-range list
};

// One-byte units of a text, with 13 for "\r".
inline TextRunSpec Text(std::u16string_view text) { return {{Bytes(text)}, -1}; }

class StoryWriter {
 public:
  explicit StoryWriter(DocumentFixture& doc) : doc_(doc) {}

  // The story object and its lists; answers the story's uid.
  int32_t Add(const StorySpec& spec) {
    const int32_t story = doc_.NextUid();
    const int32_t paragraphs = List(566, spec.paragraphs, [&](FixtureData& d, const FormatRunSpec& r) {
      Run(d, r.characters, FormatRun(r, true));
    });
    const int32_t characters = List(565, spec.characters, [&](FixtureData& d, const FormatRunSpec& r) {
      Run(d, r.characters, FormatRun(r, false));
    });
    const int32_t text = List(564, spec.text, [&](FixtureData& d, const TextRunSpec& r) {
      Run(d, r.characters >= 0 ? r.characters : Units(r), TextRun(r));
    });
    const int32_t inlines = List(520, spec.inlines, [&](FixtureData& d, const InlineRunSpec& r) {
      FixtureData body;
      body.I16(r.kind != 0 ? 1 : 0);
      if (r.kind != 0) body.I32(r.kind).I32(r.uid);
      Run(d, r.characters, body);
    });
    const bool ranged = !spec.ranges.empty();
    const int32_t ranges =
        ranged ? List(675, spec.ranges,
                      [&](FixtureData& d, const RangeRunSpec& r) {
                        Run(d, r.characters,
                            FixtureData().I32(r.owner != 0 ? r.owner : story).I32(r.index).I32(0));
                      })
               : 0;
    const bool paged = doc_.model.format == FixtureFormat::kPaged;
    FixtureData data;
    data.I32(5)
        .I16(1)
        .I32(paragraphs)
        .I32(ranged ? (paged ? 7 : 4) : 3)
        .I32(characters)
        .I32(text)
        .I32(inlines);
    if (ranged) data.I32(ranges);
    data.I32(0).I32(0);
    doc_.model.Add(story, kStoryClassId).Attr(547, data);
    return story;
  }

  // A text frame item's content (class 611) and frame object for one frame of a chain: call
  // it for each frame uid the chain lists (the item's content list names the answer).
  int32_t FrameContent(int32_t frameUid, int32_t thread) {
    const int32_t content = doc_.NextUid();
    doc_.model.Add(content, 611).Attr(347, FixtureData().I32(0).I32(0).I32(1).I32(frameUid));
    doc_.model.Add(frameUid, kTextFrameObjectClass).Attr(544, FixtureData().I32(thread));
    return content;
  }

  // The thread object of a chain: the story and the frame uids in order.
  int32_t Thread(int32_t story, const std::vector<int32_t>& frames) {
    const int32_t thread = doc_.NextUid();
    FixtureData d;
    if (doc_.model.format != FixtureFormat::kPaged) d.I16(0);
    d.I32(story).I32(int32_t(frames.size()));
    for (int32_t f : frames) d.I32(f);
    doc_.model.Add(thread, 548).Attr(517, d);
    return thread;
  }

 private:
  static int32_t Units(const TextRunSpec& r) {
    int32_t n = 0;
    for (const Piece& p : r.pieces) n += int32_t(p.units.size());
    return n;
  }

  static FixtureData TextRun(const TextRunSpec& r) {
    FixtureData d;
    for (const Piece& p : r.pieces) {
      const int32_t count = p.count >= 0 ? p.count : int32_t(p.units.size());
      d.I16(int16_t((p.wide ? 0x8000 : 0x4000) | (count & 0x1FF)));
      for (char16_t u : p.units) {
        if (p.wide) {
          d.I16(int16_t(u));
        } else {
          d.U8(uint8_t(u));
        }
      }
    }
    return d;
  }

  // Style uid, the groups, and for paragraph runs the paragraph lengths real files end them with.
  static FixtureData FormatRun(const FormatRunSpec& r, bool paragraph) {
    FixtureData d;
    d.I32(r.style).I16(int16_t(r.attrs.size()));
    for (const AttrValue& v : r.attrs)
      d.I32(v.attrId).I16(int16_t(8 + v.type)).I16(1).I32(v.valueId).I16(v.type).Append(v.value);
    if (paragraph) d.I16(1).I32(r.characters);
    return d;
  }

  // One run: paged runs start with their length in bytes, old ones with their character count.
  void Run(FixtureData& block, int32_t characters, const FixtureData& body) {
    if (doc_.model.format == FixtureFormat::kPaged) block.I32(int32_t(4 + body.size()));
    block.I32(characters).Append(body);
  }

  template <typename Run, typename Fn>
  int32_t List(int32_t classId, const std::vector<std::vector<Run>>& blocks, Fn&& writeRun) {
    const int32_t list = doc_.NextUid();
    FixtureData entries;
    entries.I16(int16_t(blocks.size()));
    for (const std::vector<Run>& runs : blocks) {
      const int32_t block = doc_.NextUid();
      FixtureData d;
      d.I32(0x200).I32(list).I16(int16_t(runs.size()));
      for (const Run& r : runs) writeRun(d, r);
      d.I32(0).I32(0).I32(0);
      doc_.model.Add(block, 51736).Attr(610, d);
      entries.I32(0).I32(block);
    }
    doc_.model.Add(list, classId).Attr(609, entries);
    return list;
  }

  DocumentFixture& doc_;
};

}  // namespace vorn::test
