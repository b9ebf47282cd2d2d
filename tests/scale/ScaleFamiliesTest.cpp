// The scale families at small sizes, converted whole (every stage, the fixes on) into the stand-in
// host: each family's document makes what it is meant to measure, and n of it (at n and 2n), so
// that the benchmark's sizes count what they say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Common/ErrorReport.h"
#include "Win/Prefs.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "support/scale/ScaleDocuments.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr size_t kBuiltInColours = 6;

class ScaleFamilyConversion : public ReadDriverTest {
 protected:
  void SetUp() override {
    ReadDriverTest::SetUp();
    saved_ = ConversionOptions;
    ConversionOptions.fixTextBoxes = 1;
    ConversionOptions.fixLinkedBoxes = 1;
    ConversionOptions.autoAdjustTables = 1;
  }
  void TearDown() override {
    ConversionOptions = saved_;
    ReadDriverTest::TearDown();
  }

  // Converts the document and answers the host document as it is saved.
  json Converted(const std::vector<uint8_t>& bytes) {
    int16_t status = 0;
    Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    // The host's index of the shapes its boxes' records name agrees with the records.
    EXPECT_TRUE(host_->host().boxes().ShapeIndexInStep());
    auto& docs = host_->host().documents();
    if (docs.documents().empty()) {
      ADD_FAILURE() << "no host document";
      return json::object();
    }
    return docs.DocumentJson(*docs.documents().back());
  }

  static std::vector<json> Boxes(const json& doc, const std::string& kind) {
    std::vector<json> out;
    for (const json& layout : doc["layouts"])
      for (const json& spread : layout["spreads"])
        for (const json& box : spread["boxes"])
          if (box["kind"] == kind) out.push_back(box);
    return out;
  }

  static size_t Paragraphs(const json& doc, bool numbered) {
    size_t n = 0;
    for (const json& story : doc["stories"])
      for (const json& p : story["paragraphs"]) n += !numbered || p["attributes"].contains("numbering") ? 1 : 0;
    return n;
  }

  // Runs the check at the family's small size and at twice that.
  template <typename Check>
  void AtTwoSizes(std::string_view family, Check check) {
    const ScaleFamily* f = FindScaleFamily(family);
    ASSERT_NE(f, nullptr) << family;
    for (int32_t n : {f->small, 2 * f->small}) {
      SCOPED_TRACE(std::string(family) + " at " + std::to_string(n));
      check(n, Converted(f->build(n)));
      host_.reset();  // a fresh host for the next size (the old one unbinds the groups as it goes)
      host_ = std::make_unique<BoundHost>();
    }
  }

  ConversionOptionsRecord saved_{};
};

TEST_F(ScaleFamilyConversion, StylesMakeAHostStyleSheetForEachStyle) {
  AtTwoSizes("styles", [](int32_t n, const json& doc) {
    // Half paragraph and half character styles, beside each kind's "Normal".
    EXPECT_EQ(doc["paragraphStyles"].size(), size_t(n / 2 + 1));
    EXPECT_EQ(doc["characterStyles"].size(), size_t(n / 2 + 1));
  });
}

TEST_F(ScaleFamilyConversion, SwatchesMakeAHostColourEach) {
  AtTwoSizes("swatches", [](int32_t n, const json& doc) {
    EXPECT_EQ(doc["colors"].size(), kBuiltInColours + size_t(n));
    size_t spot = 0;
    for (const json& c : doc["colors"]) spot += c["spot"].get<bool>() ? 1 : 0;
    EXPECT_EQ(spot, size_t(n / 8));
  });
}

TEST_F(ScaleFamilyConversion, CaseVariantsGetColoursOfFourNamesThatDifferOnlyInCase) {
  AtTwoSizes("casenames", [](int32_t n, const json& doc) {
    ASSERT_EQ(doc["colors"].size(), kBuiltInColours + size_t(n));
    std::set<std::string> names, lowered;
    for (size_t i = kBuiltInColours; i < doc["colors"].size(); ++i) {
      std::string name = doc["colors"][i]["name"];
      names.insert(name);
      name = name.substr(0, name.find(' '));  // without the number a refused name gets
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      lowered.insert(name);
    }
    EXPECT_EQ(names.size(), size_t(n));
    EXPECT_EQ(lowered.size(), 4u);
  });
}

TEST_F(ScaleFamilyConversion, ListRunsNumberOrBulletThreeParagraphsEachWithLocalListsUnderAPlainStyle) {
  AtTwoSizes("listruns", [](int32_t n, const json& doc) {
    EXPECT_EQ(Paragraphs(doc, false), size_t(4 * n));
    EXPECT_EQ(Paragraphs(doc, true), size_t(3 * n));
    ASSERT_EQ(doc["paragraphStyles"].size(), 2u);  // "Normal" and the plain "Body"
    EXPECT_FALSE(doc["paragraphStyles"][1]["attributes"].contains("numbering"));
  });
}

TEST_F(ScaleFamilyConversion, OwnListsGiveEachParagraphANumberingStyleOfItsOwn) {
  AtTwoSizes("ownlists", [](int32_t n, const json& doc) {
    EXPECT_EQ(Paragraphs(doc, false), size_t(n));
    EXPECT_EQ(Paragraphs(doc, true), size_t(n));
    std::set<std::string> numbering, lists;
    for (const json& l : doc["lists"])
      if (l["kind"] == "numbering") numbering.insert(l["textBefore"].get<std::string>());
    for (const json& story : doc["stories"])
      for (const json& p : story["paragraphs"]) lists.insert(p["attributes"]["numbering"]["list"].get<std::string>());
    EXPECT_EQ(numbering.size(), size_t(n)) << "a text before the number of its own for each";
    EXPECT_EQ(lists.size(), size_t(n));
    EXPECT_TRUE(numbering.count("Part 1.2.")) << "the second paragraph's";
  });
}

TEST_F(ScaleFamilyConversion, SharedGroupsMakeGroupsOfTheirFrames) {
  AtTwoSizes("groups", [](int32_t, const json& doc) {
    EXPECT_GE(Boxes(doc, "group").size(), 1u);
    EXPECT_GE(Boxes(doc, "none").size(), 2u);
  });
}

TEST_F(ScaleFamilyConversion, SubpathsMakeOneBezierBoxOfThatManyContours) {
  AtTwoSizes("subpaths", [](int32_t n, const json& doc) {
    const std::vector<json> boxes = Boxes(doc, "none");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["shape"], "bezier");
    EXPECT_EQ(boxes[0]["path"]["contours"].size(), size_t(n));
  });
}

TEST_F(ScaleFamilyConversion, TextBoxesEachHoldAStoryOfTheirOwn) {
  AtTwoSizes("boxes", [](int32_t n, const json& doc) {
    const std::vector<json> boxes = Boxes(doc, "text");
    ASSERT_EQ(boxes.size(), size_t(n));
    ASSERT_EQ(doc["stories"].size(), size_t(n));
    std::set<int> stories;
    for (const json& b : boxes) stories.insert(b["story"].get<int>());
    EXPECT_EQ(stories.size(), size_t(n));
    EXPECT_EQ(doc["stories"][0]["text"], "Box 1 has a story of its own.");
  });
}

TEST_F(ScaleFamilyConversion, ParagraphsRunOnInOneNumberedListThroughAChainOfBoxes) {
  AtTwoSizes("paragraphs", [](int32_t n, const json& doc) {
    ASSERT_EQ(doc["stories"].size(), 1u);
    const json& story = doc["stories"][0];
    EXPECT_EQ(story["boxes"].size(), size_t((n + 39) / 40));
    ASSERT_EQ(story["paragraphs"].size(), size_t(n));
    const json& last = story["paragraphs"].back()["attributes"]["numbering"];
    EXPECT_EQ(last["list"], "Numbered");
    EXPECT_EQ(last["startNumber"], n) << "the numbers run on to the last paragraph";
  });
}

TEST_F(ScaleFamilyConversion, TablesHoldTheCellsInTablesOfEightColumns) {
  AtTwoSizes("tables", [](int32_t n, const json& doc) {
    ASSERT_EQ(doc["tables"].size(), 1u);
    EXPECT_EQ(doc["tables"][0]["columns"], 8);
    EXPECT_EQ(doc["tables"][0]["cells"].size(), size_t(n));
  });
  // A table holds at most the cells given: more cells make more tables, each of a story.
  const json doc = Converted(TableCellsDocument(40, 16));
  ASSERT_EQ(doc["tables"].size(), 3u);
  size_t cells = 0;
  for (const json& t : doc["tables"]) cells += t["cells"].size();
  EXPECT_EQ(cells, 40u);
  EXPECT_EQ(doc["tables"][2]["rows"], 1);
  EXPECT_EQ(Boxes(doc, "table").size(), 3u);
}

TEST_F(ScaleFamilyConversion, MissingLinksKeepTheirPreviewsAndAreReported) {
  AtTwoSizes("missinglinks", [this](int32_t n, const json& doc) {
    const std::vector<json> boxes = Boxes(doc, "picture");
    ASSERT_EQ(boxes.size(), size_t(n));
    for (const json& b : boxes) {
      EXPECT_EQ(b["picture"]["linkState"], "missing");
      EXPECT_EQ(b["picture"]["content"]["kind"], "JPEG");
    }
    EXPECT_NE(ErrorListText().find("Linked pictures not found: picture 1.tif, picture 2.tif and " +
                                   std::to_string(n - 2) + " more"),
              std::string::npos);
    ClearErrorList();
  });
}

// The saved document written as it is made is the document made whole, byte for byte.
TEST_F(ScaleFamilyConversion, EveryFamilySavesTheBytesOfItsDocumentMadeWhole) {
  for (const ScaleFamily& f : ScaleFamilies()) {
    SCOPED_TRACE(std::string(f.name));
    Converted(f.build(f.small));
    auto& docs = host_->host().documents();
    ASSERT_FALSE(docs.documents().empty());
    std::ostringstream written;
    docs.WriteDocumentJson(*docs.documents().back(), written);
    EXPECT_EQ(written.str(), docs.DocumentJson(*docs.documents().back()).dump(2) + "\n");
    ClearErrorList();
    host_.reset();
    host_ = std::make_unique<BoundHost>();
  }
}

// Saving holds a part of the document at a time: a document of many megabytes of JSON is written
// with the memory's peak raised by a few megabytes at most (made whole, its tree and its text
// took more than twice its size).
TEST_F(ScaleFamilyConversion, SavingALargeDocumentRaisesThePeakByAFewMegabytes) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps freed memory: the peak counts all the document's parts";
#else
  Converted(FindScaleFamily("paragraphs")->build(6000));
  auto& docs = host_->host().documents();
  ASSERT_FALSE(docs.documents().empty());
  const TempDir dir;
  std::ofstream file(dir.path() / "saved.json", std::ios::binary);
  const PeakMemory peak;
  docs.WriteDocumentJson(*docs.documents().back(), file);
  const size_t growth = peak.GrowthBytes();
  file.close();
  const auto bytes = std::filesystem::file_size(dir.path() / "saved.json");
  constexpr size_t kFewMegabytes = size_t(4) << 20;
  ASSERT_GT(bytes, 3 * kFewMegabytes) << "a document large enough to tell";
  EXPECT_LT(growth, kFewMegabytes) << bytes << " bytes written";
#endif
}

// Sizes from N to 8N, and on to 64N for what a real document can hold that many of.
TEST(ScaleFamilyTable, EveryFamilyIsFoundByItsNameAndItsSizesDouble) {
  ASSERT_EQ(ScaleFamilies().size(), 11u);
  const std::set<std::string_view> to64N = {"styles", "listruns", "ownlists", "subpaths", "boxes", "paragraphs"};
  for (const ScaleFamily& f : ScaleFamilies()) {
    EXPECT_EQ(FindScaleFamily(f.name), &f);
    EXPECT_EQ(f.sizes.size(), to64N.count(f.name) != 0 ? 7u : 4u) << f.name;
    if (f.name == "groups") continue;  // levels: 20 at the most
    for (size_t i = 1; i < f.sizes.size(); ++i) EXPECT_EQ(f.sizes[i], 2 * f.sizes[i - 1]) << f.name;
  }
  EXPECT_EQ(FindScaleFamily("nothing"), nullptr);
}

}  // namespace
}  // namespace vorn::test
