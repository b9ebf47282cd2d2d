// Helpers of the drawing tests.
#pragma once

#include <memory>

#include "support/KVRef.h"

namespace vorn::drawingtest {

using test::Hold;
using test::Ref;
using test::Releaser;

}  // namespace vorn::drawingtest
