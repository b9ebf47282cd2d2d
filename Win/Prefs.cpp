/*
 * Keeps ConversionOptions in force and moves it to and from the 48-byte preferences file through
 * the host's file calls. LoadPrefs first installs kDefaults, then opens or creates the file by its
 * English name and either decodes 48 read bytes, range-checked by KeepWordsInRange, or rewrites
 * the file with what is in force. SavePrefs stamps the format mark and rewrites the file.
 * EncodePrefs and DecodePrefs treat the record as twelve consecutive int32 words starting at
 * formatMark, each little-endian. Every path that opened the file closes it and reports the first
 * failure.
 */
#include "Win/Prefs.h"

#include <cstring>

#include "Public/HostWrappers.h"
#include "framework/LocalizedStrings.h"

namespace vorn {

namespace {

constexpr uint16_t kPrefsNameBase = 20000;
constexpr uint16_t kPrefsNameIndex = 4;
// Arguments of the host's open-or-create and close calls for the preferences file.
constexpr int32_t kPrefsOpenArgument = 1;
constexpr int32_t kPrefsCreateArgument = 3;
constexpr int32_t kPrefsCloseArgument = 1;
constexpr int16_t kFromStart = 1;

// Words in the record's order; displayMode defaults to labels as text with the window hidden.
constexpr ConversionOptionsRecord kDefaults = {
    kPrefsFormatMark, 0, 0, kTextUseStyles, kPictureUse, 0, 0, 0, 0, 0, 0, kDisplayLabelsAsText};

// Gives the record as twelve contiguous int32 words from formatMark; the 48-byte static_assert on
// the record backs this.
int32_t* Words(ConversionOptionsRecord* o) { return &o->formatMark; }
const int32_t* Words(const ConversionOptionsRecord* o) { return &o->formatMark; }

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// The words with a range of values; the others (the mark, the positions, the unused word) hold
// anything.
void KeepWordsInRange(ConversionOptionsRecord* o) {
  if (!InRange(o->textHandling, kTextUseStyles, kTextEmptyBox)) o->textHandling = kDefaults.textHandling;
  if (!InRange(o->pictureHandling, kPictureUse, kPictureEmptyBox))
    o->pictureHandling = kDefaults.pictureHandling;
  for (int32_t* flag : {&o->extractEmbeddedImages, &o->fixTextBoxes, &o->autoAdjustTables, &o->fixLinkedBoxes,
                        &o->fixRunArounds})
    if (!InRange(*flag, 0, 1)) *flag = 0;
  // Accepts 0 to 3, so any combination of the two display bits.
  if (!InRange(o->displayMode, 0, kDisplayLabelsAsText | kDisplayShowWindow))
    o->displayMode = kDefaults.displayMode;
}

// The first failure of a sequence of host calls.
int32_t FirstFailure(int32_t sofar, int32_t next) { return sofar != 0 ? sofar : next; }

// Writes the 48 bytes from the start and cuts the file after them; closes it.
int32_t WriteAndClose(hostapi::HostFileRef file, const ConversionOptionsRecord& options) {
  uint8_t bytes[kPrefsFileSize];
  EncodePrefs(options, bytes);
  int32_t err = XTSetFilePosition(file, kFromStart, 0);
  int32_t count = kPrefsFileSize;
  // Each step runs only after the previous one succeeded, and a short write counts as kErrIo.
  if (err == 0) err = XTWriteFile(file, &count, bytes);
  if (err == 0 && count != kPrefsFileSize) err = hostapi::kErrIo;
  if (err == 0) err = XTSetFileLength(file, kPrefsFileSize);
  // The close runs in every case; its own failure is reported only when nothing failed before.
  return FirstFailure(err, XTClosePrefsFile(file, kPrefsCloseArgument));
}

}  // namespace

ConversionOptionsRecord ConversionOptions = kDefaults;

void PrefsFileName(char* name) {
  const int32_t offset = LanguageStringOffset;
  // Restored right after the load, so other strings keep the interface language.
  LanguageStringOffset = 0;
  LoadLocalizedString(kPrefsNameBase, kPrefsNameIndex, name);
  LanguageStringOffset = offset;
}

int32_t OpenPrefsFile(const char* name, hostapi::HostFileRef* file) {
  hostapi::HostString hostName = 0;
  int32_t err = QSBNewFromBytes(name, 0, int32_t(std::strlen(name)), &hostName);
  if (err != 0) return err;
  err = XTOpenOrCreatePrefsFile(hostName, kPrefsOpenArgument, kPrefsCreateArgument, file);
  // The host string is released whether or not the open succeeded.
  QSBRelease(hostName);
  return err;
}

void DefaultPrefs() { ConversionOptions = kDefaults; }

void EncodePrefs(const ConversionOptionsRecord& options, uint8_t bytes[kPrefsFileSize]) {
  const int32_t* words = Words(&options);
  for (int32_t i = 0; i < kPrefsWordCount; ++i) {
    const uint32_t v = uint32_t(words[i]);
    // Byte b of word i holds bits 8b to 8b+7: 0x352E7878 is written as 78 78 2E 35.
    for (int32_t b = 0; b < 4; ++b) bytes[4 * i + b] = uint8_t(v >> (8 * b));
  }
}

ConversionOptionsRecord DecodePrefs(const uint8_t bytes[kPrefsFileSize]) {
  ConversionOptionsRecord options{};
  int32_t* words = Words(&options);
  for (int32_t i = 0; i < kPrefsWordCount; ++i) {
    uint32_t v = 0;
    // Walks from the high byte down, so the shifts rebuild the little-endian word.
    for (int32_t b = 3; b >= 0; --b) v = (v << 8) | bytes[4 * i + b];
    words[i] = int32_t(v);
  }
  KeepWordsInRange(&options);
  return options;
}

int32_t LoadPrefs() {
  // Defaults come first, so every early return leaves them in force.
  DefaultPrefs();
  char name[kLocalizedStringBufferSize];
  PrefsFileName(name);
  hostapi::HostFileRef file = 0;
  const int32_t openErr = OpenPrefsFile(name, &file);
  if (openErr != 0) return openErr;  // the defaults stay in force
  int32_t length = 0;
  const int32_t lengthErr = XTGetFileLength(file, &length);
  if (lengthErr != 0) return FirstFailure(lengthErr, XTClosePrefsFile(file, kPrefsCloseArgument));
  // Any length other than 48 skips the read and falls through to the rewrite below.
  if (length == kPrefsFileSize) {
    uint8_t bytes[kPrefsFileSize];
    int32_t count = kPrefsFileSize;
    const int32_t readErr = XTReadFile(file, &count, bytes);
    if (readErr == 0 && count == kPrefsFileSize) {
      ConversionOptions = DecodePrefs(bytes);
      return XTClosePrefsFile(file, kPrefsCloseArgument);
    }
    // A read that failed part-way leaves the file alone; one that found nothing rewrites it.
    if (readErr != hostapi::kErrEndOfFile && count > 0)
      return FirstFailure(readErr != 0 ? readErr : hostapi::kErrIo,
                          XTClosePrefsFile(file, kPrefsCloseArgument));
  }
  // Here ConversionOptions still holds kDefaults, since no decode took place.
  return WriteAndClose(file, ConversionOptions);
}

int32_t SavePrefs() {
  char name[kLocalizedStringBufferSize];
  PrefsFileName(name);
  XTConvertTextInPlace(name);  // the host's form of a plain name is the name itself; kept on failure
  // Terminates at the buffer's last byte in case the conversion filled it.
  name[kLocalizedStringBufferSize - 1] = 0;
  hostapi::HostFileRef file = 0;
  const int32_t openErr = OpenPrefsFile(name, &file);
  if (openErr != 0) return openErr;
  // Word 0 becomes the mark whatever it held before.
  ConversionOptions.formatMark = kPrefsFormatMark;
  return WriteAndClose(file, ConversionOptions);
}

}  // namespace vorn
