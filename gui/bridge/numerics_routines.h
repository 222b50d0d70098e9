// Wrappers of the engine's numerics: local coordinates of a segment, complex polynomials, the
// dilogarithm and series. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

std::complex<double> ENGNzlocalpair(std::complex<double>* point, std::complex<double>* start,
                                    std::complex<double>* end);
std::complex<double> ENGNzglobalpair(std::complex<double>* local, std::complex<double>* start,
                                     std::complex<double>* end);
std::complex<double> ENGNcpolyvalpair(int* order, std::complex<double>* coefficients,
                                      std::complex<double>* point);
std::complex<double> ENGNcpolyderivinvpair(int* order, std::complex<double>* coefficients,
                                           std::complex<double>* point);
std::complex<double> ENGNdilogpair(std::complex<double>* argument, int* p);
void ENGNdilogtable();
void ENGNseriespower(double* alpha, int* n, int* m, double* a, double* b);
void ENGNserieslog(int* n, double* a, double* c);
void ENGNseriessegint(int* n, int* m, std::complex<double>* a, std::complex<double>* c,
                      std::complex<double>* r, std::complex<double>* s, std::complex<double>* e,
                      std::complex<double>* out, double* radius, std::complex<double>* work);

}  // extern "C"
