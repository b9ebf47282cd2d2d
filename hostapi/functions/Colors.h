// Host functions of a document's colours: the colour list and its walk, new, deleted, named,
// marked and described colours, spot colours, the inks of multi-ink colours, and the host's
// tables of named colours. Included by hostapi/Functions.h.
//
// A document's colours form one list; a colour is known by its 16-bit index in that list. The
// indices 0, 1, 5, 6, 7 and 8 are the host's built-in white, black, cyan, magenta, yellow and
// registration, which are never deleted. kNoColor ends every walk and answers every look-up
// that finds nothing.
#pragma once

namespace hostapi {

// A colour model as the four characters of its tag in memory order (the first character in the
// lowest byte), as the plug-in's records keep it.
constexpr uint32_t ColorModelTag(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}
constexpr uint32_t kModelCMYK = ColorModelTag('Q', 'C', 'M', 'K');
constexpr uint32_t kModelRGB = ColorModelTag('Q', 'R', 'G', 'B');
constexpr uint32_t kModelLab = ColorModelTag('Q', 'L', 'A', 'B');
constexpr uint32_t kModelHSB = ColorModelTag('Q', 'H', 'S', 'B');

// The answer of the colour walk and look-ups when there is no (further) colour.
constexpr int32_t kNoColor = -4;

// Built-in colour indices.
constexpr int32_t kColorWhite = 0;
constexpr int32_t kColorBlack = 1;
constexpr int32_t kColorCyan = 5;
constexpr int32_t kColorMagenta = 6;
constexpr int32_t kColorYellow = 7;
constexpr int32_t kColorRegistration = 8;

// Properties a colour may have (XTColorHasProperty).
constexpr int32_t kColorPropertyUsedByItem = 1;
constexpr int32_t kColorPropertyUsedByStyle = 4;
constexpr int32_t kColorPropertyDeletable = 101;
constexpr int32_t kColorPropertyBuiltIn = 104;
constexpr int32_t kColorPropertySpot = 106;
constexpr int32_t kColorPropertyMultiInk = 108;

// Marks of a colour (XTSetColorMark): who made it.
constexpr int32_t kColorMarkMade = 1;      // made by a plug-in
constexpr int32_t kColorMarkMultiInk = 2;  // a multi-ink colour made by a plug-in

// The buffer XTMakeColorDescription fills and XTSetColorDescription reads.
constexpr int32_t kColorDescriptionSize = 1024;

// One ink of a multi-ink colour (XTAddColorInk): 28 bytes.
struct HostColorInkRecord {
  int16_t color;     // the multi-ink colour
  int16_t ink;       // the colour that serves as the ink
  int32_t fraction;  // 16.16, 65536 = 100 %
  int32_t reserved[5];
};
static_assert(sizeof(HostColorInkRecord) == 28, "an ink record is 28 bytes");

}  // namespace hostapi

namespace hostapi::fn {

// ---- The colour list (XCMg) ----
// (document id) answers the document's colour list, 0 when there is no such document
HOSTAPI_FUNCTION(XTGetColorList, XCM, 19, int32_t(int32_t))
// (list, kind of colours: 16 every colour) answers the first colour's index, kNoColor when none
HOSTAPI_FUNCTION(XTFirstColor, XCM, 31, int32_t(int32_t, int32_t))
// (list, kind, index) answers the index of the colour after it, kNoColor at the end
HOSTAPI_FUNCTION(XTNextColor, XCM, 34, int32_t(int32_t, int32_t, int32_t))
// (list, flags, out index) makes a new colour without name or description
HOSTAPI_FUNCTION(XTNewColor, XCM, 36, int32_t(int32_t, int32_t, int32_t*))
// (list, index) deletes a colour; built-in colours and colours in use are refused
HOSTAPI_FUNCTION(XTDeleteColor, XCM, 37, int32_t(int32_t, int32_t))
// (list) ends a run of changes to the list (the host brings its palettes up to date)
HOSTAPI_FUNCTION(XTEndColorChanges, XCM, 39, int32_t(int32_t))
// (list, index, 1, model, description buffer) gives a colour the description made by
// XTMakeColorDescription for that model
HOSTAPI_FUNCTION(XTSetColorDescription, XCM, 42, int32_t(int32_t, int32_t, int32_t, uint32_t, const char*))
// (list, index, property) answers 1 when the colour has the property, 0 when not, or a status
HOSTAPI_FUNCTION(XTColorHasProperty, XCM, 52, int32_t(int32_t, int32_t, int32_t))
// (list, index, 1, spot: 0 or 1) makes a colour a spot colour or a process colour
HOSTAPI_FUNCTION(XTSetColorSpot, XCM, 53, int32_t(int32_t, int32_t, int32_t, int32_t))
// (list, index, mark) marks a colour (kColorMarkMade, kColorMarkMultiInk)
HOSTAPI_FUNCTION(XTSetColorMark, XCM, 59, int32_t(int32_t, int32_t, int32_t))
// (list, ink record) adds an ink to a multi-ink colour
HOSTAPI_FUNCTION(XTAddColorInk, XCM, 66, int32_t(int32_t, const HostColorInkRecord*))
// (list, model, named colour from XTFindNamedColor, 1) answers the index of the list's colour
// for that named colour, kNoColor when there is none
HOSTAPI_FUNCTION(XTColorOfNamedColor, XCM, 71, int32_t(int32_t, uint32_t, int32_t, int32_t))
// (list, name, 1: the case must match, 0: any case) answers the index of the colour of that
// name, kNoColor when there is none
HOSTAPI_FUNCTION(XTFindColorByName, XCM, 85, int32_t(int32_t, HostString, int32_t))
// (list, index, 0, name) names a colour; a name that another colour of the list has (in any
// case) is refused with kErrNameInUse, an empty name with kErrBadParam
HOSTAPI_FUNCTION(XTSetColorName, XCM, 89, int32_t(int32_t, int32_t, int32_t, HostString))

// ---- Colour descriptions (XCDc) ----
// (model, four components 0..65535, colour-library key as a C string or "", buffer of
// kColorDescriptionSize bytes) writes the host's description of such a colour into the buffer
HOSTAPI_FUNCTION(XTMakeColorDescription, XCD, 38,
                 int32_t(uint32_t, int32_t, int32_t, int32_t, int32_t, const char*, char*))
// (model, name as a C string, 0) answers the host's named colour of that model and name (for
// kModelCMYK: "Cyan", "Magenta", "Yellow", "Black"), 0 when there is none
HOSTAPI_FUNCTION(XTFindNamedColor, XCD, 57, int32_t(uint32_t, const char*, int32_t))

}  // namespace hostapi::fn
