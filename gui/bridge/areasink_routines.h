// Wrappers of the engine's area sinks. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

// The kinds of area sink (AreaSinkKind), which ENGNarsend, ENGNarusableresistances and ENGNlfarput
// take by number.
#include "engine/elements/areasink/areasink_record.h"

extern "C" {

int ENGNarnresistance();
int ENGNarnleaky();
int ENGNarngiven();
int ENGNarnmres();
int ENGNarmaxcount();
void ENGNarclear();
void ENGNarsetup(int* first);
// The n-th area sink of a kind (n in `ordinal`, counted over layers and sides; out: its place in
// its own list); false when there is none. The label length is always 16.
bool ENGNarsend(int* kind, int* layer, int* top, int* boundary, int* ordinal,
                std::complex<double>* centre, std::complex<double>* z1, std::complex<double>* z2,
                std::complex<double>* z3, std::complex<double>* z4, double* porosity,
                double* thickness, double* resistance1, double* resistance2, double* sepHead,
                double* head1, double* head2, double* strength, int* label, int* labelLength);
// Whether the engine's AREL menu takes an area element of the kind with these resistances (the
// second one counts for the multi-resistance kind only).
bool ENGNarusableresistances(int kind, double resistance1, double resistance2);
bool ENGNlfarput(int* kind, int* layer, int* side, int* boundary, std::complex<double>* centre,
                 std::complex<double>* z1, std::complex<double>* z2, std::complex<double>* z3,
                 std::complex<double>* z4, double* porosity, double* thickness, double* resistance1,
                 double* resistance2, double* sepHead, double* head1, double* head2,
                 double* strength, int* label);
bool ENGNlfarconvex(std::complex<double>* corners, std::complex<double>* centre);
// Why four corners bound no quadrilateral: 0 they do, 1 they enclose no area (they lie on a line
// or a corner is repeated), 2 two sides cross or touch.
int ENGNarcornersshape(std::complex<double>* corners);
// The four corners as the engine keeps an area sink's: in single precision, counter-clockwise
// with the longest side first.
void ENGNarcorners(std::complex<double>* corners);

}  // extern "C"
