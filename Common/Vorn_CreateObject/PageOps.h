// Page, master and guide operations on the host document, as the spread stages, the layer pass
// and the reader's item and guide code use them.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionContext.h"
#include "hostapi/LayoutRecords.h"

namespace vorn {

// Shows a progress label with the count of how often it was reached in this document; answers the
// abort flag.
int32_t ShowStepLabel(ConversionContext* ctx, const char* label);

// ---- Pages (each takes the host document; page calls go to its layout) ----
// The record of a page of the view shown; the host's status (a page it does not have gives a
// record whose state is kPageInvalid).
int32_t GetPageInfo(int32_t document, int32_t page, int32_t flag, hostapi::HostPageRecord* out);
int32_t GetCurrentPage(int32_t document, int32_t* page);
int32_t GoToPage(int32_t document, int32_t page);
// n >= 1 shows the n-th master made for the document; 0 shows the document pages again.
int32_t ShowMasterPage(int32_t document, int32_t n);
// The host master for a page's applied-master attribute (5135): 1 or 2 (no master, single-sided
// or facing), the master made for that master spread, or 0 when none applies.
int32_t MasterIndexForPage(ConversionContext* ctx, const AttrRecord* appliedMaster);

// ---- Boxes of a spread ----
// Calls f(box) for every box of a spread of the view shown, back to front; f may delete the box
// it is given. firstFlag is the host's 0-or-1 flag of the first-box query, which each pass
// passes as it asks for the boxes (the end stage's spread pass with 0, the others with 1).
template <typename F>
void ForEachBoxOfSpread(int32_t document, int32_t spread, int32_t firstFlag, F f);
// The next box after `box`, 0 at the end.
int32_t NextBoxOf(int32_t box);
// The backmost box of a spread of the view shown, 0 when it has none.
int32_t FirstBoxOf(int32_t document, int32_t spread, int32_t flag);

// The most boxes one spread is walked through.
inline constexpr int32_t kMaxSpreadBoxes = 1 << 20;

template <typename F>
void ForEachBoxOfSpread(int32_t document, int32_t spread, int32_t firstFlag, F f) {
  int32_t box = FirstBoxOf(document, spread, firstFlag);
  for (int32_t n = 0; box != 0 && n < kMaxSpreadBoxes; ++n) {
    const int32_t next = NextBoxOf(box);
    f(box);
    box = next;
  }
}

// The number of the first page of a spread of the view shown (from the page record of the page
// being built when it is of that spread), 0 when the spread has none.
int32_t FirstPageOfSpread(ConversionContext* ctx, int32_t spread);

// ---- Guides ----
// Guide numbers are those of the view shown: a spread index (which = 1) or a page number
// (which = 0); every helper translates them to the host's numbering across both views.
inline constexpr int32_t kGuideKinds[] = {hostapi::kGuideVertical, hostapi::kGuideHorizontal};
inline constexpr int32_t kSpreadGuides = 1;
inline constexpr int32_t kPageGuides = 0;
int32_t GuideCount(int32_t number, int32_t kind, int32_t which);
int32_t GetGuide(int32_t number, int32_t kind, int32_t index, hostapi::HostGuideRecord* out, int32_t which);
int32_t SetGuide(int32_t number, int32_t kind, int32_t index, const hostapi::HostGuideRecord* guide,
                 int32_t which);
int32_t DeleteGuide(int32_t number, int32_t kind, int32_t index, int32_t which);
// Adds a guide; answers the host's index of it (0 without a current document).
int32_t AddGuide(int32_t number, int32_t kind, const hostapi::HostGuideRecord* guide, int32_t which);
// A ruler guide of the reader's guide code: kind 1 (vertical) or 2 (horizontal), position in
// 16.16 points, page number or spread index, which, and the InDesign item id it stands for.
int32_t CreateRulerGuide(int32_t kind, double position, int32_t number, int32_t which, int32_t itemId);

// ---- Master copies on document pages ----
// Deletes every box of a spread.
void DeleteMasterItemsOnPage(ConversionContext* ctx, int32_t spread);
// Deletes every guide of a spread and of its pages.
void DeleteMasterGuidesOnPage(ConversionContext* ctx, int32_t spread);
// The master copies of a spread are found through an index (MasterCopies.cpp) made on the first
// deletion: boxes by the item id of their master-item tag and the page under their middle,
// guides by owner and item id. The index keeps step with the deletions; the builder drops it
// before each walk of items (ForgetMasterCopies), as the host's boxes and guides change between.
// Deletes one box of a spread whose master-item tag holds the item id and that stands on the page
// (a page number of the view shown); nothing when the page is not the spread's.
void DeleteOverriddenMasterBox(ConversionContext* ctx, int32_t spread, int32_t page, int32_t itemId);
// Deletes the guides of the page, and of the spread itself, that carry the item id; nothing when
// the page is not the spread's.
void DeleteOverriddenMasterGuide(ConversionContext* ctx, int32_t spread, int32_t page, int32_t itemId);
void ForgetMasterCopies(ConversionContext* ctx);
// Removes the master-item tag of every box of a spread.
void StripItemTagsOnPage(ConversionContext* ctx, int32_t spread);
// Clears the item id of every guide of a spread and of its pages.
void StripGuideIdsOnPage(ConversionContext* ctx, int32_t spread);

}  // namespace vorn
