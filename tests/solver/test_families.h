// Families of the solver tests, plugged into the registry in place of the built ones:
//
// - point sinks (in the wells' place): Omega = (Q/2pi) log((z - zs)/rs) in one layer, either of
//   given discharge or with a given head at zs + rs, one unknown each;
// - a scripted system (in the area sinks' place): unknowns and control points with explicit
//   coefficients and known values (condition code 5, so the other families' columns stay 0),
//   one block, an accuracy hook that converges after a given number of reports, and switches that
//   make its hooks miscount.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/registry.h"
#include "engine/solver/equations.h"
#include "engine/solver/row_builders.h"
#include "model/fake_families.h"
#include "solver_fixture.h"

namespace zyfon::test {

struct PointSink {
    Complex z;        // centre
    double rs = 0.1;  // radius
    int layer = 1;    // layer it acts in
    bool headGiven = false;
    double head = 0.0;  // given head at z + rs
    double q = 0.0;     // discharge: given, or solved
};

inline std::vector<PointSink> sinks;

inline Complex sinkPotential(const PointSink& s, Complex z) {
    return std::log((z - s.z) / s.rs) / (2.0 * std::numbers::pi);
}
inline Complex sinkDischarge(const PointSink& s, Complex z) {
    return -1.0 / (2.0 * std::numbers::pi * (z - s.z));
}
inline Complex sinkControlPoint(const PointSink& s) {
    return s.z + s.rs;
}

template <class Fn>
void forHeadSinks(int first, int last, Fn&& fn) {
    for (int layer = first; layer <= last; ++layer) {
        for (PointSink& s : sinks) {
            if (s.headGiven && s.layer == layer) fn(s);
        }
    }
}

inline Complex sinkSum(int layer, Complex z, bool headGiven) {
    Complex sum;
    for (const PointSink& s : sinks) {
        if (s.layer == layer && s.headGiven == headGiven) sum += s.q * sinkPotential(s, z);
    }
    return sum;
}

inline constexpr FamilyEntry kPointSinks = [] {
    FamilyEntry e = emptyFamily(FamilyId::kWell);
    e.point.potentialLayer = [](int layer, Complex z) { return sinkSum(layer, z, false); };
    e.point.potentialDirect = [](int layer, Complex z) { return sinkSum(layer, z, true); };
    e.equations.count = [](int first, int last, ControlPointTable& t) {
        forHeadSinks(first, last, [&](PointSink& s) {
            const auto i = static_cast<std::size_t>(t.add());
            t.zCp[i] = sinkControlPoint(s);
            t.iCpLayer[i] = s.layer;
            t.rCpFactor[i] = 1.0;
            t.iCpLayer2[i] = s.layer;
            t.rCpFactor2[i] = 1.0;
            t.iCpKind[i] = kCodePotential;
        });
        t.closeBlock();
    };
    e.equations.known = [](int layers, const ControlPointTable&, std::span<double> known,
                           int& counter) {
        forHeadSinks(1, layers, [&](PointSink& s) {
            ++counter;
            known[static_cast<std::size_t>(counter - 1)] =
                sogivenheadknown(s.layer, s.head, sinkControlPoint(s));
        });
    };
    e.equations.row = [](int layers, int cp, int& column, ControlPointTable& t, PartialRows& rows) {
        forHeadSinks(1, layers, [&](PointSink& s) {
            const int c = rows.add(column);
            sounitcoefficients<Complex>(
                t, cp, s.layer, c, rows, [&](Complex z) { return sinkPotential(s, z); },
                [&](Complex z) { return sinkDischarge(s, z); });
        });
        t.lCpFlag[static_cast<std::size_t>(cp)] = kFalse;
    };
    e.equations.store = [](int layers, std::span<const double> solution, int& counter) {
        forHeadSinks(1, layers, [&](PointSink& s) {
            ++counter;
            s.q = solution[static_cast<std::size_t>(counter - 1)];
        });
    };
    e.equations.unknowns = [] {
        int n = 0;
        forHeadSinks(1, aqnlayers(), [&](PointSink&) { ++n; });
        return n;
    };
    return e;
}();

// --- The scripted system ------------------------------------------------------------------------

struct ScriptedPoint {
    std::vector<double> coefficients;  // one per unknown
    double known = 0.0;
    Complex z;
};

struct Scripted {
    int unknowns = 0;
    std::vector<ScriptedPoint> points;
    std::vector<double> solution;    // the stored strengths
    int firstCp = 0;                 // first control point in the current system
    int extraPoints = 0;             // further control points beyond the scripted ones
    int reportedUnknowns = -1;       // what the unknowns hook says; -1: the real count
    bool knownShort = false;         // the known hook skips its last point
    bool rowShort = false;           // the row hook skips its last unknown
    bool storeShort = false;         // the store hook skips its last unknown
    int convergeAfter = 0;           // reports before the accuracy hook converges; -1: never
    std::vector<double> accuracies;  // the required accuracy of every report
    // The error the n-th report gives (n from 1); none: 1 every time.
    std::function<double(int)> errors;
};

inline Scripted scripted;

inline constexpr FamilyEntry kScripted = [] {
    FamilyEntry e = emptyFamily(FamilyId::kAreaSink);
    e.equations.count = [](int first, int, ControlPointTable& t) {
        if (first != 1) return;
        scripted.firstCp = t.nCp + 1;
        for (const ScriptedPoint& p : scripted.points) {
            const auto i = static_cast<std::size_t>(t.add());
            t.zCp[i] = p.z;
            t.iCpLayer[i] = 1;
            t.rCpFactor[i] = 1.0;
            t.iCpKind[i] = kCodeOwn;
        }
        for (int k = 0; k < scripted.extraPoints; ++k) t.add();
        t.closeBlock(scripted.unknowns);
    };
    e.equations.known = [](int, const ControlPointTable&, std::span<double> known, int& counter) {
        const std::size_t n = scripted.points.size() - (scripted.knownShort ? 1 : 0);
        for (std::size_t k = 0; k < n; ++k) {
            known[static_cast<std::size_t>(counter)] = scripted.points[k].known;
            ++counter;
        }
    };
    e.equations.row = [](int, int cp, int& column, ControlPointTable&, PartialRows& rows) {
        const int k = cp - scripted.firstCp;
        const bool own = k >= 0 && k < static_cast<int>(scripted.points.size());
        const int n = scripted.unknowns - (scripted.rowShort ? 1 : 0);
        for (int j = 0; j < n; ++j) {
            const auto c = static_cast<std::size_t>(rows.add(column));
            if (own) {
                rows.rRow1[c] = scripted.points[static_cast<std::size_t>(k)]
                                    .coefficients[static_cast<std::size_t>(j)];
            }
        }
    };
    e.equations.store = [](int, std::span<const double> solution, int& counter) {
        const int n = scripted.unknowns - (scripted.storeShort ? 1 : 0);
        scripted.solution.assign(static_cast<std::size_t>(n), 0.0);
        for (int j = 0; j < n; ++j) {
            scripted.solution[static_cast<std::size_t>(j)] =
                solution[static_cast<std::size_t>(counter)];
            ++counter;
        }
    };
    e.equations.accuracy = [](Logical& converged, double accuracy) {
        scripted.accuracies.push_back(accuracy);
        const int reports = static_cast<int>(scripted.accuracies.size());
        converged = toLogical(scripted.convergeAfter >= 0 && reports >= scripted.convergeAfter);
        return scripted.errors ? scripted.errors(reports) : 1.0;
    };
    e.equations.unknowns = [] {
        return scripted.reportedUnknowns >= 0 ? scripted.reportedUnknowns : scripted.unknowns;
    };
    e.equations.nonFinite = []() -> std::optional<std::string> {
        for (std::size_t j = 0; j < scripted.solution.size(); ++j) {
            if (!std::isfinite(scripted.solution[j])) {
                return elementsite("SCRIPTED", static_cast<int>(j + 1));
            }
        }
        return std::nullopt;
    };
    return e;
}();

// One layer with its reference point, and the scripted system in the area sinks' place with one
// unknown x and one control point: 2 x = 3.
class ScriptedTest : public SolverTest {
  protected:
    void SetUp() override {
        SolverTest::SetUp();
        scripted = Scripted{};
        useFamilies({&kScripted});
        layer(1, 1.0, 10.0, 0.0, {0.0, 0.0}, 5.0);
        scripted.unknowns = 1;
        scripted.points = {{.coefficients = {2.0}, .known = 3.0, .z = {1.0, 0.0}}};
    }
    // A regular 2 x 2 system in place of the default: x1 + x2 = 3, x1 - x2 = 1, converged after
    // one report.
    static void regularPair() {
        scripted.unknowns = 2;
        scripted.points = {{.coefficients = {1.0, 1.0}, .known = 3.0, .z = {1.0, 0.0}},
                           {.coefficients = {1.0, -1.0}, .known = 1.0, .z = {2.0, 0.0}}};
        scripted.convergeAfter = 1;
    }
};

}  // namespace zyfon::test
