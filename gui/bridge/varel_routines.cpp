/*
 * Exchanges variable-strength elements between the front end's separate variables and the engine's
 * records. ENGNqvput gathers its arguments into one VarelPut; the ENGNqvsend wrappers ask for the
 * n-th element of a kind through a VarelSent and spread the answer over the caller's variables,
 * sharing varelSentCommon for the fields all kinds have. The remaining wrappers forward limits,
 * counts, the sync flag and the set-up work.
 */
#include "gui/bridge/varel_routines.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/command/workspace.h"
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"

using namespace zyfon;

namespace {

// The fields every kind's read-back hands out.
void varelSentCommon(const VarelSent& out, int* layer, int* top, std::complex<double>* position,
                     int* overspecification, int* polygon, int* label, int* labelLength) {
    *layer = out.layer;
    *top = out.top;
    *position = out.position;
    *overspecification = isTrue(out.extra) ? 1 : 0;
    *polygon = out.key;
    // Copies the whole label array, whatever labelLength says, so the caller's buffer must hold
    // all of out.label and not just the text.
    std::copy(out.label.begin(), out.label.end(), label);
    *labelLength = out.labelLength;
}

}  // namespace

extern "C" {

int ENGNqvmaxnodes() {
    return qvmaxnodes();
}

void ENGNqvclear() {
    qvclear();
}

int ENGNqvputpolygon(int* layer, int* polygon, int* side, int* type) {
    return qvputpolygon(*layer, *polygon, *side, *type);
}

// Stores one varel of any kind; all arguments are read whatever the kind, so each pointer must be
// valid even where its value has no meaning for that kind. The label must hold kLabelLength codes.
// Returns whether the engine stored it, and may replace the caller's resistance.
bool ENGNqvput(int* type, int* layer, int* side, int* bed, int* useAquitard, int* polygon,
               std::complex<double>* position, int* overspecification, double* porosity,
               double* thickness, double* resistance, double* resistance2, double* sepHead,
               double* head, double* head2, double* strength, int* label) {
    VarelPut in;
    in.kind = *type;
    in.layer = *layer;
    in.boundary = *side;
    in.separating = *bed;
    in.useAquitard = *useAquitard;
    in.polygon = *polygon;
    in.position = *position;
    // Any nonzero value becomes the engine's kTrue, so 7 and 1 store the same; varelSentCommon
    // hands the flag back as 1 or 0.
    in.extra = *overspecification != 0 ? kTrue : kFalse;
    in.porosity = *porosity;
    in.thickness = *thickness;
    in.resistivity = *resistance;
    in.resistivity2 = *resistance2;
    in.sepHead = *sepHead;
    in.head = *head;
    in.head2 = *head2;
    in.given = *strength;
    std::copy(label, label + kLabelLength, in.label.begin());
    const bool stored = qvput(in);
    // Read after qvput, since in.resistivity may then hold the value taken from the aquitard. With
    // kind kLeaky and useAquitard 1 the caller's resistance is overwritten; with useAquitard 0, or
    // any kind but these two, it keeps what was passed. The write-back does not depend on stored.
    const bool fromAquitard = in.kind == static_cast<std::int32_t>(VarelKind::kResistance) ||
                              in.kind == static_cast<std::int32_t>(VarelKind::kLeaky);
    if (fromAquitard && *useAquitard != 0) *resistance = in.resistivity;
    return stored;
}

void ENGNqvsendres(int* layer, int* top, int* n, std::complex<double>* position, int* useAquitard,
                   int* overspecification, double* resistance, double* head, double* thickness,
                   int* polygon, int* label, int* labelLength) {
    VarelSent out;
    // The n-th element is requested through the record itself, so n must be set before the call.
    out.n = *n;
    // When the engine has no answer, all the caller's variables stay as they were and no error is
    // returned. Keep n between 1 and ENGNqvcountres(), or set the variables beforehand to notice
    // it.
    if (!qvsendres(out)) return;
    varelSentCommon(out, layer, top, position, overspecification, polygon, label, labelLength);
    *useAquitard = out.useAquitard;
    *resistance = out.resistivity;
    *head = out.head;
    *thickness = out.thickness;
}

void ENGNqvsendleaky(int* layer, int* bed, int* n, std::complex<double>* position, int* useAquitard,
                     int* overspecification, double* resistance, double* porosity, int* polygon,
                     int* label, int* labelLength) {
    VarelSent out;
    out.n = *n;
    if (!qvsendleaky(out)) return;
    // For a leaky element the record's top field is handed out as the separating bed, so bed takes
    // the place that top has for the other kinds.
    varelSentCommon(out, layer, bed, position, overspecification, polygon, label, labelLength);
    *useAquitard = out.useAquitard;
    *resistance = out.resistivity;
    *porosity = out.porosity;
}

void ENGNqvsendgiven(int* layer, int* top, int* n, std::complex<double>* position,
                     int* overspecification, double* strength, int* polygon, int* label,
                     int* labelLength) {
    VarelSent out;
    out.n = *n;
    // As for the other kinds, a failed request returns before anything is written.
    if (!qvsendgiven(out)) return;
    varelSentCommon(out, layer, top, position, overspecification, polygon, label, labelLength);
    *strength = out.value;
}

// The five unnamed doubles keep their places so that the argument list matches the declaration;
// they are never read or written, and the caller must not take them for results.
void ENGNqvsendmres(int* layer, int* top, int* n, std::complex<double>* position,
                    int* overspecification, double*, double*, double*, double*, double*,
                    double* thickness, int* polygon, int* label, int* labelLength) {
    VarelSent out;
    out.n = *n;
    if (!qvsendmres(out)) return;
    varelSentCommon(out, layer, top, position, overspecification, polygon, label, labelLength);
    *thickness = out.thickness;
}

int ENGNqvcountres() {
    return qvcountres();
}

int ENGNqvcountleaky() {
    return qvcountleaky();
}

int ENGNqvcountgiven() {
    return qvcountgiven();
}

int ENGNqvcountconst() {
    return qvcountconst();
}

int ENGNqvcountmres() {
    return qvcountmres();
}

int ENGNqvmaxpoints() {
    return qvmaxpoints();
}

int ENGNqvmaxpolygons() {
    return qvmaxpolygons();
}

int ENGNqvmaxsides() {
    return qvmaxsides();
}

int ENGNqvmaxctrlsides() {
    return qvmaxctrlsides();
}

bool ENGNqvgetsync() {
    return isTrue(qvgetsync());
}

void ENGNqvsetsync(int* flag) {
    // Reduces any nonzero flag to kTrue before it reaches the engine, where the polygon and
    // reference wrappers pass theirs on unchanged.
    qvsetsync(*flag != 0 ? kTrue : kFalse);
}

void ENGNmnvarelwork() {
    // A reference, not a copy: the set-up must work in the engine's shared storage, and a copy
    // would be lost on return.
    Workspace& space = mnworkspace();
    qvsetupwork(space.elimination, kMaxEquations, space.work);
}

void ENGNqvphreatic(std::complex<double>* node1, std::complex<double>* node2,
                    std::complex<double>* position, double* value,
                    std::complex<double>* coefficients, int* n) {
    // The coefficients go on as a bare pointer, so the array must have room for the number of
    // terms the engine writes.
    qvphreatic(*node1, *node2, *position, *value, coefficients, *n);
}

}  // extern "C"
