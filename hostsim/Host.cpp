/*
 * Simulates the host application for one plug-in module, with a fixed order of steps. LoadModule
 * opens the library and finds XTActivateCallback, Activate hands it an activation record through
 * which it registers and installs its init and code-request procs, and Initialise calls those
 * procs with the records that let the plug-in register callbacks and bind function groups. Bound
 * groups are slot tables filled with built-in implementations from the registry or with unknown
 * stubs, and every host call is counted in a journal that can also inject failures. The static
 * callbacks find their host through a process-wide current pointer that each Host sets on
 * construction and restores on destruction.
 */
#include "hostsim/Host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "OpenFile.h"
#include "Text.h"
#include "UnknownStubs.h"

namespace hostsim {

using hostapi::Group;

namespace {
// The host that the static callbacks and Current answer to; each constructor pushes itself here
// and its destructor restores the previous one.
Host* gCurrent = nullptr;

// The first private callback code the host hands out.
constexpr int32_t kPrivateCodeBase = 0x4000;

// Eight upper-case hex digits after 0x, so 255 gives "0x000000FF".
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

}  // namespace

// The entry points of the activation, code-request and init records.
struct HostCallbacks {
  static int32_t RegisterXTension(uint32_t id, int32_t, int32_t, uint32_t api, int32_t) {
    Host& h = Host::Current();
    // The id and API word are kept only when the low byte of the prepared answer is non-zero, but
    // that answer is returned to the plug-in either way.
    if ((h.registrationAnswer_ & 0xFF) != 0) {
      h.registeredId_ = id;
      h.registeredApi_ = api;
    }
    return h.registrationAnswer_;
  }
  static int32_t ActivationEntry(int32_t) { return 0; }
  static int32_t InstallInit(hostapi::InitProc proc, int32_t, int32_t, int32_t) {
    // Only stored here; Initialise calls it after registration.
    Host::Current().initProc_ = proc;
    return 0;
  }
  static int32_t InstallCodeRequest(hostapi::CodeRequestProc proc, int32_t, int32_t, int32_t) {
    Host::Current().codeRequestProc_ = proc;
    return 0;
  }
  // Only the private-codes request is answered, and the base handed out is also kept in
  // privateBase_ for the saved state.
  static int32_t CodeRequestEntry(int32_t what, int32_t* out) {
    if (what != hostapi::kCodeRequestPrivateCodes || out == nullptr) return hostapi::kErrBadParam;
    *out = Host::Current().privateBase_ = kPrivateCodeBase;
    return 0;
  }
  static int32_t RegisterCallback(int32_t code, hostapi::CallbackProc proc, int32_t, int32_t, int32_t) {
    // A null proc is refused and nothing is registered.
    if (proc == nullptr) return hostapi::kErrBadParam;
    Host::Current().AddCallback(code, proc);
    return 0;
  }
  static int32_t RequestFuncGroup(uint32_t code, hostapi::GroupTable* var, const uint32_t* request,
                                  int32_t count) {
    return Host::Current().RequestFuncGroup(code, var, request, count);
  }
  // The companion offered under a look-up id, or null; the look-up is journalled with the id.
  static const Companion* LookUpCompanion(const char* call, uint32_t id, bool outGiven) {
    Host& h = Host::Current();
    const Companion* found = nullptr;
    // The first present companion whose look-up ids include the id wins; later matches are
    // ignored.
    for (const Companion& c : h.companions_)
      if (found == nullptr && c.present && std::find(c.lookupIds.begin(), c.lookupIds.end(), id) != c.lookupIds.end())
        found = &c;
    // The journalled status matches what the two look-up callbacks return: bad parameter without
    // an out pointer, bad id when nothing matched.
    const int32_t status = !outGiven ? hostapi::kErrBadParam : found == nullptr ? hostapi::kErrBadId : 0;
    h.Journal(0, call, status, false, Hex(id));
    return outGiven ? found : nullptr;
  }
  static int32_t LookupXTensionRef(uint32_t id, int32_t* out) {
    const Companion* c = LookUpCompanion("LookupXTensionRef", id, out != nullptr);
    // The out value is written only when a companion was found.
    if (c != nullptr) *out = c->reference;
    return out == nullptr ? hostapi::kErrBadParam : c == nullptr ? hostapi::kErrBadId : 0;
  }
  static int32_t LookupXTensionCode(uint32_t id, uint32_t* out) {
    const Companion* c = LookUpCompanion("LookupXTensionCode", id, out != nullptr);
    if (c != nullptr) *out = c->code;
    return out == nullptr ? hostapi::kErrBadParam : c == nullptr ? hostapi::kErrBadId : 0;
  }
  static void SetStartupErrorText(const char16_t* units, int32_t count) {
    Host& h = Host::Current();
    // A null pointer or a count of zero or less clears the text; otherwise exactly count units are
    // copied.
    h.startupError_.assign(units != nullptr && count > 0 ? std::u16string(units, size_t(count)) : u"");
  }
};

Host::Host(int hostVersion)
    : hostVersion_(hostVersion == 8 ? 8 : 9), versionWord_(hostVersion == 8 ? 0x0816 : 0x0916) {
  previous_ = gCurrent;
  gCurrent = this;
  const bool h8 = hostVersion_ == 8;
  companions_ = {
      {Group::LayerXT, {0x00594C51u, h8 ? 0x00594C51u : 0x49594C51u}, 1, hostapi::FourCC('L', 'Y', 'R', 'x'), true},
      {Group::TableXT, {hostapi::FourCC('A', 'T', 'P', 'X')}, 2, hostapi::FourCC('T', 'B', 'L', 'x'), true},
      {Group::PDFXT, {hostapi::FourCC('F', 'D', 'P', 'X')}, 3, hostapi::FourCC('P', 'D', 'F', 'x'), true},
      {Group::DropShadowXT, {hostapi::FourCC('U', 'A', 'F', 'Q')}, 4, hostapi::FourCC('D', 'S', 'H', 'x'), true},
  };
  // An unset or empty HOME falls back to a folder under /tmp.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    prefsFolder_ = std::string(home) + "/.vorn/Preferences";
  else
    prefsFolder_ = "/tmp/vorn/Preferences";
  // The built-in implementations are in the registry before any plug-in can bind a group.
  RegisterBuiltInFunctions();
}

Host::~Host() {
  // Callbacks and tables go first, so no proc of the module is held once it is closed.
  DropPlugin();
  files_.clear();
  if (module_ != nullptr) dlclose(module_);
  // A host destroyed while another is current leaves the current pointer alone.
  if (gCurrent == this) gCurrent = previous_;
}

Host& Host::Current() {
  // Every host function reaches its state through here, so a call with no host aborts instead of
  // returning.
  if (gCurrent == nullptr) {
    std::fprintf(stderr, "hostsim: a host function was called with no host running\n");
    std::abort();
  }
  return *gCurrent;
}

Host* Host::CurrentOrNull() { return gCurrent; }

void Host::RegisterBuiltInFunctions() {
  RegisterStringFunctions(*this);
  RegisterFileFunctions(*this);
  RegisterApplicationFunctions(*this);
  RegisterDocumentFunctions(*this);
  RegisterPluginDialogFunctions(*this);
  RegisterErrorAndAlertFunctions(*this);
  RegisterBoxFunctions(*this);
  RegisterBoxRecordFunctions(*this);
  RegisterShapeFunctions(*this);
  RegisterPageFunctions(*this);
  RegisterGuideFunctions(*this);
  RegisterLayerFunctions(*this);
  RegisterPictureFunctions(*this);
  RegisterColorFunctions(*this);
  RegisterFontFunctions(*this);
  RegisterStyleSheetFunctions(*this);
  RegisterTableFunctions(*this);
  RegisterTextBoxFunctions(*this);
  RegisterStoryFunctions(*this);
  RegisterListAssetFunctions(*this);
  RegisterGlyphFunctions(*this);
  RegisterTextBoxFitFunctions(*this);
  RegisterGroupFunctions(*this);
  RegisterClipboardFunctions(*this);
  RegisterTextChainFunctions(*this);
}

// ---- Module ----

bool Host::LoadModule(const std::string& path, std::string* error) {
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps the
  // module's symbols from later modules.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error) *error = "cannot load the plug-in module " + path + ": " + dlerror();
    return false;
  }
  void* sym = dlsym(handle, "XTActivateCallback");
  if (sym == nullptr) {
    if (error) *error = "the plug-in module " + path + " has no export XTActivateCallback";
    dlclose(handle);
    return false;
  }
  // The previous module is closed only after the new one proved usable, so a failed load keeps the
  // old module in place.
  if (module_ != nullptr) dlclose(module_);
  module_ = handle;
  modulePath_ = path;
  activate_ = reinterpret_cast<ActivateFn>(sym);
  return true;
}

int32_t Host::Activate() {
  if (activate_ == nullptr) return hostapi::kErrBadParam;
  hostapi::ActivationRecord record{};
  // The version word sits in the upper 16 bits, so host 9 sends 0x09160000.
  record.hostInfo = uint32_t(versionWord_) << 16;
  record.RegisterXTension = &HostCallbacks::RegisterXTension;
  record.Entry = &HostCallbacks::ActivationEntry;
  record.InstallInitCallback = &HostCallbacks::InstallInit;
  record.InstallCodeRequestCallback = &HostCallbacks::InstallCodeRequest;
  return activate_(&record);
}

int32_t Host::Initialise() {
  // Registration must have happened during Activate.
  if (!registered()) return hostapi::kErrBadParam;
  // The code-request proc, if any, runs before the init proc, so the private base is already set
  // when init registers callbacks.
  if (codeRequestProc_ != nullptr) {
    hostapi::CodeRequestRecord codes{&HostCallbacks::CodeRequestEntry};
    codeRequestProc_(&codes);
  }
  if (initProc_ == nullptr) return hostapi::kErrBadParam;
  hostapi::InitRecord init{};
  init.RegisterCallback = &HostCallbacks::RegisterCallback;
  init.RequestFuncGroup = &HostCallbacks::RequestFuncGroup;
  init.LookupXTensionRef = &HostCallbacks::LookupXTensionRef;
  init.LookupXTensionCode = &HostCallbacks::LookupXTensionCode;
  init.SetStartupErrorText = &HostCallbacks::SetStartupErrorText;
  const int32_t answer = initProc_(&init);
  // A refusal drops everything the plug-in registered during init; any other answer marks the
  // plug-in running.
  if (answer == hostapi::kInitRefused) {
    DropPlugin();
  } else {
    running_ = true;
  }
  return answer;
}

// A refusing plug-in keeps nothing: no callbacks, no tables.
void Host::DropPlugin() {
  callbacks_.clear();
  tables_.clear();
  running_ = false;
}

// ---- Callbacks ----

bool Host::HasCallback(int32_t code) const {
  return std::any_of(callbacks_.begin(), callbacks_.end(), [code](const auto& c) { return c.first == code; });
}

// Every callback registered for the code runs, in registration order, and the answer is the last
// one's; it stays empty when none is registered.
std::optional<int32_t> Host::Fire(int32_t code, void* record) {
  std::optional<int32_t> answer;
  // Copy: a callback may register or drop callbacks.
  const auto callbacks = callbacks_;
  for (const auto& [c, proc] : callbacks)
    if (c == code) answer = proc(record);
  return answer;
}

std::vector<int32_t> Host::CallbackCodesInOrder() const {
  std::vector<int32_t> codes;
  for (const auto& c : callbacks_) codes.push_back(c.first);
  return codes;
}

// ---- Function groups ----

std::optional<Group> Host::GroupForCode(uint32_t code) const {
  // The host's own groups are the ones numbered below LayerXT; a stub group with an empty list for
  // this version counts as unknown, and companions are matched by code only while present.
  for (size_t i = 0; i < size_t(Group::LayerXT); ++i) {
    const Group g = Group(i);
    if (hostapi::GroupCode(g, hostVersion_) == code) {
      if (hostapi::IsStubGroup(g) && hostapi::ListCount(g, hostVersion_) == 0) return std::nullopt;
      return g;
    }
  }
  for (const Companion& c : companions_)
    if (c.present && c.code == code) return c.group;
  return std::nullopt;
}

// A function of this host version answers through its implementation; one that the version
// does not have (a newer host's entry), or that is not implemented, through an unknown stub.
hostapi::HostProc Host::ProcFor(uint32_t function) {
  const Group g = hostapi::FunctionGroup(function);
  // A function is of this version when its host-9 entry maps to a place in this version's list.
  const bool ofThisVersion = hostapi::EntryInList(g, hostapi::FunctionHost9Entry(function), hostVersion_) >= 0;
  auto it = registry_.find(function);
  if (ofThisVersion && it != registry_.end()) return it->second;
  // Each stub handed out takes the next slot and records the function, which CallUnknown reads
  // back by slot; when no stub is left for the slot, null is returned and nothing is recorded.
  const size_t slot = unknownSlots_.size();
  hostapi::HostProc stub = UnknownStub(slot);
  if (stub == nullptr) return nullptr;
  unknownSlots_.push_back(function);
  return stub;
}

int32_t Host::RequestFuncGroup(uint32_t code, hostapi::GroupTable* var, const uint32_t* request, int32_t count) {
  const std::optional<Group> g = GroupForCode(code);
  // Every outcome, success included, is journalled with the code as text and hex and the count.
  auto finish = [&](int32_t status) {
    Journal(0, "RequestFuncGroup", status, false,
            FourCCText(code) + " (" + Hex(code) + "), count " + std::to_string(count));
    return status;
  };
  if (var == nullptr) return finish(hostapi::kErrBadParam);
  if (!g) return finish(hostapi::kErrGroupUnknown);
  // A refused group answers the status given to RefuseGroup.
  if (auto r = refusedGroups_.find(*g); r != refusedGroups_.end()) return finish(r->second);

  BoundTable t;
  t.group = *g;
  t.code = code;
  if (request != nullptr) {
    // A list: the marker, then function numbers; the count includes the marker.
    if (!hostapi::IsStubGroup(*g) || count < 1 || request[0] != hostapi::kFuncGroupMarker)
      return finish(hostapi::kErrBadParam);
    // Slot 0 matches the marker and stays null, so a count of 3 binds two functions into slots 1
    // and 2.
    t.slots.assign(size_t(count), nullptr);
    t.functions.assign(size_t(count), 0);
    for (int32_t k = 1; k < count; ++k) {
      t.functions[size_t(k)] = request[k];
      t.slots[size_t(k)] = ProcFor(request[k]);
    }
  } else {
    // By code alone: the host's own table, entries from 0.
    if (hostapi::IsStubGroup(*g)) return finish(hostapi::kErrBadParam);
    // Without a list only non-stub groups can be bound, with every entry of the host's table in
    // order.
    const int n = hostapi::HostTableCount(*g);
    t.slots.assign(size_t(n), nullptr);
    t.functions.assign(size_t(n), 0);
    for (int k = 0; k < n; ++k) {
      t.functions[size_t(k)] = hostapi::FunctionNumber(*g, k);
      t.slots[size_t(k)] = ProcFor(t.functions[size_t(k)]);
    }
  }
  tables_.push_back(std::move(t));
  *var = tables_.back().slots.data();
  return finish(0);
}

const std::vector<hostapi::HostProc>* Host::TableFor(Group g) const {
  // The search runs from the back, so the latest binding of a group wins.
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
    if (it->group == g) return &it->slots;
  return nullptr;
}

// A later call for the same group replaces the status.
void Host::RefuseGroup(Group g, int32_t status) { refusedGroups_[g] = status; }

Companion& Host::CompanionFor(Group g) {
  for (Companion& c : companions_)
    if (c.group == g) return c;
  std::fprintf(stderr, "hostsim: %d is not a companion XTension\n", int(g));
  std::abort();
}

// ---- Failure injection and journal ----

void Host::InjectFailure(Group g, int entry, int32_t status, int times) {
  uint32_t function = 0;
  if (hostapi::IsStubGroup(g)) {
    for (int e = 1; e <= hostapi::kStubGroups[size_t(g)].count9; ++e)
      if (hostapi::EntryInList(g, e, hostVersion_) == entry) function = hostapi::FunctionNumber(g, e);
  } else {
    function = hostapi::FunctionNumber(g, entry);
  }
  if (function != 0) InjectFunctionFailure(function, status, times);
}

void Host::InjectFunctionFailure(uint32_t function, int32_t status, int times) {
  // Any earlier injection for the function is replaced.
  injections_[function] = Injection{status, times};
}

uint64_t Host::Journal(uint32_t function, std::string_view name, int32_t status, bool injected, std::string note) {
  ++calls_;
  ++callsByFunction_[function];
  if (name == "unknown") ++unknownCalls_;
  if (status != 0) ++nonZeroAnswers_;
  // Counters move on every call, but an entry is stored only while entries are kept; the returned
  // sequence number keeps rising across clears.
  if (keepEntries_) journal_.push_back(JournalEntry{function, name, status, injected, std::move(note)});
  return sequence_++;
}

void Host::ClearJournal() {
  journal_.clear();
  calls_ = unknownCalls_ = nonZeroAnswers_ = 0;
  callsByFunction_.clear();
  // An entry's index in journal_ is its sequence number minus clearedAt_.
  clearedAt_ = sequence_;  // calls under way keep no entry
}

void Host::KeepJournalEntries(bool keep) {
  keepEntries_ = keep;
  ClearJournal();
}

std::optional<int32_t> Host::BeginCall(uint32_t function, const char* name) {
  auto it = injections_.find(function);
  // A positive count runs down to zero, while a negative count never runs out; an injected call
  // opens no call, so the caller must return the status without calling EndCall.
  if (it != injections_.end() && it->second.times != 0) {
    if (it->second.times > 0) --it->second.times;
    Journal(function, name, it->second.status, true);
    return it->second.status;
  }
  openCalls_.push_back(Journal(function, name, 0, false));
  return std::nullopt;
}

// Closes the innermost open call; its entry was journalled with status 0, so a non-zero final
// status is counted and written only now.
void Host::EndCall(int32_t status) {
  if (openCalls_.empty()) return;
  const uint64_t call = openCalls_.back();
  openCalls_.pop_back();
  if (call < clearedAt_ || status == 0) return;  // its entry went with a clear
  ++nonZeroAnswers_;
  // With clearedAt_ at 10, call 12 is journal_[2].
  if (keepEntries_) journal_[size_t(call - clearedAt_)].status = status;
}

void Host::Note(std::string note) {
  if (!keepEntries_) return;
  // A note goes to the innermost open call's entry, or to the last entry when no call is open.
  if (!openCalls_.empty()) {
    if (openCalls_.back() >= clearedAt_) journal_[size_t(openCalls_.back() - clearedAt_)].note = std::move(note);
  } else if (!journal_.empty()) {
    journal_.back().note = std::move(note);
  }
}

int32_t Host::CallUnknown(size_t slot) {
  // A slot no stub was handed out for is journalled as function 0.
  const uint32_t function = slot < unknownSlots_.size() ? unknownSlots_[slot] : 0;
  if (auto injected = BeginCall(function, "unknown")) return *injected;
  const Group g = hostapi::FunctionGroup(function);
  Note(std::string(hostapi::GroupName(g)) + " entry " + std::to_string(hostapi::FunctionHost9Entry(function)) +
       " (host-9 numbering) is not a function of this host");
  EndCall(hostapi::kErrUnknownFunction);
  return hostapi::kErrUnknownFunction;
}

size_t Host::CountCalls(uint32_t function) const {
  auto it = callsByFunction_.find(function);
  return it == callsByFunction_.end() ? 0 : it->second;
}

// ---- Host strings ----

hostapi::HostString Host::NewString(std::u16string text) {
  // Ids come from a rising counter and are never reused by this host.
  const hostapi::HostString id = nextString_++;
  strings_[id] = std::move(text);
  return id;
}

const std::u16string* Host::StringFor(hostapi::HostString id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

std::u16string* Host::MutableStringFor(hostapi::HostString id) {
  auto it = strings_.find(id);
  return it == strings_.end() ? nullptr : &it->second;
}

// True only when the id was live.
bool Host::ReleaseString(hostapi::HostString id) { return strings_.erase(id) == 1; }

// ---- State ----

nlohmann::json Host::SaveState() const {
  using nlohmann::json;
  json j;
  j["hostVersion"] = hostVersion_;
  j["versionWord"] = Hex(versionWord_);
  j["module"] = modulePath_;
  j["plugin"] = {{"registered", registered()},
                 {"id", FourCCText(registeredId_)},
                 {"apiVersion", Hex(registeredApi_)},
                 {"running", running_},
                 {"privateCallbackBase", privateBase_}};
  json cbs = json::array();
  for (const auto& c : callbacks_) cbs.push_back(c.first);
  j["callbacks"] = cbs;
  json groups = json::array();
  for (const BoundTable& t : tables_)
    groups.push_back({{"group", std::string(hostapi::GroupName(t.group))}, {"code", Hex(t.code)},
                      {"entries", t.slots.size()}});
  j["groups"] = groups;
  std::string startup;
  // Each non-ASCII unit is saved as '?'.
  for (char16_t u : startupError_) startup += u < 0x80 ? char(u) : '?';
  j["startupErrorText"] = startup;
  // Strings, files and handles are saved as counts, not contents.
  j["liveStrings"] = strings_.size();
  j["openFiles"] = files_.size();
  j["liveHandles"] = boxes_.liveHandles();
  j["application"] = app_.Json();
  nlohmann::json docs = nlohmann::json::array();
  for (const auto& d : documents_.documents()) docs.push_back(documents_.DocumentJson(*d));
  j["documents"] = docs;
  j["journal"] = {{"calls", calls_}, {"unknownCalls", unknownCalls_}, {"nonZeroAnswers", nonZeroAnswers_}};
  return j;
}

bool Host::SaveStateToFile(const std::string& path, std::string* error) const {
  // An existing file is overwritten; the state is written as JSON indented by two spaces.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot create " + path;
    return false;
  }
  out << SaveState().dump(2) << '\n';
  if (!out.good()) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace hostsim
