// The engine's entry routine and its three modes.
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
// A command file is run the way the front end loads a model script: the console hands the engine
// the line "switch" with the file's path while it reports that it is loading a file
// (GETGUIFILELOADING, GETGUIFILENAME), and the main menu reads the file through SWITCH.
#pragma once

#include <cstdint>

#include "engine/command/workspace.h"

namespace zyfon {

// The engine's entry: mode 1 set-up, 2 initialise, 0 run.
void guisetup(std::int32_t mode);

// The main command loop with the work storage, in the given mode.
void mnmainloop(Workspace& workspace, std::int32_t mode);

// The end of the program's run, however it ends (the end of the input, STOP, the window's close,
// the fatal stop): the files the engine keeps open between commands are finished as the commands
// that keep them finish them (the plot recording ends, TRACE's pathline and section-streamline
// files and the density trace listing take their names), and the temporaries of files that nothing
// will finish are removed. A second call finds nothing left to finish.
void guiend();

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
