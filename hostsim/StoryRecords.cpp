// The records behind a story's formats.
#include "StoryRecords.h"

namespace hostsim {

namespace {

constexpr size_t kCharRecordSize = 112;
constexpr size_t kParaRecordSize9 = 188;
constexpr size_t kParaRecordSize8 = 148;

}  // namespace

CharFormat DefaultCharFormat() { return {std::vector<uint8_t>(kCharRecordSize, 0), 0}; }

ParaFormat DefaultParaFormat(int hostVersion) {
  return {std::vector<uint8_t>(hostVersion == 8 ? kParaRecordSize8 : kParaRecordSize9, 0), 1, {}};
}

bool ReadCharAttribute(const CharFormat&, int32_t, int32_t*) { return false; }
bool WriteCharAttribute(CharFormat*, int32_t, int32_t) { return false; }
bool WriteParaAttribute(ParaFormat*, int32_t, int32_t) { return false; }

bool CharStyleSheetExists(int32_t, int32_t sheet) { return sheet >= 0; }
bool ParaStyleSheetExists(int32_t, int32_t sheet) { return sheet >= 0; }
void TakeParaStyleSheet(int32_t, int32_t, ParaFormat*) {}

nlohmann::json CharStyleSheetName(int32_t, int32_t) { return nullptr; }
nlohmann::json ParaStyleSheetName(int32_t, int32_t) { return nullptr; }
nlohmann::json CharAttributesJson(const CharFormat&) { return nlohmann::json::object(); }
nlohmann::json ParaAttributesJson(const ParaFormat&) { return nlohmann::json::object(); }

}  // namespace hostsim
