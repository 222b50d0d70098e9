// Left-side discharge coefficients of the left-discharge strings (CurvilinearKind::kLeftDischarge).
//
// On its own element a unit strength's discharge is not defined: the potential jumps across the
// element. A left-discharge string prescribes the discharge towards the left of the string (the
// left when walking from an element's start node to its end node), so the rows of its control
// points take, for every unknown whose function lives on the control point's element, the normal
// discharge Im(t W) just left of the element: the near-field form p(LAMBDA) LN + q(Z) (tips:
// s p(CHI) LN + q(CHI)) with the logarithm LN taken on the element's left side, and at a node
// between two elements the interior angle of the string there.
//
// Each routine returns the coefficient and sets `nearSide` true when it used the left-side form
// for at least one element; with `nearSide` false the row keeps the ordinary normal discharge.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// A unit strength IMU of node i, at z on element ec.
double cucoefnode(Complex z, std::int32_t ec, std::int32_t i, int imu, bool& nearSide);
// A unit total discharge of the string whose start node is j.
double cucoeftotal(Complex z, std::int32_t ec, std::int32_t j, int imu, bool& nearSide);
// A unit coefficient of order r of element j (0 with nearSide false unless j is ec).
double cucoeforder(Complex z, std::int32_t ec, std::int32_t j, int r, bool& nearSide);

}  // namespace zyfon
