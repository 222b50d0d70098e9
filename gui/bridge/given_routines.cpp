/*
 * Hands the front end's ponds, uniform flow and rain to the engine's given-flow routines, keeping
 * no state of its own. The pointers are dereferenced without a null test, so each must point to a
 * live variable.
 */
#include "gui/bridge/given_routines.h"

#include "engine/elements/given/given_exchange.h"

using namespace zyfon;

extern "C" {

int ENGNgvnponds() {
    return gvnponds();
}

void ENGNgvsendpond(int* pond, std::complex<double>* centre, double* radius, double* rate) {
    gvsendpond(*pond, *centre, *radius, *rate);
}

void ENGNgvsenduniform(int* layer, double* rate, double* angle) {
    gvsenduniform(*layer, *rate, *angle);
}

void ENGNgvsendrain(double* rate, std::complex<double>* centre, double* a, double* b,
                    double* angle) {
    gvsendrain(*rate, *centre, *a, *b, *angle);
}

void ENGNgvdraw(int* layer) {
    gvdraw(*layer);
}

}  // extern "C"
