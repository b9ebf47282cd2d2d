// What the plug-in reported about each file, as the command line tells it: the error report's
// entries under each document's header, split into errors and warnings, and the one line per
// file on standard output.
//
// The split is the plug-in's own: an entry under a "-- Warning --" header tells what the
// conversion put in place of something the document names (linked pictures not found, ...), the
// document itself converted; every other entry (damage, a stage that did not run, a picture that
// could not be imported, ...) is an error. A file is
//   converted          when a document was made and no error names it (warnings may),
//   partly converted   when a document was made and an error names it,
//   not converted      when no document was made.
// The text of an entry never decides: an entry the plug-in writes under "-- Error --" is an error
// whatever it says (the colour-library colours without values are a warning only when their entry
// has the warning header).
// The line of a converted file names its warnings: the linked pictures not found and what stands
// in their boxes, the colour-library colours without values, the fonts the system lacks (from the
// saved document), other warnings counted.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vornhost {

// One entry of the error report: the document it names (its path or file name without the
// extension, as the header shows it), whether it is a warning, and its lines after the header.
struct ReportEntry {
  std::string document;
  bool warning = false;
  std::vector<std::string> lines;
};

// The entries of error report texts (each "\nDocument: NAME\n-- Error --\n..." or
// "\nDocument: NAME\n\n...", joined by blank lines, with the summary's tail after the last).
std::vector<ReportEntry> ParseErrorReport(const std::string& text);

// The whole list the plug-in wrote to its log when it cut the alert's summary, out of one log
// entry as its debug output shows it; none when the entry is no such list.
std::optional<std::string> WholeReportOfLogEntry(const std::string& entry);

// True when the summary shown was cut short and the whole list is in the log.
bool IsCutSummary(const std::string& text);

// The entries that name a file (its native path).
std::vector<ReportEntry> EntriesOfFile(const std::vector<ReportEntry>& entries, const std::string& file);

// The distinct fonts of a saved document that the system lacks.
int MissingFonts(const nlohmann::json& saved);

// The warnings of a converted file as the line names them ("11 linked pictures missing
// (previews used)", "5 library colours without values (grey stand-ins used)", "2 fonts missing",
// "1 other warning"), from its entries and the fonts its saved document lacks.
std::vector<std::string> WarningsOfFile(const std::vector<ReportEntry>& entries, int missingFonts);

}  // namespace vornhost
