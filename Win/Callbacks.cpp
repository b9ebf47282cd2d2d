// Host callbacks: language, menus, menu choice, idle, quit, version string, picture path query
// and callback 365.
#include "Win/Callbacks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "Common/ErrorReport.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/BatchDriver.h"
#include "Win/HostLanguage.h"
#include "Win/Prefs.h"
#include "Win/VornPC.h"
#include "framework/LocalizedStrings.h"
#include "framework/TextRec.h"

namespace vorn {

int32_t MakerMenu = 0;
int16_t ProductMenuItem = 0;
int32_t ProductSubmenu = 0;
int16_t ConvertMenuItem = 0;

namespace {

constexpr const char* kSource = ".\\Win\\VornPC";
constexpr uint32_t kPicturePathTag = 0x48545049;  // 'HTPI'
constexpr int32_t kPathUnitsMax = 256;

// A host string of 8-bit text (the system's code page).
hostapi::HostString HostStringOf(const char* text) {
  hostapi::HostString s = 0;
  if (QSBNewFromBytes(text, 0, int32_t(std::strlen(text)), &s) != 0) return 0;
  return s;
}

void LogCheck(int line, int32_t err) {
  VORN_LOG_AT(kSource, line, "(DoChkErr) err = %d(0x%0x)", err, unsigned(err));
}

int32_t LogReturn(int line, int32_t err) {
  VORN_LOG_AT(kSource, line, "(DoChkErrRet) Return( err = %d(0x%0x) )", err, unsigned(err));
  return err;
}

// Finds or makes the maker's menu; the host's menu after an error.
void SetUpMakerMenu(int32_t hostMenu) {
  if (UseHostMenuFlag != 0) {
    MakerMenu = hostMenu;
    return;
  }
  const hostapi::HostString name = HostStringOf("Corvenal");
  int32_t err = XTFindOrMakeMenu(&MakerMenu, name);
  if (err != 0) {
    LogCheck(237, err);
  } else {
    int32_t inserted = 0;
    err = XTInsertMenu(MakerMenu, name, -1, &inserted);
    if (err != 0) LogCheck(241, err);
  }
  QSBRelease(name);
  if (err != 0) MakerMenu = hostMenu;
}

// Appends an item with a localized text.
int32_t AppendLocalizedItem(int32_t menu, int16_t item, uint16_t base, uint16_t index) {
  char text[kLocalizedStringBufferSize];
  LoadLocalizedString(base, index, text);
  const hostapi::HostString s = HostStringOf(text);
  const int32_t err = XTAppendMenuItem(menu, item, s);
  QSBRelease(s);
  return err;
}

// The path a tag's block holds: a TextRec's encoding and unit count, then that many units. Only
// what the host says the block holds is read; a block too short for its header or for the units
// it counts holds no path (false). At most 256 units are kept.
bool PicturePathOf(hostapi::HostHandle block, std::u16string* path) {
  constexpr size_t kHeaderBytes = offsetof(TextRec, units);
  int32_t size = 0;
  void* bytes = nullptr;
  if (XTGetHandleSize(block, &size) != 0 || size < int32_t(kHeaderBytes)) return false;
  if (XTLockHandle(block, &bytes) != 0 || bytes == nullptr) return false;
  const auto* data = static_cast<const uint8_t*>(bytes);
  int32_t count = 0;
  std::memcpy(&count, data + offsetof(TextRec, count), sizeof count);
  const size_t held = (size_t(size) - kHeaderBytes) / sizeof(char16_t);
  const bool whole = count >= 0 && size_t(count) <= held;
  if (whole) {
    path->resize(std::min(size_t(count), size_t(kPathUnitsMax)));
    std::memcpy(path->data(), data + kHeaderBytes, path->size() * sizeof(char16_t));
  }
  XTUnlockHandle(block);
  return whole;
}

// Answers the query from the tag's block: "Pathname: " and the path, at most 256 units; nothing
// when the block holds no path.
void FillPicturePath(hostapi::PicturePathInfoRecord* r, hostapi::HostHandle block) {
  std::u16string path;
  if (!PicturePathOf(block, &path)) return;
  static constexpr char16_t kLabel[] = u"Pathname: ";
  r->labelCount = int32_t(std::size(kLabel) - 1);
  std::copy(kLabel, kLabel + r->labelCount, r->label);
  std::copy(path.begin(), path.end(), r->value);
  r->valueCount = int32_t(path.size());
}

}  // namespace

int32_t OnLanguage(void* record) {
  auto* r = static_cast<hostapi::LanguageRecord*>(record);
  HostLanguageCode = r->languageCode;
  LanguageStringOffset = LanguageOffsetForCode(HostLanguageCode);
  return 0;
}

int32_t OnAddMenuItems(void* record) {
  SetUpMakerMenu(static_cast<hostapi::MenuSetupRecord*>(record)->hostMenu);
  int32_t err = XTNewMenuItemId(&ProductMenuItem);
  if (err == 0) err = AppendLocalizedItem(MakerMenu, ProductMenuItem, 20000, 1);
  if (err != 0) return LogReturn(254, err);
  err = XTNewMenuItemId(&ConvertMenuItem);
  if (err == 0) err = XTNewSubmenu(&ProductSubmenu);
  if (err != 0) return LogReturn(262, err);
  err = AppendLocalizedItem(ProductSubmenu, ConvertMenuItem, 21000, 1);
  if (err != 0) return LogReturn(268, err);
  err = XTAttachSubmenu(MakerMenu, ProductMenuItem, ProductSubmenu);
  return err == 0 ? 0 : LogReturn(283, err);
}

int32_t OnMenuUpdate(void*) {
  uint8_t enabled = 0;
  if (XTIsMenuItemEnabled(ProductSubmenu, ConvertMenuItem, &enabled) != 0) return 0;
  if (BatchFileCounter != 0) {
    if (enabled != 0) XTDisableMenuItem(ProductSubmenu, ConvertMenuItem);
  } else if (enabled == 0) {
    XTEnableMenuItem(ProductSubmenu, ConvertMenuItem);
  }
  return 0;
}

int32_t OnMenuItemChosen(void* record) {
  const auto* r = static_cast<hostapi::MenuChoiceRecord*>(record);
  if (r->commandContext == 0 && r->fromShortcut == 0 && r->item == ConvertMenuItem && ConvertMenuItem != 0)
    DispatchMenuCommand(r->item);
  return 0;
}

int32_t OnIdle(void*) {
  int32_t busy = 0;
  XTIsHostBusy(&busy);
  if (busy != 0) return 0;
  WriteMiniDumpIfRequested(false);
  FlushErrorReport();
  return 0;
}

int32_t OnXTQuit(void*) {
  SavePrefs();
  EndPictureTempBatch();
  if (ResourceRegistration != 0) {
    XTReleaseResources(ResourceRegistration);
    ResourceRegistration = 0;
  }
  return 0;
}

int32_t OnGetVersionString(void*) { return 0; }

int32_t OnCallback365(void* record) {
  auto* r = static_cast<hostapi::FlagQueryRecord*>(record);
  r->answer1 = 1;
  r->answer2 = 1;
  return 0;
}

int32_t OnPicturePathInfo(void* record) {
  auto* r = static_cast<hostapi::PicturePathInfoRecord*>(record);
  r->handled = 1;
  int32_t ref = 0;
  hostapi::HostHandle block = 0;
  if (XTGetBoxDataRef(r->box, &ref) != 0 || XTGetBoxData(ref, kPicturePathTag, &block) != 0 || block == 0) return 0;
  if (r->wantsText != 0) {
    FillPicturePath(r, block);
  } else {
    XTSetBoxData(ref, kPicturePathTag, 0u);
  }
  // The block is this callback's copy: it is disposed of whether or not the text was wanted.
  XTDisposeHandle(block);
  return 0;
}

int32_t LoadStringToBuffer(uint16_t base, uint16_t index, char* buffer) {
  return LoadLocalizedString(base, index, buffer);
}

const void* GetVersResource(int32_t, int32_t) { return nullptr; }

}  // namespace vorn
