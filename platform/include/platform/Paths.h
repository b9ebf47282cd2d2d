// Windows-style paths on this file system. The plug-in builds paths the Windows way
// ("C:\ProgramData\Corvenal\Plugins\Logs\Vorn9v6.log"); the platform maps them here:
//   - both '\' and '/' separate folders;
//   - a drive letter ("C:") stands for the root of this file system;
//   - a path that already starts with '/' is taken as it is.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The native path for a Windows-style path.
std::string ToNativePath(std::string_view windowsPath);

// The Windows-style form of a native path ("C:\tmp\x" for "/tmp/x").
std::string ToWindowsPath(std::string_view nativePath);

}  // namespace platform
