// The engine's top level: the entry routine with its three modes, and the main command loop.
//
// The front end enters the engine only through guisetup (its wrapper ENGNguisetup passes the
// mode from its two flags):
//   mode 1, set-up (once, before the first window frame): the console units are reserved, the
//     grid is named "UNNAMED", the model limits are printed ("MAX. NR. OF EQUATIONS =  ...");
//   mode 2, initialise (once, on the first frame): the start-up file "Initaem.dat" is read when
//     it exists (its first lines go to the SWITCH menu, so it begins with RETURN), then the
//     command loop runs as in mode 0;
//   mode 0, run: the command loop for one front-end command. The front end feeds the re-entry
//     path of the engine's current menu, then the command, then its return path
//     "ret#ret#ret#ret#ret#"; the call ends when the main menu reads a path line after its first
//     line.
// The main menu matches the first word of a line against its 64 keywords; commands of other
// subsystems go through the module table (modules.h).
#pragma once

#include <cstdint>

#include "engine/command/menu.h"
#include "engine/command/types.h"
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

// The engine's entry: mode 1 set-up, 2 initialise, 0 run.
void guisetup(std::int32_t mode);

// The main command loop.
void mnmainloop(Workspace& workspace, std::int32_t mode);

// Matches word 1 of the current line against the 64 main keywords (flags cleared first):
// the keyword number, or 0 with LERROR set when none matches.
std::int32_t mnmatchmain();

// The matrix side the varel and well-area set-ups bound their matrices by (1251).
std::int32_t mnmaxequations();

// The continuation of a module that has none.
void mnresumenone();

// Back to the state of a fresh process for everything the command language keeps: the parser
// record, the units record (SWITCH settings, prefixes, nesting), every open unit, the SWITCH
// routine, the line gate, the progress line and the main loop's values. The model is not
// touched. Tests call it before running the engine again in the same process; a set-up pass
// (guisetup(1)) follows, as at program start.
void resetCommandLanguage();

}  // namespace zyfon
