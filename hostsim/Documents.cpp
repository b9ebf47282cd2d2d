// Documents, layouts and document preferences of the stand-in host.
#include "hostsim/Documents.h"

#include <algorithm>
#include <ostream>

#include "LayoutModel.h"
#include "Text.h"
#include "hostsim/Host.h"
#include "platform/Dialogs.h"

namespace hostsim {

// Ids count up from nextSetup_ and are not handed out again here. The setup is copied into the
// map.
int32_t DocumentModel::AddSetup(const PageSetup& s) {
  const int32_t id = nextSetup_++;
  setups_[id] = s;
  return id;
}

// Returns a pointer into the map, or nullptr for an id that has no setup.
const PageSetup* DocumentModel::SetupFor(int32_t id) const {
  auto it = setups_.find(id);
  return it == setups_.end() ? nullptr : &it->second;
}

HostDocument& DocumentModel::AddDocument(std::u16string name) {
  auto doc = std::make_unique<HostDocument>();
  // Document ids are 16-bit: the lowest id no open document has is handed out again.
  // The clipboard's id is never a document's.
  int16_t id = 1;
  while (id < INT16_MAX && (DocumentById(id) != nullptr || id == hostapi::kClipboardDocumentId)) ++id;
  doc->id = id;
  // The ref is derived from the id, so DocumentRefOfId can form the clipboard's ref the same way
  // without a document.
  doc->ref = kDocumentRefBase + doc->id;
  doc->name = std::move(name);
  doc->window = std::make_unique<hostapi::HostWindowRecord>();
  // A real (plain, visible) window of the system, so that the plug-in can own dialogs by it and
  // show or hide it; a made-up handle when the system cannot make one.
  const HWND native = CreateWindowExA(0, "HostDocument", Utf16ToUtf8(doc->name).c_str(), WS_POPUP | WS_VISIBLE,
                                      0, 0, 800, 600, 0, 0, 0, nullptr);
  // The fallback handle is derived from the id, so each open document still gets a distinct value.
  doc->window->nativeWindow = native != 0 ? uint32_t(native) : uint32_t(0x100 + doc->id);
  doc->window->documentRef = uint32_t(doc->ref);
  // Each open document id gets its own asset space. CloseDocument drops that space.
  doc->assetSpace = 0x7000 + doc->id;
  documents_.push_back(std::move(doc));
  // A new document always becomes the current one.
  currentId_ = documents_.back()->id;
  return *documents_.back();
}

// The layout is set up by StartLayoutContent only after it is in doc.layouts, so the content is
// bound to the stored copy.
HostLayout* DocumentModel::AddLayout(HostDocument& doc, std::u16string name, uint32_t type, const PageSetup& setup) {
  HostLayout l;
  l.ref = nextLayoutRef_++;
  l.name = std::move(name);
  l.type = type;
  l.setup = setup;
  doc.layouts.push_back(std::move(l));
  StartLayoutContent(doc, doc.layouts.back());
  return &doc.layouts.back();
}

// The tables, boxes, stories and assets keyed by this document are removed while the document
// still exists, because its asset space is read from it. The document is erased last.
bool DocumentModel::CloseDocument(int32_t ref) {
  auto it = std::find_if(documents_.begin(), documents_.end(), [ref](const auto& d) { return d->ref == ref; });
  if (it == documents_.end()) return false;
  if ((*it)->id == currentId_) currentId_ = -1;
  const HWND native = (*it)->window->nativeWindow;
  if (IsWindow(native)) DestroyWindow(native);
  Host& host = Host::Current();
  host.tables().RemoveDocument(ref);  // its tables, and their cells' boxes
  host.boxes().RemoveBoxesOf(ref);    // the document's boxes, stories and style sheets go with it
  host.stories().RemoveDocument(ref);
  host.assets().Drop((*it)->assetSpace);
  documents_.erase(it);
  // Closing the current document makes the last remaining document current. With none left,
  // current stays -1.
  if (currentId_ == -1 && !documents_.empty()) currentId_ = documents_.back()->id;
  return true;
}

HostDocument* DocumentModel::DocumentByRef(int32_t ref) {
  for (auto& d : documents_)
    if (d->ref == ref) return d.get();
  return nullptr;
}

HostDocument* DocumentModel::DocumentById(int32_t id) {
  for (auto& d : documents_)
    if (d->id == id) return d.get();
  return nullptr;
}

HostLayout* DocumentModel::LayoutByRef(int32_t ref) {
  for (auto& d : documents_)
    for (HostLayout& l : d->layouts)
      if (l.ref == ref) return &l;
  return nullptr;
}

// ref may be a document's or a layout's. Document refs are tried first, then each layout's ref.
HostDocument* DocumentModel::DocumentOf(int32_t ref) {
  if (HostDocument* d = DocumentByRef(ref)) return d;
  for (auto& d : documents_)
    for (const HostLayout& l : d->layouts)
      if (l.ref == ref) return d.get();
  return nullptr;
}

// Matches the record by address: the same pointer that CurrentDocumentWindow hands out.
HostDocument* DocumentModel::DocumentOfWindow(const hostapi::HostWindowRecord* window) {
  for (auto& d : documents_)
    if (d->window.get() == window) return d.get();
  return nullptr;
}

namespace {

// Fixed is 16.16, so 65536 is one point; 0x00480000 gives 72 pt. Percent maps 65536 to 100, so
// 0x8000 gives 50.
double Points(hostapi::Fixed f) { return double(f) / 65536.0; }
double Percent(hostapi::Fixed f) { return double(f) * 100.0 / 65536.0; }

nlohmann::json LayoutJson(const HostLayout& l) {
  const PageSetup& s = l.setup;
  return {{"name", Utf16ToUtf8(l.name)},
          {"type", FourCCText(l.type)},
          {"pageWidth", Points(s.width)},
          {"pageHeight", Points(s.height)},
          {"facingPages", s.facingPages},
          {"columns", s.columns},
          {"gutter", Points(s.gutter)},
          {"margins", {Points(s.margins[0]), Points(s.margins[1]), Points(s.margins[2]), Points(s.margins[3])}},
          {"preferences", l.preferences}};
}

nlohmann::json LayoutsJson(const HostDocument& doc) {
  nlohmann::json layouts = nlohmann::json::array();
  for (const HostLayout& l : doc.layouts) {
    layouts.push_back(LayoutJson(l));
    // The layout's content is added to the element just pushed, which holds the layout's own
    // fields.
    AddLayoutContentJson(doc, l, layouts.back());
  }
  return layouts;
}

// The system window's own visibility while it exists.
bool WindowVisible(const HostDocument& doc) {
  const HWND native = doc.window != nullptr ? HWND(doc.window->nativeWindow) : HWND(0);
  // Without a live system window, the flag kept on the document stands in for the window's state.
  return IsWindow(native) ? IsWindowVisible(native) != FALSE : doc.windowVisible;
}

// The saved document. Each top-level key is filled in one place below; a new part of the model
// adds its key here and describes it in docs/document.schema.json. The same calls give the same
// bytes: objects keep their keys in name order, and nothing saved is a host-wide counter, an
// address or a time. Its large arrays are made as they are written (JsonWriter.h): called with
// the saving's JsonMakers and SavedStoryNumbers open.
nlohmann::json SavedDocument(const HostDocument& doc) {
  nlohmann::json saved = nlohmann::json::object();
  saved["name"] = Utf16ToUtf8(doc.name);
  saved["windowVisible"] = WindowVisible(doc);
  saved["preferences"] = doc.preferences;
  saved["layers"] = LayersJson(doc);
  saved["colors"] = doc.colors.Json();
  saved["layouts"] = LayoutsJson(doc);
  // Without a current host, only the document's own fields are saved: no style sheets, tables,
  // stories or lists.
  if (Host* host = Host::CurrentOrNull()) {
    saved["paragraphStyles"] = StyleSheetsJson(*host, doc.assetSpace, hostapi::kAssetParaStyleSheet, doc.colors);
    saved["characterStyles"] = StyleSheetsJson(*host, doc.assetSpace, hostapi::kAssetCharStyleSheet, doc.colors);
    saved["tables"] = TablesJson(*host, doc);
    saved["stories"] = StoriesJson(*host, doc.ref);
    saved["lists"] = ListsJson(*host, doc.assetSpace);
  }
  return saved;
}

}  // namespace

nlohmann::json DocumentModel::DocumentJson(const HostDocument& doc) const {
  JsonMakers makers;
  // makers and storyNumbers are declared before the call, so they stay open while SavedDocument
  // and MadeWhole run.
  SavedStoryNumbers storyNumbers(Host::CurrentOrNull(), doc.ref);  // boxes and cells name their story
  return MadeWhole(SavedDocument(doc));
}

void DocumentModel::WriteDocumentJson(const HostDocument& doc, std::ostream& out,
                                      const JsonPartObserver& observe) const {
  JsonMakers makers;
  SavedStoryNumbers storyNumbers(Host::CurrentOrNull(), doc.ref);
  // The same tree as DocumentJson, but written to the stream as it is made, then ended with a
  // newline.
  WriteJson(out, SavedDocument(doc), kSavedIndent, observe);
  out << '\n';
}

namespace {

namespace fn = hostapi::fn;
using hostapi::Fixed;
using hostapi::HostString;

DocumentModel& Docs() { return Host::Current().documents(); }

// The four unnamed int32_t arguments are ignored. Without margins, PageSetup's own margins stay.
// Height and width must be above 0, columns at least 1, and the gutter not negative.
int32_t NewDocumentSetup(Fixed height, Fixed width, const Fixed* margins, uint8_t facing, int16_t columns, Fixed gutter,
                         int32_t, int32_t, int32_t, int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  if (height <= 0 || width <= 0 || columns < 1 || gutter < 0) return hostapi::kErrBadParam;
  PageSetup s;
  s.height = height;
  s.width = width;
  if (margins != nullptr) std::copy(margins, margins + 4, s.margins);
  s.facingPages = facing != 0;
  s.columns = columns;
  s.gutter = gutter;
  *out = Docs().AddSetup(s);
  return 0;
}

int32_t NewDocument(HostString name, int32_t* out) {
  // An unknown string handle is reported as kErrBadId before out and an empty name are checked.
  const std::u16string* n = Host::Current().StringFor(name);
  if (n == nullptr) return hostapi::kErrBadId;
  if (out == nullptr || n->empty()) return hostapi::kErrBadParam;
  HostDocument& made = Docs().AddDocument(*n);
  // The new document records the host's last opened file.
  made.sourceFile = Host::Current().lastOpenedFile();
  *out = made.ref;
  return 0;
}

int32_t NewLayout(int32_t docRef, HostString name, uint32_t type, int32_t setup, int32_t* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = -1;
  HostDocument* doc = Docs().DocumentByRef(docRef);
  const std::u16string* n = Host::Current().StringFor(name);
  const PageSetup* s = Docs().SetupFor(setup);
  if (doc == nullptr || n == nullptr || s == nullptr) return hostapi::kErrBadId;
  *out = Docs().AddLayout(*doc, *n, type, *s)->ref;
  return 0;
}

int32_t ReleaseSetup(int32_t setup) { return Docs().ReleaseSetup(setup) ? 0 : hostapi::kErrBadId; }

int32_t CloseDocument(int32_t docRef, int32_t) { return Docs().CloseDocument(docRef) ? 0 : hostapi::kErrBadId; }

// -1 when no document is current.
int32_t CurrentDocumentId() {
  HostDocument* d = Docs().current();
  return d != nullptr ? d->id : -1;
}

int32_t CurrentDocumentWindow(hostapi::HostWindowRef* out) {
  if (out == nullptr) return hostapi::kErrBadParam;
  HostDocument* d = Docs().current();
  *out = d != nullptr ? d->window.get() : nullptr;
  return d != nullptr ? 0 : hostapi::kErrBadId;
}

int32_t DocumentRefOfId(int32_t id) {
  // The clipboard's ref is answered with no document behind it. An unknown id gives 0.
  if (id == hostapi::kClipboardDocumentId) return kDocumentRefBase + id;  // the clipboard
  HostDocument* d = Docs().DocumentById(id);
  return d != nullptr ? d->ref : 0;
}

// The ref may name a document or one of its layouts. -1 when neither matches.
int32_t DocumentIdOf(int32_t ref) {
  HostDocument* d = Docs().DocumentOf(ref);
  return d != nullptr ? d->id : -1;
}

int32_t LayoutOfDocument(int32_t docRef, int32_t* out) {
  HostDocument* d = Docs().DocumentByRef(docRef);
  // An unknown document, or one with no layouts, is reported before a null out is checked.
  if (d == nullptr || d->layouts.empty()) return hostapi::kErrBadId;
  if (out == nullptr) return hostapi::kErrBadParam;
  *out = d->layouts.front().ref;
  return 0;
}

int32_t SelectDocument(int32_t id) {
  if (Docs().DocumentById(id) == nullptr) return hostapi::kErrBadId;
  // The narrowing to int16_t comes only after the id is found among open documents.
  Docs().SetCurrent(int16_t(id));
  return 0;
}

int32_t AssetSpaceOf(int32_t docRef) {
  HostDocument* d = Docs().DocumentByRef(docRef);
  // 0 for an unknown document.
  return d != nullptr ? d->assetSpace : 0;
}

// A preference of a document (or of its layout), kept under its name for the saved document.
int32_t SetDocumentPreference(int32_t docRef, const char* name, nlohmann::json value) {
  HostDocument* d = Docs().DocumentByRef(docRef);
  if (d == nullptr) return hostapi::kErrBadId;
  // A later call under the same name replaces the earlier value.
  d->preferences[name] = std::move(value);
  return 0;
}

int32_t SetLayoutPreference(int32_t layoutRef, const char* name, nlohmann::json value) {
  HostLayout* l = Docs().LayoutByRef(layoutRef);
  if (l == nullptr) return hostapi::kErrBadId;
  l->preferences[name] = std::move(value);
  return 0;
}

// The host's codes for measurement units and for where pages are added, by their saved names.
constexpr const char* kUnitNames[] = {"inches", "millimeters", "agates",  "picas",
                                      "points", "decimalInches", "ciceros", "centimeters"};
// A host code indexes these tables, and the saved value is the name at that index.
constexpr const char* kPageInsertionNames[] = {"off", "endOfStory", "endOfSection", "endOfDocument"};

// Lengths the host takes for the baseline grid: at most its largest page, 48 in.
constexpr Fixed kLongestLength = 3456 * hostapi::kFixedOne;

int32_t SetAutoPageInsertion(int32_t doc, uint8_t where) {
  // Codes past the end of the table are rejected; nothing is stored.
  if (where >= std::size(kPageInsertionNames)) return hostapi::kErrBadParam;
  return SetDocumentPreference(doc, "autoPageInsertion", kPageInsertionNames[where]);
}
int32_t SetAutoSaveInterval(int32_t doc, int32_t minutes) {
  // 0 minutes is accepted; only negative values are rejected.
  if (minutes < 0) return hostapi::kErrBadParam;
  return SetDocumentPreference(doc, "autoSaveMinutes", minutes);
}
int32_t SetLigatures(int32_t doc, uint8_t on) { return SetDocumentPreference(doc, "ligatures", on != 0); }
int32_t SetMeasurementUnits(int32_t doc, uint8_t h, uint8_t v) {
  // Both unit codes must be valid, or neither is stored.
  if (h >= std::size(kUnitNames) || v >= std::size(kUnitNames)) return hostapi::kErrBadParam;
  return SetDocumentPreference(doc, "measurementUnits", {{"horizontal", kUnitNames[h]}, {"vertical", kUnitNames[v]}});
}
int32_t SetSuperscript(int32_t doc, Fixed offset, Fixed hs, Fixed vs) {
  // The Fixed values are saved as percentages: 0x8000 (0.5) is saved as 50.
  return SetDocumentPreference(
      doc, "superscript", {{"offset", Percent(offset)}, {"horizontalScale", Percent(hs)}, {"verticalScale", Percent(vs)}});
}
int32_t SetSubscript(int32_t doc, Fixed offset, Fixed hs, Fixed vs) {
  return SetDocumentPreference(
      doc, "subscript", {{"offset", Percent(offset)}, {"horizontalScale", Percent(hs)}, {"verticalScale", Percent(vs)}});
}
int32_t SetSmallCaps(int32_t doc, Fixed hs, Fixed vs) {
  return SetDocumentPreference(doc, "smallCaps", {{"horizontalScale", Percent(hs)}, {"verticalScale", Percent(vs)}});
}
int32_t SetBaselineGridIncrement(int32_t doc, Fixed increment) {
  // The increment must be above 0 and at most 3456 pt (48 × 72). It is saved in points.
  if (increment <= 0 || increment > kLongestLength) return hostapi::kErrBadParam;
  return SetDocumentPreference(doc, "baselineGridIncrement", Points(increment));
}
int32_t SetBaselineGridStart(int32_t doc, Fixed start) {
  // Unlike the increment, a start of 0 is allowed.
  if (start < 0 || start > kLongestLength) return hostapi::kErrBadParam;
  return SetDocumentPreference(doc, "baselineGridStart", Points(start));
}
int32_t SetKeepMasterItemChanges(int32_t layout, uint8_t keep) {
  return SetLayoutPreference(layout, "keepMasterItemChanges", keep != 0);
}
int32_t SetShowInvisibles(int32_t layout, uint8_t show) {
  return SetLayoutPreference(layout, "showInvisibles", show != 0);
}
int32_t SetGridsShown(int32_t layout, uint8_t baselineGrid, uint8_t pageGrid) {
  const int32_t status = SetLayoutPreference(layout, "baselineGridShown", baselineGrid != 0);
  // The page grid is stored only if the baseline grid was. An unknown layout fails on the first
  // call.
  return status != 0 ? status : SetLayoutPreference(layout, "pageGridShown", pageGrid != 0);
}

// Hands back the status it is given, unchanged.
int32_t CheckStatus(int32_t status) { return status; }

}  // namespace

// Binds each host function id to its implementation in this file.
void RegisterDocumentFunctions(Host& host) {
  host.Implement<fn::XTNewDocumentSetup>(&NewDocumentSetup);
  host.Implement<fn::XTNewDocument>(&NewDocument);
  host.Implement<fn::XTNewLayout>(&NewLayout);
  host.Implement<fn::XTReleaseDocumentSetup>(&ReleaseSetup);
  host.Implement<fn::XTCloseDocument>(&CloseDocument);
  host.Implement<fn::XTCurrentDocumentId>(&CurrentDocumentId);
  host.Implement<fn::XTCurrentDocumentWindow>(&CurrentDocumentWindow);
  host.Implement<fn::XTSetAutoSaveInterval>(&SetAutoSaveInterval);
  host.Implement<fn::XTDocumentRefOfId>(&DocumentRefOfId);
  host.Implement<fn::XTDocumentIdOf>(&DocumentIdOf);
  host.Implement<fn::XTLayoutOfDocument>(&LayoutOfDocument);
  host.Implement<fn::XTSelectDocument>(&SelectDocument);
  host.Implement<fn::XTAssetSpaceOf>(&AssetSpaceOf);
  host.Implement<fn::XTSetAutoPageInsertion>(&SetAutoPageInsertion);
  host.Implement<fn::XTSetLigatures>(&SetLigatures);
  host.Implement<fn::XTSetMeasurementUnits>(&SetMeasurementUnits);
  host.Implement<fn::XTSetSuperscript>(&SetSuperscript);
  host.Implement<fn::XTSetSubscript>(&SetSubscript);
  host.Implement<fn::XTSetSmallCaps>(&SetSmallCaps);
  host.Implement<fn::XTSetKeepMasterItemChanges>(&SetKeepMasterItemChanges);
  host.Implement<fn::XTSetBaselineGridIncrement>(&SetBaselineGridIncrement);
  host.Implement<fn::XTSetBaselineGridStart>(&SetBaselineGridStart);
  host.Implement<fn::XTSetShowInvisibles>(&SetShowInvisibles);
  host.Implement<fn::XTSetGridsShown>(&SetGridsShown);
  host.Implement<fn::XTCheckStatus>(&CheckStatus);
}

}  // namespace hostsim
