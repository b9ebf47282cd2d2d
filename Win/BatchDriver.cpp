// The conversion batch driver.
#include "Win/BatchDriver.h"

#include <cstring>

#include "Common/ErrorReport.h"
#include "Common/ReadInDesign/ConversionContext.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Common/Vorn_CreateObject/ConversionProgress.h"
#include "Common/Vorn_CreateObject/FinishConversion.h"
#include "Common/Vorn_CreateObject/SystemAlert.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "Common/dbgLogger/NamedCounters.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Callbacks.h"
#include "Win/FileDialog.h"
#include "Win/FileRecords.h"
#include "Win/VornPC.h"
#include "framework/KVPathText.h"
#include "framework/LocalizedStrings.h"
#include "framework/MemHandle.h"

namespace vorn {

// BatchFileCounter counts the files started, and is zeroed when a batch starts and ends.
// BatchFileIndex is the next record to convert.
int32_t BatchFileCounter = 0;
int32_t BatchFileIndex = 0;
// BatchAbort is set by a refused options dialog or a Yes in the break box. The loop stops after
// the current file.
int32_t BatchAbort = 0;
int32_t OptionsShownThisBatch = 0;
// Holds the host's open status for the last file, then ReadInDesign's answer once reading ran.
int16_t LastOpenResult = 0;
int32_t BreakHandlerArmed = 0;
std::vector<hostapi::HostWindowRef> ConvertedWindowList;

namespace {

constexpr const char* kSource = ".\\Common\\Vorn_OpenDocument";
constexpr int32_t kOptionsConfirmed = 2;
constexpr int32_t kPaletteHide = 2;
constexpr int32_t kCommandFirstPalette = 3110;
constexpr int32_t kCommandSecondPalette = VORN_HOST_VERSION == 8 ? 3113 : 3114;
constexpr int32_t kUnrecognisedFormat = -9;
constexpr int32_t kHeaderBytes = 1024;
constexpr const char* kCannotOpenText = "The document could not be opened.";
constexpr int kLineUnopened = 416;
// The file dialog's filter: description and pattern pairs, each NUL-terminated, then an empty one.
constexpr char kInDesignFilter[] = "InDesign Files\0*.indd\0";

// The two host palettes hidden during a batch; none when the host has no such window.
struct HiddenPalettes {
  hostapi::HostWindowRef first = nullptr;
  hostapi::HostWindowRef second = nullptr;
};

// A palette whose query fails or answers null, and both palettes when fileCount is 0, are recorded
// as null so that ShowPalettes leaves them alone. Hidden palettes come back through host commands,
// not through a state call.
HiddenPalettes HidePalettes(int32_t fileCount) {
  HiddenPalettes p;
  if (XTGetFirstPalette(&p.first) != 0) p.first = nullptr;
  if (XTGetSecondPalette(&p.second) != 0) p.second = nullptr;
  for (hostapi::HostWindowRef* w : {&p.first, &p.second}) {
    if (*w != nullptr && fileCount != 0) {
      XTSetPaletteState(*w, kPaletteHide);
    } else {
      *w = nullptr;
    }
  }
  return p;
}

void ShowPalettes(const HiddenPalettes& p) {
  if (p.first != nullptr) XTDoHostCommand(kCommandFirstPalette);
  if (p.second != nullptr) XTDoHostCommand(kCommandSecondPalette);
}

// Reports lines under the document's header, and logs the same text.
void ReportUnderHeader(ConversionContext* ctx, const char* lines, int line) {
  if (lines == nullptr || lines[0] == '\0') return;
  std::string text = DocumentErrorHeader(ctx);
  text += lines;
  ReportError(text.c_str());
  VORN_LOG_AT(kSource, line, "%s", text.c_str());
}

// A file that the host cannot open (gone, unreadable, refused) is named in the report with the
// host's reason; the batch goes on with the next file.
void ReportUnopened(ConversionContext* ctx, int32_t status) {
  ReportUnderHeader(ctx, ComposeMessageLines(ctx, kCannotOpenText, status), kLineUnopened);
}

// Runs the options dialog before the first document of the batch; false ends the batch.
bool ConfirmOptionsOnce() {
  // Only the first document that reaches this point in a batch shows the dialog. A failed dialog
  // run or any answer other than 2 sets BatchAbort, which skips reading this file and ends the
  // loop.
  if (OptionsShownThisBatch != 0) return true;
  OptionsShownThisBatch = 1;
  int32_t answer = 0;
  if (XTRunPluginDialog(PrivateCallbackBase + 1, 0, &answer) != 0 || answer != kOptionsConfirmed) {
    BatchAbort = 1;
    return false;
  }
  return true;
}

// One file of the batch, from its record to its freed context.
void ConvertOneFile(ConversionContext* ctx, const FileRecord* record, int32_t fileCount) {
  ++BatchFileCounter;
  // The shared context is reset before the record is copied in, so nothing from the previous file
  // carries over.
  ResetConversionContext(ctx);
  CurrentConversionContext = ctx;
  std::memcpy(&ctx->fileRecord, record, sizeof(FileRecord));
  ++BatchFileIndex;
  ctx->closeAfterLoad = 1;
  ctx->multiFileBatch = fileCount > 1 ? 1 : 0;

  // The record holds the path's UTF-16 units; the host opens the UTF-8 path (docs/files.md).
  // Three bytes per unit at most, so every record's path fits.
  char name[kTextRecStorage * 3 + 1] = {};
  TextRecToPath(&ctx->fileRecord.name, name, int32_t(sizeof name));
  VORN_LOG_AT(kSource, 412, "\n--Conversion Start--\nDocument Name:%s", name);
  hostapi::HostFileRef ref = 0;
  const int32_t opened = XTOpenFile(int16_t(0), 0, name, 1, &ref);
  LastOpenResult = int16_t(opened);
  // On an open failure there is no file to close. The context is reset and LastOpenResult keeps
  // the host's status.
  if (opened != 0) {
    ReportUnopened(ctx, opened);
    CurrentConversionContext = nullptr;
    ResetConversionContext(ctx);
    return;
  }
  ctx->fileRef = int16_t(ref);
  // An unrecognised file is reported but still closed and its model freed below.
  if (!IsSupportedInDesignFile(ctx)) {
    ReportUnderHeader(ctx, ComposeErrorLines(ctx, kUnrecognisedFormat, 0), 422);
  } else {
    VORN_LOG_AT(kSource, 449, "DocVer=%d.%02d", ctx->documentVersion[0], ctx->documentVersion[1]);
    if (ConfirmOptionsOnce()) {
      // The counters are cleared just before reading, so the summary covers this document only.
      ResetCounters();
      LastOpenResult = ReadInDesign(ctx, 1);
      FinishConversion(ctx, BatchAbort != 0 || ctx->abortFlag != 0);
    }
    // The document's abort flag is cleared so that a No in the break box skips only this file.
    ctx->abortFlag = 0;
    if (ctx->documentWindow != nullptr) ConvertedWindowList.push_back(ctx->documentWindow);
  }
  CloseDocFile(*ctx);
  CurrentConversionContext = nullptr;
  FreeDocumentModel(ctx);
}

}  // namespace

void DispatchMenuCommand(int16_t item) {
  // The conversion mode is ended for every item, before the item is checked.
  EndBusyState();
  if (item == ConvertMenuItem) ConvertInDesignDocuments();
}

int32_t EndBusyState() { return XTSetConversionMode(0); }

void ConvertInDesignDocuments() {
  char title[kLocalizedStringBufferSize];
  LoadLocalizedString(21000, 1, title);
  MemHandle records = 0;
  // A cancelled dialog or an empty answer returns before any palette or batch state is touched.
  if (ChooseFilesToOpen(title, kInDesignFilter, &records, 1) != 0 || records == 0) return;
  const int32_t n = MemHandleCount(records);
  const HiddenPalettes palettes = HidePalettes(n);

  BatchFileIndex = 0;
  BatchAbort = 0;
  OptionsShownThisBatch = 0;
  BatchFileCounter = 0;
  ConversionContext ctx;
  CurrentConversionContext = &ctx;
  ConvertedWindowList.clear();
  ArmBreakHandler(1);
  // The index moves on inside ConvertOneFile. A break that sets BatchAbort stops the loop after
  // the file in progress.
  while (BatchFileIndex < n && BatchAbort == 0) {
    // The record is copied out under a lock of its own: nothing else holds the list.
    FileRecord record;
    std::memcpy(&record, MemHandleElementAt(records, BatchFileIndex, 1), sizeof record);
    UnlockMemHandle(records);
    ConvertOneFile(&ctx, &record, n);
  }
  CurrentConversionContext = nullptr;
  EndPictureTempBatch();
  ArmBreakHandler(1);
  ShowConvertedWindows(ConvertedWindowList);
  FreeMemHandle(records);
  ShowPalettes(palettes);
  BatchFileCounter = 0;
}

// Reads up to 1024 bytes from the start, and count comes back as the number actually read. A file
// with either byte order of the four-byte signature takes its data order from byte 24 (1 means
// little-endian) and its version from offsets 29 and 33 in that order. It is accepted only with
// "DOCUMENT" at offset 16. Any other file is accepted with "DOCUMENT" at offset 92, at least 100
// bytes read and no version recorded.
bool IsSupportedInDesignFile(ConversionContext* ctx) {
  uint8_t h[kHeaderBytes] = {};
  int32_t count = kHeaderBytes;
  SeekDocFile(*ctx, 1, 0);
  ReadFileBytes(*ctx, &count, h);
  static const uint8_t kGuidLE[4] = {0x06, 0x06, 0xED, 0xF5};
  static const uint8_t kGuidBE[4] = {0xF5, 0xED, 0x06, 0x06};
  if (count >= 41 && (std::memcmp(h, kGuidLE, 4) == 0 || std::memcmp(h, kGuidBE, 4) == 0)) {
    const int8_t order = int8_t(h[24]);
    ctx->dataByteOrder = order;
    auto int32At = [&](int offset) {
      const uint32_t le = uint32_t(h[offset]) | uint32_t(h[offset + 1]) << 8 | uint32_t(h[offset + 2]) << 16 |
                          uint32_t(h[offset + 3]) << 24;
      const uint32_t be = uint32_t(h[offset]) << 24 | uint32_t(h[offset + 1]) << 16 | uint32_t(h[offset + 2]) << 8 |
                          uint32_t(h[offset + 3]);
      return int32_t(order == 1 ? le : be);
    };
    const int32_t major = int32At(29), minor = int32At(33);
    ctx->documentVersion[0] = major;
    ctx->documentVersion[1] = minor;
    // Version 7.99 passes; 7.100 and 8.0 are refused.
    if (major > 7 || (major == 7 && minor > 99)) return false;
    return std::memcmp(h + 16, "DOCUMENT", 8) == 0;
  }
  return count >= 100 && std::memcmp(h + 92, "DOCUMENT", 8) == 0;
}

void OnUserBreak(ConversionContext* ctx, int32_t flag) {
  // Ignored while the handler is disarmed or when the flag is 0. The document abort is set before
  // the box, and a Cancel answer clears it again.
  if (BreakHandlerArmed == 0 || flag == 0) return;
  if (ctx != nullptr) ctx->abortFlag = 1;
  BreakDialog(2);
}

void BreakDialog(int32_t kind) {
  if (kind != 2 || BreakHandlerArmed == 0) return;
  // The handler is disarmed while the box is open, so breaks that arrive meanwhile are ignored.
  // Yes keeps the document abort and ends the batch. No keeps the document abort only. Any other
  // answer resumes the conversion.
  BreakHandlerArmed = 0;
  const int32_t answer = ShowAlert("User Break Detected", "Please click on one of the buttons below:\n\n",
                                   "Yes       : Abort Conversion.\n\nNo        : Skip Current Document.\n\nCancel  : "
                                   "Resume Conversion.",
                                   kAlertButtonsYesNoCancel);
  if (answer == kAlertAnswerYes) {
    BatchAbort = 1;
  } else if (answer != kAlertAnswerNo && CurrentConversionContext != nullptr) {
    CurrentConversionContext->abortFlag = 0;  // Cancel: the conversion resumes
  }
  BreakHandlerArmed = 1;
}

// The argument is ignored: every call arms the handler.
void ArmBreakHandler(int32_t) { BreakHandlerArmed = 1; }

}  // namespace vorn
