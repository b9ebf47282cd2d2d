/*
 * Helpers for tests. Folders are found from environment variables, with built-in fallbacks. A
 * uniquely named temporary folder is removed when its object ends. The id of an ended child
 * process can be produced. The peak resident memory of a stretch of work is read from /proc/self.
 * An answerer installs itself for its lifetime and replays queued answers while it records every
 * question asked.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace vorn::test {

namespace {
// An unset or empty variable both fall back to the built-in default.
std::filesystem::path FromEnv(const char* name, const char* fallback) {
  const char* env = std::getenv(name);
  return env && *env ? std::filesystem::path(env) : std::filesystem::path(fallback);
}
}  // namespace

std::filesystem::path SamplesDir() {
  const std::filesystem::path dir = FromEnv("VORN_SAMPLES_DIR", VORN_DEFAULT_SAMPLES_DIR);
  std::error_code ec;
  // Gives an empty path, not an error, when the folder is absent; canonical resolves links and
  // relative parts.
  if (!std::filesystem::is_directory(dir, ec)) return {};
  return std::filesystem::canonical(dir, ec);
}

std::filesystem::path SourceDir() { return FromEnv("VORN_SOURCE_DIR", VORN_DEFAULT_SOURCE_DIR); }

std::filesystem::path ModuleDir() { return FromEnv("VORN_MODULE_DIR", VORN_DEFAULT_MODULE_DIR); }

std::filesystem::path PlatformLibrary() {
  return FromEnv("VORN_PLATFORM_LIBRARY", VORN_DEFAULT_PLATFORM_LIBRARY);
}

TempDir::TempDir() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // Random names are tried until create_directory makes a new folder. It returns false for a name
  // that already exists, so two TempDirs never share a folder.
  for (;;) {
    path_ = base / ("vorn-test-" + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

int EndedProcessId() {
  const pid_t child = fork();
  // The child exits at once. waitpid reaps it, so the id belongs to no running process and to no
  // zombie.
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

namespace {

// A "Vm...:" line of /proc/self/status in bytes, 0 when missing.
size_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The key must be followed directly by ':', so "VmRSS" does not match a longer key that begins
    // with it. A line "VmHWM:   2048 kB" gives 2048 * 1024 bytes; strtoull skips the spaces and
    // stops at " kB".
    if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':') {
      return size_t(std::strtoull(line.c_str() + key.size() + 1, nullptr, 10)) * 1024;
    }
  }
  return 0;
}

}  // namespace

PeakMemory::PeakMemory() {
  std::ofstream reset("/proc/self/clear_refs");
  // Writing "5" to clear_refs resets the high-water mark to the current resident size. When the
  // write fails, the stream is left failed, and the starting point becomes the old mark instead.
  reset << "5";
  reset.close();
  start_ = reset ? StatusBytes("VmRSS") : StatusBytes("VmHWM");
}

size_t PeakMemory::GrowthBytes() const {
  const size_t peak = StatusBytes("VmHWM");
  // Clamped at zero when the mark has not risen above the start.
  return peak > start_ ? peak - start_ : 0;
}

namespace {
struct NoDelete {
  void operator()(platform::Answerer*) const {}
};
}  // namespace

// self_ wraps this object with a no-op deleter, so the shared pointer handed to SetAnswerer never
// deletes it. The previous answerer is kept so the destructor can put it back.
ScriptedAnswerer::ScriptedAnswerer() : self_(this, NoDelete{}) { previous_ = platform::SetAnswerer(self_); }

ScriptedAnswerer::~ScriptedAnswerer() { platform::SetAnswerer(previous_); }

int ScriptedAnswerer::Answer(const platform::Question& q) {
  questions_.push_back(q);
  // Every question is recorded before it is answered. An empty script answers IDOK when there are
  // no buttons, and the first button otherwise.
  if (script_.empty()) return q.buttons.empty() ? IDOK : q.buttons.front();
  const int a = script_.front();
  script_.pop_front();
  return a;
}

std::vector<platform::DialogEvent> ScriptedAnswerer::DialogScript(const platform::Question& q) {
  questions_.push_back(q);
  if (dialogs_.empty()) return {};
  std::vector<platform::DialogEvent> events = std::move(dialogs_.front());
  dialogs_.pop_front();
  return events;
}

platform::FileChoice ScriptedAnswerer::ChooseFiles(const platform::Question& q) {
  questions_.push_back(q);
  if (files_.empty()) return platform::FileChoice::Cancel();
  platform::FileChoice choice = std::move(files_.front());
  files_.pop_front();
  return choice;
}

}  // namespace vorn::test
