// The multi-select file-open dialog with which the batch driver asks for the documents to
// convert. Each chosen file becomes one FileRecord whose name and path both hold the file's full
// path as UTF-16 units, made from the dialog's UTF-8 path (docs/files.md).
#pragma once

#include <cstdint>

#include "framework/MemHandle.h"
#include "platform/FileDialog.h"

namespace vorn {

// Characters of the dialog's buffer: one path, or up to 256 of them.
constexpr int32_t kSingleChoiceChars = 260;
constexpr int32_t kMultipleChoiceChars = 260 * 256;
// The dialog's flags: OFN_OVERWRITEPROMPT, OFN_HIDEREADONLY, OFN_NOCHANGEDIR, OFN_ENABLEHOOK,
// OFN_PATHMUSTEXIST, OFN_SHAREAWARE, OFN_EXPLORER; OFN_ALLOWMULTISELECT for a multiple choice.
constexpr DWORD kFileDialogFlags = 0x8482E;

// Shows the dialog (title, filter: pairs of texts each ended by 0, then a 0). Answers 0 with a
// MemHandle of FileRecords in *records (element size 4404, grow step 1), or -1 with none when
// the dialog was cancelled or failed or no chosen file could be taken. A selection the buffer
// cannot hold, and files whose paths do not fit a record, are reported to the person in an
// alert captioned with the title; the other files are taken.
int16_t ChooseFilesToOpen(const char* title, const char* filter, MemHandle* records, int32_t multiple);

// The hook of the dialog: centres the dialog (the hook window's parent) on the screen once it is
// laid out (WM_NOTIFY, CDN_INITDONE); answers 1 for every message.
UINT_PTR FileDialogHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

// Writes the n bytes of an 8-bit (UTF-8) path as UTF-16 units, at most capacity of them;
// answers the units written.
int32_t CopyCharsToUnits(const char* text, int32_t n, char16_t* units, int32_t capacity);

}  // namespace vorn
