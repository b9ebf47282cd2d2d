/*
 * Answers the plug-in's message boxes and file dialogs for a command-line run, drives its options
 * dialog and draws its progress on the terminal. Answer records each "Vorn Conversion Error" alert
 * under the current batch and puts in place of a cut summary the whole report that NoteLogEntry
 * last kept from the debug output, so that log entry must arrive before its alert is answered. The
 * progress watcher keeps one static state, reset whenever a window whose text starts with
 * "Converting " appears.
 */
#include "Session.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "Report.h"
#include "platform/Dialogs.h"

namespace vornhost {

namespace {

// Names are lower case; Answer lowers the --answer value before looking it up, so "Retry" matches
// too.
const std::map<std::string, int> kButtons = {{"ok", IDOK},         {"cancel", IDCANCEL},     {"abort", IDABORT},
                                             {"retry", IDRETRY},   {"ignore", IDIGNORE},     {"yes", IDYES},
                                             {"no", IDNO},         {"tryagain", IDTRYAGAIN}, {"continue", IDCONTINUE}};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// An id missing from the table prints as "?".
const char* ButtonName(int id) {
  for (const auto& [name, value] : kButtons)
    if (value == id) return name.c_str();
  return "?";
}

}  // namespace

int CommandLineAnswerer::Answer(const platform::Question& q) {
  // The first button offered is the default, or IDOK when none is listed; an --answer replaces it
  // only when its name is known and this box offers that button.
  int answer = q.buttons.empty() ? IDOK : q.buttons.front();
  if (auto it = options_.answers.find(q.caption); it != options_.answers.end()) {
    auto b = kButtons.find(Lower(it->second));
    if (b != kButtons.end() && std::find(q.buttons.begin(), q.buttons.end(), b->second) != q.buttons.end())
      answer = b->second;
  }
  if (q.caption == "Vorn Conversion Error") {
    errorReports_.push_back({batch_, IsCutSummary(q.text) && wholeReport_ ? *wholeReport_ : q.text});
    // A kept whole report serves one alert at most, so a later alert never gets an old one.
    wholeReport_.reset();
  }
  std::fprintf(stderr, "\n[%s]\n%s\n  -> %s\n", q.caption.c_str(), q.text.c_str(), ButtonName(answer));
  return answer;
}

void CommandLineAnswerer::NoteLogEntry(const std::string& entry) {
  if (std::optional<std::string> whole = WholeReportOfLogEntry(entry)) wholeReport_ = std::move(whole);
}

platform::FileChoice CommandLineAnswerer::ChooseFiles(const platform::Question&) {
  if (files_.empty()) return platform::FileChoice::Cancel();
  return platform::FileChoice::Files(files_);
}

hostsim::DialogAction DriveOptionsDialog(const Options& o, const hostsim::PluginDialogView& v) {
  auto value = [&](int item) {
    auto it = v.values.find(item);
    return it == v.values.end() ? 0 : it->second;
  };
  // An item missing from the view reads as 0. Text and pictures are hit only while off; each check
  // is hit until it matches; one hit per call.
  if (o.text && value(*o.text) == 0) return hostsim::DialogAction::Hit(*o.text);
  if (o.pictures && value(*o.pictures) == 0) return hostsim::DialogAction::Hit(*o.pictures);
  for (const auto& [item, wanted] : o.checks)
    if ((value(item) != 0) != wanted) return hostsim::DialogAction::Hit(item);
  return hostsim::DialogAction::Confirm();
}

void WatchProgressOnTerminal() {
  // Nothing is drawn unless standard error is a terminal.
  if (isatty(STDERR_FILENO) == 0) return;
  struct State {
    HWND dialog = 0;
    int position = 0;
    int low = 0, high = 100;
    std::string title, status;
  };
  static State s;
  platform::SetWindowWatcher([](HWND w, UINT message, WPARAM wParam, LPARAM lParam, const char* text) {
    if (text != nullptr && std::string(text).rfind("Converting ", 0) == 0) {
      s = State{};
      s.dialog = w;
      s.title = text;
    } else if (s.dialog == 0 || GetParent(w) != s.dialog) {
      return;
    } else if (text != nullptr && GetDlgCtrlID(w) == 1022) {
      s.status = text;
    } else if (message == PBM_SETPOS) {
      s.position = int(wParam);
    } else if (message == PBM_SETRANGE) {
      s.low = LOWORD(uintptr_t(lParam));
      s.high = HIWORD(uintptr_t(lParam));
    } else {
      return;
    }
    // The span is at least 1 to avoid dividing by zero; with range 0..200 and position 50, pct is
    // 25 and 7 of the 30 cells are filled.
    const int span = std::max(1, s.high - s.low);
    const int pct = std::clamp((s.position - s.low) * 100 / span, 0, 100);
    const int filled = pct * 30 / 100;
    std::fprintf(stderr, "\r%-40.40s [%s%s] %3d%% %-20.20s", s.title.c_str(), std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(30 - filled), ' ').c_str(), pct, s.status.c_str());
    std::fflush(stderr);
  });
}

}  // namespace vornhost
