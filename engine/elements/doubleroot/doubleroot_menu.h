// The DOUBLE-ROOT menu: cracks, canals, leaky walls, drains and impermeable walls entered one by
// one, and the control points, poles, pole distance, radius and tolerance new elements get.
#pragma once

#include "engine/command/main_context.h"
#include "engine/command/menu.h"

namespace zyfon {

// What new elements get. These values live for the whole process; RESET does not touch them.
struct DoubleRootControl {
    int controlPoints = 1;  // C
    int poles = 0;          // P
    int poleOrder = 1;      // m
    float delta = 0.5f;     // pole distance: the pole radius is R (1 - delta)
};
DoubleRootControl& drcontrol();

// Reads one element of the kind (by its number, drkindnumber) from the current line and stores it
// in the layer: the end points, the kind's values, an optional control-point count and an optional
// label. Refused lines get their message and store nothing. Returns the new slot, 0 when nothing
// was stored.
int drstore(int layer, int kindNumber, int controlPoints, int poles, int poleOrder, float delta);

MenuStep drinput(MainContext& context);

}  // namespace zyfon
