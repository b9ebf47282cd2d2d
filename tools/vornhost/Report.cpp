/*
 * Reads the plug-in's error report back into entries per file and turns a file's warnings into the
 * short phrases of its line. Each file's ReportName is built from its absolute path and passed
 * through the same one-line and alert forms the report uses, so it can be compared byte for byte
 * with the "Document: " headers. SplitErrorReport takes a header as an entry's start only at the
 * body's start or after a blank line, and it refuses to split unless those starts equal the "Total
 * Errors = N" count. WholeReportOfLogEntry rebuilds that same alert form from a log entry when the
 * alert was cut short. EntriesOfFile picks one file's entries, and WarningsOfFile turns them, with
 * the font count MissingFontCounter gathers, into phrases.
 */
#include "Report.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "Common/ErrorReport.h"
#include "platform/Paths.h"

namespace vornhost {

namespace {

constexpr std::string_view kHeader = "\nDocument: ";
constexpr std::string_view kEntrySeparator = "\n\n";
constexpr std::string_view kWarningLine = "-- Warning --";
constexpr std::string_view kErrorLine = "-- Error --";
constexpr std::string_view kTotal = "\n\nTotal Errors = ";
constexpr std::string_view kCutTail = "...\n\nSee log to view all. Total Errors = ";
// Continuation lines of a log entry without a source line are indented by nine blanks.
constexpr std::string_view kLogIndent = "\n         ";

// The UTF-8 bytes of U+FFFD, emitted once for each byte that starts no valid sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at text[i] (overlong forms, surrogates and code points
// above U+10FFFF are not valid); 0 when the bytes there form none.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  size_t extra = 0;
  char32_t cp = 0, least = 0;
  // The lead byte gives the count of continuation bytes, its payload bits and the least code point
  // that needs that many bytes; C0 80 decodes to 0, below 0x80, so that overlong form is refused
  // below.
  if ((b & 0xE0) == 0xC0) {
    extra = 1, cp = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, cp = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, cp = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  // With i at the last byte and one continuation byte wanted, size - i is 1, so 1 >= 1 answers 0
  // instead of reading past the text.
  if (extra >= text.size() - i) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

// Keeps empty lines: "a\n" gives "a" and "", and an empty text gives one empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t at = 0;;) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

// A whole text of decimal digits as a count; none when it is not one or does not fit an int.
std::optional<int> Count(std::string_view digits) {
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // Rejects "12x" (stop short of end), the leading minus from_chars accepts, an empty text, and
  // more digits than an int holds (result_out_of_range).
  if (error != std::errc() || stop != end || digits.empty() || value < 0) return std::nullopt;
  return value;
}

std::string Plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The index of the file a header's name names, by its full form first; none when it names none.
std::optional<size_t> FileOfHeader(std::string_view name, const std::vector<ReportName>& files) {
  // Every file's full form is tried before any leaf, so a header that is one file's full name is
  // never taken for another file's leaf.
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].full == name) return i;
  for (size_t i = 0; i < files.size(); ++i)
    if (files[i].leaf == name) return i;
  return std::nullopt;
}

// One entry's text after its header line: the kind line (the full header's), then its lines.
ReportEntry EntryOf(std::string_view rest, const std::string& document) {
  ReportEntry e;
  e.document = document;
  std::vector<std::string_view> lines = Lines(rest);
  size_t first = 0;
  if (!lines.empty() && lines[0] == kWarningLine) {
    e.warning = true;
    first = 1;
  } else if (!lines.empty() && lines[0].substr(0, kErrorLine.size()) == kErrorLine) {
    lines[0].remove_prefix(kErrorLine.size());  // a text the plug-in put on the header's line
  }
  // Any other first line is kept as a line of an error entry; for "-- Error --" only the text
  // after the marker is kept, and only when it is not empty.
  for (size_t i = first; i < lines.size(); ++i)
    if (!lines[i].empty()) e.lines.emplace_back(lines[i]);
  return e;
}

// "Linked pictures not found: NAMES (N files; STAND-INS; see the log)." The count and the
// stand-ins are the plug-in's tail of the line: the last " (" that a count and " file" follow.
std::optional<std::string> PicturesWarning(std::string_view line) {
  constexpr std::string_view kStart = "Linked pictures not found: ", kEnd = "; see the log).";
  // The size test keeps the prefix and the suffix from overlapping in a short line.
  if (line.substr(0, kStart.size()) != kStart || line.size() < kStart.size() + kEnd.size() ||
      line.substr(line.size() - kEnd.size()) != kEnd)
    return std::nullopt;
  for (size_t open = line.rfind(" ("); open != std::string_view::npos && open >= kStart.size();
       open = open == 0 ? std::string_view::npos : line.rfind(" (", open - 1)) {
    const std::string_view tail = line.substr(open + 2, line.size() - kEnd.size() - open - 2);
    const size_t digits = tail.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos) continue;
    const std::string_view after = tail.substr(digits);
    // A count followed by " file; " takes the singular word, anything else must be followed by "
    // files; ".
    const std::string_view word = after.substr(0, 7) == " file; " ? " file; " : " files; ";
    if (after.substr(0, word.size()) != word) continue;
    const std::optional<int> n = Count(tail.substr(0, digits));
    // Digits that fit no int end the search with none, so WarningsOfFile counts the warning among
    // the others.
    if (!n) return std::nullopt;
    return Plural(*n, "linked picture", "linked pictures") + " missing (" +
           std::string(after.substr(word.size())) + ")";
  }
  return std::nullopt;
}

// "Colour-library colours without values (WHAT): "NAME" (TAG: WHY), ... and N more. Install ...".
// The count of more is the plug-in's tail of the list; the colours named are counted by the
// plug-in's reasons that end them.
std::optional<std::string> ColoursWarning(std::string_view line) {
  constexpr std::string_view kStart = "Colour-library colours without values (",
                             kListStart = "): ", kInstall = ". Install ";
  if (line.substr(0, kStart.size()) != kStart) return std::nullopt;
  const size_t what = line.find(kListStart, kStart.size());
  const size_t install = line.rfind(kInstall);
  // Refused when ". Install " lies before the list's start, which would make the list's length
  // negative.
  if (what == std::string_view::npos || install == std::string_view::npos ||
      install < what + kListStart.size())
    return std::nullopt;
  std::string_view list = line.substr(what + kListStart.size(), install - what - kListStart.size());
  int64_t colours = 0;
  constexpr std::string_view kMore = " more", kAnd = " and ";
  // A trailing "and N more" adds N. For example, "Red" (PMS: not in the library's table), "Blue"
  // (PMS: the library's table is not installed) and 4 more gives 4 + 1 + 1, that is "6 library
  // colours without values (WHAT)".
  if (list.size() > kMore.size() && list.substr(list.size() - kMore.size()) == kMore) {
    const size_t and_ = list.rfind(kAnd);
    if (and_ == std::string_view::npos) return std::nullopt;
    const std::optional<int> more =
        Count(list.substr(and_ + kAnd.size(), list.size() - kMore.size() - and_ - kAnd.size()));
    if (!more) return std::nullopt;
    colours += *more;
    list = list.substr(0, and_);
  }
  for (std::string_view reason : {": not in the library's table)", ": the library's table is not installed)"})
    for (size_t at = list.find(reason); at != std::string_view::npos; at = list.find(reason, at + 1))
      ++colours;
  return Plural(colours, "library colour", "library colours") + " without values (" +
         std::string(line.substr(kStart.size(), what - kStart.size())) + ")";
}

}  // namespace

bool IsUtf8(std::string_view text) {
  // The length found at i is also the step to the next sequence, so the loop stops at the first
  // invalid byte.
  for (size_t i = 0, length = 0; i < text.size(); i += length)
    if ((length = Utf8SequenceLength(text, i)) == 0) return false;
  return true;
}

std::string AsTheAlertShowsIt(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      shown += kReplacement;
      ++i;
    } else {
      shown.append(text, i, length);
      i += length;
    }
  }
  return shown;
}

ReportName ReportNameOfFile(const std::string& file) {
  // Making the path absolute and normal gives "./a/../b.vd" and "b.vd" one header; stem drops only
  // the last extension, so "x.tar.vd" keeps "x.tar".
  const std::filesystem::path native = std::filesystem::absolute(file).lexically_normal();
  const std::string stem = native.stem().string();
  return {AsTheAlertShowsIt(vorn::ReportLineText(platform::ToWindowsPath((native.parent_path() / stem).string()))),
          AsTheAlertShowsIt(vorn::ReportLineText(stem))};
}

SplitReport SplitErrorReport(std::string_view alert, const std::vector<ReportName>& files) {
  SplitReport out;
  // A cut summary holds no whole list and is refused before the count is read.
  if (IsCutSummary(std::string(alert))) {
    out.problem = "the report was cut short and its whole text is not in the log";
    return out;
  }
  const size_t total = alert.rfind(kTotal);
  const std::optional<int> count =
      total == std::string_view::npos ? std::nullopt : Count(alert.substr(total + kTotal.size()));
  if (!count) {
    out.problem = "the report's count of entries cannot be read";
    return out;
  }
  const std::string_view body = alert.substr(0, total);
  struct Head {
    size_t start, rest;
    size_t file;
  };
  std::vector<Head> heads;
  for (size_t at = body.find(kHeader); at != std::string_view::npos; at = body.find(kHeader, at + 1)) {
    // The header's own newline must follow "\n\n" unless it starts the body; a "Document: "
    // elsewhere stays text of the entry before it.
    if (at != 0 &&
        (at < kEntrySeparator.size() || body.substr(at - kEntrySeparator.size(), 2) != kEntrySeparator))
      continue;
    const size_t name = at + kHeader.size();
    const size_t end = std::min(body.find('\n', name), body.size());
    // A header naming no file of the batch starts no entry.
    if (const std::optional<size_t> file = FileOfHeader(body.substr(name, end - name), files))
      heads.push_back({at, std::min(end + 1, body.size()), *file});
  }
  // The first start must be at 0, since text before it would belong to no entry.
  if (heads.size() != size_t(*count) || (!heads.empty() && heads.front().start != 0)) {
    out.problem = "the report holds " + std::to_string(*count) + " entries, of which " +
                  std::to_string(heads.size()) + " name a file of the batch where an entry starts";
    return out;
  }
  for (size_t i = 0; i < heads.size(); ++i) {
    // An entry ends where the separator before the next header begins; the clamp below covers a
    // header line that is the body's last.
    const size_t end = i + 1 < heads.size() ? heads[i + 1].start - kEntrySeparator.size() : body.size();
    const size_t rest = std::min(heads[i].rest, end);
    // The entry records the file's full name even when its leaf matched, so EntriesOfFile, which
    // compares full names, finds it.
    out.entries.push_back(EntryOf(body.substr(rest, end - rest), files[heads[i].file].full));
  }
  return out;
}

std::optional<std::string> WholeReportOfLogEntry(const std::string& entry) {
  const std::string title = std::string(vorn::kWholeReportTitle) + " (";
  const size_t at = entry.find(title);
  if (at == std::string::npos) return std::nullopt;
  const size_t colon = entry.find(" entries):", at);
  if (colon == std::string::npos) return std::nullopt;
  const std::optional<int> count =
      Count(std::string_view(entry).substr(at + title.size(), colon - at - title.size()));
  if (!count) return std::nullopt;
  std::string text = entry.substr(colon + std::strlen(" entries):"));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    // Removes the log's nine-blank indent of continuation lines: "a\n         b" becomes "a\nb".
    if (text.compare(i, kLogIndent.size(), kLogIndent) == 0) {
      plain += '\n';
      i += kLogIndent.size();
    } else {
      plain += text[i++];
    }
  }
  return plain + std::string(kTotal) + std::to_string(*count);
}

bool IsCutSummary(const std::string& text) {
  const size_t at = text.rfind(kCutTail);
  // The tail after the cut marker must be a count only, with nothing after it.
  return at != std::string::npos && Count(std::string_view(text).substr(at + kCutTail.size())).has_value();
}

std::vector<ReportEntry> EntriesOfFile(const std::vector<ReportEntry>& entries, const ReportName& file) {
  std::vector<ReportEntry> found;
  for (const ReportEntry& e : entries)
    if (e.document == file.full) found.push_back(e);
  return found;
}

void MissingFontCounter::Add(const nlohmann::json& j) {
  if (j.is_object()) {
    const auto missing = j.find("missing");
    // Counts an object only when "missing" is true, it has "family", and "id" is an integer; the
    // set keeps ids distinct, so a font named in several parts counts once.
    if (missing != j.end() && missing->is_boolean() && missing->get<bool>() && j.contains("family") &&
        j.contains("id") && j["id"].is_number_integer())
      ids_.insert(j["id"].get<int64_t>());
    // Recursion goes into every value, including those of a matched object, so fonts nested
    // anywhere are found.
    for (const auto& [key, value] : j.items()) Add(value);
  } else if (j.is_array()) {
    for (const auto& value : j) Add(value);
  }
}

std::vector<std::string> WarningsOfFile(const std::vector<ReportEntry>& entries, int missingFonts) {
  std::vector<std::string> named;
  int64_t others = 0;
  for (const ReportEntry& e : entries) {
    if (!e.warning) continue;
    std::optional<std::string> told;
    // Only the first line decides the kind; a warning with no lines, or one that neither pattern
    // reads, counts among the others.
    if (!e.lines.empty()) told = PicturesWarning(e.lines.front());
    if (!told && !e.lines.empty()) told = ColoursWarning(e.lines.front());
    if (told) {
      named.push_back(*told);
    } else {
      ++others;
    }
  }
  // The fonts phrase comes after the named warnings and before the count of others.
  if (missingFonts > 0) named.push_back(Plural(missingFonts, "font", "fonts") + " missing");
  if (others > 0) named.push_back(Plural(others, "other warning", "other warnings") + " (see the error report)");
  return named;
}

}  // namespace vornhost
