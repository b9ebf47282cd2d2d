// The stand-in host. It loads the plug-in like the real application does (through the
// module's export), answers the start-up protocol, builds the function tables the plug-in
// requests from its own function registry, fires callbacks and serves host functions. Every
// call into a host function is journalled; tests can make any entry answer a chosen status.
//
// One Host is current per process (the plug-in's calls carry no host pointer); creating a
// Host makes it current, destroying it clears that.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostapi/FunctionGroups.h"
#include "hostapi/Functions.h"
#include "hostapi/Records.h"
#include "hostsim/Application.h"
#include "hostsim/Boxes.h"
#include "hostsim/Documents.h"
#include "hostsim/Fonts.h"
#include "hostsim/StyleSheets.h"
#include "hostsim/Stories.h"
#include "hostsim/Pictures.h"
#include "hostsim/TextLayout.h"
#include "hostsim/Tables.h"

namespace hostsim {

using ActivateFn = int32_t (*)(hostapi::ActivationRecord*);

struct JournalEntry {
  uint32_t function = 0;     // host function number
  std::string_view name;     // the function's name, or "unknown" (static text)
  int32_t status = 0;        // what the host answered
  bool injected = false;     // the answer came from failure injection
  std::string note;          // what the call was about (arguments worth keeping), often empty
};

// A companion XTension the host offers (Layer, Table, PDF, DropShadow).
struct Companion {
  hostapi::Group group;
  std::vector<uint32_t> lookupIds;  // XTension ids under which it is found
  int32_t reference = 0;
  uint32_t code = 0;                // group code of its table
  bool present = true;
};

class Host;

namespace detail {
template <typename F, typename Sig>
struct Thunk;
}  // namespace detail

class Host {
 public:
  // hostVersion 9 or 8; the version word defaults to 9.16 / 8.16.
  explicit Host(int hostVersion = 9);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host& Current();
  static Host* CurrentOrNull();

  int hostVersion() const { return hostVersion_; }
  uint16_t versionWord() const { return versionWord_; }
  void SetVersionWord(uint16_t v) { versionWord_ = v; }

  // ---- Plug-in module ----
  // Loads a module library and finds its export XTActivateCallback. On failure answers false
  // and a message saying why.
  bool LoadModule(const std::string& path, std::string* error);
  // Uses an export linked into this program (tests link the plug-in's core directly).
  void UseExport(ActivateFn fn) { activate_ = fn; }
  bool hasExport() const { return activate_ != nullptr; }
  const std::string& modulePath() const { return modulePath_; }

  // Calls the export with the activation record; answers what the export answered.
  int32_t Activate();
  // Runs the init protocol: the code-request callback, then the init callback. Answers the
  // init callback's answer; a refusal (0x51000401) drops everything the plug-in registered.
  int32_t Initialise();
  bool registered() const { return registeredId_ != 0; }
  bool running() const { return running_; }
  uint32_t registeredId() const { return registeredId_; }
  uint32_t registeredApiVersion() const { return registeredApi_; }
  int32_t privateCallbackBase() const { return privateBase_; }
  const std::u16string& startupErrorText() const { return startupError_; }
  // Registration answer given to RegisterXTension (1 accepts; 0 refuses).
  void SetRegistrationAnswer(int32_t a) { registrationAnswer_ = a; }

  // ---- Callbacks ----
  bool HasCallback(int32_t code) const;
  // What the init record's RegisterCallback does: the procedure is called for the code.
  void AddCallback(int32_t code, hostapi::CallbackProc proc) { callbacks_.emplace_back(code, proc); }
  // Fires a callback with a record; answers the plug-in's answer, or nullopt when none is set.
  std::optional<int32_t> Fire(int32_t code, void* record);
  std::vector<int32_t> CallbackCodesInOrder() const;

  // ---- Function groups ----
  // Registers the implementation of host function F.
  template <typename F>
  void Implement(typename F::Signature* impl);
  // The table the host built for a group, or null when it was not requested or refused.
  const std::vector<hostapi::HostProc>* TableFor(hostapi::Group g) const;
  // Makes RequestFuncGroup of a group (by its request code on this host) answer an error.
  void RefuseGroup(hostapi::Group g, int32_t status = hostapi::kErrGroupUnknown);
  // Companion XTensions on offer.
  Companion& CompanionFor(hostapi::Group g);
  void RemoveCompanion(hostapi::Group g) { CompanionFor(g).present = false; }

  // ---- Failure injection ----
  // Makes entry `entry` (numbered as in this host version's request list) of group g answer
  // `status`, `times` times (-1: always).
  void InjectFailure(hostapi::Group g, int entry, int32_t status, int times = -1);
  template <typename F>
  void InjectFailure(int32_t status, int times = -1) {
    InjectFunctionFailure(F::number, status, times);
  }
  void InjectFunctionFailure(uint32_t function, int32_t status, int times = -1);
  void ClearInjections() { injections_.clear(); }

  // ---- Journal ----
  // The entries, one per call since the last ClearJournal (none when entries are not kept).
  const std::vector<JournalEntry>& journal() const { return journal_; }
  void ClearJournal();
  // Whether a call leaves an entry (on by default). Without entries the journal keeps only its
  // counts (calls, by function, unknown calls, non-zero answers). Changing it clears the journal.
  void KeepJournalEntries(bool keep);
  // Calls journalled since the last ClearJournal, entries kept or not.
  size_t journalledCalls() const { return calls_; }
  size_t CountCalls(uint32_t function) const;
  template <typename F>
  size_t CountCalls() const {
    return CountCalls(F::number);
  }
  // Adds a note to the newest journal entry (implementations describe their arguments).
  void Note(std::string note);

  // ---- Host objects ----
  // Host strings.
  hostapi::HostString NewString(std::u16string text);
  const std::u16string* StringFor(hostapi::HostString id) const;
  // For host functions that change a string in place.
  std::u16string* MutableStringFor(hostapi::HostString id);
  bool ReleaseString(hostapi::HostString id);
  size_t liveStrings() const { return strings_.size(); }
  // The folder of the host's preferences files (native path).
  const std::string& preferencesFolder() const { return prefsFolder_; }
  void SetPreferencesFolder(std::string folder) { prefsFolder_ = std::move(folder); }
  // The file the plug-in opened last by its path (native path): a document made after it is
  // made from it (HostDocument::sourceFile).
  const std::string& lastOpenedFile() const { return lastOpenedFile_; }
  void NoteOpenedFile(std::string path) { lastOpenedFile_ = std::move(path); }

  // Application state (menus, palettes, busy flag, commands) and documents.
  ApplicationState& app() { return app_; }
  DocumentModel& documents() { return documents_; }
  BoxModel& boxes() { return boxes_; }
  // The Table XTension's tables.
  TableModel& tables() { return tableModel_; }
  const TableModel& tables() const { return tableModel_; }
  // The font list and the asset spaces with their style sheets.
  FontTable& fonts() { return fonts_; }
  AssetSpaces& assets() { return assets_; }
  StoryModel& stories() { return stories_; }
  const StoryModel& stories() const { return stories_; }
  PictureModel& pictures() { return pictures_; }
  // The stories' composers (docs/composer.md).
  TextLayout& textLayout() { return textLayout_; }
  // Runs the plug-in's menu item of that text through the menu-choice callback, as a user
  // choosing it would; false when there is no such enabled item.
  bool ChooseMenuItem(const std::u16string& text);
  // Gives the plug-in an idle call (nothing while the host is busy).
  void Idle();

  // The host's state as JSON: plug-in, callbacks, bound groups, objects, journal summary.
  nlohmann::json SaveState() const;
  bool SaveStateToFile(const std::string& path, std::string* error) const;

  // Host files (implemented in Files.cpp).
  struct OpenFile;
  OpenFile* FileFor(hostapi::HostFileRef ref);
  // The lowest free file reference (1 to kMaxFileRef) for the file; 0 when every one is in use.
  hostapi::HostFileRef AddFile(std::unique_ptr<OpenFile> file);
  static constexpr hostapi::HostFileRef kMaxFileRef = 32767;
  bool CloseFile(hostapi::HostFileRef ref);
  size_t openFiles() const { return files_.size(); }

  // ---- Used by the function thunks ----
  // Starts a journal entry for a call; answers the injected status when one applies.
  std::optional<int32_t> BeginCall(uint32_t function, const char* name);
  void EndCall(int32_t status);
  int32_t CallUnknown(size_t slot);

 private:
  friend struct HostCallbacks;
  struct Injection {
    int32_t status;
    int times;
  };
  struct BoundTable {
    hostapi::Group group;
    uint32_t code;
    std::vector<hostapi::HostProc> slots;
    std::vector<uint32_t> functions;  // function number per slot (0 for the marker slot)
  };

  void RegisterProc(uint32_t function, hostapi::HostProc proc) { registry_[function] = proc; }
  hostapi::HostProc ProcFor(uint32_t function);
  std::optional<hostapi::Group> GroupForCode(uint32_t code) const;
  int32_t RequestFuncGroup(uint32_t code, hostapi::GroupTable* var, const uint32_t* request, int32_t count);
  void DropPlugin();
  void RegisterBuiltInFunctions();

  int hostVersion_;
  uint16_t versionWord_;
  ActivateFn activate_ = nullptr;
  void* module_ = nullptr;
  std::string modulePath_;
  int32_t registrationAnswer_ = 1;
  uint32_t registeredId_ = 0;
  uint32_t registeredApi_ = 0;
  bool running_ = false;
  hostapi::InitProc initProc_ = nullptr;
  hostapi::CodeRequestProc codeRequestProc_ = nullptr;
  int32_t privateBase_ = 0;
  std::u16string startupError_;
  std::vector<std::pair<int32_t, hostapi::CallbackProc>> callbacks_;
  std::map<uint32_t, hostapi::HostProc> registry_;
  std::map<uint32_t, std::string> names_;
  std::map<hostapi::Group, int32_t> refusedGroups_;
  std::vector<Companion> companions_;
  std::deque<BoundTable> tables_;
  std::vector<uint32_t> unknownSlots_;  // function number behind each unknown stub handed out
  std::map<uint32_t, Injection> injections_;
  // Journals a call (its entry when entries are kept); answers its sequence number.
  uint64_t Journal(uint32_t function, std::string_view name, int32_t status, bool injected, std::string note = {});

  std::vector<JournalEntry> journal_;
  bool keepEntries_ = true;
  size_t calls_ = 0, unknownCalls_ = 0, nonZeroAnswers_ = 0;
  std::unordered_map<uint32_t, size_t> callsByFunction_;
  uint64_t sequence_ = 0;          // calls journalled since the host was made
  uint64_t clearedAt_ = 0;         // the sequence number of the first call after the last clear
  std::vector<uint64_t> openCalls_;  // sequence numbers of the calls under way, innermost last
  std::map<hostapi::HostString, std::u16string> strings_;
  hostapi::HostString nextString_ = 1;
  std::map<hostapi::HostFileRef, std::unique_ptr<OpenFile>> files_;
  std::string prefsFolder_;
  std::string lastOpenedFile_;
  ApplicationState app_;
  DocumentModel documents_;
  BoxModel boxes_;
  TableModel tableModel_;
  FontTable fonts_;
  AssetSpaces assets_;
  StoryModel stories_;
  PictureModel pictures_;
  TextLayout textLayout_;
  Host* previous_ = nullptr;

  template <typename F, typename Sig>
  friend struct detail::Thunk;
};

namespace detail {

// Each implemented function is entered through a thunk that journals the call and applies
// failure injection before the implementation runs.
template <typename F, typename R, typename... A>
struct Thunk<F, R(A...)> {
  static inline R (*impl)(A...) = nullptr;
  static R Call(A... args) {
    Host& h = Host::Current();
    if (auto injected = h.BeginCall(F::number, F::name)) return static_cast<R>(*injected);
    const R r = impl(args...);
    h.EndCall(static_cast<int32_t>(r));
    return r;
  }
};

}  // namespace detail

template <typename F>
void Host::Implement(typename F::Signature* impl) {
  using T = detail::Thunk<F, typename F::Signature>;
  T::impl = impl;
  names_[F::number] = F::name;
  RegisterProc(F::number, reinterpret_cast<hostapi::HostProc>(&T::Call));
}

// Areas of host functions, each registered by Host's constructor.
void RegisterStringFunctions(Host& host);
void RegisterListAssetFunctions(Host& host);
void RegisterGlyphFunctions(Host& host);
void RegisterFileFunctions(Host& host);
void RegisterApplicationFunctions(Host& host);
void RegisterDocumentFunctions(Host& host);
void RegisterPluginDialogFunctions(Host& host);
void RegisterErrorAndAlertFunctions(Host& host);
void RegisterBoxFunctions(Host& host);
void RegisterBoxRecordFunctions(Host& host);
void RegisterShapeFunctions(Host& host);
void RegisterPageFunctions(Host& host);
void RegisterGuideFunctions(Host& host);
void RegisterLayerFunctions(Host& host);
void RegisterPictureFunctions(Host& host);
void RegisterColorFunctions(Host& host);
void RegisterFontFunctions(Host& host);
void RegisterStyleSheetFunctions(Host& host);
void RegisterTableFunctions(Host& host);
void RegisterTextBoxFunctions(Host& host);
void RegisterStoryFunctions(Host& host);
void RegisterTextBoxFitFunctions(Host& host);
void RegisterBoxStateFunctions(Host& host);
void RegisterGroupFunctions(Host& host);
void RegisterClipboardFunctions(Host& host);
void RegisterTextChainFunctions(Host& host);

}  // namespace hostsim
