// Wrappers of the engine's density points and the density settings of a layer. model_routines.h
// states the conventions of every wrapper.
#pragma once

#include <complex>

extern "C" {

bool ENGNvqaddpoint(int* layer, std::complex<double>* point, double* density, double* z, int* lost);
void ENGNvqgetpoint(int* i, int* layer, std::complex<double>* point, double* density, double* z,
                    int* lost);
int ENGNvqnpoints();
// The points that belong to a layer: those the engine's read-back gives.
int ENGNvqnlisted();
int ENGNvqmaxpoints();
void ENGNvqclear();
void ENGNmnvardenswork();
bool ENGNvqgetsync();
int ENGNvqsetsync(int* flag);
double ENGNvqdbletol();
void ENGNvqwritescript();
// The layer's representation was given by hand: the engine's density settings carry it, its
// point is no data point to fit.
bool ENGNvqmanual(int* layer);
// The settings of a layer that the engine's clear resets: the scale and the delta (as entered and
// squared) and the reference density.
struct DensityLayerSettings {
    double hscale = -1.0;
    double hscale2 = 1.0;
    double delta = -1.0;
    double delta2 = 1.0;
    double refdensity = 1000.0;
};
DensityLayerSettings ENGNvqgetlayersettings(int* layer);
void ENGNvqputlayersettings(int* layer, const DensityLayerSettings* settings);

}  // extern "C"
