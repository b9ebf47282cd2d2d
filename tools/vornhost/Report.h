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
// whatever it says.
//
// Names from a document (swatch names, picture files, its own path) stand in the report on one
// line (the plug-in shows their line breaks as blanks), so a line of the report that starts an
// entry is the plug-in's own. An entry starts only where the plug-in puts one (at the start of
// the list or after the blank line between entries) with a header that names a file of the batch
// the alert came after, as the plug-in names it; the kind is the line after the header. The
// entries found must be as many as the plug-in counted ("Total Errors = N"); a report that does
// not split so is not guessed at: the command line says that it could not read it.
//
// The line of a converted file names its warnings: the linked pictures not found and what stands
// in their boxes, the colour-library colours without values, the fonts the system lacks (from the
// saved document), other warnings counted. Counts in texts are read with bounds: a count that is
// not a number of this size leaves the warning counted among the others.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vornhost {

// A report's text as the host's alert shows it: the plug-in turns a name's bytes into UTF-16 as
// it turns every path (a byte outside a valid UTF-8 sequence becomes a unit of its own, which the
// report's text keeps as that byte), and the host's alert, a Unicode window, shows each such unit
// as U+FFFD. So a Latin-1 "Caf\xE9" stands in the report as "Caf\uFFFD".
std::string AsTheAlertShowsIt(std::string_view text);
// True when every byte of the text is part of a valid UTF-8 sequence.
bool IsUtf8(std::string_view text);

// How the plug-in's report names a file: its header's form (the Windows form of the absolute
// path without the file name's extension) and the file name without its extension (the form of a
// picture import's entry), both on one line as the report shows names, as the alert shows them.
struct ReportName {
  std::string full;
  std::string leaf;
};
ReportName ReportNameOfFile(const std::string& file);

// One entry of the error report: the file it names (its ReportName::full), whether it is a
// warning, and its lines after the header (empty lines left out).
struct ReportEntry {
  std::string document;
  bool warning = false;
  std::vector<std::string> lines;
};

// An alert's report split into entries, or why it could not be split (then `entries` is empty).
struct SplitReport {
  std::vector<ReportEntry> entries;
  std::string problem;
};

// Splits the text of a "Vorn Conversion Error" alert (the entries joined by blank lines, then
// "\n\nTotal Errors = N") at the headers of the files it may name.
SplitReport SplitErrorReport(std::string_view alert, const std::vector<ReportName>& files);

// The whole list the plug-in wrote to its log when it cut the alert's summary, out of one log
// entry as its debug output shows it, in the alert's form (the list, then "\n\nTotal Errors = N");
// none when the entry is no such list.
std::optional<std::string> WholeReportOfLogEntry(const std::string& entry);

// True when the summary shown was cut short and the whole list is in the log.
bool IsCutSummary(const std::string& text);

// The entries that name a file.
std::vector<ReportEntry> EntriesOfFile(const std::vector<ReportEntry>& entries, const ReportName& file);

// The distinct fonts of a saved document that the system lacks, counted over the parts of the
// document as they are written (or over a whole document given as one part).
class MissingFontCounter {
 public:
  void Add(const nlohmann::json& part);
  int count() const { return int(ids_.size()); }

 private:
  std::set<int64_t> ids_;
};

// The warnings of a converted file as the line names them ("11 linked pictures missing
// (previews used)", "5 library colours without values (grey stand-ins used)", "2 fonts missing",
// "1 other warning"), from its entries and the fonts its saved document lacks.
std::vector<std::string> WarningsOfFile(const std::vector<ReportEntry>& entries, int missingFonts);

}  // namespace vornhost
