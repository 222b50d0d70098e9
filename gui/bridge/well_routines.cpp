/*
 * Hands well calls to the engine's routines under C linkage, dereferencing the pointer arguments
 * and turning the integer answers of the put and sync routines into bool. No state is kept here,
 * and no pointer is tested for null, so each argument must point to a live object. The put
 * routines view the label as a fixed-length span of constant codes, while the send routines pass
 * it as LabelCodes beside a separate length.
 */
#include "gui/bridge/well_routines.h"

#include <cstdint>
#include <span>

#include "engine/command/readers.h"
#include "engine/elements/well/well_exchange.h"

using namespace zyfon;

extern "C" {

int ENGNwlngiven() {
    return wlngiven();
}

int ENGNwlnhead() {
    return wlnhead();
}

int ENGNwlntransient() {
    return wlntransient();
}

int ENGNwlnmulti() {
    return wlnmulti();
}

int ENGNwlmaxcount() {
    return wlmaxcount();
}

void ENGNwlclear() {
    wlclear();
}

// The span has a fixed extent and looks for no terminator, so label must hold kLabelLength
// integers even when its text is shorter.
bool ENGNlfwlput(int* layer, int* n, int* kind, std::complex<double>* position, double* radius,
                 double* value, int* label) {
    return lfwlput(*layer, *n, *kind, *position, *radius, *value,
                   std::span<const std::int32_t, kLabelLength>(label, kLabelLength)) != 0;
}

bool ENGNlfwlputtransient(int* layer, std::complex<double>* position, double* radius,
                          double* discharge, double* startTime, double* storage, int* label) {
    return lfwlputtransient(*layer, *position, *radius, *discharge, *startTime, *storage,
                            std::span<const std::int32_t, kLabelLength>(label, kLabelLength)) != 0;
}

// LabelCodes is built with kLabelLength, not with *labelLength, so the array needs its full size
// whatever that argument holds on entry.
void ENGNwlsendgiven(int* layer, int* n, std::complex<double>* position, double* radius,
                     double* value, int* label, int* labelLength) {
    wlsendgiven(*layer, *n, *position, *radius, *value, LabelCodes(label, kLabelLength),
                *labelLength);
}

void ENGNwlsendhead(int* layer, int* n, std::complex<double>* position, double* radius,
                    double* value, int* label, int* labelLength) {
    wlsendhead(*layer, *n, *position, *radius, *value, LabelCodes(label, kLabelLength),
               *labelLength);
}

void ENGNwlsendtransient(int* layer, int* n, std::complex<double>* position, double* radius,
                         double* discharge, double* startTime, double* storage, int* label,
                         int* labelLength) {
    wlsendtransient(*layer, *n, *position, *radius, *discharge, *startTime, *storage,
                    LabelCodes(label, kLabelLength), *labelLength);
}

void ENGNwlsendmulti(int* layer, int* layers, int* n, std::complex<double>* position,
                     double* radius, double* discharge, int* label, int* labelLength) {
    wlsendmulti(*layer, *layers, *n, *position, *radius, *discharge,
                LabelCodes(label, kLabelLength), *labelLength);
}

// Folds the engine's integer to a bool: 0 gives false, and 2 gives true just as 1 does.
bool ENGNwlgetsync() {
    return wlgetsync() != 0;
}

// The integer goes on as it is, without being reduced to 0 or 1.
void ENGNwlsetsync(int* flag) {
    wlsetsync(*flag);
}

}  // extern "C"
