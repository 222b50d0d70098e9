// The solver's state between commands: the `QvSo` record and the small routines that mark, reset
// and read it.
//
// Element input marks the model changed (somodelchanged, engine/model/mainstate.h) so that the next
// solution looks for coinciding control points again; a reset or clear of a family invalidates the
// solution (soinvalidate), which also restarts the iteration counters; the whole-model reset
// (soreset) in addition asks for the preliminary solution and forgets the coincidence distance.
//
// The iteration state `iIteration` (soiteration) tells the families whose conditions are
// linearised where the current solution stands: 0 before a first solution (after a reset, an
// invalidation or a zero-solution command), -1 after the re-iterate command (REIT) and while the
// coincidence check counts, otherwise the number of solutions of the current iteration sequence.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/types.h"
#include "engine/model/limits.h"
#include "engine/model/mainstate.h"

namespace zyfon {

inline constexpr int kMaxCoincidentPerLayer = 20;   // conflicting points remembered per layer
inline constexpr double kDefaultAccuracy = 0.05;    // required accuracy after a reset
inline constexpr double kDefaultCoinFactor = 1e-8;  // coincidence distance / window diagonal
inline constexpr double kCoinTolUnset = -1.0;       // the distance is taken from the window

struct QvSoRecord {
    Logical lSoFirst = kTrue;     // the preliminary solution is due (soreset sets it)
    Logical lCoinFound = kFalse;  // the last coincidence check found conflicting points
    std::array<Logical, kMaxLayers + 1> lCoinLayer{};       // layer has conflicting points to draw
    double rCoinTol = kCoinTolUnset;                        // coincidence distance; -1: not yet set
    double rCoinFactor = kDefaultCoinFactor;                // relative distance used while unset
    std::array<std::int32_t, kMaxLayers + 1> nCoinLayer{};  // conflicting points found per layer
    // The conflicting points remembered per layer (the first kMaxCoincidentPerLayer of them).
    std::array<std::array<Complex, kMaxCoincidentPerLayer>, kMaxLayers + 1> zCoin{};
    Logical lCoinCheck = kTrue;           // COIN ON/OFF: check coinciding points before a solution
    std::int32_t nSolStart = 0;           // nSolutions when the current iteration command began
    std::int32_t nSolutions = 0;          // solutions since the counters were last cleared
    std::int32_t nSolMax = -1;            // solutions of one command before ITERATE stops; -1: none
    std::int32_t iIteration = 0;          // iteration state (soiteration)
    double rAccuracy = kDefaultAccuracy;  // required accuracy handed to the accuracy hooks
    Logical lSolutError = kFalse;         // the last solution could not be obtained: ITERATE stops
};

extern QvSoRecord QvSo;

// The current solution no longer belongs to the model: iteration state and counters restart, the
// coincidence factor and findings are reset, the aquifer's solved constants are cleared, and the
// solution is no longer current (mnmodeledited). A distance set with COIN is kept.
void soinvalidate();
// As soinvalidate, and the coincidence distance is unset, the preliminary solution is due and a
// failed solve is forgotten (mnsolutionreset): the solver's part of the whole-model reset.
void soreset();
// Required accuracy 0.05, solution counters 0, no limit.
void soiterreset();
std::int32_t soiteration();
// Unknowns of every family but the varels (the count checked against the equation limit).
std::int32_t sonunknowns();
void socoinon();
void socoinoff();
Logical lfsocoin();

}  // namespace zyfon
