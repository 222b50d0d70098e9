// The VARDENS menu (main-menu VDEN) and the density block of the model script.
//
// The menu enters density points of a layer (INPU, as x, y, z and density lines), sets the
// layer's horizontal scale and additive constant, sets a representation by hand (MANU, CMAN),
// saves and reads density data files, and on RETURN or SOLV fits the representation of every
// changed layer. The density trace listing (WRIT ON/OFF) is one text file on a pool unit, from
// WRIT ON to WRIT OFF, the next WRIT ON or the menu's end.
#pragma once

#include <cstdint>

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// Moves the active points of a layer from time start to end, listing them on the unit (-1: none).
using VqConvectFn = void (*)(int layer, float start, float end, std::int32_t unit);

// The menu, with the convection CONVECT runs (the tracer's, which lives above this module).
MenuStep vqinput(MainContext& context, VqConvectFn convect);

// Writes the "vdens" block of the model script: the double-point tolerance, "cubic" when the
// radial terms have the cubic form, and for every layer in use that has points its HSCALE and
// DELTA as entered.
void vqwritescript();

// The unit of the density trace listing (-1: none).
int vqtraceunit();
// Ends the density trace listing and gives its unit back to the pool: the listing, written to a
// temporary beside its file, takes the file's name, unless a write to it failed (the file that was
// there then stays, and the failure is reported). Called at WRIT, when the menu is left, and at
// the end of the run (for a menu the input left open).
void vqfinishtrace();

// Back to the program-start values of what the menu keeps for the whole process: no default
// density, the listing closed. RESET leaves them as they are, so only the engine reset for tests
// calls this.
void vqmenureset();

}  // namespace zyfon
