// Influence of curvilinear elements against independent truths: the potential jumps across an
// element by the strength there (i times it on sink-type strings), W is -dOmega/dz, near and far
// forms meet at their switch, the solved series are the superposition of the unit functions,
// and the direct and one-layer paths together equal the superblock path.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_jumps.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/numerics/polynomial.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"
#include "tests/numerics/quadrature.h"

namespace zyfon::test {
namespace {

using CurvilinearInfluence = CurvilinearTest;

constexpr int kCuHead = 6;
constexpr int kCuLeaky = 1;
constexpr int kCuGiven = 7;
constexpr int kCuQuickDrain = 5;
constexpr int kCuResistance = 9;

// Omega just left of element e at parameter t minus just right of it.
Complex jumpAcross(const std::function<Complex(Complex)>& omega, std::int32_t e, double t,
                   Complex& onElement) {
    Complex parameter(t, 0.0);
    onElement = isTrue(custgeteltip(e))
                    ? custgetelz(e) + 0.5 * (t + 1.0) * (custgetelz(e + 1) - custgetelz(e))
                    : cupointatparameter(parameter, e);
    const Complex normal = Complex(0.0, 1.0) * cuztolocal(onElement, e);
    const double eps = 1e-9 * custgetelstraightlength(e);
    return omega(onElement + eps * normal) - omega(onElement - eps * normal);
}

// Free ends of tips carry only the slope strength.
bool freeEnd(std::int32_t i) {
    return custgeticueltprev(i) == 0 || custgeticueltnext(i) == 0;
}

void expectJumpsOfString(std::int32_t s, bool doubletType) {
    const Complex factor = doubletType ? Complex(1.0, 0.0) : Complex(0.0, 1.0);
    const std::int32_t first = custgetstrelptr(s);
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        for (const double t : {-0.63, 0.11, 0.72}) {
            for (const std::int32_t i : {e, e + 1}) {
                for (int imu = 1; imu <= 2; ++imu) {
                    if (imu == 1 && freeEnd(i) && isTrue(custgeteltip(e))) continue;
                    Complex z;
                    const Complex jump = jumpAcross(
                        [&](Complex p) { return cupotnodecoefs(p, i, imu, false); }, e, t, z);
                    const double expected = cunodejump(z, e, i, imu);
                    EXPECT_NEAR(std::abs(jump - factor * expected), 0.0, 1e-6)
                        << "element " << e << " node " << i << " imu " << imu << " t " << t;
                }
            }
            for (int r = 1; r <= custgeteldof(e); ++r) {
                Complex z;
                const Complex jump =
                    jumpAcross([&](Complex p) { return cupotordercoef(p, e, r); }, e, t, z);
                EXPECT_NEAR(std::abs(jump - factor * cuorderjump(z, e, e, r)), 0.0, 1e-6)
                    << "element " << e << " order " << r << " t " << t;
            }
        }
    }
}

TEST_F(CurvilinearInfluence, PotentialJumpsByTheStrengthAcrossStraightArcAndTipElements) {
    const std::int32_t open = addGeometry("OPEN", true, straightAndArc());
    const std::int32_t tipped = addGeometry("TIPPED", true, tippedSegments());
    const std::int32_t circle = addGeometry("CIRCLE", false, circleSegments(8, 10.0));
    for (const int kind : {kCuHead, kCuLeaky}) {
        for (const std::int32_t g : {open, tipped, circle}) {
            const std::int32_t s = addCurve(g, kind, 3);
            expectJumpsOfString(s, kind == kCuLeaky);
        }
    }
}

// F with IMU 1 of a straight element is (1-L)^2 (2+L)/4; with IMU 2 sF (1-L)^2 (1+L)/4.
TEST_F(CurvilinearInfluence, NodeFunctionsOfAStraightElementAreTheHermiteCubics) {
    const std::int32_t g =
        addGeometry("LINE", true, {{false, {0.0, 0.0}, {5.0, 0.0}, {10.0, 0.0}}});
    const std::int32_t s = addCurve(g, kCuHead, 0);
    const std::int32_t e = custgetstrelptr(s);
    for (const double x : {1.0, 4.0, 8.5}) {
        const double lambda = (2.0 * x - 10.0) / 10.0;
        const auto jumpOf = [&](int imu) {
            const double eps = 1e-9;
            return PFCUBF(Complex(x, eps), e, imu) - PFCUBF(Complex(x, -eps), e, imu);
        };
        const double f1 = (1 - lambda) * (1 - lambda) * (2 + lambda) / 4.0;
        const double f2 = 5.0 * (1 - lambda) * (1 - lambda) * (1 + lambda) / 4.0;
        EXPECT_NEAR(std::abs(jumpOf(1) - Complex(0.0, f1)), 0.0, 1e-7) << x;
        EXPECT_NEAR(std::abs(jumpOf(2) - Complex(0.0, f2)), 0.0, 1e-7) << x;
    }
}

void expectDischargeIsMinusDerivative(std::int32_t s, const std::vector<Complex>& points) {
    const std::int32_t first = custgetstrelptr(s);
    const auto check = [&](const std::function<Complex(Complex)>& omega,
                           const std::function<Complex(Complex)>& w, const char* what) {
        for (const Complex z : points) {
            const double h = 1e-5;
            const Complex derivative = (omega(z + h) - omega(z - h)) / (2.0 * h);
            const Complex across =
                (omega(z + Complex(0.0, h)) - omega(z - Complex(0.0, h))) / Complex(0.0, 2.0 * h);
            EXPECT_NEAR(std::abs(w(z) + derivative), 0.0, 1e-6 * (1.0 + std::abs(derivative)))
                << what << " at " << z;
            EXPECT_NEAR(std::abs(derivative - across), 0.0, 1e-6 * (1.0 + std::abs(derivative)))
                << what << " is not analytic at " << z;
        }
    };
    for (std::int32_t i = first; i < first + custgetstrnnode(s); ++i) {
        for (int imu = 1; imu <= 2; ++imu) {
            if (imu == 1 && freeEnd(i) &&
                isTrue(custgeteltip(custgeticueltprev(i) + custgeticueltnext(i)))) {
                continue;
            }
            check([&](Complex z) { return cupotnodecoefs(z, i, imu, false); },
                  [&](Complex z) { return cudisnodecoefs(z, i, imu, false); }, "node function");
        }
    }
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        for (int r = 1; r <= custgeteldof(e); ++r) {
            check([&](Complex z) { return cupotordercoef(z, e, r); },
                  [&](Complex z) { return cudisordercoef(z, e, r); }, "order");
        }
    }
    check([&](Complex z) { return cupotnodecoefs(z, custgetstrstartnode(s), 1, true); },
          [&](Complex z) { return cudisnodecoefs(z, custgetstrstartnode(s), 1, true); },
          "total discharge");
}

TEST_F(CurvilinearInfluence, DischargeIsMinusTheDerivativeOfThePotentialNearAndFar) {
    const std::vector<Complex> points{{3.0, 2.5},  {6.0, -1.5},  {11.0, 4.0},
                                      {17.0, 2.0}, {40.0, 25.0}, {-30.0, -12.0}};
    for (const auto& segments : {straightAndArc(), tippedSegments()}) {
        const std::int32_t g = addGeometry("G" + std::to_string(ststgetnstr()), true, segments);
        expectDischargeIsMinusDerivative(addCurve(g, kCuResistance, 3), points);
    }
    const std::int32_t circle = addGeometry("CIRCLE", false, circleSegments(8, 10.0));
    expectDischargeIsMinusDerivative(addCurve(circle, kCuLeaky, 2),
                                     {{3.0, 2.0}, {11.0, 1.0}, {0.0, -13.0}, {60.0, 5.0}});
}

// At the switch radius the near formula and the 30-term series differ only by truncation.
TEST_F(CurvilinearInfluence, NearAndFarFormsMeetAtTheSwitchRadius) {
    const std::int32_t g = addGeometry("ARC", true, {{false, {0.0, 0.0}, {5.0, 2.5}, {10.0, 0.0}}});
    const std::int32_t s = addCurve(g, kCuHead, 4);
    const std::int32_t e = custgetstrelptr(s);
    for (const double angle : {0.3, 1.2, 2.0, -1.0}) {
        const Complex inside = zglobal(std::polar(kCuNearRadius * (1 - 1e-12), angle),
                                       custgetelz(e), custgetelz(e + 1));
        const Complex outside = zglobal(std::polar(kCuNearRadius * (1 + 1e-12), angle),
                                        custgetelz(e), custgetelz(e + 1));
        for (int imu = 1; imu <= 2; ++imu) {
            EXPECT_NEAR(std::abs(PFCUBF(inside, e, imu) - PFCUBF(outside, e, imu)), 0.0, 1e-4);
            EXPECT_NEAR(std::abs(PFCUBG(inside, e, imu) - PFCUBG(outside, e, imu)), 0.0, 1e-4);
        }
        for (int r = 1; r <= 4; ++r) {
            EXPECT_NEAR(std::abs(cupotorder(inside, e, r) - cupotorder(outside, e, r)), 0.0, 1e-4);
        }
    }
}

constexpr int kCuImpermeable = 2;
constexpr int kCuCrack = 3;

// p(LAMBDA) of a unit strength of an arc or straight element: the node functions with IMU 1 (the
// Hermite cubics of the start node F and the end node G) and the orders (1 - LAMBDA^2)^2
// T(j-1)(LAMBDA).
struct UnitStrength {
    const char* name;
    int order;  // 0: node function
    bool endNode;
    Complex operator()(Complex lambda) const {
        if (order == 0) {
            const double side = endNode ? 1.0 : -1.0;
            return (1.0 + side * lambda) * (1.0 + side * lambda) * (2.0 - side * lambda) / 4.0;
        }
        Complex t0(1.0);
        Complex t1 = lambda;
        for (int k = 2; k < order; ++k) t0 = std::exchange(t1, 2.0 * lambda * t1 - t0);
        const Complex chebyshev = order == 1 ? t0 : t1;
        return (1.0 - lambda * lambda) * (1.0 - lambda * lambda) * chebyshev;
    }
};

// The discharge of the unit strength on element e at z, outside the region between the
// element's arc and its chord (|Z| > 1), from dOmega'/dZ = integral over the chord of
// P(t)/(t - Z)^2 dt with P(t) = p(t + G (t^2 - 1)): p(LAMBDA) LN + q is the Cauchy integral of P
// over the chord, the one function that jumps by 2 pi i P across it and decays like 1/Z.
Complex cauchyDischarge(const UnitStrength& p, std::int32_t e, Complex z, bool doubletType) {
    const Complex z1 = custgetelz(e);
    const Complex z2 = custgetelz(e + 1);
    const Complex bigZ = zlocal(z, z1, z2);
    const Complex bigG = custgetelbigg(e);
    const Complex d = integrate(
        [&](double t) {
            const Complex lambda = t + bigG * (t * t - 1.0);
            return p(lambda) / ((t - bigZ) * (t - bigZ));
        },
        -1.0, 1.0, 64);
    const Complex dz = 2.0 / (z2 - z1);
    return (doubletType ? Complex(0.0, 1.0) : Complex(-1.0)) * d * dz / (2.0 * std::numbers::pi);
}

// A wall's jump is the level difference across it, whatever water passes (J/(k c) through a leaky
// wall, none through an impermeable one), a crack's T/(k L) times the aquifer's flow along it:
// beyond the switch radius their elements keep the accuracy of the more accurate form (the series
// leaves out about 1e-5 of the strength's discharge at |Z| = 1.3), and beyond kCuExactRadius the
// series is exact to rounding.
TEST_F(CurvilinearInfluence, WallAndCrackElementsAreExactBeyondTheSwitchRadius) {
    const std::int32_t g = addGeometry("ARCS", true,
                                       {{false, {0.0, 0.0}, {5.0, 2.5}, {10.0, 0.0}},
                                        {false, {10.0, 0.0}, {15.0, 0.0}, {20.0, 0.0}}});
    const std::vector<UnitStrength> units{{"F", 0, false},       {"G", 0, true},
                                          {"order 1", 1, false}, {"order 2", 2, false},
                                          {"order 3", 3, false}, {"order 4", 4, false}};
    for (const int kind : {kCuLeaky, kCuImpermeable, kCuCrack}) {
        const std::int32_t s = addCurve(g, kind, 4);
        for (std::int32_t e = custgetstrelptr(s); e < custgetstrelptr(s) + 2; ++e) {
            const double scale = 1.0 / custgetelstraightlength(e);
            for (const double r : {1.31, 1.5, 1.8, 2.2, 2.7, 3.1, 3.16, 4.0}) {
                for (const double angle : {0.3, 1.2, 2.0, -1.0, 3.1}) {
                    const Complex z =
                        zglobal(std::polar(r, angle), custgetelz(e), custgetelz(e + 1));
                    for (const UnitStrength& unit : units) {
                        const Complex w = unit.order == 0
                                              ? (unit.endNode ? PWCUBG(z, e, 1) : PWCUBF(z, e, 1))
                                              : cudisorder(z, e, unit.order);
                        EXPECT_TRUE(near(
                            std::string(unit.name) + " of element " + std::to_string(e) + at(z), w,
                            cauchyDischarge(unit, e, z, kind != kCuCrack),
                            r > kCuExactRadius ? 1e-13 : 1e-10, scale));
                    }
                }
            }
        }
    }
}

// Arbitrary strengths on every unknown of string s (none on the free ends' values), stored as
// the solver stores them.
void giveStrengths(std::int32_t s, double seed) {
    const std::int32_t first = custgetstrelptr(s);
    for (std::int32_t i = first; i < first + custgetstrnnode(s); ++i) {
        for (int imu = 1; imu <= 2; ++imu) {
            const bool free =
                freeEnd(i) && isTrue(custgeteltip(custgeticueltprev(i) + custgeticueltnext(i)));
            lfcustputnodestrength(imu, i, free && imu == 1 ? 0.0 : std::sin(seed + i + 0.3 * imu));
        }
    }
    // A closed string's closing node repeats its first node.
    if (!isTrue(custgetstropen(s))) {
        const std::int32_t closing = first + custgetstrnnode(s) - 1;
        for (int imu = 1; imu <= 2; ++imu) {
            lfcustputnodestrength(imu, closing, custgetnodestrength(imu, first));
        }
    }
    for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
        for (int r = 1; r <= custgeteldof(e); ++r)
            lfcustputelcoef(r, e, 0.1 * std::cos(seed + e * r));
    }
    lfcustputstrtotaldischarge(s, 0.7 + seed);
    cusumseries(s);
}

TEST_F(CurvilinearInfluence, SolvedSeriesAreTheSumOfTheUnitFunctions) {
    const std::int32_t g1 = addGeometry("A", true, tippedSegments());
    const std::int32_t g2 = addGeometry("B", false, circleSegments(8, 10.0));
    for (const std::int32_t g : {g1, g2}) {
        const std::int32_t s = addCurve(g, kCuHead, 3);
        giveStrengths(s, 0.4 * s);
        const std::int32_t first = custgetstrelptr(s);
        for (const Complex z : {Complex(3.0, 2.0), Complex(12.0, -3.0), Complex(50.0, 30.0)}) {
            Complex expected =
                custgetstrtotaldischarge(s) * cupotnodecoefs(z, custgetstrstartnode(s), 1, true);
            Complex expectedW =
                custgetstrtotaldischarge(s) * cudisnodecoefs(z, custgetstrstartnode(s), 1, true);
            const std::int32_t nodes = custgetstrnnode(s) - (isTrue(custgetstropen(s)) ? 0 : 1);
            for (std::int32_t i = first; i < first + nodes; ++i) {
                for (int imu = 1; imu <= 2; ++imu) {
                    const double strength = custgetnodestrength(imu, i);
                    if (strength == 0.0) continue;
                    expected += strength * cupotnodecoefs(z, i, imu, false);
                    expectedW += strength * cudisnodecoefs(z, i, imu, false);
                }
            }
            for (std::int32_t e = first; e < first + custgetstrnel(s); ++e) {
                for (int r = 1; r <= custgeteldof(e); ++r) {
                    expected += custgetelcoef(r, e) * cupotordercoef(z, e, r);
                    expectedW += custgetelcoef(r, e) * cudisordercoef(z, e, r);
                }
            }
            EXPECT_NEAR(std::abs(cupotential(1, z) - expected), 0.0, 1e-9) << z;
            EXPECT_NEAR(std::abs(cudischarge(1, z) - expectedW), 0.0, 1e-9) << z;
        }
        cureset();
        streset();
    }
}

TEST_F(CurvilinearInfluence, DirectAndOneLayerPathsTogetherAreTheSuperblockPath) {
    const std::int32_t tipped = addGeometry("TIPS", true, tippedSegments());
    const std::int32_t closed = addGeometry("RING", false, circleSegments(8, 10.0));
    // A string of one tip only takes no sink-type kind: those start at a CU segment.
    const std::int32_t oneTip = addGeometry("ONE", true, {{true, {30.0, 0.0}, {}, {34.0, 3.0}}});
    const std::int32_t tipAndCu = addGeometry(
        "TIPCU", true,
        {{true, {30.0, 0.0}, {}, {34.0, 3.0}}, {false, {34.0, 3.0}, {36.0, 4.5}, {38.0, 6.0}}});
    double seed = 0.0;
    for (const int kind : {kCuLeaky, kCuQuickDrain, kCuHead, kCuGiven, kCuResistance}) {
        for (const std::int32_t g : {tipped, closed, kind == kCuLeaky ? oneTip : tipAndCu}) {
            giveStrengths(addCurve(g, kind, 2), seed += 0.37);
        }
    }
    addCurve(closed, kCuHead, 1, 2);  // another layer adds nothing to layer 1
    for (const Complex z :
         {Complex(2.0, 1.0), Complex(9.0, 9.0), Complex(31.0, 1.0), Complex(-25.0, 40.0)}) {
        EXPECT_NEAR(std::abs(cupotential(1, z) + cupotgiven(1, z) - cupotall(7, 1, z)), 0.0, 1e-9)
            << z;
        EXPECT_NEAR(std::abs(cudischarge(1, z) + cudisgiven(1, z) - cudisall(7, 1, z)), 0.0, 1e-9)
            << z;
    }
    EXPECT_EQ(cupotential(3, Complex(2.0, 1.0)), Complex{});
    EXPECT_EQ(cudisall(1, 3, Complex(2.0, 1.0)), Complex{});
}

}  // namespace
}  // namespace zyfon::test
