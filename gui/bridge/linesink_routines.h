// Wrappers of the engine's line sinks, and the nearest point of a line segment. model_routines.h
// states the conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

void ENGNlsdraw(int* layer);
bool ENGNlfnearsegment(std::complex<double>* point, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* nearest, double* distance,
                       double* tolerance);
int ENGNlscount();
void ENGNlsscript();

}  // extern "C"
