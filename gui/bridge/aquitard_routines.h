// Wrappers of the engine's aquitards. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

// The kinds of aquitard data point (AquitardKind), which ENGNatput and ENGNatsend take by number.
#include "engine/elements/aquitard/aquitard_record.h"

extern "C" {

// The fit of the aquitard interpolants of every point numbered from `first` on (1: all).
void ENGNmnaquitardwork(int* first);
int ENGNatnresistance();
int ENGNatnhead();
int ENGNatnleaky();
int ENGNatnmres();
int ENGNatnmhead();
int ENGNatputpolygon(int* side, int* polygon);
// One data point of a kind (1 resistance, 2 leaky, 3 multi-resistance, 4 head, 5 multi-head); the
// two columns hold `rows` values (multi kinds only), the label 16 character codes.
bool ENGNatput(int* kind, int* layer, int* side, int* boundary, int* polygon,
               std::complex<double>* position, double* delta, double* value, double* column1,
               double* column2, int* rows, int* label);
// The n-th data point of a kind back from the engine (n in: its number; out: its place in its
// list); the columns receive `rows` values each, as many as ENGNatmrespairs or ENGNatmheadpairs
// gives for the point; nothing is written when n is not a point of the kind.
void ENGNatsend(int* kind, int* layer, int* upper, int* n, std::complex<double>* position,
                double* delta, double* value, double* column1, double* column2, int* rows,
                int* polygon, int* label, int* labelLength);
int ENGNatmrespairs(int* n);
int ENGNatmheadpairs(int* n);
double ENGNatleakyresistivitys(int* layer, int* side, std::complex<double>* point, double* value);
double ENGNatresistivitys(int* layer, int* side, std::complex<double>* point, double* value);
double ENGNatfixedheads(int* layer, int* side, std::complex<double>* point, double* value);
int ENGNatmaxpoints();
int ENGNatmaxpolygons();
int ENGNatmaxnodes();
void ENGNatclear();
bool ENGNatgetsync();
void ENGNatsetsync(int* flag);

}  // extern "C"
