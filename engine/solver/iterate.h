// The iteration driver: solutions repeated until every family with iterated conditions holds them
// within the required accuracy, or until the command's solution limit.
//
// ITERATE takes the required accuracy and the limit from the command line (SOLV: no words, three
// solutions, the accuracy as it is), then calls SOLUT again and again; after each solution the
// aquitard data are refitted and every accuracy hook reports. A command without a limit (or with
// 0) also ends, with "+++DESIRED ACCURACY CANNOT BE REACHED ...", once no family has bettered the
// smallest error it reported for 50 solutions in a row. In a transient run the converged
// solution of each time step goes to a solution file of its own, named by the time-function name
// and the step number (sotransientname). A solution whose strengths are not all finite numbers
// stops the command with a warning; so does the limit reached before convergence (on the ERROR
// stream, so that it shows while a command file is read).
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/types.h"
#include "engine/command/workspace.h"

namespace zyfon {

// The smallest accuracy an iteration command takes. The conditions are compared in single
// precision, heads, strengths and positions being kept in it, which resolves one part in 2^23
// (1.2e-7); a mismatch formed from a few such values is not known to better than a few parts:
// below four of them (4.8e-7, taken as the round 5e-7, which reads back as printed) no solution
// can be told from a better one, and the iterations would run to their limit on a solution as
// good as it gets.
inline constexpr double kMinAccuracy = 5e-7;
static_assert(kMinAccuracy >= 4.0 * std::numeric_limits<float>::epsilon());

// The accuracy and the limit an iteration command's line gives (the limit absent: the one in
// force stays).
struct IterationParameters {
    double accuracy = 0.0;  // 0 or less: the default accuracy
    std::optional<std::int32_t> limit;
};

// Reads the accuracy and the limit of an iteration command, asking for them when word 2 is
// absent. None, after "+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++", when they do not read;
// none after "+++ACCURACY MUST BE AT LEAST" kMinAccuracy ", OR 0 FOR .05; NOT SOLVED+++" (the
// ERROR stream) for an accuracy above 0 and below kMinAccuracy.
std::optional<IterationParameters> soreaditerateparameters();
// Takes them: the required accuracy (0.05 for 0 or less), and the limit when one was given.
void soapplyiterateparameters(const IterationParameters& p);
// Reads and takes the parameters of an iteration command; SOLV (solveOnce) reads nothing and sets
// the limit to 3. False when they are refused: the accuracy and the limit stay as they were.
bool soiterateparameters(Logical solveOnce);
// An iteration command refused before it read its parameters: without word 2 the line of
// accuracy and limit it owns is passed over in a command file (lupassowed).
void sopassparameters();

// How the iterations of one command ended.
enum class IterationEnd {
    kConverged,     // every family holds its conditions within the accuracy
    kNotConverged,  // the limit came first, or no family improved any more (with its warning)
    kFailed,        // no solution was obtained (a limit, a singular system, an aborted solution)
    kNotFinite,     // a strength was not a finite number: stopped after sofinite's warning
};

// The iterations of one command, the parameters already read. After every solution the strengths
// must be finite numbers (sofinite). The solution state follows the end: a failure or a strength
// that is no number marks the last solve failed; any other end makes the solution current, and
// an end short of the accuracy marks it not converged. A converged time step's solution is then
// saved by the caller.
IterationEnd soiterate(Workspace& workspace);

// Every family's strengths are finite numbers; otherwise false after the warning
// "+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE NUMBER AT" and the first element found
// (family, number, label), with the iteration state back to 0.
Logical sofinite();

// ITERATE: the parameters, then the iterations.
void ITERATE(Workspace& workspace, Logical solveOnce);

// The transient solution file of a time step: the time-function name, ".", and the step number
// right-aligned in 3 characters with blanks as "_" (dflttmfn.__7, dflttmfn._12); steps from 1000
// on take as many digits as they have (dflttmfn.1000).
std::string sotransientname(std::int32_t step);

}  // namespace zyfon
