// The whole conversion (host-9 build) of a closed outline too thin to widen by its stroke.
#include "items/ThinOutline.h"

namespace vorn::test {
namespace {

TEST_F(ThinOutlineConversion, AClosedOutlineTooThinToWidenByItsStrokeIsConvertedAsItIs) { ConvertAndCheck(); }

}  // namespace
}  // namespace vorn::test
