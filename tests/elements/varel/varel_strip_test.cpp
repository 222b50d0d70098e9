// The strip test solution of the VAREL check against the one-dimensional leaky strip
//   h(x) = C + (A sinh((x + W/2)/lambda) - B sinh((x - W/2)/lambda))/sinh(W/lambda),
// A and B the heads above C at x = W/2 and x = -W/2, lambda = sqrt(k H T R), computed here in
// double precision; and the commands PARA, APOT, ALEA, ADIS and AHEA that print it.
#include "engine/elements/varel/varel_strip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/command/format.h"
#include "engine/command/match.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

// Carries the strip's parameters and its closed-form head, discharge and potential in double
// precision, then checks the engine's single-precision functions against them. Each test first
// runs a PARA line through the fixture's command(), which loads the shared Match record, splits
// the line and calls the action; the strip functions then read what that PARA left behind. PARA
// must therefore come before any value is asked for, and the strip record is reset after each
// test. The printing tests go the same way but compare the captured text.
struct StripCase {
    const char* name;
    double width, left, right, reference, thickness, conductivity, layer, resistivity;

    double lambda() const { return std::sqrt(conductivity * thickness * layer * resistivity); }
    // At x = W/2 the second sinh is 0 and the first cancels the denominator, leaving the right
    // head; at x = -W/2 the first is 0 and the two minus signs leave the left head.
    double head(double x) const {
        const double l = lambda();
        return reference + ((right - reference) * std::sinh((x + width / 2) / l) -
                            (left - reference) * std::sinh((x - width / 2) / l)) /
                               std::sinh(width / l);
    }
    // -k H dh/dx
    double discharge(double x) const {
        const double l = lambda();
        return -conductivity * thickness *
               ((right - reference) * std::cosh((x + width / 2) / l) -
                (left - reference) * std::cosh((x - width / 2) / l)) /
               (l * std::sinh(width / l));
    }
    // Uses the linear confined form for every head, even one below the thickness: k = 3, H = 12, h
    // = 7 gives 252 - 216 = 36.
    double potential(double x) const {
        return conductivity * thickness * head(x) - conductivity * thickness * thickness / 2;
    }
    // The order of the eight values is the order PARA reads them in. Nine digits keep the case
    // values from being rounded on their way through the text.
    std::string para() const {
        std::ostringstream line;
        line.precision(9);
        line << "PARA " << width << ' ' << left << ' ' << right << ' ' << reference << ' '
             << thickness << ' ' << conductivity << ' ' << layer << ' ' << resistivity;
        return line.str();
    }
};

// lambda comes to about 141, 100, 424 and 77, so the strips are roughly 7, 4, 12 and 4 lambda
// wide. The last case has both heads below the reference, which turns the leakage negative. The
// first case is also used by the printing test.
const StripCase kStripCases[] = {
    {"asymmetric", 1000.0, 12.0, 8.0, 10.0, 20.0, 5.0, 2.0, 100.0},
    {"symmetric", 400.0, 15.0, 15.0, 11.0, 10.0, 2.0, 1.0, 500.0},
    {"wide", 5000.0, 30.0, 25.0, 28.0, 30.0, 10.0, 3.0, 200.0},
    {"below reference", 300.0, 4.0, 2.0, 6.0, 8.0, 1.5, 0.5, 1000.0},
};

class VarelStrip : public ElementTest {
  protected:
    void TearDown() override {
        QvStrip = QvStripRecord{};
        ElementTest::TearDown();
    }
    // The flags are cleared after the split and before the action, so what a test reads in them
    // afterwards was set by the action itself.
    static void command(const std::string& line, MenuStep (*action)()) {
        Match.ALINE.assign(line);
        matchsplit();
        Match.LMISSING = kFalse;
        Match.LERROR = kFalse;
        EXPECT_EQ(action(), MenuStep::Stay);
    }
};

TEST_F(VarelStrip, FunctionsFollowTheLeakyStripSolution) {
    for (const StripCase& c : kStripCases) {
        SCOPED_TRACE(c.name);
        command(c.para(), qvstripparameters);
        const double kh = c.conductivity * c.thickness;
        const double tr = c.layer * c.resistivity;
        // The symmetric case has zero discharge at x = 0, so an expected value cannot serve as its
        // own yardstick; the comparisons get a scale built from the larger edge head instead.
        const double headScale = std::max(std::abs(c.left), std::abs(c.right));
        for (const double f : {-0.5, -0.31, 0.0, 0.12, 0.5}) {
            const double x = f * c.width;
            const auto xs = static_cast<float>(x);
            const std::string where = " at x = " + std::to_string(x);
            EXPECT_TRUE(near("head" + where, qvstriphead(xs, 0.0f), c.head(x), 2e-6, headScale));
            EXPECT_TRUE(near("potential" + where, qvstrippotential(xs, 0.0f), c.potential(x), 2e-6,
                             kh * headScale));
            EXPECT_TRUE(near("discharge" + where, qvstripdischarge(xs, 0.0f), c.discharge(x), 2e-5,
                             kh * headScale / c.lambda()));
            // Leakage through the resistance layer: (h - C)/(T R).
            EXPECT_TRUE(near("leakage" + where, qvstripleakage(xs, 0.0f),
                             (c.head(x) - c.reference) / tr, 2e-5, headScale / tr));
        }
        // At the edges the given heads must come back to within float rounding, a tighter demand
        // than the tolerances above.
        EXPECT_FLOAT_EQ(qvstriphead(static_cast<float>(-c.width / 2), 0.0f),
                        static_cast<float>(c.left));
        EXPECT_FLOAT_EQ(qvstriphead(static_cast<float>(c.width / 2), 0.0f),
                        static_cast<float>(c.right));
    }
}

// With both edge heads at the reference, A and B are 0 and every sinh and cosh term drops out, so
// exact zeros are expected rather than small numbers.
TEST_F(VarelStrip, EqualHeadsGiveTheReferenceEverywhere) {
    command("PARA 600 7 7 7 12 3 2 50", qvstripparameters);
    for (const float x : {-300.0f, -10.0f, 0.0f, 250.0f}) {
        EXPECT_EQ(qvstripphi(x, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(qvstriphead(x, 0.0f), 7.0f);
        EXPECT_EQ(qvstripleakage(x, 0.0f), 0.0f);
        EXPECT_EQ(qvstripdischarge(x, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(qvstrippotential(x, 0.0f), 3.0f * 12.0f * 7.0f - 3.0f * 12.0f * 6.0f);
    }
    // Edge heads equal but 2 above the reference: lambda is sqrt(3 * 12 * 2 * 50) = 60, and at the
    // middle cosh(5) - cosh(-5) cancels exactly.
    command("PARA 600 9 9 7 12 3 2 50", qvstripparameters);
    EXPECT_EQ(qvstripdischarge(0.0f, 0.0f), 0.0f);
}

TEST_F(VarelStrip, CommandsPrintTheValueAtThePoint) {
    const StripCase& c = kStripCases[0];
    command(c.para(), qvstripparameters);
    clearText();
    struct Line {
        const char* word;
        MenuStep (*action)();
        const char* label;
        float (*value)(float, float);
    };
    // The expected number comes from the same function the command prints, so this loop checks
    // label, format and pairing; only the head is compared with the closed form afterwards.
    const Line lines[] = {{"APOT", qvstrippotentialcommand, "RX,RY,RPOT ", qvstrippotential},
                          {"ALEA", qvstripleakagecommand, "RX,RY,RLEAK ", qvstripleakage},
                          {"ADIS", qvstripdischargecommand, "RX,RY,RDIS ", qvstripdischarge},
                          {"AHEA", qvstripheadcommand, "RX,RY,RHEAD ", qvstriphead}};
    for (const Line& l : lines) {
        command(std::string(l.word) + " 125 40", l.action);
        const std::string expected = std::string(l.label) + format::e13(125.0) + format::e13(40.0) +
                                     format::e13(l.value(125.0f, 40.0f));
        EXPECT_THAT(text(), ::testing::HasSubstr(expected + "\n"));
    }
    // The head line against the closed form, as printed.
    EXPECT_THAT(text(), ::testing::HasSubstr("RX,RY,RHEAD " + format::e13(125.0) +
                                             format::e13(40.0) + format::e13(c.head(125.0))));
}

// Both coordinates are absent, yet the command still prints the head at the origin and stays in
// the menu; LMISSING is the only sign checked here that words were lacking.
TEST_F(VarelStrip, MissingWordsReadAsZero) {
    command("PARA 1000 12 8 10 20 5 2 100", qvstripparameters);
    clearText();
    command("AHEA", qvstripheadcommand);
    EXPECT_TRUE(isTrue(Match.LMISSING));
    EXPECT_THAT(text(), ::testing::HasSubstr("RX,RY,RHEAD " + format::e13(0.0) + format::e13(0.0) +
                                             format::e13(qvstriphead(0.0f, 0.0f))));
}

}  // namespace
}  // namespace zyfon::test
