// Box records, boxes, shapes, layers and drop shadows of the stand-in host.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "LayoutHost.h"

namespace vorn::test {
namespace {

using hostapi::Fixed;
using hostapi::HostBoxRecord;
using hostapi::HostHandle;

// Each test starts from a fresh document made by MakeDocument(false). The helpers check the host's
// status with EXPECT rather than ASSERT, so a failed call is reported but the helper still
// returns.
class HostBoxModel : public LayoutHost {
 protected:
  void SetUp() override { MakeDocument(false); }
  // Asks the host for a text box record of the given shape and sets its bounds to top 10, left 20,
  // bottom 110, right 220 pt. The record belongs to the host: each one must go back through
  // XTDisposeBoxRecord, or liveRecords stays above zero.
  HostBoxRecord* NewRecord(int shape = hostapi::kShapeRectangle) {
    HostBoxRecord* r = nullptr;
    EXPECT_EQ(XTNewBoxRecord(doc, hostapi::kContentText, int16_t(shape), &r), 0);
    const Fixed bounds[4] = {10 * kPt, 20 * kPt, 110 * kPt, 220 * kPt};
    std::copy(bounds, bounds + 4, r->bounds);
    return r;
  }
  // Returns the id the host assigned, or 0 if the call failed.
  int32_t NewLayer(const char* name) {
    int32_t id = 0;
    EXPECT_EQ(XTNewLayer(doc, name, &id), 0);
    return id;
  }
};

// Each bad field is put back before the next call, so every refusal below comes from the one field
// under test. Unknown ids and objects give kErrBadId; values outside their range give
// kErrBadParam.
TEST_F(HostBoxModel, RecordsAreCheckedWhenInstalledOrWrittenBack) {
  HostBoxRecord* r = NewRecord();
  HostBoxRecord copy = *r;  // not a record the host handed out
  int32_t box = 0;
  // The copy has the same fields and document, yet it is refused as an unknown id, so only the
  // record the host handed out is accepted.
  EXPECT_EQ(XTInstallBox(doc, &copy, 0, 0, 0, &box), hostapi::kErrBadId);
  // An unknown document is refused with the same status as an unknown record.
  EXPECT_EQ(XTInstallBox(31337, r, 0, 0, 0, &box), hostapi::kErrBadId);
  r->frameShade = 2 * kPt;  // 200 %
  // A shade above 100 % is a value out of range, so the status is kErrBadParam, not kErrBadId.
  EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), hostapi::kErrBadParam);
  r->frameShade = kPt;
  r->backgroundColor = 300;  // no such colour
  EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), hostapi::kErrBadId);
  r->backgroundColor = 0;
  r->shape = 0x1234;  // no such shape
  EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), hostapi::kErrBadId);
  r->shape = 0;
  // A text box takes 1 to 30 columns and a gutter of 0 to 288 pt.
  for (const uint8_t columns : {0, 31, 255}) {
    r->columns = columns;
    EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), hostapi::kErrBadParam) << int(columns);
  }
  r->columns = 2;
  // These gutters lie one Fixed unit below and one above the allowed range.
  for (const hostapi::Fixed gutter : {-1, hostapi::kMaxGutter + 1}) {
    r->gutter = gutter;
    EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), hostapi::kErrBadParam) << gutter;
  }
  // The upper bound itself is accepted, so the gutter range includes kMaxGutter.
  r->gutter = hostapi::kMaxGutter;
  ASSERT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), 0);
  EXPECT_NE(XTBoxExists(box), 0);
  r->frameWidth = -kPt;
  // Write-back checks the values again: a negative frame width is refused here even though the box
  // already exists.
  EXPECT_EQ(XTPutBoxRecord(r, box, 0, 0), hostapi::kErrBadParam);
  EXPECT_EQ(XTPutBoxRecord(r, box + 100, 0, 0), hostapi::kErrBadId);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  // Both bad kind and shape values are refused before any record is handed out; the liveRecords
  // check below depends on that.
  EXPECT_EQ(XTNewBoxRecord(doc, 5, 5, &r), hostapi::kErrBadParam);
  EXPECT_EQ(XTNewBoxRecord(doc, 0, 2, &r), hostapi::kErrBadParam);
  EXPECT_EQ(XTGetBoxRecord(0, box + 100, 0, &r), hostapi::kErrBadId);
  // Every record handed out in this test has been disposed, and the failed calls above added none.
  EXPECT_EQ(host->boxes().liveRecords(), 0u);
  // The saved box keeps what the record set: text kind, two columns and bounds in points. Frame
  // colour and layer were never set, so they come out as defaults.
  const nlohmann::json saved = SavedLayout()["spreads"][0]["boxes"][0];
  EXPECT_EQ(saved["kind"], "text");
  EXPECT_EQ(saved["text"]["columns"], 2);
  EXPECT_EQ(saved["bounds"], nlohmann::json({10.0, 20.0, 110.0, 220.0}));
  EXPECT_EQ(saved["frame"]["color"], "Black");
  EXPECT_EQ(saved["layer"], "Default");
}

// A spread's boxes come back in install order, a then b then c. A deleted box drops out of the
// walk and no longer counts as an id anywhere.
TEST_F(HostBoxModel, BoxesOfASpreadAreWalkedBackToFrontAndDeleted) {
  const int32_t a = Install(0, 0, 10, 10), b = Install(0, 20, 10, 30), c = Install(0, 40, 10, 50);
  int32_t box = 0;
  ASSERT_EQ(XTFirstBoxOfSpread(doc, 1, 1, &box), 0);
  EXPECT_EQ(box, a);
  ASSERT_EQ(XTNextBoxOfSpread(box, 1, &box), 0);
  EXPECT_EQ(box, b);
  ASSERT_EQ(XTDeleteBox(b, 0), 0);
  EXPECT_EQ(XTDeleteBox(b, 0), hostapi::kErrBadId);
  EXPECT_EQ(XTBoxExists(b), 0);
  // Walking on from a after b's deletion reaches c, so the chain closes over the gap.
  ASSERT_EQ(XTNextBoxOfSpread(a, 1, &box), 0);
  EXPECT_EQ(box, c);
  ASSERT_EQ(XTNextBoxOfSpread(c, 1, &box), 0);
  // The end of the walk is a box id of 0 with status 0, not an error.
  EXPECT_EQ(box, 0);
  // A deleted box cannot be the starting point of a walk.
  EXPECT_EQ(XTNextBoxOfSpread(b, 1, &box), hostapi::kErrBadId);
  // Spread 2 and the value 7 in the last argument are both refused as parameters, not as ids.
  EXPECT_EQ(XTFirstBoxOfSpread(doc, 2, 1, &box), hostapi::kErrBadParam);
  EXPECT_EQ(XTFirstBoxOfSpread(doc, 1, 7, &box), hostapi::kErrBadParam);
  EXPECT_EQ(XTSetCurrentBox(b), hostapi::kErrBadId);
  ASSERT_EQ(XTSetCurrentBox(c), 0);
  ASSERT_EQ(XTGetCurrentBox(&box), 0);
  EXPECT_EQ(box, c);
  // Only a and c are saved, and their numbering leaves no gap where b was.
  const nlohmann::json ids = SavedLayout()["spreads"][0]["boxes"];
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0]["id"], 1);  // numbered in the document, whatever the host's ids
  EXPECT_EQ(ids[1]["id"], 2);
}

// A curve's bounds come from the curve itself, not from its control handles. Once installed, the
// shape belongs to the box and goes away with it.
TEST_F(HostBoxModel, ShapesGiveExactBoundsAndStayWithTheirBox) {
  HostHandle shape = 0;
  ASSERT_EQ(XTNewShape(&shape), 0);
  int32_t contour = -1;
  ASSERT_EQ(XTAddContour(shape, 32, &contour), 0);
  // An arch from (x 0, y 100) to (x 100, y 100) whose handles stand at y 0: its top is y 25.
  ASSERT_EQ(XTAddShapePoint(shape, contour, -1, 1, 100 * kPt, 0, 100 * kPt, 0, 0, 0), 0);
  ASSERT_EQ(XTAddShapePoint(shape, contour, -1, 1, 0, 100 * kPt, 100 * kPt, 100 * kPt, 100 * kPt, 100 * kPt),
            0);
  // The next contour index has not been added yet, so it is refused.
  EXPECT_EQ(XTAddShapePoint(shape, contour + 1, -1, 1, 0, 0, 0, 0, 0, 0), hostapi::kErrBadParam);
  // The value 3 in the fourth argument is refused, while 1 and 2 are accepted elsewhere in this
  // file.
  EXPECT_EQ(XTAddShapePoint(shape, contour, -1, 3, 0, 0, 0, 0, 0, 0), hostapi::kErrBadParam);
  ASSERT_EQ(XTEndContour(shape, contour), 0);
  ASSERT_EQ(XTEndShape(shape, 1), 0);
  Fixed bounds[4] = {};
  ASSERT_EQ(XTGetShapeBounds(shape, bounds), 0);
  // The order is top, left, bottom, right. The top is the curve's 25 pt, not the handles' 0.
  EXPECT_EQ(bounds[0], 25 * kPt);
  EXPECT_EQ(bounds[1], 0);
  EXPECT_EQ(bounds[2], 100 * kPt);
  EXPECT_EQ(bounds[3], 100 * kPt);
  EXPECT_EQ(XTShapeIsEmpty(shape), 0);
  HostBoxRecord* r = NewRecord(11);
  r->shape = shape;
  int32_t box = 0;
  ASSERT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), 0);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  EXPECT_EQ(XTDisposeShape(shape), hostapi::kErrBadParam);  // the box's
  // Neither the shape call nor the plain handle call may free a handle that a box owns.
  EXPECT_EQ(XTDisposeHandle(shape), hostapi::kErrBadParam);
  // The box takes its bounds from the shape: the top is now 25 pt, not the record's 10 pt.
  ASSERT_EQ(XTGetBoxBounds(box, bounds, 0, 0), 0);
  EXPECT_EQ(bounds[0], 25 * kPt);
  const nlohmann::json saved = SavedLayout()["spreads"][0]["boxes"][0];
  EXPECT_EQ(saved["shape"], "bezier");
  // Points are saved as (v, h), so the second point's (100, 100) reads back unchanged.
  EXPECT_EQ(saved["path"]["contours"][0]["points"][1]["point"], nlohmann::json({100.0, 100.0}));
  ASSERT_EQ(XTDeleteBox(box, 0), 0);
  EXPECT_EQ(XTShapeIsEmpty(shape), 1);  // gone with its box
  // Deleting the box freed the shape handle, and no other handle is left open.
  EXPECT_EQ(host->boxes().liveHandles(), 0u);
}

// The points of a shape, read back from its handle.
std::vector<hostapi::HostShapePoint> ShapePoints(HostHandle shape) {
  void* data = nullptr;
  int32_t size = 0;
  std::vector<hostapi::HostShapePoint> points;
  // On a size or lock failure the function returns an empty list. The handle's bytes are a
  // HostShapeHeader followed by pointCount points, and both are copied out with memcpy.
  if (XTGetHandleSize(shape, &size) != 0 || XTLockHandle(shape, &data) != 0) return points;
  hostapi::HostShapeHeader header;
  std::memcpy(&header, data, sizeof header);
  points.resize(size_t(header.pointCount));
  std::memcpy(points.data(), static_cast<uint8_t*>(data) + sizeof header, points.size() * sizeof points[0]);
  // Each lock is matched by an unlock before the points are returned.
  XTUnlockHandle(shape);
  return points;
}

// A map or a scale that would take a point out of the 16.16 range is refused and leaves the
// shape as it was; so is a rectangle moved or inset out of it. Nothing is converted out of range.
TEST_F(HostBoxModel, ShapeMapsAndRectanglesThatLeaveTheRangeAreRefused) {
  HostHandle shape = 0;
  ASSERT_EQ(XTNewShape(&shape), 0);
  int32_t contour = -1;
  ASSERT_EQ(XTAddContour(shape, 32, &contour), 0);
  // A flat contour three units high whose first handle lies 300 pt below it.
  ASSERT_EQ(XTAddShapePoint(shape, contour, -1, 2, 400 * kPt, 100 * kPt, 100 * kPt, 100 * kPt, 100 * kPt,
                            100 * kPt),
            0);
  ASSERT_EQ(XTAddShapePoint(shape, contour, -1, 1, 100 * kPt + 3, 200 * kPt, 100 * kPt + 3, 200 * kPt,
                            100 * kPt + 3, 200 * kPt),
            0);
  const std::vector<hostapi::HostShapePoint> before = ShapePoints(shape);
  Fixed from[4] = {};
  ASSERT_EQ(XTGetShapeBounds(shape, from), 0);
  // The bounds span only the two curve points, 3 units apart. Point 1's in handle at 400 pt is not
  // counted.
  EXPECT_EQ(from[2] - from[0], 3);
  // Growing a 3-unit height by one point scales v by (kPt + 3) / 3, over twenty thousand in 16.16.
  // The handle 300 pt from the top would then land far past 32767 pt.
  Fixed to[4] = {from[0] - kPt / 2, from[1] - kPt / 2, from[2] + kPt / 2, from[3] + kPt / 2};
  EXPECT_EQ(XTMapShape(shape, from, to), hostapi::kErrBadParam);
  // A factor of 30000 on one axis sends points that lie 100 to 400 pt from the origin into the
  // millions.
  EXPECT_EQ(XTScaleShape(shape, kPt, 30000 * kPt), hostapi::kErrBadParam);
  const std::vector<hostapi::HostShapePoint> after = ShapePoints(shape);
  ASSERT_EQ(after.size(), before.size());
  // After both refusals every pair of every point is bit-for-bit what it was, so no point was half
  // converted.
  for (size_t i = 0; i < after.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(after[i].points[k].v, before[i].points[k].v) << i << " " << k;
      EXPECT_EQ(after[i].points[k].h, before[i].points[k].h) << i << " " << k;
    }
  // Within the range the same calls work.
  const Fixed wider[4] = {from[0], from[1] - kPt, from[2], from[3] + kPt};
  ASSERT_EQ(XTMapShape(shape, from, wider), 0);
  EXPECT_EQ(ShapePoints(shape)[1].points[1].h, 201 * kPt);
  ASSERT_EQ(XTDisposeShape(shape), 0);

  // The bottom edge lies 5 units below INT32_MAX. In both calls the third argument moves top and
  // bottom.
  Fixed r[4] = {0, 0, INT32_MAX - 5, 10};
  EXPECT_EQ(XTInsetRect(r, 0, -10), hostapi::kErrBadParam);
  EXPECT_EQ(XTOffsetRect(r, 0, 10), hostapi::kErrBadParam);
  // Both refused calls left the rectangle unchanged.
  EXPECT_EQ(r[2], INT32_MAX - 5);
  // The bottom becomes INT32_MAX - 5 + 5 = INT32_MAX exactly, which is allowed. The left becomes 0
  // - (-2) = -2.
  EXPECT_EQ(XTInsetRect(r, -2, -5), 0);
  EXPECT_EQ(r[2], INT32_MAX);
  EXPECT_EQ(r[1], -2);
}

// Points go after the last point of their contour, also when a later contour has points already;
// each contour's bounds are its own.
TEST_F(HostBoxModel, PointsOfAnEarlierContourStayWithTheirContour) {
  HostHandle shape = 0;
  ASSERT_EQ(XTNewShape(&shape), 0);
  int32_t first = -1, second = -1;
  ASSERT_EQ(XTAddContour(shape, 32, &first), 0);
  ASSERT_EQ(XTAddContour(shape, 32, &second), 0);
  const auto add = [&](int32_t contour, Fixed v, Fixed h) {
    return XTAddShapePoint(shape, contour, -1, 1, v, h, v, h, v, h);
  };
  ASSERT_EQ(add(first, 0, 0), 0);
  ASSERT_EQ(add(second, 50 * kPt, 50 * kPt), 0);
  ASSERT_EQ(add(second, 60 * kPt, 70 * kPt), 0);
  // This point goes into the first contour after the second contour already has points.
  ASSERT_EQ(add(first, 10 * kPt, 20 * kPt), 0);
  const std::vector<hostapi::HostShapePoint> points = ShapePoints(shape);
  ASSERT_EQ(points.size(), 4u);
  const int16_t contours[] = {0, 0, 1, 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(points[i].contour, contours[i]) << i;
  // The first contour's second point sits at index 1, before the second contour's points, not at
  // the end of the list.
  EXPECT_EQ(points[1].points[1].h, 20 * kPt);
  Fixed b[4];
  ASSERT_EQ(XTGetContourBounds(shape, first, b), 0);
  EXPECT_EQ(std::vector<Fixed>(b, b + 4), (std::vector<Fixed>{0, 0, 10 * kPt, 20 * kPt}));
  ASSERT_EQ(XTGetContourBounds(shape, second, b), 0);
  EXPECT_EQ(std::vector<Fixed>(b, b + 4), (std::vector<Fixed>{50 * kPt, 50 * kPt, 60 * kPt, 70 * kPt}));
  // Only contours 0 and 1 exist.
  EXPECT_EQ(XTGetContourBounds(shape, 2, b), hostapi::kErrBadParam);
  ASSERT_EQ(XTDisposeShape(shape), 0);
}

// Building a shape contour by contour costs a fixed amount per point, as a real host's calls do:
// the points the calls read, write or move grow with the shape, not with its square.
TEST_F(HostBoxModel, BuildingAShapeCostsAFixedAmountPerPoint) {
  // Counts the point visits one build costs. The per-contour calls to bounds, end and closed must
  // not walk the whole shape each time.
  const auto build = [&](int32_t contours) {
    const size_t before = host->boxes().shapePointVisits;
    HostHandle shape = 0;
    EXPECT_EQ(XTNewShape(&shape), 0);
    for (int32_t c = 0; c < contours; ++c) {
      int32_t contour = -1;
      EXPECT_EQ(XTAddContour(shape, 32, &contour), 0);
      for (int32_t k = 0; k < 3; ++k) {
        const Fixed at = (c + k) * kPt;
        EXPECT_EQ(XTAddShapePoint(shape, contour, -1, 1, at, at, at, at, at, at), 0);
      }
      Fixed b[4];
      EXPECT_EQ(XTGetContourBounds(shape, contour, b), 0);
      EXPECT_EQ(XTEndContour(shape, contour), 0);
      EXPECT_EQ(XTShapeIsClosed(shape), 0);
    }
    EXPECT_EQ(XTShapeIsEmpty(shape), 0);
    Fixed b[4];
    EXPECT_EQ(XTGetShapeBounds(shape, b), 0);
    EXPECT_EQ(XTEndShape(shape, 1), 0);
    EXPECT_EQ(XTDisposeShape(shape), 0);
    return host->boxes().shapePointVisits - before;
  };
  // 4000 contours have 8 times the 1500 points of 500. Linear cost stays near 8 times (the bound
  // allows 10); quadratic cost would reach 64.
  const size_t small = build(500), large = build(4000);
  EXPECT_LE(large, 10 * small) << small << " " << large;
  // This allows at most 20 visits per point on average over the 12000 points.
  EXPECT_LE(large, size_t(20) * 4000 * 3);
}

// A contour's index stands in 16 bits in its points: a shape takes at most 32767 contours.
TEST_F(HostBoxModel, AShapeTakesAtMostAsManyContoursAsItsPointsCanName) {
  HostHandle shape = 0;
  ASSERT_EQ(XTNewShape(&shape), 0);
  int32_t contour = -1;
  // Contours 0 through 32766 fill the signed 16-bit range.
  for (int32_t i = 0; i < INT16_MAX; ++i) ASSERT_EQ(XTAddContour(shape, 32, &contour), 0);
  EXPECT_EQ(contour, INT16_MAX - 1);
  EXPECT_EQ(XTAddContour(shape, 32, &contour), hostapi::kErrBadParam);
  // The last index still accepts points and comes back intact in the point's 16-bit contour field.
  ASSERT_EQ(XTAddShapePoint(shape, INT16_MAX - 1, -1, 1, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(ShapePoints(shape)[0].contour, INT16_MAX - 1);
  ASSERT_EQ(XTDisposeShape(shape), 0);
}

TEST_F(HostBoxModel, LayersAreMadeOnceByNameAndGuardTheirBoxes) {
  const int32_t front = NewLayer("Text");
  int32_t id = 0;
  // A name already in use and an empty name are both refused as parameters.
  EXPECT_EQ(XTNewLayer(doc, "Text", &id), hostapi::kErrBadParam);
  EXPECT_EQ(XTNewLayer(doc, "", &id), hostapi::kErrBadParam);
  EXPECT_NE(XTLayerNameExists(doc, 0, "Text"), 0);
  EXPECT_EQ(XTLayerNameExists(doc, 0, "Other"), 0);
  // An unknown document answers 0, not an error status.
  EXPECT_EQ(XTLayerNameExists(4242, 0, "Text"), 0);
  const int32_t box = Install(0, 0, 10, 10);
  ASSERT_EQ(XTLockLayer(doc, front), 0);
  // A locked layer refuses a box moved into it, and unlocking makes the same move succeed.
  EXPECT_EQ(XTMoveBoxToLayer(box, front), hostapi::kErrBadParam);  // locked
  ASSERT_EQ(XTUnlockLayer(doc, front), 0);
  ASSERT_EQ(XTMoveBoxToLayer(box, front), 0);
  EXPECT_EQ(XTMoveBoxToLayer(box, 99), hostapi::kErrBadId);
  EXPECT_EQ(XTMoveBoxToLayer(box + 9, front), hostapi::kErrBadId);
  // Ids 0, -1 and 65535 name no layer for XTShowLayer. XTSetActiveLayer skips -1, which has its
  // own meaning below.
  for (int32_t bad : {0, -1, 65535}) {
    EXPECT_EQ(XTShowLayer(doc, bad), hostapi::kErrBadId) << bad;
    if (bad != -1) EXPECT_EQ(XTSetActiveLayer(doc, bad), hostapi::kErrBadId) << bad;
  }
  // -1 makes no layer of the plug-in's active: the document's Default layer is.
  ASSERT_EQ(XTSetActiveLayer(doc, front), 0);
  ASSERT_EQ(XTSetActiveLayer(doc, -1), 0);
  EXPECT_EQ(XTSetActiveLayer(4242, -1), hostapi::kErrBadId);
  EXPECT_EQ(host->documents().current()->layers.active, hostsim::kDefaultLayerId);
  // Only 2 is refused here; 0 is accepted below.
  EXPECT_EQ(XTSetLayerPrintable(doc, front, 2), hostapi::kErrBadParam);
  EXPECT_EQ(XTDeleteLayer(doc, 1, 0), hostapi::kErrBadParam);  // Default stays
  const int32_t back = NewLayer("Back");
  // Moving to -1 puts Back first in the saved list, ahead of Default and Text.
  ASSERT_EQ(XTMoveLayer(doc, back, -1), 0);
  ASSERT_EQ(XTHideLayer(doc, back), 0);
  ASSERT_EQ(XTSetLayerPrintable(doc, back, 0), 0);
  ASSERT_EQ(XTSetLayerKeepRunaround(doc, back, int16_t(0)), 0);
  const hostapi::HostRGB red{0xFFFF, 0, 0};
  ASSERT_EQ(XTSetLayerColor(doc, back, &red), 0);
  ASSERT_EQ(XTSetActiveLayer(doc, back), 0);
  // Back's saved entry shows every setting made above, and the red 0xFFFF comes out as FF.
  const nlohmann::json layers = Saved()["layers"];
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0], nlohmann::json::parse(R"({"active":true,"color":"#FF0000","keepRunaround":false,
      "locked":false,"name":"Back","printable":false,"visible":false})"));
  EXPECT_EQ(layers[1]["name"], "Default");
  EXPECT_EQ(layers[2]["name"], "Text");
  EXPECT_EQ(SavedLayout()["spreads"][0]["boxes"][0]["layer"], "Text");
  ASSERT_EQ(XTDeleteLayer(doc, front, 0), 0);  // with its box
  // The box on the deleted layer went with it.
  EXPECT_EQ(XTBoxExists(box), 0);
  ASSERT_EQ(XTLockLayer(doc, back), 0);
  int32_t refused = 0;
  HostBoxRecord* r = NewRecord();
  EXPECT_EQ(XTInstallBox(doc, r, 0, 0, 0, &refused), hostapi::kErrBadParam);  // the active layer is locked
  // The record is disposed even though the install failed.
  XTDisposeBoxRecord(r, 1);
}

TEST_F(HostBoxModel, ClosingADocumentTakesItsBoxesAndTheirShapes) {
  HostHandle shape = 0;
  int32_t contour = 0;
  ASSERT_EQ(XTNewShape(&shape), 0);
  ASSERT_EQ(XTAddContour(shape, 32, &contour), 0);
  // A single point with no XTEndContour or XTEndShape is still accepted as a box shape.
  ASSERT_EQ(XTAddShapePoint(shape, contour, -1, 1, 0, 0, 0, 0, 0, 0), 0);
  HostBoxRecord* r = NewRecord(10);
  r->shape = shape;
  int32_t box = 0;
  ASSERT_EQ(XTInstallBox(doc, r, 0, 0, 0, &box), 0);
  ASSERT_EQ(XTDisposeBoxRecord(r, 1), 0);
  Install(0, 0, 10, 10);
  // Closing drops both boxes and frees the shape handle, which the box owned.
  ASSERT_EQ(XTCloseDocument(doc, 1), 0);
  EXPECT_TRUE(host->boxes().boxes().empty());
  EXPECT_EQ(host->boxes().liveHandles(), 0u);
  EXPECT_EQ(XTBoxExists(box), 0);
}

TEST_F(HostBoxModel, DropShadowsAreCheckedAndSaved) {
  const int32_t box = Install(0, 0, 10, 10);
  hostapi::HostDropShadowRecord shadow{};
  shadow.distance = 9 * kPt;
  shadow.angle = 135 * kPt;
  shadow.opacity = 0xC000;
  shadow.shade = kPt;
  shadow.color = 1;
  EXPECT_EQ(XTApplyDropShadow(box + 5, &shadow), hostapi::kErrBadId);
  // An opacity of twice kPt is above 100 %, so it is refused as a parameter.
  shadow.opacity = 2 * kPt;
  EXPECT_EQ(XTApplyDropShadow(box, &shadow), hostapi::kErrBadParam);
  shadow.opacity = 0xC000;
  ASSERT_EQ(XTApplyDropShadow(box, &shadow), 0);
  const nlohmann::json saved = SavedLayout()["spreads"][0]["boxes"][0]["dropShadow"];
  EXPECT_EQ(saved["angle"], 135.0);
  // 0xC000 is three quarters of kPt, saved as 75 %. The angle of 135 kPt is saved as 135.0.
  EXPECT_EQ(saved["opacity"], 75.0);
  EXPECT_EQ(saved["color"], "Black");
}

}  // namespace
}  // namespace vorn::test
