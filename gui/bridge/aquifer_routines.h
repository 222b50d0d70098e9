// Wrappers of the engine's aquifer: its layers and their properties, the points and polygons of
// varying properties, and the input bounds of a property. model_routines.h states the conventions
// of every wrapper.
#pragma once

#include <complex>
#include <string>

// The kinds of aquifer point (kPointConductivity .. kPointPorosity), which ENGNaqaddpoint,
// ENGNaqboundrefusal and ENGNaqgetpoint take and give by number.
#include "engine/model/aquifer.h"

extern "C" {

int ENGNaqnlayers();
int ENGNaqmaxlayers();
bool ENGNaqgetsync();
void ENGNaqsetsync(int* flag);
void ENGNaqclear();
void ENGNaqputlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined);
void ENGNaqgetlayer(int* layer, double* base, double* k, double* thickness, double* porosity,
                    int* defined);
bool ENGNlfaqlayersok(int* markDefined, int* mixedCase);
int ENGNaqnpoints();
int ENGNaqaddpolygon(int* layer, int* polygon);
void ENGNaqaddpoint(int* kind, int* layer, int* entry, double* value, std::complex<double>* point);
// The engine's refusal of a value of an aquifer property (kind 1 conductivity, 2 thickness, 3 base,
// 4 porosity) outside its input bound, as it words it (its lines joined by newlines); empty when
// the value lies within the bound. Nothing is written.
std::string ENGNaqboundrefusal(int* kind, double* value);
void ENGNaqgetpoint(int* kind, int* layer, int* entry, int* i, double* value,
                    std::complex<double>* point);
void ENGNaqproperties(int* layer, std::complex<double>* point, double* k, double* thickness,
                      double* base, double* porosity);
int ENGNaqpointlayer(int* i);
int ENGNaqpointpolygon(int* i);
int ENGNaqmaxpoints();
int ENGNaqmaxpolygons();

}  // extern "C"
