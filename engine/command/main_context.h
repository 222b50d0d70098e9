// The main loop's context: what the main menu keeps from one command to the next and hands to
// every module entry. The main menu (engine/commands/mainmenu.cpp) owns the one instance.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/workspace.h"

namespace zyfon {

// What the main loop keeps from one command to the next, and what module entries receive.
struct MainContext {
    Workspace* workspace = nullptr;    // the engine's work storage
    std::int32_t command = 0;          // keyword number (1-64) of the last line matched
    Logical solveOnce = kFalse;        // set only while SOLV runs the solver
    Logical superblockSaved = kFalse;  // superblock switch saved across a solve
    std::int32_t stepCounter = 0;      // time step handed to the solver (0: steady)
    std::int32_t layerNumber = 0;      // last value given to LAYE
    std::int32_t workInteger = 0;      // last value given to LOGS; handed to the GRID module
    std::int32_t titleLength = 0;      // characters of the title line in AFILE (TITL)
    std::int32_t gridSide = 0;         // kGridSide after set-up
    std::int32_t gridSize = 0;         // kMaxGridValues after set-up
    double time = 0.0;                 // value shown or set by TIME
    double timeStep = 0.0;             // value shown or set by TSTE
    std::int32_t numberOfSteps = 0;    // value shown or set by NSTE
    Logical matrixSwitch = kFalse;     // toggled by MATR; nothing reads it
    std::int32_t onOffResult = 0;      // keyword number of the last ON/OFF word
    std::int32_t coincideResult = 0;   // result of the last coincidence check
};

// The main loop's state (for module entries that are called outside a command, such as the
// front end's driver routines).
MainContext& mainContext();

}  // namespace zyfon
