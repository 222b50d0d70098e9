// The SD/CUREL menu: curvilinear strings entered as command text on string geometries of the
// STRING store, the module's defaults, the node-drawing flag and the superblock settings.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/menu.h"
#include "engine/elements/curvilinear/curvilinear_construction.h"

namespace zyfon {

struct MainContext;

MenuStep cuinput(MainContext& context);
// Reads and builds one string of the kind on the geometry (its element and boundary-condition
// lines follow on the input).
void cuinputstring(std::int32_t geometry, std::int32_t kind, std::int32_t layer, double value,
                   std::int32_t dof, double factor);
// Parses the current line as a boundary-condition line of the last string; a word after the
// values that begins with "[" is the point's label (blank without one), later words are ignored.
// A line with a value missing or no number, or not above 0 where the conditions divide by it
// (cuunusablevalue), is refused (false): the menu's message, the kind's line ("LEAKY STRING: X Y
// RESISTANCE WIDTH POROSITY") and the first value at fault go to the ERROR stream (nothing on
// an empty or comment line).
Logical lfcureadbc(Complex& position, CuBoundaryValues& values, LabelText& label);

}  // namespace zyfon
