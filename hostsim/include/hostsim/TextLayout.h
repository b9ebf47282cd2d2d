// The stand-in host's text layout: every story is set by a StoryComposer of its own through the
// chain of its text boxes (their sizes, insets, columns and gutters as the box records give
// them), with the story's text, character and paragraph formats. Stories are composed when the
// plug-in asks (a range marked changed and recomposition asked for, a document recalculated)
// and before a document is saved; the last composition gives each box's line records and each
// story's overflow. Rules: docs/composer.md.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "hostsim/Composer.h"

namespace hostsim {

class Host;
struct HostStory;

class TextLayout {
 public:
  // The story is set again at the next recomposition of changed stories.
  void MarkChanged(int32_t story) { changed_.insert(story); }
  // Sets the stories marked changed; answers how many.
  int32_t ComposeChanged(Host& host);
  // Sets every story of a document (the document's reference).
  void ComposeDocument(Host& host, int32_t documentRef);
  // Sets one story from its current text and boxes; the story's overflow follows.
  void Compose(Host& host, HostStory& story);
  // The line records of a box of a story as the last composition left them (the story is
  // composed first when it never was).
  std::vector<uint8_t> LineRecords(Host& host, HostStory& story, int32_t box);
  // Where the character at the position stands in a box of the story, after the story was set
  // from its current text and boxes; none when the box does not hold it.
  std::optional<CharacterPlace> PlaceOf(Host& host, HostStory& story, int32_t box, int32_t position);
  // The composer of a story, none when it was never composed.
  const StoryComposer* ComposerOf(int32_t story) const;
  // The lines of a story's last composition as the saved document shows them, its boxes by their
  // saved numbers (boxes not saved: null); empty when the story was never composed. An array
  // made on write (hostsim/JsonWriter.h): the story and the numbers must last until it is written.
  nlohmann::json LinesJson(const HostStory& story, const std::map<int32_t, int32_t>& savedBoxes) const;

  // Compositions whose text had to be read from the story again (its text, formats or the font
  // list changed), and compositions in all.
  int64_t contentReads() const { return contentReads_; }
  int64_t compositions() const { return compositions_; }

 private:
  struct StoryLayout {
    std::unique_ptr<StoryComposer> composer;
    uint64_t revision = 0;  // of the story's text when it was last read
    uint64_t fonts = 0;     // of the font list then
    bool read = false;
  };
  std::map<int32_t, StoryLayout> layouts_;
  std::set<int32_t> changed_;
  int64_t contentReads_ = 0;
  int64_t compositions_ = 0;
};

// The composer's input of a story: the host's new line (7) is a forced line break, character
// formats give fonts (by the host's font list), sizes, scales and tracking, paragraph formats
// alignment, indents, spaces, leading, tabs, hyphenation and language; boxes anchored in the text
// are set as objects of their size.
StoryContent StoryContentOf(Host& host, const HostStory& story);
// The boxes anchored in a story's text as the composer sets them: at their positions, their sizes.
std::vector<InlineObject> InlineObjectsOf(Host& host, const HostStory& story);
// The composer's frame of a text box: its size (from its outline when it has one), insets,
// columns and gutter.
FrameGeometry FrameOfBox(const struct HostBox& box);

}  // namespace hostsim
