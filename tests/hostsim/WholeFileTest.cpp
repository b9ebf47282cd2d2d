// Files written whole: a temporary name that fits beside a file whose name is as long as the file
// system takes, and the temporary files of writers that were killed, removed once their process is
// gone (never those of a process that runs, nor those someone holds a lock on).
#include "hostsim/WholeFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/TestSupport.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// A file whose name takes the whole 255 bytes a name may have is written whole: the temporary
// file's name is short (it took the file's name and 14 bytes more, which no file system takes).
TEST(WholeFiles, ANameAsLongAsTheFileSystemTakesIsWritten) {
  TempDir dir;
  std::string name;
  while (name.size() + 3 <= 250) name += "\xE6\x97\xA5";  // 日
  name += ".json";
  const fs::path file = dir.path() / name;
  ASSERT_EQ(hostsim::WriteWholeFile(file, [](std::ostream& out) { out << "{}\n"; }), "");
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}\n");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{name});
}

TEST(WholeFiles, TemporaryNamesTellTheirWriter) {
  EXPECT_EQ(hostsim::WriterOfTemporaryName(".vorn.part-123-0"), 123);
  EXPECT_EQ(hostsim::WriterOfTemporaryName(".Brochure.qxp.json.part-4567-12"), 4567);  // an earlier version's
  EXPECT_EQ(hostsim::WriterOfTemporaryName(".a.part-b.part-77-3"), 77);
  for (const char* other : {"vorn.part-123-0", ".vorn.part-123", ".vorn.part--0", ".vorn.part-12x-0", ".vorn.part-0-1",
                            ".vorn.part-123-", ".vorn.part-99999999999-1", "Brochure.qxp.json", ".part-1-2"})
    EXPECT_EQ(hostsim::WriterOfTemporaryName(other), 0) << other;
}

// The temporary files of a writer that is gone go; those of a running process (this one's parent,
// as a later run sees a run that still writes), those locked by a process that runs elsewhere
// (where its id means nothing), and files and folders of other kinds stay.
TEST(WholeFiles, TemporaryFilesOfGoneWritersAreRemoved) {
  TempDir dir;
  const pid_t gone = EndedProcessId();
  const std::string goneShort = ".vorn.part-" + std::to_string(gone) + "-0",
                    goneLong = ".Brochure.qxp.json.part-" + std::to_string(gone) + "-3",
                    goneLocked = ".vorn.part-" + std::to_string(gone) + "-4",
                    running = ".vorn.part-" + std::to_string(getppid()) + "-1",
                    other = "Brochure.qxp.json", folder = ".vorn.part-" + std::to_string(gone) + "-5";
  for (const std::string& n : {goneShort, goneLong, goneLocked, running, other}) std::ofstream(dir.path() / n) << "x";
  fs::create_directory(dir.path() / folder);
  const hostsim::OwnerLock held(dir.path() / goneLocked);
  EXPECT_EQ(hostsim::RemoveLeftTemporaryFiles(dir.path()), 2);
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{goneLocked, running, other, folder}));
}

}  // namespace
}  // namespace vorn::test
