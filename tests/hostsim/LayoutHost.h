// A stand-in host with one document for the layout tests: its pages, masters, boxes and layers
// reached through the plug-in's tables, and the saved form read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Public/HostWrappers.h"
#include "support/BoundHost.h"

namespace vorn::test {

constexpr hostapi::Fixed kPt = hostapi::kFixedOne;

class LayoutHost : public ::testing::Test {
 protected:
  // A document of pages width x height points (one page, master A-Master applied).
  void MakeDocument(bool facing, double width = 612, double height = 792) {
    const hostapi::Fixed margins[4] = {36 * kPt, 36 * kPt, 36 * kPt, 36 * kPt};
    int32_t setup = 0;
    ASSERT_EQ(XTNewDocumentSetup(hostapi::Fixed(height * kPt), hostapi::Fixed(width * kPt), margins,
                                 uint8_t(facing ? 1 : 0), int16_t(1), 12 * kPt, 0, 1, 0, &setup),
              0);
    const hostapi::HostString name = Str("Layout.qxp");
    ASSERT_EQ(XTNewDocument(name, &doc), 0);
    ASSERT_EQ(XTNewLayout(doc, name, 0x58444F43u, setup, &layout), 0);
    QSBRelease(name);
    XTReleaseDocumentSetup(setup);
  }

  static hostapi::HostString Str(const char* s) {
    hostapi::HostString h = 0;
    QSBNewFromBytes(s, 0, int32_t(std::strlen(s)), &h);
    return h;
  }

  // Inserts a page after page `after` with an insertion code; the host's status.
  int32_t Insert(int32_t after, int32_t code) { return XTInsertPages(doc, after, 1, code, 0, 1); }

  // A box of the given shape and bounds (points) installed on the current page's spread.
  int32_t Install(double top, double left, double bottom, double right, int shape = hostapi::kShapeRectangle,
                  int content = hostapi::kContentNone) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(doc, content, int16_t(shape), &r), 0);
    if (r == nullptr) return 0;
    const double b[4] = {top, left, bottom, right};
    for (int i = 0; i < 4; ++i) r->bounds[i] = hostapi::Fixed(b[i] * kPt);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    return box;
  }

  // A text box installed like Install, holding `text`.
  int32_t TextBox(double top, double left, double bottom, double right, const std::u16string& text = u"") {
    const int32_t box = Install(top, left, bottom, right, hostapi::kShapeRectangle, hostapi::kContentText);
    int32_t story = 0;
    EXPECT_EQ(XTGetBoxText(box, &story, nullptr, nullptr, nullptr), 0);
    if (!text.empty()) EXPECT_EQ(XTInsertText(story, 0, int32_t(text.size()), text.data(), 0), 0);
    return box;
  }

  // Pastes a copy of the box into the text box's text at position p; answers the copy.
  int32_t PasteInto(int32_t box, int32_t textBox, int32_t p) {
    int32_t story = 0;
    EXPECT_EQ(XTGetBoxText(textBox, &story, nullptr, nullptr, nullptr), 0);
    const int32_t clipboard = XTDocumentRefOfId(hostapi::kClipboardDocumentId);
    EXPECT_EQ(XTCopyBox(box, doc, clipboard, 1), 0);
    EXPECT_EQ(XTSetTextSelection(story, p, p, 0), 0);
    EXPECT_EQ(XTSetCurrentBox(textBox), 0);
    EXPECT_EQ(XTPasteClipboard(clipboard, 1), 0);
    return XTAnchoredBoxAt(story, p, textBox);
  }

  nlohmann::json Saved() { return host->SaveState()["documents"][0]; }
  nlohmann::json SavedLayout() { return Saved()["layouts"][0]; }

  BoundHost host;
  int32_t doc = 0;
  int32_t layout = 0;
};

}  // namespace vorn::test
