// The crash-analysis dump of the stand-in system (dbghelp's MiniDumpWriteDump).
//
// The stand-in writes a small but well-formed minidump: the 32-byte minidump header
// ("MDMP", version 0xA793), a directory of three streams and the streams themselves:
//   - SystemInfoStream (7): the processor architecture, the system version, build and platform
//     of the stand-in system's fixed answers (platform/SystemInfo.h);
//   - MiscInfoStream (15): the process id;
//   - CommentStreamA (10): a text naming the process, the thread that wrote the dump, the dump
//     type and the local time it was written (platform/Clock.h).
// It holds no memory, no thread stacks and no module list: nothing of the process is needed to
// read it back, and it is the same size on every machine.
#pragma once

#include "platform/Files.h"
#include "platform/Windows.h"

enum MINIDUMP_TYPE : uint32_t {
  MiniDumpNormal = 0x00000000,
  MiniDumpWithDataSegs = 0x00000001,
  MiniDumpWithFullMemory = 0x00000002,
};

// The current process as a pseudo handle, and the ids of the process and the calling thread.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// Writes a dump of the process into the file (a handle from CreateFileA with write access) at
// its file pointer. The exception, user-stream and callback arguments must be null here.
// FALSE with the last error set when the process is not the current one or the file cannot be
// written.
BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                       const void* exceptionParam, const void* userStreamParam, const void* callbackParam);

// The pseudo handle GetCurrentProcess answers.
constexpr HANDLE kCurrentProcessPseudoHandle = 0xFFFFFFFFu;  // (HANDLE)-1, as on Windows
