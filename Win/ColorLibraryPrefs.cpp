/*
 * Finds the colour-library folder named in a text file kept beside the plug-in's preferences file.
 * ColorLibraryPrefsFileName derives that file's name from the preferences file's name.
 * LoadColorLibraryFolder opens it through the host's preferences calls and hands at most its first
 * 4096 bytes to ColorLibraryFolderFromText, which picks the first line that is neither blank nor a
 * comment. An empty file gets the explaining comment written instead, and the file is closed once
 * it has been opened.
 */
#include "Win/ColorLibraryPrefs.h"

#include <cstring>
#include <vector>

#include "Public/HostWrappers.h"
#include "Win/Prefs.h"
#include "framework/LocalizedStrings.h"

namespace vorn {

namespace {

constexpr int32_t kMostBytesRead = 4096;  // the folder is on one of the first lines
constexpr int32_t kCloseArgument = 1;
constexpr int16_t kFromStart = 1;
constexpr char kNameSuffix[] = " Color Libraries.txt";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

void WriteComment(hostapi::HostFileRef file) {
  int32_t count = int32_t(std::strlen(kColorLibraryPrefsComment));
  if (XTSetFilePosition(file, kFromStart, 0) == 0) XTWriteFile(file, &count, kColorLibraryPrefsComment);
}

}  // namespace

std::string ColorLibraryPrefsFileName() {
  char name[kLocalizedStringBufferSize];
  PrefsFileName(name);
  std::string stem = name;
  const size_t dot = stem.rfind('.');
  // The stem ends at the last dot, so "Vorn9.prefs" gives "Vorn9". A name whose only dot is its
  // first character is kept whole.
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem + kNameSuffix;
}

std::string ColorLibraryFolderFromText(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without '\n' (end is npos) takes the rest of the text and empties it, so the
    // loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    // The line is cut at its first NUL byte, so anything after a NUL is not part of the folder.
    return std::string(line.substr(0, line.find('\0')));
  }
  return {};
}

std::string LoadColorLibraryFolder() {
  hostapi::HostFileRef file = 0;
  if (OpenPrefsFile(ColorLibraryPrefsFileName().c_str(), &file) != 0) return {};
  int32_t length = 0;
  std::string folder;
  if (XTGetFileLength(file, &length) == 0 && length == 0) {
    WriteComment(file);
  } else if (length > 0) {
    std::vector<char> bytes(size_t(length < kMostBytesRead ? length : kMostBytesRead));
    int32_t count = int32_t(bytes.size());
    const int32_t status = XTReadFile(file, &count, bytes.data());
    // A read that stops at end of file still counts, as long as the host gave back between one and
    // the requested number of bytes.
    if ((status == 0 || status == hostapi::kErrEndOfFile) && count > 0 && count <= int32_t(bytes.size()))
      folder = ColorLibraryFolderFromText(std::string_view(bytes.data(), size_t(count)));
  }
  XTClosePrefsFile(file, kCloseArgument);
  return folder;
}

}  // namespace vorn
