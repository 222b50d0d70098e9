#include "engine/solver/iterate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/warnings.h"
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
constexpr int kStallLimit = 50;              // solutions without a better error (no limit given)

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

// The smallest error each family's accuracy check has reported during one command, and the
// solutions in a row that improved on none of them. A command without a limit stops on it: the
// conditions are evaluated in single precision, so an accuracy asked below what they can reach
// would otherwise never be met and the solutions would go on for ever.
class Progress {
  public:
    // The error of one family's report.
    void report(FamilyId id, double error) {
        double& best = best_[familyIndex(id)];
        if (std::isnan(error)) undefined_[familyIndex(id)] = true;
        if (error < best) {
            best = error;
            improved_ = true;
        }
    }
    // After the reports of a solution: true when none has improved for kStallLimit solutions.
    bool stalled() {
        stalledFor_ = improved_ ? 0 : stalledFor_ + 1;
        improved_ = false;
        return stalledFor_ >= kStallLimit;
    }
    // The accuracy the command has reached: the largest of the families' smallest errors. NaN
    // when no report gave a number, or when a family's error has never been a number: the 0 of a
    // family with nothing to check must not stand for the accuracy of one that is undefined.
    double reached() const {
        double largest = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t i = 0; i < best_.size(); ++i) {
            if (undefined_[i] && !std::isfinite(best_[i])) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            if (std::isfinite(best_[i]) && !(best_[i] <= largest)) largest = best_[i];
        }
        return largest;
    }

  private:
    std::array<double, kFamilyCount> best_ = filled(std::numeric_limits<double>::infinity());
    std::array<bool, kFamilyCount> undefined_{};
    bool improved_ = false;
    int stalledFor_ = 0;

    static std::array<double, kFamilyCount> filled(double value) {
        std::array<double, kFamilyCount> a{};
        a.fill(value);
        return a;
    }
};

// Every accuracy hook reports; true when all converged.
bool accuracyReports(Progress& progress) {
    bool all = true;
    forEachFamily(orders::kAccuracy, [&](const FamilyEntry& entry) {
        if (!entry.equations.accuracy.present()) return;
        Logical converged = kTrue;
        progress.report(entry.id, entry.equations.accuracy(converged, QvSo.rAccuracy));
        all = all && isTrue(converged);
    });
    return all;
}

IterationEnd iterations(Workspace& workspace) {
    SolverStorage s = sostorage(workspace);
    Logical error = kFalse;
    Progress progress;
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
        if (isTrue(QvSo.lSolutError)) return IterationEnd::kFailed;
        if (isTrue(error)) {
            luwrite(kErrors, {"+++ERROR OCCURRED IN ATTEMPTING TO OBTAIN A SOLUTION",
                              "PROCESS ABORTED.+++"});
            error = kFalse;
            QvSo.iIteration = 0;
            return IterationEnd::kFailed;
        }
        if (!isTrue(sofinite())) return IterationEnd::kNotFinite;
        QvSo.iIteration = QvSo.iIteration == -1 ? 1 : QvSo.iIteration + 1;

        refit(s, layers);
        // A refitted aquitard that is no number would spoil the next solution in another
        // family's name.
        if (!isTrue(sofinite())) return IterationEnd::kNotFinite;
        const bool converged = accuracyReports(progress);
        if (!converged && QvSo.nSolutions - QvSo.nSolStart == QvSo.nSolMax) {
            luwarning(Warning::kNotConverged);
            return IterationEnd::kNotConverged;
        }
        if (progress.stalled() && !converged && QvSo.nSolMax <= 0) {
            luwarning(Warning::kAccuracyOutOfReach,
                      {"+++DESIRED ACCURACY CANNOT BE REACHED: NO IMPROVEMENT IN" +
                           format::integer(kStallLimit, 4) + " ITERATIONS",
                       "BEST ACCURACY REACHED" + format::e13(progress.reached()) + ", REQUIRED" +
                           format::e13(QvSo.rAccuracy) + "+++"});
            return IterationEnd::kNotConverged;
        }
        if (!converged) continue;
        return IterationEnd::kConverged;
    }
}

}  // namespace

Logical sofinite() {
    std::optional<std::string> site;
    forEachFamily(orders::kNonFinite, [&](const FamilyEntry& entry) {
        if (!site && entry.equations.nonFinite.present()) site = entry.equations.nonFinite();
    });
    if (!site) return kTrue;
    luwarning(Warning::kStrengthNotFinite,
              {std::string(warningtext(Warning::kStrengthNotFinite).start) + " NUMBER AT",
               *site + "+++"});
    QvSo.iIteration = 0;
    return kFalse;
}

std::optional<IterationParameters> soreaditerateparameters() {
    if (isTrue(Match.LERROR)) {
        parameterError();
        return std::nullopt;
    }
    std::int32_t word = 2;
    if (!matchhasword(2)) {
        luwrite(kMessages, {"ITERATION ACCURACY: TYPE 0 FOR DEFAULT OF .05",
                            "[OPTIONAL: MAXIMUM NUMBER OF ITERATIONS]"});
        lureaddue(kSiteIterationAccuracy, "THE ITERATION ACCURACY");
        matchsplit();
        word = 1;
    }
    IterationParameters p;
    matchsetdouble(p.accuracy, word);
    if (isTrue(Match.LMISSING) || isTrue(Match.LERROR)) {
        parameterError();
        return std::nullopt;
    }
    if (matchhasword(word + 1)) {
        p.limit = matchint(word + 1);
        if (isTrue(Match.LERROR)) {
            parameterError();
            return std::nullopt;
        }
    }
    if (p.accuracy > 0.0 && p.accuracy < kMinAccuracy) {
        luwrite(kErrors, {"+++ACCURACY MUST BE AT LEAST" + format::e13(kMinAccuracy) +
                          ", OR 0 FOR .05; NOT SOLVED+++"});
        return std::nullopt;
    }
    return p;
}

void soapplyiterateparameters(const IterationParameters& p) {
    if (p.limit) QvSo.nSolMax = *p.limit;
    QvSo.rAccuracy = p.accuracy > 0.0 ? p.accuracy : kDefaultAccuracy;
}

bool soiterateparameters(Logical solveOnce) {
    if (isTrue(solveOnce)) {
        if (isTrue(Match.LERROR)) return parameterError();
        QvSo.nSolMax = kSolveOnceLimit;
        return true;
    }
    const std::optional<IterationParameters> p = soreaditerateparameters();
    if (!p) return false;
    soapplyiterateparameters(*p);
    return true;
}

void sopassparameters() {
    if (!matchhasword(2)) lupassowed(kSiteIterationRefusedAccuracy);
}

IterationEnd soiterate(Workspace& workspace) {
    const IterationEnd end = iterations(workspace);
    if (end == IterationEnd::kFailed || end == IterationEnd::kNotFinite) {
        mnsolutionfailed();
    } else if (end == IterationEnd::kNotConverged) {
        mnsolutionunconverged();
    } else {
        mnsolutionsolved();
    }
    return end;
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

}  // namespace zyfon
