// Host files (XMFg, XFJl): files opened by full path or, for preferences, by name in the
// host's preferences folder. References are 32-bit ids.
#include <cstdio>
#include <filesystem>

#include "OpenFile.h"
#include "Text.h"
#include "hostsim/Host.h"
#include "platform/CodePages.h"
#include "platform/Paths.h"

namespace hostsim {

Host::OpenFile* Host::FileFor(hostapi::HostFileRef ref) {
  auto it = files_.find(ref);
  return it == files_.end() ? nullptr : it->second.get();
}

hostapi::HostFileRef Host::AddFile(std::unique_ptr<OpenFile> file) {
  // File references are 16-bit values the plug-in keeps as such: the lowest free one is handed
  // out again, as a system reuses the reference numbers of closed files.
  hostapi::HostFileRef ref = 1;
  for (const auto& [used, open] : files_) {
    if (used != ref) break;
    ++ref;
  }
  if (ref > kMaxFileRef) return 0;
  files_[ref] = std::move(file);
  return ref;
}

bool Host::CloseFile(hostapi::HostFileRef ref) { return files_.erase(ref) == 1; }

namespace {

namespace fn = hostapi::fn;
using hostapi::HostFileRef;

// Permission 1 opens for reading; any other value for reading and writing.
constexpr int32_t kReadPermission = 1;

int64_t FileLength(std::FILE* f) {
  const long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return end;
}

// The path's bytes are the file system's own (UTF-8, as the plug-in's paths are): they reach
// the file system unchanged, so a name such as "Café.indd" opens the file of that name.
int32_t Open(int16_t, int32_t, const char* path, int32_t permission, HostFileRef* out) {
  if (path == nullptr || out == nullptr) return hostapi::kErrBadParam;
  Host& h = Host::Current();
  h.Note(path);
  auto file = std::make_unique<Host::OpenFile>();
  file->path = platform::ToNativePath(path);
  file->writable = permission != kReadPermission;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file->path, ec)) return hostapi::kErrFileNotFound;
  file->file = std::fopen(file->path.c_str(), file->writable ? "r+b" : "rb");
  if (file->file == nullptr) return hostapi::kErrIo;
  h.NoteOpenedFile(file->path);
  *out = h.AddFile(std::move(file));
  return *out != 0 ? 0 : hostapi::kErrTooManyFiles;
}

int32_t Close(HostFileRef ref) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  const bool finished = f->Finish();
  Host::Current().CloseFile(ref);
  return finished ? 0 : hostapi::kErrIo;
}

int32_t Read(HostFileRef ref, int32_t* count, void* buffer) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  if (count == nullptr || *count < 0 || (buffer == nullptr && *count > 0)) return hostapi::kErrBadParam;
  const size_t wanted = size_t(*count);
  const size_t got = wanted == 0 ? 0 : std::fread(buffer, 1, wanted, f->file);
  *count = int32_t(got);
  if (got < wanted) return std::ferror(f->file) ? hostapi::kErrIo : hostapi::kErrEndOfFile;
  return 0;
}

int32_t Write(HostFileRef ref, int32_t* count, const void* buffer) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  if (count == nullptr || *count < 0 || (buffer == nullptr && *count > 0)) return hostapi::kErrBadParam;
  if (!f->writable) return hostapi::kErrIo;
  const size_t wanted = size_t(*count);
  const size_t put = wanted == 0 ? 0 : std::fwrite(buffer, 1, wanted, f->file);
  *count = int32_t(put);
  f->written = true;
  std::fflush(f->file);
  return put == wanted ? 0 : hostapi::kErrIo;
}

int32_t GetLength(HostFileRef ref, int32_t* out) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  const int64_t n = FileLength(f->file);
  if (n < 0 || n > INT32_MAX) return hostapi::kErrIo;
  *out = int32_t(n);
  return 0;
}

int32_t GetPosition(HostFileRef ref, int32_t* out) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = int32_t(std::ftell(f->file));
  return 0;
}

int32_t SetPosition(HostFileRef ref, int16_t, int32_t offset) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  const int64_t size = FileLength(f->file);
  if (offset < 0) return hostapi::kErrBadParam;
  if (offset > size) {
    std::fseek(f->file, 0, SEEK_END);
    return hostapi::kErrEndOfFile;
  }
  return std::fseek(f->file, offset, SEEK_SET) == 0 ? 0 : hostapi::kErrIo;
}

int32_t SetLength(HostFileRef ref, int32_t length) {
  Host::OpenFile* f = Host::Current().FileFor(ref);
  if (f == nullptr) return hostapi::kErrBadId;
  if (length < 0 || !f->writable) return hostapi::kErrBadParam;
  std::fflush(f->file);
  std::error_code ec;
  std::filesystem::resize_file(f->path, uintmax_t(length), ec);
  f->written = true;
  return ec ? hostapi::kErrIo : 0;
}

int32_t OpenOrCreatePrefs(hostapi::HostString name, int32_t, int32_t, HostFileRef* out) {
  Host& h = Host::Current();
  const std::u16string* text = h.StringFor(name);
  if (text == nullptr) return hostapi::kErrBadId;
  if (out == nullptr || text->empty()) return hostapi::kErrBadParam;
  const std::string leaf = Utf16ToUtf8(*text);
  if (leaf.find('/') != std::string::npos || leaf.find('\\') != std::string::npos || leaf == "." || leaf == "..")
    return hostapi::kErrBadParam;  // a name, not a path
  h.Note(leaf);
  std::error_code ec;
  std::filesystem::create_directories(h.preferencesFolder(), ec);
  // The plug-in works on a copy that replaces the file when it is closed (OpenFile.h).
  const std::filesystem::path target = std::filesystem::path(h.preferencesFolder()) / leaf;
  auto file = std::make_unique<Host::OpenFile>();
  file->replacement = std::make_unique<FileReplacement>(target);
  if (!file->replacement->ok()) return hostapi::kErrIo;
  file->created = !std::filesystem::exists(target, ec);
  if (!file->created) {
    std::filesystem::copy_file(target, file->replacement->temporary(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return hostapi::kErrIo;
  }
  file->path = file->replacement->temporary().string();
  file->writable = true;
  file->file = std::fopen(file->path.c_str(), "r+b");
  if (file->file == nullptr) return hostapi::kErrIo;
  *out = h.AddFile(std::move(file));
  return *out != 0 ? 0 : hostapi::kErrTooManyFiles;
}

int32_t ClosePrefs(HostFileRef ref, int32_t) { return Close(ref); }

// Whether the byte at length - 1 is the second byte of a double-byte character of the
// system's code page.
int32_t IsDoubleByteTrail(const char* text, int32_t length, int32_t) {
  if (text == nullptr || length <= 0) return 0;
  return platform::IsDoubleByteTrail(text, length) ? 1 : 0;
}

}  // namespace

void RegisterFileFunctions(Host& host) {
  host.Implement<fn::XTOpenFile>(&Open);
  host.Implement<fn::XTCloseFile>(&Close);
  host.Implement<fn::XTReadFile>(&Read);
  host.Implement<fn::XTWriteFile>(&Write);
  host.Implement<fn::XTGetFileLength>(&GetLength);
  host.Implement<fn::XTGetFilePosition>(&GetPosition);
  host.Implement<fn::XTSetFilePosition>(&SetPosition);
  host.Implement<fn::XTSetFileLength>(&SetLength);
  host.Implement<fn::XTOpenOrCreatePrefsFile>(&OpenOrCreatePrefs);
  host.Implement<fn::XTClosePrefsFile>(&ClosePrefs);
  host.Implement<fn::XTIsDoubleByteTrail>(&IsDoubleByteTrail);
}

}  // namespace hostsim
