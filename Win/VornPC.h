// The plug-in's life in the host: the library's load hook, activation, the init callback that
// binds the host's function groups and the companion XTensions' tables, and the start-up
// questions.
#pragma once

#include <cstdint>
#include <string>

#include "hostapi/Records.h"
#include "platform/Windows.h"

namespace vorn {

// Start-up state, process-wide.
extern std::string HostVersionText;               // "v9.16"
extern hostapi::InitRecord* HostInitRecord;       // kept for the run
extern int32_t PrivateCallbackBase;               // first private callback code
extern int16_t UseHostMenuFlag;                   // marker file kvutilmenu
extern int16_t NoErrorBoxFlag;                    // marker file kvnoerrbox
extern int16_t NoInitMessageFlag;                 // marker file kvnoinitmsg
extern int32_t ResourceRegistration;              // the host's registration of our resources

// One entry per group request in request order (stub groups, then the four bundles), then a
// closing 0: 126 entries, 125 in the host-8 deliverable.
constexpr int kGroupErrorListSize = (VORN_HOST_VERSION == 8 ? 120 : 121) + 4 + 1;
extern int32_t GroupErrorList[kGroupErrorListSize];

// The companion XTensions' references and group codes.
extern int32_t LayerXTRef, TableXTRef, PDFXTRef, DropShadowXTRef;
extern uint32_t LayerXTCode, TableXTCode, PDFXTCode, DropShadowXTCode;

// The library's load hook: reason 1 (attach) sets up the dialog module, 0 (detach) shuts it down.
int32_t PluginDllMain(HINSTANCE instance, uint32_t reason, void* reserved);

void OnActivate(hostapi::ActivationRecord* record);
int32_t RequestCallbackCodes(hostapi::CodeRequestRecord* record);
int32_t OnXTInit(hostapi::InitRecord* record);

// Requests every function group; answers the sum of the requests' results (0: all bound).
int32_t DoSetupFuncGroups();
// The logged list ", index=value" of the non-zero entries among the first `count` of
// GroupErrorList, at most 1031 characters: the first item that would pass that length ends it.
std::string GroupErrorIndexList(int count);
// True when XSZf, XCFe and XNTh are bound and the init record is known.
bool HasEssentialFuncGroups();
// Asks whether to go on after a failed binding; true when the user chose to disable the plug-in.
bool ConfirmHostVersion();
// Leaves the host a start-up error text.
void SetHostStartupErrorText(hostapi::InitRecord* record, const char* text);

}  // namespace vorn
