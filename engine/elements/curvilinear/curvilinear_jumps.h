// What the strength functions of a curvilinear string are on the string itself: the value (the
// jump of the potential across the element) and its derivative along the element of each unit
// strength, and the number of unknowns of strings and elements.
//
// A string's unknowns, in column order: per node its value (IMU 1) and slope (IMU 2) strength
// where the node's flags are set, the total discharge when it is unknown, then per element its
// Chebyshev coefficients of orders 1 .. DOF.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

std::int32_t custringunknowns(std::int32_t s);
std::int32_t cununknowns();
// Conditions element j (1 .. nel) of string s needs.
std::int32_t cuelementunknowns(std::int32_t s, std::int32_t j);

// Value at z on element e of the unit strength IMU of node i (0 when e is not next to node i),
// and its derivative with respect to arc length along e.
double cunodejump(Complex z, std::int32_t e, std::int32_t i, int imu);
double cunodejumpd(Complex z, std::int32_t e, std::int32_t i, int imu);
// The same for order r of element j (0 unless e is j).
double cuorderjump(Complex z, std::int32_t e, std::int32_t j, int r);
double cuorderjumpd(Complex z, std::int32_t e, std::int32_t j, int r);

}  // namespace zyfon
