/*
 * Keeps a file path in a '/'-separated form and derives names, parent folders and native Windows
 * paths from it; the file operations use Win32 ANSI calls. path_ holds the whole path and name_
 * holds the text after its last '/'. SetPath replaces both, and UpdateName recomputes name_, so
 * every change to path_ must be followed by UpdateName. NativePath hands out a fresh copy,
 * optionally cut to its folder and with '/' turned into '\', which the methods here release after
 * use. Methods that answer a KVString, KVUrl or stream give a new object; OpenInput and ReadAll
 * answer nullptr on failure.
 */
#include "framework/KVUrl.h"

#include <algorithm>
#include <new>
#include <string>

#include "framework/KVArray.h"
#include "framework/KVPathText.h"
#include "framework/KVStream.h"
#include "platform/Files.h"

namespace vorn {

namespace {

constexpr int32_t kMaxPathUnits = 1023;

// Turns a text into the path form: colon-separated paths and '\' become '/'.
void ToPathForm(KVString* s) {
  // Colons are looked for from index 2 on, so a lone drive colon is kept: "C:\a\b" becomes
  // "C:/a/b".
  if (s->IndexOf(':', 2) >= 0) s->ReplaceChar(':', '/');
  s->ReplaceChar('\\', '/');
}

// A drive ("C:") or nothing: the part of a path before its first separator that is the root.
bool IsRoot(const KVString* path, int32_t end) { return end == 0 || (end == 2 && path->Data()[1] == ':'); }

bool IsFolder(const char* windowsPath) {
  const DWORD attributes = GetFileAttributesA(windowsPath);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

KVUrl::KVUrl(const char* path) { SetPath(path); }

KVUrl::KVUrl(const KVUrl* folder, const char* name) {
  KVString* text = folder != nullptr ? folder->NativePath(false, true) : new KVString;
  // The folder argument's last path component is cut off, so a folder whose path is "x/y/file"
  // with name "z" gives "x/y/z"; without any '/' the name stands alone.
  if (text->IndexOf('/') < 0) text->Clear();  // no folder part
  text->Append(name);
  SetPath(text->Data());
  text->Release();
}

KVUrl::KVUrl(const char* folder, const char* name) {
  KVString* text = new KVString(folder);
  ToPathForm(text);
  // "C:\data" with "a.txt" becomes "C:/data/a.txt"; an empty folder leaves the name alone.
  if (text->Length() > 0 && !text->EndsWith("/")) text->AppendChar('/');
  text->Append(name);
  SetPath(text->Data());
  text->Release();
}

KVUrl::KVUrl(const char16_t* units, int32_t n) {
  // Units past kMaxPathUnits are ignored, and a negative n counts as none.
  const std::string path = PathUnitsToText(units, std::clamp(n, 0, kMaxPathUnits));
  SetPath(path.c_str());
}

KVUrl::~KVUrl() {
  ReleaseAndNull(&path_);
  ReleaseAndNull(&name_);
}

void KVUrl::SetPath(const char* text) {
  ReleaseAndNull(&path_);
  ReleaseAndNull(&name_);
  path_ = new KVString(text);
  ToPathForm(path_);
  name_ = new KVString;
  UpdateName();
}

void KVUrl::UpdateName() {
  name_->Clear();
  const int32_t slash = path_->LastIndexOf('/');
  // With no '/', slash is -1 and the whole path is the name; a path ending in '/' gives an empty
  // name.
  name_->AppendBytes(path_->Data() + slash + 1, path_->Length() - slash - 1);
}

KVString* KVUrl::NativePath(bool convert, bool folder) const {
  KVString* copy = new KVString;
  copy->AppendString(path_);
  if (folder) copy->CutAfterLast('/', true);
  if (convert) copy->ReplaceChar('/', '\\');
  return copy;
}

bool KVUrl::Exists() const {
  if (path_->Length() == 0) return false;
  KVString* native = NativePath(true, false);
  const HANDLE h = CreateFileA(native->Data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
  native->Release();
  // Any failure to open the file for reading, including one caused by sharing, answers false.
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

KVOutputStream* KVUrl::OpenOutput() const { return new (std::nothrow) KVOutputStream(this); }

KVInputStream* KVUrl::OpenInput() {
  KVInputStream* stream = new (std::nothrow) KVInputStream(this);
  // A stream whose LastResult is non-zero is released, and nullptr comes back.
  if (stream != nullptr && stream->LastResult() != 0) ReleaseAndNull(&stream);
  return stream;
}

KVString* KVUrl::ReadAll() {
  KVInputStream* stream = OpenInput();
  if (stream == nullptr) return nullptr;
  KVString* text = new KVString;
  const int32_t result = stream->ReadAll(text, stream->Length(), nullptr);
  stream->Release();
  // text is nullptr when the read failed.
  if (result != 0) ReleaseAndNull(&text);
  return text;
}

int32_t KVUrl::DeleteFile() const {
  KVString* native = NativePath(true, false);
  const BOOL deleted = DeleteFileA(native->Data());
  native->Release();
  return deleted ? 0 : -1;
}

KVUrl* KVUrl::Parent() const {
  KVString* native = NativePath(true, false);
  const int32_t cut = native->LastIndexOf('\\');
  if (cut < 0) {
    native->Clear();
  } else {
    // The trailing '\' is kept and the new KVUrl turns it back, so "C:/a/b.txt" gives "C:/a/"; a
    // path with no '\' gives an empty path.
    native->DeleteRange(cut + 1, native->Length() - cut - 1);
  }
  KVUrl* parent = new KVUrl(native->Data());
  native->Release();
  return parent;
}

void KVUrl::AppendText(const char* text) {
  KVString* added = new KVString(text);
  added->ReplaceChar('\\', '/');
  path_->AppendString(added);
  added->Release();
  UpdateName();
}

KVString* KVUrl::NameWithoutExtension() const {
  KVString* copy = new KVString;
  copy->AppendString(name_);
  const int32_t dot = copy->LastIndexOf('.');
  // Requiring dot > 0 keeps a name whose only dot comes first, such as ".profile", whole.
  if (dot > 0) copy->DeleteRange(dot, copy->Length() - dot);
  return copy;
}

int32_t KVUrl::MakeFolders() const {
  KVString* native = NativePath(true, false);
  int32_t result = 0;
  // Positions found in path_ are valid in native, since the conversion only swaps '/' for '\' and
  // keeps the length. The part after the last '/' is not created, and the walk stops at the first
  // failure.
  for (int32_t end = path_->IndexOf('/'); end >= 0 && result == 0; end = path_->IndexOf('/', end + 1)) {
    // Prefixes that are only a root, the empty text before a leading '/' or a drive such as "C:",
    // are skipped.
    if (IsRoot(path_, end)) continue;
    KVString* folder = new KVString(native->Data(), 0, end);
    // A folder that already exists counts as success. Example: "C:/a/b/c.txt" creates "C:\a" and
    // then "C:\a\b".
    if (!CreateDirectoryA(folder->Data(), nullptr) && !IsFolder(folder->Data())) result = -1;
    folder->Release();
  }
  native->Release();
  return result;
}

KVArray* KVUrl::ListFolder() const { return new KVArray; }

}  // namespace vorn
