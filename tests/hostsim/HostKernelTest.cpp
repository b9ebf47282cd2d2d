// The stand-in host's kernel: start-up protocol, tables from the function registry, unknown
// functions, failure injection, journal and saved state.
#include <gtest/gtest.h>


#include "Public/HostWrappers.h"
#include "hostsim/Host.h"
#include "support/TestSupport.h"

namespace {

using hostapi::Group;

// A plug-in written for the test: registers, requests the groups it is told to and a callback.
struct TestPlugin {
  // The flag is static, so a test sets it before Initialise runs OnInit. Each test that sets it
  // resets it to false afterwards so later tests still see an accepting plug-in.
  static inline bool refuse = false;
  // Holds the record the host passed to OnInit, so a test can tell whether OnInit ran at all; it
  // stays null when no init callback was installed.
  static inline hostapi::InitRecord* init = nullptr;
  static int32_t Callback(void*) { return 7; }
  // Registers the idle callback first, then requests XMF and XBY with their request lists and QSB
  // with a null list of length 0. TablesFollowTheRequestList expects the QSB table to then take
  // the host's own count for that group.
  static int32_t OnInit(hostapi::InitRecord* r) {
    init = r;
    r->RegisterCallback(hostapi::kCbIdle, &Callback, 5, 200, 0);
    for (Group g : {Group::XMF, Group::XBY}) {
      auto list = vorn::RequestList(g);
      r->RequestFuncGroup(hostapi::GroupCode(g, vorn::kBuildHostVersion), &vorn::GroupVariable(g), list.data(),
                          int32_t(list.size()));
    }
    r->RequestFuncGroup(hostapi::GroupCode(Group::QSB, vorn::kBuildHostVersion), &vorn::GroupVariable(Group::QSB),
                        nullptr, 0);
    // The refusal comes after the callback and groups were already registered, so the host has to
    // undo them; RefusalDropsEverythingThePluginRegistered checks that it does.
    return refuse ? hostapi::kInitRefused : 0;
  }
  static int32_t OnCodes(hostapi::CodeRequestRecord* r) {
    int32_t base = 0;
    // base is only an out slot handed to the host, and whatever Entry answers becomes this
    // callback's status; the fixture's test expects a nonzero private callback base afterwards.
    return r->Entry(hostapi::kCodeRequestPrivateCodes, &base);
  }
  static int32_t Activate(hostapi::ActivationRecord* a) {
    // Only a nonzero low byte in the registration answer lets activation install the init and
    // code-request callbacks; SetRegistrationAnswer(0) in RefusedRegistrationInstallsNothing takes
    // the other path.
    if ((a->RegisterXTension(hostapi::FourCC('n', 'r', 'o', 'V'), 0, 11, 0x40E90014, 0) & 0xFF) != 0) {
      a->Entry(200);
      a->InstallInitCallback(&OnInit, 5, 200, 0);
      a->InstallCodeRequestCallback(&OnCodes, 5, 200, 0);
    }
    return 0;
  }
};

class HostKernel : public ::testing::Test {
 protected:
  // The order matters: clear group variables left by earlier tests, reset the refusal flag, hand
  // the host the export, then Activate (registration) before Initialise (which runs OnInit). A
  // failing ASSERT here stops the test before its body runs.
  void SetUp() override {
    vorn::ResetGroupVariables();
    TestPlugin::refuse = false;
    host.UseExport(&TestPlugin::Activate);
    ASSERT_EQ(host.Activate(), 0);
    ASSERT_EQ(host.Initialise(), 0);
  }
  void TearDown() override { vorn::ResetGroupVariables(); }
  // The 9 given here is what SaveState reports as hostVersion and what the group codes are built
  // against.
  hostsim::Host host{9};
};

// A function the stand-in host does not implement (no part of the plug-in calls XBYi entry 60),
// described the way hostapi describes them.
struct NotAHostFunction {
  static constexpr Group group = Group::XBY;
  static constexpr int host9Entry = 60;
  // The journal reports this number as the function's, and its note reads "XBYi entry 60".
  static constexpr uint32_t number = hostapi::FunctionNumber(Group::XBY, 60);
  static constexpr const char* name = "NotAHostFunction";
  using Signature = int32_t(int32_t, int32_t*);
};

TEST_F(HostKernel, StartUpRegistersThePluginAndItsCallback) {
  EXPECT_TRUE(host.running());
  EXPECT_EQ(host.registeredId(), hostapi::FourCC('n', 'r', 'o', 'V'));
  EXPECT_EQ(host.registeredApiVersion(), 0x40E90014u);
  EXPECT_NE(host.privateCallbackBase(), 0);
  // Fire answers an optional: 7 from Callback for the registered idle code, and no value for a
  // code nothing registered.
  EXPECT_EQ(host.Fire(hostapi::kCbIdle, nullptr), 7);
  EXPECT_FALSE(host.Fire(hostapi::kCbQuit, nullptr).has_value());
}

TEST_F(HostKernel, TablesFollowTheRequestList) {
  const auto* table = host.TableFor(Group::XBY);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->size(), vorn::RequestList(Group::XBY).size());
  EXPECT_EQ((*table)[0], nullptr);  // the marker's slot
  // The group variable points straight at the host's table storage, so wrapper calls for XBY go
  // through this very table.
  EXPECT_EQ(vorn::GroupVariable(Group::XBY), table->data());
  const auto* qsb = host.TableFor(Group::QSB);
  ASSERT_NE(qsb, nullptr);
  EXPECT_EQ(qsb->size(), size_t(hostapi::HostTableCount(Group::QSB)));
}

TEST_F(HostKernel, UnknownFunctionAnswersAnErrorAndIsJournalled) {
  int32_t out = 0;
  // The call goes through the bound XBY table. The host implements nothing at entry 60, so it
  // answers kErrUnknownFunction and journals the call under the name "unknown".
  EXPECT_EQ(vorn::CallHost<NotAHostFunction>(int32_t(3), &out), hostapi::kErrUnknownFunction);
  ASSERT_FALSE(host.journal().empty());
  const hostsim::JournalEntry& e = host.journal().back();
  EXPECT_EQ(e.name, "unknown");
  EXPECT_EQ(e.function, NotAHostFunction::number);
  EXPECT_EQ(e.status, hostapi::kErrUnknownFunction);
  EXPECT_NE(e.note.find("XBYi entry 60"), std::string::npos) << e.note;
}

TEST_F(HostKernel, InjectedFailureAnswersTheStatusTheGivenNumberOfTimes) {
  // One injected -108 for QSB entry 18, which the two calls below reach through QSBNewFromBytes.
  // The first call fails and leaves s at 0; the second is answered normally, and CountCalls counts
  // both.
  host.InjectFailure(Group::QSB, 18, -108, 1);
  hostapi::HostString s = 0;
  EXPECT_EQ(vorn::QSBNewFromBytes("ab", 0, 2, &s), -108);
  EXPECT_EQ(s, 0u);
  EXPECT_TRUE(host.journal().back().injected);
  EXPECT_EQ(vorn::QSBNewFromBytes("ab", 0, 2, &s), 0);
  EXPECT_NE(s, 0u);
  EXPECT_EQ(vorn::QSBRelease(s), 0);
  EXPECT_EQ(host.CountCalls<hostapi::fn::QSBNewFromBytes>(), 2u);
}

TEST_F(HostKernel, InjectionReachesUnknownFunctionsToo) {
  // The injection is looked up before the unknown-function answer, so the call gets the injected 0
  // instead of kErrUnknownFunction.
  host.InjectFailure(Group::XBY, 60, 0);
  int32_t out = 0;
  EXPECT_EQ(vorn::CallHost<NotAHostFunction>(int32_t(1), &out), 0);
}

TEST_F(HostKernel, UnboundGroupAnswersWithoutReachingTheHost) {
  // The wrapper answers for itself because QSC's group variable is still null; an unchanged
  // journal size shows that the host never saw the call.
  const size_t before = host.journal().size();
  hostapi::HostString s = 0;
  EXPECT_EQ(vorn::QSCNewEmpty(&s), hostapi::kErrGroupNotBound);  // QSC was not requested
  EXPECT_EQ(host.journal().size(), before);
}

TEST_F(HostKernel, SavedStateDescribesThePluginAndItsGroups) {
  const nlohmann::json j = host.SaveState();
  EXPECT_EQ(j["hostVersion"], 9);
  EXPECT_EQ(j["plugin"]["id"], "nroV");
  EXPECT_EQ(j["plugin"]["running"], true);
  // One entry for each group the plug-in requested, with XMF, the first one requested, listed
  // first.
  ASSERT_EQ(j["groups"].size(), 3u);
  EXPECT_EQ(j["groups"][0]["group"], "XMFg");
  EXPECT_EQ(j["callbacks"], nlohmann::json::array({hostapi::kCbIdle}));
}

TEST(HostStartUp, RefusalDropsEverythingThePluginRegistered) {
  // A plain test without the fixture, so it makes its own resets at both ends; the group variables
  // and the refusal flag are process-wide statics.
  vorn::ResetGroupVariables();
  hostsim::Host host(9);
  TestPlugin::refuse = true;
  host.UseExport(&TestPlugin::Activate);
  host.Activate();
  EXPECT_EQ(host.Initialise(), hostapi::kInitRefused);
  EXPECT_FALSE(host.running());
  EXPECT_FALSE(host.HasCallback(hostapi::kCbIdle));
  EXPECT_EQ(host.TableFor(Group::XMF), nullptr);
  TestPlugin::refuse = false;
  vorn::ResetGroupVariables();
}

TEST(HostStartUp, RefusedRegistrationInstallsNothing) {
  vorn::ResetGroupVariables();
  TestPlugin::init = nullptr;
  hostsim::Host host(9);
  // A zero answer makes the low-byte check in Activate fail, so neither OnInit nor OnCodes is
  // installed and Initialise reports failure.
  host.SetRegistrationAnswer(0);
  host.UseExport(&TestPlugin::Activate);
  host.Activate();
  EXPECT_FALSE(host.registered());
  EXPECT_NE(host.Initialise(), 0);
  // No init callback was installed: it never ran, so no callback and no group came of it.
  EXPECT_EQ(TestPlugin::init, nullptr);
  EXPECT_FALSE(host.running());
  EXPECT_TRUE(host.CallbackCodesInOrder().empty());
  EXPECT_EQ(vorn::GroupVariable(Group::XMF), nullptr);
  vorn::ResetGroupVariables();
}

TEST(HostStartUp, RefusedGroupLeavesTheVariableEmpty) {
  vorn::ResetGroupVariables();
  hostsim::Host host(9);
  // Only XBY is refused; XMF is requested in the same OnInit and still gets bound.
  host.RefuseGroup(Group::XBY, -50);
  host.UseExport(&TestPlugin::Activate);
  host.Activate();
  host.Initialise();
  EXPECT_EQ(vorn::GroupVariable(Group::XBY), nullptr);
  EXPECT_NE(vorn::GroupVariable(Group::XMF), nullptr);
  vorn::ResetGroupVariables();
}

TEST(HostModules, LoadsTheDeliverablesThroughTheirExport) {
  for (const char* name : {"Vorn9v6.so", "Vorn8v6.so"}) {
    hostsim::Host host(9);
    std::string error;
    EXPECT_TRUE(host.LoadModule((vorn::test::ModuleDir() / name).string(), &error)) << error;
    EXPECT_TRUE(host.hasExport());
  }
}

TEST(HostModules, ReportsAModuleWithoutTheExportAndAMissingModule) {
  hostsim::Host host(9);
  std::string error;
  // The platform library loads but lacks the export; the missing path fails earlier with "cannot
  // load", and after both failures the host holds no export.
  EXPECT_FALSE(host.LoadModule(vorn::test::PlatformLibrary().string(), &error));
  EXPECT_NE(error.find("has no export XTActivateCallback"), std::string::npos) << error;
  EXPECT_FALSE(host.LoadModule("/nonexistent/Vorn9v6.so", &error));
  EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
  EXPECT_FALSE(host.hasExport());
}

}  // namespace
