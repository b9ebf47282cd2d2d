// The page structure of the host document: master pages ("MastSpreads", BuildMasterSpreads) and
// document spreads ("CreatSpreads", BuildDocumentSpreads), both declared with the stages in
// ConversionStages.h; the items of the masters a master is based on; the section rule.
#pragma once

#include <cstdint>

#include "Common/ReadInDesign/ConversionStages.h"

namespace vorn {

// Converts onto master i - 1 the items of the masters that the pages of master spread `master`
// are based on (and theirs before them); i counts the masters from 2.
void BuildMastersOnMasters(ConversionContext* ctx, SpreadRecord* master, int32_t i);

// The name of the master spread at position i (from 2): "prefix-name" from its name data, else a
// letter (two from the 27th on) and the host language's suffix.
void MasterSpreadName(ConversionContext* ctx, const SpreadRecord* master, int32_t i, TextRec* name);

// Starts a section at host page p when one of the document's sections begins at page node P.
void ApplySectionRule(ConversionContext* ctx, int32_t p, const ItemNode* page);

// The links of the text frames converted since the last call (0: document spreads, 1: a master).
void LinkTextChains(ConversionContext* ctx, int32_t masterPass);

}  // namespace vorn
