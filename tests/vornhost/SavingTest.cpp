// The names of saved documents: the n-th document of a name in a run gets a number before the
// name's extension.
#include <gtest/gtest.h>

#include "tools/vornhost/Saving.h"

namespace {

struct NameCase {
  const char* document;
  int n;
  const char* file;
};

class SavedNames : public testing::TestWithParam<NameCase> {};

TEST_P(SavedNames, NumberTheNameBeforeItsExtension) {
  EXPECT_EQ(vornhost::SavedFileName(GetParam().document, GetParam().n), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Table, SavedNames,
                         testing::Values(NameCase{"Brochure.qxp", 1, "Brochure.qxp.json"},
                                         NameCase{"Brochure.qxp", 2, "Brochure-2.qxp.json"},
                                         NameCase{"Brochure.v2.qxp", 3, "Brochure.v2-3.qxp.json"},
                                         NameCase{"Brochure", 2, "Brochure-2.json"},
                                         NameCase{".qxp", 2, ".qxp-2.json"}));

}  // namespace
