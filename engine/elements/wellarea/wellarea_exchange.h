// What the front end and the whole-model dispatchers do with the well areas: drawing, layout
// records, reset and clear, the sync marker, and the entries through which the front end builds
// and reads back the well area elements.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

void wadraw(int layer);
void walayout(int layer, int unit);
std::vector<std::string> walayoutlines(int layer);
void wareset();
void waclear();
void wasetsync(Logical flag);
Logical wagetsync();

// Front-end entries. Each answers whether it took what it was given; a refusal is written on the
// error stream. waput gives a boundary of the next well (first: the first one, which clears the
// others); a resistance outside its bound is refused with its message, and so is the well that
// waputwell gives next.
bool waput(Logical first, int boundary, int polygon, double resistance);
bool waputwell(int layer, int firstBoundary, Logical& confined, Complex centre, double discharge,
               double radius, const std::array<std::int32_t, 16>& label);
Logical wasend(int element, int ordinal, int& boundary, int& layer, Complex& centre,
               double& discharge, double& radius, int& polygon);
int wanelements();
int wamaxwells();
int wamaxsystem();

// The well area element that well i (1..nwawells) belongs to, as a report names it ("WELL AREA
// NR e [label]", e as wanelements counts them, the label of its first well).
std::string wasite(int well);

// After each solution: the first well area element whose Bessel wells' strengths or decay
// factors are not finite numbers ("WELL AREA NR e [label]", e as wanelements counts them), else
// the first stored side whose fitted coefficients are not ("WELL AREA SIDE NR h"): they make
// every head no number.
std::optional<std::string> wanonfinite();

}  // namespace zyfon
