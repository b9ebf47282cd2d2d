// The preferences file and the conversion options, through a stand-in host with a temporary
// preferences folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Win/Prefs.h"
#include "framework/LocalizedStrings.h"
#include "support/BoundHost.h"

namespace {

namespace fn = hostapi::fn;
using Bytes = std::vector<uint8_t>;

// Packs each 32-bit word into four bytes, lowest byte first, so twelve words become the 48-byte
// image of a preferences file; for example 201 becomes C9 00 00 00.
Bytes LittleEndianWords(std::initializer_list<uint32_t> words) {
  Bytes out;
  for (uint32_t w : words)
    for (int b = 0; b < 4; ++b) out.push_back(uint8_t(w >> (8 * b)));
  return out;
}

// The file image and the record that the tests treat as the defaults hold the same twelve words,
// so a file equal to kDefaultFile decodes to kDefaults word for word.
const Bytes kDefaultFile = LittleEndianWords({0x352E7878, 0, 0, 201, 210, 0, 0, 0, 0, 0, 0, 1});
const vorn::ConversionOptionsRecord kDefaults{0x352E7878, 0, 0, 201, 210, 0, 0, 0, 0, 0, 0, 1};

class Prefs : public ::testing::Test {
 protected:
  // Set-up and tear-down both reset the options, so each test starts from kDefaults and leaves
  // nothing behind; tear-down also puts the language offset back to zero after the test that
  // raises it.
  void SetUp() override { vorn::DefaultPrefs(); }
  void TearDown() override {
    vorn::DefaultPrefs();
    vorn::LanguageStringOffset = 0;
  }
  // The tests read and write this path directly, without going through the code under test.
  std::filesystem::path File() { return std::filesystem::path(host->preferencesFolder()) / "Vorn9.prefs"; }
  void WriteFile(const Bytes& bytes) {
    // Creates the folder first, since on a first run it does not exist yet.
    std::filesystem::create_directories(File().parent_path());
    std::ofstream(File(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  Bytes ReadFile() {
    std::ifstream in(File(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static bool OptionsAreDefaults() {
    // Compares the whole record byte by byte, so any word that differs from kDefaults makes this
    // false, including the format mark.
    return std::memcmp(&vorn::ConversionOptions, &kDefaults, sizeof kDefaults) == 0;
  }

  vorn::test::BoundHost host;
};

TEST_F(Prefs, FirstRunCreatesTheFileWithTheDefaults) {
  // The temporary folder starts empty, so the load takes its first-run path.
  ASSERT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(vorn::LoadPrefs(), 0);
  EXPECT_EQ(ReadFile(), kDefaultFile);
  EXPECT_EQ(vorn::ConversionOptions.textHandling, 201);
  EXPECT_EQ(vorn::ConversionOptions.displayMode, 1);
  // Checks that the load closed its file and released every host string it made.
  EXPECT_EQ(host->openFiles(), 0u);
  EXPECT_EQ(host->liveStrings(), 0u);
}

TEST_F(Prefs, AFileOfAnotherLengthIsReplacedByTheDefaults) {
  // Zero and lengths on both sides of 48 are treated as damaged: the file is overwritten with the
  // defaults and the load still returns 0.
  for (size_t length : {size_t(0), size_t(47), size_t(49), size_t(96)}) {
    Bytes bytes(length, 0x07);
    WriteFile(bytes);
    EXPECT_EQ(vorn::LoadPrefs(), 0) << length;
    EXPECT_EQ(ReadFile(), kDefaultFile) << length;
    EXPECT_TRUE(OptionsAreDefaults()) << length;
  }
}

TEST_F(Prefs, AFileOf48BytesIsLoadedWhateverItsFirstWordAndTheSaveWritesTheMarkBack) {
  // The first word is arbitrary and the load does not check it; words 1 and 2 each pack two 16-bit
  // halves, and the remaining words lie inside the ranges tested below, so every word loads
  // unchanged.
  const Bytes stored = LittleEndianWords({0xDEADBEEF, 0x00010002, 0x00640032, 203, 212, 1, 5, 1, 1, 0, 1, 2});
  WriteFile(stored);
  ASSERT_EQ(vorn::LoadPrefs(), 0);
  // The field is signed, so it is cast to compare the stored bits as unsigned.
  EXPECT_EQ(uint32_t(vorn::ConversionOptions.formatMark), 0xDEADBEEFu);
  EXPECT_EQ(vorn::ConversionOptions.optionsDialogPosition, 0x00640032);
  EXPECT_EQ(vorn::ConversionOptions.textHandling, 203);
  EXPECT_EQ(vorn::ConversionOptions.pictureHandling, 212);
  EXPECT_EQ(vorn::ConversionOptions.unused, 5);
  EXPECT_EQ(vorn::ConversionOptions.fixLinkedBoxes, 0);
  EXPECT_EQ(vorn::ConversionOptions.fixRunArounds, 1);
  EXPECT_EQ(vorn::ConversionOptions.displayMode, 2);
  EXPECT_EQ(ReadFile(), stored);  // a good file is not rewritten by a load

  // Saving puts the expected mark into the first word, so the image differs from the stored one
  // only in its first four bytes.
  ASSERT_EQ(vorn::SavePrefs(), 0);
  Bytes expected = stored;
  const Bytes mark = LittleEndianWords({0x352E7878});
  std::copy(mark.begin(), mark.end(), expected.begin());
  EXPECT_EQ(ReadFile(), expected);
  // The first byte holds the mark's lowest byte, which shows the little-endian order.
  EXPECT_EQ(expected[0], 0x78);
  EXPECT_EQ(expected[3], 0x35);
}

TEST_F(Prefs, EachWordOutsideItsRangeTakesItsDefault) {
  // Each case stores one value in one word of an otherwise default file; word is the index among
  // the twelve 32-bit words, and loaded is what the record must hold afterwards.
  struct Case {
    int word;
    uint32_t value;
    int32_t loaded;
  } cases[] = {
      {3, 200, 201},       {3, 204, 201}, {3, 202, 202},       {4, 300, 210},
      {4, 209, 210},       {4, 211, 211}, {5, 2, 0},           {7, 0xFFFFFFFF, 0},
      {8, 7, 0},           {9, 1, 1},     {10, 2, 0},          {11, 4, 1},
      {11, 0xFFFFFFFF, 1}, {11, 3, 3},    {1, 0xFFFFFFFF, -1}, {6, 12345, 12345},
  };
  // Word 3 keeps 202 but turns 200 and 204 into 201, word 4 turns 209 and 300 into 210, word 11
  // keeps 3 but turns 4 into 1, and words 1 and 6 keep any value, so 0xFFFFFFFF in word 1 reads
  // back as -1.
  for (const Case& c : cases) {
    Bytes bytes = kDefaultFile;
    const Bytes word = LittleEndianWords({c.value});
    // Overwrites the chosen word's four bytes at offset 4 × index.
    std::copy(word.begin(), word.end(), bytes.begin() + 4 * c.word);
    WriteFile(bytes);
    ASSERT_EQ(vorn::LoadPrefs(), 0);
    // Indexes the record as twelve consecutive int32 words starting at formatMark.
    const int32_t* words = &vorn::ConversionOptions.formatMark;
    EXPECT_EQ(words[c.word], c.loaded) << "word " << c.word << " value " << c.value;
    vorn::ConversionOptionsRecord rest = vorn::ConversionOptions;  // every other word as stored
    (&rest.formatMark)[c.word] = (&kDefaults.formatMark)[c.word];
    // Only the tested word was put back to its default, so this comparison shows the load changed
    // no other word.
    EXPECT_EQ(std::memcmp(&rest, &kDefaults, sizeof rest), 0) << "word " << c.word;
  }
}

TEST_F(Prefs, TheFileNameDoesNotFollowTheInterfaceLanguage) {
  // The load and the save must leave this offset alone and must produce a single file in the
  // folder.
  vorn::LanguageStringOffset = 300;
  EXPECT_EQ(vorn::LoadPrefs(), 0);
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_EQ(vorn::LanguageStringOffset, 300);
  vorn::ConversionOptions.fixTextBoxes = 1;
  EXPECT_EQ(vorn::SavePrefs(), 0);
  EXPECT_EQ(vorn::LanguageStringOffset, 300);
  // One entry means the save wrote the same file the load created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()), {}), 1);
}

TEST_F(Prefs, SaveThenLoadGivesTheSameOptions) {
  // The mark is zero here; the copy taken after the save matches the reloaded record, whose mark
  // is the expected one, so the save also sets the mark in memory.
  vorn::ConversionOptions =
      vorn::ConversionOptionsRecord{0, 0x00050006, 0x00070008, 202, 211, 1, 0, 1, 0, 1, 1, 3};
  ASSERT_EQ(vorn::SavePrefs(), 0);
  const vorn::ConversionOptionsRecord saved = vorn::ConversionOptions;
  vorn::DefaultPrefs();
  ASSERT_EQ(vorn::LoadPrefs(), 0);
  EXPECT_EQ(std::memcmp(&saved, &vorn::ConversionOptions, sizeof saved), 0);
  EXPECT_EQ(vorn::ConversionOptions.formatMark, 0x352E7878);
}

TEST_F(Prefs, SaveConvertsTheNameThroughTheHostAndWritesTheFileTheLoadReads) {
  ASSERT_EQ(vorn::LoadPrefs(), 0);
  vorn::ConversionOptions.autoAdjustTables = 1;
  // Clears the journal so that only the save's own calls are counted.
  host->ClearJournal();
  ASSERT_EQ(vorn::SavePrefs(), 0);
  // The file name goes through this host conversion exactly once per save.
  EXPECT_EQ(host->CountCalls<fn::XTConvertTextInPlace>(), 1u);
  // Every host call the save made must be one the host recognizes and must succeed.
  for (const hostsim::JournalEntry& e : host->journal()) {
    EXPECT_NE(e.name, "unknown") << e.function;
    EXPECT_EQ(e.status, 0) << e.name;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(File().parent_path()), {}), 1);
  vorn::DefaultPrefs();
  ASSERT_EQ(vorn::LoadPrefs(), 0);
  EXPECT_EQ(vorn::ConversionOptions.autoAdjustTables, 1);
}

TEST_F(Prefs, AFileThatCannotBeOpenedLeavesTheDefaultsInForce) {
  vorn::ConversionOptions.fixTextBoxes = 1;  // changed in memory before the load
  // Opening fails: the load returns that code and resets the options to the defaults, the save
  // fails the same way, no file appears and no host string is left alive.
  host->InjectFailure<fn::XTOpenOrCreatePrefsFile>(hostapi::kErrIo);
  EXPECT_EQ(vorn::LoadPrefs(), hostapi::kErrIo);
  EXPECT_TRUE(OptionsAreDefaults());
  EXPECT_EQ(vorn::SavePrefs(), hostapi::kErrIo);
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(host->liveStrings(), 0u);
}

TEST_F(Prefs, AReadThatFailsPartWayLeavesTheFileAndTheDefaults) {
  const Bytes stored = LittleEndianWords({0x352E7878, 0, 0, 203, 212, 0, 0, 1, 1, 1, 1, 3});
  WriteFile(stored);
  host->InjectFailure<fn::XTReadFile>(hostapi::kErrIo, 1);  // answers an error, 48 bytes "read"
  // The read error takes precedence over the byte count: the load returns the error, the options
  // stay at the defaults and the stored file is not rewritten.
  EXPECT_EQ(vorn::LoadPrefs(), hostapi::kErrIo);
  EXPECT_TRUE(OptionsAreDefaults());
  EXPECT_EQ(ReadFile(), stored);
  EXPECT_EQ(host->openFiles(), 0u);
  // The file is closed exactly once, even on this error path.
  EXPECT_EQ(host->CountCalls<fn::XTClosePrefsFile>(), 1u);
}

TEST_F(Prefs, AReadThatMeetsTheEndOfTheFileRewritesTheDefaults) {
  WriteFile(LittleEndianWords({0x352E7878, 0, 0, 203, 212, 0, 0, 1, 1, 1, 1, 3}));
  // Reaching the end of the file during the read is handled like a short file: the load succeeds
  // and rewrites the defaults.
  host->InjectFailure<fn::XTReadFile>(hostapi::kErrEndOfFile, 1);
  EXPECT_EQ(vorn::LoadPrefs(), 0);
  EXPECT_EQ(ReadFile(), kDefaultFile);
}

TEST_F(Prefs, FailuresWhileWritingAreReported) {
  // The first-run load must write the defaults, so a failing write makes it return the error, and
  // the save returns it too; neither leaves a file open.
  host->InjectFailure<fn::XTWriteFile>(hostapi::kErrIo);
  EXPECT_EQ(vorn::LoadPrefs(), hostapi::kErrIo);
  EXPECT_EQ(vorn::SavePrefs(), hostapi::kErrIo);
  EXPECT_EQ(host->openFiles(), 0u);
  host->ClearInjections();
  // Setting the length is a separate step of the save, and its failure is reported as well.
  host->InjectFailure<fn::XTSetFileLength>(hostapi::kErrIo);
  EXPECT_EQ(vorn::SavePrefs(), hostapi::kErrIo);
  EXPECT_EQ(host->openFiles(), 0u);
}

TEST_F(Prefs, FailedLengthQueryLeavesTheFileAlone) {
  const Bytes stored = LittleEndianWords({0x352E7878, 0, 0, 203, 212, 0, 0, 1, 1, 1, 1, 3});
  WriteFile(stored);
  // The error is returned as is, the stored bytes stay untouched and the options stay at the
  // defaults.
  host->InjectFailure<fn::XTGetFileLength>(hostapi::kErrIo);
  EXPECT_EQ(vorn::LoadPrefs(), hostapi::kErrIo);
  EXPECT_TRUE(OptionsAreDefaults());
  EXPECT_EQ(ReadFile(), stored);
}

TEST_F(Prefs, EncodingIsLittleEndianWordByWord) {
  // Word 1 shows the byte order, and word 2 is -2, which encodes in two's complement as FE FF FF
  // FF.
  vorn::ConversionOptionsRecord o{0x352E7878, 0x01020304, -2, 201, 210, 0, 0, 0, 0, 0, 0, 1};
  uint8_t bytes[vorn::kPrefsFileSize];
  vorn::EncodePrefs(o, bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 12),
            (Bytes{0x78, 0x78, 0x2E, 0x35, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF}));
  // Decoding the encoded bytes gives back the same record.
  const vorn::ConversionOptionsRecord back = vorn::DecodePrefs(bytes);
  EXPECT_EQ(std::memcmp(&back, &o, sizeof o), 0);
}

}  // namespace
