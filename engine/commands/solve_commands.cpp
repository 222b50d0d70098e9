#include "engine/commands/solve_commands.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/main_context.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/command/system.h"
#include "engine/draw/grid.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/transient.h"
#include "engine/model/dispatchers.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"
#include "engine/model/superblock.h"
#include "engine/solver/coincide.h"
#include "engine/solver/equations.h"
#include "engine/solver/iterate.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

// Main-menu keyword numbers of the iteration commands.
constexpr std::int32_t kIter = 18;
constexpr std::int32_t kZsol = 23;
constexpr std::int32_t kReit = 36;
constexpr std::int32_t kTsol = 60;

Workspace& workspaceOf(MainContext& context) {
    return context.workspace != nullptr ? *context.workspace : mnworkspace();
}

// Runs the solution between the front end's calculation brackets, with the superblocks off, and
// rebuilds the superblock series afterwards.
template <class Solve>
MenuStep solveSequence(MainContext& context, Solve&& solve) {
    PREPAREGUIUPDATE();
    mnrefresh();
    BEGINGUICALCULATION();
    context.superblockSaved = lfsbactive();
    aqwarncrossings();
    mnwarnprecision();
    mnsolveadvice();
    solve();
    sbsetactive(context.superblockSaved);
    if (isTrue(lfsbactive())) sbboxing();
    lubeep();
    GUISOLVED();
    grcleargrid();
    ENDGUICALCULATION();
    UPDATEGUIDISPLAY();
    return MenuStep::Stay;
}

// With the superblocks off: the preliminary solution when due, then ITERATE.
void solveAndIterate(MainContext& context) {
    sboff();
    Workspace& workspace = workspaceOf(context);
    soprepare(workspace);
    ITERATE(workspace, context.solveOnce);
}

// One steady solve: at step 0.
void steadySolve(MainContext& context) {
    context.stepCounter = 0;
    tmsetstep(0);
    solveAndIterate(context);
}

MenuStep iterate(MainContext& context) {
    context.solveOnce = kFalse;
    return solveSequence(context, [&] { steadySolve(context); });
}

// A solution from zero: the solver reset (iteration state 0, preliminary solution due) and the
// computed strengths set to zero; the time step stays. The accuracy and the limit are read before
// the reset, which clears them, so that a refused line leaves the solution as it was.
MenuStep zeroSolve(MainContext& context) {
    context.solveOnce = kFalse;
    const std::optional<IterationParameters> parameters = soreaditerateparameters();
    if (!parameters) return MenuStep::Stay;
    soreset();
    soapplyiterateparameters(*parameters);
    forEachFamily(orders::kZeroStrengths, [](const FamilyEntry& entry) {
        if (entry.model.zeroStrengths.present()) entry.model.zeroStrengths();
    });
    return solveSequence(context, [&] {
        sboff();
        Workspace& workspace = workspaceOf(context);
        soprepare(workspace);
        QvSo.nSolStart = QvSo.nSolutions;
        soiterate(workspace);
    });
}

// The accuracy and limit are read once for all steps; a step whose strengths are not all finite
// numbers ends the run (the later steps would start from them). When the run ends, the time no
// longer counts as advanced, so later steady solves do not write transient files.
MenuStep transientSolve(MainContext& context) {
    if (isTrue(lftmnosteps())) {
        sopassparameters();
        return MenuStep::Stay;
    }
    // Each step adds TSTEP to the model time: a run whose last time is no finite number would leave
    // the model at one.
    const double last = tmgettime() + static_cast<double>(tmgetnsteps()) * tmgetdelta();
    if (!std::isfinite(last)) {
        refusesetting("THE TIME OF THE LAST STEP, TIME + NSTE TIMES TSTEP,",
                      magnituderange(std::numeric_limits<double>::max()), "NO STEP IS SOLVED");
        sopassparameters();
        return MenuStep::Stay;
    }
    context.solveOnce = kFalse;
    return solveSequence(context, [&] {
        const std::int32_t steps = tmgetnsteps();
        if (soiterateparameters(context.solveOnce)) {
            Workspace& workspace = workspaceOf(context);
            for (std::int32_t step = 1; step <= steps; ++step) {
                context.stepCounter = step;
                tmadvance(step);
                sboff();
                soprepare(workspace);
                QvSo.nSolStart = QvSo.nSolutions;
                const IterationEnd end = soiterate(workspace);
                if (end == IterationEnd::kNotFinite) break;
                if (end == IterationEnd::kConverged && isTrue(lftmadvanced())) sosavetransient();
            }
        }
        QvMnTm.timeAdvanced = kFalse;
    });
}

void reportCoincidence() {
    if (!isTrue(lfsocoin())) {
        luwrite(kMessages, {"CHECKING OF COINCIDING CONTROL POINTS IS DISABLED"});
    } else if (QvSo.rCoinTol >= 0.0) {
        luwrite(kMessages, {"DISTANCE FOR CHECKING OF COINCIDING CONTROL POINTS IS " +
                            format::exponent(QvSo.rCoinTol, 13, 5)});
    } else {
        luwrite(kMessages, {"THE DISTANCE FOR CHECKING COINCIDING CONTROL POINTS WILL BE COMPUTED ",
                            "AS " + format::exponent(QvSo.rCoinFactor, 13, 5, {'D', 0}) +
                                " TIMES THE LENGTH OF THE DIAGONAL OF THE CURRENT WINDOW"});
    }
}

}  // namespace

MenuStep somodulesolve(MainContext& context) {
    if (!isTrue(lfmnlayersready(kTrue))) return MenuStep::Stay;
    context.solveOnce = kTrue;
    return solveSequence(context, [&] {
        steadySolve(context);
        context.solveOnce = kFalse;
    });
}

MenuStep somoduleiterate(MainContext& context) {
    if (!isTrue(lfmnlayersready(kTrue))) {
        sopassparameters();
        return MenuStep::Stay;
    }
    switch (context.command) {
        case kReit:
            QvSo.iIteration = -1;
            return iterate(context);
        case kZsol:
            return zeroSolve(context);
        case kTsol:
            return transientSolve(context);
        case kIter:
        default:
            return iterate(context);
    }
}

MenuStep somodulecoincide(MainContext& context) {
    if (!matchhasword(2)) {
        reportCoincidence();
        return MenuStep::Stay;
    }
    if (isTrue(lfmatchletter(matchchar(2)))) {
        std::int32_t which = 0;
        matchkey("ON OFF $", 2, which);
        if (isTrue(Match.LERROR)) return MenuStep::Stay;
        if (which == 1) {
            socoinon();
        } else {
            socoinoff();
        }
        return MenuStep::Stay;
    }
    double distance = QvSo.rCoinTol;
    matchsetdouble(distance, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    QvSo.rCoinTol = distance;
    if (!matchhasword(3)) return MenuStep::Stay;
    std::int32_t check = 0;
    matchkey("CHEC $", 3, check);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    somodelchanged();
    context.coincideResult = socheckcoincide(sotable());
    return MenuStep::Stay;
}

}  // namespace zyfon
