// The start-up records and callback codes of the host's programming interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostapi/HostTypes.h"

namespace hostapi {

struct InitRecord;
struct CodeRequestRecord;

// A host callback gets one host record and answers 0 when it handled it.
using CallbackProc = int32_t (*)(void* record);
using InitProc = int32_t (*)(InitRecord* record);
using CodeRequestProc = int32_t (*)(CodeRequestRecord* record);

// Argument of the plug-in's export XTActivateCallback.
struct ActivationRecord {
  // High 16 bits: the host version as 0xMMmm (0x0916 is 9.16).
  uint32_t hostInfo;
  // Registers the plug-in: (XTension id, 0, 11, API version, 0). Accepted when the low byte
  // of the answer is non-zero.
  int32_t (*RegisterXTension)(uint32_t xtensionId, int32_t zero, int32_t eleven, uint32_t apiVersion,
                              int32_t zero2);
  // Called with 200 after a successful registration.
  int32_t (*Entry)(int32_t what);
  // Installers of the init and code-request callbacks, each (procedure, 5, 200, 0).
  int32_t (*InstallInitCallback)(InitProc proc, int32_t five, int32_t twoHundred, int32_t zero);
  int32_t (*InstallCodeRequestCallback)(CodeRequestProc proc, int32_t five, int32_t twoHundred, int32_t zero);
};

// Argument of the code-request callback: Entry(4, &base) has the host write the first of the
// private callback codes it assigns to the plug-in.
struct CodeRequestRecord {
  int32_t (*Entry)(int32_t what, int32_t* out);
};
constexpr int32_t kCodeRequestPrivateCodes = 4;
constexpr int32_t kActivationEntryArgument = 200;

// The first word of every function-group request list.
constexpr uint32_t kFuncGroupMarker = 0x46470000;
// A function-group request list: kFuncGroupMarker, then the host function numbers.
using FuncGroupRequest = const uint32_t*;

// Argument of the init callback, kept by the plug-in for the run.
struct InitRecord {
  // (code, procedure, 5, 200, 0); 0 on success.
  int32_t (*RegisterCallback)(int32_t code, CallbackProc proc, int32_t five, int32_t twoHundred, int32_t zero);
  // (group code, group variable, request list or null, entry count including the list's marker);
  // 0 on success, and then *groupVariable points at the table.
  int32_t (*RequestFuncGroup)(uint32_t groupCode, GroupTable* groupVariable, FuncGroupRequest request,
                              int32_t count);
  // (XTension id, out reference); 0 on success.
  int32_t (*LookupXTensionRef)(uint32_t xtensionId, int32_t* outRef);
  // (XTension id, out group code); 0 on success.
  int32_t (*LookupXTensionCode)(uint32_t xtensionId, uint32_t* outCode);
  // Leaves the host a start-up error text (UTF-16 units, count).
  void (*SetStartupErrorText)(const char16_t* units, int32_t count);
};

// The host's record of a window. Window references the host hands out (document windows,
// palettes) point at such records, which stay the host's; the plug-in reads only the native
// window handle.
struct HostWindowRecord {
  uint8_t hostPrivate[108];
  uint32_t nativeWindow;  // the system's window (HWND), 0 for none
  uint32_t documentRef;   // the document the window shows, 0 for none
};
static_assert(offsetof(HostWindowRecord, nativeWindow) == 108, "the native handle sits at byte 108");
using HostWindowRef = HostWindowRecord*;

// The answer of an init callback that refuses to start.
constexpr int32_t kInitRefused = 0x51000401;

// Callback codes.
enum CallbackCode : int32_t {
  kCbQuit = 4,
  kCbLanguage = 5,
  kCbAddMenuItems = 6,
  kCbMenuUpdate = 7,
  kCbIdle = 10,
  kCbVersionString = 77,
  kCbPicturePathInfo = 333,
  kCbFlagQuery = 365,
  kCbMenuItemChosen = 618,
};

// Registration arguments used with RegisterCallback and the installers.
constexpr int32_t kCallbackFive = 5;
constexpr int32_t kCallbackTwoHundred = 200;

// Records of the host callbacks.
struct LanguageRecord {  // callback 5
  int16_t languageCode;
};
struct MenuSetupRecord {  // callback 6
  int32_t hostMenu;       // the host's own menu, for plug-ins that put their item there
};
struct MenuUpdateRecord {  // callback 7
  int32_t reserved;
};
struct MenuChoiceRecord {  // callback 618
  int32_t menu;            // the menu of the item
  int16_t item;            // the item chosen
  int32_t commandContext;  // non-zero for a command that did not come from a menu
  uint8_t fromShortcut;    // non-zero for a keyboard shortcut of another item
};
struct FlagQueryRecord {  // callback 365
  int16_t answer1;
  int16_t answer2;
};
struct VersionStringRecord {  // callback 77
  char16_t text[64];
  int32_t count;
};
struct PicturePathInfoRecord {  // callback 333
  int32_t box;              // host box id
  int32_t labelCount;
  char16_t label[256];
  int32_t valueCount;
  char16_t value[256];
  uint8_t wantsText;        // non-zero when the host wants the label and value
  uint8_t handled;          // set by the plug-in that answered
};

// Record of the private callback through which the host runs a plug-in's dialog
// (XTRunPluginDialog). One call per dialog event; the plug-in sets `handled`.
enum DialogMessage : int32_t {
  kDialogCreate = int32_t(0x80000000u),      // fill in the dialog description
  kDialogCreated = int32_t(0x80000001u),
  kDialogSetUpItems = int32_t(0x80000002u),
  kDialogSetValues = 0,
  kDialogItemHit = 2,
  kDialogCancel = 0x08000004,
  kDialogConfirm = 0x08000007,
  kDialogMoved = 0x48000000,
};
struct DialogCallbackRecord {
  int32_t message;          // a DialogMessage
  int32_t item;             // the item hit (kDialogItemHit)
  int32_t handled;          // set by the plug-in: non-zero when it handled the event
  // Dialog description, filled by the plug-in at kDialogCreate:
  int32_t templateId;       // dialog template in the plug-in's registered resources
  int32_t resourceRegistration;
  HostString title;         // a host string the host releases
};

// A point of the host's dialogs: vertical, then horizontal.
struct HostPoint {
  int32_t v;
  int32_t h;
};

}  // namespace hostapi
