// The command-line host's heap: after UseLargeHeapSteps, fresh memory of a small conversion's
// size is marked for transparent huge pages where the system offers them, and mapped with far
// fewer page faults than one per page when the kernel has huge pages to give; the allocator
// still serves blocks small and large, beyond the first step too. Each case runs in a child process of its
// own: the heap is set up once per process, first thing.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

// What /proc/self/smaps says of the mapping that holds the address: its flags ("hg": marked
// for huge pages) and the kilobytes of it mapped with huge pages.
struct Mapping {
  bool found = false;
  std::string flags;
  long hugeKb = 0;
};

Mapping MappingOf(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream in("/proc/self/smaps");
  Mapping m;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    unsigned long first = 0, last = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &first, &last) == 2 && line.find('-') < line.find(' ')) {
      if (inside) break;
      inside = first <= at && at < last;
      m.found = m.found || inside;
    } else if (inside && line.rfind("AnonHugePages:", 0) == 0) {
      m.hugeKb = std::atol(line.c_str() + 14);
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      m.flags = line.substr(8);
    }
  }
  return m;
}

TEST(LargeHeapSteps, FreshMemoryTakesFewFaultsWhereHugePagesAreOffered) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
  if (!HugePagesOnRequest()) GTEST_SKIP() << "the system offers no transparent huge pages";
  constexpr size_t kSize = size_t(8) << 20;  // 2048 pages
  const int status = InChild([] {
    vornhost::UseLargeHeapSteps();
    auto* block = static_cast<char*>(std::malloc(kSize));
    if (block == nullptr) return 4;
    const long before = MinorFaults();
    if (!TouchEveryPage(block, kSize)) return 5;
    const long faults = MinorFaults() - before;
    const Mapping m = MappingOf(block + kSize / 2);  // its start may share a page with the heap before
    std::free(block);
    if (!m.found || m.flags.find(" hg") == std::string::npos) return 1;
    // The kernel may have had no free huge page to give (it then maps small pages).
    if (m.hugeKb > 0 && faults >= long(kSize / 4096 / 4)) return 2;
    return 0;
  });
  EXPECT_EQ(status, 0) << "1: the block's memory is not marked for huge pages; 2: huge pages, yet a fault "
                          "for most pages; 4, 5: the block could not be had or kept its values";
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
