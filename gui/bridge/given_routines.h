// Wrappers of the engine's given flow: ponds, uniform flow and rain. model_routines.h states the
// conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

int ENGNgvnponds();
void ENGNgvsendpond(int* pond, std::complex<double>* centre, double* radius, double* rate);
void ENGNgvsenduniform(int* layer, double* rate, double* angle);
void ENGNgvsendrain(double* rate, std::complex<double>* centre, double* a, double* b,
                    double* angle);
void ENGNgvdraw(int* layer);

}  // extern "C"
