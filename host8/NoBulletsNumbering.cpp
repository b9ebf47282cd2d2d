// The host-8 deliverable has no bullets and numbering: host 8 keeps no list assets. The
// paragraph-numbering step, which the paragraph style sheets and every paragraph run call, does
// nothing, so paragraphs keep their text as the reader gives it and no list reaches the host.
// The other operations of the host-9 code are kept as empty operations that nothing calls: the
// look-ups find nothing, the additions add nothing.
#include "Common/Vorn_CreateObject/BulletsNumbering.h"
#include "Common/Vorn_CreateObject/StyleSheets.h"

namespace vorn {

void ApplyParagraphNumbering(ConversionContext*, int32_t, int32_t, TextAttrBlock*, HostParaRecord*) {}

int32_t EnsureNumberingStyle(ConversionContext*, StyleRecord*, TextAttrBlock*, HostParaRecord*) { return 0; }

// ---- Look-ups: nothing is found ----

int32_t BnAssetIdOfRecord(ConversionContext*, int32_t, int32_t) { return -1; }

int32_t FindAssetIdByName(ConversionContext*, int32_t* outId, hostapi::HostString, int32_t) {
  if (outId != nullptr) *outId = -1;
  return -1;
}

int32_t FindAssetIdByTextRec(ConversionContext*, int32_t* outId, const TextRec*, int32_t) {
  if (outId != nullptr) *outId = -1;
  return -1;
}

int32_t FindNumberingRecordIndex(ConversionContext*, int32_t) { return -1; }

int32_t OutlineFirstNumbering(ConversionContext*, int32_t) { return -1; }

NumberingStyleRecord* NumberingRecordAt(ConversionContext*, int32_t) { return nullptr; }

OutlineStyleRecord* OutlineRecordAt(ConversionContext*, int32_t) { return nullptr; }

// ---- Additions and the rest: nothing is done ----

void AddNumberingStyle(ConversionContext*, NumberingStyleRecord*, bool) {}

void AddOutlineStyle(ConversionContext*, OutlineStyleRecord*, bool) {}

void PutBnStyleAsset(ConversionContext*, NumberingStyleRecord*, OutlineStyleRecord*, EntryListRecord*,
                     hostapi::HostString) {}

void TranslateNumberingFormat(ConversionContext*, TextRec*, const TextRec*, TextRec*, TextRec*, TextAttrBlock*) {}

void ResolveBulletCharacter(ConversionContext*, TextAttrBlock*, NumberingStyleRecord*) {}

int32_t MakeOutlineStyle(ConversionContext*, const TextRec*, const NumberingStyleRecord*, int32_t*,
                         const TextAttrBlock*) {
  return 0;
}

int32_t EnsureOutlineStyle(ConversionContext*, const TextRec*, const NumberingStyleRecord*, int32_t*,
                           const TextAttrBlock*) {
  return 0;
}

void IndentOutlineLevel(ConversionContext*, int32_t, int32_t, TextAttrBlock*) {}

void ContinueNumbering(ConversionContext*, TextAttrBlock*) {}

void MarkParagraphBreaks(ConversionContext*, int32_t, TextAttrBlock*) {}

}  // namespace vorn
