// The host callbacks the init callback registers, other than the two dialog callbacks.
#pragma once

#include <cstdint>

namespace vorn {

// Menu state: the menu holding the product item, the product item and its submenu, the convert
// item.
extern int32_t MakerMenu;
extern int16_t ProductMenuItem;
extern int32_t ProductSubmenu;
extern int16_t ConvertMenuItem;

int32_t OnLanguage(void* record);
int32_t OnAddMenuItems(void* record);
int32_t OnMenuUpdate(void* record);
int32_t OnMenuItemChosen(void* record);
int32_t OnIdle(void* record);
int32_t OnXTQuit(void* record);
int32_t OnGetVersionString(void* record);
int32_t OnCallback365(void* record);
int32_t OnPicturePathInfo(void* record);

// LoadLocalizedString into a buffer of kLocalizedStringBufferSize bytes.
int32_t LoadStringToBuffer(uint16_t base, uint16_t index, char* buffer);
// Version resources do not exist on this platform: always none.
const void* GetVersResource(int32_t type, int32_t id);

}  // namespace vorn
