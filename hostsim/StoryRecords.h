// The records behind a story's formats: what each attribute code changes in the host's
// character and paragraph records, the style sheets they name, and their saved form.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "hostsim/Stories.h"
#include "hostsim/StyleSheets.h"

namespace hostsim {

// The formats of new text: the host's default character record (its first system font, 12 pt,
// 100 %, black) and the normal paragraph style sheet's paragraph record.
CharFormat DefaultCharFormat();
ParaFormat DefaultParaFormat();

// One character attribute by its code; false for a code the record does not hold or a value
// outside the attribute's range. colours: the document's, which a colour must be in.
bool ReadCharAttribute(const CharFormat& f, int32_t code, int32_t* value);
bool WriteCharAttribute(CharFormat* f, int32_t code, int32_t value, const ColorList* colors);
// One paragraph attribute by its code, likewise (the tabs have their own code and handle).
bool WriteParaAttribute(ParaFormat* f, int32_t code, int32_t value, const ColorList* colors);

// The style sheet of a document at index + 1; none for 0 or an index the document lacks.
const HostStyleSheet* StyleSheetOf(int32_t documentRef, int32_t kind, int32_t sheet);

// The saved forms of formats: style sheet names (null for none) and attributes by name.
nlohmann::json StyleSheetName(int32_t documentRef, int32_t kind, int32_t sheet);
nlohmann::json CharFormatJson(int32_t documentRef, const CharFormat& f);
nlohmann::json ParaFormatJson(int32_t documentRef, const ParaFormat& f);

}  // namespace hostsim
