#include "engine/solver/iterate.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"
#include "engine/solver/solut.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

constexpr std::int32_t kSolveOnceLimit = 3;  // solutions of SOLV
constexpr int kStepField = 3;                // characters of the step number in a file name
constexpr int kSides = 2;                    // top and bottom of a layer

bool parameterError() {
    luwrite(kErrors, {"+++MISSING OR ILLEGAL PARAMETERS IN ITERATE+++"});
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    return false;
}

// Before the first solution of a re-iteration: the families that report their starting state.
void reiterateReport(SolverStorage& s, int layers) {
    forEachFamily(orders::kReiterate, [&](const FamilyEntry& entry) {
        s.table.clear();
        if (entry.equations.count.present()) entry.equations.count(1, layers, s.table);
        Logical converged = kTrue;
        if (entry.equations.accuracy.present()) {
            entry.equations.accuracy(converged, QvSo.rAccuracy);
        }
    });
}

void refit(SolverStorage& s, int layers) {
    for (int layer = 1; layer <= layers; ++layer) {
        for (int side = 1; side <= kSides; ++side) {
            forEachFamily(orders::kRefit, [&](const FamilyEntry& entry) {
                if (entry.equations.refit.present()) entry.equations.refit(layer, side, s);
            });
        }
    }
}

// Every accuracy hook reports; true when all converged.
bool accuracyReports() {
    bool all = true;
    forEachFamily(orders::kAccuracy, [&](const FamilyEntry& entry) {
        if (!entry.equations.accuracy.present()) return;
        Logical converged = kTrue;
        entry.equations.accuracy(converged, QvSo.rAccuracy);
        all = all && isTrue(converged);
    });
    return all;
}

}  // namespace

bool soiterateparameters(Logical solveOnce) {
    if (isTrue(Match.LERROR)) return parameterError();
    if (isTrue(solveOnce)) {
        QvSo.nSolMax = kSolveOnceLimit;
        return true;
    }
    std::int32_t word = 2;
    if (!matchhasword(2)) {
        luwrite(kMessages, {"ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05",
                            "[OPTIONAL: MAXIMUM NUMBER OF ITERATIONS]"});
        lulineio(kReadLine, 1);
        matchsplit();
        word = 1;
    }
    double accuracy = 0.0;
    matchsetdouble(accuracy, word);
    if (isTrue(Match.LMISSING) || isTrue(Match.LERROR)) return parameterError();
    if (matchhasword(word + 1)) {
        const std::int32_t limit = matchint(word + 1);
        if (isTrue(Match.LERROR)) return parameterError();
        QvSo.nSolMax = limit;
    }
    QvSo.rAccuracy = accuracy > 0.0 ? accuracy : kDefaultAccuracy;
    return true;
}

void soiterate(Workspace& workspace) {
    SolverStorage s = sostorage(workspace);
    Logical error = kFalse;
    for (;;) {
        if (QvSo.iIteration == 0) {
            QvSo.nSolStart = 0;
            QvSo.nSolutions = 0;
        }
        ++QvSo.nSolutions;
        soprogressline("ITERATION " + format::integer(QvSo.nSolutions, 4));
        const int layers = aqnlayers();
        if (QvSo.iIteration == -1) reiterateReport(s, layers);

        SOLUT(s, error);
        if (isTrue(QvSo.lSolutError)) return;
        if (isTrue(error)) {
            luwrite(kErrors, {"+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION",
                              "PROCESS ABORTED.+++"});
            error = kFalse;
            QvSo.iIteration = 0;
            return;
        }
        QvSo.iIteration = QvSo.iIteration == -1 ? 1 : QvSo.iIteration + 1;

        refit(s, layers);
        const bool converged = accuracyReports();
        if (!converged && QvSo.nSolutions - QvSo.nSolStart == QvSo.nSolMax) {
            luwrite(kMessages,
                    {"+++MAXIMUM ITERATIONS REACHED BEFORE CONVERGING TO DESIRED ACCURACY+++"});
            return;
        }
        if (!converged) continue;
        if (isTrue(lftmadvanced())) sosavetransient();
        return;
    }
}

void ITERATE(Workspace& workspace, Logical solveOnce) {
    QvSo.nSolStart = QvSo.nSolutions;
    if (!soiterateparameters(solveOnce)) return;
    soiterate(workspace);
}

std::string sotransientname(std::int32_t step) {
    std::int32_t length = 0;
    std::array<char, kTimeNameLength> name{};
    tmgetname(length, name);
    std::string number = step < 1000 ? format::integer(step, kStepField) : std::to_string(step);
    std::replace(number.begin(), number.end(), ' ', '_');
    const auto used = static_cast<std::size_t>(std::clamp(length, 0, kTimeNameLength));
    return std::string(name.data(), used) + "." + number;
}

// FIXME(files): write the solution file (iosolution and the grid settings, as the IO command
// writes it) once solution files exist; until then the step's solution stays in the model only.
void sosavetransient() {
    const std::string name = sotransientname(tmgetstep());
    Match.AFILE.assign(name);
    std::vector<std::string> lines =
        lunamemessage("+++TRANSIENT SOLUTION FILE ", name,
                      std::min(static_cast<std::int32_t>(name.size()), 40), " NOT WRITTEN:");
    lines.emplace_back("MODULE IO IS NOT AVAILABLE+++");
    luwrite(kErrors, lines);
}

}  // namespace zyfon
