// Streamline crossing between aquifer zones: where a streamline that reaches a zone boundary at
// elevation z_in continues on the far side, from continuity of the normal discharge below it.
//
// With the normal n pointing along the flow on the in side, the cumulative normal discharge below
// z is C(z) = Qn (z - b)/H above the base (0 below it) on each side; the streamline continues
// where C_out(z_out) = C_in(z_in), found by Newton-Raphson on [b_out, t_out] with the relative
// tolerance ACCU and at most MAXI iterations. When the out side's normal discharge runs against
// the flow the streamline is sought back on the in side (it turns back on itself); when no root
// is found it is lost.
//
// The crossing carries no density terms: the kappa values of the two zones are taken and passed
// through without entering the computation.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// The crossing in double precision. nx, ny: the normal; reversed here (and for the caller) when
// the normal discharge at the in point runs against it. z_out: the elevation on the far side (the
// last value of the search, a zone limit, or unchanged when lost before any search).
void vqcrosselev(int layer, double xIn, double yIn, double zIn, double xOut, double yOut,
                 double& zOut, double& nx, double& ny, double kappaIn, double kappaOut, double bIn,
                 double tIn, double bOut, double tOut, Logical& turned, Logical& lost);

// The same in single precision, with thicknesses instead of tops; the reversal of the normal is
// not passed back.
void vqcrossstream(int layer, float xIn, float yIn, float zIn, float xOut, float yOut, float& zOut,
                   float nx, float ny, float bIn, float bOut, float hIn, float hOut, float kappaIn,
                   float kappaOut, Logical& turned, Logical& lost);

// The crossing at one point of the boundary (the out point is the in point).
void vqstreamlinejump(int layer, float x, float y, float zIn, float& zOut, float nx, float ny,
                      float bIn, float bOut, float hIn, float hOut, float kappaIn, float kappaOut,
                      Logical& turned, Logical& lost);

}  // namespace zyfon
