// Local maps of a curvilinear element e (from node e to node e + 1): the chord coordinate
// Z = (2z - z1 - z2)/(z2 - z1), the arc coordinate LAMBDA = Z + G (Z^2 - 1) (real in [-1, 1] on
// the arc), and on a tip element CHI = (z - zf)/(zn - zf), 0 at the free end zf and 1 at the node
// zn that joins the string. The logarithms LN = ln((Z - 1)/(Z + 1)) and ln((s - 1)/(s + 1)) with
// s = CHI^.5 carry their cut on the element itself; at the element's nodes they return finite
// node values (the logarithmic singularity taken out) and raise a flag, so that the two elements
// meeting at a node stay finite there.
//
// No routine keeps state: point evaluation may run on several threads at once.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr double kCuNodeTolerance = 1.0e-4;  // node, axis and end tolerance

Complex culambda(Complex bigZ, std::int32_t e);
// The point of element e at the real parameter t; t is first brought onto [-1, 1] in place.
Complex cupointatparameter(Complex& t, std::int32_t e);
// Unit tangent (cos a, sin a) of element e at z, the direction of increasing parameter.
Complex cuztolocal(Complex z, std::int32_t e);
Complex cuchi(Complex z, std::int32_t e);
// CHI^.5: off the non-negative real axis the root with positive imaginary part, on it the
// principal root.
Complex cuchisqrt(Complex chi, std::int32_t e);

// Flags the logarithm routines raise: the point lies on the start or end node (arcs) or on the
// joining node (tips; the free-end flag is never raised).
struct CuNodeFlags {
    bool start = false;
    bool end = false;
};

Complex culnlambda(std::int32_t e, Complex lambda, Complex bigZ, CuNodeFlags& flags);
Complex cudlnlambda(std::int32_t e, Complex bigZ, CuNodeFlags& flags);
// For tips flags.end marks the joining node (CHI = 1).
Complex culnchi(Complex chi, std::int32_t e, CuNodeFlags& flags);
Complex cudlnchi(Complex chi, std::int32_t e, CuNodeFlags& flags);

// The element's ends: the free end and the joining node of a tip, in that order.
void cutipends(std::int32_t e, Complex& free, Complex& joining);
// True for a tip element at the end of its string (an element before it).
bool cuisendtip(std::int32_t e);

}  // namespace zyfon
