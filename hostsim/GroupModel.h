// Inside the stand-in host: groups, anchored boxes and the clipboard, as the box, story and saved
// document code needs them.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "hostsim/Host.h"

namespace hostsim {

// Groups nest, and copies walk group trees, at most this deep.
constexpr int32_t kMaxGroupNesting = 32;
// The clipboard's document reference (the document of id 25, which no opened document takes).
constexpr int32_t kClipboardRef = kDocumentRefBase + hostapi::kClipboardDocumentId;

// The union of a group's members' bounds; false for a group without members that have bounds.
bool GroupBounds(const HostBox& group, hostapi::Fixed out[4]);
// Deletes a box; a group with its members; a text box's anchored boxes with it.
void DeleteBoxTree(int32_t box);
// The box leaves the group that holds it (and a group left with no member goes).
void LeaveGroup(HostBox& box);
// Deletes the boxes whose anchoring unit an edit of the story removed.
void DeleteDroppedAnchors(int32_t story);
// A copy of a box (a group with copies of its members) in a document and spread, moved by dx,
// dy; its story is copied too. Answers the copy's id, 0 when the box does not exist.
int32_t CopyBoxTree(int32_t box, int32_t documentRef, HostSpread* spread, hostapi::Fixed dx, hostapi::Fixed dy);
// Moves a box (a group with its members) by dx, dy.
void MoveBoxTree(HostBox& box, hostapi::Fixed dx, hostapi::Fixed dy);
// The boxes anchored in a text box's text: copied into the same places of another text box's
// text (a copy of that story), standing on `spread` (none: off every spread) and moved by dx, dy;
// deleted; kept at the text box's inner top-left corner when the text box has moved.
void CopyAnchoredBoxes(int32_t fromTextBox, int32_t toTextBox, int32_t documentRef, HostSpread* spread,
                       hostapi::Fixed dx, hostapi::Fixed dy);
void DeleteAnchoredBoxes(int32_t textBox);
void KeepAnchoredBoxesAtAnchor(int32_t textBox);
// Copies made box by box (original -> copy) name the copies of their groups, members and text
// boxes in place of the originals (none where the original was not copied).
void RelinkCopies(const std::map<int32_t, int32_t>& copies);
// What the saved document shows of a group and of an anchored box (added to the box's JSON).
void AddGroupAndAnchorJson(const HostBox& box, int32_t documentRef, const std::map<int32_t, int32_t>& ids,
                           nlohmann::json& j);

}  // namespace hostsim
