// The Conversion Options dialog: radio groups for text and pictures, check boxes for the fixes.
#include "Win/OptionsDialog.h"

#include <cstring>

#include "Public/HostWrappers.h"
#include "Win/VornPC.h"
#include "framework/LocalizedStrings.h"

namespace vorn {

// Create takes this snapshot; a cancel copies it back over ConversionOptions, which undoes every
// edit made by item hits.
ConversionOptionsRecord OptionsBackup = {};

namespace {

// Create adds LanguageStringOffset to this template id, so a French interface (offset 100) gets
// template 24504.
constexpr int32_t kTemplate = 24404;
// Check-box item ids; each one also appears in SetUpItems and in kCheckItems.
constexpr int32_t kItemExtractImages = 221;
constexpr int32_t kItemGrowTextBoxes = 220;
constexpr int32_t kItemAutoAdjustTables = 222;
constexpr int32_t kItemLinkedTextBoxes = 1017;
constexpr int32_t kItemRunArounds = 1018;

// The check boxes and the option word each one holds.
struct CheckItem {
  int32_t item;
  // Pointer to member: SetValues reads, and ItemHit toggles, the chosen word of ConversionOptions
  // through it.
  int32_t ConversionOptionsRecord::*word;
};
constexpr CheckItem kCheckItems[] = {
    {kItemExtractImages, &ConversionOptionsRecord::extractEmbeddedImages},
    {kItemGrowTextBoxes, &ConversionOptionsRecord::fixTextBoxes},
    {kItemLinkedTextBoxes, &ConversionOptionsRecord::fixLinkedBoxes},
    {kItemRunArounds, &ConversionOptionsRecord::fixRunArounds},
    {kItemAutoAdjustTables, &ConversionOptionsRecord::autoAdjustTables},
};

// Turns on only the radio whose id equals chosen; a chosen outside first..last leaves the whole
// group off.
void SetRadios(int32_t first, int32_t last, int32_t chosen) {
  for (int32_t item = first; item <= last; ++item) XTSetDialogItemValue(item, item == chosen ? 1 : 0);
}

void SetTextRadios() { SetRadios(kTextUseStyles, kTextEmptyBox, ConversionOptions.textHandling); }
void SetPictureRadios() { SetRadios(kPictureUse, kPictureEmptyBox, ConversionOptions.pictureHandling); }

// Sets the template and the localized title (string 21000, index 4), then snapshots the options
// before any edit can happen.
void Create(hostapi::DialogCallbackRecord* r) {
  r->templateId = kTemplate + LanguageStringOffset;
  r->resourceRegistration = ResourceRegistration;
  char title[kLocalizedStringBufferSize];
  LoadLocalizedString(21000, 4, title);
  r->title = 0;
  QSBNewFromBytes(title, 0, int32_t(std::strlen(title)), &r->title);
  OptionsBackup = ConversionOptions;
}

void SetUpItems() {
  XTSetDialogButtonRole(1, 1, 2);
  XTSetDialogButtonRole(2, 0, 1);
  // Registers the three text radios, the three picture radios and the five check boxes.
  for (int32_t item : {201, 202, 203, 210, 211, 212, 221, 220, 1017, 1018, 222}) XTAddDialogItem(item, 0);
}

void SetValues() {
  ConversionOptionsRecord& o = ConversionOptions;
  // Out-of-range values fall back before display: text to kTextUseStyles, pictures to
  // kPictureGrayPreview.
  if (o.textHandling < kTextUseStyles || o.textHandling > kTextEmptyBox) o.textHandling = kTextUseStyles;
  if (o.pictureHandling < kPictureUse || o.pictureHandling > kPictureEmptyBox) o.pictureHandling = kPictureGrayPreview;
  SetTextRadios();
  SetPictureRadios();
  // Only the low 16 bits of each word are shown, sign-extended, so a word of 0x00010001 shows as
  // 1.
  for (const CheckItem& c : kCheckItems) XTSetDialogItemValue(c.item, int32_t(int16_t(o.*(c.word) & 0xFFFF)));
  hostapi::HostPoint where{};
  XTGetDialogPosition(&where);
  XTMoveDialog(&where, -where.v, -where.h);
}

// Answers 1 when the item is one of the dialog's own.
int32_t ItemHit(int32_t item) {
  ConversionOptionsRecord& o = ConversionOptions;
  // A radio hit stores the item id itself as the option value, which is why the option constants
  // equal the item ids.
  if (item >= kTextUseStyles && item <= kTextEmptyBox) {
    o.textHandling = item;
    SetTextRadios();
    return 1;
  }
  if (item >= kPictureUse && item <= kPictureEmptyBox) {
    o.pictureHandling = item;
    SetPictureRadios();
    return 1;
  }
  for (const CheckItem& c : kCheckItems)
    if (c.item == item) {
      // XOR with 1 flips a 0/1 flag, and the new value is shown at once.
      o.*(c.word) ^= 1;
      XTSetDialogItemValue(item, o.*(c.word));
      return 1;
    }
  // 0 leaves events for any other item to the host.
  return 0;
}

void Moved() {
  hostapi::HostPoint where{};
  XTGetDialogPosition(&where);
  // Packs the vertical coordinate into the high 16 bits and the horizontal into the low ones:
  // v=100, h=200 gives 0x006400C8.
  ConversionOptions.optionsDialogPosition = int32_t((uint32_t(where.v & 0xFFFF) << 16) | uint32_t(where.h & 0xFFFF));
}

}  // namespace

int32_t OptionsDialogCallback(void* record) {
  auto* r = static_cast<hostapi::DialogCallbackRecord*>(record);
  switch (r->message) {
    case hostapi::kDialogCreate:
      Create(r);
      r->handled = 1;
      break;
    case hostapi::kDialogCreated:
    case hostapi::kDialogConfirm:
      r->handled = 1;
      break;
    case hostapi::kDialogSetUpItems:
      SetUpItems();
      r->handled = 1;
      break;
    case hostapi::kDialogSetValues:
      SetValues();
      r->handled = 1;
      break;
    case hostapi::kDialogItemHit:
      r->handled = ItemHit(r->item);
      break;
    // Restores the snapshot; handled is left as the host set it.
    case hostapi::kDialogCancel:
      ConversionOptions = OptionsBackup;
      break;
    case hostapi::kDialogMoved:
      Moved();
      r->handled = 1;
      break;
    default:
      break;
  }
  return 0;
}

int32_t ProgressDialogCallback(void*) { return 0; }

}  // namespace vorn
