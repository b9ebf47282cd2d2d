#include "Report.h"

#include <cstring>
#include <filesystem>
#include <regex>
#include <set>

#include "Common/ErrorReport.h"
#include "platform/Paths.h"

namespace vornhost {

namespace {

constexpr const char* kHeader = "\nDocument: ";
constexpr const char* kWarningLine = "-- Warning --";
constexpr const char* kCutTail = "See log to view all.";
// Continuation lines of a log entry without a source line are indented by nine blanks.
constexpr const char* kLogIndent = "\n         ";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

int MissingFonts(const nlohmann::json& saved) {
  std::set<int64_t> ids;
  const auto walk = [&ids](const auto& self, const nlohmann::json& j) -> void {
    if (j.is_object()) {
      const auto missing = j.find("missing");
      if (missing != j.end() && missing->is_boolean() && missing->get<bool>() && j.contains("family") &&
          j.contains("id") && j["id"].is_number_integer())
        ids.insert(j["id"].get<int64_t>());
      for (const auto& [key, value] : j.items()) self(self, value);
    } else if (j.is_array()) {
      for (const auto& value : j) self(self, value);
    }
  };
  walk(walk, saved);
  return int(ids.size());
}

std::vector<ReportEntry> ParseErrorReport(const std::string& text) {
  std::vector<ReportEntry> entries;
  size_t at = text.find(kHeader);
  while (at != std::string::npos) {
    const size_t start = at + std::strlen(kHeader);
    const size_t next = text.find(kHeader, start);
    const std::vector<std::string> lines = Lines(text.substr(start, next == std::string::npos ? next : next - start));
    ReportEntry e;
    e.document = lines.front();
    e.warning = lines.size() > 1 && lines[1] == kWarningLine;
    for (size_t i = 1; i < lines.size(); ++i)
      if (!lines[i].empty() && lines[i] != kWarningLine && lines[i] != "-- Error --") e.lines.push_back(lines[i]);
    entries.push_back(std::move(e));
    at = next;
  }
  return entries;
}

std::optional<std::string> WholeReportOfLogEntry(const std::string& entry) {
  const std::string title = std::string(vorn::kWholeReportTitle) + " (";
  const size_t at = entry.find(title);
  if (at == std::string::npos) return std::nullopt;
  const size_t colon = entry.find("):", at);
  if (colon == std::string::npos) return std::nullopt;
  std::string text = entry.substr(colon + 2);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, std::strlen(kLogIndent), kLogIndent) == 0) {
      plain += '\n';
      i += std::strlen(kLogIndent);
    } else {
      plain += text[i++];
    }
  }
  return plain;
}

bool IsCutSummary(const std::string& text) { return text.find(kCutTail) != std::string::npos; }

std::vector<ReportEntry> EntriesOfFile(const std::vector<ReportEntry>& entries, const std::string& file) {
  const std::filesystem::path native = std::filesystem::absolute(file).lexically_normal();
  const std::string stem = native.stem().string();
  const std::string full = platform::ToWindowsPath((native.parent_path() / stem).string());
  std::vector<ReportEntry> found;
  for (const ReportEntry& e : entries)
    if (e.document == full || e.document == stem) found.push_back(e);
  return found;
}

std::vector<std::string> WarningsOfFile(const std::vector<ReportEntry>& entries, int missingFonts) {
  static const std::regex kPictures(R"(^Linked pictures not found: .* \((\d+) files?; (.*); see the log\)\.$)");
  // "...: "NAME" (TAG: why), ... and N more. Install ..." (the first few named, the rest counted).
  static const std::regex kColours(R"(^Colour-library colours without values \((.*)\): (.*?)(?: and (\d+) more)?\. )"
                                   R"(Install .*$)");
  std::vector<std::string> named;
  int others = 0;
  for (const ReportEntry& e : entries) {
    if (!e.warning) continue;
    std::smatch m;
    if (!e.lines.empty() && std::regex_match(e.lines.front(), m, kPictures)) {
      named.push_back(Plural(std::stoi(m[1]), "linked picture", "linked pictures") + " missing (" + m[2].str() + ")");
    } else if (!e.lines.empty() && std::regex_match(e.lines.front(), m, kColours)) {
      int colours = m[3].matched ? std::stoi(m[3]) : 0;
      const std::string shown = m[2];
      for (size_t at = shown.find("\" ("); at != std::string::npos; at = shown.find("\" (", at + 1)) ++colours;
      named.push_back(Plural(colours, "library colour", "library colours") + " without values (" + m[1].str() + ")");
    } else {
      ++others;
    }
  }
  if (missingFonts > 0) named.push_back(Plural(missingFonts, "font", "fonts") + " missing");
  if (others > 0) named.push_back(Plural(others, "other warning", "other warnings") + " (see the error report)");
  return named;
}

}  // namespace vornhost
