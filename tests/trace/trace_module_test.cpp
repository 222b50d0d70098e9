// The TRACE module from command lines: the cursor menu with the cursor off, traced pathlines and
// their recording, the rings of backward pathlines around a well, the two settings submenus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/headless.h"
#include "engine/bridge/stubs.h"
#include "engine/command/pool.h"
#include "engine/draw/grid.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "tests/elements/numeric_checks.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using TraceModule = TraceTest;

std::vector<std::int32_t> codes(const std::vector<PathRecord>& records) {
    std::vector<std::int32_t> c;
    for (const PathRecord& r : records) c.push_back(r.code);
    return c;
}

// Short steps, so that the pathlines resolve the flow near the well.
const std::vector<std::string> kShortSteps{"set", "maxs 1", "mins 0.05", "term loop 20 0.1",
                                           "return"};

TEST_F(TraceModule, TypedPointTracesIntoTheWellAndRecordsThePathline) {
    const auto r = run(modelLines(true) + std::vector<std::string>{"trace"} + kShortSteps +
                       std::vector<std::string>{"cursor off", "start", "-100 0 trace 10", "ret"});
    EXPECT_THAT(traceErrors(r), IsEmpty());
    EXPECT_THAT(r.text, HasSubstr("STARTING POINT OF PATHLINE:\n"
                                  " X,Y,Z               : -1.000000E+02  0.000000E+00  "
                                  "1.000000E+01\n"
                                  " S0,S0(3D),TIME,CONC.:  0.000000E+00  0.000000E+00  "
                                  "0.000000E+00  1.000000E+00\n"));
    EXPECT_THAT(r.text, HasSubstr("ENDPOINT OF PATHLINE (TIME=TIME ELAPSED, LENGTH=LENGTH ALONG "
                                  "PATH):"));
    EXPECT_THAT(r.text, Not(HasSubstr("PATHLINE TERMINATES")));
    const auto records = readPathFile("QVDFLT.PTH");
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records.front().code, 0);
    EXPECT_EQ(records.back().code, -1000);
    EXPECT_EQ(records[records.size() - 2].code, -100);
    const PathRecord& last = records[records.size() - 3];
    EXPECT_LT(std::hypot(last.x, last.y), kTraceRw);
    // Travel time into the well, (n H/Q0)[(u0 - rw) - (a/Q0) ln((Q0 u0 + a)/(Q0 rw + a))].
    EXPECT_NEAR(last.t, 341.98f, 2e-3f * 341.98f);
    // The model time is back at the time TRACE was entered.
    EXPECT_EQ(tmgettimesp(), 0.0f);
}

// The engine's fatal stop while TRACE keeps its recording open between commands: the file is
// finished as leaving TRACE finishes it (the separator of the pathline, the end marker) and takes
// its name; no temporary is left.
TEST_F(TraceModule, TheFatalStopFinishesTheRecordedFile) {
    run(modelLines(true) + std::vector<std::string>{"trace"} + kShortSteps +
        std::vector<std::string>{"cursor off", "save", "p.pth", "start", "-100 0 trace 10"});
    ASSERT_FALSE(std::filesystem::exists("p.pth")) << "still being written";
    EXPECT_THROW(DUMPMODELANDSTOP("model dumped"), batch::FatalStop);
    const auto records = readPathFile("p.pth");
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records.front().code, 0);
    EXPECT_EQ(records[records.size() - 2].code, -100);
    EXPECT_EQ(records.back().code, -1000);
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().string().find(".zyf~"), std::string::npos) << entry.path();
    }
    // TRACE itself, whose cursor menu is still open, is left as a RETURN leaves it.
    EXPECT_THAT(run({"trace", "ret"}).text, HasSubstr("Main Menu"));
}

TEST_F(TraceModule, TimeMarkersAndSeparatorsInTheRecordedFile) {
    // Steps of 5 (25 time units at v = 0.2): the first step carries the markers at 10 and 20, the
    // second, cut to the distance limit 7, the one at 30. A start outside the window draws
    // nothing and records nothing, not even a separator.
    const auto r = run(modelLines(false) + std::vector<std::string>{
                                               "trace", "set", "maxs 5", "mins 4.99", "term dist 7",
                                               "mark time 10", "return", "cursor off", "start",
                                               "-300 20 trace 10", "600 0 trace 10", "ret"});
    EXPECT_THAT(r.text, HasSubstr("PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL "
                                  "POINT\nCODE =      2\n"));
    const auto records = readPathFile("QVDFLT.PTH");
    ASSERT_THAT(codes(records), ElementsAre(0, 3, 3, 1, 3, 1, -100, -1000));
    for (const std::size_t k : {1u, 2u, 4u}) {
        EXPECT_NEAR(records[k].t, 10.0f * static_cast<float>(k == 4 ? 3 : k), 1e-3f);
        EXPECT_NEAR(records[k].x, -300.0f + 0.2f * records[k].t, 1e-3f);
        EXPECT_EQ(records[k].layer, 1);
    }
    EXPECT_NEAR(records[5].s, 7.0f, 1e-4f);
}

TEST_F(TraceModule, BackwardRingAroundTheWellOutlinesItsCapture) {
    const auto r = run(modelLines(true) + std::vector<std::string>{
                                              "trace", "set", "back on", "term dist 400", "return",
                                              "cursor off", "start", "0 0 wgen 8", "ret"});
    EXPECT_THAT(traceErrors(r), IsEmpty());
    const auto records = readPathFile("QVDFLT.PTH");
    int separators = 0;
    int upstream = 0;
    for (std::size_t k = 1; k < records.size(); ++k) {
        if (records[k].code != -100) continue;
        ++separators;
        const PathRecord& end = records[k - 1];
        // The water a well of discharge Q draws from a uniform flow Q0 comes from a strip of
        // width Q/Q0 = 100 upstream.
        if (end.x < -200.0f) {
            ++upstream;
            EXPECT_LT(std::abs(end.y), kTraceQ / (2.0 * kTraceQ0)) << end.x;
        }
    }
    EXPECT_EQ(separators, 8);
    EXPECT_GE(upstream, 5);
    EXPECT_TRUE(isTrue(QvTr.settings.forward) == false);
}

// WGENERATE traces around the well the cursor is on: of the wells within the pick distance, the
// nearest, the first entered of two at the same distance. Two wells of 300 m3/d, A at the origin
// and B on the x axis, in a layer of k 10, thickness 20 and porosity 0.3; the ring of pathlines
// starts one maximum step outside the picked well's radius, so its centre is that well.
struct WellPick {
    float b;          // x of well B
    float cursor;     // x of the cursor point on the axis
    float tolerance;  // the pick distance
    float expected;   // x of the well the ring goes round
};

void PrintTo(const WellPick& c, std::ostream* os) {
    *os << "B at " << c.b << ", cursor at " << c.cursor << ", pick distance " << c.tolerance;
}

class TraceWellPick : public TraceTest, public ::testing::WithParamInterface<WellPick> {};

TEST_P(TraceWellPick, RingsTheWellNearestTheCursor) {
    const WellPick c = GetParam();
    const auto r = run({"aquifer",
                        "perm 10",
                        "thic 20",
                        "base 0",
                        "poro 0.3",
                        "return",
                        "reference",
                        "-3000 0 40",
                        "return",
                        "well",
                        "given",
                        "0 0 300 0.2",
                        std::to_string(c.b) + " 0 300 0.2",
                        "return",
                        "solve",
                        "window -1000 -1000 1000 1000",
                        "trace",
                        "set",
                        "backward on",
                        "return",
                        "start",
                        "cursor off",
                        "tol " + std::to_string(c.tolerance),
                        std::to_string(c.cursor) + " 0 wgenerate 4",
                        "ret"});
    ASSERT_THAT(traceErrors(r), IsEmpty()) << r.text;
    const auto records = readPathFile("QVDFLT.PTH");
    Complex centre{};
    int rings = 0;
    bool starts = true;
    for (const PathRecord& p : records) {
        if (p.code == -100) starts = true;
        if (p.code == -100 || p.code == -1000 || !starts) continue;
        centre += Complex(p.x, p.y);
        ++rings;
        starts = false;
    }
    ASSERT_EQ(rings, 4) << r.text;
    centre /= static_cast<double>(rings);
    EXPECT_NEAR(centre.real(), c.expected, 1e-3);
    EXPECT_NEAR(centre.imag(), 0.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceWellPick,
                         ::testing::Values(WellPick{40, 40, 40, 40}, WellPick{45, 45, 40, 45},
                                           WellPick{40, 40, 4, 40}, WellPick{40, 5, 40, 0},
                                           WellPick{40, 35, 40, 40}, WellPick{40, 20, 40, 0}));

TEST_F(TraceModule, WellPathsNeedBackwardTracingALineCountAndAWell) {
    const auto r =
        run(modelLines(true) + std::vector<std::string>{
                                   "trace", "cursor off", "start", "0 0 wgen 4", "0 0 wgen", "menu",
                                   "set", "back on", "return", "start", "200 200 wgen 4", "ret"});
    EXPECT_THAT(traceErrors(r),
                ElementsAre("+++YOU MUST SET BACKWARD TRACING TO ON PRIOR TO ISSUING "
                            "THIS' COMMAND+++"));
    EXPECT_THAT(r.text, HasSubstr("+++PATHLINE NOT GENERATED AROUND WELL: NUMBER OF LINES IS NOT "
                                  "SPECIFIED+++"));
    EXPECT_THAT(r.text, HasSubstr("+++PATHLINE NOT GENERATED AROUND WELL: STARTING POINT IS NOT "
                                  "AT ANY WELL+++"));
}

TEST_F(TraceModule, CursorOffPointForms) {
    const auto r = run(modelLines(false) +
                       std::vector<std::string>{"trace", "cursor off", "start", "100 200", "coor",
                                                "-100 50 coor", "7 coor", "xyz", "ret"});
    EXPECT_THAT(r.text, HasSubstr("CURSOR POSITION (X,Y):   1.000000E+02  2.000000E+02"));
    EXPECT_THAT(r.text, HasSubstr("CURSOR POSITION (X,Y):  -1.000000E+02  5.000000E+01"));
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++",
                                            "+++ ILLEGAL COMMAND IN TRACE +++"));
}

TEST_F(TraceModule, CursorOnWithoutAToolPointAsksForOne) {
    const auto r = run(modelLines(false) + std::vector<std::string>{"trace", "cursor on", "start",
                                                                    "head", "tol 5", "ret"});
    EXPECT_THAT(traceErrors(r),
                ElementsAre("+++ THIS COMMAND REQUIRES A VALID POINT. PLEASE SELECT",
                            "A RESULTS TOOL AND USE IT TO CLICK ON A POINT +++"));
    EXPECT_THAT(r.text, HasSubstr("RTOL=  5.000000E+00"));
}

TEST_F(TraceModule, PointReports) {
    const auto r = run(modelLines(false) + std::vector<std::string>{"trace", "cursor off", "start",
                                                                    "-300 0 head", "disc", "base",
                                                                    "surf", "perm", "ret"});
    // Head 50 - (x + 2000) Q0/(k H) and discharge (Q0, 0) of the uniform flow.
    EXPECT_THAT(r.text, HasSubstr("LAYER,X,Y,HEAD:      :   1   -3.00000D+02  0.00000D+00  "
                                  "4.15000D+01"));
    EXPECT_THAT(r.text, HasSubstr("LAYER,X,Y,QX,QY:   1   -3.00000D+02  0.00000D+00  "
                                  "1.00000D+00"));
    EXPECT_THAT(r.text, HasSubstr("X, Y, BASE     -3.000000E+02  0.000000E+00  0.000000E+00"));
    EXPECT_THAT(r.text, HasSubstr("CONFINED:   X,Y, TOP ELEVATION    -3.000000E+02  0.000000E+00  "
                                  "2.000000E+01"));
    EXPECT_THAT(r.text, HasSubstr("LAYER,X,Y,HYDR.COND.:   1   -3.00000D+02  0.00000D+00  "
                                  "1.00000D+01"));
}

// The numbers after `label` on the first line that starts with it (D exponents read as E).
std::vector<double> reported(const std::string& text, const std::string& label) {
    const std::size_t at = text.find("\n" + label);
    if (at == std::string::npos) return {};
    std::string fields = text.substr(at + 1 + label.size());
    fields = fields.substr(0, fields.find('\n'));
    for (char& ch : fields) ch = ch == 'D' ? 'E' : ch;
    std::istringstream in(fields);
    std::vector<double> values;
    for (double v = 0.0; in >> v;) values.push_back(v);
    return values;
}

// The cursor menu's reports at a point on a side of a zone are their limits from the zone (the
// square, which holds its sides), as those of CHECK are: the head there was 19.99 (38.05 on either
// side), which also made the confined square report a phreatic surface. At a corner, where the
// discharge has no single limit, a note stands in its place.
TEST_F(TraceModule, PointReportsOnAZoneSideAreTheLimitsFromTheZone) {
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        SCOPED_TRACE("shift " + std::to_string(shift.real()));
        const auto at = [&](double x, double y) {
            return std::to_string(x + shift.real()) + " " + std::to_string(y + shift.imag());
        };
        const auto r = run(squareZoneLines(shift) +
                           std::vector<std::string>{"trace", "cursor off", "start",
                                                    at(0, 30) + " head", "disc", "pote", "surf",
                                                    "erhe", at(100, 100) + " disc", "ret"});
        EXPECT_THAT(traceErrors(r), IsEmpty());
        const Complex inside = shift + Complex(1e-5, 30.0);
        const std::vector<double> head = reported(r.text, "LAYER,X,Y,HEAD:      :");
        ASSERT_EQ(head.size(), 4u) << r.text;
        EXPECT_TRUE(near("head", head[3], mnhead(1, inside), 1e-5));
        const std::vector<double> erhe = reported(r.text, "LAYER,X,Y,TRUE-EXP HEAD:");
        ASSERT_EQ(erhe.size(), 4u) << r.text;
        EXPECT_TRUE(near("true-exp head", erhe[3], mnheaduncorrected(1, inside), 1e-5));
        const std::vector<double> w = reported(r.text, "LAYER,X,Y,QX,QY:");
        ASSERT_EQ(w.size(), 5u) << r.text;
        EXPECT_TRUE(near("discharge", Complex(w[3], -w[4]), mndischarge(1, inside), 1e-4));
        const std::vector<double> omega = reported(r.text, "X, Y, PHI,PSI ");
        ASSERT_EQ(omega.size(), 4u) << r.text;
        EXPECT_TRUE(near("potential", Complex(omega[2], omega[3]), mnpotential(1, inside), 1e-5));
        EXPECT_THAT(r.text, HasSubstr("\nCONFINED:   X,Y, TOP ELEVATION"));
        EXPECT_THAT(r.text, Not(HasSubstr("UNCONFINED")));
        EXPECT_THAT(r.text,
                    HasSubstr("\n+++NO SINGLE LIMIT OF THE DISCHARGE AT THIS NODE OF AN AQUIFER "
                              "ZONE+++\n"));
        run({"rese", "yes"});
    }
}

TEST_F(TraceModule, MainMenuToleranceTimeAndBadLines) {
    const auto r = run(modelLines(false) +
                       std::vector<std::string>{"trace", "tol 5", "tol", "wind -1000 -500 1000 500",
                                                "tol", "time", "laye", "xyz", "ret"});
    EXPECT_THAT(r.text, HasSubstr("THE CURRENT VALUE OF THE TOLERANCE IS :   5.000000E+00"));
    EXPECT_THAT(r.text, HasSubstr("THE CURRENT VALUE OF THE TOLERANCE IS :   1.000000E+01"));
    EXPECT_THAT(r.text, HasSubstr("STARTING TIME FOR ALL PATHLINES SET TO   0.000000E+00"));
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ ILLEGAL OR MISSING PARAMETERS IN TRACE +++",
                                            "+++ ILLEGAL COMMAND IN TRACE +++"));
    EXPECT_THAT(r.text, HasSubstr("\\\\\\  Module=TRACE; Layer=   1   Level=1    Routine=INPUT"));
}

TEST_F(TraceModule, SetupGivesBackTheUnitsAPreviousCallKept) {
    // SAVE takes a pool unit; the front end's return path leaves TRACE open, and the next TRACE
    // starts with the set-up. Five rounds would use up the pool of five units.
    for (int round = 0; round < 6; ++round) {
        const auto r = run({"trace", "save", "path" + std::to_string(round) + ".pth"});
        EXPECT_THAT(r.text, Not(HasSubstr("TOO MANY TEMPORARY LOGICAL UNITS"))) << round;
    }
    run({"ret"});
}

TEST_F(TraceModule, AGridThatCouldNotBeSavedIsNotReadBack) {
    // A folder in the way of "QVDFLT.GRD": the set-up cannot save the grid, and leaving the cursor
    // menu and TRACE must not bring back whatever that name holds.
    std::filesystem::create_directory("QVDFLT.GRD");
    const auto r =
        run(modelLines(false) + std::vector<std::string>{"grid 10", "trace", "cursor off", "start",
                                                         "menu", "start", "ret"});
    int gridFileErrors = 0;
    for (const std::string& line : traceErrors(r)) {
        if (line.find("QVDFLT.GRD") != std::string::npos) ++gridFileErrors;
    }
    EXPECT_EQ(gridFileErrors, 2) << r.text;  // opening and closing, in the set-up only
}

// Entering TRACE and leaving it gives the model its time back as it was, not as a single-precision
// number; TIME in TRACE sets it. Without a grid the set-up writes no grid file (nothing would read
// it back); with one it saves it.
TEST_F(TraceModule, EnteringAndLeavingKeepsTheModelTimeAndSavesOnlyAGrid) {
    run(modelLines(false) + std::vector<std::string>{"time 0.1", "trace", "ret"});
    EXPECT_EQ(tmgettime(), 0.1);
    ASSERT_TRUE(isTrue(lfgrnogrid()));
    EXPECT_FALSE(std::filesystem::exists("QVDFLT.GRD"));
    run({"trace", "time 2.5", "ret"});
    EXPECT_EQ(tmgettime(), 2.5);
    run({"grid 10", "trace", "ret"});
    EXPECT_TRUE(std::filesystem::exists("QVDFLT.GRD"));
}

TEST_F(TraceModule, ElementCountMismatchRefusesToTrace) {
    buildModel(true);
    ++QvWl.nwl;  // a well that the gatherer does not find in any layer in use
    const auto r = run({"trace", "cursor off", "start", "coor", "ret"});
    --QvWl.nwl;
    // Back in the main menu, where COOR is no command.
    EXPECT_THAT(traceErrors(r), ElementsAre("TRFILL: ERROR IN READING POINT ELEMENTS",
                                            "+++ ILLEGAL COMMAND IN TRACE +++"));
    EXPECT_THAT(r.text, Not(HasSubstr("CURSOR POSITION")));
    EXPECT_FALSE(r.fatalStop);
}

TEST_F(TraceModule, SecondSaveFileReplacesTheFirst) {
    const auto r = run(modelLines(false) +
                       std::vector<std::string>{"trace", "save", "first.pth", "save", "second.pth",
                                                "cursor off", "start", "-300 20 trace 10", "ret"});
    EXPECT_THAT(traceErrors(r), IsEmpty());
    const auto records = readPathFile("second.pth");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().code, 0);
    EXPECT_EQ(records.back().code, -1000);
}

TEST_F(TraceModule, DischargeLineWithTypedPoints) {
    // Uniform flow Q0 = 1 along +x across the segments (-100, -100)-(-100, 100)-(-100, 150):
    // 200 and then 50, positive from the right of a segment to its left.
    const auto r = run(modelLines(false) +
                       std::vector<std::string>{"trace", "cursor off", "start",
                                                "-100 -100 ndis 0.001 20", "-100 100 ndis",
                                                "-100 150 ndis x", "-100 150 ndis", "endd", "ret"});
    EXPECT_THAT(r.text, HasSubstr("INITIAL POINT (X1,Y1):  -1.000000E+02 -1.000000E+02 SET FOR "
                                  "NDISCHARGE"));
    EXPECT_THAT(r.text, HasSubstr("DISCHARGE=  -2.00000E+02"));
    EXPECT_THAT(r.text, HasSubstr("CUMULATIVE DISCHARGE =  -2.00000E+02\n"));
    EXPECT_THAT(r.text, HasSubstr("CUMULATIVE DISCHARGE =  -2.50000E+02\n"));
    // The refused line changes nothing: the second segment starts where the first ended.
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ ILLEGAL COMMAND IN TRACE +++"));
    EXPECT_THAT(r.text, HasSubstr("DISCHARGE=  -5.00000E+01"));
}

// MAX NR POINTS beyond the integration's 24 halvings is replaced by 24, which the error stream
// says; an ACC the sums cannot meet is refused and changes nothing.
TEST_F(TraceModule, DischargeLineKeepsItsParametersWithinTheIntegration) {
    const auto r =
        run(modelLines(false) +
            std::vector<std::string>{"trace", "cursor off", "start", "-100 -100 ndis 0.001 40",
                                     "-100 100 ndis 1e-30", "-100 100 ndis", "endd", "ret"});
    EXPECT_THAT(traceErrors(r),
                ElementsAre("+++MAX NR POINTS MUST LIE BETWEEN 1 AND 24; 24 IS USED+++",
                            "+++ACC MUST BE AT LEAST  2.22045E-16; NO DISCHARGE COMPUTED+++"));
    EXPECT_EQ(trSession.ndismaxpoints, 24);
    EXPECT_FLOAT_EQ(trSession.ndisaccuracy, 0.001f);
    EXPECT_THAT(r.text, HasSubstr("DISCHARGE=  -2.00000E+02"));
}

// --- SET FACTORS and TRANSPORT ------------------------------------------------------------------

TEST_F(TraceModule, SetFactorsScalesTheLengthsWithTheMaximumStep) {
    // Right after a reset, in the 400 x 400 window (diagonal 565.685): r = (10/565.685)/0.008, and
    // the minimum step 0.0015 of the diagonal becomes 10 x 0.0015/0.008.
    const auto r = run({"trace", "set", "maxs 10", "size 10", "size", "back on", "back", "back off",
                        "mins 20", "return", "mins 1", "return", "ret"});
    EXPECT_THAT(r.text, HasSubstr("MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:MINIMUM STEP=   "
                                  "1.875000E+00"));
    EXPECT_THAT(r.text, HasSubstr("CURRENT MARKER SIZE IS  1.414214E+01"));
    EXPECT_THAT(r.text, HasSubstr("back\nCURRENT TRACING DIRECTION SET TO: BACKWARD IN TIME"));
    EXPECT_THAT(r.text, HasSubstr("CURRENT TRACING DIRECTION SET TO:  FORWARD IN TIME"));
    EXPECT_THAT(traceErrors(r), ElementsAre("+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE",
                                            "ENTER NEW VALUE(S)+++. THE CURRENT VALUES ARE:",
                                            "MAXSTEP=  1.000000E+01, MINSTEP=  2.000000E+01"));
    EXPECT_FLOAT_EQ(QvTr.settings.markersize, 0.025f);
    EXPECT_TRUE(isTrue(QvTr.settings.maxstepgiven) && isTrue(QvTr.settings.loopgiven));
}

// MAXS scales the other lengths with the ratio of the new maximum step to the old one. Refused with
// the menu's message, everything kept: 0 (nothing to scale by), an unreadable value (it stored 0)
// and a step whose fraction of the window's diagonal leaves the single precision's range (1e-40,
// with which the next MAXS made the minimum step Infinity, and then NaN), or whose scaling would
// (1e-30 after 1e30). At the origin and in a window shifted by (1e5, -1e5).
TEST_F(TraceModule, MaximumStepThatScalesNothingOrOutOfRangeIsRefused) {
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{1.0e5, -1.0e5}}) {
        SCOPED_TRACE("shift " + std::to_string(dx));
        freshRecord(QvTr);
        trreset();
        const std::string window = "window " + std::to_string(dx - 200) + " " +
                                   std::to_string(dy - 200) + " " + std::to_string(dx + 200) + " " +
                                   std::to_string(dy + 200);
        const auto r = run({window, "trace", "set", "maxs 10", "maxs 0", "maxs abc", "maxs 1e-40",
                            "maxs 1e30", "maxs 1e-30", "maxs 20", "return", "ret"});
        const std::string illegal = "+++ILLEGAL COMMAND IN TRACE-FACTORS+++";
        EXPECT_THAT(traceErrors(r), ElementsAre(illegal, illegal, illegal, illegal));
        EXPECT_THAT(r.text, Not(HasSubstr("NaN")));
        EXPECT_THAT(r.text, Not(HasSubstr("Infinity")));
        // In the 400 x 400 window, from the defaults (0.008, 0.005 and 0.0015 of the diagonal).
        EXPECT_FLOAT_EQ(QvTr.settings.maxstep, 20.0f);
        EXPECT_NEAR(QvTr.settings.neighborhood, 20.0f * 0.005f / 0.008f, 1e-4f);
        EXPECT_NEAR(QvTr.settings.minstep, 20.0f * 0.0015f / 0.008f, 1e-4f);
    }
}

TEST_F(TraceModule, MinimumStepOfZeroOrLessIsRefusedWithItsRange) {
    // The test model with the pathline's start, at the origin and shifted by (1e5, -1e5). With a
    // minimum step of -0.5 accepted, TERM TIME 400 ended the pathline at t = 404.4; refused, the
    // step keeps its length and the pathline ends at t = 400 (single precision).
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{1.0e5, -1.0e5}}) {
        SCOPED_TRACE("shift " + std::to_string(dx));
        const auto at = [&](double x, double y) {
            return std::to_string(x + dx) + " " + std::to_string(y + dy);
        };
        resetModel();
        clearElements();
        freshRecord(QvTr);
        trreset();
        std::vector<std::string> lines{"aquifer", "perm 10",   "thic 20",
                                       "base 0",  "poro 0.25", "return"};
        lines = lines + std::vector<std::string>{"reference", at(-2000, 0) + " 50", "return",
                                                 "given",     "unif 1 0",           "return",
                                                 "solve"};
        lines = lines + std::vector<std::string>{"window " + at(-500, -500) + " " + at(500, 500),
                                                 "trace",
                                                 "set",
                                                 "mins",
                                                 "mins -0.5",
                                                 "mins 0",
                                                 "mins abc"};
        lines = lines + std::vector<std::string>{"term time 400",
                                                 "return",
                                                 "cursor off",
                                                 "start",
                                                 at(-300, 20) + " trace 10",
                                                 "ret"};
        const auto r = run(lines);
        const std::string range =
            "+++THE MINIMUM STEP MUST BE GREATER THAN 0 (AND BELOW THE MAXIMUM STEP);";
        // An unreadable value would read as 0: the menu's own message, the step kept.
        EXPECT_THAT(traceErrors(r), ElementsAre(range, "   MINSTEP= -5.000000E-01 IS REFUSED+++",
                                                range, "   MINSTEP=  0.000000E+00 IS REFUSED+++",
                                                "+++ILLEGAL COMMAND IN TRACE-FACTORS+++"));
        // Nothing stored: the step is still the window's fraction (0.0015 of the diagonal).
        EXPECT_FALSE(isTrue(QvTr.settings.minstepgiven));
        EXPECT_FLOAT_EQ(QvTr.settings.minstepfactor, 0.0015f);
        EXPECT_NEAR(QvTr.settings.minstep, 0.0015f * std::sqrt(2.0f) * 1000.0f, 1e-3f);
        EXPECT_THAT(r.text, HasSubstr("TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE"));
        const std::size_t end = r.text.find(" LENGTH,S3D,TIME,CONC:");
        ASSERT_NE(end, std::string::npos);
        const double time = std::stod(r.text.substr(end + 50, 14));
        EXPECT_NEAR(time, 400.0, 400.0 * 1e-5);
    }
}

// An unreadable MINS value reads as 0, the step MINS refuses: it keeps the step it had, with the
// menu's message, and a later MAXS scales that step (it stored 0, a step then scaled to 0 too).
TEST_F(TraceModule, UnreadableMinimumStepKeepsTheStep) {
    freshRecord(QvTr);
    trreset();
    const auto r =
        run({"trace", "set", "mins 1.5", "mins abc", "mins", "maxs 10", "return", "ret"});
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ILLEGAL COMMAND IN TRACE-FACTORS+++"));
    EXPECT_THAT(r.text, HasSubstr("mins\nMINIMUM STEP :  1.500000E+00\n"));
    EXPECT_TRUE(isTrue(QvTr.settings.minstepgiven));
    // In the 400 x 400 window: r = (10 / 565.685) / 0.008.
    EXPECT_NEAR(QvTr.settings.minstep, 1.5f * 10.0f / (0.008f * 400.0f * std::sqrt(2.0f)), 1e-5f);
}

TEST_F(TraceModule, SetFactorsTerminationsAndMarkers) {
    const auto r =
        run({"trace", "set", "term dist 100", "term velo", "term loop 10 2.5", "term off",
             "mark time 0", "mark conc 0.5", "mark time", "writ 0", "writ", "return", "ret"});
    EXPECT_THAT(r.text, HasSubstr("PATHLINE WILL BE STOPPED AT MAXIMUM DISTANCE:   1.00000E+02"));
    EXPECT_THAT(r.text, HasSubstr("PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY"));
    EXPECT_THAT(r.text,
                HasSubstr("PATHLINE WILL BE STOPPED IF  10 STEPS TRAVEL LESS THAN  2.500000E+00 "
                          "DISTANCE"));
    EXPECT_THAT(r.text, HasSubstr("PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE\n"
                                  "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM TIME\n"
                                  "PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD\n"
                                  "PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY"));
    EXPECT_THAT(r.text, HasSubstr("MARKER ON PATHLINE FOR CONCENTRATION INTERVAL  5.000000E-01"));
    EXPECT_THAT(r.text, HasSubstr("WRITING DISABLED"));
    // A zero marker interval gives the marker search no progress: refused.
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ILLEGAL COMMAND IN TRACE-FACTORS+++"));
    EXPECT_FALSE(isTrue(QvTr.settings.stopdistance));
    EXPECT_EQ(QvTr.settings.loopsteps, 10);
    EXPECT_TRUE(isTrue(QvTr.settings.concmarkers));
    EXPECT_FLOAT_EQ(QvTr.settings.markerinterval, 0.5f);
}

TEST_F(TraceModule, TransportRetardationAndDecay) {
    const auto r = run({"trace", "transport", "reta 2", "boun 1", "reta 3", "reta 0", "reta",
                        "deca 100 0.01", "valu", "deca 0 5", "return", "ret"});
    EXPECT_THAT(r.text, HasSubstr("LAYER                1 TRACING WITH RETARDATION FACTOR  "
                                  "2.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("SEPERATING BOUNDARY 1 TRACING WITH RETARDATION FACTOR  "
                                  "3.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("TRACING WITH INITIAL CONCENTRATION:   1.00000E+02\n"
                                  "             DECAY COEFFICIENT:       1.00000E-02"));
    EXPECT_THAT(r.text, HasSubstr("NO DECAY OF CONTAMINANT THAT WILL BE TRACED"));
    // A factor of 0 would divide the velocity by zero: refused like a missing one.
    EXPECT_THAT(traceErrors(r), ElementsAre("+++ ILLEGAL OR MISSING PARAMETERS IN TRANSPORT +++",
                                            "+++ ILLEGAL OR MISSING PARAMETERS IN TRANSPORT +++"));
    EXPECT_FLOAT_EQ(QvTr.settings.boundaryretardation[1], 3.0f);
    EXPECT_FALSE(isTrue(QvTr.settings.decay));
    EXPECT_EQ(QvTr.settings.concentration0, 0.0f);
}

}  // namespace
}  // namespace zyfon::test
