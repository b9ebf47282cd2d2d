// Whole conversions through the stand-in host: the module is loaded and started once, then
// each real sample is converted in a batch of its own, one after another. Reports the wall time
// per document and the process's peak memory against the target of three times the file's size
// plus 50 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "hostsim/Host.h"
#include "platform/Answerer.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Answers the file dialog with one file and every question with its default.
class OneFileAnswerer : public platform::Answerer {
 public:
  std::string file;
  int Answer(const platform::Question& q) override { return q.buttons.empty() ? IDOK : q.buttons.front(); }
  platform::FileChoice ChooseFiles(const platform::Question&) override { return platform::FileChoice::Files({file}); }
};

struct Session {
  vorn::test::TempDir dir;
  std::shared_ptr<OneFileAnswerer> answers = std::make_shared<OneFileAnswerer>();
  std::unique_ptr<hostsim::Host> host;
  Session() {
    setenv("ALLUSERSPROFILE", (dir.path() / "ProgramData").c_str(), 1);
    fs::create_directories(dir.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs");
    platform::SetAnswerer(answers);
    host = std::make_unique<hostsim::Host>(9);
    host->SetPreferencesFolder((dir.path() / "Preferences").string());
    std::string error;
    if (!host->LoadModule((vorn::test::ModuleDir() / "Vorn9v6.so").string(), &error)) std::abort();
    host->Activate();
    host->Initialise();
    hostapi::MenuSetupRecord menus{host->app().hostMenu()};
    host->Fire(hostapi::kCbAddMenuItems, &menus);
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

void ConvertSample(benchmark::State& state, const fs::path& file) {
  Session& s = TheSession();
  s.answers->file = file.string();
  for (auto _ : state) {
    s.host->ChooseMenuItem(u"Convert InDesign\u00ae Document");
    s.host->Idle();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = double(usage.ru_maxrss) / 1024.0;
  const double fileMb = double(fs::file_size(file)) / (1024.0 * 1024.0);
  state.counters["peak_MB"] = peakMb;
  state.counters["target_MB"] = 3 * fileMb + 50;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path samples = vorn::test::SamplesDir();
  if (!samples.empty())
    for (const auto& entry : fs::directory_iterator(samples))
      if (entry.path().extension() == ".indd")
        benchmark::RegisterBenchmark(("Convert/" + entry.path().stem().string()).c_str(), ConvertSample, entry.path())
            ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
