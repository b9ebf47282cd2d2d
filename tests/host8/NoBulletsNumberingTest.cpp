// The host-8 build's numbering operations: the look-ups find nothing and no operation reaches
// the host, whatever it is given.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/Vorn_CreateObject/BulletsNumbering.h"
#include "support/BoundHost.h"

namespace vorn::test {
namespace {

TEST(Host8Numbering, LookUpsFindNothingAndNothingReachesTheHost) {
  BoundHost host;
  ConversionContext ctx;
  // Clearing the journal means the emptiness check at the end counts only calls made by the
  // operations below.
  host->ClearJournal();
  // Starting the id at 5 makes it visible that each look-up writes -1 through its out parameter.
  int32_t id = 5;
  EXPECT_EQ(BnAssetIdOfRecord(&ctx, 0, kBnNumberingKind), -1);
  EXPECT_EQ(FindAssetIdByName(&ctx, &id, 1, kBnOutlineKind), -1);
  EXPECT_EQ(id, -1);
  id = 5;
  EXPECT_EQ(FindAssetIdByTextRec(&ctx, &id, nullptr, kBnNumberingKind), -1);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(FindNumberingRecordIndex(&ctx, 3), -1);
  EXPECT_EQ(OutlineFirstNumbering(&ctx, 3), -1);
  EXPECT_EQ(NumberingRecordAt(&ctx, 0), nullptr);
  TextAttrBlock block{};
  // A numbered list type is a block that would need numbering, so an unchanged paragraph shows the
  // operations really do nothing.
  block.listType = kListNumbered;
  HostParaRecord para{};
  // The copy lets the paragraph be compared byte by byte after all three operations.
  const HostParaRecord before = para;
  ApplyParagraphNumbering(&ctx, 7, 1, &block, &para);
  EXPECT_EQ(EnsureNumberingStyle(&ctx, nullptr, &block, &para), 0);
  NumberingStyleRecord record{};
  AddNumberingStyle(&ctx, &record, true);
  EXPECT_EQ(std::memcmp(&para, &before, sizeof para), 0);
  // The numbering styles handle has to stay empty even after AddNumberingStyle is called.
  EXPECT_EQ(ctx.numbering.numberingStyles, MemHandle{});
  EXPECT_TRUE(host->journal().empty());
}

}  // namespace
}  // namespace vorn::test
