#include "Win/FileRecords.h"

#include <cstring>

#include "Public/HostWrappers.h"
#include "framework/TextUtilities.h"

namespace vorn {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// True when byte i of the text is the second byte of a double-byte character of the system's
// code page. The host knows; a host that cannot answer (an error status) leaves every byte a
// character of its own.
bool IsTrailByte(const char* text, size_t i) { return XTIsDoubleByteTrail(text, int32_t(i + 1), -1) > 0; }

// The separator of a path of n characters: '\' for "X:\..." and "\\...", ':' for anything else.
template <typename Unit>
Unit PathSeparator(const Unit* p, size_t n) {
  const bool drive = n > 3 && p[0] < 0x80 && IsAsciiLetter(char(p[0])) && p[1] == ':' && p[2] == '\\';
  const bool share = n > 2 && p[0] == '\\' && p[1] == '\\';
  return Unit(drive || share ? '\\' : ':');
}

// Where the last element of a path of n characters starts: after the last separator (one
// trailing separator not counted), 0 when there is none. isTrail(i) is true for a character
// that cannot be a separator (the second byte of a double-byte character).
template <typename Unit, typename IsTrail>
size_t LeafStart(const Unit* p, size_t n, IsTrail isTrail) {
  const Unit separator = PathSeparator(p, n);
  size_t end = n;
  if (end > 0 && p[end - 1] == separator && !isTrail(end - 1)) --end;
  for (size_t i = end; i-- > 0;)
    if (p[i] == separator && !isTrail(i)) return i + 1;
  return 0;
}

}  // namespace

int16_t FileSpecVolume(const FileRecord* record) {
  int16_t v = 0;
  if (record != nullptr) std::memcpy(&v, record->fileSpec, sizeof v);
  return v;
}

int32_t FileSpecFolder(const FileRecord* record) {
  int32_t v = 0;
  if (record != nullptr) std::memcpy(&v, record->fileSpec + 2, sizeof v);
  return v;
}

void SetFileSpecLocation(FileRecord* record, int16_t volume, int32_t folder) {
  if (record == nullptr) return;
  std::memcpy(record->fileSpec, &volume, sizeof volume);
  std::memcpy(record->fileSpec + 2, &folder, sizeof folder);
}

void CopyNameToPath(const ConversionContext*, FileRecord* record) {
  if (record != nullptr) TextRecCopy(&record->path, &record->name);
}

int16_t VolumeNumberForPath(const char*) { return 0; }

void EmptyVolumeName(unsigned char* name, int16_t* volume) {
  if (name != nullptr) name[0] = 0;
  if (volume != nullptr) *volume = 0;
}

void LeafNameW(TextRec* rec) {
  if (rec == nullptr) return;
  const char16_t* p = rec->units;
  int32_t n = TextRecUnitsInUse(rec);
  const char16_t separator = PathSeparator(p, size_t(n));
  if (n > 0 && p[n - 1] == separator) --n;
  for (int32_t i = n; i-- > 0;) {
    if (p[i] == separator) {
      const int32_t leaf = n - i - 1;
      std::memmove(rec->units, rec->units + i + 1, size_t(leaf) * sizeof(char16_t));
      TextRecTerminate(rec, leaf);
      return;
    }
  }
}

void LeafName(char* path) {
  if (path == nullptr) return;
  size_t n = std::strlen(path);
  const char separator = PathSeparator(path, n);
  if (n > 0 && path[n - 1] == separator && !IsTrailByte(path, n - 1)) path[--n] = '\0';
  for (size_t i = n; i-- > 0;) {
    if (path[i] == separator && !IsTrailByte(path, i)) {
      std::memmove(path, path + i + 1, n - i);  // the leaf and its terminator
      return;
    }
  }
}

void StripLeafExtension(char* path) {
  if (path == nullptr) return;
  const size_t leaf = LeafStart(path, std::strlen(path), [path](size_t i) { return IsTrailByte(path, i); });
  StripExtension(path + leaf);
}

void StripLeafExtensionW(TextRec* rec) {
  if (rec == nullptr) return;
  const int32_t n = TextRecUnitsInUse(rec);
  const size_t leaf = LeafStart(rec->units, size_t(n), [](size_t) { return false; });
  for (int32_t i = n - 1; i > int32_t(leaf); --i) {
    if (rec->units[i] == u'.') {
      TextRecTerminate(rec, i);
      return;
    }
  }
}

}  // namespace vorn
