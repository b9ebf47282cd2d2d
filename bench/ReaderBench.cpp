// Reading every object of a document: a large synthetic one (10 000 and 100 000 objects, from
// the fixture writer) and each real sample that is present. Reports objects/s and MB/s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "reader/SyntheticDocument.h"
// The fixture writer lives in the test support library, which benchmark programs do not link.
#include "support/IndesignFixture.h"

namespace {

// The header is read before the object index, and ReadAll's item count relies on that index.
std::unique_ptr<vorn::DocFile> Open(const std::vector<uint8_t>& bytes) {
  auto doc = std::make_unique<vorn::DocFile>();
  vorn::AttachDocImage(*doc, bytes);
  vorn::ReadDocHeader(*doc);
  vorn::ReadObjectIndex(*doc);
  return doc;
}

void ReadAll(benchmark::State& state, vorn::DocFile& doc, size_t fileBytes) {
  for (auto _ : state) benchmark::DoNotOptimize(vorn::test::ReadEveryObject(doc));
  // Items are the index's objects times iterations and bytes are the whole file size times
  // iterations, so the reports are objects/s and MB/s of the raw file.
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(doc.objectIndex.objects.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileBytes));
}

void BM_ReadSyntheticDocument(benchmark::State& state) {
  // The fixture is written and opened before the timing loop, so only reading is measured; the
  // object count is the benchmark's argument.
  const auto file = vorn::test::WriteFixture(vorn::test::SyntheticDocument(int32_t(state.range(0))));
  auto doc = Open(file.bytes);
  ReadAll(state, *doc, file.bytes.size());
}
BENCHMARK(BM_ReadSyntheticDocument)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadSample(benchmark::State& state, std::filesystem::path path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable file gives empty bytes, which are opened like any other.
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto doc = Open(bytes);
  ReadAll(state, *doc, bytes.size());
}

void RegisterSamples() {
  const char* env = std::getenv("VORN_SAMPLES_DIR");
  // An empty or unset VORN_SAMPLES_DIR falls back to a path relative to the working directory; the
  // error_code forms keep a missing folder from throwing, and then no sample is registered.
  const std::filesystem::path dir = env && *env ? env : "../shared/samples";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".indd") continue;
    benchmark::RegisterBenchmark(("BM_ReadSample/" + entry.path().filename().string()).c_str(), BM_ReadSample,
                                 entry.path())
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Samples are registered before Initialize so that filter flags can match them.
  RegisterSamples();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
