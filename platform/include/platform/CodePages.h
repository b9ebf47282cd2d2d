// Code pages of the stand-in system: conversion between byte texts and UTF-16 with the
// system's names and semantics (MultiByteToWideChar, WideCharToMultiByte, GetACP, ...).
//
// Installed pages:
//   - single-byte: the Mac pages 10000, 10004-10007, 10010, 10021, 10079, 10081, 10082; the DOS
//     pages 437, 737, 775, 850, 852, 855, 857, 860-866, 874; the Windows pages 1250-1258;
//   - double-byte: 932, 936, 949, 950 and 1361.
// Every other number (the Mac double-byte pages 10001, 10002, 10003 and 10008 included) is a
// page this system does not have: conversions through it fail, as they do on a Windows system
// without that page. CP_ACP is the system ANSI page (1252 unless a test sets another), CP_OEMCP
// the OEM page (437).
//
// As on Windows, a conversion whose output does not fit the given buffer fails (answers 0); a
// size of 0 asks for the size needed. Bytes a page does not define become the page's default
// character (U+30FB for 932, '?' otherwise) unless MB_ERR_INVALID_CHARS asks for failure;
// characters a page cannot encode become the default byte ('?' or the caller's).
#pragma once

#include <cstdint>

#include "platform/Windows.h"

constexpr UINT CP_ACP = 0;
constexpr UINT CP_OEMCP = 1;

constexpr DWORD MB_PRECOMPOSED = 0x1;
constexpr DWORD MB_COMPOSITE = 0x2;
constexpr DWORD MB_USEGLYPHCHARS = 0x4;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;

// Converts byteCount bytes (-1: up to and including the terminating 0) of code page codePage
// into UTF-16 units. Answers the number of units written, or with unitCapacity 0 the number
// needed; 0 on failure (unknown or refused page, no input, buffer too small, or an undefined
// byte under MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int byteCount, char16_t* units,
                        int unitCapacity);

// Converts unitCount UTF-16 units (-1: up to and including the terminating 0) into bytes of code
// page codePage. Characters the page lacks become defaultChar's first byte (or '?' when null);
// usedDefaultChar, when given, tells whether that happened. Answers the bytes written, or with
// byteCapacity 0 the number needed; 0 on failure.
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* units, int unitCount, char* bytes,
                        int byteCapacity, const char* defaultChar, BOOL* usedDefaultChar);

// The system ANSI and OEM code pages.
UINT GetACP();
UINT GetOEMCP();

// TRUE when the code page is installed (and not refused by a test).
BOOL IsValidCodePage(UINT codePage);

// TRUE when the byte is the first byte of a double-byte character of the code page.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
BOOL IsDBCSLeadByte(BYTE byte);

namespace platform {

// Sets the system ANSI code page (for tests and the command-line host) and answers the
// previous one. A page that is not installed is refused (the previous page stays; answers 0).
UINT SetAnsiCodePage(UINT codePage);

// Makes a code page refuse every conversion (as if it were not installed), or accept again.
void SetCodePageRefused(UINT codePage, bool refused);

// Refuses a code page for the life of the object.
class ScopedCodePageRefusal {
 public:
  explicit ScopedCodePageRefusal(UINT codePage) : codePage_(codePage) { SetCodePageRefused(codePage_, true); }
  ~ScopedCodePageRefusal() { SetCodePageRefused(codePage_, false); }
  ScopedCodePageRefusal(const ScopedCodePageRefusal&) = delete;
  ScopedCodePageRefusal& operator=(const ScopedCodePageRefusal&) = delete;

 private:
  UINT codePage_;
};

// Sets the ANSI code page for the life of the object.
class ScopedAnsiCodePage {
 public:
  explicit ScopedAnsiCodePage(UINT codePage) : previous_(SetAnsiCodePage(codePage)) {}
  ~ScopedAnsiCodePage() {
    if (previous_ != 0) SetAnsiCodePage(previous_);
  }
  ScopedAnsiCodePage(const ScopedAnsiCodePage&) = delete;
  ScopedAnsiCodePage& operator=(const ScopedAnsiCodePage&) = delete;

 private:
  UINT previous_;
};

// The host's double-byte test: true when text[length - 1] is the second byte of a double-byte
// character of the system ANSI code page, reading the text from its start. False for a length
// below 2 or a null text.
bool IsDoubleByteTrail(const char* text, int32_t length);

}  // namespace platform
