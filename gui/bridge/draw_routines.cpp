/*
 * Passes drawing calls under C-linkage names on to the engine and bridges the difference in number
 * types: callers use double points, the engine single-precision ones. World points are narrowed on
 * the way in and widened on the way out, while window bounds are floats on both sides. No state is
 * kept here.
 */
#include "gui/bridge/draw_routines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/types.h"
#include "engine/draw/display.h"
#include "engine/draw/drawset.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/elements/doubleroot/doubleroot_exchange.h"
#include "engine/model/dispatchers.h"
#include "engine/output/map.h"

using namespace zyfon;

namespace {

// The longest grid quantity name.
constexpr std::int32_t kGridStringLength = 200;

}  // namespace

extern "C" {

void ENGNDRAWIN() {
    DRAWIN();
}

void ENGNdwresetpens() {
    dwresetpens();
}

bool ENGNlfdwmouse() {
    return lfdwmouse() != 0;
}

void ENGNdwsetmouse(bool* on) {
    dwsetmouse(toLogical(*on));
}

// Narrowing to float keeps about seven significant digits: a coordinate of 16777217 is plotted at
// 16777216.
void ENGNdwplot(std::complex<double>* point, int* pen) {
    dwplot(ComplexF(static_cast<float>(point->real()), static_cast<float>(point->imag())), *pen);
}

void ENGNgrworldtodevice(std::complex<double>* point, int* ix, int* iy) {
    grworldtodevice(ComplexF(static_cast<float>(point->real()), static_cast<float>(point->imag())),
                    *ix, *iy);
}

void ENGNgrdevicetoworld(int* ix, int* iy, std::complex<double>* point) {
    ComplexF world;
    grdevicetoworld(*ix, *iy, world);
    *point = {world.real(), world.imag()};
}

std::complex<double> ENGNgrdevicetoworldpair(int* device) {
    std::complex<double> point;
    ENGNgrdevicetoworld(&device[0], &device[1], &point);
    return point;
}

void ENGNgrputwindow(float* x1, float* y1, float* x2, float* y2) {
    grputwindow(*x1, *y1, *x2, *y2);
}

void ENGNgrgetwindow(float* x1, float* y1, float* x2, float* y2) {
    grgetwindow(*x1, *y1, *x2, *y2);
}

bool ENGNlfgrfitcanvas() {
    return lfgrfitcanvas() != 0;
}

// The engine fills floats, which cannot refer to the caller's doubles, hence the two locals. They
// start at zero so that the outputs are defined even if the call leaves them alone.
void ENGNgrgetrange(double* minimum, double* maximum) {
    float low = 0.0f;
    float high = 0.0f;
    grgetrange(low, high);
    *minimum = low;
    *maximum = high;
}

bool ENGNlfgrnogrid() {
    return lfgrnogrid() != 0;
}

void ENGNgrcleargrid() {
    grcleargrid();
}

void ENGNgrsetkind(int* code) {
    grsetkind(*code);
}

// The length goes in as the limit of 200 and is read again after the call; a negative one gives an
// empty string.
std::string ENGNgetgridstring() {
    std::string_view text;
    std::int32_t length = kGridStringLength;
    getgridstring(text, length);
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

void ENGNmapdraw() {
    mapdraw();
}

void ENGNfiplothold() {
    fiplothold();
}

void ENGNfiplotrelease() {
    fiplotrelease();
}

void ENGNmndrawall(int* layer) {
    mndrawall(*layer);
}

void ENGNdrdraw(int* layer) {
    drdraw(*layer);
}

}  // extern "C"
