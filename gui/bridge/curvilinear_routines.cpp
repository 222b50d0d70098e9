/*
 * Passes two related families of calls to the engine: strings of straight or curved segments, and
 * the curvilinear elements built on such geometries. The calls that build a string or an element
 * mostly name no string, so what they apply to rests on the order in which they are made, while
 * the calls that read back take the string's number. Between them stand geometric helpers for arcs
 * and segments. Conversion is needed chiefly for keys, labels and the eight values of a data
 * point, which are packed into one engine structure and unpacked again.
 */
#include "gui/bridge/curvilinear_routines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/elements/common/label_codes.h"
#include "engine/elements/curvilinear/curvilinear_construction.h"
#include "engine/elements/curvilinear/curvilinear_geometry.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"

using namespace zyfon;

extern "C" {

void ENGNstsendnumstr(int* count) {
    stsendnumstr(*count);
}

bool ENGNlfstsetstring(int* key, int* keyLength, int* open) {
    // The clamp keeps the span inside the key: a length of -2 gives an empty span instead of a
    // huge one, and a length above kKeyLength is cut to it. The engine still receives the
    // unclamped length beside the span.
    const auto n = static_cast<std::size_t>(std::clamp(*keyLength, 0, QvStStorRecord::kKeyLength));
    return lfstsetstring(std::span<const std::int32_t>(key, n), *keyLength, *open) != 0;
}

void ENGNstsendstring(int* s, int* key, int* keyLength, int* open, double* tolerance,
                      int* segments) {
    // The engine is given the full kKeyLength extent, so key must have that much room whatever
    // length comes back in keyLength.
    stsendstring(
        *s, std::span<std::int32_t, QvStStorRecord::kKeyLength>(key, QvStStorRecord::kKeyLength),
        *keyLength, *open, *tolerance, *segments);
}

// No string number is passed, so the string must have been set before its segments are added. The
// anchor comes last here, after both ends.
bool ENGNlfstaddsegment(int* straight, std::complex<double>* start, std::complex<double>* end,
                        std::complex<double>* anchor) {
    return lfstaddsegment(*straight, *start, *end, *anchor) != 0;
}

void ENGNstsendsegment(int* s, int* j, int* straight, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* anchor) {
    stsendsegment(*s, *j, *straight, *start, *end, *anchor);
}

void ENGNstclear() {
    stclear();
}

int ENGNstmaxstrings() {
    return stmaxstrings();
}

int ENGNstmaxpoints() {
    return stmaxpoints();
}

bool ENGNstgetsync() {
    return stgetsync() != 0;
}

void ENGNstsetsync(int* flag) {
    stsetsync(*flag);
}

bool ENGNlfstwithintol(std::complex<double>* z1, std::complex<double>* anchor,
                       std::complex<double>* z2) {
    // The anchor stands between the two ends, unlike in ENGNlfstaddsegment. All three are complex
    // numbers, so a swapped order would compile and test the wrong point.
    return lfstwithintol(*z1, *anchor, *z2) != 0;
}

double ENGNstgettol() {
    return stgettol();
}

void ENGNcureset() {
    cureset();
}

int ENGNcustmaxdatapoints() {
    return custmaxdatapoints();
}

int ENGNcustmaxstrings() {
    return custmaxstrings();
}

int ENGNcustmaxnodes() {
    return custmaxnodes();
}

bool ENGNcugetsync() {
    return cugetsync() != 0;
}

void ENGNcusetsync(int* flag) {
    cusetsync(*flag);
}

bool ENGNlfcupastend(std::complex<double>* point, std::complex<double>* start,
                     std::complex<double>* end, std::complex<double>* projection) {
    return lfcupastend(*point, *start, *end, *projection) != 0;
}

bool ENGNlfcuangleok(std::complex<double>* point, std::complex<double>* z1,
                     std::complex<double>* z2, double* angle) {
    return lfcuangleok(*point, *z1, *z2, *angle) != 0;
}

int ENGNcusector(std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* za,
                 std::complex<double>* zb) {
    return cusector(*z1, *z2, *za, *zb);
}

void ENGNcuarcthrough(std::complex<double>* z1, std::complex<double>* anchor,
                      std::complex<double>* z2, std::complex<double>* bigG, double* dymima,
                      double* alpha1, double* alpha2) {
    // With no return value, the arc comes back through the last four arguments. Of these, bigG and
    // dymima are what ENGNlfcunearelement and ENGNcuarcpointpair take, together with the ends, to
    // work on an arc.
    cuarcthrough(*z1, *anchor, *z2, *bigG, *dymima, *alpha1, *alpha2);
}

bool ENGNlfcunearelement(std::complex<double>* point, std::complex<double>* z1,
                         std::complex<double>* z2, std::complex<double>* bigG, double* dymima,
                         std::complex<double>* nearest, double* distance, double* tolerance) {
    return lfcunearelement(*point, *z1, *z2, *bigG, *dymima, *nearest, *distance, *tolerance) != 0;
}

std::complex<double> ENGNcuonsegment(std::complex<double>* point, std::complex<double>* found,
                                     std::complex<double>* z1, std::complex<double>* z2) {
    return cuonsegment(*point, *found, *z1, *z2);
}

std::complex<double> ENGNcuarcpointpair(std::complex<double>* lambda, std::complex<double>* bigG,
                                        double* dymima, std::complex<double>* z1,
                                        std::complex<double>* z2) {
    // The engine function is cuarcpoint, without the ending of the wrapper's name; the two ends go
    // along with the arc's bigG and dymima.
    return cuarcpoint(*lambda, *bigG, *dymima, *z1, *z2);
}

bool ENGNLFCUSETSTR(int* geometry, int* kind, int* layer, double* value) {
    return LFCUSETSTR(*geometry, *kind, *layer, *value) != 0;
}

// Names no element. To set the order and overspecification of an element chosen by its number, use
// ENGNlfcusetelementdof.
bool ENGNLFCUSETELEMENT(int* order, double* overspecification) {
    return LFCUSETELEMENT(*order, *overspecification) != 0;
}

bool ENGNlfcusetelementdof(int* element, int* order, double* overspecification) {
    return lfcusetelementdof(*element, *order, *overspecification) != 0;
}

bool ENGNLFCUSETSTRENGTHFLAGS() {
    return LFCUSETSTRENGTHFLAGS() != 0;
}

bool ENGNlfcusetbc(std::complex<double>* position, double* resistance1, double* resistance2,
                   double* width, double* porosity, double* transmissivity, double* discharge,
                   double* head, double* sepHead, int* label) {
    // The structure is filled by position, so this order must match its members. Since all eight
    // values are doubles, exchanging two of them would compile and silently store, say, a head as
    // a discharge.
    const CuBoundaryValues values{*resistance1,    *resistance2, *width, *porosity,
                                  *transmissivity, *discharge,   *head,  *sepHead};
    // The label arrives as kLabelLength character codes and is turned into text here; ENGNcusendbc
    // makes the opposite conversion with labeltocodes.
    return lfcusetbc(*position, values,
                     labelfromcodes(
                         std::span<const std::int32_t, kLabelLength>(label, kLabelLength))) != 0;
}

bool ENGNlfcuusablevalues(int kind, const double* values) {
    // Eight doubles are read whatever the kind, so the array must hold them all, including values
    // the kind has no use for. The order is that of ENGNlfcusetbc: values[0] is resistance 1,
    // values[4] the transmissivity and values[7] the separating head. The position is not part of
    // the check.
    const CuBoundaryValues v{values[0], values[1], values[2], values[3],
                             values[4], values[5], values[6], values[7]};
    return isTrue(lfcuusablevalues(kind, v));
}

void ENGNlfcusetgivenstrength() {
    lfcusetgivenstrength();
}

bool ENGNLFCUGENERATECON() {
    return LFCUGENERATECON() != 0;
}

void ENGNCUSENDNUMSTR(int* count) {
    CUSENDNUMSTR(*count);
}

int ENGNcustgetstrgeom(int* string) {
    return custgetstrgeom(*string);
}

void ENGNCUSENDSTR(int* string, int* geometry, int* kind, int* layer, double* value,
                   int* dataPoints, int* controlPoints) {
    // The string's number selects what is read, and the other arguments receive it. The data point
    // and control point totals tell a caller how far to go when it reads the string's parts one by
    // one.
    CUSENDSTR(*string, *geometry, *kind, *layer, *value, *dataPoints, *controlPoints);
}

void ENGNCUSENDELEMENT(int* string, int* element, int* order, double* overspecification) {
    CUSENDELEMENT(*string, *element, *order, *overspecification);
}

void ENGNcusendbc(int* string, int* point, std::complex<double>* position, double* resistance1,
                  double* resistance2, double* width, double* porosity, double* transmissivity,
                  double* discharge, double* head, double* sepHead, int* label, int* labelLength) {
    CuBoundaryValues values;
    LabelText text;
    // The values and the text land in locals first, because the engine deals in its own structure
    // and label type while the caller wants separate doubles and codes. No success flag comes back
    // and every output below is overwritten, so the string and point numbers must be valid before
    // the call.
    cusendbc(*string, *point, *position, values, text);
    // The span covers kLabelLength integers, so label needs that much room. The length reported
    // next is this constant and not the number of characters in use.
    labeltocodes(text, std::span<std::int32_t, kLabelLength>(label, kLabelLength));
    *labelLength = kLabelLength;
    *resistance1 = values.resistance1;
    *resistance2 = values.resistance2;
    *width = values.width;
    *porosity = values.porosity;
    *transmissivity = values.transmissivity;
    *discharge = values.discharge;
    *head = values.head;
    *sepHead = values.sepHead;
}

}  // extern "C"
