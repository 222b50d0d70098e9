// Convection of density points: the active points of a layer move with the groundwater along
// pathlines of the tracer, from the current model time to an end time, and the density trace
// listing records where they arrived.
//
// A convection always traces forward in time, with the tracer's terminations switched off but
// for the time limit; the tracer's direction and terminations are as before afterwards. A point
// whose pathline ends outside the saturated aquifer or at an element is lost and keeps its old
// position; a point that stalls stops at the tracer's step cap where it got to.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// Moves the layer's active points from time start to end; appends a listing section when unit is
// not -1; marks the layer changed and sets the model time to end.
void vqconvect(int layer, float start, float end, std::int32_t unit);
// One section of the density trace listing: the header, a line per active point of the layer
// (time, x, y, z, density) and a blank line.
void vqwritetrace(int layer, std::int32_t unit, float time);
// Checks a pathline's start point; true when the pathline ends at once, with its code.
Logical vqtracestart(float x, float y, float z, float s, float s3d, float t, std::int32_t& code);
// Saves the tracer's four termination switches and values and switches them off; restores them.
void vqsavetrace();
void vqrestoretrace();

// The VARDENS menu with CONVECT at hand (its main-menu entry).
MenuStep vqinputmodule(MainContext& context);

}  // namespace zyfon
