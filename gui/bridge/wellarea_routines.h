// Wrappers of the engine's well areas. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

// Well areas: the boundaries of the current system (a head flag 1 starts a new one), its well,
// and entry j of element i read back (false when there is none).
void ENGNwaclear();
bool ENGNwaput(int* head, int* boundary, int* polygon, double* resistance);
bool ENGNwaputwell(int* layer, int* boundary, int* confined, std::complex<double>* position,
                   double* discharge, double* radius, int* label);
bool ENGNwasend(int* i, int* j, int* boundary, int* layer, std::complex<double>* position,
                double* discharge, double* radius, int* polygon);
int ENGNwanelements();
int ENGNwamaxsystem();
bool ENGNwagetsync();
void ENGNwasetsync(int* flag);
// The well-area set-up on the engine's work storage.
void ENGNmnwarelwork();

}  // extern "C"
