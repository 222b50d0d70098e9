/*
 * Passes reference points and their flags per layer to the engine, and turns its logical answers
 * into bool. Nothing is checked or stored here, so layer numbers must be valid for the engine.
 */
#include "gui/bridge/reference_routines.h"

#include "engine/model/reference.h"

using namespace zyfon;

extern "C" {

void ENGNrfput(int* layer, double* head, std::complex<double>* point, int* flag) {
    rfput(*layer, *head, *point, *flag);
}

void ENGNrfsend(int* layer, double* head, std::complex<double>* point, int* flag) {
    rfsend(*layer, *head, *point, *flag);
}

bool ENGNLfRfSet(int* layer) {
    return LfRfSet(*layer) != 0;
}

void ENGNPutRfSet(int* layer, int* flag) {
    PutRfSet(*layer, *flag);
}

bool ENGNrfgetsync() {
    return rfgetsync() != 0;
}

void ENGNrfsetsync(int* flag) {
    rfsetsync(*flag);
}

}  // extern "C"
