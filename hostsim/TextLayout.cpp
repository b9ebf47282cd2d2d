// The stand-in host's text layout: stories handed to their composers (docs/composer.md).
#include "hostsim/TextLayout.h"

#include <algorithm>

#include "LayoutModel.h"
#include "hostsim/Host.h"

namespace hostsim {

namespace {

using hostapi::Fixed;

double Points(Fixed v) { return double(v) / hostapi::kFixedOne; }

// The narrowest word spaces of a justified line, as a fraction of their width.
constexpr double kMinWordSpacing = 0.8;

// The face a character record asks for: its font's family and style, made bold or italic by the
// style bits when the font's own style is not.
CharRun CharRunOf(FontTable& fonts, const CharFormat& f, std::map<int16_t, HostFont>& cache) {
  const hostapi::HostCharRecord& r = f.record;
  CharRun run;
  auto it = cache.find(r.fontId);
  if (it == cache.end()) it = cache.emplace(r.fontId, fonts.FontById(r.fontId).value_or(HostFont{})).first;
  if (!it->second.family.empty()) run.family = it->second.family;
  std::string style = it->second.style.empty() ? "Regular" : it->second.style;
  const bool bold = (r.styleBits & hostapi::kStyleBold) != 0,
             italic = (r.styleBits & hostapi::kStyleItalic) != 0;
  if (bold || italic) style = std::string(bold ? "Bold" : "") + (italic ? "Italic" : "");
  run.style = style;
  run.size = r.size > 0 ? Points(r.size) : 12;
  if ((r.scaleFlags & hostapi::kScaleVertical) == 0 && r.scale > 0) run.horizontalScale = Points(r.scale);
  run.tracking = Points(r.tracking) * 5;  // 1/200 em to thousandths
  run.ligatures = (r.ligatures & 3) != 0;
  return run;
}

TextAlign AlignOf(uint8_t alignment) {
  switch (alignment) {
    case hostapi::kAlignCenter:
      return TextAlign::kCentre;
    case hostapi::kAlignRight:
      return TextAlign::kRight;
    case hostapi::kAlignJustified:
      return TextAlign::kJustify;
    case hostapi::kAlignForced:
      return TextAlign::kJustifyAll;
    default:
      return TextAlign::kLeft;
  }
}

ParaRun ParaRunOf(const ParaFormat& f) {
  const hostapi::HostParaRecord& r = f.record;
  ParaRun run;
  run.align = AlignOf(r.alignment);
  run.leftIndent = Points(r.leftIndent);
  run.rightIndent = Points(r.rightIndent);
  run.firstLineIndent = Points(r.firstLineIndent);
  run.spaceBefore = Points(r.spaceBefore);
  run.spaceAfter = Points(r.spaceAfter);
  for (const hostapi::HostTabRecord& t : f.tabs) run.tabStops.push_back(Points(t.position));
  // Every hyphenation set of the host but 0 hyphenates words by the paragraph's language, and
  // every set justifies with word spacing of 80 % at least (InDesign's defaults: 80 % at least,
  // 100 % desired; the composer widens spaces as far as a line needs).
  run.hyphenate = r.hyphenation != 0;
  run.minWordSpacing = kMinWordSpacing;
  run.language = r.language;
  return run;
}

// The text, characters and paragraphs of a story without its anchored boxes.
StoryContent TextOf(Host& host, const HostStory& s);

}  // namespace

std::vector<InlineObject> InlineObjectsOf(Host& host, const HostStory& s) {
  std::vector<InlineObject> out;
  for (int32_t id : s.anchoredBoxes) {
    const HostBox* b = host.boxes().BoxById(id);
    if (b == nullptr || b->anchorPosition < 0 || b->anchorPosition >= s.length() ||
        s.text[size_t(b->anchorPosition)] != hostapi::kSpecialUnit)
      continue;
    Fixed bounds[4];
    BoxBounds(*b, bounds);
    out.push_back({b->anchorPosition, std::max(0.0, Points(bounds[3]) - Points(bounds[1])),
                   std::max(0.0, Points(bounds[2]) - Points(bounds[0])),
                   (b->record.flags2 & hostapi::kBoxAnchorCustom) != 0});
  }
  std::sort(out.begin(), out.end(),
            [](const InlineObject& a, const InlineObject& b) { return a.position < b.position; });
  return out;
}

StoryContent StoryContentOf(Host& host, const HostStory& s) {
  StoryContent c = TextOf(host, s);
  c.inlineObjects = InlineObjectsOf(host, s);
  return c;
}

namespace {

StoryContent TextOf(Host& host, const HostStory& s) {
  StoryContent c;
  c.text = s.text.str();  // the host's units: the composer knows its new line and "indent here"
  std::map<int16_t, HostFont> fonts;
  std::vector<CharRun> charRuns(s.charFormats.size());
  for (size_t i = 0; i < charRuns.size(); ++i) charRuns[i] = CharRunOf(host.fonts(), s.charFormats[i], fonts);
  uint32_t lastChar = UINT32_MAX, lastPara = UINT32_MAX;
  for (int32_t p = 0; p < s.length(); ++p) {
    const uint32_t cf = s.charFormat[size_t(p)], pf = s.paraFormat[size_t(p)];
    if (pf != lastPara && pf < s.paraFormats.size()) {
      ParaRun para = ParaRunOf(s.paraFormats[pf]);
      para.start = p;
      c.paraRuns.push_back(std::move(para));
    }
    if ((cf != lastChar || pf != lastPara) && cf < charRuns.size()) {
      CharRun run = charRuns[cf];
      run.start = p;
      // The host keeps the leading per paragraph; the composer per character.
      if (pf < s.paraFormats.size()) run.leading = Points(s.paraFormats[pf].record.leading);
      c.charRuns.push_back(std::move(run));
    }
    lastChar = cf;
    lastPara = pf;
  }
  return c;
}

}  // namespace

FrameGeometry FrameOfBox(const HostBox& box) {
  const hostapi::HostBoxRecord& r = box.record;
  Fixed b[4];
  BoxBounds(box, b);
  FrameGeometry g;
  g.width = std::max(0.0, Points(b[3]) - Points(b[1]));
  g.height = std::max(0.0, Points(b[2]) - Points(b[0]));
  g.insetTop = Points(r.insets[0]);
  g.insetLeft = Points(r.insets[1]);
  g.insetBottom = Points(r.insets[2]);
  g.insetRight = Points(r.insets[3]);
  g.columns = std::max<int32_t>(1, r.columns);
  g.gutter = Points(r.gutter);
  return g;
}

void TextLayout::Compose(Host& host, HostStory& story) {
  changed_.erase(story.id);
  StoryLayout& layout = layouts_[story.id];
  if (!layout.composer) layout.composer = std::make_unique<StoryComposer>();
  StoryComposer& composer = *layout.composer;
  // The text is read again only after it changed; the anchored boxes' sizes every time.
  std::vector<InlineObject> objects = InlineObjectsOf(host, story);
  const uint64_t fonts = host.fonts().revision();
  if (!layout.read || layout.revision != story.revision || layout.fonts != fonts) {
    StoryContent content = TextOf(host, story);
    content.inlineObjects = std::move(objects);
    if (!(content == composer.content())) composer.SetContent(std::move(content));
    layout.read = true;
    layout.revision = story.revision;
    layout.fonts = fonts;
    ++contentReads_;
  } else if (!(objects == composer.content().inlineObjects)) {
    StoryContent content = composer.content();
    content.inlineObjects = std::move(objects);
    composer.SetContent(std::move(content));
  }
  std::vector<FrameGeometry> frames;
  frames.reserve(story.boxes.size());
  for (int32_t id : story.boxes) {
    const HostBox* b = host.boxes().BoxById(id);
    frames.push_back(b != nullptr ? FrameOfBox(*b) : FrameGeometry{});
  }
  composer.SetFrames(std::move(frames));
  composer.Compose();
  story.overflow = composer.Overflow();
  ++compositions_;
}

int32_t TextLayout::ComposeChanged(Host& host) {
  int32_t count = 0;
  const std::set<int32_t> changed = std::move(changed_);
  changed_.clear();
  for (int32_t id : changed) {
    if (HostStory* s = host.stories().ById(id)) {
      Compose(host, *s);
      ++count;
    }
  }
  return count;
}

void TextLayout::ComposeDocument(Host& host, int32_t documentRef) {
  // The last composition of every story is kept; a story that went leaves its own.
  std::erase_if(layouts_, [&](const auto& entry) { return host.stories().ById(entry.first) == nullptr; });
  for (const HostStory* s : host.stories().OfDocument(documentRef))
    if (HostStory* story = host.stories().ById(s->id)) Compose(host, *story);
}

std::vector<uint8_t> TextLayout::LineRecords(Host& host, HostStory& story, int32_t box) {
  auto it = layouts_.find(story.id);
  if (it == layouts_.end() || !it->second.composer) {
    Compose(host, story);
    it = layouts_.find(story.id);
  }
  const auto place = std::find(story.boxes.begin(), story.boxes.end(), box);
  if (place == story.boxes.end()) return {};
  return it->second.composer->LineRecords(size_t(place - story.boxes.begin()));
}

std::optional<CharacterPlace> TextLayout::PlaceOf(Host& host, HostStory& story, int32_t box,
                                                  int32_t position) {
  const auto place = std::find(story.boxes.begin(), story.boxes.end(), box);
  if (place == story.boxes.end()) return std::nullopt;
  Compose(host, story);
  return layouts_[story.id].composer->PlaceOf(size_t(place - story.boxes.begin()), position);
}

const StoryComposer* TextLayout::ComposerOf(int32_t story) const {
  auto it = layouts_.find(story);
  return it != layouts_.end() ? it->second.composer.get() : nullptr;
}

nlohmann::json TextLayout::LinesJson(const HostStory& story,
                                     const std::map<int32_t, int32_t>& savedBoxes) const {
  const StoryComposer* composer = ComposerOf(story.id);
  if (composer == nullptr) return nlohmann::json::array();
  // Made as the saved document is written (JsonWriter.h).
  return ArrayMadeOnWrite([composer, &story, &savedBoxes](const JsonElementSink& add) {
    for (const ComposedLine& line : composer->Lines()) {
      nlohmann::json box = nullptr;
      if (size_t(line.frame) < story.boxes.size()) {
        auto it = savedBoxes.find(story.boxes[size_t(line.frame)]);
        if (it != savedBoxes.end()) box = it->second;
      }
      add({{"box", box},
           {"column", line.column},
           {"start", line.first},
           {"length", line.count},
           {"hyphenated", (line.flags & kLineHyphenated) != 0}});
    }
  });
}

}  // namespace hostsim
