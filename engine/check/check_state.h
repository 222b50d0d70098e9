// The CHECK module's record: the layer and side it checks, the keyword numbers of the current and
// the previous line, and the values its point checks keep from one command to the next.
//
// Everything here lives for the whole run: only the check layer and the current keyword number
// are set again on every entry into the module. The module never writes the model.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr int kTopSide = 1;
inline constexpr int kBottomSide = 2;

struct QvCkRecord {
    int layer = 1;        // check layer, 1..6: taken from the active layer on entry, set by LAYER
    int side = kTopSide;  // boundary of the check layer that LEAK and the resistances address
    std::int32_t currentKeyword = 0;   // keyword number of the line being run
    std::int32_t previousKeyword = 0;  // keyword number of the line before (column headers)

    // Point checks in the plane (HEAD, LEAK, OMEG, DISC, the properties, RRES, LRES).
    ComplexF point;                 // the last point read
    float measured = 0.0f;          // the optional measured value of HEAD, LEAK, RRES, LRES
    Logical measuredFlag = kFalse;  // that value was given on the line
    float delta = 0.0f;             // step of the numerical derivative of DISC, once accepted
    Logical derivative = kFalse;    // DISC prints the numerical derivative

    // NDIS.
    ComplexF segmentStart;
    ComplexF segmentEnd;
    float eps = 0.01f;      // required change between successive estimates
    std::int32_t nmax = 4;  // at most 2^nmax intervals

    // 3-D points: DENS and SDIS share x, y, z; FWHE shares z and has its own plane point, which
    // MRES shares.
    double x3 = 0.0;
    double y3 = 0.0;
    double z3 = 0.0;
    Complex fwhePoint;
    double fwheMeasured = 0.0;
    Logical fwheMeasuredFlag = kFalse;
};

extern QvCkRecord QvCk;

// "Top" or "Bot", as the header and the boundary column headers show the side.
constexpr std::string_view checkSideLabel(int side) {
    return side == kBottomSide ? "Bot" : "Top";
}

// The boundary the boundary checks address: the top of the check layer (= layer) or its bottom.
inline int checkBoundary() {
    return QvCk.layer + QvCk.side - 1;
}

// Point checks that print a column header print it only when the line before ran another
// keyword, so repeated commands list their rows under one header.
inline bool checkNewColumn() {
    return QvCk.previousKeyword != QvCk.currentKeyword;
}

}  // namespace zyfon
