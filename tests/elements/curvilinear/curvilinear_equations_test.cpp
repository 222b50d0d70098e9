// Curvilinear strings in the solution: models with head, impermeable, drain and resistance
// strings solved through the command language and checked against closed forms, against their
// conditions at their own control points and against the water balance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/elements/curvilinear/curvilinear_equations.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using CurvilinearSolved = CurvilinearTest;

constexpr double kCuSolvedRadius = 10.0;

// k = 10, thickness 20, base 0: T = 200 while the heads stay above 20.
std::vector<std::string> cuConfined() {
    return {"aquifer", "perm 10", "thic 20", "base 0", "return"};
}

// A closed ring of 8 arcs on the circle of radius 10 about the origin, entered as POND.
std::vector<std::string> cuRing() {
    std::vector<std::string> lines{"string", "closed", "input POND"};
    const double step = 2.0 * std::numbers::pi / 8.0;
    for (int k = 0; k < 8; ++k) {
        const Complex z1 = std::polar(kCuSolvedRadius, k * step);
        const Complex anchor = std::polar(kCuSolvedRadius / std::cos(step / 2.0), (k + 0.5) * step);
        const Complex z2 = std::polar(kCuSolvedRadius, (k + 1) * step);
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
    const auto r =
        run(cuConfined() + cuRing() +
            std::vector<std::string>{"reference", "-2000 0 50", "return", "given", "unif 0.5 0",
                                     "return", "sd", "dof 3", "string POND", "impe", "boundary",
                                     "10 0 1", "return", "return", "solve"});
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

TEST_F(CurvilinearSolved, ResistanceRingMeetsItsConditionAndReportsAccuracy) {
    const auto r = run(cuConfined() + cuRing() +
                       std::vector<std::string>{"reference", "1000 0 40", "return", "sd",
                                                "string POND", "resistance", "boundary",
                                                "10 0 2 30 1", "return", "return", "iterate 5"});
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

TEST_F(CurvilinearSolved, AnUndefinedAccuracyNeverReadsAsConverged) {
    run(cuConfined() + cuRing() +
        std::vector<std::string>{"reference", "1000 0 40", "return", "sd", "string POND",
                                 "resistance", "boundary", "10 0 2 30 1", "return", "return",
                                 "solve"});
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

TEST_F(CurvilinearSolved, LeftDischargeStringIsNotSolvedWithWrongConditions) {
    const auto r =
        run(cuConfined() + std::vector<std::string>{
                               "string",    "open",    "input WALL", "cu",          "-10 0",
                               "0 0",       "10 0",    "return",     "return",      "reference",
                               "1000 0 40", "return",  "sd",         "string WALL", "ldis",
                               "boundary",  "0 0 1 1", "return",     "return",      "solve"});
    ASSERT_EQ(custgetnstr(), 1) << r.text;
    EXPECT_THAT(r.text,
                HasSubstr("+++LEFT DISCHARGE (LDIS) STRINGS CANNOT BE SOLVED IN THIS VERSION+++"));
    EXPECT_TRUE(isTrue(QvSo.lSolutError));
}

TEST_F(CurvilinearSolved, AccuracyWithoutResistanceStringsConvergesSilently) {
    Logical converged = kFalse;
    QvCu.solved = kFalse;
    EXPECT_EQ(cuaccuracy(converged, 0.05), 0.0);
    EXPECT_TRUE(isTrue(converged));
    EXPECT_TRUE(isTrue(QvCu.solved));
}

}  // namespace
}  // namespace zyfon::test
