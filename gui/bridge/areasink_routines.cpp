/*
 * Moves area sinks between the engine and the caller's separate scalars, and answers questions
 * about their resistances and corners before one is added. Reading back fills an engine record and
 * spreads it over the output pointers; adding gathers the four corners and the label into the
 * engine's types. The corner functions work on local copies, and ENGNarcorners alone writes its
 * copy back to the caller.
 */
#include "gui/bridge/areasink_routines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/numerics/polygon_shape.h"

using namespace zyfon;

extern "C" {

int ENGNarnresistance() {
    return arnresistance();
}

int ENGNarnleaky() {
    return arnleaky();
}

int ENGNarngiven() {
    return arngiven();
}

int ENGNarnmres() {
    return arnmres();
}

int ENGNarmaxcount() {
    return armaxcount();
}

void ENGNarclear() {
    arclear();
}

void ENGNarsetup(int* first) {
    arsetup(*first);
}

bool ENGNarsend(int* kind, int* layer, int* top, int* boundary, int* ordinal,
                std::complex<double>* centre, std::complex<double>* z1, std::complex<double>* z2,
                std::complex<double>* z3, std::complex<double>* z4, double* porosity,
                double* thickness, double* resistance1, double* resistance2, double* sepHead,
                double* head1, double* head2, double* strength, int* label, int* labelLength) {
    AreaSinkSent sent;
    // The ordinal is both input and output: the number asked for goes in here, and the place in
    // the sink's own list replaces it after a successful call.
    sent.ordinal = *ordinal;
    // On a miss the return comes before the first assignment, so the outputs, the ordinal
    // included, keep what the caller had in them.
    if (!arsend(*kind, sent)) return false;
    *layer = sent.layer;
    *top = sent.top;
    *boundary = sent.boundary;
    *ordinal = sent.ordinal;
    *centre = sent.centre;
    *z1 = sent.corners[0];
    *z2 = sent.corners[1];
    *z3 = sent.corners[2];
    *z4 = sent.corners[3];
    *porosity = sent.porosity;
    *thickness = sent.thickness;
    *resistance1 = sent.resistance1;
    *resistance2 = sent.resistance2;
    *sepHead = sent.sepHead;
    *head1 = sent.head1;
    *head2 = sent.head2;
    *strength = sent.strength;
    // The whole code array is copied, so label needs room for kLabelLength integers however short
    // the text is.
    std::copy(sent.label.begin(), sent.label.end(), label);
    *labelLength = kLabelLength;
    return true;
}

bool ENGNarusableresistances(int kind, double resistance1, double resistance2) {
    // Rounding comes before the test, so the verdict is on the single-precision values: a
    // resistance of 1e-50 is judged as zero.
    return arusableresistances(kind, static_cast<float>(resistance1),
                               static_cast<float>(resistance2));
}

bool ENGNlfarput(int* kind, int* layer, int* side, int* boundary, std::complex<double>* centre,
                 std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* z3,
                 std::complex<double>* z4, double* porosity, double* thickness, double* resistance1,
                 double* resistance2, double* sepHead, double* head1, double* head2,
                 double* strength, int* label) {
    // The corners go in as one array in the order z1 to z4, and a false result means the engine
    // did not take the sink.
    return lfarput(*kind, *layer, *side, *boundary, *centre, {*z1, *z2, *z3, *z4}, *porosity,
                   *thickness, *resistance1, *resistance2, *sepHead, *head1, *head2, *strength,
                   std::span<const std::int32_t, kLabelLength>(label, kLabelLength));
}

void ENGNarcorners(std::complex<double>* corners) {
    // The engine arranges a single-precision copy in place, which then overwrites the caller's
    // array. Afterwards corners[i] may be another corner than before, and a coordinate of 0.1
    // returns as about 0.1000000015, so a caller that needs the original corners must save them.
    std::array<ComplexF, 4> z;
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = ComplexF(corners[i]);
    arcorners(z);
    for (std::size_t i = 0; i < z.size(); ++i) corners[i] = std::complex<double>(z[i]);
}

bool ENGNlfarconvex(std::complex<double>* corners, std::complex<double>* centre) {
    // The test runs on a local array, so the caller's corners stay as they were.
    std::array<Complex, 4> z{corners[0], corners[1], corners[2], corners[3]};
    return lfarconvex(z, *centre);
}

int ENGNarcornersshape(std::complex<double>* corners) {
    // The shapes are mapped to numbers one by one, so the codes callers rely on do not depend on
    // the order of the enumerators.
    switch (arcornersshape({corners[0], corners[1], corners[2], corners[3]})) {
        case PolygonShape::kSimple:
            return 0;
        case PolygonShape::kNoArea:
            return 1;
        case PolygonShape::kCrossing:
            return 2;
    }
    // Reached only by a shape without a case above. A new enumerator would therefore count as a
    // proper quadrilateral until it gets its own case and number.
    return 0;
}

}  // extern "C"
