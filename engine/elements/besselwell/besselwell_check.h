// CHECK of the manual Bessel-well element (WARE EXACT of the CHECK menu): listings of its well,
// boundary, lambda, discharge and coefficient tables over a range of the elements of one layer
// and face, its layout, point evaluations of its functions and derivative tests, and its summary.
#pragma once

namespace zyfon {

// Runs the menu until RETURN; APPR runs `approximate` (the well-area check) as a nested menu.
void bwcheck(void (*approximate)());
void bwchecksummary();
// The range, face, check point, side and step back to their start values.
void bwcheckreset();

}  // namespace zyfon
