// Helpers shared by the tests.
#pragma once

#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Answerer.h"

namespace vorn::test {

// The folder of real InDesign samples, or empty when it is not there (a bare clone).
std::filesystem::path SamplesDir();

// Skips the current test with a clear message when the samples are missing.
#define VORN_REQUIRE_SAMPLES()                                                             \
  do {                                                                                     \
    if (::vorn::test::SamplesDir().empty())                                                \
      GTEST_SKIP() << "../shared/samples is not present: real-file tests are skipped";     \
  } while (0)

// The project's source folder (for fixtures kept in the repository).
std::filesystem::path SourceDir();

// The folder of the built plug-in modules (Vorn9v6.so, Vorn8v6.so).
std::filesystem::path ModuleDir();

// The platform's shared library: a module that has no XTActivateCallback export.
std::filesystem::path PlatformLibrary();

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The names in a folder (not its subfolders').
std::set<std::string> NamesIn(const std::filesystem::path& folder);

// The id of a process that has ended (a child of this one, started, ended and waited for): an
// id that names no running process, for tests of what a stopped process left.
int EndedProcessId();

// The peak memory of a piece of work, measured in this process: how far the resident set's
// high-water mark rises above the resident size at the start. The mark is reset at the start
// (/proc/self/clear_refs); where that is refused, the rise above the earlier mark is measured,
// which can only count less. Memory that the sanitizers keep after a free still counts, so the
// measure holds in every build.
class PeakMemory {
 public:
  PeakMemory();
  // Bytes by which the high-water mark rose since the start.
  size_t GrowthBytes() const;

 private:
  size_t start_ = 0;
};

// Answers questions from a script, in order; when the script runs out, the default (first)
// button. Installs itself for its lifetime and restores the previous answerer afterwards.
// Modal dialogs and the file-open dialog take their answers from scripts of their own, in
// order; when those run out, a dialog gets no events (the system's defaults follow) and the
// file dialog is cancelled.
class ScriptedAnswerer : public platform::Answerer {
 public:
  ScriptedAnswerer();
  ~ScriptedAnswerer() override;
  void Push(int answer) { script_.push_back(answer); }
  void PushDialog(std::vector<platform::DialogEvent> events) { dialogs_.push_back(std::move(events)); }
  void PushFiles(platform::FileChoice choice) { files_.push_back(std::move(choice)); }
  int Answer(const platform::Question& q) override;
  std::vector<platform::DialogEvent> DialogScript(const platform::Question& q) override;
  platform::FileChoice ChooseFiles(const platform::Question& q) override;
  const std::vector<platform::Question>& questions() const { return questions_; }

 private:
  std::deque<int> script_;
  std::deque<std::vector<platform::DialogEvent>> dialogs_;
  std::deque<platform::FileChoice> files_;
  std::vector<platform::Question> questions_;
  std::shared_ptr<platform::Answerer> previous_;
  std::shared_ptr<platform::Answerer> self_;
};

}  // namespace vorn::test
