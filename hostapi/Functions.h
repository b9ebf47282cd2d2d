// The host functions the plug-in calls: for each, its group, its host-9 entry, its function
// number and its C++ signature. The plug-in reaches them only through the typed wrappers of
// Public/HostCalls.h; the stand-in host implements them under the same descriptions.
//
// Groups are named by the three letters of their request code (XMFg is Group::XMF).
//
// Every function answers a 32-bit status, 0 for success, unless its comment says otherwise.
#pragma once

#include <cstdint>

#include "hostapi/FunctionGroups.h"
#include "hostapi/HostTypes.h"
#include "hostapi/Records.h"

namespace hostapi::fn {

#define HOSTAPI_FUNCTION(Name, GroupId, Entry, ...)                              \
  struct Name {                                                                   \
    static constexpr Group group = Group::GroupId;                                \
    static constexpr int host9Entry = Entry;                                      \
    static constexpr uint32_t number = FunctionNumber(Group::GroupId, Entry);     \
    static constexpr const char* name = #Name;                                    \
    using Signature = __VA_ARGS__;                                                \
  };

// ---- Host strings (QSB, QSC; entries from 0) ----
// (UTF-16 units, 0, unit count, out string)
HOSTAPI_FUNCTION(QSBNewFromUnits, QSB, 0, int32_t(const char16_t*, int32_t, int32_t, HostString*))
// (string) releases it
HOSTAPI_FUNCTION(QSBRelease, QSB, 3, int32_t(HostString))
// (a, start, length or -1, b, start, length or -1, out result): result 0 when equal, <0 or >0 by order
HOSTAPI_FUNCTION(QSBCompare, QSB, 4,
                 int32_t(HostString, int32_t, int32_t, HostString, int32_t, int32_t, int32_t*))
// (string, buffer, buffer capacity in units) copies the units out
HOSTAPI_FUNCTION(QSBGetUnits, QSB, 12, int32_t(HostString, char16_t*, int32_t))
// (string, out unit count)
HOSTAPI_FUNCTION(QSBGetLength, QSB, 13, int32_t(HostString, int32_t*))
// (bytes in the system code page, 0, byte length, out string)
HOSTAPI_FUNCTION(QSBNewFromBytes, QSB, 18, int32_t(const char*, int32_t, int32_t, HostString*))
// (characters in the system code page, character count, out string)
HOSTAPI_FUNCTION(QSBNewFromChars, QSB, 17, int32_t(const char*, int32_t, HostString*))
// (bytes in the system code page, 0, byte length, out string)
HOSTAPI_FUNCTION(QSCNewFromBytes, QSC, 28, int32_t(const char*, int32_t, int32_t, HostString*))
// (out string) a new empty string
HOSTAPI_FUNCTION(QSCNewEmpty, QSC, 0, int32_t(HostString*))
// (string) releases it
HOSTAPI_FUNCTION(QSCRelease, QSC, 4, int32_t(HostString))
// (source, destination, position in the destination, source units or -1 for all) inserts the
// source's text into the destination at that position
HOSTAPI_FUNCTION(QSCInsert, QSC, 12, int32_t(HostString, HostString, int32_t, int32_t))

// ---- Alerts (XCFe) ----
// (1, 0, caption, text, 0, 0, 1, 0, 0, 0) shows a modal alert with the caption, the text and an OK
// button, and waits until it is closed
HOSTAPI_FUNCTION(XTShowAlert, XCF, 67,
                 int32_t(int32_t, int32_t, HostString, HostString, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t))

// ---- Host error texts (XESc) ----
// () ends a use of the error texts (called after every look-up)
HOSTAPI_FUNCTION(XTEndErrorText, XES, 1, int32_t())
// (1, host error code, 1): answers non-zero when the host has a text for the code (not a status)
HOSTAPI_FUNCTION(XTHasErrorText, XES, 3, int32_t(int32_t, int16_t, int32_t))
// (host error code, string, 1) puts the host's text for the code into the string
HOSTAPI_FUNCTION(XTGetErrorText, XES, 15, int32_t(int32_t, HostString, int32_t))

// ---- Host files (XMFg, XFJl) ----
// (volume, folder, full path as a C string, permission, out file reference) opens an existing file
HOSTAPI_FUNCTION(XTOpenFile, XMF, 148, int32_t(int16_t, int32_t, const char*, int32_t, HostFileRef*))
// (file reference) closes it
HOSTAPI_FUNCTION(XTCloseFile, XMF, 138, int32_t(HostFileRef))
// (file reference, in: bytes wanted / out: bytes read, buffer); -39 at the end of the file
HOSTAPI_FUNCTION(XTReadFile, XMF, 139, int32_t(HostFileRef, int32_t*, void*))
// (file reference, in: bytes to write / out: bytes written, buffer)
HOSTAPI_FUNCTION(XTWriteFile, XMF, 140, int32_t(HostFileRef, int32_t*, const void*))
// (file reference, out length)
HOSTAPI_FUNCTION(XTGetFileLength, XMF, 141, int32_t(HostFileRef, int32_t*))
// (file reference, out position)
HOSTAPI_FUNCTION(XTGetFilePosition, XMF, 142, int32_t(HostFileRef, int32_t*))
// (file reference, new length)
HOSTAPI_FUNCTION(XTSetFileLength, XMF, 154, int32_t(HostFileRef, int32_t))
// (file reference, mode: 1 from the start, offset); past the end: -39 and the position at the end
HOSTAPI_FUNCTION(XTSetFilePosition, XMF, 155, int32_t(HostFileRef, int16_t, int32_t))
// (string, length up to and including the byte, -1): non-zero when that byte is the second byte
// of a double-byte character of the system's code page
HOSTAPI_FUNCTION(XTIsDoubleByteTrail, XMF, 256, int32_t(const char*, int32_t, int32_t))
// (name as a host string, 1, 3, out file reference) opens or creates a file of that name in the
// host's preferences folder
HOSTAPI_FUNCTION(XTOpenOrCreatePrefsFile, XFJ, 83, int32_t(HostString, int32_t, int32_t, HostFileRef*))
// (file reference, 1) closes a file opened by XTOpenOrCreatePrefsFile
HOSTAPI_FUNCTION(XTClosePrefsFile, XFJ, 10, int32_t(HostFileRef, int32_t))

// ---- Host texts (XNTh) ----
// (0-terminated text) converts the text in place into the host's form of it
HOSTAPI_FUNCTION(XTConvertTextInPlace, XNT, 7, int32_t(char*))

}  // namespace hostapi::fn

// Further areas, one header each.
#include "hostapi/functions/Application.h"
#include "hostapi/functions/Documents.h"
#include "hostapi/functions/Dialogs.h"
#include "hostapi/functions/Boxes.h"
#include "hostapi/functions/Colors.h"
#include "hostapi/functions/Text.h"
#include "hostapi/functions/Reader.h"
#include "hostapi/functions/Layout.h"
#include "hostapi/functions/BoxRecords.h"
#include "hostapi/functions/Layers.h"
#include "hostapi/functions/Tables.h"
#include "hostapi/functions/TextBoxes.h"
#include "hostapi/functions/Growing.h"
#include "hostapi/functions/Groups.h"
#include "hostapi/functions/StyleSheets.h"
#include "hostapi/functions/Fonts.h"
#include "hostapi/functions/Pictures.h"
#include "hostapi/functions/Numbering.h"

namespace hostapi::fn {

#undef HOSTAPI_FUNCTION

}  // namespace hostapi::fn
