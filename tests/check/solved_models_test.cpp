// Command files that enter, solve and inspect models with closed-form solutions, read as
// zyfon-batch reads them; the CHECK lines are compared with the closed forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/check/check_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SolvedModel : public CheckTest {
  protected:
    static batch::RunResult runData(const std::string& name) {
        batch::headless().setEntryPath("");
        return session().runFile(std::string(ZYFON_TEST_DATA_DIR) + "/" + name);
    }
};

// One confined layer k = 10, H = 10, base 0: Phi = 100 h - 500.
double phiOfHead(double h) {
    return 100.0 * h - 500.0;
}
double headOfPhi(double phi) {
    return (phi + 500.0) / 100.0;
}

// Uniform flow Q0 = 1 along x and a well Q = 100 at the origin; the constant makes the head at
// the reference point (1000, 0) equal to 30.
struct WellInUniformFlow {
    static constexpr double q0 = 1.0;
    static constexpr double q = 100.0;
    static double phi(Complex z) { return phi0Log(z) - phi0Log({1000.0, 0.0}) + phiOfHead(30.0); }
    static double phi0Log(Complex z) {
        return -q0 * z.real() + q / (4 * std::numbers::pi) * std::log(std::norm(z));
    }
    static double head(Complex z) { return headOfPhi(phi(z)); }
    static Complex w(Complex z) { return q0 - q / (2 * std::numbers::pi * z); }
};

TEST_F(SolvedModel, WellInUniformFlow) {
    const auto r = runData("well_uniform_flow.dat");
    using F = WellInUniformFlow;
    for (const Complex z : {Complex(50, 30), Complex(-40, 10), Complex(5, -7), Complex(120, 0)}) {
        const std::string line = "head " + std::to_string(static_cast<int>(z.real())) + " " +
                                 std::to_string(static_cast<int>(z.imag()));
        std::string row = lineAfter(r, line);
        if (row.rfind("LAYER", 0) == 0) row = lineAfter(r, line, 2);
        const std::vector<double> values = numbersOf(row);
        ASSERT_EQ(values.size(), 4u) << row;
        expectPrinted(values[3], F::head(z));
    }
    // At the reference point the computed head is the given one.
    EXPECT_THAT(numbersOf(lineAfter(r, "head 1000 0 30")), ElementsAre(1, 1000, 0, 30, 30, 0));

    // The discharge, and minus the difference quotient of Phi over a step of 1: Phi in single
    // precision near 3.4e3 is rounded by at most 2.4e-4.
    const Complex w = F::w({50, 30});
    const std::vector<double> q = numbersOf(lineAfter(r, "disc 50 30 1", 2));
    ASSERT_EQ(q.size(), 2u);
    expectPrinted(q[0], w.real());
    expectPrinted(q[1], -w.imag());
    const std::vector<double> approx = numbersOf(lineAfter(r, "disc 50 30 1", 3));
    ASSERT_EQ(approx.size(), 3u);
    EXPECT_NEAR(approx[0], q[0], 2.5e-4);
    EXPECT_NEAR(approx[1], q[1], 2.5e-4);
    EXPECT_THAT(lineAfter(r, "disc -12 9", 3), HasSubstr(" DELTA   1.00000E+00"));

    // The flow into a square around the well is its discharge (end caps of 1e-5 x 40 at each
    // corner, as in the closed-form point checks).
    double total = 0.0;
    for (const char* side : {"ndis -20 -20 20 -20 1e-6 12", "ndis 20 -20 20 20 1e-6 12",
                             "ndis 20 20 -20 20 1e-6 12", "ndis -20 20 -20 -20 1e-6 12"}) {
        total += numbersOf(lineAfter(r, side)).at(0);
    }
    EXPECT_NEAR(total, F::q, 8 * 1e-5 * 40 * (F::q0 + F::q / (2 * std::numbers::pi * 20)));

    EXPECT_THAT(r.text, HasSubstr("control\nREFERENCE CONTROL:\n"
                                  "LAYER       X           Y         CALC.HEAD    MEAS.HEAD\n"
                                  "   1    1.00000E+03  0.00000E+00  3.00000E+01  3.00000E+01\n"
                                  "CONTROL: WELL - LAYER NUMBER    1\n"));
    EXPECT_THAT(r.text, HasSubstr("UNIFORM FLOW ADDED IN AQUIFER     1      : YES\n"));
    EXPECT_THAT(r.text, HasSubstr(" TOTAL NUMBER OF WELLS               :     1\n"
                                  " WITH GIVEN STRENGTH                 :     1\n"));
    // Malformed lines in the file get the menu's messages.
    EXPECT_EQ(lineAfter(r, "head 10"), "+++ILLEGAL OR MISSING PARAMETERS IN CHECK+++");
    EXPECT_EQ(lineAfter(r, "omega x 1"), "+++ILLEGAL COMMAND IN CHECK+++");
    EXPECT_EQ(lineAfter(r, "xyz"), "+++ILLEGAL COMMAND IN CHECK+++");
}

}  // namespace
}  // namespace zyfon::test
