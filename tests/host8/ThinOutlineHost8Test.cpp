// The whole conversion with the host-8 build of a closed outline too thin to widen by its stroke.
#include "items/ThinOutline.h"

namespace vorn::test {
namespace {

class ThinOutlineHost8 : public ReadDriverTest {};

TEST_F(ThinOutlineHost8, AClosedOutlineTooThinToWidenByItsStrokeIsConvertedAsItIs) {
  int16_t status = -1;
  Convert(ThinClosedOutlineDocument(), &status);
  EXPECT_EQ(status, 0);
  ExpectThinOutlineKept(host_->host().SaveState()["documents"][0]);
}

}  // namespace
}  // namespace vorn::test
