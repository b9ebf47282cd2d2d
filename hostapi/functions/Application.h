// Host functions of the application: menus, idle state, palettes, host commands, resources,
// version information and the host's modes. Included by hostapi/Functions.h.
#pragma once

namespace hostapi::fn {

// ---- Menus (XMVd) ----
// (out menu) makes a new submenu
HOSTAPI_FUNCTION(XTNewSubmenu, XMV, 1, int32_t(int32_t*))
// (out item id) allocates a menu item id
HOSTAPI_FUNCTION(XTNewMenuItemId, XMV, 3, int32_t(int16_t*))
// (menu, item) enables an item
HOSTAPI_FUNCTION(XTEnableMenuItem, XMV, 8, int32_t(int32_t, int16_t))
// (menu, item) disables an item
HOSTAPI_FUNCTION(XTDisableMenuItem, XMV, 9, int32_t(int32_t, int16_t))
// (menu, item, out enabled byte)
HOSTAPI_FUNCTION(XTIsMenuItemEnabled, XMV, 10, int32_t(int32_t, int16_t, uint8_t*))
// (menu, item, submenu) hangs a submenu on an item
HOSTAPI_FUNCTION(XTAttachSubmenu, XMV, 12, int32_t(int32_t, int16_t, int32_t))
// (out menu, name) finds the menu of that name or makes one
HOSTAPI_FUNCTION(XTFindOrMakeMenu, XMV, 36, int32_t(int32_t*, HostString))
// (menu, name, before: -1 at the end, out) puts a menu into the menu bar
HOSTAPI_FUNCTION(XTInsertMenu, XMV, 37, int32_t(int32_t, HostString, int32_t, int32_t*))
// (menu, item, text) appends an item
HOSTAPI_FUNCTION(XTAppendMenuItem, XMV, 38, int32_t(int32_t, int16_t, HostString))

// ---- Idle, palettes, commands ----
// (out busy): non-zero while the host is busy with work of its own
HOSTAPI_FUNCTION(XTIsHostBusy, XSD, 8, int32_t(int32_t*))
// (out window) the host's second palette window, or none
HOSTAPI_FUNCTION(XTGetSecondPalette, XPB, 10, int32_t(HostWindowRef*))
// (out window) the host's first palette window, or none
HOSTAPI_FUNCTION(XTGetFirstPalette, XPB, 13, int32_t(HostWindowRef*))
// (window, mode): mode 2 hides a palette
HOSTAPI_FUNCTION(XTSetPaletteState, XWQ, 4, int32_t(HostWindowRef, int32_t))
// (command) runs a host command (3110, 3113, 3114: show a palette again)
HOSTAPI_FUNCTION(XTDoHostCommand, XAQ, 2, int32_t(int32_t))

// ---- Resources and version ----
// (module instance, 1, out registration) registers the plug-in module's resources
HOSTAPI_FUNCTION(XTRegisterResources, XRN, 1, int32_t(uint32_t, int32_t, int32_t*))
// (registration) releases it
HOSTAPI_FUNCTION(XTReleaseResources, XRN, 2, int32_t(int32_t))
// (out info): the high 16 bits of info are the running host's version 0xMMmm; the answer's
// low 16 bits are non-zero when info was filled
HOSTAPI_FUNCTION(XTGetHostVersionInfo, XSZ, 3, int32_t(uint32_t*))

// ---- Texts ----
// (1024-byte buffer, text) puts the host's form of a text into the buffer (terminated, cut to fit)
HOSTAPI_FUNCTION(XTToHostText, XNT, 10, int32_t(char*, const char*))

// ---- Modes held around a conversion ----
// (mode) -1 while a conversion builds a document, 0 afterwards
HOSTAPI_FUNCTION(XTSetConversionMode, XCS, 1, int32_t(int32_t))

}  // namespace hostapi::fn
