// Wrappers of the engine's wells. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

// The kinds of well (WellKind), which ENGNlfwlput takes by number.
#include "engine/elements/well/well_record.h"

extern "C" {

// These counts come back exactly as the engine returns them.
int ENGNwlngiven();
int ENGNwlnhead();
int ENGNwlntransient();
int ENGNwlnmulti();
int ENGNwlmaxcount();
void ENGNwlclear();
// True when the engine answers with a nonzero value. The label is read as kLabelLength integers
// and is not changed.
bool ENGNlfwlput(int* layer, int* n, int* kind, std::complex<double>* position, double* radius,
                 double* value, int* label);
// Takes neither n nor a kind; discharge, start time and storage stand in place of the single
// value.
bool ENGNlfwlputtransient(int* layer, std::complex<double>* position, double* radius,
                          double* discharge, double* startTime, double* storage, int* label);
// The label array must span kLabelLength integers in this and the other send routines, because
// labelLength does not limit the view made of it.
void ENGNwlsendgiven(int* layer, int* n, std::complex<double>* position, double* radius,
                     double* value, int* label, int* labelLength);
void ENGNwlsendhead(int* layer, int* n, std::complex<double>* position, double* radius,
                    double* value, int* label, int* labelLength);
void ENGNwlsendtransient(int* layer, int* n, std::complex<double>* position, double* radius,
                         double* discharge, double* startTime, double* storage, int* label,
                         int* labelLength);
void ENGNwlsendmulti(int* layer, int* layers, int* n, std::complex<double>* position,
                     double* radius, double* discharge, int* label, int* labelLength);
// Reports only zero or nonzero, so a particular number given to ENGNwlsetsync cannot be told from
// the answer.
bool ENGNwlgetsync();
void ENGNwlsetsync(int* flag);

}  // extern "C"
