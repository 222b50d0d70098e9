// Area sinks against closed forms and independent checks: the local geometry and the reference
// values of the unit square and of a general quadrilateral, the Laplacian of Phi, W as the
// derivative of Phi, the flow out through a closed loop equal to the area, near and far forms on
// the switch circle, the well limit far away, the independence of the corner order, the sense of
// a dart, the discharge at the corners, and the refusal of coinciding, crossing and flat corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/areasink/areasink_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "tests/elements/areasink/areasink_given.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon {
namespace {

using test::near;

constexpr double kArTestPi = std::numbers::pi;

using Corners = std::array<ComplexF, 4>;

// Counter-clockwise from the origin with side 1 from 0 to 1, so the local coordinate (z - z1) /
// (z2 - z1) equals z and local results can be read as global ones.
const Corners kUnitSquare = {ComplexF(0, 0), ComplexF(1, 0), ComplexF(1, 1), ComplexF(0, 1)};
// Counter-clockwise, with side 1 = 7 + i of squared length 50. The shoelace terms 11 + 29 + 27 +
// 13 = 80 give the area 40 that the flow and well tests expect.
const Corners kQuad = {ComplexF(-3, -2), ComplexF(4, -1), ComplexF(5, 6), ComplexF(-2, 3)};

// The elements live in the global record QvAr, so it is made fresh before and after each test.
// Otherwise elements stored by one test would add to the sums and counts of the next.
class AreaSinkInfluence : public ::testing::Test {
  protected:
    void SetUp() override { freshRecord(QvAr); }
    void TearDown() override { freshRecord(QvAr); }

    // With `reorder` true the corners may start elsewhere or run the other way than given, so a
    // test that expects particular local numbers has to pass false.
    static int add(Corners corners, float sigma = 1.0f, int layer = 1, int side = 1,
                   bool reorder = true) {
        return test::addGivenAreaSink(corners, sigma, layer, side, reorder);
    }
    // The point is rounded to single precision on entry. Difference quotients built on this need
    // steps well above that rounding, which is why the tests scale their steps with the element.
    static double phi(Complex z, int i) {
        return static_cast<double>(arpotentialunit(ComplexF(z), i).real());
    }
};

// Shoelace sum over the sides; the index modulo 4 closes the polygon from the last corner to the
// first. The absolute value makes the result independent of the sense of the corners.
double polygonArea(const Corners& c) {
    double a = 0.0;
    for (std::size_t k = 0; k < 4; ++k) {
        const Complex p(c[k]);
        const Complex q(c[(k + 1) % 4]);
        a += p.real() * q.imag() - q.real() * p.imag();
    }
    return std::abs(a) / 2.0;
}

TEST_F(AreaSinkInfluence, LocalGeometryOfTheSquareAndTheQuadrilateral) {
    // Reordering is harmless here: by symmetry a square has the same local geometry from whichever
    // corner it starts, as long as it runs counter-clockwise.
    const int sq = add(kUnitSquare);
    EXPECT_EQ(QvAr.arzl3[sq], ComplexF(1, 1));
    EXPECT_EQ(QvAr.arzl4[sq], ComplexF(0, 1));
    EXPECT_EQ(QvAr.arzlc[sq], ComplexF(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(QvAr.artrap1[sq], 0.0f);
    EXPECT_FLOAT_EQ(QvAr.artrap2[sq], 2.0f);
    EXPECT_TRUE(near("scale", QvAr.arscale[sq], 1.0 / (4.0 * kArTestPi), 1e-6));
    // The cs values match cos(t) e^(-it) for a side at the angle t to side 1 in local coordinates.
    // The upright sides 2 and 4 of the square give 0, side 3, parallel to side 1, gives 1.
    EXPECT_TRUE(near("cs2", Complex(QvAr.arcs2[sq]), 0.0, 1e-7));
    EXPECT_TRUE(near("cs3", Complex(QvAr.arcs3[sq]), 1.0, 1e-7));
    EXPECT_TRUE(near("cs4", Complex(QvAr.arcs4[sq]), 0.0, 1e-7));

    // The corners stay as entered, because the numbers below hold for side 1 from (-3, -2) to (4,
    // -1). Side 3 is longer, so a reordering that favours long sides could choose another base.
    const int q = add(kQuad, 1.0f, 1, 1, false);
    // Z3 = (8 + 8i) / (7 + i) = (8 + 8i)(7 - i) / 50 = 1.28 + 0.96i. In the same way Z4 = (1 + 5i)
    // / (7 + i) = 0.24 + 0.68i, and Zc is the mean of 0, 1, Z3 and Z4.
    EXPECT_TRUE(near("Z3", Complex(QvAr.arzl3[q]), {1.28, 0.96}, 1e-6));
    EXPECT_TRUE(near("Z4", Complex(QvAr.arzl4[q]), {0.24, 0.68}, 1e-6));
    EXPECT_TRUE(near("Zc", Complex(QvAr.arzlc[q]), {0.63, 0.41}, 1e-6));
    // Trapezoid terms (xa - xb)(ya + yb) of the local sides: side 2 gives (1 - 1.28) * 0.96 =
    // -0.2688, sides 3 and 4 together 1.7056 + 0.1632 = 1.8688. Their sum 1.6 is twice the local
    // area, 80 / 50.
    EXPECT_TRUE(near("trap1", QvAr.artrap1[q], -0.2688, 1e-5));
    EXPECT_TRUE(near("trap2", QvAr.artrap2[q], 1.8688, 1e-5));
    // The scale is the squared length of side 1 over 4 pi, which carries local results back to
    // global lengths; hence 50 here and 1 for the unit square.
    EXPECT_TRUE(near("scale", QvAr.arscale[q], 50.0 / (4.0 * kArTestPi), 1e-6));
    // Side 2 runs along 0.28 + 0.96i, of length 1, so cs2 = 0.28 * (0.28 - 0.96i) = 0.0784 -
    // 0.2688i.
    EXPECT_TRUE(near("cs2", Complex(QvAr.arcs2[q]), {0.0784, -0.2688}, 1e-5));
    EXPECT_TRUE(near("cs3", Complex(QvAr.arcs3[q]), {0.932414, -0.251034}, 1e-5));
    EXPECT_TRUE(near("cs4", Complex(QvAr.arcs4[q]), {0.110769, -0.313846}, 1e-5));
    EXPECT_TRUE(near("far1", Complex(QvAr.arfar[q][0]), {-0.0458667, -0.00106667}, 1e-5));
    EXPECT_TRUE(near("far2", Complex(QvAr.arfar[q][1]), {-0.0264533, -0.04784}, 1e-5));
}

TEST_F(AreaSinkInfluence, ReferenceValues) {
    const int sq = add(kUnitSquare);
    const int q = add(kQuad, 1.0f, 1, 1, false);
    struct Case {
        int element;
        Complex z;
        Complex value;
        bool discharge;
    };
    // The signs can be checked by eye with W = Qx - i Qy: at (2, 0.5) Qx is negative and at (0.5,
    // 0) Qy is positive, both towards the square, since a positive strength extracts water.
    const std::vector<Case> cases = {
        {sq, {0.5, 0.5}, {-0.168891, -0.5}, false},
        {sq, {3, 0.5}, {0.145849, 0}, false},
        {sq, {10, 0}, {0.358524, -0.00836884}, false},
        {sq, {0.0004, 0.0004}, {-0.0586540, 1.62506}, false},
        {q, {1, 1.5}, {-7.27334, -29.5793}, false},
        {q, {12, 0}, {2.77582, -1.88344}, false},
        {sq, {0.5, 0}, {0, -0.275659}, true},
        {sq, {2, 0.5}, {-0.105760, 0}, true},
        {sq, {0.25, 0.75}, {0.118308, 0.118308}, true},
        {q, {1, 1.5}, {0.0912325, 0.0301267}, true},
        {q, {12, 0}, {-0.571858, -0.0952820}, true},
    };
    for (const Case& c : cases) {
        const ComplexF z(c.z);
        const Complex v(c.discharge ? ardischargeunit(z, c.element)
                                    : arpotentialunit(z, c.element));
        EXPECT_TRUE(
            near(std::string(c.discharge ? "W" : "Omega") + test::at(c.z), v, c.value, 2e-5, 1e-3));
    }
    // The middle of side 2: Phi of the general form, Psi 0 to rounding.
    const Complex mid(arpotentialunit(ComplexF(1.0f, 0.5f), sq));
    EXPECT_TRUE(near("Phi(1, 0.5)", mid.real(), -0.103131, 2e-5));
    EXPECT_NEAR(mid.imag(), 0.0, 1e-6);
}

// Points inside, outside, near sides and past the far radius of both quadrilaterals.
struct ArProbe {
    // Tests pick the element by comparing this address with that of kUnitSquare or kQuad, so it
    // has to point at those constants and not at a copy with equal corners.
    const Corners* corners;
    Complex z;
    bool inside;
};

std::vector<ArProbe> arProbes() {
    return {{&kUnitSquare, {0.5, 0.5}, true},
            {&kUnitSquare, {0.2, 0.7}, true},
            {&kUnitSquare, {0.95, 0.5}, true},
            {&kUnitSquare, {1.05, 0.5}, false},
            {&kUnitSquare, {0.5, -0.1}, false},
            {&kUnitSquare, {2.5, 1.7}, false},
            {&kUnitSquare, {-0.3, 0.4}, false},
            {&kQuad, {1, 1.5}, true},
            {&kQuad, {-1, 0}, true},
            {&kQuad, {4.3, 4}, true},
            {&kQuad, {5.5, 2}, false},
            {&kQuad, {0, 5}, false},
            {&kQuad, {12, 0}, false},
            {&kQuad, {-6, -5}, false}};
}

TEST_F(AreaSinkInfluence, LaplacianIsOneInsideAndZeroOutside) {
    const int sq = add(kUnitSquare);
    const int q = add(kQuad);
    for (const ArProbe& p : arProbes()) {
        const int i = p.corners == &kUnitSquare ? sq : q;
        const double scale = std::sqrt(polygonArea(*p.corners));
        // The second difference divides by h * h, which magnifies rounding: an error of 1e-7 in
        // Phi becomes 2.5e-4 at h = 0.02 but 0.1 at h = 1e-3. So this step is larger than the one
        // in the gradient test.
        const double h = 0.02 * scale;
        const auto f = [&](Complex d) { return phi(p.z + d, i); };
        // Five-point star: the four neighbours less four times the middle, over h squared. Phi
        // thus satisfies Poisson's equation with the right side 1 inside the element and Laplace's
        // equation outside.
        const double laplacian =
            (f({h, 0}) + f({-h, 0}) + f({0, h}) + f({0, -h}) - 4.0 * f({0, 0})) / (h * h);
        EXPECT_NEAR(laplacian, p.inside ? 1.0 : 0.0, 0.02) << test::at(p.z);
    }
}

TEST_F(AreaSinkInfluence, DischargeIsMinusTheGradientOfPhi) {
    const int sq = add(kUnitSquare);
    const int q = add(kQuad);
    for (const ArProbe& p : arProbes()) {
        const int i = p.corners == &kUnitSquare ? sq : q;
        const double h = 1e-3 * std::sqrt(polygonArea(*p.corners));
        const auto f = [&](Complex z) { return phi(z, i); };
        // The discharge vector is minus the gradient of Phi and W = Qx - i Qy, so the real part is
        // -dPhi/dx while the two minus signs in the imaginary part leave +dPhi/dy.
        const Complex expected(-test::derivative(f, p.z, {1, 0}, h),
                               test::derivative(f, p.z, {0, 1}, h));
        const Complex w(ardischargeunit(ComplexF(p.z), i));
        EXPECT_TRUE(near("W" + test::at(p.z), w, expected, 2e-3, 0.05));
    }
}

// Outflow through a circle around the element, by the trapezoidal rule on many points.
double outflowThroughCircle(int i, Complex centre, double radius) {
    constexpr int kArLoopPoints = 4000;
    double flow = 0.0;
    for (int k = 0; k < kArLoopPoints; ++k) {
        const double t = 2.0 * kArTestPi * k / kArLoopPoints;
        const Complex normal(std::cos(t), std::sin(t));
        const Complex w(ardischargeunit(ComplexF(centre + radius * normal), i));
        // (Qx, Qy) . n with W = Qx - i Qy.
        flow += w.real() * normal.real() - w.imag() * normal.imag();
    }
    // Each point stands for an arc of length 2 pi radius / kArLoopPoints.
    return flow * 2.0 * kArTestPi * radius / kArLoopPoints;
}

TEST_F(AreaSinkInfluence, FlowIntoAClosedLoopEqualsTheArea) {
    const int sq = add(kUnitSquare);
    const int q = add(kQuad);
    // The two radii lie on either side of the switch circle at 1.5 side lengths, so both the near
    // and the far form are tested. Radius 1 still clears the corners, which are 0.71 from the
    // centre.
    for (const double radius : {1.0, 3.0}) {
        EXPECT_TRUE(near("square, radius " + std::to_string(radius),
                         -outflowThroughCircle(sq, {0.5, 0.5}, radius), 1.0, 1e-4));
    }
    // The corner farthest from (1, 1.5) is at about 6.02, so radius 8 encloses the element; radius
    // 30 is well into the far form.
    for (const double radius : {8.0, 30.0}) {
        EXPECT_TRUE(near("quadrilateral, radius " + std::to_string(radius),
                         -outflowThroughCircle(q, {1, 1.5}, radius), 40.0, 1e-4));
    }
}

TEST_F(AreaSinkInfluence, NearAndFarFormsAgreeOnTheSwitchCircle) {
    const int sq = add(kUnitSquare);
    const int q = add(kQuad);
    for (const int i : {sq, q}) {
        const auto& c = QvAr.arz[i];
        const Complex z1(c[0]);
        const Complex d = Complex(c[1]) - z1;
        // The local centre. z1 + d * Z maps a local point back to global coordinates, so the
        // switch circle has the radius 1.5 |d| around the mapped centre.
        const Complex zc(QvAr.arzlc[i]);
        for (int k = 0; k < 12; ++k) {
            const double t = 2.0 * kArTestPi * k / 12.0;
            // Just inside the circle the near form applies, just outside the far form.
            const Complex inner = z1 + d * (zc + 1.4999 * Complex(std::cos(t), std::sin(t)));
            const Complex outer = z1 + d * (zc + 1.5001 * Complex(std::cos(t), std::sin(t)));
            const double near_ = phi(inner, i);
            const double far_ = phi(outer, i);
            // Phi really changes across the gap between the two points. The far form's change over
            // one more gap of the same width, outwards, estimates that share, so the tolerance
            // adds little beyond it for a true jump between the forms.
            const double slope = std::abs(phi(outer + (outer - inner), i) - far_);
            EXPECT_NEAR(near_, far_, slope + 2e-6 * std::abs(far_)) << test::at(inner);
        }
    }
}

TEST_F(AreaSinkInfluence, FarAwayTheDischargeIsThatOfAWell) {
    const int q = add(kQuad);
    const Complex zc(QvAr.arzc[q]);
    for (const Complex z : {Complex(2000, 300), Complex(-800, -1500), Complex(50, 3000)}) {
        // A well at the centre that extracts the area 40. To the right of it z - zc is positive,
        // so Qx is negative and the flow is towards the element.
        const Complex well = -(40.0 / (2.0 * kArTestPi)) / (z - zc);
        EXPECT_TRUE(near("W" + test::at(z), Complex(ardischargeunit(ComplexF(z), q)), well, 1e-4));
    }
}

TEST_F(AreaSinkInfluence, CornerOrderAndOrientationDoNotMatter) {
    std::vector<int> elements;
    for (int start = 0; start < 4; ++start) {
        // Four starting corners in two senses give eight entries of one quadrilateral; start 1
        // reversed, for instance, takes the corners 2, 1, 0, 3.
        for (const bool reverse : {false, true}) {
            Corners c{};
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t j = (static_cast<std::size_t>(start) + k) % 4;
                c[k] = kQuad[reverse ? 3 - j : j];
            }
            elements.push_back(add(c));
        }
    }
    for (const ArProbe& p : arProbes()) {
        if (p.corners != &kQuad) continue;
        // This compares the eight entries with each other; that the common value is right rests on
        // the gradient and flow tests.
        const Complex first(ardischargeunit(ComplexF(p.z), elements.front()));
        for (const int i : elements) {
            EXPECT_TRUE(near("W" + test::at(p.z), Complex(ardischargeunit(ComplexF(p.z), i)), first,
                             1e-5, 0.01));
        }
    }
}

TEST_F(AreaSinkInfluence, SumsFollowTheSignRule) {
    const int top = add(kUnitSquare, 2.0f, 3, 1);
    const int bottom = add(kQuad, 3.0f, 3, 2);
    const ComplexF z(0.3f, 0.2f);
    // An element on the top of its layer (side 1) adds its strength times the unit function, one
    // on the bottom (side 2) subtracts it. The neighbouring layers 2 and 4 must get nothing from
    // layer 3.
    const ComplexF expected = 2.0f * arpotentialunit(z, top) - 3.0f * arpotentialunit(z, bottom);
    EXPECT_EQ(arpotentiallayer(3, z), expected);
    EXPECT_EQ(arpotentiallayer(2, z), ComplexF());
    EXPECT_EQ(arpotentiallayer(4, z), ComplexF());
    EXPECT_EQ(ardischargelayer(3, z),
              2.0f * ardischargeunit(z, top) - 3.0f * ardischargeunit(z, bottom));
    // Given elements are no head-dependent ones.
    EXPECT_EQ(arpotential(3, z), ComplexF());
}

TEST_F(AreaSinkInfluence, InsideTestAndLeakage) {
    // Two given squares sharing the side x = 1, on the top of layer 1.
    add(kUnitSquare, 2.0f);
    add({ComplexF(1, 0), ComplexF(2, 0), ComplexF(2, 1), ComplexF(1, 1)}, 5.0f);
    // A point on the shared side counts as inside both squares, so their strengths add up: 2 + 5 =
    // 7.
    EXPECT_FLOAT_EQ(arleakage(1, 1, ComplexF(1.0f, 0.5f), 0.0f), 7.0f);
    EXPECT_FLOAT_EQ(arleakage(1, 1, ComplexF(0.5f, 0.5f), 0.0f), 2.0f);
    // The squares are on the top, so the bottom of the same layer has no leakage; the next point,
    // x = 2.5, is past both squares.
    EXPECT_FLOAT_EQ(arleakage(1, 2, ComplexF(0.5f, 0.5f), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(arleakage(1, 1, ComplexF(2.5f, 0.5f), 0.0f), 0.0f);
}

// A dart whose corners' mean lies outside it, in both senses of entry.
const Corners kDart = {ComplexF(0, 0), ComplexF(100, 0), ComplexF(10, 10), ComplexF(0, 100)};
const Corners kDartClockwise = {ComplexF(0, 0), ComplexF(0, 100), ComplexF(10, 10),
                                ComplexF(100, 0)};

TEST_F(AreaSinkInfluence, ADartActsWithItsOwnSignWhereverItsMeanLies) {
    const double area = polygonArea(kDart);  // 1000
    for (const Corners& corners : {kDart, kDartClockwise}) {
        const int i = add(corners);
        const auto& z = QvAr.arz[i];
        // Stored counter-clockwise: the shoelace sum of the stored corners is positive.
        double twice = 0.0;
        for (std::size_t k = 0; k < 4; ++k) {
            const Complex a(z[k]);
            const Complex b(z[(k + 1) % 4]);
            twice += a.real() * b.imag() - b.real() * a.imag();
        }
        EXPECT_NEAR(twice, 2.0 * area, 1e-9 * area);
        // Far away it is a well that extracts its area; the flow into a loop around it is that.
        const Complex zc(QvAr.arzc[i]);
        const Complex far(3000, 1200);
        EXPECT_TRUE(near("W far", Complex(ardischargeunit(ComplexF(far), i)),
                         -(area / (2.0 * kArTestPi)) / (far - zc), 2e-3));
        // The centre of the loop is outside the dart, but at radius 200 the loop still encloses
        // every corner, the farthest being about 78 away.
        EXPECT_TRUE(near("inflow", -outflowThroughCircle(i, zc, 200.0), area, 1e-3));
        // Empties the record so that the second sense is not stored beside the first.
        freshRecord(QvAr);
    }
}

TEST_F(AreaSinkInfluence, AtACornerTheDischargeIsItsLimit) {
    const Corners square100 = {ComplexF(0, 0), ComplexF(100, 0), ComplexF(100, 100),
                               ComplexF(0, 100)};
    for (const Corners& corners : {kQuad, kDart, square100}) {
        const int i = add(corners);
        // The longest side serves as the length L in the bound below and sets the distances and
        // the difference step.
        double longest = 0.0;
        for (std::size_t k = 0; k < 4; ++k) {
            longest = std::max(longest, static_cast<double>(QvAr.arsidelen[i][k]));
        }
        for (std::size_t m = 0; m < 4; ++m) {
            const Complex corner(QvAr.arz[i][m]);
            const Complex w0(ardischargeunit(ComplexF(corner), i));
            ASSERT_TRUE(std::isfinite(w0.real()) && std::isfinite(w0.imag())) << test::at(corner);
            // From every side, inside and out, the discharge tends to it: near a corner a uniform
            // strength changes the discharge by about rho ln(L/rho)/pi at the distance rho.
            for (const double fraction : {1e-2, 1e-3}) {
                const double rho = fraction * longest;
                for (int d = 0; d < 8; ++d) {
                    // The half step turns the eight directions to 22.5, 67.5 degrees and so on, so
                    // that no point falls on the axis-parallel sides of the square or the dart.
                    const double t = 2.0 * kArTestPi * (d + 0.5) / 8.0;
                    const Complex z = corner + rho * Complex(std::cos(t), std::sin(t));
                    const Complex w(ardischargeunit(ComplexF(z), i));
                    // Here ln(1 / fraction) is ln(L / rho), and the 2 leaves room for the terms
                    // without a logarithm. With L = 100 the bound is 2.10 at rho = 1 and 0.28 at
                    // rho = 0.1, so it closes in on the corner value.
                    EXPECT_LE(std::abs(w - w0), rho * (2.0 + std::log(1.0 / fraction)) / kArTestPi)
                        << test::at(corner) << " from " << test::at(z);
                }
            }
            // Minus the gradient of Phi across the corner.
            const auto f = [&](Complex z) { return phi(z, i); };
            const Complex numerical(-test::derivative(f, corner, {1, 0}, 1e-3 * longest),
                                    test::derivative(f, corner, {0, 1}, 1e-3 * longest));
            EXPECT_TRUE(near("W" + test::at(corner), w0, numerical, 2e-2, 0.1 * longest));
        }
        freshRecord(QvAr);
    }
}

TEST_F(AreaSinkInfluence, CrossingAndFlatCornersAreRefused) {
    const std::vector<Corners> refused = {
        {ComplexF(0, 0), ComplexF(100, 100), ComplexF(100, 0), ComplexF(0, 100)},  // bow tie
        {ComplexF(0, 0), ComplexF(100, 60), ComplexF(100, 0), ComplexF(0, 100)},   // lopsided
        {ComplexF(0, 0), ComplexF(100, 0), ComplexF(200, 0), ComplexF(300, 0)},    // a line
        {ComplexF(0, 0), ComplexF(100, 0), ComplexF(100, 1e-4f), ComplexF(0, 1e-4f)},
        {ComplexF(0, 0), ComplexF(100, 0), ComplexF(50, 0), ComplexF(50, 100)},  // folded back
    };
    // The shift tests the refusal far from the origin. Near 1e5 single precision has a spacing of
    // about 0.0078, so the strip 1e-4 high loses its height and its corners 2 and 3 coincide.
    for (const Complex by : {Complex(0, 0), Complex(1e5, -1e5)}) {
        for (Corners c : refused) {
            for (ComplexF& z : c) z += ComplexF(by);
            EXPECT_TRUE(arcornersdegenerate(c)) << test::at(Complex(c[1]));
            AreaSinkInput in;
            in.corners = c;
            in.sigma = 1.0f;
            EXPECT_EQ(arstore(in, true, 1.0f, nullptr), 0);
            std::array<Complex, 4> corners{};
            for (std::size_t k = 0; k < 4; ++k) corners[k] = Complex(c[k]);
            // A value the corners can't give, so that the last check shows a refused call leaves
            // the caller's centre untouched.
            Complex centre(-1, -1);
            EXPECT_FALSE(lfarconvex(corners, centre));
            EXPECT_EQ(centre, Complex(-1, -1));
        }
        // The counterpart: a corner pointing inwards is allowed, and the dart must pass at both
        // positions.
        Corners dart = kDart;
        for (ComplexF& z : dart) z += ComplexF(by);
        EXPECT_FALSE(arcornersdegenerate(dart));
    }
    EXPECT_EQ(QvAr.nar, 0);
}

TEST_F(AreaSinkInfluence, CoincidingConsecutiveCornersAreRefused) {
    // Corners 2 and 3 are equal, so side 2 has no length and hence no direction. The convex flag
    // passed below does not get the element past the check.
    const Corners doubled = {ComplexF(0, 0), ComplexF(1, 0), ComplexF(1, 0), ComplexF(0, 1)};
    AreaSinkInput in;
    in.corners = doubled;
    in.sigma = 1.0f;
    EXPECT_EQ(arstore(in, true, 1.0f, nullptr), 0);
    EXPECT_EQ(QvAr.nar, 0);
    std::array<Complex, 4> corners{};
    for (std::size_t k = 0; k < 4; ++k) corners[k] = Complex(doubled[k]);
    Complex centre(-1, -1);
    EXPECT_FALSE(lfarconvex(corners, centre));
    EXPECT_EQ(centre, Complex(-1, -1));
}

TEST_F(AreaSinkInfluence, CornerOrderingAndConvexity) {
    // Clockwise, short side first: back counter-clockwise with a long side first.
    Corners c = {ComplexF(0, 0), ComplexF(0, 1), ComplexF(3, 1), ComplexF(3, 0)};
    arcorners(c);
    // The side from (0, 0) to (0, 1) came first on entry; now one of the sides of length 3 does.
    EXPECT_FLOAT_EQ(std::abs(c[1] - c[0]), 3.0f);
    EXPECT_TRUE(lfarconvexcorners(c));
    const Corners clockwise = {ComplexF(0, 0), ComplexF(0, 1), ComplexF(1, 1), ComplexF(1, 0)};
    // Convex, but clockwise: the test answers true just for counter-clockwise corners, so
    // arcorners has to come before it, as it does in addGivenAreaSink.
    EXPECT_FALSE(lfarconvexcorners(clockwise));
    // A dart: the fourth corner pushed inside the triangle of the others.
    Corners dart = {ComplexF(0, 0), ComplexF(4, 0), ComplexF(2, 4), ComplexF(1.5f, 1)};
    arcorners(dart);
    EXPECT_FALSE(lfarconvexcorners(dart));
    Complex centre;
    std::array<Complex, 4> corners{};
    for (std::size_t k = 0; k < 4; ++k) corners[k] = Complex(dart[k]);
    // Unlike lfarconvexcorners, which has just refused this dart, lfarconvex accepts it; the two
    // are not interchangeable.
    EXPECT_TRUE(lfarconvex(corners, centre));  // its centroid lies inside it
    // The centre is the mean of the corners, not the centroid of the area: 7.5 / 4 = 1.875 and 5 /
    // 4 = 1.25.
    EXPECT_TRUE(near("centroid", centre, {1.875, 1.25}, 1e-6));
}

}  // namespace
}  // namespace zyfon
