// How the cost of a whole conversion grows with the document: the scale families
// (tests/support/scale) at N, 2N, 4N and 8N (and on to 64N where a real document gets that
// large), each converted through the stand-in host with each
// deliverable (Vorn9v6 in host 9, Vorn8v6 in host 8) and the fixes on (Fix TextBoxes, Fix
// LinkedBoxes, AutoAdjust Tables). Every run is a process of its own (this program again, with
// --convert-one), so that its peak memory is its own: after a small warm-up document it converts
// the family's document once and reports the conversion's processor time and wall time, its own
// peak resident size (VmHWM: the child's resource usage would count the parent's memory, which
// the child shares until it starts) and the host calls the conversion made; then it saves the
// documents as the command line does and reports the peak again (the peak with saving). Times are processor
// times: the conversion runs on one thread, and on a machine that other work shares they keep
// their meaning where wall times do not. A run that takes longer than the cap is stopped, and the
// family's larger sizes are left out for that deliverable.//
// After the runs a table gives per family and deliverable the times, the time per doubling of
// the size (2^slope of log2(time) against log2(size), fitted over the sizes) and the peak memory
// at the largest size, and marks the family PASS or FAIL against its targets: at most 2.3 per
// doubling in time and in peak memory, at 8N under 2 s and 500 MB (the shared groups: 20 levels
// under 1 s), at 64N under 10 s and 600 MB, saving included.
//
//   ScaleBench [--family=NAME] [--n=SIZE] [--host=9|8] [--cap=SECONDS] [--calls] [gbenchmark flags]
//     (--calls: also the host functions called most at each family's largest size, from the
//     stand-in host's journal)
//   ScaleBench --write-docs DIR [--family=NAME] [--n=SIZE]   writes the documents, converts nothing
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/HostSession.h"
#include "support/TestSupport.h"
#include "support/scale/ScaleDocuments.h"

namespace fs = std::filesystem;
using vorn::test::ScaleFamily;

namespace {

// ---- Targets ----

constexpr double kMaxPerDoubling = 2.3;
constexpr double kMaxSecondsAt8N = 2.0, kMaxPeakMbAt8N = 500;
constexpr double kMaxSecondsAt64N = 10.0, kMaxPeakMbAt64N = 600;

struct Target {
  std::string_view family;
  int32_t leastLargest;     // what the largest size must hold at least
  double maxSeconds;        // a whole conversion at the largest size
  double maxPeakMb;         // its peak memory
};

constexpr Target kTargets[] = {
    {"styles", 8000, kMaxSecondsAt64N, kMaxPeakMbAt64N},
    {"swatches", 8000, kMaxSecondsAt8N, kMaxPeakMbAt8N},
    {"casenames", 1000, kMaxSecondsAt8N, kMaxPeakMbAt8N},
    {"listruns", 8000, kMaxSecondsAt64N, kMaxPeakMbAt64N},
    {"ownlists", 4096, kMaxSecondsAt64N, kMaxPeakMbAt64N},
    {"groups", 20, 1.0, kMaxPeakMbAt8N},
    {"subpaths", 16000, kMaxSecondsAt64N, kMaxPeakMbAt64N},
    {"boxes", 32000, kMaxSecondsAt64N, kMaxPeakMbAt64N},
    {"paragraphs", 96000, kMaxSecondsAt64N, kMaxPeakMbAt64N},
    {"tables", 16000, kMaxSecondsAt8N, kMaxPeakMbAt8N},
    {"missinglinks", 1000, kMaxSecondsAt8N, kMaxPeakMbAt8N},
};

const Target& TargetOf(std::string_view family) {
  for (const Target& t : kTargets)
    if (t.family == family) return t;
  static const Target none{"", 0, kMaxSecondsAt8N, kMaxPeakMbAt8N};
  return none;
}

// ---- Options ----

struct Options {
  std::string family;      // empty: every family
  int32_t n = 0;           // 0: the family's sizes
  int host = 0;            // 0: both deliverables
  double capSeconds = 60;  // a run that takes longer is stopped
  fs::path writeDocs;      // write the documents there and stop
  bool calls = false;      // list the host functions called most
};

// Takes this program's own flags out of argv (gbenchmark's stay).
Options TakeOptions(int& argc, char** argv) {
  Options o;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&](const char* flag) -> std::optional<std::string> {
      const std::string prefix = std::string(flag) + "=";
      if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
      if (a == flag && i + 1 < argc) return std::string(argv[++i]);
      return std::nullopt;
    };
    if (auto v = value("--family")) {
      o.family = *v;
    } else if (auto v2 = value("--n")) {
      o.n = std::stoi(*v2);
    } else if (auto v3 = value("--host")) {
      o.host = std::stoi(*v3);
    } else if (auto v4 = value("--cap")) {
      o.capSeconds = std::stod(*v4);
    } else if (auto v5 = value("--write-docs")) {
      o.writeDocs = *v5;
    } else if (a == "--calls") {
      o.calls = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return o;
}

std::vector<const ScaleFamily*> ChosenFamilies(const Options& o) {
  std::vector<const ScaleFamily*> out;
  for (const ScaleFamily& f : vorn::test::ScaleFamilies())
    if (o.family.empty() || f.name == o.family) out.push_back(&f);
  return out;
}

std::vector<int32_t> ChosenSizes(const Options& o, const ScaleFamily& f) {
  if (o.n > 0) return {o.n};
  return {f.sizes.begin(), f.sizes.end()};
}

std::vector<int> ChosenHosts(const Options& o) { return o.host != 0 ? std::vector<int>{o.host} : std::vector<int>{9, 8}; }

// Writes the family's document of size n into the folder.
fs::path Document(const fs::path& folder, const ScaleFamily& f, int32_t n) {
  const fs::path file = folder / (std::string(f.name) + "-" + std::to_string(n) + ".indd");
  const std::vector<uint8_t> bytes = f.build(n);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return file;
}

// ---- One run in a process of its own ----

constexpr int kResultFd = 3;
constexpr rlim_t kChildAddressSpace = rlim_t(8) << 30;

// The peak resident size of this process's own memory in MB (-1 when unknown).
double OwnPeakMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // in kB
  return -1;
}

// The processor time this process has used, in seconds (user and system).
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The child: converts a small document first (what the first conversion of a process does once,
// such as loading the system's fonts, takes about a second and is no part of any document's
// cost), then the file once, and writes to the result descriptor the conversion's processor
// time and wall time in seconds, the peak memory in MB and the number of host calls, then (with
// `calls`) a line per host function, most called first: its calls and its name.
int ConvertOne(const std::string& file, int hostVersion, int capSeconds, bool calls) {
  alarm(unsigned(std::max(1, capSeconds)));  // SIGALRM ends a run over the cap
  const rlimit space{kChildAddressSpace, kChildAddressSpace};
  setrlimit(RLIMIT_AS, &space);
  vorn::test::HostSession session(hostVersion, {vorn::test::kFixTextBoxesItem, vorn::test::kAutoAdjustTablesItem,
                                                 vorn::test::kFixLinkedBoxesItem});
  session.host->KeepJournalEntries(calls);  // entries only where they are read
  const vorn::test::ScaleFamily& warmUp = *vorn::test::FindScaleFamily("paragraphs");
  session.Convert(Document(session.dir.path(), warmUp, warmUp.small).string());
  session.CloseDocuments();
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  session.Convert(file);
  const double cpu = CpuSeconds() - cpuStart;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (session.host->documents().documents().empty()) return 1;  // nothing converted
  const double peakMb = OwnPeakMb();
  for (const auto& doc : session.host->documents().documents()) {
    std::ofstream saved(session.dir.path() / "saved.json", std::ios::binary | std::ios::trunc);
    session.host->documents().WriteDocumentJson(*doc, saved);
  }
  std::map<std::string, size_t> byFunction;
  if (calls)
    for (const hostsim::JournalEntry& e : session.host->journal()) ++byFunction[std::string(e.name)];
  std::vector<std::pair<size_t, std::string>> most;
  for (const auto& [name, count] : byFunction) most.emplace_back(count, name);
  std::sort(most.rbegin(), most.rend());
  std::string text = std::to_string(cpu) + " " + std::to_string(wall) + " " + std::to_string(peakMb) + " " +
                     std::to_string(session.host->journalledCalls()) + " " + std::to_string(OwnPeakMb()) +
                     "\n";
  for (size_t i = 0; i < most.size() && i < 12; ++i) text += std::to_string(most[i].first) + " " + most[i].second + "\n";
  if (write(kResultFd, text.data(), text.size()) != ssize_t(text.size())) return 1;
  std::fflush(nullptr);
  _exit(0);  // the session's teardown is no part of the run
}

struct RunResult {
  double seconds = -1;  // processor time of the conversion
  double wall = -1;
  double peakMb = -1;
  std::string failure;  // empty: the run converted
  double hostCalls = -1;
  std::string callsByFunction;  // lines of calls and function name
  double savingPeakMb = -1;     // the peak once the documents were saved too
};

RunResult Failed(const std::string& why) { return {-1, -1, -1, why, -1, "", -1}; }

RunResult RunInChild(const fs::path& file, int hostVersion, double capSeconds, bool calls) {
  RunResult r;
  int fds[2];
  if (pipe(fds) != 0) return Failed("no pipe");
  const std::string self = fs::read_symlink("/proc/self/exe").string(), input = file.string();
  const std::string host = std::to_string(hostVersion), cap = std::to_string(int(std::ceil(capSeconds)));
  const char* args[] = {self.c_str(), "--convert-one", input.c_str(), host.c_str(), cap.c_str(),
                        calls ? "calls" : nullptr, nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);  // before the write end takes its number
  posix_spawn_file_actions_adddup2(&actions, fds[1], kResultFd);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, const_cast<char* const*>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return Failed("could not start");
  }
  std::string text;
  char buffer[64];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
  close(fds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return Failed("lost");
  if (WIFSIGNALED(status)) {
    r.failure = WTERMSIG(status) == SIGALRM ? "over the cap" : std::string("signal ") + strsignal(WTERMSIG(status));
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
    r.failure = "failed";
  } else {
    std::istringstream in(text);
    in >> r.seconds >> r.wall >> r.peakMb >> r.hostCalls >> r.savingPeakMb;
    std::getline(in, r.callsByFunction);  // the rest of the first line
    r.callsByFunction.assign(std::istreambuf_iterator<char>(in), {});
  }
  return r;
}

// ---- Benchmarks and the table ----

struct Key {
  std::string family;
  int host;
  bool operator<(const Key& o) const { return std::tie(family, host) < std::tie(o.family, o.host); }
};
std::map<Key, std::map<int32_t, RunResult>> gResults;

void ScaleRun(benchmark::State& state, const ScaleFamily* f, int hostVersion, int32_t n, fs::path folder,
              const Options& o) {
  auto& runs = gResults[{std::string(f->name), hostVersion}];
  for (const auto& [size, result] : runs) {
    if (size < n && !result.failure.empty()) {
      runs[n] = Failed("left out");
      state.SkipWithError(("left out: size " + std::to_string(size) + " " + result.failure).c_str());
      return;
    }
  }
  const fs::path file = Document(folder, *f, n);
  for (auto _ : state) {
    const RunResult r = RunInChild(file, hostVersion, o.capSeconds, o.calls);
    runs[n] = r;
    if (!r.failure.empty()) {
      state.SkipWithError(r.failure.c_str());
      break;
    }
    state.SetIterationTime(r.seconds);
    state.counters["n"] = double(n);
    state.counters["peak_MB"] = r.peakMb;
    state.counters["saving_peak_MB"] = r.savingPeakMb;
    state.counters["host_calls"] = r.hostCalls;
  }
}

// 2^slope of log2(value) against log2(size) over the sizes that converted (none: fewer than
// two): what the value is multiplied by when the size doubles.
std::optional<double> PerDoubling(const std::map<int32_t, RunResult>& runs, double RunResult::*value) {
  std::vector<std::pair<double, double>> points;
  for (const auto& [n, r] : runs)
    if (r.failure.empty() && r.*value > 0) points.emplace_back(std::log2(double(n)), std::log2(r.*value));
  if (points.size() < 2) return std::nullopt;
  double mx = 0, my = 0;
  for (const auto& [x, y] : points) {
    mx += x;
    my += y;
  }
  mx /= double(points.size());
  my /= double(points.size());
  double sxy = 0, sxx = 0;
  for (const auto& [x, y] : points) {
    sxy += (x - mx) * (y - my);
    sxx += (x - mx) * (x - mx);
  }
  return sxx > 0 ? std::optional(std::exp2(sxy / sxx)) : std::nullopt;
}

std::string Cell(const RunResult& r) {
  if (!r.failure.empty()) return r.failure;
  char text[128];
  std::snprintf(text, sizeof text, "%.3fs (wall %.3fs) %.0fMB (saving %.0fMB) %.0fk calls", r.seconds, r.wall,
                r.peakMb, r.savingPeakMb, r.hostCalls / 1000);
  return text;
}

// Prints the table of every family and deliverable that ran.
void PrintTable(const Options& o) {
  std::printf(
      "\nScale families (time: processor time of a whole conversion; MB: peak of its process, then with the "
      "documents saved; calls: host calls)\n");
  std::printf("%-13s %-8s %-26s %-7s %-7s  %s\n", "family", "module", "sizes", "time", "calls",
              "verdict; time, memory and calls by size");
  std::printf("%-13s %-8s %-26s %-15s\n", "", "", "", "(each per 2x)");
  for (const ScaleFamily* f : ChosenFamilies(o)) {
    const Target& target = TargetOf(f->name);
    for (int host : ChosenHosts(o)) {
      const auto found = gResults.find({std::string(f->name), host});
      if (found == gResults.end() || found->second.empty()) continue;
      const std::map<int32_t, RunResult>& runs = found->second;
      std::string sizes, cells;
      for (const auto& [n, r] : runs) {
        sizes += (sizes.empty() ? "" : ",") + std::to_string(n);
        cells += "  " + std::to_string(n) + ": " + Cell(r);
      }
      const std::optional<double> perDoubling = PerDoubling(runs, &RunResult::seconds);
      const std::optional<double> callsPerDoubling = PerDoubling(runs, &RunResult::hostCalls);
      char slope[32] = "-", callSlope[32] = "-";
      if (perDoubling) std::snprintf(slope, sizeof slope, "%.2f", *perDoubling);
      if (callsPerDoubling) std::snprintf(callSlope, sizeof callSlope, "%.2f", *callsPerDoubling);
      std::string verdict;
      if (o.n > 0) {
        verdict = "one size";
      } else {
        std::vector<std::string> misses;
        const int32_t largest = runs.rbegin()->first;
        const RunResult& last = runs.rbegin()->second;
        const std::optional<double> memoryPerDoubling = PerDoubling(runs, &RunResult::peakMb);
        if (largest < target.leastLargest) misses.push_back("largest below " + std::to_string(target.leastLargest));
        if (!last.failure.empty() || last.seconds < 0) misses.push_back("largest " + (last.failure.empty() ? "missing" : last.failure));
        if (last.failure.empty() && last.seconds >= target.maxSeconds) misses.push_back("largest time");
        if (std::max(last.peakMb, last.savingPeakMb) >= target.maxPeakMb) misses.push_back("largest memory");
        if (!perDoubling || *perDoubling > kMaxPerDoubling) misses.push_back("growth");
        if (memoryPerDoubling && *memoryPerDoubling > kMaxPerDoubling) misses.push_back("memory growth");
        verdict = misses.empty() ? "PASS" : "FAIL (";
        for (size_t i = 0; i < misses.size(); ++i) verdict += (i ? ", " : "") + misses[i];
        if (!misses.empty()) verdict += ")";
      }
      std::printf("%-13s %-8s %-26s %-7s %-7s  %s%s\n", std::string(f->name).c_str(),
                  vorn::test::ModuleName(host).c_str(), sizes.c_str(), slope, callSlope, verdict.c_str(),
                  cells.c_str());
    }
  }
  if (o.calls) {
    std::printf("\nHost calls of a conversion at the largest size converted, by function, most first\n");
    for (const auto& [key, runs] : gResults) {
      const auto largest = std::find_if(runs.rbegin(), runs.rend(), [](const auto& run) {
        return !run.second.callsByFunction.empty();
      });
      if (largest != runs.rend())
        std::printf("%s %s %d:\n%s", key.family.c_str(), vorn::test::ModuleName(key.host).c_str(), largest->first,
                    largest->second.callsByFunction.c_str());
    }
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--convert-one") == 0)
    return ConvertOne(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc == 6);
  const Options o = TakeOptions(argc, argv);
  if (!o.family.empty() && vorn::test::FindScaleFamily(o.family) == nullptr) {
    std::fprintf(stderr, "ScaleBench: no family %s; the families:", o.family.c_str());
    for (const ScaleFamily& f : vorn::test::ScaleFamilies()) std::fprintf(stderr, " %s", std::string(f.name).c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  if (!o.writeDocs.empty()) {
    fs::create_directories(o.writeDocs);
    for (const ScaleFamily* f : ChosenFamilies(o))
      for (int32_t n : ChosenSizes(o, *f)) std::printf("%s\n", Document(o.writeDocs, *f, n).c_str());
    return 0;
  }
  const vorn::test::TempDir folder;
  for (const ScaleFamily* f : ChosenFamilies(o)) {
    for (int host : ChosenHosts(o)) {
      for (int32_t n : ChosenSizes(o, *f)) {
        const std::string name =
            "Scale/" + std::string(f->name) + "/" + vorn::test::ModuleName(host) + "/" + std::to_string(n);
        benchmark::RegisterBenchmark(name.c_str(), ScaleRun, f, host, n, folder.path(), o)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTable(o);
  return 0;
}
