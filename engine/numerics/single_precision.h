// How far single precision, in which several families keep their element positions, rounds a
// coordinate.
//
// A float holds 24 significant bits: near x the representable values lie floatspacing(x) apart,
// and a coordinate typed there moves by up to half of that when it is stored. At 1e4 the spacing
// is 0.00098, at 5e5 (a UTM easting) 0.031, at 5e6 (a UTM northing) 0.5 and at 1e8 8: a model in
// such coordinates keeps its elements only to that spacing, however precisely they were typed.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// The distance from |x| (as a float) to the next larger float: the spacing of the values single
// precision holds near x.
double floatspacing(double x);

// The larger of |x| and |y|: the coordinate of the point that single precision rounds most.
double largestcoordinate(Complex z);

// The smallest difference that values of this magnitude (a sum of magnitudes, for a difference
// of two values) resolve once they have been evaluated and kept in single precision: four units
// of 2^-23 of it, the rounding of the value itself and of the single-precision terms it sums.
double singleresolution(double magnitude);

// A change measured against a scale that may itself lie at the rounding level: change / max(scale,
// resolution / tolerance). Relative to a scale near zero (a flux or a leakage that is about none)
// a change at the resolution would read as large as the scale however exact the values; against
// the floor it meets the tolerance exactly when it stays within the resolution. Where the scale
// lies above the floor the ratio is the plain change / scale. No change gives 0 whatever the
// scale; a tolerance not above 0 sets no floor; NaN in, NaN out.
double resolvedratio(double change, double scale, double resolution, double tolerance);

// Two points that differ as typed but become one point in single precision. Compared in single
// precision, coordinate by coordinate: g++ 12 at -O2 folds a point narrowed to single precision
// and widened again (Complex(ComplexF(z)), also when formed coordinate by coordinate) back to z
// itself, the rounding lost.
bool lfsinglecoincide(Complex a, Complex b);

}  // namespace zyfon
