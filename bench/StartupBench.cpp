// Process start of the command-line host: `vornhost --help` (loading the host, the system's
// stand-ins and the libraries they link) and one small conversion (a one-page sample converted
// alone, from process start to exit), each a process of its own, against the targets of 15 ms and
// 30 ms. The start of a process that does nothing (/bin/true) is measured beside them as the
// machine's own floor. What the command line's heap steps gain (tools/vornhost/Memory.cpp): the
// same one-page conversions run alternately with and without them (VORN_HEAP_STEPS=off), pair by
// pair, so that the machine's other work weighs on both alike; `gain` is the median of the pairs'
// ratios of the time without to the time with.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tools/vornhost/Memory.h"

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

double Seconds(const std::vector<std::string>& command) {
  const auto start = std::chrono::steady_clock::now();
  if (!RunQuietly(command)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Process(benchmark::State& state, std::vector<std::string> command, double targetMs) {
  for (auto _ : state) {
    const double seconds = Seconds(command);
    if (seconds < 0) {
      state.SkipWithError("the program could not be run");
      break;
    }
    state.SetIterationTime(seconds);
  }
  if (targetMs > 0) state.counters["target_ms"] = targetMs;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// One pair per iteration: the run with the heap steps and the run without, their order swapped
// every other pair.
void HeapStepsGain(benchmark::State& state, std::vector<std::string> command) {
  std::vector<double> with, without, ratios;
  for (auto _ : state) {
    double pair[2] = {0, 0};  // with, without
    for (int k = 0; k < 2; ++k) {
      const bool plain = (k == 0) == (with.size() % 2 == 1);
      if (plain) setenv(vornhost::kHeapStepsVariable, "off", 1);
      pair[plain ? 1 : 0] = Seconds(command);
      unsetenv(vornhost::kHeapStepsVariable);
    }
    if (pair[0] <= 0 || pair[1] <= 0) {
      state.SkipWithError("the program could not be run");
      break;
    }
    with.push_back(pair[0]);
    without.push_back(pair[1]);
    ratios.push_back(pair[1] / pair[0]);
    state.SetIterationTime(pair[0]);
  }
  state.counters["with_ms"] = Median(with) * 1000;
  state.counters["without_ms"] = Median(without) * 1000;
  state.counters["gain"] = Median(ratios);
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
    const std::vector<std::string> convert = {
        host,          (samples / onePage).string(),    "-o",           (dir.path() / "out").string(),
        "--prefs-dir", (dir.path() / "prefs").string(), "--module-dir", modules};
    registered(std::string("Start/convert one page/") + onePage, convert, 30);
    benchmark::RegisterBenchmark((std::string("Start/heap steps gain/") + onePage).c_str(), HeapStepsGain,
                                 convert)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
