/*
 * Checks how document error texts are built from a file record, a result code and a host code, and
 * how those texts reach the error list and the host alert. Document turns a narrow path into a
 * FileRecord whose name and path hold the same text. DocumentErrorHeader, ComposeErrorLines and
 * ComposeErrorReport then build texts from that record. The host-bound tests also count host calls
 * and require every host string to be released. The last tests check the FileRecord layout,
 * leaf-name extraction and the copying of name to path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/ErrorReport.h"
#include "Win/FileRecords.h"
#include "framework/KVPathText.h"
#include "platform/CodePages.h"
#include "tests/logging/HostFixture.h"

namespace vorn::test {
namespace {

namespace fn = hostapi::fn;

// A document record as the file-open dialog makes it: the path's UTF-16 units in both texts.
FileRecord Document(const char* path) {
  FileRecord r{};
  TextRecFromPath(&r.name, path);
  TextRecFromPath(&r.path, path);
  return r;
}

class ComposedErrors : public BoundHostTest {};

struct HeaderCase {
  const char* path;
  const char* shown;
};

class DocumentHeaders : public BoundHostTest, public ::testing::WithParamInterface<HeaderCase> {};

// The header keeps the whole path but drops the extension of the last element only. A dot in a
// folder name stays, only the final extension of "Brochure.final.indd" goes, and a leaf that is
// just ".indd" is kept whole.
TEST_P(DocumentHeaders, ShowThePathWithoutTheFilesExtension) {
  const FileRecord doc = Document(GetParam().path);
  EXPECT_EQ(DocumentErrorHeader(nullptr, &doc),
            std::string("\nDocument: ") + GetParam().shown + "\n-- Error --");
}

// Both backslash and colon act as separators. Each line-break character becomes one blank,
// including vertical tab, form feed and the Unicode line, paragraph and next-line marks. So "\r\n"
// gives two blanks, and a name cannot start a line of its own that reads like a second Document or
// Error line.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentHeaders,
    ::testing::Values(HeaderCase{"C:\\Work\\Brochure.indd", "C:\\Work\\Brochure"},
                      HeaderCase{"C:\\Work.v2\\Brochure", "C:\\Work.v2\\Brochure"},
                      HeaderCase{"C:\\Work.v2\\Brochure.final.indd", "C:\\Work.v2\\Brochure.final"},
                      HeaderCase{"C:\\Work\\.indd", "C:\\Work\\.indd"},
                      HeaderCase{"Disk:Jobs.old:Flyer.indd", "Disk:Jobs.old:Flyer"},
                      HeaderCase{"Brochure.indd", "Brochure"}, HeaderCase{"", ""},
                      // bytes that are not UTF-8 come back as they were
                      HeaderCase{"C:\\Work\\\xe9t\xe9.indd", "C:\\Work\\\xe9t\xe9"},
                      // a name stays on its line: its line breaks show as blanks
                      HeaderCase{"C:\\Work\\a\nDocument: b\r\n-- Error --.indd",
                                 "C:\\Work\\a Document: b  -- Error --"},
                      HeaderCase{"C:\\W\vo\frk\\a\u2028b\u2029c\u0085d.indd", "C:\\W o rk\\a b c d"}));

// The batch driver's entry is the header followed by the lines for code -9 with host code 0,
// reported as a single entry; the list text then shows just that entry.
TEST_F(ComposedErrors, TheBatchDriversEntryForAnUnknownFormat) {
  const FileRecord doc = Document("C:\\Work\\Brochure.indd");
  std::string entry = DocumentErrorHeader(nullptr, &doc);
  entry += ComposeErrorLines(nullptr, -9, 0);
  ReportError(entry.c_str());
  EXPECT_EQ(ErrorListText(), "\nDocument: C:\\Work\\Brochure\n-- Error --\nUnreconized Document Format.");
  // Clearing here keeps the entry from reaching later tests that read the list.
  ClearErrorList();
}

// Each code page runs both names. Two reports are made and one flush must show exactly one alert
// holding both, joined by a blank line and ending with a total of 2. The second report names only
// the leaf, while the header shows folder and leaf.
TEST_F(ComposedErrors, NamesReachTheAlertAsTheyAreWhateverTheAnsiCodePage) {
  struct Case {
    const char* folder;
    const char* leaf;
  } cases[] = {{"C:\\Caf\xc3\xa9s\\", "Men\xc3\xbc"},                               // C:\Cafés\Menü
               {"C:\\\xe6\x97\xa5\xe6\x9c\xac\\", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}};  // C:\日本\日本語
  for (UINT page : {1252u, 932u}) {
    platform::ScopedAnsiCodePage ansi(page);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.leaf) + " " + std::to_string(page));
      // Counting from the questions already asked lets each pass check only the alert that its own
      // flush produced.
      const size_t asked = answerer_.questions().size();
      const FileRecord doc = Document((std::string(c.folder) + c.leaf + ".indd").c_str());
      std::string entry = DocumentErrorHeader(nullptr, &doc);
      entry += ComposeErrorLines(nullptr, -9, 0);
      ReportError(entry.c_str());
      ReportError(ComposeErrorReport(nullptr, &doc, 2, 0, "x.jpg", nullptr));
      FlushErrorReport();
      ASSERT_EQ(answerer_.questions().size(), asked + 1);
      // One form of the name (UTF-8) in the list and in the alert.
      EXPECT_EQ(answerer_.questions().back().text, std::string("\nDocument: ") + c.folder + c.leaf +
                                                   "\n-- Error --\nUnreconized Document Format.\n\n"
                                                   "\nDocument: " + c.leaf +
                                                   "\n\nUnable to Import Link.\nFile: x.jpg\n\nTotal Errors = 2");
    }
  }
}

// The lines are a line break, the code's text, then the host's text for the host code. Code 0
// gives " " and host code -1 adds nothing, so (0, -1) yields "\n ".
TEST_F(ComposedErrors, ErrorLinesCarryTheHostsText) {
  EXPECT_STREQ(ComposeErrorLines(nullptr, -4, -43),
               "\nHost Error/Result Code.The file cannot be found.   [-43]");
  EXPECT_STREQ(ComposeErrorLines(nullptr, 0, -1), "\n ");
  // Every host string made for the look-ups must have been released by now.
  EXPECT_EQ(host_.liveStrings(), 0u);
}

struct ReportCase {
  const char* name;
  bool withDocument;
  int32_t code, hostCode;
  const char* file;
  const char* extra;
  const char* expected;
};

// An empty or null file or extra leaves out its line, and without a document there is no Document
// line.
class ErrorReports : public BoundHostTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ErrorReports, AreComposedFromTheGivenParts) {
  const ReportCase& c = GetParam();
  // The report's Document line shows only the leaf without its extension, "Brochure", whereas
  // DocumentErrorHeader shows the whole path.
  const FileRecord doc = Document("C:\\Work.v2\\Brochure.indd");
  const char* report =
      ComposeErrorReport(nullptr, c.withDocument ? &doc : nullptr, c.code, c.hostCode, c.file, c.extra);
  ASSERT_NE(report, nullptr);
  EXPECT_STREQ(report, c.expected);
  EXPECT_EQ(host_.liveStrings(), 0u);
}

// In NamesOnOneLine each break becomes one blank: "x\n\nDocument" gives "x  Document" and "a\rb"
// gives "a b". In NoDocumentNoFile, code 1 falls to the unclassified text and is followed by the
// bracketed host code alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorReports,
    ::testing::Values(
        ReportCase{"LinkWithFile", true, 2, -1, "x.jpg", nullptr,
                   "\nDocument: Brochure\n\nUnable to Import Link.\nFile: x.jpg"},
        ReportCase{"HostTextAndExtra", true, -10, -43, "x.jpg", "preview",
                   "\nDocument: Brochure\n\nUnable to Preview Image.The file cannot be found.   [-43]\nFile: "
                   "x.jpg\nExtra: preview"},
        ReportCase{"NoDocumentNoFile", false, 1, 777, "", "", "\nUnclassified Error/Result Code.   [777]"},
        ReportCase{"NamesOnOneLine", true, 2, -1, "x\n\nDocument: y\n-- Error --.jpg", "a\rb",
                   "\nDocument: Brochure\n\nUnable to Import Link.\nFile: x  Document: y -- Error "
                   "--.jpg\nExtra: a b"},
        ReportCase{"NullTexts", false, 0, 0, nullptr, nullptr, "\n "}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ComposedErrors, ReportsCloseTheHostsErrorTextLookUp) {
  host_.ClearJournal();
  ComposeErrorReport(nullptr, nullptr, 2, -43, nullptr, nullptr);
  // once inside the host-text look-up, once after it
  EXPECT_EQ(host_.CountCalls<fn::XTEndErrorText>(), 2u);
  host_.ClearJournal();
  // Host code -1 gets no host-text look-up, since HostErrorText returns nothing for it, so only
  // the call after the look-up is counted.
  ComposeErrorReport(nullptr, nullptr, 2, -1, nullptr, nullptr);
  EXPECT_EQ(host_.CountCalls<fn::XTEndErrorText>(), 1u);
}

// The text behind lines still matches its earlier copy after a report and a host-text call. So
// those calls write to buffers other than the one ComposeErrorLines uses, and its pointer stays
// valid across them.
TEST_F(ComposedErrors, EachKindOfTextHasItsOwnBuffer) {
  const char* lines = ComposeErrorLines(nullptr, -2, 0);
  const std::string before = lines;
  ComposeErrorReport(nullptr, nullptr, -8, 0, "f", nullptr);
  HostErrorText(nullptr, -36);
  EXPECT_EQ(std::string(lines), before);
}

// ---- File records ----

struct LeafWCase {
  const char* path;
  const char* leaf;
};

class LeafNamesW : public ::testing::TestWithParam<LeafWCase> {};

// LeafNameW cuts the record down to its last path element in place and updates count to match.
// Encoding is set to 1280 here only to check that it survives unchanged.
TEST_P(LeafNamesW, KeepTheLastElementAndTheEncoding) {
  TextRec rec{};
  rec.encoding = 1280;
  NarrowToTextRec(GetParam().path, &rec);
  LeafNameW(&rec);
  char out[kTextRecStorage];
  TextRecToNarrow(&rec, out);
  EXPECT_STREQ(out, GetParam().leaf);
  EXPECT_EQ(rec.count, int32_t(std::strlen(GetParam().leaf)));
  EXPECT_EQ(rec.encoding, 1280);
}

// A trailing separator is dropped before the leaf is taken ("Links\\" gives "Links"), and a UNC
// path yields its last element. An empty path stays empty.
INSTANTIATE_TEST_SUITE_P(Table, LeafNamesW,
                         ::testing::Values(LeafWCase{"C:\\Work\\Links\\logo.tif", "logo.tif"},
                                           LeafWCase{"C:\\Work\\Links\\", "Links"},
                                           LeafWCase{"Work:Links:logo.tif", "logo.tif"},
                                           LeafWCase{"logo.tif", "logo.tif"},
                                           LeafWCase{"\\\\server\\share\\a.tif", "a.tif"},
                                           LeafWCase{"Links:", "Links:"},  // no other separator: unchanged
                                           LeafWCase{"", ""}));

// SetFileSpecLocation stores the volume as a little-endian 16-bit value in the first two spec
// bytes: -100 is 0xFF9C, so the bytes are 0x9C then 0xFF. The folder starts at the third byte.
TEST(FileRecordLayout, HoldsTheSpecificationThenNameAndPath) {
  EXPECT_EQ(offsetof(FileRecord, name), 276u);
  EXPECT_EQ(offsetof(FileRecord, path), 276u + sizeof(TextRec));
  FileRecord r{};
  SetFileSpecLocation(&r, -100, 2);
  EXPECT_EQ(FileSpecVolume(&r), -100);
  EXPECT_EQ(FileSpecFolder(&r), 2);
  EXPECT_EQ(r.fileSpec[0], 0x9C);
  EXPECT_EQ(r.fileSpec[1], 0xFF);
  EXPECT_EQ(r.fileSpec[2], 2);
}

// CopyNameToPath copies both the text and its encoding into path. EmptyVolumeName takes a name
// whose first byte is its length (3 for "abc") and sets both that length and the volume to 0.
TEST(FileRecordOps, CopyNameToPathAndVolumes) {
  FileRecord r{};
  NarrowToTextRec("C:\\Job\\a.indd", &r.name);
  r.name.encoding = 1280;
  CopyNameToPath(nullptr, &r);
  EXPECT_EQ(TextRecCompare(&r.name, &r.path), 0);
  EXPECT_EQ(r.path.encoding, 1280);
  EXPECT_EQ(VolumeNumberForPath("C:\\Job\\a.indd"), 0);
  unsigned char name[8] = {3, 'a', 'b', 'c'};
  int16_t volume = 7;
  EmptyVolumeName(name, &volume);
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(volume, 0);
}

}  // namespace
}  // namespace vorn::test
