// Wrappers of the engine's variable-strength elements (varels). model_routines.h states the
// conventions of every wrapper.
#pragma once

#include <complex>

// The kinds of varel (VarelKind, and kVarelConstantKind for a polygon's constant-strength element),
// which the window's varel objects hand to ENGNqvput and ENGNqvputpolygon by number.
#include "engine/elements/varel/varel_record.h"

extern "C" {

// The most nodes of a polygon that carries variable-strength elements.
int ENGNqvmaxnodes();
// Varels: the engine's varel polygons, points and constant elements, pushed by the front end and
// read back by kind (n from 1, counted over layers and sides; leaky: over the separating beds).
void ENGNqvclear();
int ENGNqvputpolygon(int* layer, int* polygon, int* side, int* type);
bool ENGNqvput(int* type, int* layer, int* side, int* bed, int* useAquitard, int* polygon,
               std::complex<double>* position, int* overspecification, double* porosity,
               double* thickness, double* resistance, double* resistance2, double* sepHead,
               double* head, double* head2, double* strength, int* label);
void ENGNqvsendres(int* layer, int* top, int* n, std::complex<double>* position, int* useAquitard,
                   int* overspecification, double* resistance, double* head, double* thickness,
                   int* polygon, int* label, int* labelLength);
void ENGNqvsendleaky(int* layer, int* bed, int* n, std::complex<double>* position, int* useAquitard,
                     int* overspecification, double* resistance, double* porosity, int* polygon,
                     int* label, int* labelLength);
void ENGNqvsendgiven(int* layer, int* top, int* n, std::complex<double>* position,
                     int* overspecification, double* strength, int* polygon, int* label,
                     int* labelLength);
// The engine keeps only the thickness of a multi-resistance point: the other values are left
// as they are.
void ENGNqvsendmres(int* layer, int* top, int* n, std::complex<double>* position,
                    int* overspecification, double* resistance1, double* resistance2,
                    double* sepHead, double* head1, double* head2, double* thickness, int* polygon,
                    int* label, int* labelLength);
int ENGNqvcountres();
int ENGNqvcountleaky();
int ENGNqvcountgiven();
int ENGNqvcountconst();
int ENGNqvcountmres();
int ENGNqvmaxpoints();
int ENGNqvmaxpolygons();
int ENGNqvmaxsides();
int ENGNqvmaxctrlsides();
bool ENGNqvgetsync();
void ENGNqvsetsync(int* flag);
// The varel set-up in the engine's shared work storage.
void ENGNmnvarelwork();
// The phreatic storage of the side node1-node2 for an element at the position: the value and the
// first n coefficients.
void ENGNqvphreatic(std::complex<double>* node1, std::complex<double>* node2,
                    std::complex<double>* position, double* value,
                    std::complex<double>* coefficients, int* n);

}  // extern "C"
