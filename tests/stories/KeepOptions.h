// InDesign's keep options against what the saved document holds: a table of the five attributes
// (as real files hold them, int16 values over a default list like every real document's), each
// case on a paragraph style and on a paragraph's own run, converted whole by either deliverable.
//
// What the attributes mean comes from real files and InDesign's exports of them (one to one in
// 30 paragraph styles of 9 documents): 6976 is KeepLinesTogether, 6968 KeepAllLinesTogether,
// 6970 and 6971 KeepFirstLines and KeepLastLines, 6969 KeepWithNext (a count of lines).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "stories/StoryTestSupport.h"

namespace vorn::test {

// A paragraph's keep options as the saved document names them.
struct SavedKeeps {
  bool keepTogether;
  bool keepAllLines;
  int keepStartLines;
  int keepEndLines;
  bool keepWithNext;
};

struct KeepCase {
  const char* indesign;  // the options as InDesign's export names them
  std::vector<AttrValue> attrs;
  SavedKeeps saved;
};

// Every real document's default list: KeepAllLinesTogether false, KeepWithNext 0, KeepFirstLines
// 2, KeepLastLines 2, KeepLinesTogether false.
inline std::vector<AttrValue> DefaultsWithKeepOptions() {
  std::vector<AttrValue> values = TextBasics(12);
  for (const auto& [id, v] : {std::pair{6968, 0}, {6969, 0}, {6970, 2}, {6971, 2}, {6976, 0}})
    values.push_back(Int16Value(id, int16_t(v)));
  return values;
}

inline const std::vector<KeepCase>& KeepCases() {
  static const std::vector<KeepCase> cases = {
      {"the defaults", {}, {false, false, 2, 2, false}},
      {"KeepLinesTogether", {Int16Value(6976, 1)}, {true, false, 2, 2, false}},
      {"KeepLinesTogether, KeepAllLinesTogether",
       {Int16Value(6976, 1), Int16Value(6968, 1)},
       {true, true, 2, 2, false}},
      {"KeepLinesTogether, KeepFirstLines 3, KeepLastLines 4",
       {Int16Value(6976, 1), Int16Value(6970, 3), Int16Value(6971, 4)},
       {true, false, 3, 4, false}},
      {"KeepAllLinesTogether alone", {Int16Value(6968, 1)}, {false, true, 2, 2, false}},
      {"KeepWithNext 1", {Int16Value(6969, 1)}, {false, false, 2, 2, true}},
      {"KeepWithNext 2", {Int16Value(6969, 2)}, {false, false, 2, 2, true}},
      {"KeepFirstLines 1", {Int16Value(6970, 1)}, {false, false, 1, 2, false}},
      {"KeepLastLines 5", {Int16Value(6971, 5)}, {false, false, 2, 5, false}},
  };
  return cases;
}

inline void ExpectKeeps(const nlohmann::json& attributes, const KeepCase& c, const std::string& where) {
  const SavedKeeps& s = c.saved;
  EXPECT_EQ(attributes["keepTogether"], s.keepTogether) << where << ": " << c.indesign;
  EXPECT_EQ(attributes["keepAllLines"], s.keepAllLines) << where << ": " << c.indesign;
  EXPECT_EQ(attributes["keepStartLines"], s.keepStartLines) << where << ": " << c.indesign;
  EXPECT_EQ(attributes["keepEndLines"], s.keepEndLines) << where << ": " << c.indesign;
  EXPECT_EQ(attributes["keepWithNext"], s.keepWithNext) << where << ": " << c.indesign;
}

class KeepOptionsTest : public StoryTest {
 protected:
  // One paragraph style per case ("Keep 0", ...) and a story of two paragraphs per case, under
  // the style and with the options as their own (StyledAndOwnParagraphs). Checks the style
  // sheets and every paragraph of the saved story.
  void ConvertAndCheckEveryCase() {
    StoryDoc doc(kDocumentKinds[0], DefaultsWithKeepOptions());
    const std::vector<KeepCase>& cases = KeepCases();
    std::vector<std::vector<AttrValue>> lists;
    for (const KeepCase& c : cases) lists.push_back(c.attrs);
    const nlohmann::json saved = ReadInto(doc, StyledAndOwnParagraphs(doc, "Keep ", lists));
    const nlohmann::json& paragraphs = saved["paragraphs"];
    ASSERT_EQ(paragraphs.size(), 2 * cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
      const std::string name = "Keep " + std::to_string(i);
      const nlohmann::json sheet = ParagraphSheetAttributes(name);
      ASSERT_FALSE(sheet.is_null()) << name;
      ExpectKeeps(sheet, cases[i], "style sheet " + name);
      EXPECT_EQ(paragraphs[i]["style"], name);
      ExpectKeeps(paragraphs[i]["attributes"], cases[i], "paragraph under its style");
      ExpectKeeps(paragraphs[cases.size() + i]["attributes"], cases[i], "paragraph with its own options");
    }
  }
};

}  // namespace vorn::test
