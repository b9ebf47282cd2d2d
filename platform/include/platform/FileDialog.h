// The file-open dialog of the stand-in system (comdlg32's GetOpenFileNameA). The person's
// choice comes from the answerer (platform/Answerer.h: Answerer::ChooseFiles), which sees the
// dialog's title, filter and window while the dialog is up.
//
// The buffer is filled as the Explorer-style dialog fills it: the full path of one chosen
// file; or, for several files of a multi-select dialog, the folder, then each name, each text
// ended by a 0 and the list by a second 0. Paths are Windows-style (a native path the answerer
// gives becomes "C:\..."); their bytes are passed through as the answerer gives them.
//
// When the selection does not fit the buffer, the call fails with FNERR_BUFFERTOOSMALL and
// the buffer's first two bytes hold the size needed, in characters (as on Windows).
#pragma once

#include "platform/Dialogs.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char* lpstrFilter;  // pairs of texts (description, pattern), each ended by 0, then a 0
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  char* lpstrFile;
  DWORD nMaxFile;  // characters of lpstrFile
  char* lpstrFileTitle;
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const char* lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  const char* lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};

// The structure size a 32-bit caller gives (the record above laid out with 32-bit pointers);
// the stand-in accepts it and this build's own sizeof(OPENFILENAMEA).
constexpr DWORD kOpenFileNameSize32 = 88;

constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_ENABLEHOOK = 0x20;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_SHAREAWARE = 0x4000;
constexpr DWORD OFN_EXPLORER = 0x80000;

// CommDlgExtendedError's answers.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Notifications to the hook (WM_NOTIFY, lParam an OFNOTIFYA).
constexpr UINT CDN_FIRST = 0u - 601u;
constexpr UINT CDN_INITDONE = CDN_FIRST;
struct OFNOTIFYA {
  NMHDR hdr;
  OPENFILENAMEA* lpOFN;
  char* pszFile;
};

// Shows the dialog. With OFN_ENABLEHOOK the hook runs in a child window of the dialog: it gets
// WM_INITDIALOG (lParam the OPENFILENAMEA), then WM_NOTIFY CDN_INITDONE once the dialog is
// laid out, before the person chooses. Answers non-zero when files were chosen; 0 when the
// dialog was cancelled (CommDlgExtendedError 0) or failed (CommDlgExtendedError tells why).
BOOL GetOpenFileNameA(OPENFILENAMEA* ofn);
DWORD CommDlgExtendedError();

namespace platform {

// The size of the file dialog's window, in pixels.
constexpr int kFileDialogWidth = 563;
constexpr int kFileDialogHeight = 419;

}  // namespace platform
