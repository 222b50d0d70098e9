// Wrappers of the engine's reference points. model_routines.h states the conventions of every
// wrapper.
#pragma once

#include <complex>

extern "C" {

void ENGNrfput(int* layer, double* head, std::complex<double>* point, int* flag);
void ENGNrfsend(int* layer, double* head, std::complex<double>* point, int* flag);
bool ENGNLfRfSet(int* layer);
void ENGNPutRfSet(int* layer, int* flag);
bool ENGNrfgetsync();
void ENGNrfsetsync(int* flag);

}  // extern "C"
