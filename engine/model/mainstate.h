// The main model state: what every command and every point evaluation needs to know besides
// the elements themselves.
//
// `QvMn` holds the active layer, the leakage-boundary switch, the user-given evaluation level,
// the model-changed flag and whether the strengths solve the model (SolutionState); `QvMnTm` holds
// the model time, the time step, the number of steps and the time-function name of transient runs.
// Only a change of the active layer or of the leakage boundary is announced to the front end
// (NOTIFYGUILAYER). The whole-model reset touches only the active layer and the leakage switch;
// time, time-function name and user level survive it.
#pragma once

#include <cstdint>

#include <span>
#include <string_view>
#include <tuple>

#include "engine/base/text.h"
#include "engine/base/types.h"
#include "engine/model/limits.h"

namespace zyfon {

inline constexpr std::int32_t kTimeNameLength = 256;

// Whether the strengths the model holds are a solution of the model as it stands. Apart from the
// model-changed flag, which only asks for the next coincidence check: this one is cleared by every
// stored input that changes what a solve computes (mnmodeledited), and set only by a solve that
// ends without failure and by a solution file read.
struct SolutionState {
    Logical current = kFalse;      // a solve succeeded and no input has changed since
    Logical failed = kFalse;       // the last solve failed; stays until a solve succeeds or a reset
    Logical unconverged = kFalse;  // the last solve stopped short of its accuracy; stays until a
                                   // solve converges, a solution file is read or a reset
    Logical noted = kFalse;        // the model-changed note has been written since the last change
};

struct QvMnRecord {
    std::int32_t activeLayer = 1;      // layer addressed by commands and evaluations, 1..6
    Logical userLevelSet = kFalse;     // a user-given evaluation level is in force
    float userLevel = 0.0f;            // that level (an elevation)
    Logical userLevelAtTop = kFalse;   // the level means the aquifer top at each point
    Logical userLevelAtBase = kFalse;  // the level means the aquifer base at each point
    Logical leakUpper = kTrue;         // leakage at the upper boundary of the active layer
    Logical modelChanged = kTrue;      // changed since the solver's last coincidence check
    SolutionState solution;            // whether the strengths solve the model
};

struct QvMnTmRecord {
    double time = 0.0;                 // current model time
    double timeScale = 1.0;            // constant divisor of the well check
    double previousTime = 0.0;         // time before the last tmsettime, for tmrestoretime
    Logical timeAdvanced = kFalse;     // set by the first tmadvance, never cleared
    std::int32_t nameLength = 8;       // significant characters of the time-function name
    FixedText<kTimeNameLength> name;   // names the transient solution files
    Logical defaultNameInUse = kTrue;  // no name given yet
    double timeStep = 0.0;             // length of one time step
    std::int32_t numberOfSteps = 0;    // steps of a transient run (0: steady)
    std::int32_t currentStep = 0;      // step being solved (0 for a steady solution)
};

extern QvMnRecord QvMn;
extern QvMnTmRecord QvMnTm;

// The model changed since the solver's last coincidence check: element input sets the flag, the
// solver reads and clears it.
void somodelchanged();

// An input that changes what a solve computes has been stored (an element entered, changed or
// deleted, a family reset, an aquifer, reference or polygon change, a front-end push): the
// strengths no longer solve the model. The one road that clears the solution state; a failed
// solve stays failed.
void mnmodeledited();
// A menu command that sets values a solve computes with (a time, a tolerance, the terms or the
// far-field distance of a kernel): when the command changed one of them, the solution is no
// longer current. The values are the command's settings themselves, compared before and after.
template <class Command, class... Values>
auto mnsolvesetting(Command command, Values&... values) {
    return [command, &values...] {
        const std::tuple<Values...> before{values...};
        const auto step = command();
        if (std::tuple<Values...>{values...} != before) mnmodeledited();
        return step;
    };
}
// A solve converged, or a solution file was read.
void mnsolutionsolved();
// A solve ended without failure but short of its accuracy: the iteration limit reached, or the
// accuracy out of reach. Its strengths stand for the model as it is, and ITERATE goes on from them.
void mnsolutionunconverged();
// A solve failed: a singular system, an aborted solution, a strength that is no finite number.
void mnsolutionfailed();
// The model was reset: no longer current, and a failure is forgotten.
void mnsolutionreset();
Logical lfmnsolutioncurrent();
Logical lfmnsolutionfailed();
Logical lfmnsolutionunconverged();
// Before the output of a command that shows results (the CHECK point checks, GRID, TRACE), on the
// OUTPUT stream: after a failed solve "+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF
// THE MODEL+++" every time; else after a solve that did not converge "+++THE LAST SOLVE DID NOT
// CONVERGE; ITERATE CONTINUES THE ITERATION+++" every time, and, when the model was never solved
// or has changed since its last solve, "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++" once.
void mnresultnote();

// Active layer and leakage boundary.
std::int32_t mngetlayer();
// mnputlayer(layer, engage user, notify front end).
void mnsetlayer(std::int32_t layer);
// Makes the layer active. A layer beyond those in use is added (after the YES/NO question when
// engageUser is true; refused, the active layer stays) and the layer system is checked quietly; a
// layer outside 1..6 is clamped by the aquifer's layer check. layer comes back as the layer made
// active. Only a change is announced to the front end, and only when updateGui is true.
void mnputlayer(std::int32_t& layer, Logical engageUser, Logical updateGui);
Logical lfmnleakupper();
// The layer whose upper boundary carries the evaluated leakage: the active layer, or the one
// below it when the lower boundary is chosen (7 below layer 6).
std::int32_t mnleaklayer();
void mnsetleakboundary(Logical upper);
// Sets the switch with its messages; does nothing while the matcher's LERROR is set (a bad
// ON/OFF word, reported by the menu).
void mnputleakboundary(Logical upper, Logical updateGui);

// User evaluation level, written by the GRID module's elevation command.
void mnsetuserlevel(float level, Logical atTop, Logical atBase);
// True when a user level is set, with the level and its flags; otherwise false with the active
// layer's global top (at top true).
Logical lfmnuserlevel(float& level, Logical& atTop, Logical& atBase);

// Model time of transient runs.
void tmsettime(double t);
double tmrestoretime();
double tmgettime();
float tmgettimesp();
float tmgettimesp2();
void tmsettimesp(float t);
void tmsetstarttime(float t);
float tmtimevalue(float t);
float tmgettimescale();
double tmadvance(std::int32_t step);
Logical lftmadvanced();
double tmgetdelta();
void tmsetdelta(double dt);
std::int32_t tmgetnsteps();
// True, after "+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++" on the
// error stream, when there is no time step (NSTE 0): what steps through time has nothing to do.
Logical lftmnosteps();
void tmsetnsteps(std::int32_t n);
std::int32_t tmgetstep();
void tmsetstep(std::int32_t n);
void tmsetname(std::int32_t n, std::string_view name);
// Length and characters of the time-function name ("dflttmfn" until one is set).
void tmgetname(std::int32_t& length, std::span<char> name);

}  // namespace zyfon
