// Capture of pathlines by a well, against the closed form of a well in uniform flow, and by a
// line sink the water converges on.
//
// A well of discharge Q at the origin in a uniform flow q0 along +x: Omega = -q0 z + Q/(2 pi)
// ln z, stream function Psi = -q0 y + Q/(2 pi) arg z. The water that reaches the well lies
// between the two dividing streamlines through the stagnation point z = Q/(2 pi q0) (Psi = 0 on
// the upper one, arg z taken in (-pi, pi]); far upstream they lie Q/(2 q0) from the axis. On the
// start line x = -L the upper one passes through y_e with q0 y_e = Q/2 - (Q/(2 pi)) atan(y_e/L),
// the edge the starts below are measured against (y_e = 48.1 for L = 400, Q/(2 q0) = 50).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_recording.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kStartX = -400.0;  // the start line, 8 half-widths upstream of the well
constexpr float kStartZ = 10.0f;    // mid-depth of the confined layer

// y_e of the upper dividing streamline on the line x = kStartX, by bisection on the closed form.
double dividingStreamline() {
    double lo = 0.0;
    double hi = kTraceQ / (2.0 * kTraceQ0);
    for (int i = 0; i < 200; ++i) {
        const double y = 0.5 * (lo + hi);
        const double f = kTraceQ0 * y - 0.5 * kTraceQ + kTraceA * std::atan(y / -kStartX);
        (f > 0.0 ? hi : lo) = y;
    }
    return 0.5 * (lo + hi);
}

class WellCapture : public TraceTest {
  protected:
    // The test model of tracing with a well of discharge q and radius r at the origin, solved;
    // the element lists filled and the tracing settings at their defaults.
    static void buildWell(double radius, double q = kTraceQ) {
        resetModel();
        clearElements();
        std::vector<std::string> lines = modelLines(false);
        lines.insert(
            lines.end() - 2,
            {"well", "given", "0 0 " + std::to_string(q) + " " + std::to_string(radius), "return"});
        const auto r = run(lines);
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
        fillLists();
        trreset();
    }
    // Step lengths, neighbourhood and loop distance a fraction f of their defaults, as MAXS
    // scales them together.
    static void scaleLengths(float f) {
        TraceSettings& s = QvTr.settings;
        s.maxstepfactor *= f;
        s.minstepfactor *= f;
        s.neighborhoodfactor *= f;
        s.loopfactor *= f;
    }
    // A start on the start line at y = fraction x y_e: captured (ended by the well, inside its
    // circle) or passed by (ended beyond the well, outside its circle).
    enum class Fate { Captured, PassedBy, Other };
    static Fate fateOf(double fraction, double radius) {
        std::int32_t code = 0;
        const auto y = static_cast<float>(fraction * dividingStreamline());
        const PathState p = trace(static_cast<float>(kStartX), y, kStartZ, &code);
        const double d = std::hypot(p.x, p.y);
        if (code == kStepPointElement && d <= radius) return Fate::Captured;
        if (code != kStepPointElement && p.x > 0.0f && d > radius) return Fate::PassedBy;
        return Fate::Other;
    }
    // The records of one pathline from (x, y), recorded as the TRACE module records them.
    static std::vector<PathRecord> recordedPath(float x, float y, const std::string& file) {
        constexpr std::int32_t kUnit = 64;
        EXPECT_EQ(unitio::open(kUnit, file, unitio::Status::Unknown, unitio::Form::Unformatted),
                  unitio::kOk);
        QvTr.block2.recording = kTrue;
        QvTr.block2.saveunit = kUnit;
        std::int32_t error = 0;
        trbeginrecording(error);
        trace(x, y, kStartZ);
        trendpath(kPathSeparator);
        trendpath(kPathFileEnd);
        unitio::close(kUnit);
        QvTr.block2.recording = kFalse;
        return readPathFile(file);
    }
};

TEST_F(WellCapture, StartsInsideTheDividingStreamlinesEndInTheWellOthersPassIt) {
    // At the default step lengths the capture holds to 96.3 % of y_e, at a tenth of them to
    // 99.9 %; every start from 100.1 % passes by at both (measured every 0.1 %, both sides, for
    // each radius). Beyond 96.3 % at the default steps the pathline reaches the stagnation point
    // downstream of the well, where the step cannot resolve the two branches.
    struct Setting {
        float scale;
        std::vector<double> captured;  // fractions of y_e
        std::vector<double> passing;
    };
    const std::vector<Setting> settings{
        {1.0f, {0.0, 0.25, 0.5, 0.75, 0.9, 0.95}, {1.05, 1.1, 1.25, 1.5}},
        {0.1f, {0.5, 0.9, 0.95, 0.99}, {1.01, 1.05}},
    };
    for (double radius : {0.1, 0.3, 1.0}) {
        buildWell(radius);
        for (const Setting& setting : settings) {
            trreset();
            scaleLengths(setting.scale);
            for (double side : {1.0, -1.0}) {
                for (double f : setting.captured) {
                    SCOPED_TRACE("radius " + std::to_string(radius) + ", steps x" +
                                 std::to_string(setting.scale) + ", start at " +
                                 std::to_string(side * f) + " y_e");
                    EXPECT_EQ(fateOf(side * f, radius), Fate::Captured);
                }
                for (double f : setting.passing) {
                    SCOPED_TRACE("radius " + std::to_string(radius) + ", steps x" +
                                 std::to_string(setting.scale) + ", start at " +
                                 std::to_string(side * f) + " y_e");
                    EXPECT_EQ(fateOf(side * f, radius), Fate::PassedBy);
                }
            }
        }
    }
}

TEST_F(WellCapture, APathlineThatMissesTheWellIsUnchangedPointForPoint) {
    // The same pathline traced with the well in the point list and without it: the flow is the
    // same (the well stays in the model), only the capture tests differ, and a pathline they do
    // not end keeps every point.
    buildWell(0.3);
    for (float scale : {1.0f, 0.1f}) {
        for (double f : {1.05, -1.2}) {
            SCOPED_TRACE("steps x" + std::to_string(scale) + ", start at " + std::to_string(f));
            trreset();
            scaleLengths(scale);
            const auto y = static_cast<float>(f * dividingStreamline());
            const auto withWell = recordedPath(static_cast<float>(kStartX), y, "with.pth");
            const std::int32_t wells = QvTr.points.npointel;
            QvTr.points.npointel = 0;
            const auto without = recordedPath(static_cast<float>(kStartX), y, "without.pth");
            QvTr.points.npointel = wells;
            ASSERT_GT(withWell.size(), 50u);
            ASSERT_EQ(withWell.size(), without.size());
            for (std::size_t k = 0; k < withWell.size(); ++k) {
                EXPECT_EQ(withWell[k].code, without[k].code) << k;
                EXPECT_EQ(withWell[k].x, without[k].x) << k;
                EXPECT_EQ(withWell[k].y, without[k].y) << k;
                EXPECT_EQ(withWell[k].z, without[k].z) << k;
                EXPECT_EQ(withWell[k].t, without[k].t) << k;
            }
        }
    }
}

TEST_F(WellCapture, AStepAcrossAWellEndsInItOnlyWhereTheFlowRunsIn) {
    // Starts on the axis, 400 upstream (forward) or downstream (backward) of a well of discharge
    // 10 or -10: the steps run straight across the well. Water enters a pumping well traced
    // forward and an injection well traced backward; it never enters the others, whose pathlines
    // go on past them.
    struct Case {
        double q;
        bool forward;
        bool captured;
    };
    for (const Case& c : {Case{10.0, true, true}, Case{-10.0, false, true},
                          Case{-10.0, true, false}, Case{10.0, false, false}}) {
        SCOPED_TRACE("Q " + std::to_string(c.q) + (c.forward ? " forward" : " backward"));
        buildWell(0.3, c.q);
        QvTr.settings.forward = toLogical(c.forward);
        std::int32_t code = 0;
        const PathState p = trace(c.forward ? -400.0f : 400.0f, 0.0f, kStartZ, &code);
        if (c.captured) {
            EXPECT_EQ(code, kStepPointElement);
            EXPECT_LE(std::hypot(p.x, p.y), 0.3f);
        } else {
            EXPECT_EQ(code, kStepOutsideWindow);
            EXPECT_GT(std::abs(p.x), 400.0f);
        }
    }
}

TEST_F(WellCapture, ALineSinkTheWaterConvergesOnCapturesEveryStepThatCrossesIt) {
    // The line-sink counterpart, tested on the whole step as before: a line sink across the flow
    // from (0, -100) to (0, 100) that takes 3 per unit length from a uniform flow of 1 draws water
    // from both sides (normal discharge 2.5 upstream, -0.5 downstream), so every pathline that
    // reaches its middle part ends there, at default step lengths.
    resetModel();
    clearElements();
    std::vector<std::string> lines = modelLines(false);
    lines.insert(lines.end() - 2, {"linesink", "give", "0 -100 0 100 3", "return"});
    const auto r = run(lines);
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    fillLists();
    trreset();
    for (float y : {-60.0f, -20.0f, 0.0f, 35.0f, 70.0f}) {
        SCOPED_TRACE("start at y = " + std::to_string(y));
        std::int32_t code = 0;
        const PathState p = trace(static_cast<float>(kStartX), y, kStartZ, &code);
        EXPECT_EQ(code, kStepLineElement);
        EXPECT_LE(std::abs(p.x), QvTr.settings.maxstep);
        EXPECT_LE(std::abs(p.y), 100.0f);
    }
}

TEST_F(WellCapture, DemoPathlinesAimedAtTheWellEndInIt) {
    // The demo's well (radius 0.3 at the origin) lies far inside the water it captures; pathlines
    // from upstream end inside its circle, none short of it with a reversed velocity.
    const auto demo = session().runFile(ZYFON_SOURCE_DIR "/examples/demo.dat");
    ASSERT_THAT(demo.text, Not(HasSubstr("+++ILLEGAL")));
    const auto r =
        run({"window -3000 -2000 3000 2000", "trace", "cursor off", "start", "-1000 0 trace 10",
             "-1000 300 trace 10", "-1000 -600 trace 10", "-2000 900 trace 10", "ret"});
    EXPECT_THAT(r.text, Not(HasSubstr("VELOCITY CHANGED DIRECTIONS")));
    std::vector<double> ends;
    for (std::size_t k = 0; k + 1 < r.lines.size(); ++k) {
        if (r.lines[k].text.starts_with("ENDPOINT OF PATHLINE")) {
            const std::string& line = r.lines[k + 1].text;
            const std::size_t colon = line.find(':');
            ends.push_back(std::hypot(std::stod(line.substr(colon + 1, 14)),
                                      std::stod(line.substr(colon + 15, 14))));
        }
    }
    ASSERT_EQ(ends.size(), 4u) << r.text;
    for (double d : ends) EXPECT_LE(d, 0.3);
}

}  // namespace
}  // namespace zyfon::test
