/*
 * Forwards calls under C-linkage names to the engine's density points, turning the pointers it is
 * given into the values and references the engine takes. It keeps no state: points are handled by
 * the vq routines, while a layer's settings and manual flag are read or written directly in the
 * records QvVq and QvVqMn.
 */
#include "gui/bridge/density_routines.h"

#include <cstddef>

#include "engine/model/density_menu.h"
#include "engine/model/density_record.h"
#include "engine/model/density_solve.h"

using namespace zyfon;

extern "C" {

bool ENGNvqaddpoint(int* layer, std::complex<double>* point, double* density, double* z,
                    int* lost) {
    return vqaddpoint(*layer, *point, *density, *z, *lost);
}

void ENGNvqgetpoint(int* i, int* layer, std::complex<double>* point, double* density, double* z,
                    int* lost) {
    vqgetpoint(*i, *layer, *point, *density, *z, *lost);
}

int ENGNvqnpoints() {
    return vqnpoints();
}

int ENGNvqnlisted() {
    return vqnlisted();
}

int ENGNvqmaxpoints() {
    return vqmaxpoints();
}

void ENGNvqclear() {
    vqclear();
}

void ENGNmnvardenswork() {
    mnvardenswork();
}

bool ENGNvqgetsync() {
    return vqgetsync() != 0;
}

int ENGNvqsetsync(int* flag) {
    return vqsetsync(*flag);
}

double ENGNvqdbletol() {
    return vqdbletol();
}

void ENGNvqwritescript() {
    vqwritescript();
}

bool ENGNvqmanual(int* layer) {
    return QvVqMn.manual[static_cast<std::size_t>(*layer)];
}

// The braces fill the struct by position and its members are all doubles, so reordering them would
// swap settings without a compile error. The layer is used as the index itself, so it must be
// valid as given.
DensityLayerSettings ENGNvqgetlayersettings(int* layer) {
    const auto l = static_cast<std::size_t>(*layer);
    return {QvVq.hscale[l], QvVq.hscale2[l], QvVq.delta[l], QvVq.delta2[l], QvVq.refdensity[l]};
}

void ENGNvqputlayersettings(int* layer, const DensityLayerSettings* settings) {
    const auto l = static_cast<std::size_t>(*layer);
    QvVq.hscale[l] = settings->hscale;
    QvVq.hscale2[l] = settings->hscale2;
    QvVq.delta[l] = settings->delta;
    QvVq.delta2[l] = settings->delta2;
    QvVq.refdensity[l] = settings->refdensity;
}

}  // extern "C"
