// The host-8 deliverable's style sheets: the shorter paragraph record (436 bytes, no numbering
// part) reaches the host-8 stand-in with every member where the host reads it.
#include "Common/Vorn_CreateObject/HostTextRecords.h"
#include "readdriver/ReadDriverTestSupport.h"
#include "styles/StyleFixture.h"

namespace vorn::test {
namespace {

// The size check runs at compile time, so a build that makes paragraph records of another size
// fails before any test runs.
static_assert(sizeof(ParaStyleSheetRecord) == 436, "the host-8 build makes 436-byte paragraph records");

TEST_F(ReadDriverTest, Host8ParagraphStyleSheetsKeepEveryMemberButNumbering) {
  ASSERT_EQ(host_->host().hostVersion(), 8);
  StyleDocument doc(5);
  doc.SetDefaults(TextBasics(12));
  doc.AddStyle(true, {"[No paragraph style]", 0, 0, TextBasics(12)});
  FixtureData tabs;
  // The tab record carries a single stop; the checks below expect exactly one tab, centred.
  tabs.I16(1).F64(36).I16(1).I16(0);
  // Of these values, the checks below read back leading 16, left indent 18, centre alignment and
  // size 11.
  doc.AddStyle(true, {"Quote",
                      0,
                      0,
                      {DoubleValue(6939, 16), DoubleValue(6934, 18), Int16Value(6917, 1),
                       RecordValue(6953, 6922, tabs), Int32Value(107521, 2), DoubleValue(6915, 11)}});
  int16_t status = 0;
  Convert(doc.Bytes(), &status);
  auto& docs = host_->host().documents();
  const nlohmann::json sheets = docs.DocumentJson(*docs.documents().back())["paragraphStyles"];
  // Sheets come back in the order they were added, so index 1 is "Quote" and index 0 is the
  // no-style sheet.
  ASSERT_EQ(sheets.size(), 2u);
  const nlohmann::json& a = sheets[1]["attributes"];
  EXPECT_EQ(sheets[1]["name"], "Quote");
  EXPECT_EQ(a["leading"], 16.0);
  EXPECT_EQ(a["leftIndent"], 18.0);
  EXPECT_EQ(a["alignment"], "center");
  EXPECT_EQ(a["size"], 11.0);
  ASSERT_EQ(a["tabs"].size(), 1u);
  EXPECT_EQ(a["tabs"][0]["type"], "center");
  // Numbering has to be missing from both the saved attributes and the log, not just from one of
  // them.
  EXPECT_FALSE(a.contains("numbering"));
  EXPECT_EQ(log().find("ApplyParagraphNumbering"), std::string::npos) << "host 8 has no numbering";
}

}  // namespace
}  // namespace vorn::test
