// Wrappers of the engine's polygons. model_routines.h states the conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

void ENGNbnputpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength);
void ENGNbngetpolygon(std::complex<double>* nodes, int* count, int* key, int* keyLength,
                      int* polygon);
int ENGNbnnpolygons();
int ENGNbncountpolygons();
int ENGNbnmaxpolygons();
int ENGNbnmaxnodes();
void ENGNbnclear();
void ENGNbnrecompute();
void ENGNbnremovelast();
bool ENGNbngetsync();
void ENGNbnsetsync(int* flag);
bool ENGNlfbninsidelist(std::complex<double>* point, int* count, std::complex<double>* nodes);

}  // extern "C"
