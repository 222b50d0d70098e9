/*
 * Prints aquifer properties, boundary resistances and the model time for the check layer. The
 * commands are thin: each property or resistance command passes its evaluation function to one of
 * two shared helpers, which read the point, test the matcher's flag, evaluate and write the row.
 * LOWE, MRES and the time commands do their own work and do not test the flag.
 */
#include <string>

#include "engine/check/check_fields.h"
#include "engine/check/check_state.h"
#include "engine/check/point_checks.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

using PropertyFn = float (*)(int layer, ComplexF z);
using ResistanceFn = float (*)(int layer, int boundary, ComplexF z, float value);

// The label carries the column names in the row itself, so no header is needed and the previous
// keyword plays no part.
MenuStep property(std::string_view label, PropertyFn value) {
    matchsetpoint(QvCk.point, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    const float v = value(QvCk.layer, QvCk.point);
    luwrite(kOutput, {std::string(label) + fieldXY(QvCk.point) + fieldE(v)});
    return MenuStep::Stay;
}

// RRES and LRES: the difference is specified minus computed, unlike HEAD and LEAK.
MenuStep resistance(ResistanceFn value) {
    matchsetpoint(QvCk.point, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    const int boundary = checkBoundary();
    // Has to come before the header, which gets its extra columns only when a measured value was
    // read. The flag is tested again because this word can fail after the point was accepted.
    ckreadmeasured();
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    ckmeasuredheader("LAYER " + std::string(checkSideLabel(QvCk.side)) +
                         "       X           Y        RESISTIVITY",
                     "   SPECIFIED    DIFF");
    const float r = value(QvCk.layer, boundary, QvCk.point, 0.0f);
    // A specified resistance of 100 against 80 computed prints a difference of 20.
    ckmeasuredline(fieldI(QvCk.layer, 3) + blanks(6) + fieldXY(QvCk.point), r, QvCk.measured - r);
    return MenuStep::Stay;
}

}  // namespace

MenuStep cklowerboundary() {
    QvCk.point = matchpoint(2);
    const float base = aqbase2sp(QvCk.layer, QvCk.point);
    luwrite(kOutput, {fieldI(QvCk.layer, 3) + fieldXY(QvCk.point) + fieldE(base)});
    return MenuStep::Stay;
}

MenuStep ckpermeability() {
    return property("X,Y,HYDR.COND. ", aqpermeabilitysp);
}

MenuStep ckbase() {
    return property("X,Y,BASE ELEV. ", aqbasesp);
}

MenuStep ckthickness() {
    return property("X,Y,THICKNESS  ", aqlayerthicknesssp);
}

MenuStep ckrresistance() {
    return resistance(mnrresistancesp);
}

MenuStep cklresistance() {
    return resistance(mnlresistancesp);
}

MenuStep ckmresistance() {
    // Uses the double-precision point shared with FWHE, so the point of the other checks here
    // stays untouched.
    matchsetdpoint(QvCk.fwhePoint, 2);
    const int boundary = checkBoundary();
    const double r = mnmresistance(QvCk.layer, boundary, QvCk.fwhePoint);
    luwrite(kOutput, {"LAYER,BOUNDARY,X,Y " + fieldI(QvCk.layer, 6) + fieldI(boundary, 6) +
                          blanks(2) + fieldD(QvCk.fwhePoint.real()) + fieldD(QvCk.fwhePoint.imag()),
                      "MULTI-RESISTANCE   " + blanks(14) + fieldD(r)});
    return MenuStep::Stay;
}

MenuStep cktime() {
    luwrite(kOutput, {"CURRENT TIME IS " + fieldD(tmgettime())});
    return MenuStep::Stay;
}

MenuStep cktimestep() {
    luwrite(kOutput, {"TIME STEP IS    " + fieldI(tmgetstep(), 8)});
    return MenuStep::Stay;
}

}  // namespace zyfon
