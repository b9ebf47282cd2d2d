// A stand-in host with every group bound, a box to import into, and the system's temporary
// folder and log folder inside a test folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Common/ErrorReport.h"
#include "Common/Vorn_ImagePreview/PictureTempFiles.h"
#include "support/BoundHost.h"

namespace vorn::test {

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Keep("TMPDIR", temp());
    Keep("ALLUSERSPROFILE", dir.path() / "ProgramData");
    std::filesystem::create_directories(temp());
    ClearErrorList();
  }
  void TearDown() override {
    EndPictureTempBatch();
    ClearErrorList();
    for (const auto& [name, value] : saved_) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }
  std::filesystem::path temp() const { return dir.path() / "temp"; }
  // Every file below the test folder's temporary folder, as paths relative to it.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(temp()))
      if (e.is_regular_file()) found.push_back(std::filesystem::relative(e.path(), temp()).string());
    return found;
  }
  nlohmann::json Saved(int32_t target) { return host.pictures().PictureJson(target); }

  TempDir dir;
  BoundHost bound;
  hostsim::Host& host = bound.host();
  int32_t box = NewPictureBox();
  int32_t NewPictureBox() {
    hostsim::HostBox& b = host.boxes().AddBox();
    b.record.contentKind = hostapi::kContentPicture;
    return b.id;
  }

 private:
  void Keep(const std::string& name, const std::filesystem::path& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old != nullptr ? old : "");
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace vorn::test
