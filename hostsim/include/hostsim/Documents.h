// The stand-in host's documents: each has one or more layouts, a window, an asset space and
// the preferences the plug-in sets. Saved as JSON for users and tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostapi/HostTypes.h"
#include "hostapi/Records.h"
#include "hostsim/Layout.h"
#include "hostsim/Colors.h"
#include "hostsim/JsonWriter.h"

namespace hostsim {

struct PageSetup {
  hostapi::Fixed height = 0;
  hostapi::Fixed width = 0;
  hostapi::Fixed margins[4] = {};  // top, left, bottom, right
  bool facingPages = false;
  int16_t columns = 1;
  hostapi::Fixed gutter = 0;
};

struct HostLayout {
  int32_t ref = 0;
  std::u16string name;
  uint32_t type = 0;
  PageSetup setup;
  nlohmann::json preferences = nlohmann::json::object();  // by their saved names
  LayoutContent content;  // spreads, pages, masters and sections
};

struct HostDocument {
  int32_t ref = 0;
  int16_t id = 0;
  std::u16string name;
  std::vector<HostLayout> layouts;
  std::unique_ptr<hostapi::HostWindowRecord> window;
  bool windowVisible = true;
  int32_t assetSpace = 0;
  ColorList colors;
  nlohmann::json preferences = nlohmann::json::object();  // by their saved names
  LayerList layers;
  // The file the plug-in had opened last when it made the document (native path; not saved):
  // the file it converted.
  std::string sourceFile;
};

class DocumentModel {
 public:
  // Setups made by XTNewDocumentSetup until they are released.
  int32_t AddSetup(const PageSetup& s);
  const PageSetup* SetupFor(int32_t id) const;
  bool ReleaseSetup(int32_t id) { return setups_.erase(id) == 1; }
  size_t liveSetups() const { return setups_.size(); }

  HostDocument& AddDocument(std::u16string name);
  HostLayout* AddLayout(HostDocument& doc, std::u16string name, uint32_t type, const PageSetup& setup);
  bool CloseDocument(int32_t ref);

  HostDocument* DocumentByRef(int32_t ref);
  HostDocument* DocumentById(int32_t id);
  // The document of a document or layout reference.
  HostDocument* DocumentOf(int32_t ref);
  HostLayout* LayoutByRef(int32_t ref);
  HostDocument* DocumentOfWindow(const hostapi::HostWindowRecord* window);
  HostDocument* current() { return DocumentById(currentId_); }
  void SetCurrent(int16_t id) { currentId_ = id; }

  const std::vector<std::unique_ptr<HostDocument>>& documents() const { return documents_; }

  // One document as JSON (the file the command-line host saves; docs/document.schema.json).
  nlohmann::json DocumentJson(const HostDocument& doc) const;
  // The same document written as it is made (the bytes of DocumentJson(doc).dump(kSavedIndent)
  // and a line end), with only a part of it in memory at a time; `observe` sees every part
  // written (JsonWriter.h).
  static constexpr int kSavedIndent = 2;
  void WriteDocumentJson(const HostDocument& doc, std::ostream& out, const JsonPartObserver& observe = {}) const;

 private:
  std::map<int32_t, PageSetup> setups_;
  int32_t nextSetup_ = 1;
  std::vector<std::unique_ptr<HostDocument>> documents_;
  int32_t nextLayoutRef_ = 0x20001;
  int16_t currentId_ = -1;
};

// Document references are 0x10000 + id; layout references start at 0x20001.
constexpr int32_t kDocumentRefBase = 0x10000;

}  // namespace hostsim
