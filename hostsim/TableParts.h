// What the stand-in host's table files share.
#pragma once

#include "hostsim/Tables.h"

namespace hostsim {

// Places every cell's box on the table's grid and sets the table box's bottom and right edges.
void LayOutTable(HostTable& t);
// Scales the rows and columns to new bounds (top, left, bottom, right) of the table box.
void ScaleTable(HostTable& t, const hostapi::Fixed bounds[4]);
// The functions on table boxes (TableBoxes.cpp).
void RegisterTableBoxFunctions(Host& host);
// A cell's box goes (the table no longer has it).
void RemoveCellBox(int32_t box);

}  // namespace hostsim
