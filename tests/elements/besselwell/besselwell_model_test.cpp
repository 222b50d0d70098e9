// The Bessel-well element acting in models, against independent values: with its ordinary well
// the manual element is the leaky well of the closed form s = Q/(2 pi T) K0(r/lambda) (with the
// cut-off corrections); across a boundary that cuts the cut-off circle the potential is continuous
// and the well's discharge is the leakage inside plus the flow across the boundary; EXACT and
// APPROXIMATE well areas of one and two aquifers meet the closed forms of the leaky well and of
// the two-aquifer system and agree with each other; solution files hold these elements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/besselwell/besselwell_check.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_influence.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/evaluation.h"
#include "files/solution_fixture.h"
#include "tests/elements/besselwell/fresh_bessel_records.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;

constexpr double kPi = std::numbers::pi;

// The cut-off corrections of the start values (m 6, n 5, r0 4) to five digits (they follow from
// the polynomials' K0(4) = 0.016786 and K1(4) = 0.013894): W(x) = K0(x) + cm (x/2)^12 +
// cn (x/2)^10 + c0 is the Bessel-well function, 0 from x = 4. Its K0 here is the exact function:
// the element's polynomial holds it to 4e-8 up to x = 2 (and drifts beyond, where the cut-off is
// built on it), so the closed form is compared up to x = 2.
constexpr double kCm = -8.3854e-6;
constexpr double kCn = 4.5677e-5;
constexpr double kC0 = -0.0292124;
double cutoffK0(double x) {
    const double t = 0.25 * x * x;
    return std::cyl_bessel_k(0.0, x) + kCm * std::pow(t, 6) + kCn * std::pow(t, 5) + kC0;
}
// What the stated coefficients' last digits and the polynomial leave of W (x <= 2).
constexpr double kCutoffK0Accuracy = 1e-7;

// Gauss-Legendre nodes and weights of order 8 on [-1, 1].
constexpr std::array<double, 4> kGaussX{0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                        0.9602898564975363};
constexpr std::array<double, 4> kGaussW{0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                        0.1012285362903763};

// The integral of f over [a, b] by 8-point Gauss-Legendre on n equal panels.
double quadrature(const std::function<double(double)>& f, double a, double b, int n) {
    double sum = 0.0;
    const double h = (b - a) / n;
    for (int p = 0; p < n; ++p) {
        const double mid = a + (p + 0.5) * h;
        for (std::size_t k = 0; k < kGaussX.size(); ++k) {
            const double d = 0.5 * h * kGaussX[k];
            sum += 0.5 * h * kGaussW[k] * (f(mid - d) + f(mid + d));
        }
    }
    return sum;
}

// The values as words of a command line, with `digits` significant digits (9 hold a single
// precision value exactly, and four of them fit the 80 columns of a line).
std::string words(std::initializer_list<double> values, int digits = 17) {
    std::ostringstream out;
    out.precision(digits);
    bool first = true;
    for (const double v : values) {
        out << (first ? "" : " ") << v;
        first = false;
    }
    return out.str();
}

std::vector<std::string> cornerLines(const Nodes& corners) {
    std::vector<std::string> lines;
    for (const Complex c : corners) lines.push_back(words({c.real(), c.imag()}));
    return lines;
}

// z lies inside the polygon (crossing count of a ray in +x).
bool insidePolygon(const Nodes& polygon, Complex z) {
    bool inside = false;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Complex a = polygon[k];
        const Complex b = polygon[(k + 1) % polygon.size()];
        if ((a.imag() > z.imag()) != (b.imag() > z.imag()) &&
            z.real() <
                a.real() + (z.imag() - a.imag()) * (b.real() - a.real()) / (b.imag() - a.imag())) {
            inside = !inside;
        }
    }
    return inside;
}

// The parts (r1, r2) of the ray from zw in the direction theta, within the distance rmax, that
// lie inside the polygon.
std::vector<std::pair<double, double>> rayInside(const Nodes& polygon, Complex zw, double theta,
                                                 double rmax) {
    const Complex d = std::polar(1.0, theta);
    std::vector<double> cuts{0.0, rmax};
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Complex a = polygon[k] - zw;
        const Complex e = polygon[(k + 1) % polygon.size()] - polygon[k];
        // t d = a + s e
        const double det = e.real() * d.imag() - e.imag() * d.real();
        if (std::abs(det) < 1e-15) continue;
        const double t = (e.real() * a.imag() - e.imag() * a.real()) / det;
        const double s = (d.real() * a.imag() - d.imag() * a.real()) / det;
        if (t > 0.0 && t < rmax && s >= 0.0 && s <= 1.0) cuts.push_back(t);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> parts;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double mid = 0.5 * (cuts[k] + cuts[k + 1]);
        if (cuts[k + 1] > cuts[k] && insidePolygon(polygon, zw + mid * d)) {
            parts.emplace_back(cuts[k], cuts[k + 1]);
        }
    }
    return parts;
}

// The leaky well of two aquifers (closed at the bottom, leaking through c1 on top and c2 between
// them) pumping Q from aquifer 1 through a screen of radius R: the discharge potentials
// Phi_i = T_i s_i solve Lap Phi = A Phi, A = [[1/(T1 c1) + 1/(T1 c2), -1/(T2 c2)],
// [-1/(T1 c2), 1/(T2 c2)]], as sums of a_j v_j K0(mu_j r) over the eigenpairs (mu_j^2, v_j) of A,
// with the inflow Q through the screen of aquifer 1 and no logarithm in aquifer 2.
struct TwoAquiferWell {
    std::array<double, 2> mu{};
    std::array<std::array<double, 2>, 2> coefficient{};  // [aquifer][mode]: a_j v_ij / T_i

    TwoAquiferWell(double t1, double t2, double c1, double c2, double q, double r) {
        const double a11 = 1.0 / (t1 * c1) + 1.0 / (t1 * c2);
        const double a12 = -1.0 / (t2 * c2);
        const double a21 = -1.0 / (t1 * c2);
        const double a22 = 1.0 / (t2 * c2);
        const double trace = a11 + a22;
        const double root = std::sqrt(trace * trace - 4.0 * (a11 * a22 - a12 * a21));
        std::array<std::array<double, 2>, 2> v{};
        for (std::size_t j = 0; j < 2; ++j) {
            const double l = 0.5 * (trace + (j == 0 ? root : -root));
            mu[j] = std::sqrt(l);
            v[0][j] = a12;
            v[1][j] = l - a11;
        }
        // 2 pi R sum a_j v_1j mu_j K1(mu_j R) = Q and sum a_j v_2j = 0.
        const double m11 = 2.0 * kPi * r * v[0][0] * mu[0] * std::cyl_bessel_k(1.0, mu[0] * r);
        const double m12 = 2.0 * kPi * r * v[0][1] * mu[1] * std::cyl_bessel_k(1.0, mu[1] * r);
        const double det = m11 * v[1][1] - m12 * v[1][0];
        const std::array<double, 2> a{q * v[1][1] / det, -q * v[1][0] / det};
        const std::array<double, 2> t{t1, t2};
        for (std::size_t i = 0; i < 2; ++i) {
            for (std::size_t j = 0; j < 2; ++j) coefficient[i][j] = a[j] * v[i][j] / t[i];
        }
    }
    // The drawdown of aquifer i (0 or 1) at r, with the cut-off corrections of each mode.
    double drawdown(std::size_t i, double r) const {
        return coefficient[i][0] * cutoffK0(mu[0] * r) + coefficient[i][1] * cutoffK0(mu[1] * r);
    }
};

class BesselWellModel : public ElementTest {
  protected:
    static constexpr double kQ = 100.0;
    static constexpr double kT = 100.0;  // k 1, thickness 100

    void SetUp() override {
        ElementTest::SetUp();
        fresh();
        run({"aquifer", "layer 1", "perm 1", "thic 100", "base 0", "return"});
    }
    void TearDown() override {
        run({"ware", "manu", "top", "retu", "return"});
        fresh();
        ElementTest::TearDown();
    }
    static void fresh() { freshBesselRecords(); }
    // The manual element: lambda, the corners, the well (x, y, Q, radius) on the top of layer 1,
    // after the settings lines.
    static batch::RunResult manual(double lambda, const Nodes& corners, Complex well, double q,
                                   double radius, const std::vector<std::string>& settings = {}) {
        std::vector<std::string> lines{"ware", "manu"};
        lines.insert(lines.end(), settings.begin(), settings.end());
        lines.insert(lines.end(), {"lamb " + words({lambda}), "boun"});
        const std::vector<std::string> c = cornerLines(corners);
        lines.insert(lines.end(), c.begin(), c.end());
        lines.insert(lines.end(),
                     {"give", words({well.real(), well.imag(), q, radius}), "retu", "return"});
        return run(lines);
    }
    // A well area on boundaries 1..resistances.size() of the polygon WA, in EXACT or APPROXIMATE
    // mode, for the well (x, y, Q, radius) of layer 1.
    static batch::RunResult wellArea(bool exact, Complex well, double q, double radius,
                                     const std::vector<double>& resistances) {
        std::vector<std::string> lines{"ware", exact ? "exac" : "appr", "poly WA", "well",
                                       words({well.real(), well.imag(), q, radius})};
        for (std::size_t b = 0; b < resistances.size(); ++b) {
            lines.push_back("resi " + words({resistances[b]}));
            lines.push_back("boun " + std::to_string(b + 1));
        }
        lines.insert(lines.end(), {"retu", "return"});
        return run(lines);
    }
};

// The potential of layer 1 with an ordinary well of discharge Q at zw (closed form, in double
// precision) and the Bessel-well elements.
double wellPhi(Complex zw, double q, Complex z) {
    return q / (2.0 * kPi) * std::log(std::abs(z - zw)) + bwpotentiallayer(1, z).real();
}

// Check 1: a boundary wholly outside the cut-off circle. The drawdown of the ordinary well with
// the element, measured from beyond r0 lambda, is Q/(2 pi T) W(r/lambda) to the polynomial's
// accuracy (up to r = 2 lambda; the well's log and the element's differ by 1 - 1/(x K1(x)),
// 6e-11 for x = rw/lambda = 1e-5), and the element takes in the well's discharge by leakage.
TEST_F(BesselWellModel, ManualElementWithItsWellIsTheLeakyWell) {
    const Complex zw(5.0, 20.0);
    const double lambda = 100.0;
    const double rw = 0.001;
    manual(lambda, rectangle(-1000, -1000, 1000, 1000), zw, kQ, rw);
    ASSERT_EQ(QvBw.nbw, 1);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(isTrue(QvBw.active[0][static_cast<std::size_t>(k)]));
    const double unit = kQ / (2.0 * kPi * kT);
    const double far = wellPhi(zw, kQ, zw + std::polar(450.0, 0.4));
    const auto drawdown = [&](double r, double theta) {
        return (far - wellPhi(zw, kQ, zw + std::polar(r, theta))) / kT;
    };
    for (const double r : {0.001, 0.05, 1.0, 10.0, 60.0, 150.0, 200.0}) {
        for (const double theta : {0.0, 2.0, 4.5}) {
            const double expected = unit * cutoffK0(r / lambda);
            EXPECT_NEAR(drawdown(r, theta), expected, kCutoffK0Accuracy * unit)
                << "r " << r << " theta " << theta;
        }
    }
    // Beyond the cut-off the drawdown has ended.
    EXPECT_LT(std::abs(drawdown(700.0, 1.0)), 1e-6 * unit);
    // The leakage over the circle r <= 400 (from the screen out) is the well's discharge.
    double value = 0.0;
    const double taken = quadrature(
        [&](double r) { return 2.0 * kPi * r * bwleakage(1, 1, zw + Complex(r, 0.0), value); }, rw,
        4.0 * lambda, 8000);
    EXPECT_TRUE(near("leakage over the circle", -taken, kQ, 1e-6));
}

// Check 2: boundaries that cut the cut-off circle (lambda 20, r0 lambda = 80), with the well
// inside or outside. The model's potential is continuous across every side at many points along
// it, to what the dilogarithm series leave (summed to TERM 300 terms, their truncation on the unit
// circle is about 1/300 of the jump they carry), and the flow across the boundary (CHECK NDIS along
// the sides) is the leakage inside plus the well's discharge when the well is inside, within 0.1 %
// of Q.
struct CutBoundary {
    const char* name;
    Nodes corners;  // counter-clockwise, single precision (as the engine stores them)
    Complex well;
    int samples;   // points per side where the continuity is checked
    int halvings;  // of the trapezoidal rule of NDIS along a side, at most
};

// Test names and failure reports show the case by its name.
void PrintTo(const CutBoundary& boundary, std::ostream* out) {
    *out << boundary.name;
}

// The corners rounded to single precision.
Nodes singleCorners(const Nodes& corners) {
    Nodes rounded;
    for (const Complex c : corners) rounded.push_back(single(c));
    return rounded;
}

// 100 corners (the most an element holds) on a wavy circle of radius about 50: the well lies
// many times a side's length from most sides.
Nodes wavyCircle() {
    Nodes corners;
    for (int k = 0; k < kMaxBesselSides; ++k) {
        const double t = 2.0 * kPi * k / kMaxBesselSides;
        corners.push_back(Complex(0.0, 10.0) +
                          (50.0 + 8.0 * std::sin(7.0 * t)) * std::polar(1.0, t));
    }
    return singleCorners(corners);
}

class BesselWellCutBoundary : public BesselWellModel,
                              public ::testing::WithParamInterface<CutBoundary> {};

TEST_P(BesselWellCutBoundary, KeepsThePotentialContinuousAndTheWaterBalanced) {
    const Nodes& boundary = GetParam().corners;
    const Complex zw = GetParam().well;
    const double lambda = 20.0;
    manual(lambda, boundary, zw, kQ, 0.05, {"term 300"});
    run({"reference", "-5000 0 100", "return", "well", "give",
         words({zw.real(), zw.imag(), kQ, 0.05}), "return", "solve"});
    ASSERT_EQ(QvBw.nbw, 1);
    // The well's potential in double precision (the model's wells are single precision).
    const auto phi = [&](Complex z) { return wellPhi(zw, kQ, z); };
    const int samples = GetParam().samples;
    int jumps = 0;
    for (std::size_t k = 0; k < boundary.size(); ++k) {
        const Complex a = boundary[k];
        const Complex b = boundary[(k + 1) % boundary.size()];
        const Complex outward = (b - a) / std::abs(b - a) * Complex(0.0, -1.0);
        for (int j = 1; j < samples; ++j) {
            const Complex z = a + (static_cast<double>(j) / samples) * (b - a);
            const double x = std::abs(z - zw) / lambda;
            const double jump = x < 4.0 ? std::abs(QvBw.sbw[0] * bwk0b(x)) : 0.0;
            jumps += jump > 1e-3 ? 1 : 0;
            EXPECT_NEAR(phi(z - 1e-7 * outward), phi(z + 1e-7 * outward),
                        std::max(jump, 1e-2) / 300.0)
                << "side " << k + 1 << at(z) << " jump " << jump;
        }
    }
    EXPECT_GT(jumps, static_cast<int>(boundary.size()) * samples / 4);
    // The leakage over the boundary's part of the cut-off circle, in polar coordinates about the
    // well (the leakage's log singularity there is integrable; r = r2 u^2 takes it away).
    double value = 0.0;
    const auto leakageAt = [&](double r, double theta) {
        return bwleakage(1, 1, zw + std::polar(r, theta), value) * r;
    };
    const double leakage = quadrature(
        [&](double theta) {
            double sum = 0.0;
            for (const auto& [r1, r2] : rayInside(boundary, zw, theta, 4.0 * lambda)) {
                sum +=
                    r1 == 0.0
                        ? quadrature(
                              [&](double u) { return leakageAt(r2 * u * u, theta) * 2.0 * r2 * u; },
                              0.0, 1.0, 20)
                        : quadrature([&](double r) { return leakageAt(r, theta); }, r1, r2, 20);
            }
            return sum;
        },
        0.0, 2.0 * kPi, 180);
    double inflow = 0.0;
    for (std::size_t k = 0; k < boundary.size(); ++k) {
        const Complex a = boundary[k];
        const Complex b = boundary[(k + 1) % boundary.size()];
        const auto r = run({"check",
                            "ndis " + words({a.real(), a.imag(), b.real(), b.imag()}, 9) +
                                " 1e-6 " + std::to_string(GetParam().halvings),
                            "return"});
        const auto at = r.text.find("FLUX=");
        ASSERT_NE(at, std::string::npos) << r.text << "side " << k + 1;
        inflow += std::stod(r.text.substr(at + 5, 14));
    }
    // The leakage is positive out of the aquifer.
    const double enclosed = insidePolygon(boundary, zw) ? kQ : 0.0;
    EXPECT_TRUE(near("inflow across the boundary minus the leakage inside", inflow - leakage,
                     enclosed, 1e-3, kQ));
    // Both take part: the circle reaches past the boundary.
    EXPECT_GT(std::abs(inflow), 0.05 * kQ);
    EXPECT_GT(std::abs(leakage), 0.4 * kQ);
}

// The square's sides are 110 and 120 long; 0.25 from the left side the well lies within 0.01 of
// its half length from it (where the side's derivative takes its series about the well). The
// dilogarithms switch their form where |(Z - w)/(t - w)| = 1 and differ there by their truncation
// (about 1/300 of their value, not of the jump): twice the well's distance from the side along the
// neighbouring sides, which the sample points keep off. The hundred short sides take 2^10 points
// of NDIS each at most, the long sides 2^16 (the flow near the well).
const Nodes kCutSquareNodes = rectangle(-60, -40, 60, 70);

INSTANTIATE_TEST_SUITE_P(
    Boundaries, BesselWellCutBoundary,
    ::testing::Values(CutBoundary{"Square", kCutSquareNodes, {5.0, 20.0}, 200, 16},
                      CutBoundary{"HundredCorners", wavyCircle(), {5.0, 20.0}, 8, 10},
                      CutBoundary{"WellJustInsideASide", kCutSquareNodes, {-59.75, 20.0}, 200, 16},
                      CutBoundary{
                          "WellJustOutsideASide", kCutSquareNodes, {-60.25, 20.0}, 200, 16}),
    [](const ::testing::TestParamInfo<CutBoundary>& info) { return info.param.name; });

// The potential of a layer with the ordinary well of discharge Q at zw in layer 1 (closed form)
// and the well areas of the mode: the Bessel-well elements of EXACT mode or the Bessel wells of
// APPROXIMATE mode.
double areaPhi(bool exact, int layer, Complex zw, double q, Complex z) {
    const double well = layer == 1 ? q / (2.0 * kPi) * std::log(std::abs(z - zw)) : 0.0;
    return well + (exact ? bwpotentiallayer(layer, z) : wapotentiallayer(layer, z)).real();
}

// Check 3, one aquifer leaking through c = 400 to a fixed head (lambda = sqrt(T c) = 200), the
// well area's polygon beyond r0 lambda: in both modes the drawdown is the leaky well's
// Q/(2 pi T) W(r/lambda) to the polynomial's accuracy, and the two modes agree to rounding (the
// same kernel, the same strength).
TEST_F(BesselWellModel, OneAquiferWellAreaIsTheLeakyWellInBothModes) {
    pushPolygon(rectangle(-2000, -2000, 2000, 2000), "WA");
    const Complex zw(30.0, -10.0);
    const double lambda = 200.0;
    const double unit = kQ / (2.0 * kPi * kT);
    std::array<std::vector<double>, 2> drawdowns;
    for (const bool exact : {false, true}) {
        fresh();
        wellArea(exact, zw, kQ, 0.001, {400.0});
        ASSERT_EQ(exact ? QvBw.nbw : QvWa.nwawells, 1) << exact;
        const double far = areaPhi(exact, 1, zw, kQ, zw + std::polar(900.0, 2.0));
        for (const double r : {0.001, 0.05, 1.0, 20.0, 120.0, 300.0, 400.0}) {
            for (const double theta : {0.3, 3.5}) {
                const double s = (far - areaPhi(exact, 1, zw, kQ, zw + std::polar(r, theta))) / kT;
                EXPECT_NEAR(s, unit * cutoffK0(r / lambda), kCutoffK0Accuracy * unit)
                    << (exact ? "EXACT" : "APPROXIMATE") << " r " << r << " theta " << theta;
                drawdowns[exact ? 1 : 0].push_back(s);
            }
        }
    }
    for (std::size_t k = 0; k < drawdowns[0].size(); ++k) {
        EXPECT_NEAR(drawdowns[1][k], drawdowns[0][k], 1e-9 * unit) << k;
    }
}

// Check 3 with a polygon that cuts the circles of influence, for one aquifer (c 400, r0 lambda =
// 800) and for the two aquifers below (r0 lambda 1790 and 276): EXACT mode carries the kernel's
// jump at the sides in closed form, APPROXIMATE mode by fitted side terms, whose accuracy its well
// areas state as a head jump below 1e-3 of the well's drawdown at 1 m. The heads of the two modes
// agree within that in every aquifer, inside and outside the polygon.
TEST_F(BesselWellModel, ModesAgreeAcrossACutBoundary) {
    const Nodes polygon = rectangle(-500, -700, 900, 600);
    pushPolygon(polygon, "WA");
    const Complex zw(30.0, -10.0);
    const std::vector<Complex> points{{100.0, 100.0},   {-400.0, 500.0}, {850.0, -650.0},
                                      {-480.0, -100.0}, {-520.0, 0.0},   {0.0, 620.0},
                                      {950.0, 300.0},   {30.0, -750.0},  {-900.0, -900.0}};
    for (const bool twoAquifers : {false, true}) {
        if (twoAquifers) run(twoLayerAquifer(100.0, 100.0));
        const std::vector<double> resistances =
            twoAquifers ? std::vector<double>{1000.0, 100.0} : std::vector<double>{400.0};
        const int layers = twoAquifers ? 2 : 1;
        // The drawdown at 1 m in aquifer 1, of the closed form.
        const double s1 =
            twoAquifers ? TwoAquiferWell(200.0, 625.0, 1000.0, 100.0, kQ, 0.3).drawdown(0, 1.0)
                        : kQ / (2.0 * kPi * kT) * cutoffK0(1.0 / 200.0);
        std::array<std::vector<double>, 2> heads;
        for (const bool exact : {false, true}) {
            fresh();
            wellArea(exact, zw, kQ, 0.3, resistances);
            ASSERT_GT(exact ? QvBw.nbw : QvWa.nwawells, 0) << exact;
            for (int layer = 1; layer <= layers; ++layer) {
                const double far = areaPhi(exact, layer, zw, kQ, Complex(6000.0, 6000.0));
                const double t = twoAquifers ? (layer == 1 ? 200.0 : 625.0) : kT;
                for (const Complex z : points) {
                    heads[exact ? 1 : 0].push_back((areaPhi(exact, layer, zw, kQ, z) - far) / t);
                }
            }
        }
        for (std::size_t k = 0; k < heads[0].size(); ++k) {
            EXPECT_NEAR(heads[1][k], heads[0][k], 1e-3 * s1)
                << (twoAquifers ? "two aquifers, " : "one aquifer, ") << "layer "
                << k / points.size() + 1 << at(points[k % points.size()]);
        }
    }
}

// Check 3, two aquifers (T 200 and 625) leaking through c1 = 1000 on top and c2 = 100 between
// them, the well in aquifer 1, the polygon beyond r0 lambda of both modes: in both modes the
// drawdowns of both aquifers are those of the two-aquifer closed form (with the cut-off
// corrections of each mode), where both modes' arguments stay within 2; the modes agree with each
// other to single precision (in which the EXACT elements keep their discharges).
TEST_F(BesselWellModel, TwoAquiferWellAreaIsTheLeakySystemInBothModes) {
    run(twoLayerAquifer(100.0, 100.0));
    pushPolygon(rectangle(-5000, -5000, 5000, 5000), "WA");
    const Complex zw(30.0, -10.0);
    const TwoAquiferWell closed(200.0, 625.0, 1000.0, 100.0, kQ, 0.001);
    const double muMax = std::max(closed.mu[0], closed.mu[1]);
    const double muMin = std::min(closed.mu[0], closed.mu[1]);
    const std::array<double, 2> t{200.0, 625.0};
    std::array<std::vector<double>, 2> drawdowns;
    for (const bool exact : {false, true}) {
        fresh();
        wellArea(exact, zw, kQ, 0.001, {1000.0, 100.0});
        ASSERT_EQ(exact ? QvBw.nbw : QvWa.nwawells, exact ? 6 : 4) << exact;
        for (int layer = 1; layer <= 2; ++layer) {
            const double far = areaPhi(exact, layer, zw, kQ, zw + std::polar(4.5 / muMin, 1.0));
            for (const double x : {0.001, 0.1, 0.5, 1.0, 2.0}) {
                const double r = x / muMax;
                const double s = (far - areaPhi(exact, layer, zw, kQ, zw + std::polar(r, 0.7))) /
                                 t[static_cast<std::size_t>(layer - 1)];
                const double expected = closed.drawdown(static_cast<std::size_t>(layer - 1), r);
                EXPECT_NEAR(s, expected, 1e-6 * std::abs(closed.drawdown(0, 1.0)))
                    << (exact ? "EXACT" : "APPROXIMATE") << " layer " << layer << " r " << r;
                drawdowns[exact ? 1 : 0].push_back(s);
            }
        }
    }
    for (std::size_t k = 0; k < drawdowns[0].size(); ++k) {
        EXPECT_NEAR(drawdowns[1][k], drawdowns[0][k], 2e-7 * std::abs(drawdowns[0][0])) << k;
    }
}

class BesselWellFiles : public SolutionFileTest {
  protected:
    void SetUp() override {
        SolutionFileTest::SetUp();
        fresh();
    }
    void TearDown() override {
        run({"ware", "manu", "top", "retu", "return"});
        fresh();
        SolutionFileTest::TearDown();
    }
    static void fresh() {
        freshBesselRecords();
        bnreset();
        aqreset();
    }
    static std::vector<Complex> potentials(const std::vector<Complex>& points) {
        std::vector<Complex> values;
        for (int layer = 1; layer <= 2; ++layer) {
            for (const Complex z : points) values.push_back(bwpotentiallayer(layer, z));
        }
        return values;
    }
};

// Check 4: a model of two aquifers with the elements of an EXACT well area (six) and two manual
// elements (the top of layer 1, the bottom of layer 2) is saved, read back into an emptied model
// (the same potentials, exactly) and saved again byte for byte.
TEST_F(BesselWellFiles, ModelWithTheElementsReadsBackByteForByte) {
    run(twoLayerAquifer(100.0, 90.0));
    pushPolygon(rectangle(-500, -700, 900, 600), "WA");
    run({"well",           "give",
         "30 -10 100 0.3", "return",
         "ware",           "exac",
         "poly WA",        "well",
         "30 -10 100 0.3", "resi 1000",
         "boun 1",         "resi 100",
         "boun 2",         "retu",
         "manu",           "lamb 50",
         "boun",           "-100 -100",
         "200 -80",        "50 150",
         "give",           "20 0 40 0.2 [TOPONE]",
         "bott",           "laye 2",
         "term 250",       "lamb 80",
         "boun",           "-300 -300",
         "300 -300",       "300 300",
         "-300 300",       "give",
         "-50 60 25 0.1",  "top",
         "retu",           "return",
         "solve"});
    ASSERT_EQ(QvBw.nbw, 8);
    const std::vector<Complex> points{{0.0, 0.0},    {150.0, -60.0},  {-290.0, 40.0},
                                      {-300.0, 0.0}, {700.0, 500.0},  {2000.0, 0.0},
                                      {50.0, 150.0}, {-100.0, -100.0}};
    const std::vector<Complex> before = potentials(points);
    ASSERT_THAT(run({"save", "s", "first.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN"));
    fresh();
    ASSERT_EQ(potentials(points), std::vector<Complex>(2 * points.size()));
    ASSERT_THAT(run({"read", "s", "first.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ"));
    EXPECT_EQ(QvBw.nbw, 8);
    EXPECT_EQ(potentials(points), before);
    ASSERT_THAT(run({"save", "s", "second.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN"));
    EXPECT_EQ(readFile("second.sol"), readFile("first.sol"));
}

// A file whose record holds one element of at most two corners (this one: two, the well (5, 20)
// pumping 100 with the label OLD, an ordinary well of 100 at the same point) reads: its block has
// the layout of the counts it holds. Its element encloses no area and acted
// nowhere; it stays in the record, in no layer, and the heads are those of the well alone.
TEST_F(BesselWellFiles, FileOfTheTwoCornerRecordReads) {
    std::filesystem::copy_file(ZYFON_TEST_DATA_DIR "/besselwell_two_corners.sol", "old.sol");
    const auto r = run({"read", "s", "old.sol"});
    EXPECT_THAT(r.text, HasSubstr("SOLUTION FILE HAS BEEN READ"));
    EXPECT_THAT(r.text, HasSubstr("+++BESSEL-WELL ELEMENT   1 HAS   2 SIDES AND ENCLOSES NO AREA;\n"
                                  "   IT ACTS IN NO LAYER+++"));
    const QvBwRecord& b = QvBw;
    ASSERT_EQ(b.nbw, 1);
    EXPECT_EQ(b.nside[0], 2);
    EXPECT_EQ(b.node[0][0], Complex(-30.0, 0.0));
    EXPECT_EQ(b.node[0][1], Complex(30.0, 0.0));
    EXPECT_EQ(b.zbw[0], Complex(5.0, 20.0));
    EXPECT_EQ(b.qbw[0], 100.0f);
    EXPECT_FALSE(isTrue(b.bwinlayer[0][0]));
    EXPECT_EQ(b.bwcount[0][0], 0);
    for (const Complex z : {Complex(0.0, 0.0), Complex(40.0, 0.0), Complex(5.3, 20.0)}) {
        EXPECT_EQ(bwpotentiallayer(1, z), Complex(0.0, 0.0)) << z;
        double value = 0.0;
        EXPECT_EQ(bwleakage(1, 1, z, value), 0.0) << z;
    }
    // The ordinary well's potential alone (single precision): Q/(2 pi) ln(r2/r1) between 0.3 and
    // 4 from the well.
    EXPECT_NEAR(
        mnpotential(1, Complex(9.0, 20.0)).real() - mnpotential(1, Complex(5.3, 20.0)).real(),
        100.0 / (2.0 * kPi) * std::log(4.0 / 0.3), 1e-4);
}

}  // namespace
}  // namespace zyfon::test
