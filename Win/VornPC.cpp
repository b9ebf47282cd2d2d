// Activation, start-up and host binding.
#include "Win/VornPC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>

#include "Common/Vorn_CreateObject/SystemAlert.h"
#include "Common/dbgLogger/dbgLogger.h"
#include "Public/HostWrappers.h"
#include "Win/Callbacks.h"
#include "Win/HostInfo.h"
#include "Win/OptionsDialog.h"
#include "Win/Prefs.h"
#include "Win/XTExport.h"
#include "framework/Encodings.h"
#include "framework/FontLookup.h"
#include "framework/KVDialog.h"
#include "framework/TextRec.h"
#include "platform/System.h"

namespace vorn {

using hostapi::Group;

// Process-wide start-up state: HostInitRecord is stored on entry to OnXTInit and read by
// RequestGroup, HasEssentialFuncGroups and SetHostStartupErrorText; the three flags come from
// marker files, and PrivateCallbackBase comes from RequestCallbackCodes.
std::string HostVersionText;
hostapi::InitRecord* HostInitRecord = nullptr;
int32_t PrivateCallbackBase = 0;
int16_t UseHostMenuFlag = 0;
int16_t NoErrorBoxFlag = 0;
int16_t NoInitMessageFlag = 0;
int32_t ResourceRegistration = 0;
// Written by DoSetupFuncGroups with one result per request, and read by GroupErrorIndexList and
// LogGroupErrors for the log.
int32_t GroupErrorList[kGroupErrorListSize] = {};
// Filled by BindCompanion through the pointers in kCompanions; each code is also the group code
// used to request that companion's function table.
int32_t LayerXTRef = 0, TableXTRef = 0, PDFXTRef = 0, DropShadowXTRef = 0;
uint32_t LayerXTCode = 0, TableXTCode = 0, PDFXTCode = 0, DropShadowXTCode = 0;

namespace {

// Origin passed to VORN_LOG_AT with each start-up message; the two numbers tell the binding
// message apart from the companion message.
constexpr const char* kSource = ".\\Win\\VornPC";
constexpr int kLineBinding = 651;
constexpr int kLineCompanions = 768;
constexpr int32_t kRefusal = hostapi::kInitRefused;

#if VORN_HOST_VERSION == 8
// Per-host-version values: kApiVersion goes to RegisterXTension, and kCompatibleVersion is the
// least host version (compared unsigned) that gets the built-in-failure question instead of the
// incompatibility one.
constexpr uint32_t kApiVersion = 0x40C60014;
constexpr int16_t kCompatibleVersion = 0x0816;
constexpr const char* kCompatibleVersionText = "v8.16";
constexpr uint32_t kLayerCodeLookupId = 0x00594C51;
constexpr const char* kStartupErrorText = "See Corvenal-Vorn8v6.log\nin your user folder for details.";
#else
constexpr uint32_t kApiVersion = 0x40E90014;
constexpr int16_t kCompatibleVersion = 0x0916;
constexpr const char* kCompatibleVersionText = "v9.16";
constexpr uint32_t kLayerCodeLookupId = 0x49594C51;
constexpr const char* kStartupErrorText = "See Corvenal-Vorn9v6.log\nin your user folder for details.";
#endif

constexpr const char* kAttentionHeader = "The item(s) listed below may need your attention:\n\n";
constexpr const char* kUnableHeader = "Sorry! But Vorn was unable to startup:\n";
constexpr const char* kBasicFailure = "XT Basic Function Initialization Failed! See log file for details.\n\n";
constexpr const char* kUserSaidNo = "User selected No to disable XTension.";
constexpr const char* kYesNoText = "Click Yes to continue and remain active.\nClick No to disable the Vorn XTension.";

// The order in which a companion's three calls are made.
enum class LookupOrder { kRefCodeTable, kCodeTableRef };

struct CompanionSpec {
  Group group;
  uint32_t refLookupId;
  uint32_t codeLookupId;
  LookupOrder order;
  int32_t* ref;
  uint32_t* code;
  const char* warning;
};

// One row per companion; the layer row's reference id is fixed while its code id follows the host
// version, and the table and drop-shadow rows look the code up first.
const CompanionSpec kCompanions[] = {
    {Group::LayerXT, 0x00594C51, kLayerCodeLookupId, LookupOrder::kRefCodeTable, &LayerXTRef, &LayerXTCode,
     "- The Layer XTension did not startup. This may cause unexpected results."},
    {Group::TableXT, 0x41545058, 0x41545058, LookupOrder::kCodeTableRef, &TableXTRef, &TableXTCode,
     "- The Table XT did not startup. This may cause unexpected results."},
    {Group::PDFXT, 0x46445058, 0x46445058, LookupOrder::kRefCodeTable, &PDFXTRef, &PDFXTCode,
     "- PDF XT did not startup or is disabled. Converting docs with PDF content may produce unexpected results."},
    {Group::DropShadowXT, 0x55414651, 0x55414651, LookupOrder::kCodeTableRef, &DropShadowXTRef, &DropShadowXTCode,
     "- DropShadow XT did not startup or is disabled. Vorn's DropShadow rendering will be disabled."},
};

// Looks a companion up with its three calls in its order, stopping at the first failure;
// true when it is there.
bool BindCompanion(hostapi::InitRecord* r, const CompanionSpec& c) {
  // The table request reads the code that the code lookup just stored, so in both orders the code
  // lookup runs before the table; && stops at the first non-zero answer, and the later calls are
  // not made.
  auto lookupRef = [&] { return r->LookupXTensionRef(c.refLookupId, c.ref); };
  auto lookupCode = [&] { return r->LookupXTensionCode(c.codeLookupId, c.code); };
  auto table = [&] { return r->RequestFuncGroup(*c.code, &GroupVariable(c.group), nullptr, 0); };
  bool ok = c.order == LookupOrder::kRefCodeTable ? (lookupRef() == 0 && lookupCode() == 0 && table() == 0)
                                                   : (lookupCode() == 0 && table() == 0 && lookupRef() == 0);
  // A PDF XTension that answers with neither a code nor a reference is not there either.
  if (ok && c.group == Group::PDFXT && *c.code == 0 && *c.ref == 0) ok = false;
  return ok;
}

// Appends without overrunning: strncat copies at most size - used - 1 characters and adds the
// terminator, e.g. size 1024 with 1000 used takes 23 more; a full buffer is left as it is.
void AppendBounded(char* text, size_t size, const char* more) {
  const size_t used = std::strlen(text);
  if (used + 1 >= size) return;
  std::strncat(text, more, size - used - 1);
}

// Adds in 64 bits and clamps, so a sum of many error codes sticks at the int32 limit instead of
// wrapping, e.g. INT32_MAX + 5 stays INT32_MAX.
int32_t SaturatingAdd(int32_t sum, int32_t value) {
  const int64_t s = int64_t(sum) + value;
  return int32_t(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Every callback is registered with the same two host constants and a zero last argument.
void Register(hostapi::InitRecord* r, int32_t code, hostapi::CallbackProc proc) {
  r->RegisterCallback(code, proc, hostapi::kCallbackFive, hostapi::kCallbackTwoHundred, 0);
}

// The two private codes are PrivateCallbackBase and the one after it, as handed out in
// RequestCallbackCodes.
void RegisterCallbacks(hostapi::InitRecord* r) {
  Register(r, hostapi::kCbLanguage, &OnLanguage);
  Register(r, hostapi::kCbAddMenuItems, &OnAddMenuItems);
  Register(r, hostapi::kCbMenuUpdate, &OnMenuUpdate);
  Register(r, hostapi::kCbMenuItemChosen, &OnMenuItemChosen);
  Register(r, hostapi::kCbQuit, &OnXTQuit);
  Register(r, hostapi::kCbIdle, &OnIdle);
  Register(r, hostapi::kCbFlagQuery, &OnCallback365);
  Register(r, hostapi::kCbVersionString, &OnGetVersionString);
  Register(r, PrivateCallbackBase, &ProgressDialogCallback);
  Register(r, PrivateCallbackBase + 1, &OptionsDialogCallback);
  Register(r, hostapi::kCbPicturePathInfo, &OnPicturePathInfo);
}

// Refuses start-up after the user's No.
int32_t RefuseAfterNo(hostapi::InitRecord* record, int line) {
  VORN_LOG_AT(kSource, line, "%s", kUserSaidNo);
  // The host is given the log-file hint before the refusal code goes back.
  SetHostStartupErrorText(record, kStartupErrorText);
  return kRefusal;
}

}  // namespace

// Any reason other than 1 or 0 does nothing; the answer is always 1.
int32_t PluginDllMain(HINSTANCE instance, uint32_t reason, void*) {
  if (reason == 1) InitDialogModule(instance);
  if (reason == 0) {
    ShutdownDialogModule();
    ReleaseFontCache();
  }
  return 1;
}

void OnActivate(hostapi::ActivationRecord* record) {
  // The host's version is the high 16 bits of hostInfo; the text prints the high byte in decimal
  // and the low byte as two hex digits, so 0x0916 gives v9.16.
  SetHostVersion(int16_t(record->hostInfo >> 16));
  const uint16_t v = uint16_t(HostVersion());
  char text[16];
  std::snprintf(text, sizeof text, "v%d.%02x", v >> 8, v & 0xFF);
  HostVersionText = text;
  LogStartupBanner(true);
  OutputDebugStringA("BEGIN_ACTIVATE_XT...\n");
  // The init and code-request callbacks are installed only when the low byte of the registration
  // answer is non-zero; otherwise nothing here installs OnXTInit.
  const int32_t answer = record->RegisterXTension(hostapi::FourCC('n', 'r', 'o', 'V'), 0, 11, kApiVersion, 0);
  if ((answer & 0xFF) != 0) {
    record->Entry(hostapi::kActivationEntryArgument);
    record->InstallInitCallback(&OnXTInit, hostapi::kCallbackFive, hostapi::kCallbackTwoHundred, 0);
    record->InstallCodeRequestCallback(&RequestCallbackCodes, hostapi::kCallbackFive, hostapi::kCallbackTwoHundred,
                                       0);
  }
  OutputDebugStringA("END_ACTIVATE_XT...\n");
}

int32_t RequestCallbackCodes(hostapi::CodeRequestRecord* record) {
  // Stores the first private callback code the host gives; RegisterCallbacks later registers the
  // progress and options dialog callbacks at that code and the next.
  record->Entry(hostapi::kCodeRequestPrivateCodes, &PrivateCallbackBase);
  return 0;
}

namespace {

// The longest logged list of failed group requests.
constexpr size_t kGroupErrorTextLimit = 1031;
// What a group request answers when the host gave no init record to make it with.
constexpr int32_t kNoInitRecordStatus = hostapi::kErrBadParam;

// Requests one group through the host's init record; without one the group stays unbound.
int32_t RequestGroup(Group g, std::span<const uint32_t> list) {
  // Without the init record the group's variable is cleared, so HasEssentialFuncGroups sees it
  // unbound, and the bad-parameter status counts as an error in the sum.
  if (HostInitRecord == nullptr) {
    GroupVariable(g) = nullptr;
    return kNoInitRecordStatus;
  }
  return HostInitRecord->RequestFuncGroup(hostapi::GroupCode(g, int(kBuildHostVersion)), &GroupVariable(g),
                                          list.data(), int32_t(list.size()));
}

void LogGroupErrors(int count, int32_t sum) {
  // count includes the closing 0 entry; the withError figure counts only the non-zero ones.
  const int withError = int(std::count_if(GroupErrorList, GroupErrorList + count, [](int32_t e) { return e != 0; }));
  VORN_LOG_AT("Public\\QuarkFuncGroups", 508,
              "XT Init Group(s) returned error(s): #Groups Tried = %d, Returned Sum = %d\nGroup Index "
              "List(Index=error,...):\n#Groups w/error=%d%s",
              count, sum, withError, GroupErrorIndexList(count).c_str());
}

}  // namespace

std::string GroupErrorIndexList(int count) {
  std::string list;
  // Stops at the list's size even for a larger count; once one item would pass
  // kGroupErrorTextLimit, no later item is added, even a shorter one.
  for (int i = 0; i < std::min(count, kGroupErrorListSize); ++i) {
    if (GroupErrorList[i] == 0) continue;
    char item[32];
    std::snprintf(item, sizeof item, ", %d=%d", i, GroupErrorList[i]);
    if (list.size() + std::strlen(item) > kGroupErrorTextLimit) break;  // this one and all after it
    list += item;
  }
  return list;
}

int32_t DoSetupFuncGroups() {
  int32_t sum = 0;
  int n = 0;
  // Each stub group records its own result, which may be any status; each bundle records only 1 or
  // 0 and stops at its first failing group, so the rest of that bundle is not requested.
  for (Group g : StubGroupsInRequestOrder()) {
    const int32_t r = RequestGroup(g, RequestList(g));
    GroupErrorList[n++] = r;
    sum = SaturatingAdd(sum, r);
  }
  for (auto bundle : GroupBundles()) {
    int32_t failed = 0;
    for (Group g : bundle)
      if (RequestGroup(g, {}) != 0) {
        failed = 1;
        break;
      }
    GroupErrorList[n++] = failed;
    sum = SaturatingAdd(sum, failed);
  }
  // The closing 0 ends the list; the log is written only when the saturated sum is non-zero.
  GroupErrorList[n++] = 0;
  if (sum != 0) LogGroupErrors(n, sum);
  return sum;
}

// These three groups and the init record are what start-up cannot go on without.
bool HasEssentialFuncGroups() {
  return GroupVariable(Group::XSZ) != nullptr && GroupVariable(Group::XCF) != nullptr &&
         GroupVariable(Group::XNT) != nullptr && HostInitRecord != nullptr;
}

bool ConfirmHostVersion() {
  // With the kvnoinitmsg marker no question is asked and start-up goes on.
  if (NoInitMessageFlag != 0) return false;
  int32_t answer;
  // A host at or above the compatible version is told that a built-in library failed, and an older
  // host is told it may be incompatible; in both cases only No returns true.
  if (uint16_t(HostVersion()) >= uint16_t(kCompatibleVersion)) {
    const std::string second = std::string("See ") + kModuleName +
                               ".log in the Library or ProgramData folder for details.\n\n" + kYesNoText;
    answer = ShowAlert(nullptr, "One or more of Quark's BUILT-IN XTension libraries were unable to initialize.\n\n",
                       second.c_str(), kAlertButtonsYesNo);
  } else {
    const std::string first = FormatString(
        "Your QuarkXPress version is %s. Unfortunately, it may be incompatible with the %s XTension.\n\nWe "
        "recommend that you upgrade to at least QuarkXPress %s.\n\n",
        HostVersionText.c_str(), kModuleName, kCompatibleVersionText);
    answer = ShowAlert(nullptr, first.c_str(), kYesNoText, kAlertButtonsYesNo);
  }
  return answer == kAlertAnswerNo;
}

void SetHostStartupErrorText(hostapi::InitRecord* record, const char* text) {
  char hostText[1024] = {};
  // When conversion to the host's text fails, the text is copied as it is, cut to 1023 characters.
  if (XTToHostText(hostText, text) != 0) std::snprintf(hostText, sizeof hostText, "%s", text);
  // Nothing is handed over until OnXTInit has stored the init record, and nothing for a null
  // record.
  if (HostInitRecord == nullptr || record == nullptr) return;
  TextRec units;
  TextRecFromCString(nullptr, &units, hostText, 0);
  record->SetStartupErrorText(units.units, units.count);
}

// Start-up order: store the record first, since RequestGroup reads it; bind groups; bind
// companions; register resources, refresh the host version, load prefs and register callbacks;
// then raise the collected warnings.
int32_t OnXTInit(hostapi::InitRecord* record) {
  HostInitRecord = record;
  UseHostMenuFlag = MarkerFileExists(".kvutilmenu") ? 1 : 0;
  NoErrorBoxFlag = MarkerFileExists(".kvnoerrbox") ? 1 : 0;
  NoInitMessageFlag = MarkerFileExists(".kvnoinitmsg") ? 1 : 0;

  // A failed binding refuses outright when an essential group is missing; otherwise it asks the
  // user and refuses on No.
  if (DoSetupFuncGroups() != 0) {
    if (!HasEssentialFuncGroups()) {
      VORN_LOG_AT(kSource, kLineBinding, "%s%s", kUnableHeader, kBasicFailure);
      return kRefusal;
    }
    if (ConfirmHostVersion()) {
      VORN_LOG_AT(kSource, kLineBinding, "%s%s", kAttentionHeader, kBasicFailure);
      return RefuseAfterNo(record, kLineBinding);
    }
  }

  char warnings[1024] = {};
  // A missing companion adds its warning only when the essential groups are bound; all four
  // warnings with their blank lines fit the 1024-byte buffer.
  for (const CompanionSpec& c : kCompanions) {
    if (BindCompanion(record, c)) continue;
    if (!HasEssentialFuncGroups()) continue;
    AppendBounded(warnings, sizeof warnings, c.warning);
    AppendBounded(warnings, sizeof warnings, "\n\n");
  }

  XTRegisterResources(uint32_t(ModuleInstance), 1, &ResourceRegistration);
  uint32_t info = 0;
  // A non-zero low half of the answer means the info is usable, and its high half replaces the
  // version set in OnActivate.
  if ((XTGetHostVersionInfo(&info) & 0xFFFF) != 0) SetHostVersion(int16_t(info >> 16));
  LoadPrefs();
  RegisterCallbacks(record);

  // Warnings are always logged, and the question is skipped with the kvnoerrbox marker; a No here
  // refuses after the callbacks were already registered.
  if (warnings[0] != '\0') {
    VORN_LOG_AT(kSource, kLineCompanions, "%s%s", kAttentionHeader, warnings);
    if (NoErrorBoxFlag == 0) {
      const std::string text = std::string(warnings) + "\n" + kYesNoText;
      if (ShowAlert("Vorn Startup", kAttentionHeader, text.c_str(), kAlertButtonsYesNo) == kAlertAnswerNo)
        return RefuseAfterNo(record, kLineCompanions);
    }
  }
  OutputDebugStringA("END_SETUP_XT...\n");
  return 0;
}

}  // namespace vorn
