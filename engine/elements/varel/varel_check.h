// The VAREL check: listings of a range of varel points (or constant-strength elements) of one
// kind on a side of the check layer (leaky: on a separating boundary, storage: in the layer),
// polygon discharges, the summary and the strip test solution.
//
// Range kinds as RANGE names them: 1 GIVEN, 2 RESISTANCE, 3 MRESISTANCE, 4 LEAK, 5 CONSTANT,
// 6 STORAGE.
#pragma once

namespace zyfon {

// The menu; returns on RETURN.
void qvcheck();
// The counts of varel points and elements per kind, layer and side, and the limit.
void qvchecksummary();
// Back to the menu's start values (the engine reset for tests).
void qvcheckreset();

}  // namespace zyfon
