// Swatch objects of arbitrary bytes: the decoder, "Colors" and the colour-id look-up read only
// inside their data, make no endless work and leave nothing allocated (the sanitizer build runs
// this too).
#include <random>

#include "colors/SwatchFixture.h"

namespace vorn::test {
namespace {

constexpr int32_t kSwatchAttrs[] = {7949, 21765, 7952, 7937, 7945, 8020, 7972, 279, 7984, 21763};
constexpr int32_t kClasses[] = {kColorClassId, kGradientClassId, kNoneClassId, kSmoothShadeClassId,
                                kInkClassId};
constexpr int kDocuments = 150;

// Attribute data: random bytes, or a plausible header (a colour space, a count) followed by them.
FixtureData RandomData(std::mt19937& random, int32_t id) {
  FixtureData d;
  std::uniform_int_distribution<int> coin(0, 3);
  if (id == 7937 && coin(random) != 0)
    d.I32(std::uniform_int_distribution<int>(4, 10)(random)).I16(int16_t(random()));
  if ((id == 7945 || id == 21763) && coin(random) != 0) d.I16(int16_t(random() % 8)).I16(0);
  std::vector<uint8_t> bytes(size_t(std::uniform_int_distribution<int>(0, 80)(random)));
  for (uint8_t& b : bytes) b = uint8_t(random());
  if (id == 7937 && coin(random) == 0) {
    for (int i = 0; i < 4; ++i) d.F64(std::uniform_real_distribution<double>(-3, 3)(random));
  }
  return d.Bytes(bytes);
}

SwatchDocument RandomDocument(std::mt19937& random) {
  SwatchDocument d;
  std::vector<int32_t> uids;
  const int objects = std::uniform_int_distribution<int>(1, 12)(random);
  for (int i = 0; i < objects; ++i) {
    const int32_t uid = 100 + i;
    FixtureObject& o = d.Add(uid, kClasses[random() % std::size(kClasses)]);
    const int attrs = std::uniform_int_distribution<int>(0, 6)(random);
    for (int a = 0; a < attrs; ++a) {
      const int32_t id = kSwatchAttrs[random() % std::size(kSwatchAttrs)];
      o.Attr(id, RandomData(random, id));
    }
    uids.push_back(random() % 5 == 0 ? uid + 50 : uid);
  }
  d.List(uids);
  d.Inks({100, 101});
  return d;
}

TEST_F(ColorsTest, ArbitrarySwatchBytesAreReadSafely) {
  std::mt19937 random(20261214);
  int coloured = 0, damaged = 0;
  for (int n = 0; n < kDocuments; ++n) {
    SwatchDocument d = RandomDocument(random);
    ConversionContext& ctx = Build(d);
    for (int32_t id = 0; id < 130; ++id) {
      SwatchRecord out{};
      FindSwatchById(&ctx, &out, id);
      EXPECT_GE(out.hostColorIndex, -3) << "document " << n << " id " << id;
    }
    for (const SwatchRecord& s : Records(ctx.recordArrays.swatches)) {
      EXPECT_LE(MemHandleCount(s.inks), 1024);
      EXPECT_GE(s.hostColorIndex, -3);
      coloured += s.colorKind != kColorKindNone ? 1 : 0;
    }
    damaged += ctx.problems.damaged ? 1 : 0;
    CloseProgress();
    FreeDocumentModel(&ctx);
  }
  // The bytes reach the decoders' paths: colours decode, and damage is noticed.
  EXPECT_GT(coloured, kDocuments / 4);
  EXPECT_GT(damaged, kDocuments / 4);
}

}  // namespace
}  // namespace vorn::test
