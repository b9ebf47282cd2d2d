// The stand-in host's colour lists, reached through the plug-in's tables: a real host's answers
// to good and bad ids, names and descriptions.
#include <gtest/gtest.h>

#include <cstring>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace {

using namespace hostapi;

// Wraps a UTF-16 literal, measured to its terminator, in a new host string; the caller releases it
// with QSBRelease.
HostString Str(const char16_t* s) {
  HostString h = 0;
  vorn::QSBNewFromUnits(s, 0, int32_t(std::char_traits<char16_t>::length(s)), &h);
  return h;
}

class HostColors : public ::testing::Test {
 protected:
  // Opens a document on a page setup of 612 kFixedOne a side, then releases the setup. The
  // document's id, not its handle, keys the colour list.
  void SetUp() override {
    hostsim::PageSetup setup;
    setup.width = setup.height = 612 * kFixedOne;
    const int32_t id = h->documents().AddSetup(setup);
    const HostString name = Str(u"Doc.qxp");
    int32_t doc = 0;
    ASSERT_EQ(vorn::XTNewDocument(name, &doc), 0);
    vorn::QSBRelease(name);
    h->documents().ReleaseSetup(id);
    documentId = vorn::XTDocumentIdOf(doc);
    list = vorn::XTGetColorList(documentId);
    ASSERT_NE(list, 0);
  }
  // Reads the host's list directly, for checks the plug-in calls do not offer.
  hostsim::ColorList& Colors() { return h->documents().DocumentById(documentId)->colors; }

  // A new colour with a name, or the status of the naming.
  int32_t Named(const char16_t* name, int32_t* index) {
    EXPECT_EQ(vorn::XTNewColor(list, 0, index), 0);
    const HostString s = Str(name);
    const int32_t status = vorn::XTSetColorName(list, *index, 0, s);
    vorn::QSBRelease(s);
    return status;
  }

  vorn::test::BoundHost h;
  int32_t documentId = 0;
  int32_t list = 0;
};

TEST_F(HostColors, ANewDocumentHasTheBuiltInAndDefaultColours) {
  std::vector<int32_t> walk;
  // A new document walks through indices 0 to 8 in order, and the walk ends at kNoColor.
  for (int32_t i = vorn::XTFirstColor(list, 16); i != kNoColor; i = vorn::XTNextColor(list, 16, i))
    walk.push_back(i);
  EXPECT_EQ(walk, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(vorn::XTColorHasProperty(list, 0, kColorPropertyBuiltIn), 1);
  EXPECT_EQ(vorn::XTColorHasProperty(list, 0, kColorPropertyDeletable), 0);
  EXPECT_EQ(vorn::XTColorHasProperty(list, 2, kColorPropertyDeletable), 1);
  EXPECT_EQ(vorn::XTColorHasProperty(list, 2, 999), kErrBadParam);
  // White is built in and cannot be deleted; index 2 can.
  EXPECT_EQ(vorn::XTDeleteColor(list, kColorWhite), kErrBadParam);
  EXPECT_EQ(vorn::XTDeleteColor(list, 2), 0);
  EXPECT_EQ(vorn::XTNextColor(list, 16, 1), 3) << "the walk goes on past a deleted colour";
  // An index already deleted is refused as an unknown id.
  EXPECT_EQ(vorn::XTDeleteColor(list, 2), kErrBadId);
}

TEST_F(HostColors, BadListsAndIndicesAreRefused) {
  // Bad lists and indices answer with kErrBadId, or with 0 or kNoColor from calls that return an
  // index. Missing pointers give kErrBadParam.
  EXPECT_EQ(vorn::XTGetColorList(999), 0);
  int32_t index = 0;
  EXPECT_EQ(vorn::XTNewColor(list + 77, 0, &index), kErrBadId);
  EXPECT_EQ(vorn::XTNewColor(list, 0, nullptr), kErrBadParam);
  EXPECT_EQ(vorn::XTFirstColor(list + 77, 16), kNoColor);
  EXPECT_EQ(vorn::XTSetColorMark(list, 4242, 1), kErrBadId);
  EXPECT_EQ(vorn::XTSetColorSpot(list, -1, 1, 1), kErrBadId);
  EXPECT_EQ(vorn::XTColorHasProperty(list, 40000, kColorPropertyBuiltIn), kErrBadId);
  EXPECT_EQ(vorn::XTSetColorName(list, 3, 0, 0xFFFFu), kErrBadId);
  EXPECT_EQ(vorn::XTAddColorInk(list, nullptr), kErrBadParam);
}

TEST_F(HostColors, NamesAreUniqueWhateverTheirCase) {
  int32_t gold = 0, other = 0;
  ASSERT_EQ(Named(u"Gold", &gold), 0);
  // Names clash whatever their case, and built-in names count too.
  EXPECT_EQ(Named(u"GOLD", &other), kErrNameInUse);
  EXPECT_EQ(Named(u"black", &other), kErrNameInUse) << "the built-in Black has the name";
  // An empty name is refused as a parameter, not as a name in use.
  EXPECT_EQ(Named(u"", &other), kErrBadParam);
  EXPECT_EQ(Named(u"Gold 2", &other), 0);
  const HostString exact = Str(u"Gold"), folded = Str(u"gold");
  // With 1 the lookup matches case exactly; with 0 it folds case, so "gold" finds Gold.
  EXPECT_EQ(vorn::XTFindColorByName(list, exact, 1), gold);
  EXPECT_EQ(vorn::XTFindColorByName(list, folded, 1), kNoColor);
  EXPECT_EQ(vorn::XTFindColorByName(list, folded, 0), gold);
  vorn::QSBRelease(exact);
  vorn::QSBRelease(folded);
  const HostString white = Str(u"Paper");
  EXPECT_EQ(vorn::XTSetColorName(list, kColorWhite, 0, white), kErrBadParam)
      << "built-in colours keep their names";
  vorn::QSBRelease(white);
}

TEST_F(HostColors, ARenamedOrDeletedColourFreesItsName) {
  int32_t teal = 0, other = 0;
  ASSERT_EQ(Named(u"Teal", &teal), 0);
  const HostString renamed = Str(u"Petrol");
  ASSERT_EQ(vorn::XTSetColorName(list, teal, 0, renamed), 0);
  vorn::QSBRelease(renamed);
  EXPECT_EQ(Named(u"TEAL", &other), 0) << "the old name is free again";
  // The second argument to FindByName asks for an exact case match when true.
  EXPECT_EQ(Colors().FindByName(u"petrol", false), teal);
  EXPECT_EQ(Colors().FindByName(u"Teal", true), kNoColor);
  EXPECT_EQ(Colors().FindByName(u"TEAL", true), other);
  const HostString same = Str(u"PETROL");
  EXPECT_EQ(vorn::XTSetColorName(list, teal, 0, same), 0) << "a colour may take its own name in another case";
  vorn::QSBRelease(same);
  EXPECT_EQ(Colors().FindByName(u"PETROL", true), teal);
  EXPECT_EQ(Colors().FindByName(u"Red", true), 2);
  // Deleting the default colour at index 2 frees the name Red.
  ASSERT_EQ(vorn::XTDeleteColor(list, 2), 0);
  EXPECT_EQ(Colors().FindByName(u"Red", true), kNoColor);
  EXPECT_EQ(Named(u"red", &other), 0) << "the deleted default's name is free";
}

TEST_F(HostColors, DescriptionsSpotsMarksAndInks) {
  int32_t ink = 0, mix = 0;
  ASSERT_EQ(Named(u"Spot Red", &ink), 0);
  char buffer[kColorDescriptionSize];
  EXPECT_EQ(vorn::XTMakeColorDescription(0u, 1, 2, 3, 4, "", buffer), kErrBadParam) << "no such model";
  // 70000 is above the 65535 that is accepted below, so this component is refused.
  EXPECT_EQ(vorn::XTMakeColorDescription(kModelCMYK, 70000, 0, 0, 0, "", buffer), kErrBadParam);
  ASSERT_EQ(
      vorn::XTMakeColorDescription(ColorModelTag('P', 'n', 'C', 'o'), 0, 65535, 65535, 0, "NAM=185", buffer),
      0);
  EXPECT_EQ(vorn::XTSetColorDescription(list, ink, 1, kModelCMYK, buffer), kErrBadParam) << "another model";
  ASSERT_EQ(vorn::XTSetColorDescription(list, ink, 1, ColorModelTag('P', 'n', 'C', 'o'), buffer), 0);
  EXPECT_EQ(vorn::XTSetColorSpot(list, ink, 1, 1), 0);
  // The built-in Black cannot become a spot colour.
  EXPECT_EQ(vorn::XTSetColorSpot(list, kColorBlack, 1, 1), kErrBadParam);
  // Mark value 7 is refused, while kColorMarkMultiInk is accepted.
  EXPECT_EQ(vorn::XTSetColorMark(list, ink, 7), kErrBadParam);
  ASSERT_EQ(Named(u"Mix", &mix), 0);
  EXPECT_EQ(vorn::XTSetColorMark(list, mix, kColorMarkMultiInk), 0);
  // Each record gives the mixed colour, the ink colour and a share where 65536 is 100 %. So 32768
  // is saved as 50 %.
  const HostColorInkRecord cyan{int16_t(mix), int16_t(kColorCyan), 32768, {}};
  const HostColorInkRecord red{int16_t(mix), int16_t(ink), 65536, {}};
  const HostColorInkRecord self{int16_t(mix), int16_t(mix), 65536, {}};
  const HostColorInkRecord missing{int16_t(mix), 4000, 65536, {}};
  EXPECT_EQ(vorn::XTAddColorInk(list, &cyan), 0);
  EXPECT_EQ(vorn::XTAddColorInk(list, &red), 0);
  // A colour cannot be its own ink, and an unknown ink colour is an unknown id.
  EXPECT_EQ(vorn::XTAddColorInk(list, &self), kErrBadParam);
  EXPECT_EQ(vorn::XTAddColorInk(list, &missing), kErrBadId);
  EXPECT_EQ(vorn::XTColorHasProperty(list, mix, kColorPropertyMultiInk), 1);

  const nlohmann::json saved = Colors().Json();
  // The two colours made in this test come last, in the order they were made.
  const nlohmann::json& spot = saved[saved.size() - 2];
  EXPECT_EQ(spot["name"], "Spot Red");
  EXPECT_EQ(spot["model"], "CMYK");
  EXPECT_EQ(spot["spot"], true);
  // Components of 65535 are saved as 100 %.
  EXPECT_EQ(spot["values"], (nlohmann::json{0.0, 100.0, 100.0, 0.0}));
  // The model tag's four characters become the library name, and the NAM= field becomes the
  // colour.
  EXPECT_EQ(spot["library"], (nlohmann::json{{"name", "PnCo"}, {"color", "185"}}));
  const nlohmann::json& multi = saved.back();
  EXPECT_EQ(multi["model"], "multiInk");
  EXPECT_EQ(multi["inks"], (nlohmann::json{{{"color", "Cyan"}, {"percent", 50.0}},
                                           {{"color", "Spot Red"}, {"percent", 100.0}}}));
}

TEST_F(HostColors, NamedProcessColoursAreTheBuiltInOnes) {
  // The lookup matches "magenta" in any case in CMYK and finds nothing for another name or model.
  // The built-in colour index is the answer.
  const int32_t magenta = vorn::XTFindNamedColor(kModelCMYK, "magenta", 0);
  EXPECT_GT(magenta, 0);
  EXPECT_EQ(vorn::XTColorOfNamedColor(list, kModelCMYK, magenta, 1), kColorMagenta);
  EXPECT_EQ(vorn::XTFindNamedColor(kModelCMYK, "Process Magenta", 0), 0);
  EXPECT_EQ(vorn::XTFindNamedColor(kModelRGB, "Magenta", 0), 0);
  EXPECT_EQ(vorn::XTColorOfNamedColor(list, kModelCMYK, 0, 1), kNoColor);
  // Named ids 0 and 99 map to no colour.
  EXPECT_EQ(vorn::XTColorOfNamedColor(list, kModelCMYK, 99, 1), kNoColor);
}

}  // namespace
