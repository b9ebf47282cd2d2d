// The story tests' fixture: documents of styles and stories in each container format and data
// order, converted by the read driver (host document, colours, style sheets), then one story
// read into a box of the stand-in host and the story as the saved document shows it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ReadInDesign/Stories.h"
#include "framework/Encodings.h"
#include "hostsim/Text.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "stories/StoryFixture.h"
#include "styles/StyleFixture.h"

namespace vorn::test {

struct DocumentKind {
  FixtureFormat format;
  ByteOrder order;
  int32_t major;
};

constexpr DocumentKind kDocumentKinds[] = {
    {FixtureFormat::kPaged, ByteOrder::kLittle, 5},
    {FixtureFormat::kPaged, ByteOrder::kBig, 4},
    {FixtureFormat::kOld, ByteOrder::kBig, 3},
};

inline std::string DocumentKindName(const ::testing::TestParamInfo<DocumentKind>& info) {
  const DocumentKind& k = info.param;
  return std::string(k.format == FixtureFormat::kPaged ? "Paged" : "Old") +
         (k.order == ByteOrder::kLittle ? "Little" : "Big") + std::to_string(k.major);
}

// A document of styles (a "[No paragraph style]" and a "[No character style]" first) with
// stories.
struct StoryDoc {
  explicit StoryDoc(const DocumentKind& kind, const std::vector<AttrValue>& defaults = TextBasics(12))
      : doc(kind.major, kind.order, kind.format), stories(doc) {
    doc.SetDefaults(defaults);
    noParagraphStyle = doc.AddStyle(true, {"[No paragraph style]"});
    noCharacterStyle = doc.AddStyle(false, {"[No character style]"});
  }

  // A text variable of the workspace's list: its name, an empty format (four zero bytes in
  // documents from version 4 on, as real files have it) and its kind.
  int32_t Variable(const std::string& name, int32_t kind) {
    const int32_t uid = doc.NextUid();
    const FixtureData empty = doc.model.major >= 4 ? FixtureData().I32(0) : doc.Name("");
    doc.model.Add(uid, 51892).Attr(10429, FixtureData().Append(doc.Name(name)).Append(empty).I32(kind));
    return uid;
  }

  // The inline object of a variable's place in the text.
  int32_t Reference(const std::string& name) {
    const int32_t uid = doc.NextUid();
    doc.model.Add(uid, 51812).Attr(4107, doc.Name(name));
    return uid;
  }

  StyleDocument doc;
  StoryWriter stories;
  int32_t noParagraphStyle = 0;
  int32_t noCharacterStyle = 0;
};

// A story document whose workspace lists the None swatch and a process colour "Deep Red".
struct ColouredStoryDoc {
  static constexpr int32_t kNoneSwatchClass = 28171;
  static constexpr int32_t kColourSwatchClass = 7941;

  ColouredStoryDoc() : doc(kDocumentKinds[0]) {
    DocumentFixture& d = doc.doc;
    none = d.NextUid();
    red = d.NextUid();
    d.model.Add(none, kNoneSwatchClass).Attr(279, FixtureData().I32(0)).Attr(7984, d.Name("None"));
    d.model.Add(red, kColourSwatchClass)
        .Attr(7945, FixtureData().I32(0).I32(0))
        .Attr(7952, FixtureData().Append(d.Name("Deep Red")).I32(15).I32(0).I32(0).I32(7937))
        .Attr(7937, FixtureData().I32(6).I16(4).F64(0).F64(100).F64(100).F64(20));
    d.Workspace().Attr(7938, FixtureData().UidList({none, red}));
  }
  StoryDoc doc;
  int32_t none = 0, red = 0;
};

// A text box of the stand-in host's current document.
inline int32_t NewTextBox(hostsim::Host& host) {
  hostsim::HostBox& b = host.boxes().AddBox();
  b.record.contentKind = hostapi::kContentText;
  const hostsim::HostDocument* doc = host.documents().current();
  b.document = doc != nullptr ? doc->ref : 0;
  return b.id;
}

inline std::u16string Units(const nlohmann::json& text) {
  return hostsim::Utf8ToUtf16(text.get<std::string>());
}

// A story of two paragraphs ("ab") per attribute list: first, for each list, one under a paragraph
// style of its own that sets the list (named `prefix` and the list's index), then, for each list,
// one under "[No paragraph style]" with the list as the paragraph's own attributes.
inline int32_t StyledAndOwnParagraphs(StoryDoc& doc, const std::string& prefix,
                                      const std::vector<std::vector<AttrValue>>& lists) {
  std::u16string text;
  std::vector<FormatRunSpec> styled, own;
  for (size_t i = 0; i < lists.size(); ++i) {
    styled.push_back({3, doc.doc.AddStyle(true, {prefix + std::to_string(i), 0, 0, lists[i]}), {}});
    own.push_back({3, doc.noParagraphStyle, lists[i]});
    text += u"ab\r";
  }
  text += text;
  styled.insert(styled.end(), own.begin(), own.end());
  return doc.stories.Add(
      {{{Text(text)}}, {styled}, {{{int32_t(text.size()), doc.noCharacterStyle, {}}}}, {}, {}});
}

class StoryTest : public ReadDriverTest {
 protected:
  // Converts the document, reads the story into a new box of the host document and answers the
  // saved story of that box.
  nlohmann::json ReadInto(StoryDoc& doc, int32_t story, ConversionContext** out = nullptr,
                          int32_t* boxOut = nullptr) {
    int16_t status = 0;
    ConversionContext& ctx = Convert(doc.doc.Bytes(), &status);
    EXPECT_EQ(status, 0);
    TextRecFromCString(&ctx, &ctx.fileRecord.name, "C:\\Documents\\Doc.indd", 0);
    if (out != nullptr) *out = &ctx;
    const int32_t box = NewTextBox(host_->host());
    if (boxOut != nullptr) *boxOut = box;
    ReadStory(&ctx, story, box);
    return SavedStoryOf(box);
  }

  // The attributes of the saved document's paragraph style sheet of that name, null when it has none.
  nlohmann::json ParagraphSheetAttributes(const std::string& name) {
    auto& docs = host_->host().documents();
    const nlohmann::json saved = docs.DocumentJson(*docs.documents().back());
    for (const auto& sheet : saved["paragraphStyles"]) {
      if (sheet["name"] == name) return sheet["attributes"];
    }
    return nullptr;
  }

  nlohmann::json SavedStoryOf(int32_t box) {
    auto& docs = host_->host().documents();
    const nlohmann::json saved = docs.DocumentJson(*docs.documents().back());
    const nlohmann::json number = hostsim::SavedStoryOfBox(host_->host(), docs.documents().back()->ref, box);
    for (const auto& s : saved["stories"]) {
      if (s["id"] == number) return s;
    }
    return nlohmann::json{{"text", ""},
                          {"paragraphs", nlohmann::json::array()},
                          {"specialCharacters", nlohmann::json::array()}};
  }
};

}  // namespace vorn::test
