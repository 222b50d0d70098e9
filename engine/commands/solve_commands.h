// The main menu's solve commands and COIN.
//
//   SOLV               three solutions, the accuracy as it is
//   ITER [acc [max]]   solutions until the accuracy (0: 0.05) or max solutions (asks when no acc)
//   REIT [acc [max]]   ITER continuing the previous iteration sequence
//   ZSOL [acc [max]]   ITER after a solver reset with the computed strengths set to zero
//   TSOL [acc [max]]   ITER once per time step, the model time advancing by one step each
//   COIN [ON | OFF | distance [CHEC]]   the coincidence check of control points
//
// Each solve command begins only when every layer has aquifer properties and a reference point.
// Solutions are computed with the superblocks off; the superblock series are rebuilt from the new
// strengths afterwards, and the front end is told that a solution exists.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

MenuStep somodulesolve(MainContext& context);     // SOLV
MenuStep somoduleiterate(MainContext& context);   // ITER, REIT, ZSOL, TSOL
MenuStep somodulecoincide(MainContext& context);  // COIN

}  // namespace zyfon
