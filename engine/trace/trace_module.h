// The TRACE command module: its main menu (set-up of tracing, files, window, grid and plot) and
// its cursor menu, where pathlines are traced from points and quantities reported at points.
//
// The module is one body with three entries sharing TrSession: trinput writes the solution's note
// (mnresultnote), then runs the set-up and the main menu, trinputresume continues at the
// cursor-menu prompt, trsectioninput the section view. The engine returns to the front end while
// TRACE is still open: at each cursor-menu prompt the module sets the console's trace-input flag
// and sends the empty entry path, and a change of the console's path mode across a line read ends
// the current call, keeping every state for the next.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/menu.h"
#include "engine/trace/trace_draw.h"

namespace zyfon {

struct MainContext;

// The module's persistent state for the whole run.
struct TrSession {
    // Model time when the module was entered (or TIME), kept as the model keeps it: leaving the
    // module gives the model its time back unchanged.
    double entrytime = 0.0;
    std::int32_t tracelayer = 0;       // layer shown in the headers
    float relativetolerance = 0.002f;  // pick tolerance / (10 x window width)
    float picktolerance = 0.0f;        // pick tolerance, world units
    Logical opendefaultfile = kFalse;  // open "QVDFLT.PTH" at the next cursor-menu start
    Logical sectionsaveopen = kFalse;
    Logical sectionreadopen = kFalse;
    Logical sectionrecording = kFalse;  // the SSAVE file has become the recording file
    std::int32_t sectionunit = 0;       // unit of the section-streamline file (SSAVE or SREAD)
    float sectionvfac = 0.0f;           // VFAC given with SREAD; -1 when none
    Logical gridsaved = kFalse;         // the set-up saved the grid in "QVDFLT.GRD"
    ComplexF cursorpoint{};             // point at which the cursor menu acts
    Logical showheader = kFalse;        // print the cursor-menu header at the next prompt
    std::int32_t paramword = 3;         // word after TRACE's and WGENERATE's first parameter
    std::int32_t tracelinetype = 2;     // engine line type of recorded lines
    Logical markerson = kFalse;
    ComplexF markerpoint{};
    std::int32_t markernumber = 2;
    Logical ndisactive = kFalse;  // a discharge line is under way
    ComplexF ndisstart{}, ndisend{};
    float ndistotal = 0.0f;
    float ndisaccuracy = 0.01f;
    std::int32_t ndismaxpoints = 40;
    float pathstarttime = 0.0f;  // model time at the start of the most recent pathline
    PathState pathrecord{};      // start and end of the most recent pathline
    ComplexF startpoint{};
    float startelevation = 0.0f;
    Logical elevationgiven = kFalse;
    std::int32_t storecount = 0;       // points of the pathline in the pathline store
    std::int32_t sectionlowlayer = 0;  // layer range of the pathline of the section view
    std::int32_t sectionhighlayer = 0;
    Logical sectionbackward = kFalse;  // that pathline was traced backward
    Logical sectioncontinue = kFalse;  // the section input has just been completed
    Logical sectioninput = kFalse;     // the section submenu waits for its input
};

extern TrSession trSession;

// The main menu's TRACE, CURSOR and RESUME: trinput, or trinputresume while the console's
// trace-input flag is set.
MenuStep trinputmodule(MainContext& context);
void trinput();
void trinputresume();
void trsectioninput();

// The end of the run while TRACE keeps files open between commands: the files are finished as
// leaving TRACE finishes them (the recording ends with its end marker and, like the section-
// streamline file, takes its name; a file a write to which failed is dropped and the old file
// stands; READ and SREAD files are closed). The TRACE state stays.
void trfinishfiles();

}  // namespace zyfon
