// Menus, palettes, commands and documents of the stand-in host, reached through the plug-in's
// tables.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"
#include "support/TestSupport.h"

namespace {

using hostapi::Fixed;

// Makes a host string from the bytes of a C string, its length taken with strlen so the terminator
// is left out. The status of QSBNewFromBytes is not checked, and each caller releases the string
// with QSBRelease.
hostapi::HostString Str(const char* s) {
  hostapi::HostString h = 0;
  vorn::QSBNewFromBytes(s, 0, int32_t(std::strlen(s)), &h);
  return h;
}

// Finding or making a menu by the same name twice must answer the same menu, and two new item ids
// must differ. Attaching a submenu to an item id the menu does not hold is refused with kErrBadId.
// The saved application state must then show the menu in the menu bar, with its first item naming
// the submenu.
TEST(HostMenus, BuildsAMenuWithASubmenuAndChoosesItsItem) {
  vorn::test::BoundHost h;
  const hostapi::HostString name = Str("Corvenal");
  int32_t menu = 0, inserted = 0, submenu = 0;
  ASSERT_EQ(vorn::XTFindOrMakeMenu(&menu, name), 0);
  int32_t again = 0;
  ASSERT_EQ(vorn::XTFindOrMakeMenu(&again, name), 0);
  EXPECT_EQ(again, menu);  // found, not made twice
  ASSERT_EQ(vorn::XTInsertMenu(menu, name, -1, &inserted), 0);
  int16_t product = 0, convert = 0;
  ASSERT_EQ(vorn::XTNewMenuItemId(&product), 0);
  ASSERT_EQ(vorn::XTNewMenuItemId(&convert), 0);
  EXPECT_NE(product, convert);
  const hostapi::HostString vorn = Str("Vorn"), text = Str("Convert");
  ASSERT_EQ(vorn::XTAppendMenuItem(menu, product, vorn), 0);
  ASSERT_EQ(vorn::XTNewSubmenu(&submenu), 0);
  ASSERT_EQ(vorn::XTAppendMenuItem(submenu, convert, text), 0);
  ASSERT_EQ(vorn::XTAttachSubmenu(menu, product, submenu), 0);
  EXPECT_EQ(vorn::XTAttachSubmenu(menu, int16_t(999), submenu), hostapi::kErrBadId);
  // The strings are released before the later checks, which still find the menu by its saved name
  // "Corvenal", so the host must keep the name past the release.
  for (auto s : {name, vorn, text}) vorn::QSBRelease(s);

  // Starts at 9, a value the call never answers, so the check shows the flag was written rather
  // than left alone.
  uint8_t enabled = 9;
  ASSERT_EQ(vorn::XTIsMenuItemEnabled(submenu, convert, &enabled), 0);
  EXPECT_EQ(enabled, 1);
  ASSERT_EQ(vorn::XTDisableMenuItem(submenu, convert), 0);
  // ChooseMenuItem finds the item by its text; while it is disabled it must answer false. The item
  // is enabled again before the state is saved.
  EXPECT_FALSE(h->ChooseMenuItem(u"Convert"));  // disabled items cannot be chosen
  ASSERT_EQ(vorn::XTEnableMenuItem(submenu, convert), 0);
  const nlohmann::json state = h->SaveState()["application"]["menus"];
  bool found = false;
  for (const auto& m : state)
    if (m["name"] == "Corvenal") found = m["inMenuBar"] == true && m["items"][0]["submenu"] == submenu;
  EXPECT_TRUE(found) << state.dump();
}

// After both palettes are given state 2, palette 0 reads as hidden. The two host commands bring
// both back, and the host records the commands in the order they were done.
TEST(HostPalettes, HideDuringABatchAndComeBackByCommand) {
  vorn::test::BoundHost h;
  hostapi::HostWindowRef first = nullptr, second = nullptr;
  ASSERT_EQ(vorn::XTGetFirstPalette(&first), 0);
  ASSERT_EQ(vorn::XTGetSecondPalette(&second), 0);
  ASSERT_NE(first, second);
  EXPECT_EQ(vorn::XTSetPaletteState(first, 2), 0);
  EXPECT_EQ(vorn::XTSetPaletteState(second, 2), 0);
  EXPECT_FALSE(h->app().paletteVisible(0));
  EXPECT_EQ(vorn::XTDoHostCommand(3110), 0);
  EXPECT_EQ(vorn::XTDoHostCommand(3114), 0);
  EXPECT_TRUE(h->app().paletteVisible(0));
  EXPECT_TRUE(h->app().paletteVisible(1));
  EXPECT_EQ(h->app().commands, (std::vector<int32_t>{3110, 3114}));
}

TEST(HostDocuments, DocumentWithOneLayoutFromASetup) {
  vorn::test::BoundHost h;
  const Fixed margins[4] = {};
  int32_t setup = 0;
  // Fixed values carry 65536 per point, so these are 792 and 612 points and a 12-point value. The
  // first two come back as pageHeight 792.0 and pageWidth 612.0 in the saved layout.
  ASSERT_EQ(vorn::XTNewDocumentSetup(Fixed(792 * 65536), Fixed(612 * 65536), margins, uint8_t(1), int16_t(1),
                                     Fixed(12 * 65536), 0, 1, 0, &setup),
            0);
  const hostapi::HostString docName = Str("Brochure.final.qxp"), layoutName = Str("Layout 1");
  int32_t doc = 0, layout = 0;
  ASSERT_EQ(vorn::XTNewDocument(docName, &doc), 0);
  ASSERT_EQ(vorn::XTNewLayout(doc, layoutName, hostapi::FourCC('X', 'D', 'O', 'C'), setup, &layout), 0);
  // The setup is released as soon as the layout exists; the document and layout stay in use after
  // that.
  EXPECT_EQ(vorn::XTReleaseDocumentSetup(setup), 0);
  vorn::QSBRelease(docName);
  vorn::QSBRelease(layoutName);

  // A layout and its document answer the same document id, and that id maps back to the document
  // reference. The document just made is also the current one.
  const int32_t id = vorn::XTDocumentIdOf(layout);
  EXPECT_EQ(vorn::XTDocumentIdOf(doc), id);
  EXPECT_EQ(vorn::XTDocumentRefOfId(id), doc);
  EXPECT_EQ(vorn::XTCurrentDocumentId(), id);
  int32_t layoutOf = 0;
  ASSERT_EQ(vorn::XTLayoutOfDocument(doc, &layoutOf), 0);
  EXPECT_EQ(layoutOf, layout);
  hostapi::HostWindowRef window = nullptr;
  ASSERT_EQ(vorn::XTCurrentDocumentWindow(&window), 0);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(window->nativeWindow, 0u);
  EXPECT_NE(vorn::XTAssetSpaceOf(doc), 0);
  EXPECT_EQ(vorn::XTSetMeasurementUnits(doc, uint8_t(2), uint8_t(1)), 0);
  // 33 * 65536 / 100 is 21626 in integer arithmetic, which is 0.32998 of a point unit. The saved
  // offset reads that times 100, about 32.998, which is why it is checked to within 0.01 rather
  // than for equality.
  EXPECT_EQ(vorn::XTSetSuperscript(doc, Fixed(33 * 65536 / 100), Fixed(58 * 65536 / 100), Fixed(58 * 65536 / 100)), 0);

  const nlohmann::json d = h->SaveState()["documents"][0];
  EXPECT_EQ(d["name"], "Brochure.final.qxp");
  EXPECT_EQ(d["layouts"][0]["name"], "Layout 1");
  EXPECT_EQ(d["layouts"][0]["type"], "XDOC");
  EXPECT_EQ(d["layouts"][0]["pageWidth"], 612.0);
  EXPECT_EQ(d["layouts"][0]["pageHeight"], 792.0);
  EXPECT_EQ(d["layouts"][0]["facingPages"], true);
  EXPECT_EQ(d["preferences"]["measurementUnits"]["horizontal"], "agates");  // the host's unit 2
  EXPECT_EQ(d["preferences"]["measurementUnits"]["vertical"], "millimeters");
  EXPECT_NEAR(d["preferences"]["superscript"]["offset"].get<double>(), 33.0, 0.01);
}

// A US Letter document with its one layout; answers the document, *layout its layout.
int32_t LetterDocument(const char* name, int32_t* layout) {
  // This is the same setup as in DocumentWithOneLayoutFromASetup, but with 0 in place of 1 as the
  // fourth argument. Failures are reported with EXPECT rather than ASSERT, because gtest's ASSERT
  // macros can only return from a void function.
  const Fixed margins[4] = {};
  int32_t setup = 0, doc = 0;
  EXPECT_EQ(vorn::XTNewDocumentSetup(Fixed(792 * 65536), Fixed(612 * 65536), margins, uint8_t(0), int16_t(1),
                                     Fixed(12 * 65536), 0, 1, 0, &setup),
            0);
  const hostapi::HostString docName = Str(name), layoutName = Str("Layout 1");
  EXPECT_EQ(vorn::XTNewDocument(docName, &doc), 0);
  EXPECT_EQ(vorn::XTNewLayout(doc, layoutName, hostapi::FourCC('X', 'D', 'O', 'C'), setup, layout), 0);
  // The status of the release is not checked here.
  vorn::XTReleaseDocumentSetup(setup);
  vorn::QSBRelease(docName);
  vorn::QSBRelease(layoutName);
  return doc;
}

// Every preference the host keeps, as a conversion sets them.
void SetEveryPreference(int32_t doc, int32_t layout) {
  EXPECT_EQ(vorn::XTSetAutoPageInsertion(doc, uint8_t(0)), 0);
  EXPECT_EQ(vorn::XTSetAutoSaveInterval(doc, 0), 0);
  EXPECT_EQ(vorn::XTSetLigatures(doc, uint8_t(1)), 0);
  EXPECT_EQ(vorn::XTSetMeasurementUnits(doc, uint8_t(3), uint8_t(4)), 0);
  EXPECT_EQ(vorn::XTSetSuperscript(doc, Fixed(0x553F), Fixed(0x10000), Fixed(0x10000)), 0);
  EXPECT_EQ(vorn::XTSetSubscript(doc, Fixed(0x553F), Fixed(0x10000), Fixed(0x10000)), 0);
  EXPECT_EQ(vorn::XTSetSmallCaps(doc, Fixed(0xB333), Fixed(0xB333)), 0);
  // The layout-level setters take the layout reference.
  // PreferenceValuesOutsideTheirRangeAreRefused shows that XTSetShowInvisibles refuses a document
  // reference.
  EXPECT_EQ(vorn::XTSetKeepMasterItemChanges(layout, uint8_t(1)), 0);
  // The value 7 is saved as showInvisibles true, so any non-zero value reads as on.
  EXPECT_EQ(vorn::XTSetShowInvisibles(layout, uint8_t(7)), 0);
  EXPECT_EQ(vorn::XTSetGridsShown(layout, uint8_t(0), uint8_t(1)), 0);
  EXPECT_EQ(vorn::XTSetBaselineGridIncrement(doc, Fixed(12 * 65536)), 0);
  EXPECT_EQ(vorn::XTSetBaselineGridStart(doc, Fixed(36 * 65536)), 0);
}

// Every object key of a saved document, with its path.
void CollectKeys(const nlohmann::json& j, const std::string& path, std::vector<std::string>* keys) {
  // Recurses through objects and arrays. Array elements add their index to the path but push no
  // key, so only object member names are collected, each with its full path. For example,
  // {"a":[{"b":1}]} gives "/a" and "/a/0/b".
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      keys->push_back(path + "/" + key);
      CollectKeys(value, path + "/" + key, keys);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CollectKeys(j[i], path + "/" + std::to_string(i), keys);
  }
}

TEST(HostDocuments, PreferencesAreSavedUnderWhatTheyMean) {
  vorn::test::BoundHost h;
  int32_t layout = 0;
  const int32_t doc = LetterDocument("Letter.qxp", &layout);
  SetEveryPreference(doc, layout);
  const nlohmann::json d = h->documents().DocumentJson(*h->documents().DocumentByRef(doc));
  // Each raw setting comes back as a name or a unit: page insertion 0 is saved as "off", and units
  // 3 and 4 as picas and points.
  EXPECT_EQ(d["preferences"]["autoPageInsertion"], "off");
  EXPECT_EQ(d["preferences"]["autoSaveMinutes"], 0);
  EXPECT_EQ(d["preferences"]["ligatures"], true);
  EXPECT_EQ(d["preferences"]["measurementUnits"], nlohmann::json({{"horizontal", "picas"}, {"vertical", "points"}}));
  EXPECT_EQ(d["preferences"]["baselineGridIncrement"], 12.0);
  EXPECT_EQ(d["preferences"]["baselineGridStart"], 36.0);
  EXPECT_EQ(d["layouts"][0]["preferences"], nlohmann::json({{"keepMasterItemChanges", true},
                                                            {"showInvisibles", true},
                                                            {"baselineGridShown", false},
                                                            {"pageGridShown", true}}));
  // No name is a number or carries one (setting35, length63, ...).
  std::vector<std::string> keys;
  CollectKeys(d, "", &keys);
  for (const std::string& k : keys) {
    // Takes the part after the last slash, so only the member's own name is checked, not the array
    // indexes earlier in its path.
    const std::string name = k.substr(k.rfind('/') + 1);
    EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << k;
  }
}

// Every setter runs while the array is built, so all the statuses are collected before any check.
// Each must be kErrBadParam, and none may leave a value in the saved preferences.
TEST(HostDocuments, PreferenceValuesOutsideTheirRangeAreRefused) {
  vorn::test::BoundHost h;
  int32_t layout = 0;
  const int32_t doc = LetterDocument("Letter.qxp", &layout);
  const Fixed inch = 72 * 65536;
  struct Case {
    const char* what;
    int32_t status;
  } cases[] = {
      {"page insertion 4", vorn::XTSetAutoPageInsertion(doc, uint8_t(4))},
      {"auto save -1", vorn::XTSetAutoSaveInterval(doc, -1)},
      {"unit 8", vorn::XTSetMeasurementUnits(doc, uint8_t(0), uint8_t(8))},
      {"grid increment 0", vorn::XTSetBaselineGridIncrement(doc, Fixed(0))},
      {"grid increment 49 in", vorn::XTSetBaselineGridIncrement(doc, Fixed(49 * inch))},
      {"grid start -1", vorn::XTSetBaselineGridStart(doc, Fixed(-1))},
      {"grid start 49 in", vorn::XTSetBaselineGridStart(doc, Fixed(49 * inch))},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, hostapi::kErrBadParam) << c.what;
  // A start of 48 inches (3456 points) is taken while 49 is refused, so 48 inches is the upper end
  // of the range. A start of 0 is taken while -1 is refused, so 0 is the lower end.
  EXPECT_EQ(vorn::XTSetBaselineGridStart(doc, Fixed(48 * inch)), 0);  // the largest page's height
  EXPECT_EQ(vorn::XTSetBaselineGridStart(doc, Fixed(0)), 0);
  // Adding 99 to a reference makes one this host has not handed out.
  EXPECT_EQ(vorn::XTSetLigatures(doc + 99, uint8_t(1)), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XTSetGridsShown(layout + 99, uint8_t(1), uint8_t(1)), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XTSetShowInvisibles(doc, uint8_t(1)), hostapi::kErrBadId);  // a document is no layout
  const nlohmann::json d = h->documents().DocumentJson(*h->documents().DocumentByRef(doc));
  // Only the last accepted value remains: the start of 0 replaced the 48-inch start, and none of
  // the refused calls left a key.
  EXPECT_EQ(d["preferences"], nlohmann::json({{"baselineGridStart", 0.0}}));  // only what was taken
  // The layout's preferences stay empty, because both layout calls here went to a reference that
  // was refused.
  EXPECT_EQ(d["layouts"][0]["preferences"], nlohmann::json::object());
}

// The saved bytes depend only on what the plug-in told the host: a second document made the same
// way, in the same host or in another one, saves the same bytes.
TEST(HostDocuments, TheSameCallsSaveTheSameBytes) {
  // Dumps with a two-space indent, so the comparison is of the exact saved text.
  auto saved = [](hostsim::Host& host, int32_t doc) {
    return host.documents().DocumentJson(*host.documents().DocumentByRef(doc)).dump(2);
  };
  std::string first, second;
  {
    vorn::test::BoundHost h;
    int32_t layout = 0;
    const int32_t a = LetterDocument("Letter.qxp", &layout);
    SetEveryPreference(a, layout);
    // layout is overwritten with the second document's layout before b's preferences are set.
    const int32_t b = LetterDocument("Letter.qxp", &layout);
    SetEveryPreference(b, layout);
    first = saved(h.host(), a);
    second = saved(h.host(), b);
  }
  // The strings were copied out, so they can be compared after the first host is gone.
  EXPECT_EQ(first, second);
  // A fresh host must give the same text as the second document of the first host. The saved bytes
  // therefore cannot depend on how many documents were made before.
  vorn::test::BoundHost other;
  int32_t layout = 0;
  const int32_t c = LetterDocument("Letter.qxp", &layout);
  SetEveryPreference(c, layout);
  EXPECT_EQ(saved(other.host(), c), first);
}

// Closing a reference frees its number for the next open, which gets that same number back (c
// equals a).
TEST(HostFiles, ReferencesOfClosedFilesAreHandedOutAgain) {
  vorn::test::BoundHost h;
  const vorn::test::TempDir dir;
  const std::string path = (dir.path() / "a.bin").string();
  std::ofstream(path) << "x";
  hostapi::HostFileRef a = 0, b = 0, c = 0;
  ASSERT_EQ(vorn::XTOpenFile(int16_t(0), 0, path.c_str(), 1, &a), 0);
  ASSERT_EQ(vorn::XTOpenFile(int16_t(0), 0, path.c_str(), 1, &b), 0);
  EXPECT_NE(a, b);
  ASSERT_EQ(vorn::XTCloseFile(a), 0);
  ASSERT_EQ(vorn::XTOpenFile(int16_t(0), 0, path.c_str(), 1, &c), 0);
  EXPECT_EQ(c, a);
  // A long run of conversions opens far more files than references exist; none may fail.
  for (int i = 0; i < 40000; ++i) {
    hostapi::HostFileRef ref = 0;
    ASSERT_EQ(vorn::XTOpenFile(int16_t(0), 0, path.c_str(), 1, &ref), 0) << "open number " << i;
    ASSERT_LE(ref, hostsim::Host::kMaxFileRef);
    ASSERT_EQ(vorn::XTCloseFile(ref), 0);
  }
  EXPECT_EQ(vorn::XTCloseFile(b), 0);
  EXPECT_EQ(vorn::XTCloseFile(c), 0);
}

// A setup with a height of 0 is refused. A layout from an unknown setup is refused with kErrBadId
// and sets layout to -1. A closed document cannot be closed again, leaves no current document id
// (-1), and has no asset space (0).
TEST(HostDocuments, RefusesBadSetupsAndUnknownReferences) {
  vorn::test::BoundHost h;
  int32_t setup = 0, doc = 0, layout = 0;
  EXPECT_EQ(vorn::XTNewDocumentSetup(Fixed(0), Fixed(10), nullptr, uint8_t(0), int16_t(1), Fixed(0), 0, 1, 0, &setup),
            hostapi::kErrBadParam);
  const hostapi::HostString name = Str("x.qxp");
  ASSERT_EQ(vorn::XTNewDocument(name, &doc), 0);
  EXPECT_EQ(vorn::XTNewLayout(doc, name, 0u, 12345, &layout), hostapi::kErrBadId);
  EXPECT_EQ(layout, -1);
  EXPECT_EQ(vorn::XTCloseDocument(doc, 1), 0);
  EXPECT_EQ(vorn::XTCloseDocument(doc, 1), hostapi::kErrBadId);
  EXPECT_EQ(vorn::XTCurrentDocumentId(), -1);
  EXPECT_EQ(vorn::XTAssetSpaceOf(doc), 0);
  vorn::QSBRelease(name);
}

}  // namespace

namespace {

// XTSetBoxData keeps a copy of the handle's bytes, so disposing the caller's handle leaves the tag
// intact. XTGetBoxData hands out a new handle that the caller must dispose.
TEST(HostBoxes, DataTagsAreCopiesAndHandlesAreTheCallersToDispose) {
  vorn::test::BoundHost h;
  const int32_t box = h->boxes().AddBox().id;
  int32_t ref = 0;
  ASSERT_EQ(vorn::XTGetBoxDataRef(box, &ref), 0);
  EXPECT_EQ(vorn::XTGetBoxDataRef(box + 50, &ref), hostapi::kErrBadId);
  ASSERT_EQ(vorn::XTGetBoxDataRef(box, &ref), 0);
  hostapi::HostHandle block = 0;
  ASSERT_EQ(vorn::XTNewHandle(4, &block), 0);
  void* bytes = nullptr;
  ASSERT_EQ(vorn::XTLockHandle(block, &bytes), 0);
  std::memcpy(bytes, "abcd", 4);
  vorn::XTUnlockHandle(block);
  const uint32_t tag = 0x48545049;  // 'HTPI'
  ASSERT_EQ(vorn::XTSetBoxData(ref, tag, block), 0);
  ASSERT_EQ(vorn::XTDisposeHandle(block), 0);  // the box keeps its own copy

  hostapi::HostHandle copy = 0;
  ASSERT_EQ(vorn::XTGetBoxData(ref, tag, &copy), 0);
  ASSERT_NE(copy, 0u);
  ASSERT_EQ(vorn::XTLockHandle(copy, &bytes), 0);
  EXPECT_EQ(std::memcmp(bytes, "abcd", 4), 0);
  vorn::XTUnlockHandle(copy);
  EXPECT_EQ(vorn::XTDisposeHandle(copy), 0);
  // Both handles the test made are disposed by now, and the host counts no live handles.
  EXPECT_EQ(h->boxes().liveHandles(), 0u);

  // Setting the tag to a null handle removes it. Asking for it afterwards still succeeds but
  // answers 0.
  ASSERT_EQ(vorn::XTSetBoxData(ref, tag, 0u), 0);  // removes the tag
  ASSERT_EQ(vorn::XTGetBoxData(ref, tag, &copy), 0);
  EXPECT_EQ(copy, 0u);
  EXPECT_EQ(vorn::XTNewHandle(-1, &copy), hostapi::kErrBadParam);
}

// XTGetHandleSize answers the size given to XTNewHandle. It refuses a null out pointer, and for a
// disposed handle it answers kErrBadId without writing size.
TEST(HostBoxes, AHandleAnswersTheSizeOfItsBlock) {
  vorn::test::BoundHost h;
  hostapi::HostHandle block = 0;
  ASSERT_EQ(vorn::XTNewHandle(90, &block), 0);
  int32_t size = -1;
  EXPECT_EQ(vorn::XTGetHandleSize(block, &size), 0);
  EXPECT_EQ(size, 90);
  EXPECT_EQ(vorn::XTGetHandleSize(block, nullptr), hostapi::kErrBadParam);
  ASSERT_EQ(vorn::XTDisposeHandle(block), 0);
  size = -1;
  EXPECT_EQ(vorn::XTGetHandleSize(block, &size), hostapi::kErrBadId);  // disposed of
  EXPECT_EQ(size, -1);
}

}  // namespace
