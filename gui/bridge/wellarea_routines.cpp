/*
 * Passes well-area calls to the engine, translating between the caller's int flags and the
 * engine's Logical type on the way in and out. Nothing is stored between calls, and the pointers
 * are dereferenced unchecked.
 */
#include "gui/bridge/wellarea_routines.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/readers.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_menu.h"

using namespace zyfon;

extern "C" {

void ENGNwaclear() {
    waclear();
}

bool ENGNwaput(int* head, int* boundary, int* polygon, double* resistance) {
    // Only the lowest bit of head counts: 1 and 3 give true, 0 and 2 give false.
    return waput(toLogical((*head & 1) != 0), *boundary, *polygon, *resistance);
}

bool ENGNwaputwell(int* layer, int* boundary, int* confined, std::complex<double>* position,
                   double* discharge, double* radius, int* label) {
    // The engine gets a local copy of the label, so the caller's array is only read; it must hold
    // kLabelLength integers.
    std::array<std::int32_t, kLabelLength> codes{};
    std::copy(label, label + kLabelLength, codes.begin());
    // The flag travels both ways: any nonzero input becomes true, and the value held after the
    // call is written back as 1 or 0, whether or not the well was stored.
    Logical engineConfined = toLogical(*confined != 0);
    const bool stored =
        waputwell(*layer, *boundary, engineConfined, *position, *discharge, *radius, codes);
    *confined = isTrue(engineConfined) ? 1 : 0;
    return stored;
}

bool ENGNwasend(int* i, int* j, int* boundary, int* layer, std::complex<double>* position,
                double* discharge, double* radius, int* polygon) {
    return isTrue(wasend(*i, *j, *boundary, *layer, *position, *discharge, *radius, *polygon));
}

int ENGNwanelements() {
    return wanelements();
}

int ENGNwamaxsystem() {
    return wamaxsystem();
}

bool ENGNwagetsync() {
    return isTrue(wagetsync());
}

void ENGNwasetsync(int* flag) {
    wasetsync(toLogical(*flag != 0));
}

void ENGNmnwarelwork() {
    wasetupwork();
}

}  // extern "C"
