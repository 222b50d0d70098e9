/*
 * Forwards drawing, counting and script output of line sinks, and a segment's nearest-point test,
 * to the engine without keeping state.
 */
#include "gui/bridge/linesink_routines.h"

#include "engine/elements/linesink/linesink_exchange.h"

using namespace zyfon;

extern "C" {

void ENGNlsdraw(int* layer) {
    lsdraw(*layer);
}

bool ENGNlfnearsegment(std::complex<double>* point, std::complex<double>* start,
                       std::complex<double>* end, std::complex<double>* nearest, double* distance,
                       double* tolerance) {
    // The engine's integer logical becomes a bool here; nearest and distance are passed as the
    // caller's own variables.
    return lfnearsegment(*point, *start, *end, *nearest, *distance, *tolerance) != 0;
}

int ENGNlscount() {
    return lscount();
}

void ENGNlsscript() {
    lsscript();
}

}  // extern "C"
