/*
 * Carries aquitard data points between the caller's plain arrays and the engine, and passes
 * counts, limits and interpolant queries through. The work here lies in the conversions: columns
 * and labels become spans on the way in, and an engine record is spread over the output pointers
 * on the way back. The three queries at a point go down to single precision before the engine sees
 * them.
 */
#include "gui/bridge/aquitard_routines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/command/workspace.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/aquitard/aquitard_record.h"

using namespace zyfon;

extern "C" {

// The caller chooses only where the fit starts; the size handed to the solver is fixed at
// kMaxEquations.
void ENGNmnaquitardwork(int* first) {
    atsolve(*first, kMaxEquations);
}

int ENGNatnresistance() {
    return atnresistance();
}

int ENGNatnhead() {
    return atnhead();
}

int ENGNatnleaky() {
    return atnleaky();
}

int ENGNatnmres() {
    return atnmres();
}

int ENGNatnmhead() {
    return atnmhead();
}

int ENGNatputpolygon(int* side, int* polygon) {
    return atputpolygon(*side, *polygon);
}

bool ENGNatput(int* kind, int* layer, int* side, int* boundary, int* polygon,
               std::complex<double>* position, double* delta, double* value, double* column1,
               double* column2, int* rows, int* label) {
    // A negative count must become zero before the cast: -1 as std::size_t would give the spans an
    // enormous length. Only the spans use the clamped count; the engine still gets rows as it
    // came.
    const auto count = static_cast<std::size_t>(std::max(*rows, 0));
    // The label span has a fixed extent, so label must point to kLabelLength integers even when
    // the text is shorter.
    return atput(*kind, *layer, *side, *boundary, *polygon, *position, *delta, *value,
                 std::span<const double>(column1, count), std::span<const double>(column2, count),
                 *rows, std::span<const std::int32_t, kLabelLength>(label, kLabelLength));
}

void ENGNatsend(int* kind, int* layer, int* upper, int* n, std::complex<double>* position,
                double* delta, double* value, double* column1, double* column2, int* rows,
                int* polygon, int* label, int* labelLength) {
    AquitardSent sent;
    // The point's number travels in through the same field in which its place in the list comes
    // back, so it must be set before the call.
    sent.n = *n;
    // The function returns void, so a miss goes unreported. A caller must keep n within the kind's
    // count, or preset an output and see whether it changed.
    if (!atsend(*kind, sent)) return;
    *layer = sent.layer;
    *upper = sent.upper;
    *n = sent.n;
    *polygon = sent.polygon;
    *position = sent.z;
    *delta = sent.delta;
    *value = sent.value;
    *rows = sent.rows;
    // The engine's column sizes set how much is written, and no capacity is passed in. The caller
    // must size both arrays beforehand: a point with 3 rows needs room for 3 doubles in each.
    std::copy(sent.column1.begin(), sent.column1.end(), column1);
    std::copy(sent.column2.begin(), sent.column2.end(), column2);
    std::copy(sent.label.begin(), sent.label.end(), label);
    *labelLength = sent.labelLength;
}

int ENGNatmrespairs(int* n) {
    return atmrespairs(*n);
}

int ENGNatmheadpairs(int* n) {
    return atmheadpairs(*n);
}

// Point and value are rounded to single precision first, so a value of 0.1 is evaluated as about
// 0.1000000015. The two queries below do the same.
double ENGNatleakyresistivitys(int* layer, int* side, std::complex<double>* point, double* value) {
    return atleakyresistivitys(*layer, *side, ComplexF(*point), static_cast<float>(*value));
}

double ENGNatresistivitys(int* layer, int* side, std::complex<double>* point, double* value) {
    return atresistivitys(*layer, *side, ComplexF(*point), static_cast<float>(*value));
}

double ENGNatfixedheads(int* layer, int* side, std::complex<double>* point, double* value) {
    return atfixedheads(*layer, *side, ComplexF(*point), static_cast<float>(*value));
}

int ENGNatmaxpoints() {
    return atmaxpoints();
}

int ENGNatmaxpolygons() {
    return atmaxpolygons();
}

int ENGNatmaxnodes() {
    return atmaxnodes();
}

void ENGNatclear() {
    atclear();
}

bool ENGNatgetsync() {
    return atgetsync() != 0;
}

void ENGNatsetsync(int* flag) {
    atsetsync(*flag);
}

}  // extern "C"
