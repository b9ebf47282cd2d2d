// One run of the command-line host: the user's side of everything the plug-in asks (answers,
// files to open, the options dialog) and the terminal's progress bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Options.h"
#include "hostsim/Host.h"
#include "platform/Answerer.h"

namespace vornhost {

// Answers questions from the command line: files for the open dialog, buttons by caption
// (--answer), the default button otherwise; every message box is printed on standard error.
class CommandLineAnswerer : public platform::Answerer {
 public:
  explicit CommandLineAnswerer(const Options& options) : options_(options) {}
  // The files the next file dialog answers with, for the batch of that index.
  void SetFilesToOpen(std::vector<std::string> files, size_t batch) {
    files_ = std::move(files);
    batch_ = batch;
  }
  int Answer(const platform::Question& q) override;
  platform::FileChoice ChooseFiles(const platform::Question& q) override;
  // One entry of the plug-in's log, as its debug output shows it: the whole error report the
  // plug-in writes there when it cuts the alert's summary is kept for that alert.
  void NoteLogEntry(const std::string& entry);
  // An error report shown after a batch, whole (a cut summary replaced by the list from the log).
  struct ShownReport {
    size_t batch = 0;
    std::string text;
  };
  // The error reports shown so far.
  const std::vector<ShownReport>& errorReports() const { return errorReports_; }

 private:
  const Options& options_;
  std::vector<std::string> files_;
  size_t batch_ = 0;
  std::vector<ShownReport> errorReports_;
  std::optional<std::string> wholeReport_;
};

// Plays the person in the Conversion Options dialog: hits the items that make the dialog show
// what the command line asked, then confirms.
hostsim::DialogAction DriveOptionsDialog(const Options& options, const hostsim::PluginDialogView& view);

// Draws the progress dialog's bar and status on the terminal while a document converts.
void WatchProgressOnTerminal();

}  // namespace vornhost
