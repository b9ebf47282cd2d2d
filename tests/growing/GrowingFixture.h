// A host document with a window for the growing and end-stage tests: text boxes installed on its
// first page, their text, chains, and the box bounds as the host keeps them.
#pragma once

#include <string>
#include <vector>

#include "Common/Vorn_CreateObject/PageOps.h"
#include "Common/Vorn_CreateObject/TextBoxGrowing.h"
#include "Public/HostWrappers.h"
#include "layout/LayoutDocument.h"

namespace vorn::test {

constexpr hostapi::Fixed kPt = hostapi::kFixedOne;

class GrowingTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    doc_.AddLayer({});
    doc_.AddLayoutSpread(false, Spread({PageSpec{}}));
    ctx_ = &Prepare(doc_);
    hostapi::HostPageRecord page{};
    hostapi::Fixed x = 0, y = 0;
    GetPageInfo(ctx_->hostDocument, 1, 0, &page);
    XTGetPagePosition(ctx_->hostDocument, &page, &x, &y);
    ctx_->hostPageOrigin = {double(x), double(y)};
    ConversionOptions.fixTextBoxes = 1;
    ConversionOptions.fixLinkedBoxes = 1;
  }

  // A text box of the bounds (points) on the first page, holding the text at that size.
  int32_t TextBox(double top, double left, double bottom, double right, const std::u16string& text = u"",
                  double size = 12) {
    hostapi::HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(ctx_->hostDocument, hostapi::kContentText, int16_t(hostapi::kShapeRectangle), &r), 0);
    if (r == nullptr) return 0;
    const double b[4] = {top, left, bottom, right};
    for (int i = 0; i < 4; ++i) r->bounds[i] = hostapi::Fixed(b[i] * kPt);
    int32_t box = 0;
    EXPECT_EQ(XTInstallBox(ctx_->hostDocument, r, 0, 0, 0, &box), 0);
    XTDisposeBoxRecord(r, 1);
    if (!text.empty()) SetText(box, text, size);
    return box;
  }

  void SetText(int32_t box, const std::u16string& text, double size) {
    int32_t story = 0;
    ASSERT_EQ(XTGetBoxText(box, &story, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(XTInsertText(story, 0, int32_t(text.size()), text.data(), 0), 0);
    ASSERT_EQ(XTSetTextSelection(story, 0, int32_t(text.size()), 0), 0);
    ASSERT_EQ(XTSetCharAttribute(story, hostapi::kAttrSize, hostapi::Fixed(size * kPt)), 0);
  }

  // Bounds in points: top, left, bottom, right.
  std::vector<double> Bounds(int32_t box) {
    hostapi::Fixed b[4] = {};
    XTGetBoxBounds(box, b, 1, 0);
    return {b[0] / 65536.0, b[1] / 65536.0, b[2] / 65536.0, b[3] / 65536.0};
  }

  // Whether the box's story overflows once the host sets it again.
  bool Overflows(int32_t box) {
    int32_t story = 0, length = 0;
    XTGetBoxText(box, &story, nullptr, nullptr, &length);
    XTMarkTextChanged(story, 0, length, 0, 2);
    XTRecomposeChanged(1);
    int32_t count = 0;
    return LastLineMarked(box, &count);
  }

  // Text that needs about n lines of a box some 200 pt wide at 12 pt.
  static std::u16string Lines(int n) {
    std::u16string text;
    for (int i = 0; i < n; ++i) text += u"Several words that fill one line. ";
    return text;
  }

  size_t Applies() { return host().CountCalls<hostapi::fn::XTRecomposeChanged>(); }

  LayoutDocument doc_;
  ConversionContext* ctx_ = nullptr;
};

}  // namespace vorn::test
