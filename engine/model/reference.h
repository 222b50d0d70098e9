// The reference point of each layer: where the head is given.
//
// The layer's discharge potential is fixed only up to an additive constant; the solver treats the
// constant of each layer in use as one unknown whose equation says that the potential at the
// reference point is the potential of the given head there, and stores the solved constant here.
// Point evaluation adds the layer's constant to every potential of the layer.
//
// Heads, points and constants are held in single precision.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/model/limits.h"

namespace zyfon {

struct QvRfRecord {
    std::array<float, kMaxLayers + 1> head{};      // given head at the reference point
    std::array<ComplexF, kMaxLayers + 1> point{};  // location of the reference point
    std::array<float, kMaxLayers + 1> constant{};  // solved additive constant (solver)
    std::array<Logical, kMaxLayers + 1> set{};     // a reference point was given
    std::int32_t sync = 0;  // changed since the front end last synchronised (-1 after a reset)
};

extern QvRfRecord QvRf;

// The REFERENCE menu. handBack comes back true when a line that is no REFERENCE command left the
// menu; the main menu then runs that line.
void rfinput(Logical& handBack);

// Front-end entries: store (point and head rounded to float, constant 0; nothing when either
// lies outside its input bound) and read back.
void rfput(int layer, double head, Complex point, Logical set);
void rfsend(int layer, double& head, Complex& point, Logical& set);
std::int32_t rfgetsync();
void rfsetsync(Logical flag);

// The reference family's potential term: (constant of the layer, 0).
ComplexF rfconstant(int layer);
void rfreset();
int rfnequations();
float rfheadsp(int layer);
double rfhead(int layer);
// Set flag of the layer. A layer above 6 is a programming error: the fatal stop.
Logical LfRfSet(int layer);
void PutRfSet(int layer, Logical flag);

}  // namespace zyfon
