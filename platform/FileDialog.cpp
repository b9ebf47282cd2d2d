// The file-open dialog: a dialog window with the caller's hook in a child window, the person's
// choice from the answerer, and the buffer filled as the Explorer-style dialog fills it.
#include "platform/FileDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/Answerer.h"
#include "platform/Paths.h"

namespace {

// A filter longer than this is taken to be missing its closing pair of zeros.
constexpr size_t kMaxFilterBytes = 0x10000;

DWORD& LastDialogError() {
  static DWORD error = 0;
  return error;
}

BOOL Fail(DWORD error) {
  LastDialogError() = error;
  return FALSE;
}

// The filter's pairs joined by '|' ("InDesign Files|*.indd").
std::string FilterText(const char* filter) {
  std::string text;
  if (filter == nullptr) return text;
  size_t i = 0;
  while (i < kMaxFilterBytes && filter[i] != 0) {
    const size_t n = strnlen(filter + i, kMaxFilterBytes - i);
    if (!text.empty()) text.push_back('|');
    text.append(filter + i, n);
    i += n + 1;
  }
  return text;
}

struct Selection {
  std::string folder;
  std::vector<std::string> names;
};

std::string WindowsForm(const std::string& path) {
  std::string p = !path.empty() && path[0] == '/' ? platform::ToWindowsPath(path) : path;
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

// Splits the chosen paths into their one folder and the names in it; false when they are not
// files of one folder.
bool SplitChoice(const platform::FileChoice& choice, bool multiple, Selection* out) {
  std::vector<std::string> paths = choice.paths;
  if (!multiple && paths.size() > 1) paths.resize(1);  // a single-choice dialog keeps one file
  for (const std::string& path : paths) {
    const std::string p = WindowsForm(path);
    const size_t cut = p.find_last_of('\\');
    if (cut == std::string::npos || cut + 1 == p.size()) return false;
    std::string folder = p.substr(0, cut);
    if (out->names.empty()) {
      out->folder = folder;
    } else if (folder != out->folder) {
      return false;
    }
    out->names.push_back(p.substr(cut + 1));
  }
  return !out->names.empty();
}

// The buffer's text, terminators included, and the offsets of the first name and its extension.
std::string BufferText(const Selection& s, bool multiple, WORD* nameOffset, WORD* extensionOffset) {
  std::string text;
  *extensionOffset = 0;
  if (s.names.size() == 1) {
    text = s.folder + '\\' + s.names[0];
    const size_t dot = s.names[0].find_last_of('.');
    if (dot != std::string::npos)
      *extensionOffset = WORD(std::min<size_t>(s.folder.size() + 2 + dot, 0xFFFF));
    text.push_back(0);
  } else {
    // A drive's root is named with its separator ("C:\"), as Windows names it here.
    text = s.folder.size() == 2 && s.folder[1] == ':' ? s.folder + '\\' : s.folder;
    for (const std::string& name : s.names) {
      text.push_back(0);
      text += name;
    }
    text.push_back(0);
  }
  if (multiple) text.push_back(0);
  *nameOffset =
      WORD(std::min<size_t>(s.names.size() == 1 ? s.folder.size() + 1 : text.find('\0') + 1, 0xFFFF));
  return text;
}

BOOL FillBuffer(OPENFILENAMEA* ofn, const platform::FileChoice& choice) {
  const bool multiple = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
  Selection s;
  if (!SplitChoice(choice, multiple, &s)) return Fail(CDERR_DIALOGFAILURE);
  WORD nameOffset = 0;
  WORD extensionOffset = 0;
  const std::string text = BufferText(s, multiple, &nameOffset, &extensionOffset);
  if (text.size() > ofn->nMaxFile) {
    if (ofn->nMaxFile >= 2) {  // the size needed, in the buffer's first two bytes
      const WORD needed = WORD(std::min<size_t>(text.size(), 0xFFFF));
      std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
    }
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  std::memcpy(ofn->lpstrFile, text.data(), text.size());
  ofn->nFileOffset = nameOffset;
  ofn->nFileExtension = extensionOffset;
  if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > s.names[0].size()) {
    std::memcpy(ofn->lpstrFileTitle, s.names[0].c_str(), s.names[0].size() + 1);
  }
  return TRUE;
}

// The dialog window and the hook's child; the hook hears that the dialog is laid out.
HWND OpenDialogWindow(OPENFILENAMEA* ofn, HWND* hookWindow) {
  const char* title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : "Open";
  const HWND dialog =
      CreateWindowExA(0, "#32770", title, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
                      platform::kFileDialogWidth, platform::kFileDialogHeight, ofn->hwndOwner, 0, 0, nullptr);
  ShowWindow(dialog, SW_SHOW);
  *hookWindow = 0;
  if ((ofn->Flags & OFN_ENABLEHOOK) == 0 || ofn->lpfnHook == nullptr) return dialog;
  const bool explorer = (ofn->Flags & OFN_EXPLORER) != 0;
  *hookWindow =
      explorer ? CreateWindowExA(0, "#32770", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog, 0, 0, nullptr)
               : dialog;
  ofn->lpfnHook(*hookWindow, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(ofn));
  if (explorer && IsWindow(*hookWindow)) {
    OFNOTIFYA note{NMHDR{dialog, 0, CDN_INITDONE}, ofn, ofn->lpstrFile};
    ofn->lpfnHook(*hookWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&note));
  }
  return dialog;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
  LastDialogError() = 0;
  if (ofn == nullptr) return Fail(CDERR_INITIALIZATION);
  if (ofn->lStructSize != kOpenFileNameSize32 && ofn->lStructSize != sizeof(OPENFILENAMEA))
    return Fail(CDERR_STRUCTSIZE);
  if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
  if (ofn->hwndOwner != 0 && !IsWindow(ofn->hwndOwner)) return Fail(CDERR_DIALOGFAILURE);
  HWND hook = 0;
  const HWND dialog = OpenDialogWindow(ofn, &hook);
  platform::Question q;
  q.kind = platform::Question::Kind::FileOpen;
  q.caption = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : "Open";
  q.text = FilterText(ofn->lpstrFilter);
  q.window = dialog;
  q.multiple = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
  const platform::FileChoice choice = platform::AskFileChoice(q);
  DestroyWindow(dialog);
  switch (choice.outcome) {
    case platform::FileChoice::Outcome::Cancel:
      return FALSE;
    case platform::FileChoice::Outcome::Failure:
      return Fail(CDERR_DIALOGFAILURE);
    case platform::FileChoice::Outcome::Files:
      return FillBuffer(ofn, choice);
  }
  return Fail(CDERR_DIALOGFAILURE);
}

DWORD CommDlgExtendedError() { return LastDialogError(); }
