// Wrappers of the engine's doublets. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

// The doublets' settings of a model script (in the engine's model-settings table), through the
// model-line callback.
void ENGNdbwritesettings();
bool ENGNdbput(int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
               int* overspecification);
void ENGNdbsend(int* n, int* layer, std::complex<double>* z1, std::complex<double>* z2, int* order,
                int* overspecification);
int ENGNdbcount();
int ENGNdbmaxcount();
int ENGNdbmaxlayers();
int ENGNdbconst4();
void ENGNdbclear();
void ENGNdbcountlayers();
bool ENGNdbgetsync();
void ENGNdbsetsync(int* flag);

}  // extern "C"
