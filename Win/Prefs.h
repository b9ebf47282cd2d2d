// The conversion options: one process-wide record of twelve 32-bit words that the Conversion
// Options dialog edits and the reader and the builder consult, kept between runs of the host in
// the preferences file ("Vorn9.prefs", "Vorn8.prefs") as exactly 48 bytes: the words in order,
// each little-endian. The file is reached through the host's file calls only.
#pragma once

#include <cstdint>

#include "hostapi/HostTypes.h"

namespace vorn {

struct ConversionOptionsRecord {
  int32_t formatMark;             // 0: kPrefsFormatMark
  int32_t unusedDialogPosition;   // 1: two 16-bit coordinates no dialog uses
  int32_t optionsDialogPosition;  // 2: the Conversion Options dialog's place, two 16-bit values
  int32_t textHandling;           // 3: kTextUseStyles, kTextPlain, kTextEmptyBox
  int32_t pictureHandling;        // 4: kPictureUse, kPictureGrayPreview, kPictureEmptyBox
  int32_t extractEmbeddedImages;  // 5: 0 or 1 (no conversion step reads it)
  int32_t unused;                 // 6
  int32_t fixTextBoxes;           // 7: "Grow Overflowed Text Boxes", 0 or 1
  int32_t autoAdjustTables;       // 8: "Auto Adjust Tables", 0 or 1
  int32_t fixLinkedBoxes;         // 9: "Linked Text Boxes", 0 or 1
  int32_t fixRunArounds;          // 10: "Items with Run Around Specified", 0 or 1
  int32_t displayMode;            // 11: bits kDisplayLabelsAsText, kDisplayShowWindow
};
static_assert(sizeof(ConversionOptionsRecord) == 48, "the options are the 48 bytes of the preferences file");

constexpr int32_t kPrefsFileSize = 48;
constexpr int32_t kPrefsWordCount = 12;
constexpr int32_t kPrefsFormatMark = 0x352E7878;  // the bytes 'x', 'x', '.', '5' in the file

// Text handling: the ids of the dialog's radio buttons.
constexpr int32_t kTextUseStyles = 201;
constexpr int32_t kTextPlain = 202;
constexpr int32_t kTextEmptyBox = 203;
// Picture handling.
constexpr int32_t kPictureUse = 210;
constexpr int32_t kPictureGrayPreview = 211;
constexpr int32_t kPictureEmptyBox = 212;
// Progress display mode bits.
constexpr int32_t kDisplayLabelsAsText = 1;  // progress labels as text (clear: as dots)
constexpr int32_t kDisplayShowWindow = 2;    // the document window shows while it is converted

// The options in force; the defaults until LoadPrefs.
extern ConversionOptionsRecord ConversionOptions;

// Sets every word to its default.
void DefaultPrefs();

// Reads the options from the preferences file (opened, or created, by name through the host).
// A file of 48 bytes gives the options, each word outside its range taking its default; a file
// of another length, a new file or one that ends early is rewritten with the defaults. When the
// file cannot be opened, its length cannot be had or a read fails part-way, the defaults stay in
// force and the file is left as it is. Answers 0, or the first host failure.
int32_t LoadPrefs();

// Writes the options to the preferences file with the format mark in word 0. Answers 0, or the
// first host failure.
int32_t SavePrefs();

// The preferences file's name (string 20004 with the English offset, whatever the interface
// language), into a buffer of kLocalizedStringBufferSize bytes.
void PrefsFileName(char* name);
// Opens (or creates) a file of that name in the host's preferences folder.
int32_t OpenPrefsFile(const char* name, hostapi::HostFileRef* file);

// The options as the file holds them, and back (words outside their ranges take their defaults).
void EncodePrefs(const ConversionOptionsRecord& options, uint8_t bytes[kPrefsFileSize]);
ConversionOptionsRecord DecodePrefs(const uint8_t bytes[kPrefsFileSize]);

}  // namespace vorn
