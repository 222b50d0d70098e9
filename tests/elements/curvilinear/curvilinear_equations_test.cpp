// Curvilinear strings in the solution: models with head, impermeable, drain and resistance
// strings solved through the command language and checked against closed forms, against their
// conditions at their own control points and against the water balance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/workspace.h"
#include "engine/elements/curvilinear/curvilinear_equations.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/thread_pool.h"
#include "engine/solver/solut.h"
#include "tests/elements/curvilinear/closed_wall.h"
#include "tests/elements/curvilinear/closed_wall_model.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"
#include "tests/numerics/quadrature.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class CurvilinearSolved : public CurvilinearTest {
  protected:
    // The ring in uniform flow Q0 = 0.5 along x with the reference head far upstream, as a
    // string of the kind with one boundary line, solved at DOF 3.
    static batch::RunResult solveRingInUniformFlow(const std::string& kind,
                                                   const std::string& boundary);
};

constexpr double kCuSolvedRadius = 10.0;

// k = 10, thickness 20, base 0: T = 200 while the heads stay above 20.
std::vector<std::string> cuConfined() {
    return {"aquifer", "perm 10", "thic 20", "base 0", "return"};
}

// A closed ring of n arcs on the circle of the radius about the origin, entered under the key,
// walked counter-clockwise (the inside on its left).
std::vector<std::string> cuCircle(const std::string& key, int n, double radius) {
    std::vector<std::string> lines{"string", "closed", "input " + key};
    const double step = 2.0 * std::numbers::pi / n;
    for (int k = 0; k < n; ++k) {
        const Complex z1 = std::polar(radius, k * step);
        const Complex anchor = std::polar(radius / std::cos(step / 2.0), (k + 0.5) * step);
        const Complex z2 = std::polar(radius, (k + 1) * step);
        // The first CU segment takes its start point, every later one starts where the last
        // ended.
        lines.push_back("cu");
        const std::vector<Complex> points =
            k == 0 ? std::vector<Complex>{z1, anchor, z2} : std::vector<Complex>{anchor, z2};
        for (const Complex z : points) {
            lines.push_back(format::fixed(z.real(), 20, 12) + " " +
                            format::fixed(z.imag(), 20, 12));
        }
    }
    lines.insert(lines.end(), {"return", "open", "return"});
    return lines;
}

// The ring POND: 8 arcs on the circle of radius 10.
std::vector<std::string> cuRing() {
    return cuCircle("POND", 8, kCuSolvedRadius);
}

// Flow out of the circle of radius r about the origin (trapezoid rule on 720 points).
double cuOutflow(double r) {
    constexpr int kSteps = 720;
    double q = 0.0;
    for (int k = 0; k < kSteps; ++k) {
        const double a = 2.0 * std::numbers::pi * k / kSteps;
        const Complex w = mndischarge(1, std::polar(r, a));
        q +=
            (w.real() * std::cos(a) - w.imag() * std::sin(a)) * r * 2.0 * std::numbers::pi / kSteps;
    }
    return q;
}

batch::RunResult CurvilinearSolved::solveRingInUniformFlow(const std::string& kind,
                                                           const std::string& boundary) {
    return run(cuConfined() + cuRing() +
               std::vector<std::string>{"reference", "-2000 0 50", "return", "given", "unif 0.5 0",
                                        "return", "sd", "dof 3", "string POND", kind, "boundary",
                                        boundary, "return", "return", "solve"});
}

TEST_F(CurvilinearSolved, HeadRingGivesTheRadialDischarge) {
    const auto r =
        run(cuConfined() + cuRing() +
            std::vector<std::string>{"reference", "1000 0 40", "return", "sd", "string POND",
                                     "head", "boundary", "10 0 30 1", "return", "return", "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    // The head holds at every control point of the string.
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) {
        EXPECT_TRUE(near("h at a control point", mnhead(1, custgetcpz(c)), 30.0, 1e-5));
    }
    // The closing node carries the first node's strengths.
    const std::int32_t first = custgetstrelptr(1);
    const std::int32_t closing = first + custgetstrnnode(1) - 1;
    for (int imu = 1; imu <= 2; ++imu) {
        EXPECT_EQ(custgetnodestrength(imu, closing), custgetnodestrength(imu, first));
    }
    const double q = 2.0 * std::numbers::pi * 200.0 * 10.0 / std::log(1000.0 / kCuSolvedRadius);
    // Water balance: the flow into the ring through two contours is the same, and it is the
    // closed-form discharge of a circular head boundary.
    EXPECT_NEAR(-cuOutflow(20.0), q, 0.01 * q);
    EXPECT_NEAR(cuOutflow(20.0), cuOutflow(200.0), 1e-6 * q);
}

TEST_F(CurvilinearSolved, ImpermeableRingInUniformFlow) {
    // Omega = -Q0 (z + a^2/z) outside the circle: the normal discharge vanishes on it.
    const double q0 = 0.5;
    const auto r = solveRingInUniformFlow("impe", "10 0 1");
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    const double a2 = kCuSolvedRadius * kCuSolvedRadius;
    for (const Complex z : {Complex(15.0, 0.0), Complex(0.0, 14.0), Complex(-12.0, 9.0)}) {
        const Complex expected = q0 * (1.0 - a2 / (z * z));
        EXPECT_TRUE(near("W outside", mndischarge(1, z), expected, 2e-3));
    }
}

TEST_F(CurvilinearSolved, DrainAlongUniformFlowKeepsOnePotential) {
    // A straight drain from -a to a along the flow: Omega = -Q0 sqrt(z-a) sqrt(z+a) + const, so
    // the potential is the same all along it and W = Q0 z/sqrt(z^2 - a^2) away from it. The
    // uniform flow alone would change the potential by Q0 2a along it.
    const double q0 = 0.5;
    const auto r =
        run(cuConfined() + std::vector<std::string>{
                               "string",     "open",   "input DRAIN",  "cu",         "-10 0",
                               "0 0",        "10 0",   "return",       "return",     "reference",
                               "-2000 0 50", "return", "given",        "unif 0.5 0", "return",
                               "sd",         "dof 4",  "string DRAIN", "drain",      "boundary",
                               "0 0 1",      "return", "return",       "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    const double phi0 = mnphi(1, custgetcpz(custgetstrcpptr(1)));
    for (std::int32_t c = custgetstrcpptr(1); c < custgetstrcpptr(1) + custgetstrncp(1); ++c) {
        // The ends' square-root singularities lie outside what the element's orders represent:
        // the fitted potential keeps within 2 % of the uniform flow's drop along the drain.
        EXPECT_NEAR(mnphi(1, custgetcpz(c)), phi0, 0.02 * q0 * 20.0);
    }
    const Complex z(3.0, 8.0);
    const Complex expected = q0 * z / (std::sqrt(z - 10.0) * std::sqrt(z + 10.0));
    EXPECT_TRUE(near("W beside the drain", mndischarge(1, z), expected, 1e-2));
}

// The ring as a resistance string round a confined layer with its reference point, then the
// command that solves it.
std::vector<std::string> resistanceRing(const std::string& solve) {
    return cuConfined() + cuRing() +
           std::vector<std::string>{"reference",   "1000 0 40",  "return",   "sd",
                                    "string POND", "resistance", "boundary", "10 0 2 30 1",
                                    "return",      "return",     solve};
}

TEST_F(CurvilinearSolved, ResistanceRingMeetsItsConditionAndReportsAccuracy) {
    const auto r = run(resistanceRing("iterate 5"));
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, HasSubstr("CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH"));
    // At every control point: (h - h0)/c equals the leakage through the string per unit area.
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) {
        const Complex z = custgetcpz(c);
        const double leakage = curessum(z, custgetcpel(c), 1, c);
        EXPECT_TRUE(near("(h - h0)/c", (mnhead(1, z) - 30.0) / 2.0, leakage, 1e-3));
    }
    // Water balance: what enters the ring leaves through its width.
    const double inflow = -cuOutflow(20.0);
    EXPECT_GT(inflow, 0.0);
    const double q = 2.0 * std::numbers::pi * 200.0 * 10.0 / std::log(1000.0 / kCuSolvedRadius);
    EXPECT_LT(inflow, q);
}

// The heads at which the rows take the resistance terms are recorded before the rows are built,
// at the current solution, and the rows (built on several threads) record nothing.
TEST_F(CurvilinearSolved, RowsOfAResistanceRingRecordNoHeads) {
    run(resistanceRing("iterate 2"));
    ASSERT_EQ(custgetnstr(), 1) << text();
    const std::int32_t points = custgetstrncp(1);
    ASSERT_GT(points, 1);
    SolverStorage s = sostorage(mnworkspace());
    Logical error = kFalse;
    ASSERT_TRUE(socount(s, error));
    ASSERT_TRUE(soknown(s));
    std::vector<double> known;
    for (std::int32_t c = 1; c <= points; ++c) {
        const Complex z = custgetcpz(c);
        EXPECT_EQ(custgetcpheadused(c), aqheadfromphi(1, mnphi(1, z), z)) << at(z);
        known.push_back(custgetcpheadused(c));
    }
    setParallelThreads(4);
    const int nEq = s.table.equations();
    std::vector<double> rows(static_cast<std::size_t>(s.table.nCp) *
                             static_cast<std::size_t>(nEq + 1));
    std::vector<int> columns(static_cast<std::size_t>(s.table.nCp));
    sobuildrows(s, nEq, 1, s.table.nCp, rows, columns);
    setParallelThreads(0);
    for (std::int32_t c = 1; c <= points; ++c) {
        EXPECT_EQ(custgetcpheadused(c), known[static_cast<std::size_t>(c - 1)]) << c;
    }
}

TEST_F(CurvilinearSolved, AnUndefinedAccuracyNeverReadsAsConverged) {
    run(resistanceRing("solve"));
    ASSERT_EQ(custgetnstr(), 1) << text();
    lfcustputcphead(1, std::numeric_limits<double>::quiet_NaN());
    Logical converged = kTrue;
    EXPECT_TRUE(std::isnan(cuaccuracy(converged, 1.0e30)));
    EXPECT_FALSE(isTrue(converged));
}

TEST_F(CurvilinearSolved, ResistanceWidthNotAboveZeroAbandonsTheSolve) {
    run(cuConfined() + cuRing() +
        std::vector<std::string>{"reference", "1000 0 40", "return", "sd", "string POND",
                                 "resistance", "boundary", "10 0 2 30 1", "return", "return"});
    ASSERT_EQ(custgetnstr(), 1) << text();
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) lfcustputcpwidth(c, 0.0);
    const auto r = run({"solve"});
    EXPECT_THAT(r.text, HasSubstr("RESISTANCE SPECIFIED CURVILINEAR ELEMENT WIDTH <= ZERO"));
}

// The discharge towards the left of string s at each of its control points, taken just left of
// the element, and the prescribed one.
void expectLeftDischargeMet(std::int32_t s, double tolerance) {
    for (std::int32_t c = custgetstrcpptr(s); c < custgetstrcpptr(s) + custgetstrncp(s); ++c) {
        const Complex z = custgetcpz(c);
        const std::int32_t e = custgetcpel(c);
        const Complex t = cuztolocal(z, e);
        const Complex left = z + Complex(0.0, 1e-7 * custgetelstraightlength(e)) * t;
        EXPECT_TRUE(near("left discharge" + at(z), -(t * mndischarge(1, left)).imag(),
                         custgetcpdischarge(c), tolerance, 0.1));
    }
}

TEST_F(CurvilinearSolved, LeftDischargeStringAcrossUniformFlow) {
    // Uniform flow Q0 across a straight string from -a to a: the left side (y > 0) takes the
    // discharge q when the string extracts sigma = 2 (Q0 - q) per unit length (a uniform line
    // sink passes sigma/2 to either side), so W = -i Q0 - sigma/(2 pi) ln((z + a)/(z - a)).
    const double q0 = 0.5;
    const double q = 0.2;
    const double a = 10.0;
    const double sigma = 2.0 * (q0 - q);
    const auto r =
        run(cuConfined() + std::vector<std::string>{
                               "string",     "open",   "input WALL",  "cu",          "-10 0",
                               "0 0",        "10 0",   "return",      "return",      "reference",
                               "0 -2000 50", "return", "given",       "unif 0.5 90", "return",
                               "sd",         "dof 3",  "string WALL", "ldis",        "boundary",
                               "0 0 0.2 1",  "return", "return",      "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    expectLeftDischargeMet(1, 1e-4);
    for (const Complex z : {Complex(3.0, 4.0), Complex(-12.0, -2.0), Complex(0.0, 15.0)}) {
        const Complex expected =
            Complex(0.0, -q0) - sigma / (2.0 * std::numbers::pi) * std::log((z + a) / (z - a));
        EXPECT_TRUE(near("W" + at(z), mndischarge(1, z), expected, 2e-3));
    }
    // Water balance: the string takes sigma 2a out of the flow.
    EXPECT_NEAR(-cuOutflow(20.0), sigma * 2.0 * a, 2e-3 * sigma * 2.0 * a);
}

TEST_F(CurvilinearSolved, LeftDischargeArcsMeetTheirCondition) {
    // An open string of two arcs bowed across uniform flow; it passes 0.1 to its left. As many
    // control points as unknowns: the condition holds at each of them.
    const auto r = run(
        cuConfined() +
        std::vector<std::string>{
            "string",     "open",  "input BOW",   "cu",        "-10 0",  "-5 3",      "0 0",
            "cu",         "5 -3",  "10 0",        "return",    "return", "reference", "0 -2000 50",
            "return",     "given", "unif 0.5 90", "return",    "sd",     "dof 3",     "overspec 1",
            "string BOW", "ldis",  "boundary",    "0 0 0.1 1", "return", "return",    "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    expectLeftDischargeMet(1, 1e-3);
}

TEST_F(CurvilinearSolved, LeftDischargeStringWithTipsMeetsItsCondition) {
    const auto r =
        run(cuConfined() + std::vector<std::string>{
                               "string",    "open",       "input TIPS",  "tip",       "-10 0",
                               "-5 0",      "cu",         "0 2",         "5 0",       "tip",
                               "10 0",      "return",     "return",      "reference", "0 -2000 50",
                               "return",    "given",      "unif 0.5 90", "return",    "sd",
                               "dof 3",     "overspec 1", "string TIPS", "ldis",      "boundary",
                               "0 0 0.2 1", "return",     "return",      "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    expectLeftDischargeMet(1, 1e-3);
}

// A ring in uniform flow Q0 whose outside is Omega = -Q0 (z + A/z) and whose inside is uniform
// flow B: W = Q0 (1 - A/z^2) outside, B inside.
void expectRingInUniformFlow(double q0, double bigA, double inside, double tolerance) {
    for (const Complex z : {Complex(15.0, 0.0), Complex(0.0, 14.0), Complex(-12.0, 9.0)}) {
        EXPECT_TRUE(near("W outside" + at(z), mndischarge(1, z), q0 * (1.0 - bigA / (z * z)),
                         tolerance, q0));
    }
    for (const Complex z : {Complex(0.0, 0.0), Complex(3.0, -4.0), Complex(-5.0, 2.0)}) {
        EXPECT_TRUE(near("W inside" + at(z), mndischarge(1, z), Complex(inside), tolerance, q0));
    }
}

TEST_F(CurvilinearSolved, LeakyRingInUniformFlow) {
    // A circular wall of resistance c passes Qn = (Phi inside - Phi outside)/(k c); with the
    // outside -Q0 (r + A/r) cos(theta) and the inside -B r cos(theta), continuity of Qn and the
    // wall's law give A = k c a^2/(2a + k c). k c = a = 10: A = a^2/3.
    const double q0 = 0.5;
    const auto r = solveRingInUniformFlow("leaky", "10 0 1 1 0.3");
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    // Inside, the discharge through the wall: B = Q0 (1 - A/a^2).
    expectRingInUniformFlow(q0, kCuSolvedRadius * kCuSolvedRadius / 3.0, q0 * 2.0 / 3.0, 5e-3);
    // The wall's law at every control point: the jump of Phi across it is k c times the
    // discharge through it.
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) {
        const Complex z = custgetcpz(c);
        const Complex t = cuztolocal(z, custgetcpel(c));
        const Complex side = Complex(0.0, 1e-4) * t;
        const double jump = mnphi(1, z + side) - mnphi(1, z - side);
        EXPECT_TRUE(
            near("Phi jump" + at(z), jump, 10.0 * (t * mndischarge(1, z)).imag(), 2e-2, q0));
    }
}

// The lines of the closed wall of the case (k 25, thickness 15, base -15: confined while the
// heads stay above 0) on the geometry WALL of the lines given, its elements of the DOF, with the
// well at its centre unless its discharge is 0, solved.
std::vector<std::string> closedWallLines(const ClosedWall& wall,
                                         const std::vector<std::string>& geometry, int dof,
                                         double resistance) {
    std::vector<std::string> lines = closed_wall::siteModel();
    if (wall.well != 0.0) {
        lines = lines + std::vector<std::string>{"well", "give", "0 0 " + std::to_string(wall.well),
                                                 "return"};
    }
    return lines + geometry +
           std::vector<std::string>{"sd",          "dof " + std::to_string(dof),
                                    "string WALL", "leaky",
                                    "boundary",    "100 0 " + std::to_string(resistance) + " 1 0.3",
                                    "return",      "return",
                                    "solve"};
}

// Flow across x = 0 between y = -h and y = h, towards +x. The well at the origin sends nothing
// across that line: its discharge is along the line.
double flowAcrossAxis(double h) {
    return integrate([](double y) { return mndischarge(1, Complex(0.0, y)).real(); }, -h, h, 16);
}

class CurvilinearClosedWall : public CurvilinearTest,
                              public ::testing::WithParamInterface<double> {};

TEST_P(CurvilinearClosedWall, ConvergesToTheClosedFormAsTheCircleIsRefined) {
    const double resistance = GetParam();
    const ClosedWall wall{.kc = 25.0 * resistance};
    const Complex probe(50.0, 0.0);
    const double flow = wall.inside() * 160.0;
    std::vector<double> headErrors;
    std::vector<double> flowErrors;
    for (const int n : {16, 32, 64}) {
        run({"rese", "yes"});
        const auto r = run(closedWallLines(wall, cuCircle("WALL", n, wall.a), 2, resistance));
        ASSERT_EQ(custgetnstr(), 1) << r.text;
        EXPECT_THAT(r.text, Not(HasSubstr("+++")));
        headErrors.push_back(std::abs(mnhead(1, probe) - wall.headInside(probe)));
        flowErrors.push_back(std::abs(flowAcrossAxis(80.0) - flow) / flow);
    }
    // The error falls as the arcs get shorter; from 32 arcs on the head is within 1 mm and the
    // flow within 1 %.
    for (std::size_t k = 1; k < headErrors.size(); ++k) {
        const int arcs = 16 << k;
        EXPECT_LT(headErrors[k], headErrors[k - 1]) << "arcs " << arcs;
        EXPECT_LT(flowErrors[k], flowErrors[k - 1]) << "arcs " << arcs;
        EXPECT_LT(headErrors[k], 1e-3) << "arcs " << arcs;
        EXPECT_LT(flowErrors[k], 1e-2) << "arcs " << arcs;
    }
}

INSTANTIATE_TEST_SUITE_P(Resistances, CurvilinearClosedWall, ::testing::Values(100.0, 1e3, 1e4));

// A closed square of side 2b about the origin of n straight elements a side, entered under the
// key, walked counter-clockwise.
std::vector<std::string> cuSquare(const std::string& key, int n, double b) {
    const std::vector<Complex> corners{{-b, -b}, {b, -b}, {b, b}, {-b, b}, {-b, -b}};
    std::vector<std::string> lines{"string", "closed", "input " + key};
    const auto point = [](Complex z) {
        return format::fixed(z.real(), 20, 12) + " " + format::fixed(z.imag(), 20, 12);
    };
    for (int side = 0; side < 4; ++side) {
        const Complex step = (corners[side + 1] - corners[side]) / static_cast<double>(n);
        for (int k = 0; k < n; ++k) {
            const Complex start = corners[side] + static_cast<double>(k) * step;
            lines.push_back("cu");
            if (side == 0 && k == 0) lines.push_back(point(start));
            lines.push_back(point(start + 0.5 * step));
            lines.push_back(point(start + step));
        }
    }
    lines.insert(lines.end(), {"return", "open", "return"});
    return lines;
}

TEST_F(CurvilinearSolved, ClosedLeakySquareConvergesAsItsSidesAreRefined) {
    // The square of side 200 round the well of the closed wall (c = 1e4), with 1, 2, 4 and 8
    // straight elements a side: the head at (50, 0) settles as the elements get shorter, between
    // the heads inside the closed-form circles the square lies between.
    const ClosedWall inscribed{.kc = 2.5e5};
    ClosedWall circumscribed = inscribed;
    circumscribed.a = 100.0 * std::numbers::sqrt2;
    const Complex probe(50.0, 0.0);
    std::vector<double> heads;
    for (const int n : {1, 2, 4, 8}) {
        run({"rese", "yes"});
        const auto r = run(closedWallLines(inscribed, cuSquare("WALL", n, 100.0), 2, 1e4));
        ASSERT_EQ(custgetnstr(), 1) << r.text;
        EXPECT_THAT(r.text, Not(HasSubstr("+++")));
        heads.push_back(mnhead(1, probe));
    }
    for (std::size_t k = 2; k < heads.size(); ++k) {
        EXPECT_LT(std::abs(heads[k] - heads[k - 1]), std::abs(heads[k - 1] - heads[k - 2]))
            << "elements a side " << (1 << k);
    }
    EXPECT_GT(heads.back(), inscribed.headInside(probe));
    EXPECT_LT(heads.back(), circumscribed.headInside(probe));
}

// The first and second value of every control line of the CHECK control report of a leaky wall:
// DELTA PHI and -FAC*QN.
std::vector<std::pair<double, double>> leakyControlValues(const std::string& text) {
    std::vector<std::pair<double, double>> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && line != "CONTROL: CURVILINEAR LEAKY WALL") {
    }
    std::getline(in, line);  // layer and key
    std::getline(in, line);  // column header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int element = 0;
        double x = 0.0;
        double y = 0.0;
        std::pair<double, double> pair;
        if (!(fields >> element >> x >> y >> pair.first >> pair.second)) break;
        values.push_back(pair);
    }
    return values;
}

TEST_F(CurvilinearSolved, ClosedLeakyWallMeetsItsConditionAtEveryControlPoint) {
    // The wall of 32 arcs of DOF 6 (c = 1e4, k c = 2.5e5: the jump of Phi is k c times the
    // discharge through the wall) in uniform flow, its control points more than its unknowns:
    // the CHECK's DELTA PHI and -FAC*QN agree at every one of them.
    const ClosedWall wall{.kc = 2.5e5, .well = 0.0};
    const auto r = run(closedWallLines(wall, cuCircle("WALL", 32, wall.a), 6, 1e4) +
                       std::vector<std::string>{"check", "control", "return"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    const auto values = leakyControlValues(r.text);
    ASSERT_EQ(std::ssize(values), custgetstrncp(1)) << r.text;
    // Outside the wall -Q0 (r + A/r) cos(theta), inside -B r cos(theta): the jump is
    // (Q0 (a + A/a) - B a) cos(theta).
    const double jump = wall.q0 * (wall.a + wall.bigA() / wall.a) - wall.inside() * wall.a;
    for (const auto& [deltaPhi, facQn] : values) {
        EXPECT_TRUE(near("-FAC*QN against DELTA PHI", facQn, deltaPhi, 1e-3, jump));
        EXPECT_LE(std::abs(deltaPhi), jump * (1.0 + 1e-3));
    }
}

TEST_F(CurvilinearSolved, CrackRingInUniformFlow) {
    // A circular crack of transmissivity T carries (T/k) times the discharge along it; the
    // potential is continuous across it and the outflow on either side differs by what the crack
    // takes in: A = -a^2 tau/(2 + tau), tau = T/(k a). T = 100: tau = 1, A = -a^2/3.
    const double q0 = 0.5;
    const auto r = solveRingInUniformFlow("crack", "10 0 100 1 0.3");
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    // Inside, the potential continuous across the crack: B = Q0 (1 + A/a^2).
    expectRingInUniformFlow(q0, -kCuSolvedRadius * kCuSolvedRadius / 3.0, q0 * 2.0 / 3.0, 5e-3);
}

TEST_F(CurvilinearSolved, HighlyConductiveCrackRingConvergesToTheClosedForm) {
    // The crack ring of 32 arcs with T = 1e6 (tau = 1e4): B = Q0 (1 + A/a^2) = Q0 2/(2 + tau).
    // Its condition ties the discharge along it to 1e-5 of the jump of Psi per unit length.
    const double q0 = 0.5;
    const double tau = 1e6 / (10.0 * kCuSolvedRadius);
    const auto r =
        run(cuConfined() + cuCircle("POND", 32, kCuSolvedRadius) +
            std::vector<std::string>{"reference", "-2000 0 50", "return", "given", "unif 0.5 0",
                                     "return", "sd", "dof 3", "string POND", "crack", "boundary",
                                     "10 0 1e6 1 0.3", "return", "return", "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    const double inside = q0 * 2.0 / (2.0 + tau);
    for (const Complex z : {Complex(0.0, 0.0), Complex(3.0, -4.0), Complex(-5.0, 2.0)}) {
        EXPECT_TRUE(near("W inside" + at(z), mndischarge(1, z), Complex(inside), 1e-3, inside));
    }
}

TEST_F(CurvilinearSolved, DischargeDrainTakesItsTotalAtOnePotential) {
    // A straight drain from -a to a taking Q with no other flow: Omega = Q/(2 pi)
    // ln(z + sqrt(z - a) sqrt(z + a)), one potential all along it, W = -Q/(2 pi sqrt(z^2 - a^2)).
    const double q = 5.0;
    const double a = 10.0;
    const auto r = run(cuConfined() +
                       std::vector<std::string>{
                           "string", "open",   "input DRAIN",  "cu",        "-10 0",     "0 0",
                           "10 0",   "return", "return",       "reference", "0 2000 50", "return",
                           "sd",     "dof 4",  "string DRAIN", "qdrain 5",  "boundary",  "0 0 1",
                           "return", "return", "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_EQ(custgetstrtotaldischarge(1), q);
    const double phi0 = mnphi(1, custgetcpz(custgetstrcpptr(1)));
    for (std::int32_t c = custgetstrcpptr(1); c < custgetstrcpptr(1) + custgetstrncp(1); ++c) {
        // The ends' inverse square-root singularities lie outside what the orders represent.
        EXPECT_NEAR(mnphi(1, custgetcpz(c)), phi0, 0.02 * q);
    }
    for (const Complex z : {Complex(3.0, 8.0), Complex(-15.0, -4.0)}) {
        const Complex expected =
            -q / (2.0 * std::numbers::pi * std::sqrt(z - a) * std::sqrt(z + a));
        EXPECT_TRUE(near("W beside the drain" + at(z), mndischarge(1, z), expected, 1e-2));
    }
    EXPECT_NEAR(-cuOutflow(20.0), q, 1e-3 * q);
}

// A multi-resistance ring (radius a, width w) under head h0 with the reference head hR at R:
// the radial inflow Q leaks through the resistance c the heads choose, Q/(2 pi a w) = (h_a -
// h0)/c with h_a = hR - Q ln(R/a)/(2 pi T), so Q = 2 pi (hR - h0)/(c/(a w) + ln(R/a)/T).
struct MultiResistanceCase {
    const char* boundary;  // x, y, resistance 1, resistance 2, separating head, head, width
    double chosen;         // the resistance the heads choose
};

class CurvilinearMultiResistance : public CurvilinearTest,
                                   public ::testing::WithParamInterface<MultiResistanceCase> {};

TEST_P(CurvilinearMultiResistance, RingMeetsItsConditionUnderIteration) {
    const MultiResistanceCase& p = GetParam();
    const auto r = run(cuConfined() + cuRing() +
                       std::vector<std::string>{"reference", "1000 0 40", "return", "sd",
                                                "string POND", "mres", "boundary", p.boundary,
                                                "return", "return", "iterate 5"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text, HasSubstr("CU REQUIRED ACCURACY,(DISCH-COMP.DISCH)/AVG.DISCH"));
    Logical converged = kFalse;
    cuaccuracy(converged, 1e-3);
    EXPECT_TRUE(isTrue(converged));
    for (std::int32_t c = 1; c <= custgetstrncp(1); ++c) {
        const Complex z = custgetcpz(c);
        EXPECT_TRUE(near("(h - h0)/c" + at(z), (mnhead(1, z) - 30.0) / p.chosen,
                         curessum(z, custgetcpel(c), 1, c), 1e-3));
    }
    const double q = 2.0 * std::numbers::pi * 10.0 /
                     (p.chosen / kCuSolvedRadius + std::log(1000.0 / kCuSolvedRadius) / 200.0);
    EXPECT_NEAR(-cuOutflow(20.0), q, 0.01 * q);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, CurvilinearMultiResistance,
    ::testing::Values(MultiResistanceCase{"10 0 2 4 0 30 1", 4.0},      // heads above: resistance 2
                      MultiResistanceCase{"10 0 2 4 100 30 1", 2.0}));  // below: resistance 1

TEST_F(CurvilinearSolved, AccuracyWithoutResistanceStringsConvergesSilently) {
    Logical converged = kFalse;
    QvCu.solved = kFalse;
    EXPECT_EQ(cuaccuracy(converged, 0.05), 0.0);
    EXPECT_TRUE(isTrue(converged));
    EXPECT_TRUE(isTrue(QvCu.solved));
}

}  // namespace
}  // namespace zyfon::test
