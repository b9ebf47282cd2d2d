// Whole conversions through the stand-in host, with each deliverable in a host of its version
// (Vorn9v6 in host 9, then Vorn8v6 in host 8): the module is loaded and started once, then
// each real sample is converted in a batch of its own, one after another, and its document is
// closed again, as a person would close it. The text-box fixes (Fix TextBoxes, Fix LinkedBoxes)
// are on: every conversion grows its text boxes, and the apply-and-measure steps of that growing
// (the recompositions the plug-in asks for) are counted per document. Reports the wall time per
// document, the growing steps, and how far the
// peak memory of a whole process that starts the host and converts the document once (the
// command-line host, run on that file alone), against the target of three times the file's size
// plus 50 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "support/HostSession.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using vorn::test::ModuleName;
using Session = vorn::test::HostSession;

// One host runs at a time: the session of the other version ends before this one starts. The
// text-box fixes (Fix TextBoxes, Fix LinkedBoxes) are on.
Session& TheSession(int hostVersion) {
  static std::unique_ptr<Session> session;
  static int version = 0;
  if (version != hostVersion) {
    session.reset();
    session = std::make_unique<Session>(hostVersion, std::initializer_list<int32_t>{vorn::test::kFixTextBoxesItem,
                                                                                   vorn::test::kFixLinkedBoxesItem});
    version = hostVersion;
  }
  return *session;
}

// The peak memory in MB of the command-line host converting the file alone with the deliverable
// of the host version (-1 when it could not be run).
double PeakOfOneConversion(const fs::path& file, int hostVersion) {
  const vorn::test::TempDir out;
  const std::string outDir = (out.path() / "out").string(), prefs = (out.path() / "prefs").string();
  const std::string modules = vorn::test::ModuleDir().string(), input = file.string();
  const std::string host = std::to_string(hostVersion);
  const char* args[] = {VORN_VORNHOST, input.c_str(), "-o", outDir.c_str(), "--prefs-dir", prefs.c_str(),
                        "--module-dir", modules.c_str(), "--host", host.c_str(), "--fix-textboxes", "on",
                        "--fix-linked", "on", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, VORN_VORNHOST, &actions, nullptr, const_cast<char* const*>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return -1;
  return double(usage.ru_maxrss) / 1024.0;
}

void ConvertSample(benchmark::State& state, int hostVersion, const fs::path& file, double peakMb) {
  Session& s = TheSession(hostVersion);
  size_t growSteps = 0;
  for (auto _ : state) {
    s.Convert(file.string());
    state.PauseTiming();
    growSteps = s.host->CountCalls<hostapi::fn::XTRecomposeChanged>();
    s.CloseDocuments();
    state.ResumeTiming();
  }
  const double fileMb = double(fs::file_size(file)) / (1024.0 * 1024.0);
  state.counters["grow_steps"] = double(growSteps);
  state.counters["peak_MB"] = peakMb;
  state.counters["target_MB"] = 3 * fileMb + 50;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path samples = vorn::test::SamplesDir();
  if (!samples.empty()) {
    for (int hostVersion : {9, 8}) {
      for (const auto& entry : fs::directory_iterator(samples)) {
        if (entry.path().extension() != ".indd") continue;
        const double peakMb = PeakOfOneConversion(entry.path(), hostVersion);
        const std::string name = "Convert/" + ModuleName(hostVersion) + "/" + entry.path().stem().string();
        benchmark::RegisterBenchmark(name.c_str(), ConvertSample, hostVersion, entry.path(), peakMb)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
