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

// HEAD at each point, against the field's head (the first HEAD line has the column header).
template <class Field>
void expectHeads(const batch::RunResult& r, const Field& field,
                 std::initializer_list<Complex> points) {
    for (const Complex z : points) {
        const std::string line = "head " + std::to_string(static_cast<int>(z.real())) + " " +
                                 std::to_string(static_cast<int>(z.imag()));
        std::string row = lineAfter(r, line);
        if (row.rfind("LAYER", 0) == 0) row = lineAfter(r, line, 2);
        const std::vector<double> values = numbersOf(row);
        ASSERT_EQ(values.size(), 4u) << row;
        expectPrinted(values[3], field.head(z));
    }
}

TEST_F(SolvedModel, WellInUniformFlow) {
    const auto r = runData("well_uniform_flow.dat");
    using F = WellInUniformFlow;
    expectHeads(r, F{}, {{50, 30}, {-40, 10}, {5, -7}, {120, 0}});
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

// A model with one unknown strength s besides the reference constant C:
//   Phi(z) = known(z) + s kernel(z) + C,
// with Phi at the element's control point and at the reference point (1000, 0) given.
struct OneUnknown {
    double (*known)(Complex z);
    double (*kernel)(Complex z);
    double s = 0.0;
    double c = 0.0;

    OneUnknown(double (*knownFn)(Complex), double (*kernelFn)(Complex), Complex control,
               double controlHead)
        : known(knownFn), kernel(kernelFn) {
        const Complex reference(1000.0, 0.0);
        const double bc = phiOfHead(controlHead) - known(control);
        const double br = phiOfHead(30.0) - known(reference);
        s = (bc - br) / (kernel(control) - kernel(reference));
        c = bc - s * kernel(control);
    }
    double head(Complex z) const { return headOfPhi(known(z) + s * kernel(z) + c); }
};

double uniformFlow(Complex z) {
    return -z.real();
}
double wellKernel(Complex z) {
    return std::log(std::norm(z)) / (4 * std::numbers::pi);
}
// Unit strength per length along (20, -10)-(20, 10), in the local coordinate Z:
//   L/(4 pi) Re[(Z + 1) ln(Z + 1) - (Z - 1) ln(Z - 1)],
// which far away is a well of discharge L.
double lineSinkKernel(Complex z) {
    const Complex z1(20.0, -10.0);
    const Complex z2(20.0, 10.0);
    const Complex big = (2.0 * z - z1 - z2) / (z2 - z1);
    const double length = std::abs(z2 - z1);
    return length / (4 * std::numbers::pi) *
           ((big + 1.0) * std::log(big + 1.0) - (big - 1.0) * std::log(big - 1.0)).real();
}

// The well's discharge makes the head on its circumference at (0.3, 0) the specified 25.
TEST_F(SolvedModel, HeadSpecifiedWell) {
    const auto r = runData("head_well.dat");
    const OneUnknown field(uniformFlow, wellKernel, {0.3, 0.0}, 25.0);
    expectHeads(r, field, {{50, 30}, {-40, 10}, {5, -7}});
    // DISC prints the solved discharge.
    const std::vector<double> q = numbersOf(lineAfter(r, "disc", 2));
    ASSERT_EQ(q.size(), 2u);
    expectPrinted(q[1], field.s);
    EXPECT_EQ(lineAfter(r, "cont", 2),
              "WELL NR, CONTROL POINT,LABEL       1  3.00000E-01  0.00000E+00  [H1]");
    EXPECT_EQ(lineAfter(r, "cont", 3),
              "COMPUTED HEAD,SPECIFIED HEAD,|ER|  2.50000E+01  2.50000E+01  0.00000E+00");
    EXPECT_THAT(r.text, HasSubstr("control\nREFERENCE CONTROL:\n"
                                  "LAYER       X           Y         CALC.HEAD    MEAS.HEAD\n"
                                  "   1    1.00000E+03  0.00000E+00  3.00000E+01  3.00000E+01\n"
                                  "CONTROL: WELL - LAYER NUMBER    1\n"
                                  "WELL NR, CONTROL POINT,LABEL       1  3.00000E-01  0.00000E+00  "
                                  "[H1]\n"
                                  "COMPUTED HEAD,SPECIFIED HEAD,|ER|  2.50000E+01  2.50000E+01  "
                                  "0.00000E+00\n"));
    EXPECT_THAT(r.text, HasSubstr(" TOTAL NUMBER OF WELLS               :     1\n"
                                  " WITH GIVEN STRENGTH                 :     0\n"
                                  " WITH HEAD SPECIFIED                 :     1\n"));
}

double wellAndUniformFlow(Complex z) {
    return uniformFlow(z) + 50.0 * wellKernel(z);
}

// The line sink's strength makes the head at its midpoint the specified 28.
TEST_F(SolvedModel, WellBesideAHeadSpecifiedLineSink) {
    const auto r = runData("well_beside_linesink.dat");
    const OneUnknown field(wellAndUniformFlow, lineSinkKernel, {20.0, 0.0}, 28.0);
    expectHeads(r, field, {{50, 30}, {-40, 10}, {10, -7}});
    // Strength per length and the line sink's discharge over its length of 20.
    const std::vector<double> disc = numbersOf(lineAfter(r, "disc"));
    ASSERT_EQ(disc.size(), 5u);
    expectPrinted(disc[2], 20.0);
    expectPrinted(disc[3], field.s);
    expectPrinted(disc[4], 20.0 * field.s);
    EXPECT_EQ(lineAfter(r, "cont", 3),
              "  1  2.0000E+01  0.0000E+00  2.8000E+01  2.8000E+01  0.0000E+00 [LS1]");
    // Water balance: the flow into a rectangle around the line sink is its discharge, into a
    // square around the well the well's. The end caps (1e-5 of a side at each of 8 corners) see
    // at most the uniform flow and all the discharge at the loop's distance from the element
    // (5 from the line sink's ends).
    double aroundLineSink = 0.0;
    for (const char* side : {"ndis 10 -15 30 -15 1e-7 12", "ndis 30 -15 30 15 1e-7 12",
                             "ndis 30 15 10 15 1e-7 12", "ndis 10 15 10 -15 1e-7 12"}) {
        aroundLineSink += numbersOf(lineAfter(r, side)).at(0);
    }
    EXPECT_NEAR(aroundLineSink, disc[4],
                8 * 1e-5 * 30 * (1.0 + (disc[4] + 50.0) / (2 * std::numbers::pi * 5)));
    double aroundWell = 0.0;
    for (const char* side : {"ndis -5 -5 5 -5 1e-7 12", "ndis 5 -5 5 5 1e-7 12",
                             "ndis 5 5 -5 5 1e-7 12", "ndis -5 5 -5 -5 1e-7 12"}) {
        aroundWell += numbersOf(lineAfter(r, side)).at(0);
    }
    EXPECT_NEAR(aroundWell, 50.0, 8 * 1e-5 * 10 * 50.0);
    EXPECT_THAT(r.text,
                HasSubstr("control\nREFERENCE CONTROL:\n"
                          "LAYER       X           Y         CALC.HEAD    MEAS.HEAD\n"
                          "   1    1.00000E+03  0.00000E+00  3.00000E+01  3.00000E+01\n"
                          "CONTROL: WELL - LAYER NUMBER    1\n"
                          "CONTROL: LINE-SINK WITH SPECIFIED HEAD IN LAYER   1\n"
                          "NR    XCONTROL   YCONTROL  COMPUTED RFI SPECIFIED RFI   |ERROR|\n"
                          "  1  2.0000E+01  0.0000E+00  2.8000E+01  2.8000E+01  0.0000E+00 "
                          "[LS1]\n"));
    EXPECT_THAT(r.text,
                HasSubstr("LINE-SINK SUMMARY - TOTAL NUMBER OF LINE-SINKS IN AQUIFER NR    1\n"
                          "  WITH GIVEN STRENGTH                :     0\n"
                          "  WITH HEAD SPECIFIED                :     1\n"));
}

}  // namespace
}  // namespace zyfon::test
