// Process start of the command-line host: `vornhost --help` (loading the host, the system's
// stand-ins and the libraries they link) and one small conversion (a one-page sample converted
// alone, from process start to exit), each a process of its own, against the targets of 15 ms and
// 30 ms. The start of a process that does nothing (/bin/true) is measured beside them as the
// machine's own floor.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with the arguments, output dropped; false when it could not be run or failed.
bool RunQuietly(const std::vector<std::string>& command) {
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status);
}

void Process(benchmark::State& state, std::vector<std::string> command, double targetMs) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunQuietly(command)) {
      state.SkipWithError("the program could not be run");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (targetMs > 0) state.counters["target_ms"] = targetMs;
}

}  // namespace

int main(int argc, char** argv) {
  const vorn::test::TempDir dir;
  setenv("ALLUSERSPROFILE", (dir.path() / "ProgramData").c_str(), 1);
  fs::create_directories(dir.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs");
  const std::string host = VORN_VORNHOST, modules = vorn::test::ModuleDir().string();
  const auto registered = [](const std::string& name, std::vector<std::string> command, double target) {
    benchmark::RegisterBenchmark(name.c_str(), Process, std::move(command), target)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
  };
  registered("Start/true", {"/bin/true"}, 0);
  registered("Start/vornhost --help", {host, "--help"}, 15);
  const fs::path samples = vorn::test::SamplesDir();
  for (const char* onePage : {"xmpsdk_BlueSquare.indd", "railsgirlshh_logo.indd"}) {
    if (samples.empty() || !fs::exists(samples / onePage)) continue;
    registered(std::string("Start/convert one page/") + onePage,
               {host, (samples / onePage).string(), "-o", (dir.path() / "out").string(), "--prefs-dir",
                (dir.path() / "prefs").string(), "--module-dir", modules},
               30);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
