// What lists cost: whole conversions of documents of many list runs, with the host calls, the
// asset-name reads and the numbering styles made counted from the stand-in host's journal. Equal
// list definitions share one numbering style, and the host calls grow with the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/BulletsNumbering.h"
#include "Public/HostWrappers.h"
#include "bullets/ListDocument.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;
using nlohmann::json;

class ListCost : public StoryTest {
 protected:
  static double ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  }

  struct Counts {
    size_t calls = 0;
    size_t nameReads = 0;
    size_t numberingStyles = 0;
    size_t outlineStyles = 0;
  };

  Counts ConvertList(const ListDocumentSpec& spec) {
    ListDocument doc(spec);
    const std::vector<uint8_t> bytes = doc.Bytes();
    host_->host().ClearJournal();
    int16_t status = 0;
    Convert(bytes, &status);
    EXPECT_EQ(status, 0);
    const hostsim::Host& h = host_->host();
    return {h.journal().size(), h.CountCalls<fn::XTAssetName>(), h.CountCalls<fn::XTAddNumberingStyle>(),
            h.CountCalls<fn::XTAddOutlineStyle>()};
  }

  json SavedDocument() {
    auto& docs = host_->host().documents();
    return docs.DocumentJson(*docs.documents().back());
  }
};

// Runs of paragraphs with a list of their own under a style without one: every run uses the one
// numbering style made for the first, and the numbers run on through the story.
TEST_F(ListCost, ParagraphsOfOneListOfTheirOwnShareOneNumberingStyle) {
  ListDocumentSpec spec;
  spec.listRuns = 12;
  spec.paragraphsPerRun = 3;
  const Counts c = ConvertList(spec);
  EXPECT_EQ(c.numberingStyles, 2u) << "one for the style \"Steps\", one for the paragraphs' own list";
  EXPECT_EQ(c.outlineStyles, 2u);
  EXPECT_EQ(c.nameReads, 0u) << "the names of the assets the conversion made are known to it";
  const json saved = SavedDocument();
  std::vector<std::string> names;
  for (const json& l : saved["lists"])
    names.push_back(l["kind"].get<std::string>() + " " + l["name"].get<std::string>());
  EXPECT_EQ(names, (std::vector<std::string>{"numbering Steps", "numbering Plain", "outline Steps",
                                             "outline Plain"}));
  ASSERT_EQ(saved["stories"].size(), 1u);
  const json& paragraphs = saved["stories"][0]["paragraphs"];
  ASSERT_EQ(paragraphs.size(), 48u);
  int32_t number = 0;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    const json& attributes = paragraphs[i]["attributes"];
    if (i % 4 == 3) {
      EXPECT_FALSE(attributes.contains("numbering")) << i;
      continue;
    }
    const json& n = attributes["numbering"];
    EXPECT_EQ(n["list"], "Plain") << i;
    EXPECT_EQ(n["kind"], "outline") << i;
    EXPECT_EQ(n["startNumber"], ++number) << i;
    EXPECT_EQ(n["restart"], i == 0) << i;
  }
}

// The host calls of a whole conversion grow with the list runs and paragraphs, for lists of the
// paragraphs' own and lists of their style.
TEST_F(ListCost, HostCallsGrowWithTheDocument) {
  for (const bool own : {true, false}) {
    std::vector<Counts> counts;
    for (int32_t runs : {25, 50, 100}) {
      ListDocumentSpec spec;
      spec.listRuns = runs;
      spec.listsOfTheirOwn = own;
      counts.push_back(ConvertList(spec));
    }
    for (size_t i = 1; i < counts.size(); ++i) {
      EXPECT_LE(double(counts[i].calls), 2.05 * double(counts[i - 1].calls))
          << (own ? "own lists " : "style lists ") << i;
      EXPECT_EQ(counts[i].numberingStyles, counts[0].numberingStyles);
      EXPECT_EQ(counts[i].outlineStyles, counts[0].outlineStyles);
      EXPECT_EQ(counts[i].nameReads, 0u);
    }
  }
}

// Runs that each carry a list of their own that differs from every other: a numbering style and an
// outline style each, and the conversion's processor time grows with them, not with their square
// (the records, of 19 KB each, were copied again every four lists: 2 400 lists took 25 s, 180
// times what 300 took). After a first conversion (the process's own start: fonts), the least of
// two conversions at each size counts; 8 times the lists may take 27 times the time (3 per
// doubling, to leave room for a machine that other work shares; a square would be 64).
//
// The conversions run in a process of their own, the test program started again for this test
// alone: most of their time is the touching of memory that the numbering records' blocks take
// (megabytes), and what earlier tests of the same process left the allocator decides how much of
// it is fresh (after the uid look-up timing test, 300 lists took a thirtieth of their time alone,
// 2 400 as long as ever, and the verdict failed).
TEST_F(ListCost, DistinctListsCostTimeInProportionToTheirNumber) {
  const auto seconds = [this](int32_t runs) {
    ListDocumentSpec spec;
    spec.listRuns = runs;
    spec.paragraphsPerRun = 1;
    spec.distinct = true;
    double least = 1e9;
    for (int i = 0; i < 2; ++i) {
      const double start = ProcessorSeconds();
      const Counts c = ConvertList(spec);
      least = std::min(least, ProcessorSeconds() - start);
      EXPECT_EQ(c.numberingStyles, size_t(runs) + 1) << "one for each run, one for the style \"Steps\"";
      EXPECT_EQ(c.outlineStyles, size_t(runs) + 1);
    }
    return least;
  };
  const auto measure = [&] {
    seconds(10);
    const double small = seconds(300);
    const double large = seconds(2400);
    std::fprintf(stderr, "%g s for 300 lists, %g s for 2400\n", small, large);
    std::_Exit(HasFailure() ? 2 : large <= 27 * small ? 0 : 1);  // 2: a conversion's failure (on its output)
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the program started again, not a fork of this one
  EXPECT_EXIT(measure(), testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

// Runs that each carry a list of their own that differs from the others' get numbering styles of
// their own, named after the style with a number: the names in use are looked up in the
// conversion's own index, never read from the host again, and the next number starts where the
// last one left off.
TEST_F(ListCost, DifferentListsOfOneStyleGetNumberedNamesWithoutReadingNames) {
  StoryDoc doc(kDocumentKinds[0]);
  const int32_t plain = doc.doc.AddStyle(true, {"Plain", 0, 0, {DoubleValue(6915, 12)}});
  std::u16string text;
  std::vector<FormatRunSpec> runs;
  constexpr int32_t kLists = 30;
  for (int32_t i = 0; i < kLists; ++i) {
    text += u"x\r";
    runs.push_back(
        {2,
         plain,
         {Int32Value(107521, 1), RecordValue(107526, 107571, FixtureData().I32(0).I32(0x2460 + i))}});
  }
  const int32_t story = doc.stories.Add({{{Text(text)}}, {runs}, {}, {}, {}});
  host_->host().ClearJournal();
  const json saved = ReadInto(doc, story);
  EXPECT_EQ(host_->host().CountCalls<fn::XTAddNumberingStyle>(), size_t(kLists));
  EXPECT_EQ(host_->host().CountCalls<fn::XTAssetName>(), 0u);
  ASSERT_EQ(saved["paragraphs"].size(), size_t(kLists));
  for (int32_t i = 0; i < kLists; ++i)
    EXPECT_EQ(saved["paragraphs"][size_t(i)]["attributes"]["numbering"]["list"],
              i == 0 ? std::string("Plain") : "Plain " + std::to_string(i + 1));
}

}  // namespace
}  // namespace vorn::test
