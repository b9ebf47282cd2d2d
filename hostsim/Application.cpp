// Application functions of the stand-in host: menus, idle, palettes, commands, resources,
// version information and modes.
#include "hostsim/Application.h"

#include <cstring>

#include "Text.h"
#include "hostsim/Host.h"

namespace hostsim {

// Creates the host's own menu and the two palette records; PaletteIndex later recognises a palette
// only by the address of its record, so each record is allocated here once.
ApplicationState::ApplicationState() {
  // The host's own menu, named in its menu callbacks.
  hostMenu_ = NewMenu(u"Utilities").id;
  // The host's menu starts in the menu bar, while menus made by NewSubmenu or FindOrMakeMenu get
  // there only through InsertMenu.
  MenuById(hostMenu_)->inMenuBar = true;
  for (auto& p : palettes_) p = std::make_unique<hostapi::HostWindowRecord>();
  palettes_[0]->nativeWindow = 1;
  palettes_[1]->nativeWindow = 2;
}

// Ids come from nextMenuId_, which is incremented on each call, so every menu made here has a new
// id; the menu is appended after all the others.
Menu& ApplicationState::NewMenu(std::u16string name) {
  Menu m;
  m.id = nextMenuId_++;
  m.name = std::move(name);
  menus_.push_back(std::move(m));
  return menus_.back();
}

Menu* ApplicationState::MenuById(int32_t id) {
  for (Menu& m : menus_)
    if (m.id == id) return &m;
  return nullptr;
}

// An empty name never matches, so unnamed menus from NewSubmenu can't be found by name; with two
// menus of one name the first one in the list wins.
Menu* ApplicationState::MenuByName(const std::u16string& name) {
  for (Menu& m : menus_)
    if (!name.empty() && m.name == name) return &m;
  return nullptr;
}

// Answers null when either the menu or the item within it is unknown.
MenuItem* ApplicationState::ItemOf(int32_t menu, int16_t item) {
  Menu* m = MenuById(menu);
  if (m == nullptr) return nullptr;
  for (MenuItem& i : m->items)
    if (i.id == item) return &i;
  return nullptr;
}

// Answers the first item, in menu order and then item order, whose text matches exactly; {0, 0}
// when none does, and callers treat item 0 as not found.
std::pair<int32_t, int16_t> ApplicationState::FindItem(const std::u16string& text) const {
  for (const Menu& m : menus_)
    for (const MenuItem& i : m.items)
      if (i.text == text) return {m.id, i.id};
  return {0, 0};
}

int ApplicationState::PaletteIndex(const hostapi::HostWindowRecord* w) const {
  for (int i = 0; i < 2; ++i)
    if (palettes_[i].get() == w) return i;
  return -1;
}

nlohmann::json ApplicationState::Json() const {
  nlohmann::json menus = nlohmann::json::array();
  for (const Menu& m : menus_) {
    nlohmann::json items = nlohmann::json::array();
    for (const MenuItem& i : m.items)
      items.push_back({{"id", i.id}, {"text", Utf16ToUtf8(i.text)}, {"enabled", i.enabled}, {"submenu", i.submenu}});
    menus.push_back({{"id", m.id}, {"name", Utf16ToUtf8(m.name)}, {"inMenuBar", m.inMenuBar}, {"items", items}});
  }
  return {{"menus", menus},
          {"palettesVisible", {paletteVisible_[0], paletteVisible_[1]}},
          {"commands", commands},
          {"conversionMode", conversionMode},
          {"resourceRegistration", resourceRegistration}};
}

// Fires kCbMenuItemChosen only for a found, enabled item; a missing or disabled item answers false
// and fires nothing.
bool Host::ChooseMenuItem(const std::u16string& text) {
  const auto [menu, item] = app_.FindItem(text);
  const MenuItem* found = item != 0 ? app_.ItemOf(menu, item) : nullptr;
  if (found == nullptr || !found->enabled) return false;
  hostapi::MenuChoiceRecord record{};
  record.menu = menu;
  record.item = item;
  Fire(hostapi::kCbMenuItemChosen, &record);
  return true;
}

// No idle callback fires while the host is busy.
void Host::Idle() {
  if (app_.busy) return;
  Fire(hostapi::kCbIdle, nullptr);
}

namespace {

namespace fn = hostapi::fn;
using hostapi::HostString;

ApplicationState& App() { return Host::Current().app(); }

const std::u16string* Text(HostString s) { return Host::Current().StringFor(s); }

// The menu is unnamed, so MenuByName never finds it, and it is not in the menu bar.
int32_t NewSubmenu(int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = App().NewMenu(u"").id;
  return 0;
}

int32_t NewMenuItemId(int16_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = App().NewItemId();
  return 0;
}

int32_t SetItemEnabled(int32_t menu, int16_t item, bool enabled) {
  MenuItem* i = App().ItemOf(menu, item);
  if (i == nullptr) return hostapi::kErrBadId;
  i->enabled = enabled;
  return 0;
}
int32_t EnableMenuItem(int32_t menu, int16_t item) { return SetItemEnabled(menu, item, true); }
int32_t DisableMenuItem(int32_t menu, int16_t item) { return SetItemEnabled(menu, item, false); }

// The id is checked before the out pointer, so a bad id answers kErrBadId even when out is null.
int32_t IsMenuItemEnabled(int32_t menu, int16_t item, uint8_t* out) {
  MenuItem* i = App().ItemOf(menu, item);
  if (i == nullptr) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = i->enabled ? 1 : 0;
  return 0;
}

// Refuses an unknown menu or item, an unknown submenu, and a menu as the submenu of one of its own
// items.
int32_t AttachSubmenu(int32_t menu, int16_t item, int32_t submenu) {
  MenuItem* i = App().ItemOf(menu, item);
  if (i == nullptr || App().MenuById(submenu) == nullptr || submenu == menu) return hostapi::kErrBadId;
  i->submenu = submenu;
  return 0;
}

// A null string handle answers kErrBadId, an empty name kErrBadParam; an existing menu of that
// name is reused, otherwise a new one is made outside the menu bar.
int32_t FindOrMakeMenu(int32_t* out, HostString name) {
  const std::u16string* n = Text(name);
  if (n == nullptr) return hostapi::kErrBadId;
  if (out == nullptr || n->empty()) return hostapi::kErrBadParam;
  Menu* m = App().MenuByName(*n);
  *out = m != nullptr ? m->id : App().NewMenu(*n).id;
  return 0;
}

// The third argument is ignored, and the name is only checked to be a known string; out gets the
// menu's own id.
int32_t InsertMenu(int32_t menu, HostString name, int32_t, int32_t* out) {
  Menu* m = App().MenuById(menu);
  if (m == nullptr || Text(name) == nullptr) return hostapi::kErrBadId;
  m->inMenuBar = true;
  if (out != nullptr) *out = menu;
  return 0;
}

// An item id that the menu already holds is refused; the text is copied into the new item.
int32_t AppendMenuItem(int32_t menu, int16_t item, HostString text) {
  Menu* m = App().MenuById(menu);
  const std::u16string* t = Text(text);
  if (m == nullptr || t == nullptr) return hostapi::kErrBadId;
  for (const MenuItem& i : m->items)
    if (i.id == item) return hostapi::kErrBadParam;  // already there
  MenuItem i;
  i.id = item;
  i.text = *t;
  m->items.push_back(std::move(i));
  return 0;
}

int32_t IsHostBusy(int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = App().busy ? 1 : 0;
  return 0;
}

int32_t GetPalette(int i, hostapi::HostWindowRef* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = App().palette(i);
  return 0;
}
int32_t GetFirstPalette(hostapi::HostWindowRef* out) { return GetPalette(0, out); }
int32_t GetSecondPalette(hostapi::HostWindowRef* out) { return GetPalette(1, out); }

// Mode 2 hides a palette; SetPaletteState shows it for every other mode.
constexpr int32_t kPaletteHide = 2;

int32_t SetPaletteState(hostapi::HostWindowRef w, int32_t mode) {
  const int i = App().PaletteIndex(w);
  if (i < 0) return hostapi::kErrBadId;
  App().SetPaletteVisible(i, mode != kPaletteHide);
  return 0;
}

// Every command is logged in order; only the first-palette command and the version's
// second-palette command also show a palette, the latter chosen by host version 8 against any
// other.
int32_t DoHostCommand(int32_t command) {
  ApplicationState& a = App();
  a.commands.push_back(command);
  if (command == kCommandShowFirstPalette) a.SetPaletteVisible(0, true);
  const int32_t second =
      Host::Current().hostVersion() == 8 ? kCommandShowSecondPalette8 : kCommandShowSecondPalette9;
  if (command == second) a.SetPaletteVisible(1, true);
  return 0;
}

// The first two arguments are ignored; each call stores and answers the same registration value.
int32_t RegisterResources(uint32_t, int32_t, int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = App().resourceRegistration = 0x5200;
  return 0;
}

int32_t ReleaseResources(int32_t registration) {
  // Only the value last registered is accepted, and after a release it is 0, so a second release
  // answers kErrBadId.
  if (registration == 0 || registration != App().resourceRegistration) return hostapi::kErrBadId;
  App().resourceRegistration = 0;
  return 0;
}

// Answers 1 for written info and 0 for a null pointer (not a status); the version word goes into
// the high 16 bits, so a word w gives w × 65536.
int32_t GetHostVersionInfo(uint32_t* info) {
  if (info == nullptr) return 0;
  *info = uint32_t(Host::Current().versionWord()) << 16;
  return 1;
}

// The host's form of a text is the text itself, cut to the 1024-byte buffer.
int32_t ToHostText(char* buffer, const char* text) {
  if (buffer == nullptr || text == nullptr) return hostapi::kErrBadParam;
  // At most 1023 bytes are copied and byte 1023 is always set to 0, so the buffer must hold 1024
  // bytes; a 1500-byte text keeps its first 1023.
  std::strncpy(buffer, text, 1023);
  buffer[1023] = '\0';
  return 0;
}

// Converts a 0-terminated text in place into the host's form of it. The host's form of a text is
// the text itself, so the text is left as it stands.
int32_t ConvertTextInPlace(char* text) {
  if (text == nullptr) return hostapi::kErrBadParam;
  // The text is only passed to Note; its bytes are not changed.
  Host::Current().Note(text);
  return 0;
}

int32_t SetConversionMode(int32_t mode) {
  // Any mode is stored without a range check.
  App().conversionMode = mode;
  return 0;
}

}  // namespace

// Binds each host function of this file to its implementation here.
void RegisterApplicationFunctions(Host& host) {
  host.Implement<fn::XTNewSubmenu>(&NewSubmenu);
  host.Implement<fn::XTNewMenuItemId>(&NewMenuItemId);
  host.Implement<fn::XTEnableMenuItem>(&EnableMenuItem);
  host.Implement<fn::XTDisableMenuItem>(&DisableMenuItem);
  host.Implement<fn::XTIsMenuItemEnabled>(&IsMenuItemEnabled);
  host.Implement<fn::XTAttachSubmenu>(&AttachSubmenu);
  host.Implement<fn::XTFindOrMakeMenu>(&FindOrMakeMenu);
  host.Implement<fn::XTInsertMenu>(&InsertMenu);
  host.Implement<fn::XTAppendMenuItem>(&AppendMenuItem);
  host.Implement<fn::XTIsHostBusy>(&IsHostBusy);
  host.Implement<fn::XTGetFirstPalette>(&GetFirstPalette);
  host.Implement<fn::XTGetSecondPalette>(&GetSecondPalette);
  host.Implement<fn::XTSetPaletteState>(&SetPaletteState);
  host.Implement<fn::XTDoHostCommand>(&DoHostCommand);
  host.Implement<fn::XTRegisterResources>(&RegisterResources);
  host.Implement<fn::XTReleaseResources>(&ReleaseResources);
  host.Implement<fn::XTGetHostVersionInfo>(&GetHostVersionInfo);
  host.Implement<fn::XTSetConversionMode>(&SetConversionMode);
  host.Implement<fn::XTToHostText>(&ToHostText);
  host.Implement<fn::XTConvertTextInPlace>(&ConvertTextInPlace);
}

}  // namespace hostsim
