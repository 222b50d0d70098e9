// The VAREL check's developer commands against closed forms of the cone basis of a varel point:
// inside minus outside, its side term jumps by the density, whose real part is minus the cone's
// particular potential r^3 / (9P) on the side and whose imaginary part grows along the side by
// the integral of the particular potential's inward derivative; the far series of a side term
// sums to the Cauchy integral of that density; the root term solves its quadratic.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/check/check_fields.h"
#include "engine/elements/varel/varel_check.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kQvDevPerimeter = 400.0;  // the square 0 .. 100
constexpr const char* kQvDevMissing = "+++ILLEGAL OR MISSING PARAMETERS IN VAREL-CHECK+++";
// The listings print six significant digits.
constexpr double kQvDevPrinted = 2e-5;

class VarelCheckDeveloper : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        pushPolygon(rectangle(0, 0, 100, 100), "1SQ");
        pushPolygon(rectangle(200, 0, 300, 100), "2EAST");
    }
    void TearDown() override {
        qvcheckreset();
        qvreset();
        ElementTest::TearDown();
    }
    // Three given points in the square (polygon 1), a constant element on the east square.
    static void model(const char* mode) {
        run({"qvar", mode, "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "50 75 0.0015",
             "poly 2EAST", "give cons", "250 50 0.004", "return"});
        clearText();
    }
    static std::string check(std::vector<std::string> lines) {
        lines.insert(lines.begin(), {"check", "qvar"});
        lines.insert(lines.end(), {"return", "return"});
        return run(lines).text;
    }
};

// The numbers of the fields after `label` on the first line that begins with it and a blank.
std::vector<double> qvDevFields(const std::string& text, const std::string& label, int count,
                                std::size_t from = 0) {
    std::size_t at = text.find("\n" + label, from);
    while (at != std::string::npos && text[at + 1 + label.size()] != ' ') {
        at = text.find("\n" + label, at + 1);
    }
    EXPECT_NE(at, std::string::npos) << label;
    std::vector<double> values;
    if (at == std::string::npos) return values;
    std::string line = text.substr(at + 1 + label.size(), 13 * static_cast<std::size_t>(count));
    std::replace(line.begin(), line.end(), 'D', 'E');
    for (int i = 0; i < count; ++i) {
        values.push_back(std::stod(line.substr(13 * static_cast<std::size_t>(i), 13)));
    }
    return values;
}

Complex qvDevComplex(const std::string& text, const std::string& label, std::size_t from = 0) {
    const std::vector<double> v = qvDevFields(text, label, 2, from);
    return v.size() == 2 ? Complex(v[0], v[1]) : Complex();
}

// The cone's particular potential r^3 / (9P) of the point zi at z.
double qvDevCone(Complex z, Complex zi) {
    const double r = std::abs(z - zi);
    return r * r * r / (9.0 * kQvDevPerimeter);
}

// Along side 1 of the square (y = 0, the inside above) the density's imaginary part grows from x =
// a to x = b by the integral of the particular potential's inward derivative, -yi r / (3P) dx with
// r = sqrt((x - xi)^2 + yi^2).
double qvDevStreamGain(double a, double b, Complex zi) {
    const double yi = zi.imag();
    const auto primitive = [yi](double t) {
        return (t * std::sqrt(t * t + yi * yi) + yi * yi * std::asinh(t / yi)) / 2.0;
    };
    return -yi / (3.0 * kQvDevPerimeter) * (primitive(b - zi.real()) - primitive(a - zi.real()));
}

// The density of point zi's side term on side 1 at the local coordinate X (x = 50 (X + 1)); the
// imaginary part starts at 0 at the polygon's first node.
Complex qvDevDensity(double X, Complex zi) {
    const double x = 50.0 * (X + 1.0);
    return {-qvDevCone(Complex(x, 0.0), zi), qvDevStreamGain(0.0, x, zi)};
}

// The Cauchy integral of that density over side 1 at Z off the side (Simpson's rule).
Complex qvDevCauchy(Complex z, Complex zi) {
    constexpr int n = 2000;
    const double h = 2.0 / n;
    Complex sum(0.0, 0.0);
    for (int i = 0; i <= n; ++i) {
        const double x = -1.0 + h * i;
        const double weight = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * qvDevDensity(x, zi) / (x - z);
    }
    return sum * h / 3.0;
}

bool qvDevNear(const std::string& what, Complex value, Complex expected, double tolerance) {
    const bool close = std::abs(value - expected) <= tolerance;
    if (!close) {
        ADD_FAILURE() << what << ": " << value << " expected " << expected << " within "
                      << tolerance;
    }
    return close;
}

TEST_F(VarelCheckDeveloper, CommandsNeedARangeAndStoredNumbers) {
    model("appr");
    std::string text = check({"dens 30 0"});
    EXPECT_THAT(text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++\n"));
    EXPECT_THAT(text, Not(HasSubstr("COLL.PT.NR:")));
    // A range of constant elements lists their discharge; the element has no label.
    text = check({"rang cons 1", "dens 30 0"});
    const float q = 0.004f * 10000.0f;
    EXPECT_THAT(text, HasSubstr("CONSTANT GIVEN ELEMENTS ON THE UPPER BOUNDARY OF LAYER    1\n"
                                "NR,STR,Q,QSUM    1 " +
                                fieldE(0.004f) + fieldE(q) + fieldE(q) + "\n"));
    // Points, sides and polygons that hold no control point: polygon 1 has 3 points and 4
    // sides, polygon 2 a constant element, there is no polygon 3.
    text = check({"far 4 1 1", "far 1 5 1", "far 1 1 2", "far 1 1 3", "jump 0 1", "jump 1 5",
                  "test 4 1 0 0", "test 1 0 0 0"});
    int missing = 0;
    for (std::size_t at = text.find(kQvDevMissing); at != std::string::npos;
         at = text.find(kQvDevMissing, at + 1)) {
        ++missing;
    }
    EXPECT_EQ(missing, 8);
    EXPECT_THAT(text, Not(HasSubstr("CTR PT")));
    EXPECT_THAT(text, Not(HasSubstr("PJUMP")));
    EXPECT_THAT(text, Not(HasSubstr("ILLEGAL COMMAND")));
    // Far terms changed since the blocks were laid out: their slices belong to other control
    // points.
    const std::int32_t farTerms = QvQv.qvfterms;
    QvQv.qvfterms = 20;
    text = check({"far 1 1 1"});
    QvQv.qvfterms = farTerms;
    EXPECT_THAT(text, HasSubstr(kQvDevMissing));
    EXPECT_THAT(text, Not(HasSubstr("CTR PT")));
}

TEST_F(VarelCheckDeveloper, FarWithoutAControlPointShowsTheSettings) {
    model("appr");
    run({"qvar", "fter 20", "far 1.5", "zmfa 1.4", "return"});
    const std::string text = check({"far"});
    EXPECT_THAT(text, HasSubstr("\nFAR-FIELD DATA VARELS WITHOUT CONSTANT TERM:\n"
                                "DIMENSIONLESS DISTANCE: " +
                                fieldE(1.5) +
                                "\n"
                                "NR. OF TERMS:               20\n"
                                "MAXIMUM NUMBER OF TERMS     50\n"
                                "ZMMAX                   " +
                                fieldE(1.4f) + "\n\\\\\\  MODULE=CHECK"));
}

// The side term of point 1 (25, 25) on side 1 of the square jumps by its density near both ends
// of the side, in both modes.
TEST_F(VarelCheckDeveloper, JumpAcrossASideIsTheDensity) {
    const Complex zi(25, 25);
    for (const char* mode : {"appr", "exac"}) {
        SCOPED_TRACE(mode);
        qvreset();
        model(mode);
        const std::string text = check({"jump 1 1"});
        EXPECT_THAT(text, HasSubstr("\nIPOINT,IADZM,ISIDE,ICONT     1     1     1     1\n"
                                    "IADZM,PZM     1" +
                                    fieldD(-0.5) + fieldD(0.5) + "\n"));
        const Complex left = qvDevComplex(text, "PJUMPOMLEFT");
        const Complex right = qvDevComplex(text, "PJUMPOMRIGHT");
        const Complex densityLeft = qvDevComplex(text, "PDENSLEFT");
        const Complex densityRight = qvDevComplex(text, "PDENSRIGHT");
        const double scale = std::max(std::abs(densityLeft), std::abs(densityRight));
        const double tolerance = kQvDevPrinted * scale;
        // The side's two points at X = -0.99 and 0.99 are x = 0.5 and 99.5.
        EXPECT_TRUE(near("real jump left", left.real(), -qvDevCone({0.5, 0}, zi), tolerance));
        EXPECT_TRUE(near("real jump right", right.real(), -qvDevCone({99.5, 0}, zi), tolerance));
        EXPECT_TRUE(near("imaginary gain", right.imag() - left.imag(),
                         qvDevStreamGain(0.5, 99.5, zi), tolerance));
        qvDevNear("jump left", left, densityLeft, tolerance);
        qvDevNear("jump right", right, densityRight, tolerance);
        // Without the shift the density differs by the same imaginary constant at both points.
        const Complex plainLeft = qvDevComplex(text, "PDENSNOMULEFT");
        const Complex plainRight = qvDevComplex(text, "PDENSNOMURIGHT");
        EXPECT_TRUE(near("shift", densityLeft.imag() - plainLeft.imag(),
                         densityRight.imag() - plainRight.imag(), tolerance));
        EXPECT_TRUE(near("real parts", plainLeft.real(), densityLeft.real(), tolerance));
        EXPECT_THAT(text, HasSubstr(fieldD(densityRight.real()) + fieldD(densityRight.imag()) +
                                    "\n \n \nPDENSNOMULEFT"));
        // The cone r^3 / (9P) between the local points and the point's local coordinate.
        const std::vector<double> cone = qvDevFields(text, "PH*L,PHI*R", 2);
        ASSERT_EQ(cone.size(), 2u);
        EXPECT_TRUE(near("cone left", cone[0], qvDevCone({-0.99, 0}, {-0.5, 0.5}), 1e-5));
        EXPECT_TRUE(near("cone right", cone[1], qvDevCone({0.99, 0}, {-0.5, 0.5}), 1e-5));
    }
}

// TEST: on the side the jump is the density, off it there is none; the root values and the root
// term at the point solve u^2 - 2 t u - Y0^2 = 0 (u = t + R, R^2 = t^2 + Y0^2).
TEST_F(VarelCheckDeveloper, TestShowsTheJumpAndTheRootTerms) {
    const Complex zi(25, 25);
    model("exac");
    const std::string text = check({"test 1 1 -0.2 0", "test 1 1 0.3 0.5"});
    EXPECT_THAT(text, HasSubstr("\nIAD,ISIDE,ICONT     1     1     1\nPZ" + fieldD(-0.2) + "\nPZM" +
                                fieldD(-0.5) + "\n"));
    const std::size_t second = text.find("test 1 1 0.3 0.5");
    ASSERT_NE(second, std::string::npos);
    const Complex onSide = qvDevComplex(text, "PJUMPOMEGA");
    qvDevNear("jump on the side", onSide, qvDevDensity(-0.2, zi), kQvDevPrinted * std::abs(onSide));
    EXPECT_LT(std::abs(qvDevComplex(text, "PJUMPOMEGA", second)), 1e-6);

    const double x0 = -0.5;
    const double y0 = 0.5;
    const std::vector<double> roots = qvDevFields(text, "DKSI1,DKSI2", 2);
    ASSERT_EQ(roots.size(), 2u);
    for (const auto& [u, t] : {std::pair{roots[0], -1.0 - x0}, std::pair{roots[1], 1.0 - x0}}) {
        EXPECT_NEAR(u * u - 2.0 * t * u - y0 * y0, 0.0, 1e-4) << u;
    }
    const std::vector<double> logs = qvDevFields(text, "DLOGKSI1,DLOGKSI2", 2);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NEAR(logs[0], std::log(y0), 1e-5);
    EXPECT_NEAR(logs[1], std::log(roots[1]), 1e-5);
    for (const auto& [from, z] :
         {std::pair{std::size_t{0}, Complex(-0.2, 0.0)}, std::pair{second, Complex(0.3, 0.5)}}) {
        const Complex u = std::exp(qvDevComplex(text, "PJUMPZETA", from));
        const Complex t = z - x0;
        qvDevNear("root term", u * u - 2.0 * t * u, Complex(y0 * y0, 0.0), 1e-4);
    }
}

// DENS: the density of each side term at the evaluation point's place on the side.
TEST_F(VarelCheckDeveloper, DensityAtTheEvaluationPoint) {
    const Complex zi(25, 25);
    model("appr");
    const std::string text =
        check({"rang give 1 1", "dens 30 0", "dens 80 0", "dens", "rang give 2", "dens 100 0"});
    // Four records per command, one per side; the third command keeps the point (80, 0).
    const std::string side1 = "COLL.PT.NR:      1 POLYGON NR:    1 SIDE NR:    1\nX,Y: ";
    const std::size_t at30 = text.find(side1 + fieldD(-0.4));
    const std::size_t at80 = text.find(side1 + fieldD(0.6));
    ASSERT_NE(at30, std::string::npos);
    ASSERT_NE(at80, std::string::npos);
    EXPECT_NE(text.find(side1 + fieldD(0.6), at80 + 1), std::string::npos);
    const Complex d30 = qvDevComplex(text, "DENSITY: ", at30);
    const Complex d80 = qvDevComplex(text, "DENSITY: ", at80);
    const double tolerance = kQvDevPrinted * std::max(std::abs(d30), std::abs(d80));
    EXPECT_TRUE(near("real part at 30", d30.real(), -qvDevCone({30, 0}, zi), tolerance));
    EXPECT_TRUE(near("real part at 80", d80.real(), -qvDevCone({80, 0}, zi), tolerance));
    EXPECT_TRUE(
        near("gain 30 to 80", d80.imag() - d30.imag(), qvDevStreamGain(30, 80, zi), tolerance));
    // At node (100, 0) the end of side 1 and the start of side 2 carry one density: point 2.
    const std::string point2 = "COLL.PT.NR:      2 POLYGON NR:    1 SIDE NR: ";
    const std::size_t end1 = text.find(point2 + "   1\nX,Y: " + fieldD(1.0));
    const std::size_t start2 = text.find(point2 + "   2\nX,Y: " + fieldD(-1.0));
    ASSERT_NE(end1, std::string::npos);
    ASSERT_NE(start2, std::string::npos);
    const Complex a = qvDevComplex(text, "DENSITY: ", end1);
    const Complex b = qvDevComplex(text, "DENSITY: ", start2);
    qvDevNear("density at the node", a, b, kQvDevPrinted * std::abs(a));
    EXPECT_TRUE(near("real part at the node", a.real(), -qvDevCone({100, 0}, {75, 25}),
                     kQvDevPrinted * std::abs(a)));
}

// FAR: the far series of point 1's term on side 1 sums to the Cauchy integral of its density
// beyond the far radius; in the approximate mode the A and B blocks give it near the side.
TEST_F(VarelCheckDeveloper, FarSeriesIsTheCauchyIntegralOfTheDensity) {
    const Complex zi(25, 25);
    const std::array<Complex, 3> far{{{1.2, 0.5}, {-0.3, -1.5}, {2.0, 1.0}}};
    for (const char* mode : {"appr", "exac"}) {
        SCOPED_TRACE(mode);
        qvreset();
        model(mode);
        const std::string text = check({"far 1 1 1"});
        EXPECT_THAT(text, HasSubstr("\nPOINT      1 SIDE      1 POLYGN      1CTR PT " +
                                    fieldXY({-0.5f, 0.5f}) + "\n"));
        const bool approximate = std::string(mode) == "appr";
        std::vector<Complex> ff, an, bn;
        for (int t = 1; t <= 50; ++t) {
            const std::string term = "TERM " + fieldI(t, 6);
            ff.push_back(qvDevComplex(text, term + " FF COEFFICIENT "));
            an.push_back(qvDevComplex(text, term + " AN COEFFICIENT "));
            bn.push_back(qvDevComplex(text, term + " BN COEFFICIENT "));
        }
        // The exact mode's series is of the density over the side factor -(L/2)^3 / (9P).
        const double factor = approximate ? 1.0 : 50.0 * 50.0 * 50.0 / (9.0 * kQvDevPerimeter);
        for (const Complex z : far) {
            Complex sum(0.0, 0.0);
            for (std::size_t t = ff.size(); t >= 1; --t) sum = (sum + ff[t - 1]) / z;
            const Complex expected = qvDevCauchy(z, zi);
            qvDevNear("far series", factor * sum, expected, 1e-4 * std::abs(expected));
        }
        if (!approximate) continue;
        for (const Complex z : {Complex(0.3, 0.4), Complex(-0.6, -0.3)}) {
            Complex a(0.0, 0.0);
            Complex b(0.0, 0.0);
            for (std::size_t m = 11; m >= 1; --m) a = a * z + an[m - 1];
            for (std::size_t m = 10; m >= 1; --m) b = b * z + bn[m - 1];
            const Complex expected = qvDevCauchy(z, zi);
            qvDevNear("near form", a * std::log((z - 1.0) / (z + 1.0)) + b, expected,
                      1e-4 * std::abs(expected));
        }
        EXPECT_EQ(an[11], Complex(0.0, 0.0));  // beyond the A block's 11 terms
    }
}

}  // namespace
}  // namespace zyfon::test
