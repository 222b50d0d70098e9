// Models solved with double-root elements against closed forms: the flat plate (an impermeable
// wall across uniform flow), a drain along the flow, a canal's head at its control points with
// the flow into it equal to its logarithm's coefficient, and the conditions of cracks and leaky
// walls met at their control points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/elements/doubleroot/doubleroot_equations.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_menu.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/solver/equations.h"
#include "tests/elements/doubleroot/doubleroot_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kHalfLength = 10.0;  // a: the elements run from -a to a

class DoubleRootModel : public DoubleRootTest {
  protected:
    // A confined aquifer k = 10, H = 10, base 0, reference head 100 far away, uniform flow Q0 = 1
    // at the angle (degrees), then the DOUBLE-ROOT lines.
    static batch::RunResult solved(int angle, const std::vector<std::string>& elements) {
        const std::vector<std::string> lines = {
            "aquifer",   "perm 10",     "thic 10", "base 0", "return",
            "reference", "-3000 0 100", "return",  "given",  "unif 1 " + std::to_string(angle),
            "return",    "droo"};
        return run(lines + elements + std::vector<std::string>{"retu", "solve"});
    }

    // sqrt(z - a) sqrt(z + a), the branch cut along the element.
    static Complex root(Complex z) {
        return std::sqrt(z - kHalfLength) * std::sqrt(z + kHalfLength);
    }

    static const std::vector<Complex>& points() {
        static const std::vector<Complex> p = {{0.0, 3.0},  {12.0, -4.0}, {-15.0, 8.0},
                                               {5.0, -1.0}, {30.0, 30.0}, {-9.0, 0.5}};
        return p;
    }
};

TEST_F(DoubleRootModel, ImpermeableWallAcrossUniformFlowIsTheFlatPlate) {
    // Flow Q0 in +y against the wall on the x axis: Omega = i Q0 sqrt(z - a) sqrt(z + a).
    const auto r = solved(90, {"cont 3", "impe", "-10 0 10 0"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDr.count, 1);
    for (const Complex z : points()) {
        const Complex expected = Complex(0.0, -1.0) * z / root(z);  // W = -dOmega/dz
        EXPECT_TRUE(near("wall discharge" + at(z), mndischarge(1, z), expected, 1e-4));
        const Complex reference{40.0, -20.0};
        EXPECT_TRUE(near("potential difference" + at(z), mnphi(1, z) - mnphi(1, reference),
                         (Complex(0.0, 1.0) * (root(z) - root(reference))).real(), 1e-4, 10.0));
    }
    // No flow through the wall: the normal discharge vanishes along it.
    for (const double x : {-8.0, -3.0, 0.0, 6.0}) {
        EXPECT_NEAR(mndischarge(1, {x, 1e-3}).imag(), 0.0, 2e-3) << x;
    }
}

// CHECK's NDISCHARGE along the flat plate: no water crosses it, the flow along it is the uniform
// flow's and the plate's, and the integration settles at once at the rounding of that flow (it
// used to halve to NMAX, the flow across being itself that rounding). A line to a tip of the
// plate, where the discharge is infinite, has none: the flow is not computed, with its place;
// TRACE's NDIS the same, and the cumulative discharge stays what it was.
TEST_F(DoubleRootModel, FlowAlongTheFlatPlateSettlesAndATipHasNoFlow) {
    ASSERT_THAT(solved(90, {"cont 3", "impe", "-10 0 10 0"}).text, Not(HasSubstr("+++")));
    const std::string along = "ndis -5 0 5 0 1e-6 16";
    const std::string toTip = "ndis 0 0 10 0 1e-6 16";
    const auto r = run({"check", along, toTip, "return"});
    const std::string flux = r.text.substr(r.text.find(along + "\n") + along.size() + 1);
    ASSERT_THAT(flux, ::testing::StartsWith("FLUX= "));
    // NDIS integrates along the line moved 1e-5 of its length to its left, y = 1e-4, across which
    // the flat plate lets Q0 [Re root](-5 + 1e-4 i .. 5 + 1e-4 i) pass; the change of the last
    // halving lies below the EPS of 1e-6 (printed in per cent).
    const double across = std::abs(root({5.0, 1e-4}).real() - root({-5.0, 1e-4}).real());
    EXPECT_NEAR(std::abs(std::stod(flux.substr(6, 13))), across, 0.05 * across);
    EXPECT_LT(std::stod(flux.substr(flux.find("(IN %) = ") + 9, 13)), 1e-6 * 100.0);
    const std::string tip = r.text.substr(r.text.find(toTip + "\n") + toTip.size() + 1);
    EXPECT_THAT(tip,
                ::testing::StartsWith("+++DISCHARGE NOT FINITE AT  1.00000E+01  0.00000E+00; NO "
                                      "FLOW+++\n\\\\\\  Module=CHECK"));
    const auto t =
        run({"trace", "cursor off", "start", "-5 0", "ndis", "0 2", "ndis", "10 0", "ndis", "ret"});
    EXPECT_THAT(t.text, HasSubstr("+++DISCHARGE NOT FINITE AT  1.00000E+01  0.00000E+00; NO "
                                  "FLOW+++"));
    const std::string last = "CUMULATIVE DISCHARGE = ";
    const std::size_t at = t.text.rfind(last);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(t.text.find(last), at) << "one segment computed";
    EXPECT_LT(std::abs(std::stod(t.text.substr(at + last.size(), 13))), 2.0);
}

TEST_F(DoubleRootModel, DrainAlongTheFlowHoldsOneHead) {
    // Flow Q0 in +x along the drain: Omega = -Q0 sqrt(z - a) sqrt(z + a) + const.
    const auto r = solved(0, {"cont 2", "drai", "-10 0 10 0"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    for (const Complex z : points()) {
        EXPECT_TRUE(near("drain discharge" + at(z), mndischarge(1, z), z / root(z), 1e-4));
    }
    const double h1 = mnhead(1, {-10.0, 0.0});
    for (const double x : {-7.0, -1.0, 4.0, 9.5}) {
        EXPECT_TRUE(near("head on the drain at x = " + std::to_string(x), mnhead(1, {x, 1e-4}), h1,
                         1e-6, 100.0));
    }
}

TEST_F(DoubleRootModel, CanalHoldsItsHeadAndTakesItsLogarithmsCoefficient) {
    const auto r = solved(30, {"cont 3", "cana", "-10 0 10 0 90"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    for (int j = 1; j <= 3; ++j) {
        const Complex zc(drcontrolpoint(1, j));
        EXPECT_NEAR(mnhead(1, zc), 90.0, 1e-4) << "control point " << j;
    }
    // The flow into the canal: the circulation of W around it, by the trapezoidal rule on a
    // circle (exact for the periodic integrand up to its decay).
    const int steps = 400;
    const double radius = 25.0;
    Complex circulation;
    for (int k = 0; k < steps; ++k) {
        const double t = 2.0 * std::numbers::pi * k / steps;
        const Complex z = std::polar(radius, t);
        circulation += mndischarge(1, z) * Complex(0.0, 1.0) * z * (2.0 * std::numbers::pi / steps);
    }
    // Omega gains i c around the canal, so the contour integral of W dz is -i c.
    const double c = QvDr.polynomial[static_cast<std::size_t>(QvDr.polynomialStart[1] + 2)];
    EXPECT_GT(std::abs(c), 1.0);
    EXPECT_TRUE(near("flow into the canal", circulation, Complex(0.0, -c), 1e-4, 1.0));
}

// The crack's and the leaky wall's conditions at their control points, from the potentials just
// beside the element and the discharge on it: the flow along the crack and through the wall.
TEST_F(DoubleRootModel, CrackAndLeakyWallMeetTheirConditionsAtTheControlPoints) {
    const auto r =
        solved(20, {"cont 5", "crac", "-10 0 10 0 500 0.1 0.3", "leak", "0 20 20 40 50 0.2 0.3"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDr.count, 2);
    for (int i = 1; i <= 2; ++i) {
        const DoubleRootElement& e = QvDr.element[i];
        const Complex d(e.ends[1] - e.ends[0]);
        const Complex dir = d / std::abs(d);
        const Complex offset = Complex(0.0, 1.0) * dir * (1e-5 * std::abs(d));
        for (int j = 1; j <= e.controlPoints; ++j) {
            const Complex zc(drcontrolpoint(i, j));
            const Complex jump = mnpotential(1, zc + offset) - mnpotential(1, zc - offset);
            // Qs of a crack and Qn of a leaky wall are the same on both sides.
            const Complex we = mndischarge(1, zc) * dir;
            const std::string where = " of element " + std::to_string(i) + at(zc);
            if (e.kind == static_cast<int>(DoubleRootKind::kCrack)) {
                // The stream function jumps by the flow in the crack, T/k times Qs.
                EXPECT_TRUE(
                    near("crack" + where, jump.imag(), -(500.0 / 10.0) * we.real(), 2e-3, 1.0));
            } else {
                // The potential jumps by c k times the flow through the wall, Qn = -Im(W e).
                EXPECT_TRUE(near("leaky wall" + where, jump.real(), -(50.0 * 10.0) * -we.imag(),
                                 2e-3, 1.0));
            }
        }
    }
}

// Control points: a crack's pulled in by the tolerance from both ends, a drain's at the quarter
// points after z1 (the last at z2) each compared with the potential at z1, a canal's single one at
// the middle; one block for them all, none without elements.
TEST_F(DoubleRootModel, ControlPointsOfTheKindsAndTheirBlock) {
    ControlPointTable table;
    table.clear();
    const int emptyBlocks = table.nBlk;
    DRPZC(1, 1, table);
    EXPECT_EQ(table.nCp, 0);
    EXPECT_EQ(table.nBlk, emptyBlocks);
    const auto r = run({"aquifer", "perm 10", "thic 10", "base 0", "return", "droo", "cont 3",
                        "crac", "0 0 10 5 100 0.1 0.3", "cont 4", "drai", "-4 8 4 0", "cont 1",
                        "cana", "2 2 6 -2 50", "retu"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    table.clear();
    DRPZC(1, 1, table);
    ASSERT_EQ(table.nCp, 8);
    EXPECT_EQ(table.nBlk, emptyBlocks + 1);
    const Complex crack1(0.0, 0.0);
    const Complex crackL(10.0, 5.0);
    const Complex drain1(-4.0, 8.0);
    const Complex drainL(8.0, -8.0);
    struct Expected {
        Complex z;
        int code;
        Complex second;
    };
    // Sorted by kind: crack, canal, drain.
    const std::vector<Expected> expected = {
        {crack1 + 0.001 * crackL, 4, crackL / std::abs(crackL)},
        {crack1 + 0.5 * crackL, 4, crackL / std::abs(crackL)},
        {crack1 + 0.999 * crackL, 4, crackL / std::abs(crackL)},
        {{4.0, 0.0}, 1, {}},
        {drain1 + 0.25 * drainL, -1, drain1},
        {drain1 + 0.5 * drainL, -1, drain1},
        {drain1 + 0.75 * drainL, -1, drain1},
        {drain1 + drainL, -1, drain1},
    };
    for (std::size_t c = 1; c <= expected.size(); ++c) {
        const Expected& e = expected[c - 1];
        EXPECT_NEAR(std::abs(table.zCp[c] - e.z), 0.0, 1e-5) << c;
        EXPECT_EQ(table.iCpKind[c], e.code) << c;
        EXPECT_EQ(table.iCpLayer[c], 1) << c;
        if (e.code != 1) {
            EXPECT_NEAR(std::abs(table.zCp2[c] - e.second), 0.0, 1e-6) << c;
        }
        EXPECT_EQ(table.rCpFactor2[c], e.code == -1 ? 1.0 : 0.0) << c;
    }
}

// A leaky-wall row whose point lies on another, collinear leaky wall carries that wall's jump in
// the other wall's columns, divided by the other wall's resistance: the row of the short wall A
// (-10..10) at its last control point lies on the long wall B (-20..20).
TEST_F(DoubleRootModel, LeakyWallRowOnAnotherWallCarriesThatWallsResistance) {
    const auto r = run({"aquifer", "perm 10", "thic 10", "base 0", "return", "droo", "cont 3",
                        "leak", "-10 0 10 0 50 0.2 0.3", "leak", "-20 0 20 0 200 0.2 0.3", "retu"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    ASSERT_EQ(QvDr.count, 2);
    ASSERT_EQ(QvDr.element[1].ends[0], ComplexF(-10.0f, 0.0f));
    ControlPointTable table;
    table.clear();
    DRPZC(1, 1, table);
    ASSERT_EQ(table.nCp, 6);
    const int lastOfA = 3;
    const ComplexF z(table.zCp[lastOfA]);
    ASSERT_NEAR(z.real(), 9.98f, 1e-5f);
    ASSERT_EQ(z.imag(), 0.0f);
    const auto row = [&] {
        PartialRows rows;
        int column = 0;
        dreqrow(1, lastOfA, column, table, rows);
        EXPECT_EQ(column, 6);
        return std::vector<double>(rows.rRow1.begin() + 1, rows.rRow1.begin() + 7);
    };
    const std::vector<double> base = row();
    QvDr.element[2].resistance = 400.0f;
    const std::vector<double> slowerB = row();
    QvDr.element[1].resistance = 25.0f;
    const std::vector<double> fasterA = row();
    // The jump of B's unknown u across B at z, from the two sides of the plane.
    const ComplexF side(0.0f, 1e-4f);
    const DoubleRootElement& b = QvDr.element[2];
    const auto jumpOfB = [&](int u) {
        return drbasis(0, 2, u, drzeta(z + side, b.ends[0], b.ends[1])).imag() -
               drbasis(0, 2, u, drzeta(z - side, b.ends[0], b.ends[1])).imag();
    };
    const double k = 10.0;
    for (int u = 1; u <= 3; ++u) {
        const double jump = jumpOfB(u);
        const std::size_t c = static_cast<std::size_t>(3 + u - 1);
        EXPECT_GT(std::abs(jump), 1e-5) << u;
        // entry = Im W - J/(k c_B): doubling c_B halves the jump term.
        EXPECT_NEAR(base[c] - slowerB[c], -jump / k * (1.0 / 200.0 - 1.0 / 400.0),
                    1e-3 * std::abs(jump) / (k * 400.0))
            << u;
        // A's resistance does not enter B's columns, but does enter A's own.
        EXPECT_EQ(fasterA[c], slowerB[c]) << u;
        EXPECT_NE(fasterA[static_cast<std::size_t>(u - 1)],
                  slowerB[static_cast<std::size_t>(u - 1)])
            << u;
    }
}

// The range measurement's case: uniform flow Q0 = 1 in +y against a wall from (-100, 0) to
// (100, 0) with 9 control points, k H = 100, everything moved by shift. The flat plate gives
// Qy(0, 100) = 1/sqrt(2) and a head jump 2 sqrt(a^2 - x^2) / (k H) across the wall, 1.7321 at
// x = 50.
class DoubleRootRange : public DoubleRootModel {
  protected:
    struct Settings {
        std::string rad = "2", tol = "0.001", delt = "0.5", poles = {};
        std::string kind = "impe";
    };
    static std::string point(Complex shift, double x, double y) {
        return std::to_string(x + shift.real()) + " " + std::to_string(y + shift.imag());
    }
    static batch::RunResult wall(const Settings& s, Complex shift) {
        std::vector<std::string> lines = {"aquifer",
                                          "perm 10",
                                          "thic 10",
                                          "base 0",
                                          "return",
                                          "reference",
                                          point(shift, 0, -5000) + " 200",
                                          "return",
                                          "given",
                                          "unif 1 90",
                                          "return",
                                          "droo",
                                          "cont 9"};
        if (!s.poles.empty()) lines.push_back("pole " + s.poles);
        // A leaky wall of resistance 1e20 stands for the impermeable one where TOL is wanted.
        const std::string values = s.kind == "leak" ? " 1e20 1 0.3" : "";
        lines = lines + std::vector<std::string>{
                            "rad " + s.rad,
                            "tol " + s.tol,
                            "delt " + s.delt,
                            s.kind,
                            point(shift, -100, 0) + " " + point(shift, 100, 0) + values,
                            "retu",
                            "solve"};
        return run(lines);
    }
    // Qy at (0, 100) and the head jump at x = 50 against the flat plate, to 1e-4 relative.
    static void expectFlatPlate(Complex shift, const std::string& what) {
        const Complex w = mndischarge(1, shift + Complex(0.0, 100.0));
        EXPECT_TRUE(near("Qy(0, 100)" + what, -w.imag(), 1.0 / std::sqrt(2.0), 1e-4, 1.0));
        // Beside the wall by more than the single-precision resolution 1e5 away.
        const double y = 0.05;
        const auto phi = [](Complex z) {
            return (Complex(0.0, 1.0) * std::sqrt(z - 100.0) * std::sqrt(z + 100.0)).real();
        };
        const double jump =
            mnhead(1, shift + Complex(50.0, -y)) - mnhead(1, shift + Complex(50.0, y));
        EXPECT_TRUE(near("head jump at x = 50" + what, jump,
                         (phi({50.0, -y}) - phi({50.0, y})) / 100.0, 1e-4, 1.0));
    }
};

// At the ends of the ranges, alone and together, the wall meets the flat plate.
TEST_F(DoubleRootRange, TheWallMeetsTheFlatPlateOverTheAcceptedRanges) {
    std::vector<Settings> cases;
    for (const std::string rad : {"0.02", "20"}) {
        cases.push_back({.rad = rad});
        for (const std::string delt : {"0.3", "0.95"}) {
            for (const std::string poles : {"2 4", "5 1"}) {
                cases.push_back({.rad = rad, .delt = delt, .poles = poles});
            }
        }
    }
    for (const std::string tol : {"0.0001", "0.25"}) cases.push_back({.tol = tol, .kind = "leak"});
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        for (const Settings& s : cases) {
            const std::string what = " with RAD " + s.rad + " TOL " + s.tol + " DELT " + s.delt +
                                     " POLE " + s.poles + " " + s.kind + at(shift);
            const auto r = wall(s, shift);
            ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << what << r.text;
            ASSERT_THAT(r.text, Not(HasSubstr("MATRIX"))) << what;
            expectFlatPlate(shift, what);
            run({"rese", "yes"});
        }
    }
}

// Outside the ranges RAD, TOL and DELT are refused with the range and the values stay; the wall
// then solves with them (RAD 1e-3 gave Qy -4.07 and 1e-6 NaN heads, silently; from 1e5 on only a
// singular or ill-conditioned matrix hinted that the wall was gone).
TEST_F(DoubleRootRange, ValuesOutsideTheRangesAreRefusedWithTheRange) {
    const std::string radius = "+++RADIUS MUST LIE BETWEEN 0.02 AND 20; NOT CHANGED+++";
    const std::string tolerance = "+++TOLERANCE MUST LIE BETWEEN 0.0001 AND 0.25; NOT CHANGED+++";
    const std::string delta = "+++DELTA MUST LIE BETWEEN 0.3 AND 0.95; NOT CHANGED+++";
    const std::vector<Settings> cases = {
        {.rad = "1e-3"},  {.rad = "1e-6"},   {.rad = "0.0199"},
        {.rad = "1e5"},   {.rad = "20.5"},   {.rad = "0"},
        {.rad = "-2"},    {.tol = "0.26"},   {.tol = "9e-5"},
        {.tol = "0"},     {.tol = "0.5"},    {.delt = "0.29"},
        {.delt = "0.96"}, {.delt = "1"},     {.delt = "0"},
        {.delt = "-1"},   {.delt = "0.001"}, {.delt = "0.2", .poles = "2 4"}};
    for (const Complex shift : {Complex(0.0, 0.0), Complex(1e5, -1e5)}) {
        for (const Settings& s : cases) {
            const Settings defaults;
            const std::string expected = s.rad != defaults.rad   ? radius
                                         : s.tol != defaults.tol ? tolerance
                                                                 : delta;
            const std::string what =
                " with RAD " + s.rad + " TOL " + s.tol + " DELT " + s.delt + at(shift);
            const auto r = wall(s, shift);
            EXPECT_EQ(r.linesOf(batch::Channel::Error), std::vector<std::string>{expected}) << what;
            EXPECT_EQ(QvDr.radius, 2.0f) << what;
            EXPECT_EQ(QvDr.tolerance, 0.001f) << what;
            EXPECT_EQ(drcontrol().delta, 0.5f) << what;
            expectFlatPlate(shift, what);
            run({"rese", "yes"});
            drcontrol() = DoubleRootControl{};
        }
    }
}

}  // namespace
}  // namespace zyfon::test
