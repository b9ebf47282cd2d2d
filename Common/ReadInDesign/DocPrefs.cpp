// Document preferences of the workspace object: units, facing pages, text percentages and the
// document language.
#include <cstring>

#include "Common/ReadInDesign/FixedValues.h"
#include "Common/ReadInDesign/ReadDriver.h"
#include "Win/HostLanguage.h"

namespace vorn {

namespace {

// Attribute ids of the workspace object that the preferences come from.
constexpr int32_t kUnitsAttr = 4610;
constexpr int32_t kLayoutPrefsAttr = 1331;
constexpr int32_t kPrefs1375Attr = 1375;
constexpr int32_t kPrefs1343Attr = 1343;
constexpr int32_t kTextPrefsAttr = 640;
constexpr int32_t kLanguageListAttr = 11536;

// These use the 16.16 form that ReadTextPercentages writes: 0x10000 is 100 percent and 0x553F
// about 33.3 percent, in the slot order given above ReadTextPercentages.
constexpr int32_t kDefaultTextPercentages[5] = {0x553F, 0x10000, 0x553F, 0x10000, 0x10000};
constexpr int32_t kDefault1375Lengths[2] = {0xC0000, 0x8000};
constexpr double kDefaultGutter = 786432.0;  // 12 pt

struct UnitMapping {
  int32_t unitId;
  uint8_t hostCode;
};
// Unit ids missing here fall back to the host default in MapMeasureUnit.
constexpr UnitMapping kUnits[] = {{4609, 4}, {4610, 3}, {4611, 0}, {4612, 5},
                                  {4613, 1}, {4614, 7}, {4615, 6}};

struct LanguageName {
  const char* name;
  int32_t code;
};
// Names match exactly and case-sensitively. Several names share a code, and the first match wins.
constexpr LanguageName kLanguages[] = {
    {"English: USA", 0},
    {"English: USA Legal", 0},
    {"English: USA Medical", 0},
    {"Neutral", 254},
    {"Catalan", 73},
    {"Czech", 56},
    {"Danish", 9},
    {"Dutch", 5},
    {"English: Canadian", 82},
    {"English: UK", 2},
    {"Finnish", 17},
    {"French", 1},
    {"French: Canadian", 11},
    {"German", 3},
    {"German: Traditional", 3},
    {"German: Reformed", 70},
    {"German: Swiss", 19},
    {"Greek", 20},
    {"Hungarian", 43},
    {"Italian", 4},
    {"Norwegian: Bokmal", 12},
    {"Norwegian: Nynorsk", 101},
    {"Polish", 42},
    {"Portuguese", 10},
    {"Portuguese: Brazilian", 71},
    {"Russian", 49},
    {"Slovak", 57},
    {"Spanish: Castilian", 8},
    {"Swedish", 7},
    {"Turkish", 24},
    {"Japanese", 14},
};

// Null both for a missing attribute and for one without data, so callers make one test.
const AttrRecord* WorkspaceAttr(const ConversionContext* ctx, int32_t id) {
  const AttrRecord* r = FindAttr(ctx->documentObjects.workspace, id);
  return HasAttrData(r) ? r : nullptr;
}

// A cursor over the workspace attribute's data, at offset.
ByteCursor PrefCursor(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = AttrCursor(*ctx, r);
  c.Skip(offset);
  return c;
}

int32_t Int32At(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = PrefCursor(ctx, r, offset);
  return ReadInt32(*ctx, c);
}

int16_t Int16At(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = PrefCursor(ctx, r, offset);
  return ReadInt16(*ctx, c);
}

double DoubleAt(const ConversionContext* ctx, const AttrRecord* r, size_t offset) {
  ByteCursor c = PrefCursor(ctx, r, offset);
  return ReadDouble(*ctx, c);
}

void ReadLayoutPrefs(ConversionContext* ctx, const AttrRecord* r) {
  // Facing pages is on only when the int32 at 38 is exactly 2; any other value turns it off.
  ctx->facingPages = Int32At(ctx, r, 38) == 2 ? 1 : 0;
  ctx->pref1331Flag = Int32At(ctx, r, 44);
}

void Read1375Lengths(ConversionContext* ctx, const AttrRecord* r) {
  // Each stored double is turned into 16.16 fixed.
  ctx->pref1375Lengths[0] = ToFixed16(DoubleAt(ctx, r, 2));
  ctx->pref1375Lengths[1] = ToFixed16(DoubleAt(ctx, r, 10));
}

// Superscript position and size, subscript position and size, small-caps size: percentages.
void ReadTextPercentages(ConversionContext* ctx, const AttrRecord* r) {
  // Each output slot takes its double from the offset at the same index: slot 0 from 24, slot 4
  // from 0. The percent is divided by 100 first, so 50.0 becomes 0x8000.
  constexpr size_t kOffsets[5] = {24, 8, 32, 16, 0};
  for (size_t i = 0; i < 5; ++i) ctx->textPercentages[i] = ToFixed16(DoubleAt(ctx, r, kOffsets[i]) / 100.0);
  ctx->textPrefFlag = Int16At(ctx, r, 124) != 0 ? 1 : 0;
}

}  // namespace

// Any host language code other than 0 selects metric defaults.
bool MetricDefault() { return HostLanguageCode != 0; }

uint8_t MapMeasureUnit(int32_t unitId) {
  for (const UnitMapping& u : kUnits) {
    if (u.unitId == unitId) return u.hostCode;
  }
  // An unlisted id gives 1 on a metric host and 0 otherwise, the same codes SetDocumentDefaults
  // uses.
  return MetricDefault() ? 1 : 0;
}

// This must run before ReadDocPrefs, which overwrites only what the workspace holds.
void SetDocumentDefaults(ConversionContext* ctx) {
  ctx->facingPages = 1;
  ctx->columnCount = 1;
  ctx->gutterWidth = kDefaultGutter;
  ctx->documentLanguage = -1;
  ctx->measureUnits.horizontal = ctx->measureUnits.vertical = MetricDefault() ? 1 : 0;
  std::memcpy(ctx->textPercentages, kDefaultTextPercentages, sizeof kDefaultTextPercentages);
  ctx->textPrefFlag = 0;
  std::memcpy(ctx->pref1375Lengths, kDefault1375Lengths, sizeof kDefault1375Lengths);
  ctx->pref1343Flag = 1;
}

void ReadMeasureUnits(ConversionContext* ctx) {
  const AttrRecord* r = WorkspaceAttr(ctx, kUnitsAttr);
  if (r == nullptr) return;
  ByteCursor c = AttrCursor(*ctx, r);
  ctx->measureUnits.horizontal = MapMeasureUnit(ReadInt32(*ctx, c));
  // Horizontal and then vertical, read in turn from one cursor.
  ctx->measureUnits.vertical = MapMeasureUnit(ReadInt32(*ctx, c));
}

void ReadDocPrefs(ConversionContext* ctx) {
  ReadMeasureUnits(ctx);
  if (const AttrRecord* r = WorkspaceAttr(ctx, kLayoutPrefsAttr)) ReadLayoutPrefs(ctx, r);
  if (const AttrRecord* r = WorkspaceAttr(ctx, kPrefs1375Attr)) Read1375Lengths(ctx, r);
  // The attribute's presence alone sets the flag; its data is not read.
  if (WorkspaceAttr(ctx, kPrefs1343Attr) != nullptr) ctx->pref1343Flag = 1;
  if (const AttrRecord* r = WorkspaceAttr(ctx, kTextPrefsAttr)) ReadTextPercentages(ctx, r);
  // Key -1 takes the first entry whose name is known.
  ctx->defaultTextAttrs.language = DocLanguageCode(ctx, -1);
}

int32_t LanguageCodeOfName(const char* name) {
  for (const LanguageName& l : kLanguages) {
    if (std::strcmp(l.name, name) == 0) return l.code;
  }
  return -1;
}

int32_t DocLanguageCode(ConversionContext* ctx, int32_t key) {
  const AttrRecord* r = WorkspaceAttr(ctx, kLanguageListAttr);
  // With no language list, the host's language code is used.
  if (r == nullptr) return HostLanguageCode;
  ByteCursor c = AttrCursor(*ctx, r);
  const int32_t count = ReadInt32(*ctx, c);
  // Every entry takes at least its 4-byte key, so the walk ends with the data.
  for (int32_t i = 0; i < count && c.ok() && !c.AtEnd(); ++i) {
    const int32_t entryKey = ReadInt32(*ctx, c);
    DocString name;
    ReadIDStringNarrow(*ctx, &name, &c);
    // The name is read even for a skipped entry, so the cursor moves past it.
    if (key != -1 && entryKey != key) continue;
    const int32_t code = LanguageCodeOfName(name.text);
    // An unknown name does not end the search; later entries are still tried.
    if (code >= 0) return code;
  }
  return HostLanguageCode;
}

}  // namespace vorn
