// A stand-in host with every group bound into the plug-in's group variables, as start-up would
// bind them, beside the log folder of the logging tests.
#pragma once

#include <gtest/gtest.h>

#include "Public/QuarkFuncGroups.h"
#include "hostsim/Host.h"
#include "support/BoundHost.h"
#include "support/TestSupport.h"
#include "tests/logging/LogFixture.h"

namespace vorn::test {

class BoundHostTest : public LogFolderTest {
 protected:
  BoundHost bound_;
  hostsim::Host& host_ = bound_.host();
  ScriptedAnswerer answerer_;
};

}  // namespace vorn::test
