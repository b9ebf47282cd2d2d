// What both spread stages do with pages: the page nodes of a spread, a host spread's pages in its
// record, margins and columns from a page node, the page record and the origins that place the
// items of a page, and host strings for names.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/ReadInDesign/ConversionContext.h"
#include "hostapi/LayoutRecords.h"

namespace vorn {

// The page nodes of a spread (its first spread layer's items), in order.
std::vector<ItemNode*> PageNodes(const SpreadRecord* spread);

// False when a spread does not show its master's items (the 16-bit value of its attribute 5133
// is 0).
bool ShowsMasterItems(ConversionContext* ctx, const SpreadRecord* spread);

// The record of a spread's box, released when the object goes.
class SpreadBoxPages {
 public:
  explicit SpreadBoxPages(int32_t spreadBox);
  ~SpreadBoxPages();
  SpreadBoxPages(const SpreadBoxPages&) = delete;
  SpreadBoxPages& operator=(const SpreadBoxPages&) = delete;
  explicit operator bool() const { return record_ != nullptr; }
  int32_t count() const;
  hostapi::HostSpreadPage& page(int32_t k) { return record_->pages[k]; }
  // Writes the record back; logs a refusal.
  void Write();

 private:
  int32_t box_;
  hostapi::HostBoxRecord* record_ = nullptr;
};

// A host page's margins (attribute 1306) and columns and gutter (1320) from a page node.
void ApplyPageNode(ConversionContext* ctx, const ItemNode* node, hostapi::HostSpreadPage& page);

// The page record of the page being built, as the context keeps it.
void StorePageRecord(ConversionContext* ctx, const hostapi::HostPageRecord& r);
// The page origin from a page node's transform and bounds (its left edge, -(tx + left), and ty in
// 16.16); unchanged without a transform.
void SetPageOrigin(ConversionContext* ctx, const ItemNode* page);
// The host page origin of a page record.
void SetHostPageOrigin(ConversionContext* ctx, const hostapi::HostPageRecord& r);
// Converts a master spread's items onto the n-th master made for the document.
void ConvertMasterItems(ConversionContext* ctx, SpreadRecord* master, int32_t n);

// A host string of a text record's units, released when the object goes (0 when the host
// made none).
class HostStringHolder {
 public:
  explicit HostStringHolder(const TextRec* text);
  ~HostStringHolder();
  HostStringHolder(const HostStringHolder&) = delete;
  HostStringHolder& operator=(const HostStringHolder&) = delete;
  hostapi::HostString get() const { return string_; }

 private:
  hostapi::HostString string_ = 0;
};

}  // namespace vorn
