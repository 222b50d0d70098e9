// The varel strength model against its identities: the Laplacian of the potential equals the
// strength inside a top element (minus it on a bottom element) and 0 outside, the discharge is
// minus the numerical gradient of the potential, potential and normal discharge are continuous
// across the sides, the flow into a loop around the polygon equals the integrated strength, and
// the exact and approximate modes agree within the accuracy of the fit; at the nodes the
// discharge is the limit of its values inside.
#include <gmock/gmock.h>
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
#include "engine/elements/varel/varel_blocks.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_influence.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_setup.h"
#include "engine/elements/varel/varel_sides.h"
#include "engine/elements/varel/varel_unknowns.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

class VarelInfluence : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        qvreset();
        pushPolygon(rectangle(0, 0, 100, 100), "1SQ");
        pushPolygon(rectangle(200, 0, 300, 100), "2EAST");
    }
    void TearDown() override {
        qvreset();
        ElementTest::TearDown();
    }
    // The lines of a model entered afresh, the mode's command (APPR or EXAC) first in the VAREL
    // menu.
    void runInMode(const char* modeCommand, std::vector<std::string> lines) {
        qvreset();
        lines.insert(std::find(lines.begin(), lines.end(), "qvar") + 1, modeCommand);
        run(lines);
    }
};

// sigma(z) of polygon 1 from the stored strengths (perimeter 400).
double qvInfSigma(Complex z) {
    if (z.real() <= 0 || z.real() >= 100 || z.imag() <= 0 || z.imag() >= 100) return 0.0;
    double sigma = qvgetcontstrength(1);
    for (std::int32_t i = 1; i <= qvgetnel(); ++i) {
        sigma += qvgetstrength(i) * std::abs(z - qvgetpos(i)) / 400.0;
    }
    return sigma;
}

double qvInfPhi(Complex z, int layer = 1) {
    return (qvpotentiallayer(layer, z) + qvpotential(layer, z)).real();
}
Complex qvInfW(Complex z) {
    return qvdischargelayer(1, z) + qvdischarge(1, z);
}

// Five-point Laplacian with step h.
double qvInfLaplacian(Complex z, double h, int layer = 1) {
    return (qvInfPhi(z + h, layer) + qvInfPhi(z - h, layer) + qvInfPhi(z + Complex(0, h), layer) +
            qvInfPhi(z - Complex(0, h), layer) - 4.0 * qvInfPhi(z, layer)) /
           (h * h);
}

const std::vector<std::string> kQvInfGivenTop = {
    "qvar", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "50 75 0.0015", "return"};
const std::vector<std::string> kQvInfGivenBottom = {
    "qvar", "bott", "poly 1SQ", "give", "25 25 0.001", "75 25 0.002", "50 75 0.0015", "return"};

// The approximate mode's fit (10 terms per side) reproduces the jump functions to about 1e-6 of
// the particular potential (here about 1); the exact mode integrates them to round-off.
struct QvInfMode {
    const char* name;
    const char* command;
    double jump;  // tolerance of the potential's continuity across a side
};
const std::array<QvInfMode, 2> kQvInfModes{
    {{"approximate", "appr", 1e-5}, {"exact", "exac", 1e-8}}};
constexpr double kQvInfFit = 1e-5;  // exact against approximate

const std::array<Complex, 6> kQvInfInside{
    {{30, 40}, {60, 60}, {10, 90}, {90, 15}, {50, 50}, {26, 26}}};
const std::array<Complex, 4> kQvInfOutside{{{-20, 50}, {130, 80}, {50, -5}, {300, 300}}};

// Leaky points below layer 1 of two layers, their strengths set as a solution would: the
// polygon acts on layer 2 as a top element and on layer 1 as a bottom element.
const std::vector<std::string> kQvInfLeaky =
    twoLayerAquifer(55.0, 52.0) +
    std::vector<std::string>{"qvar",          "bott",          "poly 1SQ",      "leak",
                             "25 25 200 0.3", "75 25 200 0.3", "50 75 300 0.3", "return"};

void qvInfSetLeakyStrengths() {
    lfqvputstrength(1, 0.004);
    lfqvputstrength(2, -0.004);
    lfqvputstrength(3, 0.001);
    lfqvputcontstrength(1, 0.0015);
    if (isTrue(QvQv.lqvapprox)) qvsumsolved();
}

struct QvInfSideCase {
    const char* name;
    const std::vector<std::string>* lines;
    int layer;
    double sign;
    bool leaky;
};

TEST_F(VarelInfluence, LaplacianIsTheStrengthInsideAndZeroOutside) {
    const std::array<QvInfSideCase, 4> cases{{{"top", &kQvInfGivenTop, 1, 1.0, false},
                                              {"bottom", &kQvInfGivenBottom, 1, -1.0, false},
                                              {"leaky, layer below", &kQvInfLeaky, 2, 1.0, true},
                                              {"leaky, layer above", &kQvInfLeaky, 1, -1.0, true}}};
    for (const QvInfMode& mode : kQvInfModes) {
        for (const QvInfSideCase& c : cases) {
            runInMode(mode.command, *c.lines);
            ASSERT_EQ(qvgetnel(), 3) << c.name;
            if (c.leaky) qvInfSetLeakyStrengths();
            for (const Complex z : kQvInfInside) {
                EXPECT_NEAR(qvInfLaplacian(z, 0.05, c.layer), c.sign * qvInfSigma(z), 2e-7)
                    << mode.name << " " << c.name << " at " << z;
            }
            for (const Complex z : kQvInfOutside) {
                EXPECT_NEAR(qvInfLaplacian(z, 0.05, c.layer), 0.0, 2e-7)
                    << mode.name << " " << c.name << " at " << z;
            }
        }
    }
}

TEST_F(VarelInfluence, DischargeIsMinusTheGradientOfThePotential) {
    for (const QvInfMode& mode : kQvInfModes) {
        runInMode(mode.command, kQvInfGivenTop);
        std::vector<Complex> points(kQvInfInside.begin(), kQvInfInside.end());
        points.insert(points.end(), kQvInfOutside.begin(), kQvInfOutside.end());
        for (const Complex z : points) {
            const double h = 1e-3;
            const double qx = -(qvInfPhi(z + h) - qvInfPhi(z - h)) / (2 * h);
            const double qy =
                -(qvInfPhi(z + Complex(0, h)) - qvInfPhi(z - Complex(0, h))) / (2 * h);
            const Complex w = qvInfW(z);
            const double scale = 1e-6 + 1e-6 * std::abs(w);
            EXPECT_NEAR(w.real(), qx, scale) << mode.name << " at " << z;
            EXPECT_NEAR(-w.imag(), qy, scale) << mode.name << " at " << z;
        }
    }
}

TEST_F(VarelInfluence, PotentialAndNormalDischargeAreContinuousAcrossTheSides) {
    for (const QvInfMode& mode : kQvInfModes) {
        runInMode(mode.command, kQvInfGivenTop);
        // Points on the four sides with the outward normal.
        const std::array<std::pair<Complex, Complex>, 5> sides{{{{40, 0}, {0, -1}},
                                                                {{100, 70}, {1, 0}},
                                                                {{20, 100}, {0, 1}},
                                                                {{0, 33}, {-1, 0}},
                                                                {{75, 0}, {0, -1}}}};
        for (const auto& [z, normal] : sides) {
            // Across the side the potential changes by its normal gradient times the distance.
            const double e = 1e-3;
            const Complex in = z - e * normal;
            const Complex out = z + e * normal;
            const auto qn = [&](Complex p) {
                const Complex w = qvInfW(p);
                return (Complex(w.real(), -w.imag()) * std::conj(normal)).real();
            };
            const double drop = -(qn(in) + qn(out)) / 2.0 * 2.0 * e;
            EXPECT_NEAR(qvInfPhi(out) - qvInfPhi(in), drop, mode.jump) << mode.name << " at " << z;
            EXPECT_NEAR(qn(in), qn(out), 1e-6) << mode.name << " at " << z;
        }
    }
}

// Flow into the square loop -100 .. 200 by Gauss-Legendre quadrature of the normal discharge
// (far enough that every side's far series has converged).
double qvInfLoopInflow() {
    constexpr std::array<double, 5> x{0.0, -0.5384693101056831, 0.5384693101056831,
                                      -0.9061798459386640, 0.9061798459386640};
    constexpr std::array<double, 5> w{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                      0.2369268850561891, 0.2369268850561891};
    const std::array<Complex, 4> corners{{{-100, -100}, {200, -100}, {200, 200}, {-100, 200}}};
    double inflow = 0.0;
    for (std::size_t s = 0; s < corners.size(); ++s) {
        const Complex a = corners[s];
        const Complex b = corners[(s + 1) % corners.size()];
        const Complex normal = (b - a) / std::abs(b - a) * Complex(0, -1);  // outward
        constexpr int pieces = 40;
        for (int p = 0; p < pieces; ++p) {
            const Complex pa = a + (b - a) * (double(p) / pieces);
            const Complex pb = a + (b - a) * (double(p + 1) / pieces);
            for (std::size_t g = 0; g < x.size(); ++g) {
                const Complex z = (pa + pb) / 2.0 + (pb - pa) / 2.0 * x[g];
                const Complex wz = qvInfW(z);
                const double qn = (Complex(wz.real(), -wz.imag()) * std::conj(normal)).real();
                inflow -= w[g] * qn * std::abs(pb - pa) / 2.0;
            }
        }
    }
    return inflow;
}

TEST_F(VarelInfluence, FlowIntoALoopEqualsThePolygonFlux) {
    for (const QvInfMode& mode : kQvInfModes) {
        runInMode(mode.command, kQvInfGivenTop);
        // The integrated strength by a 200 x 200 midpoint rule, independent of qvpolygonflux.
        double integral = 0.0;
        for (int ix = 0; ix < 200; ++ix) {
            for (int iy = 0; iy < 200; ++iy) {
                integral += qvInfSigma(Complex(0.25 + 0.5 * ix, 0.25 + 0.5 * iy)) * 0.25;
            }
        }
        EXPECT_NEAR(qvpolygonflux(1), integral, 1e-4 * integral) << mode.name;
        EXPECT_NEAR(qvpolygonflux(1), 15.0, 0.05) << mode.name;
        EXPECT_NEAR(qvInfLoopInflow(), qvpolygonflux(1), 1e-7 * integral) << mode.name;
    }
}

TEST_F(VarelInfluence, ExactAndApproximateModesAgree) {
    std::vector<double> approximate;
    const std::array<Complex, 7> points{
        {{30, 40}, {99.9, 50}, {50, 0.1}, {-10, 50}, {150, 150}, {25.5, 25.5}, {0.2, 0.3}}};
    for (const QvInfMode& mode : kQvInfModes) {
        runInMode(mode.command, kQvInfGivenTop);
        for (std::size_t n = 0; n < points.size(); ++n) {
            const double phi = qvInfPhi(points[n]);
            if (approximate.size() < points.size()) {
                approximate.push_back(phi);
            } else {
                EXPECT_NEAR(phi, approximate[n], kQvInfFit) << points[n];
            }
        }
    }
}

// Near a node both adjacent sides carry a logarithmic singularity that cancels in the sum; the
// approximate mode must keep that cancellation at every distance from the node.
TEST_F(VarelInfluence, ModesAgreeNearTheNodes) {
    std::vector<Complex> points;
    for (const double d : {0.1, 0.03, 0.01, 1e-3, 1e-5}) {
        points.emplace_back(d, d);
        points.emplace_back(100 - d, d);
    }
    std::vector<double> phis;
    std::vector<Complex> ws;
    for (const QvInfMode& mode : kQvInfModes) {
        runInMode(mode.command, kQvInfGivenTop);
        for (std::size_t n = 0; n < points.size(); ++n) {
            const double phi = qvInfPhi(points[n]);
            const Complex w = qvInfW(points[n]);
            EXPECT_LT(std::abs(w), 0.1) << mode.name << points[n];  // no sink at the node
            if (phis.size() < points.size()) {
                phis.push_back(phi);
                ws.push_back(w);
            } else {
                EXPECT_NEAR(phi, phis[n], kQvInfFit) << points[n];
                EXPECT_LT(std::abs(w - ws[n]), 1e-4) << points[n] << " " << w << " " << ws[n];
            }
        }
    }
}

TEST_F(VarelInfluence, PotentialIsContinuousAtTheNodes) {
    const std::vector<std::string> constant = {"qvar", "give poly", "1SQ 50 50 0.001", "return"};
    for (const auto& model : {constant, kQvInfGivenTop}) {
        for (const QvInfMode& mode : kQvInfModes) {
            runInMode(mode.command, model);
            for (const Complex node : {Complex(0, 0), Complex(100, 0), Complex(100, 100)}) {
                const Complex inward = (Complex(50, 50) - node) / std::abs(Complex(50, 50) - node);
                const double atNode = qvInfPhi(node);
                EXPECT_NEAR(atNode, qvInfPhi(node + 1e-6 * inward), 1e-7) << mode.name << node;
                EXPECT_NEAR(atNode, qvInfPhi(node - 1e-6 * inward), 1e-7) << mode.name << node;
            }
        }
    }
}

// Around a node, inside and outside the polygon, from the distance at which the side terms stop
// taking a point at the node (1e-5 of the side) to well beyond the near-line tolerance's band of
// the inside test (1e-3 of the side): the potential and the discharge are continuous, so they stay
// within what the discharge (below 0.1) and the strength (below 0.004) change over that distance.
// A point just outside the polygon gets no part of the inside's particular solution.
TEST_F(VarelInfluence, AroundANodeInsideAndOutsideTheFieldIsContinuous) {
    const std::vector<std::string> constant = {"qvar", "give poly", "1SQ 50 50 0.003", "return"};
    for (const auto* model : {&kQvInfGivenTop, &constant}) {
        for (const QvInfMode& mode : kQvInfModes) {
            SCOPED_TRACE(std::string(mode.name) + (model == &constant ? ", constant" : ", cones"));
            runInMode(mode.command, *model);
            for (const Complex node : {Complex(0, 0), Complex(100, 0), Complex(100, 100)}) {
                const double phi0 = qvInfPhi(node);
                const Complex w0 = qvInfW(node);
                for (const double r : {0.3, 0.03, 0.01, 0.003}) {
                    const double phiBound = 0.1 * r + kQvInfFit;
                    const double wBound =
                        0.004 * r * (2.0 + std::log(100.0 / r)) / std::numbers::pi;
                    for (int d = 0; d < 16; ++d) {
                        const double t = 2.0 * std::numbers::pi * (d + 0.5) / 16.0;
                        const Complex z = node + r * Complex(std::cos(t), std::sin(t));
                        EXPECT_NEAR(qvInfPhi(z), phi0, phiBound) << node << " from " << z;
                        EXPECT_LT(std::abs(qvInfW(z) - w0), wBound)
                            << node << " from " << z << ": " << qvInfW(z) << " against " << w0;
                    }
                }
            }
        }
    }
}

// At a node the discharge of every basis is finite and continuous (the strength is bounded): its
// value there is the limit of the numerical gradient of the potential from inside, and the flow
// across the sides, corner to corner, adds up to the integrated strength.
TEST_F(VarelInfluence, AtTheNodesTheDischargeIsItsLimit) {
    const std::vector<std::string> constant = {"qvar", "give poly", "1SQ 50 50 0.003", "return"};
    const std::array<Complex, 4> nodes{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
    for (const auto* model : {&kQvInfGivenTop, &constant}) {
        for (const QvInfMode& mode : kQvInfModes) {
            SCOPED_TRACE(std::string(mode.name) + (model == &constant ? ", constant" : ", cones"));
            runInMode(mode.command, *model);
            double integral = 0.0;  // midpoint rule, independent of the discharge
            for (int ix = 0; ix < 200; ++ix) {
                for (int iy = 0; iy < 200; ++iy) {
                    integral += qvInfSigma(Complex(0.25 + 0.5 * ix, 0.25 + 0.5 * iy)) * 0.25;
                }
            }
            double inflow = 0.0;
            for (std::size_t n = 0; n < nodes.size(); ++n) {
                const Complex node = nodes[n];
                const Complex w0 = qvInfW(node);
                ASSERT_TRUE(std::isfinite(w0.real()) && std::isfinite(w0.imag())) << node;
                const Complex inward = (Complex(50, 50) - node) / std::abs(Complex(50, 50) - node);
                // (Closer than about 1e-5 of the side the potential's own snapping to the sides
                // and nodes governs its differences.)
                for (const double d : {0.1, 0.01}) {
                    // Near a node a strength below 0.004 changes the discharge by less than
                    // 0.004 d (2 + ln(100/d)) / pi at the distance d.
                    const double bound = 0.004 * d * (2.0 + std::log(100.0 / d)) / std::numbers::pi;
                    const Complex z = node + d * inward;
                    const Complex numerical(
                        -(qvInfPhi(z + d / 4) - qvInfPhi(z - d / 4)) / (d / 2),
                        (qvInfPhi(z + Complex(0, d / 4)) - qvInfPhi(z - Complex(0, d / 4))) /
                            (d / 2));
                    EXPECT_LT(std::abs(numerical - w0), bound + 1e-7)
                        << node << " from " << z << ": " << numerical << " against " << w0;
                }
                // The flow across the side that starts at this node, from its right (outside) to
                // its left (inside).
                float change = 0.0f;
                inflow += mnndischarge(1, ComplexF(node), ComplexF(nodes[(n + 1) % nodes.size()]),
                                       1e-5f, 1e-5f, change, 8);
            }
            EXPECT_NEAR(inflow, integral, 1e-4 * integral);
        }
    }
}

TEST_F(VarelInfluence, OneGivenPointGivesItsStrengthEverywhereInside) {
    for (const QvInfMode& mode : kQvInfModes) {
        qvreset();
        run({"qvar", mode.command, "give poly", "1SQ 50 50 0.003", "2EAST 250 50 0.001", "return"});
        for (const Complex z : kQvInfInside) {
            EXPECT_NEAR(qvInfLaplacian(z, 0.05), 0.003, 2e-7) << mode.name << " at " << z;
        }
        EXPECT_NEAR(qvpolygonflux(1), 0.003 * 100 * 100, 1e-9) << mode.name;
        EXPECT_NEAR(qvpolygonflux(2), 0.001 * 100 * 100, 1e-9) << mode.name;
    }
}

// Unknowns: a polygon of three resistance points has one per point and one for its constant, a
// polygon of one point only its constant; ZSOL zeroes them. The far-term count and the block
// starts follow their formulas.
TEST_F(VarelInfluence, UnknownsZeroingAndLayout) {
    run({"qvar", "poly 1SQ", "resi", "25 25 10 5 2", "75 25 10 5 2", "50 75 10 5 2", "return"});
    EXPECT_EQ(qvnunknowns(), 4);
    for (int i = 1; i <= 3; ++i) lfqvputstrength(i, 0.5);
    lfqvputcontstrength(1, 0.25);
    qvzerostrengths();
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(qvgetstrength(i), 0.0) << i;
    EXPECT_EQ(qvgetcontstrength(1), 0.0);
    qvreset();
    run({"qvar", "resi poly", "1SQ 50 50 10 5 2", "2EAST 250 50 10 5 2", "return"});
    EXPECT_EQ(qvnunknowns(), 2);
    EXPECT_EQ(qvfarterms(2.4, 1.2, 50), 27);
    EXPECT_EQ(qvfarterms(1.2000001, 1.2, 50), 50);
    EXPECT_EQ(qvfarterms(6.0, 1.2, 50), 12);
    EXPECT_EQ(qvcoefstart1(1, 1, 1), 1);
    EXPECT_EQ(qvcoefstart1(1, 2, 1), 12);  // control point 2 with 10 terms per side
    EXPECT_EQ(qvcoefstart(1, 2, 1), 11);
}

// A constant-strength varel and a given area sink of the same strength on the same convex
// quadrilateral are the same element: the same discharge inside and outside (the area sink in
// single precision: its four side kernels sum logarithms of coordinates some 100 apart in floats,
// which leaves about 5e-5 of the discharge).
TEST_F(VarelInfluence, ConstantVarelAndGivenAreaSinkGiveTheSameDischarge) {
    pushPolygon({{10, 10}, {60, 5}, {70, 50}, {20, 40}}, "3QUAD");
    run({"arel", "give", "10 10 60 5 70 50 20 40 0.002", "return"});
    const std::array<Complex, 6> points{
        {{30, 20}, {50, 30}, {0, 0}, {90, 60}, {40, -20}, {200, 80}}};
    std::vector<Complex> areaSink;
    for (const Complex z : points) areaSink.push_back(Complex(ardischargelayer(1, ComplexF(z))));
    freshRecord(QvAr);
    for (const QvInfMode& mode : kQvInfModes) {
        qvreset();
        run({"qvar", mode.command, "poly 3QUAD", "give cons", "40 25 0.002", "return"});
        for (std::size_t n = 0; n < points.size(); ++n) {
            const Complex w = qvInfW(points[n]);
            const double tolerance = 5e-5 * std::abs(w) + 1e-9;
            EXPECT_NEAR(w.real(), areaSink[n].real(), tolerance)
                << mode.name << " at " << points[n];
            EXPECT_NEAR(w.imag(), areaSink[n].imag(), tolerance)
                << mode.name << " at " << points[n];
        }
    }
}

}  // namespace
}  // namespace zyfon::test
