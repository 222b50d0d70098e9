// The AQUITARD check: the data points of a range of one kind on a side of a layer (leaky: on a
// separating bed) with their coefficients, the polygons that carry them, the control report of
// given against interpolated values, and the summary.
//
// RANGE names the kinds by their keywords RRES, LRES, MRES, FHEA, MFHE, in kind order
// (AquitardKind): a keyword's place is its kind's number.
#pragma once

namespace zyfon {

// The menu; its LAYER changes the menu's layer only. Returns on RETURN.
void atcheck();
// Given and interpolated value at every data point: mode 0 all points, mode 2 the range that the
// menu's CONTROL writes. With the own-polygon switch (OUTS ON) the interpolant of the point's own
// polygon is shown instead of that of the smallest polygon containing it.
void atcheckcontrol(int mode);
void atchecksummary();
// Back to the menu's start values: no range, the top switch and the own-polygon switch off.
void atcheckreset();

}  // namespace zyfon
