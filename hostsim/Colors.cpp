// The stand-in host's colour lists and the colour functions (XCMg, XCDc).
#include "hostsim/Colors.h"

#include <cmath>
#include <cstring>

#include "Text.h"
#include "hostsim/Host.h"

namespace hostsim {

namespace {

using hostapi::ColorModelTag;
using hostapi::kNoColor;

// The top of every 16-bit component. Values turns a component into a percentage as v * 100 /
// kFull, so 65535 shows as 100 and 32768 as 50.
constexpr uint16_t kFull = 65535;
// The highest colour index. Indexes are stored as int16_t keys, so Add stops handing out new ones
// past this value, and Find and Next reject any index above it before the int16_t cast could wrap
// it onto a small index.
constexpr int32_t kLastIndex = 32767;
// The first index Add gives out, just past the nine new-document colours 0 to 8.
constexpr int32_t kFirstFreeIndex = 9;

// One entry of the new-document table. Its components use the model's own order and run from 0 to
// kFull, and builtIn decides both the colour's builtIn flag and its deletable flag.
struct BuiltInColor {
  int16_t index;
  const char16_t* name;
  uint32_t model;
  uint16_t components[4];
  bool builtIn;
};

// Every new ColorList starts with these colours. Red, Green and Blue are not built in, so they can
// be deleted, renamed, respecified, made spot or given inks, because the functions below refuse
// only built-in colours.
constexpr BuiltInColor kNewDocumentColors[] = {
    {0, u"White", hostapi::kModelCMYK, {0, 0, 0, 0}, true},
    {1, u"Black", hostapi::kModelCMYK, {0, 0, 0, kFull}, true},
    {2, u"Red", hostapi::kModelRGB, {kFull, 0, 0, 0}, false},
    {3, u"Green", hostapi::kModelRGB, {0, kFull, 0, 0}, false},
    {4, u"Blue", hostapi::kModelRGB, {0, 0, kFull, 0}, false},
    {5, u"Cyan", hostapi::kModelCMYK, {kFull, 0, 0, 0}, true},
    {6, u"Magenta", hostapi::kModelCMYK, {0, kFull, 0, 0}, true},
    {7, u"Yellow", hostapi::kModelCMYK, {0, 0, kFull, 0}, true},
    {8, u"Registration", hostapi::kModelCMYK, {kFull, kFull, kFull, kFull}, true},
};

// The tag holds four characters and a terminator. SpaceOfModel joins the four characters with
// ColorModelTag before it compares them against a model code.
struct ModelSpace {
  char tag[5];
  ColorSpace space;
};

// The models the host knows: its own, the web colour models and the colour libraries.
constexpr ModelSpace kModels[] = {
    {"QCMK", ColorSpace::kCMYK}, {"QRGB", ColorSpace::kRGB},  {"QLAB", ColorSpace::kLab},
    {"QHSB", ColorSpace::kHSB},  {"QWN1", ColorSpace::kRGB},  {"QWS1", ColorSpace::kRGB},
    {"PnCo", ColorSpace::kCMYK}, {"PnUn", ColorSpace::kCMYK}, {"PnMt", ColorSpace::kCMYK},
    {"PnPS", ColorSpace::kCMYK}, {"PnCE", ColorSpace::kCMYK}, {"PnPE", ColorSpace::kCMYK},
    {"PnPr", ColorSpace::kCMYK}, {"PnPU", ColorSpace::kCMYK}, {"PnHS", ColorSpace::kCMYK},
    {"PnHx", ColorSpace::kCMYK}, {"PnHC", ColorSpace::kCMYK}, {"PnHU", ColorSpace::kCMYK},
    {"PnMC", ColorSpace::kLab},  {"PnAC", ColorSpace::kLab},  {"PnAU", ColorSpace::kLab},
    {"PNGO", ColorSpace::kLab},  {"Dic0", ColorSpace::kCMYK}, {"Foc0", ColorSpace::kCMYK},
    {"Toy0", ColorSpace::kCMYK}, {"Tru0", ColorSpace::kCMYK}, {"ToCF", ColorSpace::kCMYK},
};

// The process inks of the CMYK model's named colours, and the built-in colour of each.
struct NamedProcessColor {
  // FindNamedColor compares this name against the caller's name without regard to ASCII case.
  const char* name;
  // The built-in colour index that ColorOfNamedColor answers for this entry.
  int32_t color;
};
// The order matters: FindNamedColor answers an entry's position plus one (Cyan 1, Black 4),
// leaving 0 for "not found", and ColorOfNamedColor maps that number back to an entry.
constexpr NamedProcessColor kNamedProcessColors[] = {
    {"Cyan", hostapi::kColorCyan},
    {"Magenta", hostapi::kColorMagenta},
    {"Yellow", hostapi::kColorYellow},
    {"Black", hostapi::kColorBlack},
};

// Only ASCII a to z are folded, so any other character, such as u'é', compares as it stands.
char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// Builds the key for byFoldedName_. Both "red" and "RED" become "RED", so names that differ only
// in ASCII case share one entry.
std::u16string Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = FoldAscii(c);
  return folded;
}

bool SameAsciiName(const char* a, const char* b) {
  const std::string_view sa(a), sb(b);
  if (sa.size() != sb.size()) return false;
  for (size_t i = 0; i < sa.size(); ++i) {
    // Each char goes through uint8_t first, so bytes above 0x7F do not sign-extend into large
    // char16_t values.
    if (FoldAscii(char16_t(uint8_t(sa[i]))) != FoldAscii(char16_t(uint8_t(sb[i])))) return false;
  }
  return true;
}

// A model tag's four characters in memory order.
std::string TagText(uint32_t tag) {
  std::string s;
  for (int shift = 0; shift < 32; shift += 8) {
    // The lowest byte of the tag comes first. Any byte outside printable ASCII is shown as '.'.
    const char c = char((tag >> shift) & 0xFF);
    s += (c >= 0x20 && c < 0x7F) ? c : '.';
  }
  return s;
}

// Rounds to two decimal places, so 33.3333 becomes 33.33.
double Rounded(double v) { return std::round(v * 100.0) / 100.0; }

// The components in the units InDesign shows: percent for CMYK, 0-255 for RGB, L a b for Lab,
// degrees and percent for HSB.
nlohmann::json Values(ColorSpace space, const uint16_t* c) {
  const auto percent = [](uint16_t v) { return Rounded(v * 100.0 / kFull); };
  switch (space) {
    case ColorSpace::kCMYK:
      return {percent(c[0]), percent(c[1]), percent(c[2]), percent(c[3])};
    case ColorSpace::kRGB:
      // Scales RGB components to 0 to 255, so 32768 gives 127.5.
      return {Rounded(c[0] * 255.0 / kFull), Rounded(c[1] * 255.0 / kFull), Rounded(c[2] * 255.0 / kFull)};
    case ColorSpace::kLab:
      // L is shown as a percentage, while a and b are centred on 32768: 0 maps to -128 and 65535
      // to 127.996, which rounds to 128.
      return {percent(c[0]), Rounded(c[1] * 256.0 / 65536.0 - 128.0),
              Rounded(c[2] * 256.0 / 65536.0 - 128.0)};
    case ColorSpace::kHSB:
      // Hue is shown in degrees, so 16384 gives 90.
      return {Rounded(c[0] * 360.0 / 65536.0), percent(c[1]), percent(c[2])};
    case ColorSpace::kNone:
      break;
  }
  // A colour with no known space gets an empty array of values.
  return nlohmann::json::array();
}

const char* SpaceName(ColorSpace space) {
  switch (space) {
    case ColorSpace::kCMYK:
      return "CMYK";
    case ColorSpace::kRGB:
      return "RGB";
    case ColorSpace::kLab:
      return "Lab";
    case ColorSpace::kHSB:
      return "HSB";
    case ColorSpace::kNone:
      break;
  }
  return "none";
}

// A model is a library model when its tag is in kModels but is not one of the four plain models.
// For example, QWN1 counts as a library model, QRGB does not, and a tag missing from kModels does
// not.
bool IsLibraryModel(uint32_t model) {
  for (uint32_t plain : {hostapi::kModelCMYK, hostapi::kModelRGB, hostapi::kModelLab, hostapi::kModelHSB})
    if (model == plain) return false;
  return SpaceOfModel(model) != ColorSpace::kNone;
}

}  // namespace

ColorSpace SpaceOfModel(uint32_t model) {
  // A linear search in which the first match wins. An unknown tag gives kNone, which
  // MakeColorDescription rejects.
  for (const ModelSpace& m : kModels)
    if (ColorModelTag(m.tag[0], m.tag[1], m.tag[2], m.tag[3]) == model) return m.space;
  return ColorSpace::kNone;
}

ColorList::ColorList() {
  for (const BuiltInColor& b : kNewDocumentColors) {
    HostColor c;
    c.index = b.index;
    c.name = b.name;
    c.model = b.model;
    // All four components are copied, including the fourth, which RGB colours leave at 0.
    std::memcpy(c.components, b.components, sizeof c.components);
    c.builtIn = b.builtIn;
    c.deletable = !b.builtIn;
    byFoldedName_[Folded(c.name)] = c.index;
    colors_[c.index] = std::move(c);
  }
  // next_ starts past the seeded colours whatever they are, so Add never collides with an index
  // from the table.
  next_ = kFirstFreeIndex;
}

HostColor* ColorList::Find(int32_t index) {
  auto it = colors_.find(int16_t(index));
  // The cast happens before the range test, but its result is only used when index lies in 0 to
  // kLastIndex. For example, 65538 casts to 2 and is still rejected.
  return index < 0 || index > kLastIndex || it == colors_.end() ? nullptr : &it->second;
}

// The const overload reuses the non-const lookup, which changes nothing.
const HostColor* ColorList::Find(int32_t index) const { return const_cast<ColorList*>(this)->Find(index); }

// next_ only grows, so indexes are never reused: after index 9 is deleted, the next Add still
// gives 10. A new colour has no name and stays out of byFoldedName_ until Rename gives it one.
HostColor* ColorList::Add() {
  if (next_ > kLastIndex) return nullptr;
  HostColor c;
  c.index = int16_t(next_++);
  return &(colors_[c.index] = std::move(c));
}

bool ColorList::Delete(int32_t index) {
  HostColor* c = Find(index);
  if (c == nullptr || !c->deletable || c->usedByItem || c->usedByStyle) return false;
  // The name entry must go first, because c points into colors_ and is no longer valid once its
  // element is erased.
  if (!c->name.empty()) byFoldedName_.erase(Folded(c->name));
  colors_.erase(c->index);
  return true;
}

// Rename checks for no name clash itself; SetColorName does that before it calls Rename. An empty
// name drops the colour from the name index, so FindByName can no longer reach it.
void ColorList::Rename(int32_t index, std::u16string name) {
  HostColor* c = Find(index);
  if (c == nullptr) return;
  if (!c->name.empty()) byFoldedName_.erase(Folded(c->name));
  if (!name.empty()) byFoldedName_[Folded(name)] = c->index;
  c->name = std::move(name);
}

int32_t ColorList::FindByName(std::u16string_view name, bool matchCase) const {
  if (name.empty()) return kNoColor;
  const auto it = byFoldedName_.find(Folded(name));
  if (it == byFoldedName_.end()) return kNoColor;
  const HostColor* c = Find(it->second);
  // The folded lookup finds the colour, and matchCase then demands the exact spelling. If "Red" is
  // stored, "red" finds index 2 without matchCase and kNoColor with it.
  return c != nullptr && (!matchCase || c->name == name) ? it->second : kNoColor;
}

// colors_ is ordered by index, so begin() holds the lowest index.
int32_t ColorList::First() const { return colors_.empty() ? kNoColor : colors_.begin()->first; }

int32_t ColorList::Next(int32_t index) const {
  if (index < 0 || index > kLastIndex) return kNoColor;
  // Answers the smallest index above the given one, so a walk still goes on after the colour at
  // index has been deleted.
  auto it = colors_.upper_bound(int16_t(index));
  return it == colors_.end() ? kNoColor : it->first;
}

nlohmann::json ColorList::Json() const {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [index, c] : colors_) {
    const ColorSpace space = SpaceOfModel(c.model);
    nlohmann::json j{
        {"index", index},
        {"name", Utf16ToUtf8(c.name)},
        {"model", c.inks.empty() && c.mark != hostapi::kColorMarkMultiInk ? SpaceName(space) : "multiInk"},
        {"spot", c.spot},
        {"builtIn", c.builtIn},
        {"values", c.inks.empty() ? Values(space, c.components) : nlohmann::json::array()}};
    if (IsLibraryModel(c.model)) {
      // A key that starts with "NAM=" is shown without that prefix, so "NAM=abc" becomes "abc";
      // any other key is shown whole.
      const std::string key = c.libraryKey.rfind("NAM=", 0) == 0 ? c.libraryKey.substr(4) : c.libraryKey;
      j["library"] = {{"name", TagText(c.model)}, {"color", key}};
    }
    if (!c.inks.empty()) {
      nlohmann::json inks = nlohmann::json::array();
      for (const HostColorInk& ink : c.inks) {
        const HostColor* inkColor = Find(ink.ink);
        // An ink whose colour no longer exists is listed with an empty name.
        inks.push_back({{"color", inkColor != nullptr ? Utf16ToUtf8(inkColor->name) : std::string()},
                        {"percent", Rounded(ink.fraction * 100.0 / 65536.0)}});
      }
      j["inks"] = inks;
    }
    out.push_back(std::move(j));
  }
  return out;
}

namespace {

namespace fn = hostapi::fn;
using hostapi::HostString;

// Every description buffer starts with this mark, and SetColorDescription rejects any buffer that
// does not.
constexpr char kDescriptionMark[4] = {'C', 'D', 's', 'c'};
// Bytes 0 to 3 hold the mark, bytes 4 to 7 the model, bytes 8 to 15 the components, and the key
// starts at byte 16.
constexpr size_t kDescriptionHeader = 16;  // mark, model, four 16-bit components

ColorList* ListById(int32_t list) {
  // GetColorList forms a list id by adding kColorListBase to a document id; this subtracts it
  // again. An unknown document gives null.
  HostDocument* d = Host::Current().documents().DocumentById(list - kColorListBase);
  return d != nullptr ? &d->colors : nullptr;
}

HostColor* ColorOf(int32_t list, int32_t index) {
  ColorList* l = ListById(list);
  return l != nullptr ? l->Find(index) : nullptr;
}

int32_t GetColorList(int32_t documentId) {
  // An unknown document gives 0 rather than a list id.
  return Host::Current().documents().DocumentById(documentId) != nullptr ? kColorListBase + documentId : 0;
}

int32_t FirstColor(int32_t list, int32_t) {
  const ColorList* l = ListById(list);
  return l != nullptr ? l->First() : kNoColor;
}

int32_t NextColor(int32_t list, int32_t, int32_t index) {
  const ColorList* l = ListById(list);
  return l != nullptr ? l->Next(index) : kNoColor;
}

// Errors are checked in this order: an unknown list gives kErrBadId, then a null out gives
// kErrBadParam, then a full list (Add returns null) also gives kErrBadParam.
int32_t NewColor(int32_t list, int32_t, int32_t* out) {
  ColorList* l = ListById(list);
  if (l == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  HostColor* c = l->Add();
  if (c == nullptr) return hostapi::kErrBadParam;
  *out = c->index;
  return 0;
}

int32_t DeleteColor(int32_t list, int32_t index) {
  ColorList* l = ListById(list);
  // A missing colour gives kErrBadId, while an existing colour that Delete refuses (not deletable,
  // or in use) gives kErrBadParam.
  if (l == nullptr || l->Find(index) == nullptr) return hostapi::kErrBadId;
  return l->Delete(index) ? 0 : hostapi::kErrBadParam;
}

int32_t EndColorChanges(int32_t list) {
  ColorList* l = ListById(list);
  if (l == nullptr) return hostapi::kErrBadId;
  // Only counts the change runs; nothing else is recomputed here.
  ++l->changeRuns;
  return 0;
}

int32_t ColorHasProperty(int32_t list, int32_t index, int32_t property) {
  const HostColor* c = ColorOf(list, index);
  if (c == nullptr) return hostapi::kErrBadId;
  // A known property answers 1 or 0. An unknown colour or property answers an error code instead,
  // and callers can tell it from a flag only by its value.
  switch (property) {
    case hostapi::kColorPropertyUsedByItem:
      return c->usedByItem ? 1 : 0;
    case hostapi::kColorPropertyUsedByStyle:
      return c->usedByStyle ? 1 : 0;
    case hostapi::kColorPropertyDeletable:
      return c->deletable ? 1 : 0;
    case hostapi::kColorPropertyBuiltIn:
      return c->builtIn ? 1 : 0;
    case hostapi::kColorPropertySpot:
      return c->spot ? 1 : 0;
    case hostapi::kColorPropertyMultiInk:
      return c->inks.empty() ? 0 : 1;
    default:
      return hostapi::kErrBadParam;
  }
}

int32_t SetColorName(int32_t list, int32_t index, int32_t, HostString name) {
  ColorList* l = ListById(list);
  HostColor* c = l != nullptr ? l->Find(index) : nullptr;
  const std::u16string* text = Host::Current().StringFor(name);
  if (c == nullptr || text == nullptr) return hostapi::kErrBadId;
  // The name is noted before it is checked, so names that are later refused are noted too.
  Host::Current().Note(Utf16ToUtf8(*text));
  if (text->empty() || c->builtIn) return hostapi::kErrBadParam;
  const int32_t holder = l->FindByName(*text, false);
  // The clash check ignores ASCII case. Renaming colour 9 to "RED" fails while Red exists, but
  // renaming Red itself to "RED" succeeds, since the holder is the same index.
  if (holder != kNoColor && holder != index) return hostapi::kErrNameInUse;
  l->Rename(index, *text);
  return 0;
}

int32_t FindColorByName(int32_t list, HostString name, int32_t matchCase) {
  const ColorList* l = ListById(list);
  const std::u16string* text = Host::Current().StringFor(name);
  if (l == nullptr || text == nullptr) return kNoColor;
  return l->FindByName(*text, matchCase != 0);
}

int32_t SetColorMark(int32_t list, int32_t index, int32_t mark) {
  HostColor* c = ColorOf(list, index);
  if (c == nullptr) return hostapi::kErrBadId;
  if (mark != hostapi::kColorMarkMade && mark != hostapi::kColorMarkMultiInk) return hostapi::kErrBadParam;
  c->mark = mark;
  return 0;
}

int32_t SetColorSpot(int32_t list, int32_t index, int32_t, int32_t spot) {
  HostColor* c = ColorOf(list, index);
  if (c == nullptr) return hostapi::kErrBadId;
  // Only 0 and 1 are accepted; for example, 2 gives kErrBadParam.
  if (c->builtIn || (spot != 0 && spot != 1)) return hostapi::kErrBadParam;
  c->spot = spot == 1;
  return 0;
}

int32_t MakeColorDescription(uint32_t model, int32_t c1, int32_t c2, int32_t c3, int32_t c4, const char* key,
                             char* buffer) {
  if (buffer == nullptr || key == nullptr || SpaceOfModel(model) == ColorSpace::kNone)
    return hostapi::kErrBadParam;
  const int32_t components[4] = {c1, c2, c3, c4};
  for (int32_t v : components)
    if (v < 0 || v > kFull) return hostapi::kErrBadParam;
  // strnlen stops at the buffer size, so an unterminated key cannot be read past that size. The
  // key, the 16-byte header and a terminator must all fit in the buffer.
  const size_t keyLength = strnlen(key, hostapi::kColorDescriptionSize);
  if (keyLength + kDescriptionHeader + 1 > size_t(hostapi::kColorDescriptionSize))
    return hostapi::kErrBadParam;
  // Zeroing the whole buffer first leaves the key nul-terminated and the unused bytes at 0.
  std::memset(buffer, 0, hostapi::kColorDescriptionSize);
  std::memcpy(buffer, kDescriptionMark, 4);
  std::memcpy(buffer + 4, &model, 4);
  for (int i = 0; i < 4; ++i) {
    // Components are stored as 16 bits in host byte order, after the range check above.
    const uint16_t v = uint16_t(components[i]);
    std::memcpy(buffer + 8 + 2 * i, &v, 2);
  }
  std::memcpy(buffer + kDescriptionHeader, key, keyLength);
  return 0;
}

int32_t SetColorDescription(int32_t list, int32_t index, int32_t, uint32_t model, const char* buffer) {
  HostColor* c = ColorOf(list, index);
  if (c == nullptr) return hostapi::kErrBadId;
  uint32_t described = 0;
  if (buffer == nullptr || std::memcmp(buffer, kDescriptionMark, 4) != 0) return hostapi::kErrBadParam;
  std::memcpy(&described, buffer + 4, 4);
  // The model passed in must equal the one written into the buffer.
  if (described != model || c->builtIn) return hostapi::kErrBadParam;
  c->model = model;
  for (int i = 0; i < 4; ++i) std::memcpy(&c->components[i], buffer + 8 + 2 * i, 2);
  c->libraryKey.assign(
      buffer + kDescriptionHeader,
      strnlen(buffer + kDescriptionHeader, hostapi::kColorDescriptionSize - kDescriptionHeader));
  Host::Current().Note(TagText(model));
  return 0;
}

int32_t AddColorInk(int32_t list, const hostapi::HostColorInkRecord* record) {
  if (record == nullptr) return hostapi::kErrBadParam;
  ColorList* l = ListById(list);
  HostColor* c = l != nullptr ? l->Find(record->color) : nullptr;
  if (c == nullptr || l->Find(record->ink) == nullptr) return hostapi::kErrBadId;
  if (record->ink == record->color || record->fraction < 0 || c->builtIn) return hostapi::kErrBadParam;
  // Inks are only appended, so adding the same ink twice gives two entries.
  c->inks.push_back({record->ink, record->fraction});
  return 0;
}

int32_t FindNamedColor(uint32_t model, const char* name, int32_t) {
  // Only the CMYK model has named colours. The result is 1-based, so "magenta" gives 2 and an
  // unknown name or model gives 0.
  if (model != hostapi::kModelCMYK || name == nullptr) return 0;
  for (size_t i = 0; i < std::size(kNamedProcessColors); ++i)
    if (SameAsciiName(kNamedProcessColors[i].name, name)) return int32_t(i + 1);
  return 0;
}

int32_t ColorOfNamedColor(int32_t list, uint32_t model, int32_t named, int32_t) {
  const ColorList* l = ListById(list);
  if (l == nullptr || model != hostapi::kModelCMYK || named < 1 ||
      named > int32_t(std::size(kNamedProcessColors)))
    return kNoColor;
  const int32_t index = kNamedProcessColors[named - 1].color;
  // The named entry's built-in index is answered only when that colour is still in this list.
  return l->Find(index) != nullptr ? index : kNoColor;
}

}  // namespace

// Binds each of the sixteen host colour function ids to its implementation in this file.
void RegisterColorFunctions(Host& host) {
  host.Implement<fn::XTGetColorList>(&GetColorList);
  host.Implement<fn::XTFirstColor>(&FirstColor);
  host.Implement<fn::XTNextColor>(&NextColor);
  host.Implement<fn::XTNewColor>(&NewColor);
  host.Implement<fn::XTDeleteColor>(&DeleteColor);
  host.Implement<fn::XTEndColorChanges>(&EndColorChanges);
  host.Implement<fn::XTSetColorDescription>(&SetColorDescription);
  host.Implement<fn::XTColorHasProperty>(&ColorHasProperty);
  host.Implement<fn::XTSetColorSpot>(&SetColorSpot);
  host.Implement<fn::XTSetColorMark>(&SetColorMark);
  host.Implement<fn::XTAddColorInk>(&AddColorInk);
  host.Implement<fn::XTColorOfNamedColor>(&ColorOfNamedColor);
  host.Implement<fn::XTFindColorByName>(&FindColorByName);
  host.Implement<fn::XTSetColorName>(&SetColorName);
  host.Implement<fn::XTMakeColorDescription>(&MakeColorDescription);
  host.Implement<fn::XTFindNamedColor>(&FindNamedColor);
}

}  // namespace hostsim
