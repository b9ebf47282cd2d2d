/*
 * Converts paths between Windows form and the native slash form. A drive letter maps to the root
 * and back to "C:", and backslashes and slashes swap.
 */
#include "platform/Paths.h"

#include <cctype>

namespace platform {

std::string ToNativePath(std::string_view p) {
  std::string out;
  out.reserve(p.size() + 1);
  size_t i = 0;
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    i = 2;  // the drive stands for the root
    out.push_back('/');
  }
  for (; i < p.size(); ++i) {
    const char c = p[i] == '\\' ? '/' : p[i];
    if (c == '/' && !out.empty() && out.back() == '/') continue;  // "C:\" + "\x" and doubled separators
    out.push_back(c);
  }
  return out;
}

std::string ToWindowsPath(std::string_view p) {
  std::string out;
  out.reserve(p.size() + 2);
  // Only a rooted path gains a drive, so "/tmp" gives "C:\tmp" while "a/b" gives "a\b".
  if (!p.empty() && p[0] == '/') out = "C:";
  for (char c : p) out.push_back(c == '/' ? '\\' : c);
  return out;
}

}  // namespace platform
