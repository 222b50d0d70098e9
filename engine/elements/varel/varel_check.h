// The VAREL check: listings of a range of varel points (or constant-strength elements) of one
// kind on a side of the check layer (leaky: on a separating boundary, storage: in the layer),
// polygon discharges, the control-point report, the leakage inside a keyed polygon, the summary
// and the strip test solution; and the developer's look inside the side terms: their densities
// (DENS), jumps across a side (JUMP, TEST), far-field and block coefficients (FAR), the cone
// (CAPG) and the examination switch (EXAM).
//
// Range kinds as RANGE names them: 1 GIVEN, 2 RESISTANCE, 3 MRESISTANCE, 4 LEAK, 5 CONSTANT,
// 6 STORAGE.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// The examination switch EXAM sets: while it is on, the varel layer potential of a layer is only
// the term of one side of varel polygon 1 for one given-strength point on the layer's top.
struct QvExamRecord {
    Logical examine = kFalse;
    std::int32_t slot = 0;  // entry of the given-strength list of the layer's top boundary
    std::int32_t side = 0;  // side of varel polygon 1
};
extern QvExamRecord QvExam;

// The examined term at z in the layer: the strength of the point of the slot times its side term,
// 0 when the layer's list has no such entry or its point is not on polygon 1.
Complex qvexampotential(int layer, Complex z);

// The menu; returns on RETURN.
void qvcheck();
// The control-point report: at every varel point (mode 0), or at the points of the range that
// the menu's CONTROL put into the check-range fields of QvQv (mode 2), whether its condition
// holds: given strength against the strength the given varels produce, head difference across
// the resisting layer against leakage times resistance, rate of change of head against net
// extraction over specific yield, measured against computed heads.
void qvcheckcontrol(int mode);
// The counts of varel points and elements per kind, layer and side, and the limit.
void qvchecksummary();
// Back to the menu's start values (the engine reset for tests).
void qvcheckreset();

}  // namespace zyfon
