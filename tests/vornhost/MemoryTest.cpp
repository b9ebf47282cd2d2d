// The command-line host's heap: after UseLargeHeapSteps, fresh memory of a small conversion's
// size is mapped with far fewer page faults than one per page where the system offers
// transparent huge pages, and the allocator still serves blocks small and large, beyond the
// first step too. Each case runs in a child process of its own: the heap is set up once per
// process, first thing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/vornhost/Memory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The exit status of the case run in a child process (0 when it holds).
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Writes every page of the block and reads it back; false when a value does not come back.
bool TouchEveryPage(char* block, size_t size) {
  for (size_t i = 0; i < size; i += 4096) block[i] = char(i / 4096);
  for (size_t i = 0; i < size; i += 4096)
    if (block[i] != char(i / 4096)) return false;
  return true;
}

bool HugePagesOnRequest() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string setting;
  std::getline(in, setting);
  return setting.find("[always]") != std::string::npos || setting.find("[madvise]") != std::string::npos;
}

TEST(LargeHeapSteps, FreshMemoryTakesFewFaultsWhereHugePagesAreOffered) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
  if (!HugePagesOnRequest()) GTEST_SKIP() << "the system offers no transparent huge pages";
  constexpr size_t kSize = size_t(8) << 20;  // 2048 pages
  const int status = InChild([] {
    vornhost::UseLargeHeapSteps();
    auto* block = static_cast<char*>(std::malloc(kSize));
    if (block == nullptr) return 2;
    const long before = MinorFaults();
    if (!TouchEveryPage(block, kSize)) return 3;
    const long faults = MinorFaults() - before;
    std::free(block);
    return faults < long(kSize / 4096 / 4) ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "1: a fault for most pages; 2, 3: the block could not be had or kept its values";
}

TEST(LargeHeapSteps, AllocatorServesSmallAndLargeBlocksBeyondTheFirstStep) {
  const int status = InChild([] {
    vornhost::UseLargeHeapSteps();
    std::vector<std::unique_ptr<std::string>> small;
    for (int i = 0; i < 100000; ++i) small.push_back(std::make_unique<std::string>(40, char('a' + i % 26)));
    std::vector<char*> large;
    for (size_t size : {size_t(1) << 20, size_t(20) << 20, size_t(48) << 20, size_t(3) << 20}) {
      auto* block = static_cast<char*>(std::malloc(size));
      if (block == nullptr || !TouchEveryPage(block, size)) return 1;
      large.push_back(block);
    }
    for (char* block : large) std::free(block);
    for (int i = 0; i < 100000; ++i)
      if ((*small[size_t(i)])[39] != char('a' + i % 26)) return 2;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
