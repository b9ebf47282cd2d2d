// The stand-in host of each version: it answers only the request codes of its own version, and
// a function its version does not have (a newer host's entry) answers an error status through
// a journalled stub, whatever the list that named it.
#include <gtest/gtest.h>

#include "Public/HostWrappers.h"
#include "hostsim/Host.h"

namespace {

using hostapi::Group;

// A function of the asset group that only host 9 has (its entry 80 is past the host-8 list).
struct Host9OnlyFunction {
  static constexpr Group group = Group::XAT;
  static constexpr int host9Entry = 80;
  static constexpr uint32_t number = hostapi::FunctionNumber(Group::XAT, 80);
  static constexpr const char* name = "Host9OnlyFunction";
  using Signature = int32_t(int32_t, int32_t*);
};

int32_t AnswerSeven(int32_t, int32_t* out) {
  if (out != nullptr) *out = 7;
  return 0;
}

// A plug-in that asks for one group under the given code with a list of two functions: the
// host-9 asset function above and the asset count (entry 6, on both hosts).
struct ListPlugin {
  static inline uint32_t code = 0;
  static inline uint32_t list[3] = {hostapi::kFuncGroupMarker, Host9OnlyFunction::number,
                                    hostapi::fn::XTCountAssets::number};
  static inline hostapi::GroupTable table = nullptr;
  static inline int32_t answer = 0;
  static int32_t OnInit(hostapi::InitRecord* r) {
    answer = r->RequestFuncGroup(code, &table, list, 3);
    return 0;
  }
  static int32_t Activate(hostapi::ActivationRecord* a) {
    if ((a->RegisterXTension(hostapi::FourCC('n', 'r', 'o', 'V'), 0, 11, 0x40C60014, 0) & 0xFF) != 0)
      a->InstallInitCallback(&OnInit, 5, 200, 0);
    return 0;
  }
};

struct VersionCase {
  int host;     // the stand-in's version
  int request;  // the version whose request code the plug-in uses
  int32_t requestAnswer;
  int32_t host9OnlyAnswer;  // what the host-9 function answers through the table
};

class HostVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(HostVersions, AnswerOnlyTheirOwnCodesAndFunctions) {
  const VersionCase& c = GetParam();
  hostsim::Host host(c.host);
  host.Implement<Host9OnlyFunction>(&AnswerSeven);
  ListPlugin::code = hostapi::GroupCode(Group::XAT, c.request);
  ListPlugin::table = nullptr;
  host.UseExport(&ListPlugin::Activate);
  ASSERT_EQ(host.Activate(), 0);
  ASSERT_EQ(host.Initialise(), 0);
  EXPECT_EQ(ListPlugin::answer, c.requestAnswer);
  if (c.requestAnswer != 0) {
    EXPECT_EQ(ListPlugin::table, nullptr);
    return;
  }
  ASSERT_NE(ListPlugin::table, nullptr);
  int32_t out = 0;
  const auto fn = reinterpret_cast<Host9OnlyFunction::Signature*>(ListPlugin::table[1]);
  EXPECT_EQ(fn(1, &out), c.host9OnlyAnswer);
  const hostsim::JournalEntry& e = host.journal().back();
  EXPECT_EQ(e.function, Host9OnlyFunction::number);
  if (c.host9OnlyAnswer != 0) {
    EXPECT_EQ(out, 0);
    EXPECT_EQ(e.name, "unknown");
    EXPECT_NE(e.note.find("XATb entry 80 (host-9 numbering) is not a function of this host"), std::string::npos)
        << e.note;
  } else {
    EXPECT_EQ(out, 7);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostVersions,
    ::testing::Values(VersionCase{9, 9, 0, 0}, VersionCase{8, 8, 0, hostapi::kErrUnknownFunction},
                      VersionCase{8, 9, hostapi::kErrGroupUnknown, 0}, VersionCase{9, 8, hostapi::kErrGroupUnknown, 0}),
    [](const ::testing::TestParamInfo<VersionCase>& p) {
      return "Host" + std::to_string(p.param.host) + "Code" + std::to_string(p.param.request);
    });

}  // namespace
