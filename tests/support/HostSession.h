// A stand-in host session for whole conversions through a deliverable (benchmarks, and tests
// that compare the two deliverables): a host of one version with its deliverable loaded and
// started (activation, init, menus) in a profile and preferences folder of its own, which converts
// one chosen file each time the convert item is chosen, with the Conversion Options dialog's given
// check boxes on.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "hostsim/Documents.h"
#include "hostsim/Host.h"
#include "platform/Answerer.h"
#include "support/TestSupport.h"

namespace vorn::test {

// Answers the file dialog with one file and every question with its default.
class OneFileAnswerer : public platform::Answerer {
 public:
  std::string file;
  int Answer(const platform::Question& q) override { return q.buttons.empty() ? IDOK : q.buttons.front(); }
  platform::FileChoice ChooseFiles(const platform::Question&) override { return platform::FileChoice::Files({file}); }
};

inline std::string ModuleName(int hostVersion) { return hostVersion == 8 ? "Vorn8v6" : "Vorn9v6"; }

// The Conversion Options dialog's check boxes: Fix TextBoxes, AutoAdjust Tables, Fix LinkedBoxes.
constexpr int32_t kFixTextBoxesItem = 220, kAutoAdjustTablesItem = 222, kFixLinkedBoxesItem = 1017;

struct HostSession {
  TempDir dir;
  std::shared_ptr<OneFileAnswerer> answers = std::make_shared<OneFileAnswerer>();
  std::unique_ptr<hostsim::Host> host;

  HostSession(int hostVersion, std::initializer_list<int32_t> checkedItems) : checked(checkedItems) {
    if (const char* profile = std::getenv("ALLUSERSPROFILE")) previousProfile = profile;
    setenv("ALLUSERSPROFILE", (dir.path() / "ProgramData").c_str(), 1);
    std::filesystem::create_directories(dir.path() / "ProgramData" / "Corvenal" / "Plugins" / "Logs");
    previousAnswerer = platform::SetAnswerer(answers);
    host = std::make_unique<hostsim::Host>(hostVersion);
    host->SetPreferencesFolder((dir.path() / "Preferences").string());
    host->app().dialogDriver = [this](const hostsim::PluginDialogView& v) {
      for (int32_t item : checked) {
        auto it = v.values.find(item);
        if (it == v.values.end() || it->second == 0) return hostsim::DialogAction::Hit(item);
      }
      return hostsim::DialogAction::Confirm();
    };
    std::string error;
    if (!host->LoadModule((ModuleDir() / (ModuleName(hostVersion) + ".so")).string(), &error)) std::abort();
    host->Activate();
    host->Initialise();
    hostapi::MenuSetupRecord menus{host->app().hostMenu()};
    host->Fire(hostapi::kCbAddMenuItems, &menus);
  }
  // The host goes with its deliverable; the profile folder and the answerer are given back.
  ~HostSession() {
    host.reset();
    platform::SetAnswerer(previousAnswerer);
    if (previousProfile.empty()) {
      unsetenv("ALLUSERSPROFILE");
    } else {
      setenv("ALLUSERSPROFILE", previousProfile.c_str(), 1);
    }
  }
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // One batch of the file: the convert item, then the idle time that shows the error report.
  void Convert(const std::string& file) {
    answers->file = file;
    host->ChooseMenuItem(u"Convert InDesign\u00ae Document");
    host->Idle();
  }

  // Closes every document the host holds, and empties the records the stand-in host and system
  // keep for tests (the journal of calls, the questions asked, the dialogs run), which would
  // otherwise grow with every conversion.
  void CloseDocuments() {
    hostsim::DocumentModel& documents = host->documents();
    while (!documents.documents().empty()) documents.CloseDocument(documents.documents().back()->ref);
    host->ClearJournal();
    host->app().dialogsRun.clear();
    platform::ClearAskedQuestions();
  }

 private:
  std::vector<int32_t> checked;
  std::string previousProfile;
  std::shared_ptr<platform::Answerer> previousAnswerer;
};

}  // namespace vorn::test
