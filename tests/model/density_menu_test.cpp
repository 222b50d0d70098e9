// The VARDENS menu: its texts, the point input, the density solve and the model reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/model/density_menu.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/mainstate.h"
#include "model_fixture.h"
#include "tests/command/scratch_dir.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DensityMenu : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The linear or cubic form is kept for the whole run (a reset keeps it); the script
        // block names it only when it is the cubic one. The tests begin in the linear form a run
        // starts with, and with the new model that the visit's RETURN changed.
        run({"vden", "line", "return"});
        resetModel();
        vqmenureset();
        clearText();
        setLayer(1, 5.0, -20.0, 30.0);
        setLayer(2, 2.0, -60.0, 30.0);
    }
    void TearDown() override {
        run({"vden", "line", "return"});
        ModelTest::TearDown();
    }
    static double relative(int layer, int k) {
        return QvVq.relative[static_cast<std::size_t>(vqpoint(layer, k))];
    }
};

constexpr const char* kVqHeader =
    "\\\\\\  MODULE=VARDENS; LAYER=   1    LEVEL=1    ROUTINE=INPUT             ///\n"
    "<LAYER><DENSITY>(DENS)<INPUT><HSCALE>(SCALE)<DELTA>(DEL)<DBLEPOINT>(TOL)\n"
    "<SAVE><READ><TIME>(T)<CONVECT>(ENDTIME)<SUSPEND><RESET>'<WRITE>(ON/OFF)\n"
    "<ORIGIN>(X,Y)<CUBIC><LINEAR><SOLVE>(ILAYER)<RETURN><HELP><FARCOR>(<ON>/<OFF>)\n";
constexpr const char* kVqParameters = "+++ ILLEGAL OR MISSING PARAMETERS IN VARDENS +++";

TEST_F(DensityMenu, PointInputWithAndWithoutADefaultDensity) {
    const auto r = run({"vden", "inpu", "1 2 -5", "1 2 -5 1010", "dens 1025", "inpu", "4 4 -6",
                        "1 2 -5 1030", "xyz", "return"});
    EXPECT_THAT(r.text, HasSubstr(kVqHeader));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  MODULE=VARDENS; LAYER=   1  LEVEL=1  ROUTINE=MEASURED "
                                  "DATA INPUT   ///\n(X,Y,Z,DENSITY)\n"));
    EXPECT_THAT(r.text, HasSubstr("(X,Y,Z)[DENSITY]\n"));
    EXPECT_THAT(r.text, HasSubstr(std::string("1 2 -5\n") + kVqParameters));
    EXPECT_THAT(r.text, HasSubstr("1 2 -5 1030\n+++ ERROR IN READING POINT - DUPLICATE POINT +++"));
    EXPECT_THAT(r.text, HasSubstr("+++ ILLEGAL COMMAND IN VARDENS +++"));
    ASSERT_EQ(QvVq.count[1], 2);
    EXPECT_DOUBLE_EQ(QvVq.density[2], 1025.0);
    EXPECT_NEAR(relative(1, 2), 0.025, 1e-15);
    EXPECT_TRUE(isTrue(lfvqactive(1)));
    EXPECT_FALSE(isTrue(lfvqactive(2)));
}

// Three active points and a lost one: a system of 4 unknowns named as 5 equations; the fit passes
// through every active point with coefficients summing to 0; the lost point keeps its coefficient.
TEST_F(DensityMenu, TheSolvePassesThroughEveryActivePoint) {
    for (const char* form : {"line", "cubi"}) {
        resetModel();
        setLayer(1, 5.0, -20.0, 30.0);
        const auto r = run({"vden", form, "hsca 0.5", "delt 3", "inpu", "0 0 -5 1010",
                            "10 0 -8 1025", "0 12 -2 1003", "return"});
        EXPECT_THAT(r.text, Not(HasSubstr("SET TO DEFAULT")));
        ASSERT_TRUE(vqaddpoint(1, {5.0, 5.0}, 1040.0, -4.0, kTrue));
        QvVq.coefficient[4] = 7.0;
        const auto s = run({"vden", "solv 1"});
        EXPECT_THAT(s.text, HasSubstr("solving for density distribution;    5 equations"));
        double sum = 0.0;
        for (int k = 1; k <= 3; ++k) {
            const auto n = static_cast<std::size_t>(vqpoint(1, k));
            EXPECT_NEAR(vqreldensity(1, QvVq.x[n], QvVq.y[n], QvVq.z[n]), QvVq.relative[n], 1e-12)
                << form << " point " << k;
            sum += QvVq.coefficient[n];
        }
        EXPECT_NEAR(sum, 0.0, 1e-14) << form;
        EXPECT_EQ(QvVq.coefficient[4], 7.0);
    }
}

TEST_F(DensityMenu, DefaultsAreAppliedAndReportedOnReturn) {
    const auto r = run({"vden", "hsca 2", "return"});
    EXPECT_THAT(r.text, HasSubstr("LAYER   1: ADDITIVE CONSTANT DELTA SET TO DEFAULT (=1)\n"
                                  "LAYER   2: HORIZONTAL SCALE SET TO DEFAULT (=1)\n"
                                  "LAYER   2: ADDITIVE CONSTANT DELTA SET TO DEFAULT (=1)\n"
                                  "BY RELYING ON THE DEFAULT VALUES FOR THE PARAMETERS FOR\n"
                                  "SCALE AND DELTA (FUDGE FACTOR) THE DENSITY REPRESENTATION\n"
                                  "MAY BE POOR; PLEASE CHECK YOUR DENSITY FUNCTION BY "
                                  "CONTOURING\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("LAYER   1: HORIZONTAL")));
    EXPECT_EQ(QvVq.hscale[1], 2.0);
    EXPECT_EQ(QvVq.hscale2[1], 4.0);
    EXPECT_EQ(QvVq.delta[1], 1.0);
    EXPECT_THAT(r.text, Not(HasSubstr("solving")));
}

TEST_F(DensityMenu, SuspendCarriesTheChangesToTheNextVisit) {
    auto r = run({"vden", "dens 1020", "inpu", "0 0 -5", "5 0 -5 1000", "susp", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("solving")));
    r = run({"vden", "return"});
    EXPECT_THAT(r.text, HasSubstr("solving for density distribution;    3 equations"));
    r = run({"vden", "return"});
    EXPECT_THAT(r.text, Not(HasSubstr("solving")));
}

TEST_F(DensityMenu, BadLinesChangeNothing) {
    const auto r = run({"vden", "hsca 3", "hsca", "hsca x", "delt 2 ", "orig 1 2", "solv 1",
                        "laye 2", "dens 1000", "inpu", "0 0 -30", "return", "vden", "solv 7",
                        "solv", "manu 0.1 1 2", "writ", "writ maybe", "return"});
    EXPECT_EQ(QvVq.hscale[1], 3.0);
    EXPECT_EQ(QvVq.hscale2[1], 9.0);
    EXPECT_EQ(QvVq.delta[1], 2.0);
    EXPECT_THAT(r.text, HasSubstr("orig 1 2\n+++ ILLEGAL COMMAND IN VARDENS +++"));
    EXPECT_THAT(r.text, HasSubstr("solv 1\n+++NO DATA HAVE BEEN ENTERED FOR LAYER    1 COMMAND "
                                  "'IGNORED+++"));
    EXPECT_THAT(r.text, HasSubstr(std::string("solv 7\n") + kVqParameters));
    EXPECT_THAT(r.text, HasSubstr(std::string("solv\n") + kVqParameters));
    EXPECT_THAT(r.text, HasSubstr(std::string("manu 0.1 1 2\n") + kVqParameters));
    EXPECT_THAT(r.text, HasSubstr(std::string("writ\n") + kVqParameters));
    EXPECT_THAT(r.text, HasSubstr("writ maybe\n+++ ILLEGAL COMMAND IN VARDENS +++"));
    EXPECT_EQ(QvVq.npoints, 1);
    EXPECT_EQ(QvVq.base[2], 0.0);
}

// MANU makes a new point the layer's only one; CMAN changes it, E from its own first value.
TEST_F(DensityMenu, RepresentationByHand) {
    run({"vden", "line", "dens 1010", "inpu", "0 0 -1", "1 0 -1", "2 0 -1", "3 0 -1", "4 0 -1",
         "susp", "manu 0.01 5 6 -7 0.5", "cman 0.02 8 9 -10 0.25", "susp", "return"});
    EXPECT_EQ(QvVq.npoints, 6);
    EXPECT_EQ(QvVq.count[1], 1);
    EXPECT_EQ(vqpoint(1, 1), 6);
    EXPECT_EQ(QvVq.base[1], 0.02);
    EXPECT_EQ(QvVq.x[6], 8.0);
    EXPECT_EQ(QvVq.coefficient[6], 0.25);
    EXPECT_NEAR(vqreldensity(1, 8.0, 9.0, -10.0), 0.02 + 0.25 * std::sqrt(1.0), 1e-15)
        << "the linear form at its own point: r = DELTA = 1";
    // CMAN on a layer that never held a point has nothing to change.
    const auto r = run({"vden", "laye 2", "cman 0.3 1 1 -40 1", "susp", "return"});
    EXPECT_THAT(r.text, HasSubstr(std::string("cman 0.3 1 1 -40 1\n") + kVqParameters));
    EXPECT_EQ(QvVq.count[2], 0);
    EXPECT_FALSE(isTrue(lfvqactive(2)));
}

TEST_F(DensityMenu, TimeSetsTheStartingTimeOrShowsIt) {
    auto r = run({"vden", "time 100", "time", "return"});
    EXPECT_EQ(tmgettime(), 100.0);
    EXPECT_THAT(r.text,
                HasSubstr("STARTING TIME FOR CONVECTION OF DATA POINTS SET TO   1.000000E+02"));
}

// RESET of the model is a new model: density off everywhere, E and coefficients 0, so a layer
// that gets no points again converts heads by the aquifer's own form.
TEST_F(DensityMenu, ResetSwitchesDensityOffAndForgetsTheRepresentation) {
    run({"vden", "dens 1030", "inpu", "0 0 -5", "9 0 -5", "return"});
    ASSERT_NE(QvVq.base[1], 0.0);
    run({"vden", "rese", "yes", "return"});
    EXPECT_FALSE(isTrue(lfvqactive(1)));
    EXPECT_EQ(QvVq.base[1], 0.0);
    EXPECT_EQ(QvVq.coefficient[1], 0.0);
    EXPECT_EQ(QvVq.npoints, 0);
    EXPECT_EQ(vqgetsync(), kTrue);
    EXPECT_DOUBLE_EQ(vqheadfromphi(1, 0.0, 0.0, -5.0, 1500.0, 5.0, 30.0, -20.0),
                     aqheadofphi(1500.0, 5.0, 30.0, -20.0));
}

// The front end's push: after a clear density is on exactly for the layers that hold points.
TEST_F(DensityMenu, ClearingSwitchesOffTheLayersWithoutPoints) {
    run({"vden", "dens 1030", "inpu", "0 0 -5", "return"});
    vqclear();
    ASSERT_TRUE(vqaddpoint(2, {1.0, 1.0}, 1010.0, -40.0, kFalse));
    EXPECT_FALSE(isTrue(lfvqactive(1)));
    EXPECT_TRUE(isTrue(lfvqactive(2)));
    int i = 1;
    int layer = 0;
    Complex point;
    double density = 0.0, z = 0.0;
    Logical lost = kTrue;
    vqgetpoint(i, layer, point, density, z, lost);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(density, 1010.0);
    EXPECT_FALSE(isTrue(lost));
}

// Two points at one place (handed over by the front end) make the system singular: the
// eliminator's message, and E and the coefficients stay.
TEST_F(DensityMenu, ASingularSystemKeepsTheEarlierRepresentation) {
    QvVq.base[1] = 0.5;
    QvVq.coefficient[1] = 0.25;
    ASSERT_TRUE(vqaddpoint(1, {1.0, 1.0}, 1010.0, -5.0, kFalse));
    ASSERT_TRUE(vqaddpoint(1, {1.0, 1.0}, 1020.0, -5.0, kFalse));
    const auto r = run({"vden", "solv 1"});
    EXPECT_THAT(r.text, HasSubstr("SINGULAR SYSTEM OF EQUATIONS!"));
    EXPECT_EQ(QvVq.base[1], 0.5);
    EXPECT_EQ(QvVq.coefficient[1], 0.25);
}

TEST_F(DensityMenu, PointsBeyondTheLimitAreRefused) {
    for (int n = 0; n < kVqMaxPoints; ++n) {
        ASSERT_TRUE(vqaddpoint(1 + n % 2, {static_cast<double>(n), 0.0}, 1000.0, -5.0, kFalse));
    }
    const auto r = run({"vden", "dens 1000", "inpu", "0.5 0.5 -5", "susp", "return"});
    EXPECT_THAT(r.text, HasSubstr("+++maximum number of density points ( 1000 )exceeded+++"));
    EXPECT_EQ(QvVq.npoints, kVqMaxPoints);
}

// The script block: the tolerance (a fraction of the window diagonal made a length), and HSCALE
// and DELTA of the layers with points only, as RETURN left them (the defaults applied).
TEST_F(DensityMenu, TheScriptBlockNamesTheLayersWithPoints) {
    setLayer(3, 1.0, -100.0, 30.0);
    run({"wind 0 0 300 400", "vden", "laye 3", "hsca 2.5", "dens 1010", "inpu", "1 1 -90", "susp",
         "return"});
    ASSERT_TRUE(vqaddpoint(1, {1.0, 1.0}, 1010.0, -5.0, kFalse));
    std::size_t before = batch::headless().modelLines().size();
    vqwritescript();
    const std::vector<std::string>& lines = batch::headless().modelLines();
    ASSERT_EQ(lines.size() - before, 9u);
    // The bridge ends engine text at its blank tail, keeping the first blank. The tolerance is
    // the single-precision fraction 1e-4 of the diagonal 500, 0.04999999873689376: in E13.5 it
    // would read back as 0.05, so it is given in the digits that read back to it.
    const std::vector<std::string> expected{"vdens ",
                                            "  dblepoint 0.04999999873689376 ",
                                            "  layer  1 ",
                                            "  hscale  1.00000E+00 ",
                                            "  delta  1.00000E+00 ",
                                            "  layer  3 ",
                                            "  hscale  2.50000E+00 ",
                                            "  delta  1.00000E+00 ",
                                            "  return "};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[before + i], expected[i]);
    // Pushed by the front end without a solve: the values not given.
    vqclear();
    ASSERT_TRUE(vqaddpoint(2, {1.0, 1.0}, 1010.0, -45.0, kFalse));
    before = lines.size();
    vqwritescript();
    ASSERT_EQ(lines.size() - before, 6u);
    EXPECT_EQ(lines[before + 2], "  layer  2 ");
    EXPECT_EQ(lines[before + 3], "  hscale -1.00000E+00 ");
    EXPECT_EQ(lines[before + 4], "  delta -1.00000E+00 ");
}

// The engine's script block and the front end's point blocks read back into a new session (which
// starts with the linear form) give the same representation and the same heads.
TEST_F(DensityMenu, TheScriptReadBackGivesTheSameModel) {
    run({"vden", "cubi", "hsca 0.5", "delt 3", "dens 1010", "inpu", "0 0 -5", "10 0 -8 1025",
         "0 12 -2 1003", "return"});
    const double probes[][3] = {{1.0, 1.0, -4.0}, {6.0, 3.0, -9.0}, {-4.0, 10.0, 0.0}};
    std::vector<double> heads;
    for (const auto& p : probes) {
        heads.push_back(vqheadfromphi(1, p[0], p[1], p[2], 900.0, 5.0, 30.0, -20.0));
    }
    const std::size_t before = batch::headless().modelLines().size();
    vqwritescript();
    std::vector<std::string> script(
        batch::headless().modelLines().begin() + static_cast<std::ptrdiff_t>(before),
        batch::headless().modelLines().end());
    script.insert(script.end(), {"vdens", "  layer  1", "  input", "0 0 -5 1010", "10 0 -8 1025",
                                 "0 12 -2 1003", "  return"});
    vqreset();
    QvVq.linear = kTrue;
    run(script);
    EXPECT_FALSE(isTrue(QvVq.linear));
    EXPECT_EQ(QvVq.hscale2[1], 0.25);
    EXPECT_EQ(QvVq.delta[1], 3.0);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const auto& p = probes[i];
        EXPECT_DOUBLE_EQ(vqheadfromphi(1, p[0], p[1], p[2], 900.0, 5.0, 30.0, -20.0), heads[i]);
    }
}

// A model script of the density module as the front end writes it: the engine's block, then a
// point block per layer with points, except for a layer whose representation was given by hand,
// whose one point the engine's block carries.
std::vector<std::string> densityScript() {
    const std::size_t before = batch::headless().modelLines().size();
    vqwritescript();
    std::vector<std::string> script(
        batch::headless().modelLines().begin() + static_cast<std::ptrdiff_t>(before),
        batch::headless().modelLines().end());
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
        if (QvVqMn.manual[static_cast<std::size_t>(layer)] || QvVq.count[layer] == 0) continue;
        script.insert(script.end(), {"vdens", "  layer " + std::to_string(layer), "  input"});
        for (int k = 1; k <= QvVq.count[layer]; ++k) {
            const auto n = static_cast<std::size_t>(vqpoint(layer, k));
            char line[200];
            std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g", QvVq.x[n], QvVq.y[n],
                          QvVq.z[n], QvVq.density[n]);
            script.emplace_back(line);
        }
        script.emplace_back("  return");
    }
    return script;
}

// What a layer's representation gives: density on, and heads and densities at fixed points.
std::vector<double> representationOf(int layer) {
    std::vector<double> values{double(isTrue(lfvqactive(layer)))};
    const double base = -20.0 - 40.0 * (layer - 1);
    for (const auto& p : {std::array{1.0, 1.0, base + 4.0}, std::array{6.0, 3.0, base + 21.0},
                          std::array{-40.0, 100.0, base + 29.0}}) {
        values.push_back(vqheadfromphi(layer, p[0], p[1], p[2], 900.0, 5.0, 30.0, base));
        values.push_back(vqreldensity(layer, p[0], p[1], p[2]));
    }
    return values;
}

// A representation given by MANU or CMAN comes back from the script, layer by layer: the engine's
// block gives it after the layer's scale and delta (which would have it fitted), in the digits
// that read back to the values the engine keeps; the read-back fits none of it. A layer fitted
// after its hand-given representation, and a layer of data points, are written as fitted layers:
// their scale and delta, without a representation.
TEST_F(DensityMenu, TheScriptGivesBackARepresentationGivenByHand) {
    setLayer(3, 4.0, -100.0, 30.0);
    struct Case {
        const char* what;
        std::vector<std::string> typed;
        std::vector<std::string> manualLines;  // the engine block's lines of hand-given layers
    };
    const std::vector<std::string> points{"dens 1010",    "inpu",         "0 0 -5",
                                          "10 0 -8 1025", "0 12 -2 1003", "return"};
    const auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    const Case cases[] = {
        {"MANU on a fitted layer",
         with(with({"vden", "hsca 0.5"}, points), {"vden", "manu 0.01 5 6 -7 -1.25e-5", "return"}),
         {"  layer  1 ", "  hscale  5.00000E-01 ", "  delta  1.00000E+00 ",
          "  manual 0.01 5 6 -7 -1.25e-05 "}},
        {"CMAN on a fitted layer",
         with(with({"vden", "delt 2"}, points),
              {"vden", "cman 0.02 8 9 -10 0.30000000000000004", "return"}),
         {"  layer  1 ", "  hscale  1.00000E+00 ", "  delta  2.00000E+00 ",
          "  manual 0.02 8 9 -10 0.30000000000000004 "}},
        {"MANU then CMAN",
         with({"vden"},
              with(points, {"vden", "manu 0.01 5 6 -7 0.5", "cman -0.003 4 4 -9 0.125", "return"})),
         {"  layer  1 ", "  hscale  1.00000E+00 ", "  delta  1.00000E+00 ",
          "  manual -0.003 4 4 -9 0.125 "}},
        {"several layers",
         with(with({"vden", "laye 2", "dens 1005", "inpu", "0 0 -50", "7 3 -55 1015", "return",
                    "vden", "laye 3", "hsca 3"},
                   points),
              {"vden", "laye 1", "manu 0.004 1 2 -10 0.01", "laye 3", "cman 0.007 2 2 -90 -0.02",
               "return"}),
         {"  layer  1 ", "  hscale  1.00000E+00 ", "  delta  1.00000E+00 ",
          "  manual 0.004 1 2 -10 0.01 ", "  layer  2 ", "  hscale  1.00000E+00 ",
          "  delta  1.00000E+00 ", "  layer  3 ", "  hscale  3.00000E+00 ", "  delta  1.00000E+00 ",
          "  manual 0.007 2 2 -90 -0.02 "}},
        {"fitted after MANU",
         with({"vden"},
              with(points, {"vden", "manu 0.01 5 6 -7 0.5", "return", "vden", "hsca 2", "return"})),
         {"  layer  1 ", "  hscale  2.00000E+00 ", "  delta  1.00000E+00 "}},
        {"points only",
         with({"vden"}, points),
         {"  layer  1 ", "  hscale  1.00000E+00 ", "  delta  1.00000E+00 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vqreset();
        vqmenureset();
        mnsetlayer(1);
        run(c.typed);
        std::vector<std::vector<double>> given;
        for (int layer = 1; layer <= 3; ++layer) given.push_back(representationOf(layer));
        const std::vector<std::string> script = densityScript();
        ASSERT_GE(script.size(), c.manualLines.size() + 3);
        // After "vdens" and the tolerance, up to the block's "  return".
        const auto blockEnd = std::find(script.begin(), script.end(), "  return ");
        ASSERT_NE(blockEnd, script.end());
        EXPECT_EQ(std::vector<std::string>(script.begin() + 2, blockEnd), c.manualLines);

        vqreset();
        vqmenureset();
        clearText();
        run(script);
        EXPECT_THAT(text(), Not(HasSubstr("+++")));
        for (int layer = 1; layer <= 3; ++layer) {
            EXPECT_EQ(representationOf(layer), given[static_cast<std::size_t>(layer - 1)])
                << "layer " << layer << "\n"
                << ::testing::PrintToString(script);
        }
        // Written again, the script is the same.
        EXPECT_EQ(densityScript(), script);
    }
}

// The listing's pool unit goes back when it is switched off, replaced or left with the menu: six
// listings in a row never run out of the five units, and each takes its file's name.
TEST_F(DensityMenu, TraceListingsGiveTheirUnitsBack) {
    const ScratchDir scratch;
    std::vector<std::string> lines{"vden"};
    for (int i = 1; i <= 6; ++i) {
        lines.insert(lines.end(), {"writ on", "list" + std::to_string(i) + ".txt"});
    }
    lines.insert(lines.end(), {"writ off", "writ on", "again.txt", "return"});
    for (int i = 1; i <= 6; ++i) {
        lines.insert(lines.end(),
                     {"vden", "writ on", "next" + std::to_string(i) + ".txt", "return"});
    }
    const auto r = run(lines);
    EXPECT_THAT(r.text, Not(HasSubstr("TOO MANY TEMPORARY LOGICAL UNITS")));
    EXPECT_EQ(vqtraceunit(), -1) << "the last visit's listing is finished when it ends";
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(ScratchDir::exists("list" + std::to_string(i) + ".txt")) << i;
        EXPECT_TRUE(ScratchDir::exists("next" + std::to_string(i) + ".txt")) << i;
    }
    EXPECT_TRUE(ScratchDir::exists("again.txt"));
}

// A layer whose points are all lost has nothing to fit: no system, no message, and its E and
// coefficients stay.
TEST_F(DensityMenu, ALayerWithOnlyLostPointsIsNotSolved) {
    ASSERT_TRUE(vqaddpoint(1, {1.0, 1.0}, 1010.0, -5.0, kTrue));
    ASSERT_TRUE(vqaddpoint(1, {8.0, 1.0}, 1020.0, -5.0, kTrue));
    QvVq.base[1] = 0.01;
    QvVq.coefficient[1] = 0.5;
    const auto r = run({"vden", "hsca 1", "delt 1", "solv 1"});
    EXPECT_THAT(r.text, Not(HasSubstr("solving")));
    EXPECT_THAT(r.text, Not(HasSubstr("SINGULAR")));
    EXPECT_EQ(QvVq.base[1], 0.01);
    EXPECT_EQ(QvVq.coefficient[1], 0.5);
}

// The double-point test looks at the active points of the same layer only.
TEST_F(DensityMenu, DoublePointsAreThoseOfTheSameLayerThatAreNotLost) {
    ASSERT_TRUE(vqaddpoint(1, {5.0, 5.0}, 1010.0, -5.0, kFalse));
    ASSERT_TRUE(vqaddpoint(1, {9.0, 9.0}, 1010.0, -5.0, kTrue));
    const auto r = run({"vden", "dble 0.5", "dens 1020", "inpu", "5.2 5 -5", "9 9 -5", "susp",
                        "laye 2", "inpu", "5 5 -5", "susp", "return"});
    EXPECT_THAT(r.text, HasSubstr("5.2 5 -5\n+++ ERROR IN READING POINT - DUPLICATE POINT +++"));
    EXPECT_EQ(QvVq.count[1], 3) << "the lost point does not refuse the new one";
    EXPECT_EQ(QvVq.count[2], 1) << "another layer's point does not refuse it";
}

}  // namespace
}  // namespace zyfon::test
