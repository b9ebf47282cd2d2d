// The records behind a story's formats: the host's character and paragraph records, what each
// attribute code changes in them, the style sheets they name, and their saved form.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "hostsim/Stories.h"

namespace hostsim {

constexpr size_t kTabRecordSize = 16;
constexpr size_t kMaxTabBytes = 100 * kTabRecordSize;

// The formats of new text: the host's default character record (its first system font, 12 pt,
// 100 %, black) and the paragraph record of the host version, with the normal style sheet.
CharFormat DefaultCharFormat();
ParaFormat DefaultParaFormat(int hostVersion);

// One character attribute of a record by its code; false for a code the record does not hold
// or a value out of the attribute's range.
bool ReadCharAttribute(const CharFormat& f, int32_t code, int32_t* value);
bool WriteCharAttribute(CharFormat* f, int32_t code, int32_t value);
// One paragraph attribute by its code; false for an unknown code or a value out of range.
bool WriteParaAttribute(ParaFormat* f, int32_t code, int32_t value);

// Style sheets of a document by index + 1 (0, no style sheet, always exists).
bool CharStyleSheetExists(int32_t documentRef, int32_t sheet);
bool ParaStyleSheetExists(int32_t documentRef, int32_t sheet);
// The paragraph record, tabs and character part of a paragraph style sheet over a format.
void TakeParaStyleSheet(int32_t documentRef, int32_t sheet, ParaFormat* f);

// The saved forms of formats: style sheet names (null for none) and attributes by name.
nlohmann::json CharStyleSheetName(int32_t documentRef, int32_t sheet);
nlohmann::json ParaStyleSheetName(int32_t documentRef, int32_t sheet);
nlohmann::json CharAttributesJson(const CharFormat& f);
nlohmann::json ParaAttributesJson(const ParaFormat& f);

}  // namespace hostsim
