// Varel models solved from command lines and checked against the conditions their points stand
// for: the head difference across the resisting layer equals resistance times the total leakage
// at every resistance and leaky point, the same polygon solved as an area sink, the water
// entering through a loop around a polygon, a strip of leaky aquifer against its 1-D solution, a
// parameter-estimation polygon that reproduces measured heads, and the refusal of a head factor
// that is not positive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/bridge/varel_stubs.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/varel/varel_equations.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/varel/varel_unknowns.h"
#include "engine/model/density_queries.h"
#include "engine/model/evaluation.h"
#include "engine/solver/solver_state.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kQvEqPi = std::numbers::pi;

class VarelEquations : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        pushPolygon(rectangle(0, 0, 100, 100), "1SQ");
        pushPolygon(rectangle(200, 0, 300, 100), "2EAST");
    }
};

// k = 10, thickness 10, base 0: confined (T = 100) for heads above 10.
std::vector<std::string> qvEqAquifer(double referenceHead) {
    return {"aquifer",
            "perm 10",
            "thic 10",
            "base 0",
            "return",
            "reference",
            "-3000 0 " + std::to_string(referenceHead),
            "return"};
}

double qvEqLeakage(int layer, int boundary, Complex z) {
    double spare = 0.0;
    return mnleakage(layer, boundary, z, spare);
}

// The points of a kind's list: resistance (kind 2) and multi-resistance (3) of a layer's side,
// leaky (4) of a separating boundary.
std::vector<int> qvEqPoints(int kind, int layer, int side) {
    std::vector<int> points;
    const int n = kind == 2   ? qvgetnptrr(layer, side)
                  : kind == 3 ? qvgetnptrmr(layer, side)
                              : qvgetnptrl(side);
    for (int i = 1; i <= n; ++i) {
        points.push_back(kind == 2   ? qvgetjqvptrr(i, layer, side)
                         : kind == 3 ? qvgetjqvptrmr(i, layer, side)
                                     : qvgetjqvptrl(i, side));
    }
    return points;
}

// Water entering layer `layer` through a circle around z0 (radius r), from the model's discharge.
double qvEqInflow(int layer, Complex z0, double r) {
    constexpr int kQvEqInflowPoints = 2000;
    double flow = 0.0;
    for (int k = 0; k < kQvEqInflowPoints; ++k) {
        const double t = 2.0 * kQvEqPi * k / kQvEqInflowPoints;
        const Complex n(std::cos(t), std::sin(t));
        const Complex w = mndischarge(layer, z0 + r * n);
        flow -= w.real() * n.real() - w.imag() * n.imag();
    }
    return flow * 2.0 * kQvEqPi * r / kQvEqInflowPoints;
}

struct QvEqCase {
    const char* name;
    std::vector<std::string> model;
    int kind;   // 2 resistance, 4 leaky
    int layer;  // layer of a resistance list
    int side;   // its side; the separating boundary of a leaky list
    int points;
};

TEST_F(VarelEquations, ConditionsHoldAtEveryPointAfterASolve) {
    const QvEqCase cases[] = {
        {"top resistance",
         qvEqAquifer(20.0) + std::vector<std::string>{"qvar", "poly 1SQ", "resi", "20 20 100 25",
                                                      "80 30 100 24", "50 80 200 26", "return"},
         2, 1, 1, 3},
        {"bottom resistance",
         qvEqAquifer(20.0) + std::vector<std::string>{"qvar", "bott", "poly 1SQ", "resi",
                                                      "20 20 100 15", "80 30 100 16",
                                                      "50 80 200 14", "return"},
         2, 1, 2, 3},
        {"single point",
         qvEqAquifer(20.0) +
             std::vector<std::string>{"qvar", "poly 1SQ", "resi", "50 50 100 25", "return"},
         2, 1, 1, 1},
        {"two polygons",
         qvEqAquifer(20.0) + std::vector<std::string>{"qvar", "poly 1SQ", "resi", "20 20 100 25",
                                                      "80 70 100 24", "poly 2EAST", "resi",
                                                      "250 50 50 18", "220 20 50 17", "return"},
         2, 1, 1, 4},
        {"multi-resistance",
         qvEqAquifer(20.0) + std::vector<std::string>{"atar", "poly 1SQ", "mres", "50 50", "150 0",
                                                      "retu", "mfhe", "50 50", "26 0", "retu",
                                                      "return", "qvar", "poly 1SQ", "mres", "20 20",
                                                      "80 30", "50 80", "return"},
         3, 1, 1, 3},
        {"leaky",
         twoLayerAquifer(55.0, 52.0) + std::vector<std::string>{"qvar", "bott", "poly 1SQ", "leak",
                                                                "20 20 200 0.3", "80 30 200 0.3",
                                                                "50 80 300 0.3", "return"},
         4, 0, 1, 3},
    };
    for (const QvEqCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTest::TearDown();
        SetUp();
        const auto r = run(c.model + std::vector<std::string>{"iterate 0.000001 6"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++")));
        const std::vector<int> points = qvEqPoints(c.kind, c.layer, c.side);
        ASSERT_EQ(static_cast<int>(points.size()), c.points);
        double largest = 0.0;
        for (const int p : points) largest = std::max(largest, std::abs(qvgetstrength(p)));
        for (const int p : points) {
            const Complex z = qvgetpos(p);
            const double res = qvgetres(p, 1);
            if (c.kind == 4) {
                const int s = c.side;
                const double leak = (qvEqLeakage(s, s + 1, z) + qvEqLeakage(s + 1, s + 1, z)) / 2.0;
                EXPECT_TRUE(near("leaky condition" + at(z), (mnhead(s + 1, z) - mnhead(s, z)) / res,
                                 leak, 1e-6, 1e-6));
                EXPECT_NE(leak, 0.0);
                continue;
            }
            const int face = c.layer + c.side - 1;
            const double h = mnhead(c.layer, z);
            const double head = c.kind == 3 ? atmreshead(c.layer, face, z, 0.0f) : qvgethead(p, 1);
            const double resistance =
                c.kind == 3 ? atmresistivity(c.layer, face, z, 0.0f) : qvgetres(p, 1);
            const double dh = c.side == 1 ? h - head : head - h;
            const double leak = qvEqLeakage(c.layer, face, z);
            EXPECT_TRUE(near("resistance condition" + at(z), dh / resistance, leak, 1e-6, 1e-6));
            EXPECT_NE(leak, 0.0);
        }
        // The accuracy report of the last solution.
        EXPECT_THAT(r.text,
                    HasSubstr(c.kind == 4   ? "leaky elements :\n"
                              : c.kind == 3 ? "multi-resistance qv-elements with given head:\n"
                                            : "resistance qv-elements with given head:\n"));
    }
}

// A polygon of one point carries its strength in the polygon's constant; an area sink of the same
// resistance and head on the same quadrilateral has its control point at the centroid too.
TEST_F(VarelEquations, OnePointPolygonSolvesAsTheAreaSinkOfTheSameQuadrilateral) {
    const Nodes quad{{0, 0}, {120, 10}, {100, 90}, {10, 80}};
    // Centroid of the quadrilateral.
    double area = 0.0;
    Complex centroid;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const Complex a = quad[i];
        const Complex b = quad[(i + 1) % quad.size()];
        const double cross = a.real() * b.imag() - b.real() * a.imag();
        area += cross / 2.0;
        centroid += (a + b) * cross / 6.0;
    }
    centroid /= area;
    pushPolygon(quad, "3QUAD");
    const std::string point = "3QUAD " + std::to_string(centroid.real()) + " " +
                              std::to_string(centroid.imag()) + " 150 24";
    const auto v = run(qvEqAquifer(20.0) + std::vector<std::string>{"qvar", "resi poly", point,
                                                                    "return", "iterate 0.00001 6"});
    ASSERT_THAT(v.text, Not(HasSubstr("+++")));
    ASSERT_EQ(qvgetncont(), 1);
    const double varelStrength = qvgetcontstrength(1);
    const double varelHead = mnhead(1, centroid);
    EXPECT_EQ(qvgetstrength(1), 0.0);

    ElementTest::TearDown();
    SetUp();
    const auto a = run(qvEqAquifer(20.0) +
                       std::vector<std::string>{"arel", "resi", "0 0 120 10 100 90 10 80 150 24",
                                                "return", "iterate 0.00001 6"});
    ASSERT_THAT(a.text, Not(HasSubstr("+++")));
    ASSERT_EQ(QvAr.nar, 1);
    EXPECT_TRUE(near("strength", varelStrength, QvAr.arsigma[1], 1e-4, 1e-7));
    EXPECT_TRUE(near("head at the centroid", varelHead, mnhead(1, centroid), 1e-5));
}

TEST_F(VarelEquations, WaterEnteringAroundASolvedPolygonIsItsFlux) {
    const auto r =
        run(qvEqAquifer(20.0) + std::vector<std::string>{"qvar", "poly 1SQ", "resi", "20 20 100 25",
                                                         "80 30 100 24", "50 80 200 26", "return",
                                                         "iterate 0.000001 6"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++")));
    const double flux = qvpolygonflux(1);
    ASSERT_NE(flux, 0.0);
    EXPECT_TRUE(near("inflow", qvEqInflow(1, {50, 50}, 150.0), flux, 1e-4, 1e-3));
}

// A strip -W/2 <= x <= W/2 of resistance points (resistance c, head h* above) between two rows of
// head-specified line sinks: in its middle h = h* + (A sinh((x + W/2)/lambda) - B sinh((x -
// W/2)/lambda)) / sinh(W/lambda), A and B the heads minus h* at x = W/2 and -W/2, lambda =
// sqrt(T c).
TEST_F(VarelEquations, LeakyStripFollowsItsOneDimensionalSolution) {
    constexpr double kQvStripW = 200.0;
    constexpr double kQvStripC = 400.0;
    constexpr double kQvStripT = 100.0;
    constexpr double kQvStripHstar = 20.0;
    constexpr double kQvStripLeft = 26.0;
    constexpr double kQvStripRight = 23.0;
    pushPolygon(rectangle(-100, -600, 100, 600), "4STRIP");
    std::vector<std::string> lines = qvEqAquifer(22.0);
    lines.emplace_back("linesink");
    lines.emplace_back("head");
    for (int j = -6; j < 6; ++j) {
        const std::string y1 = std::to_string(100 * j);
        const std::string y2 = std::to_string(100 * (j + 1));
        lines.push_back("-100 " + y1 + " -100 " + y2 + " " + std::to_string(kQvStripLeft));
        lines.push_back("100 " + y1 + " 100 " + y2 + " " + std::to_string(kQvStripRight));
    }
    lines.emplace_back("return");
    lines.emplace_back("qvar");
    lines.emplace_back("poly 4STRIP");
    lines.emplace_back("resi");
    for (int j = -5; j <= 5; ++j) {
        for (const int x : {-80, -40, 0, 40, 80}) {
            lines.push_back(std::to_string(x) + " " + std::to_string(110 * j) + " " +
                            std::to_string(kQvStripC) + " " + std::to_string(kQvStripHstar));
        }
    }
    lines.emplace_back("return");
    lines.emplace_back("iterate 0.00001 6");
    const auto r = run(lines);
    ASSERT_THAT(r.text, Not(HasSubstr("+++")));
    const double lambda = std::sqrt(kQvStripT * kQvStripC);
    const double a = kQvStripRight - kQvStripHstar;
    const double b = kQvStripLeft - kQvStripHstar;
    for (const double x : {-60.0, -20.0, 0.0, 30.0, 70.0}) {
        const double expected = (a * std::sinh((x + kQvStripW / 2) / lambda) -
                                 b * std::sinh((x - kQvStripW / 2) / lambda)) /
                                std::sinh(kQvStripW / lambda);
        EXPECT_TRUE(
            near("head above h*" + at({x, 0}), mnhead(1, {x, 0}) - kQvStripHstar, expected, 0.03));
    }
}

// Measured heads taken from a solved model with known resistances: a parameter-estimation
// polygon at the same place reproduces them.
TEST_F(VarelEquations, ParameterEstimationReproducesMeasuredHeads) {
    const std::vector<std::string> known =
        qvEqAquifer(20.0) +
        std::vector<std::string>{"qvar",         "poly 1SQ",     "resi",   "20 20 100 25",
                                 "80 30 100 25", "50 80 100 25", "return", "iterate 0.000001 6"};
    ASSERT_THAT(run(known).text, Not(HasSubstr("+++")));
    const Complex measured[] = {{30, 30}, {70, 40}, {50, 70}, {40, 55}};
    std::vector<double> heads;
    for (const Complex z : measured) heads.push_back(mnhead(1, z));

    ElementTest::TearDown();
    SetUp();
    // The measured heads are those of layer 1: LAYE names it the estimation layer, which a run
    // keeps from the last LAYE typed.
    std::vector<std::string> lines =
        qvEqAquifer(20.0) + std::vector<std::string>{"qvar",     "laye 1",   "pare on",
                                                     "poly 1SQ", "resi",     "20 20 25",
                                                     "80 30 25", "50 80 25", "extr"};
    for (std::size_t i = 0; i < heads.size(); ++i) {
        lines.push_back(std::to_string(measured[i].real()) + " " +
                        std::to_string(measured[i].imag()) + " " + std::to_string(heads[i]));
    }
    lines.insert(lines.end(), {"pare off", "return", "iterate 0.000001 6"});
    const auto r = run(lines);
    ASSERT_THAT(r.text, Not(HasSubstr("+++")));
    ASSERT_EQ(qvgetpaaux(1), 4);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        EXPECT_TRUE(near("head" + at(measured[i]), mnhead(1, measured[i]), heads[i], 1e-5));
    }
}

// One time step of a phreatic storage polygon far larger than the step's reach, with a given
// extraction R and specific yield S and no other flow: the head falls by R dt / S, and the two
// storage columns of CHECK CONTROL (rate of change of head, net extraction over specific yield)
// agree.
TEST_F(VarelEquations, StorageStepLowersTheHeadByExtractionOverYield) {
    constexpr double kQvStorRate = 0.001;
    constexpr double kQvStorYield = 0.2;
    constexpr double kQvStorStep = 0.5;
    pushPolygon(rectangle(-2000, -2000, 2000, 2000), "5BIG");
    // An earlier model left strengths in the front end's store at the numbers this model takes:
    // the new polygon and points start from none all the same.
    for (int p = 1; p <= 4; ++p) lfqvputstrength(p, 0.37);
    lfqvputcontstrength(1, -0.5);
    std::vector<std::string> lines{"aquifer",   "perm 10",     "thic 20", "base 0", "return",
                                   "reference", "-30000 0 15", "return",  "nste 1", "tste 0.5",
                                   "qvar",      "poly 5BIG",   "stor"};
    for (const char* point : {"-1000 -1000", "1000 -1000", "0 1000", "0 0"}) {
        lines.emplace_back(point);
        lines.insert(lines.end(), 2, "0.2 0.001");
    }
    lines.emplace_back("return");
    ASSERT_THAT(run(lines).text, Not(HasSubstr("+++")));
    ASSERT_THAT(run({"iterate 0.0001 5"}).text, Not(HasSubstr("+++")));
    const double before = mnhead(1, {0, 0});
    const auto r = run({"tsol 0.0001 6"});
    EXPECT_THAT(r.text, HasSubstr("transient storage elements :\n"
                                  "(diff in head/eq. resistance-(storage-given extr)="));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_TRUE(near("head change", mnhead(1, {0, 0}) - before,
                     -kQvStorRate * kQvStorStep / kQvStorYield, 0.01));
    const std::string report = run({"check", "cont", "return"}).text;
    const std::size_t at = report.find("EXTRACTION/SPYIELD\n");
    ASSERT_NE(at, std::string::npos);
    std::size_t line = at + std::string("EXTRACTION/SPYIELD\n").size();
    for (int i = 0; i < 4; ++i) {
        const double rate = std::stod(report.substr(line + 26, 13));
        const double extraction = std::stod(report.substr(line + 39, 13));
        EXPECT_TRUE(near("storage columns", rate, extraction, 1e-3));
        EXPECT_TRUE(near("rate of change", rate, -kQvStorRate / kQvStorYield, 0.01));
        line = report.find('\n', line) + 1;
    }
}

// A parameter-estimation polygon without measured points has no rows for its unknowns.
TEST_F(VarelEquations, EstimationPolygonWithoutMeasuredPointsIsUnderspecified) {
    const auto r =
        run(qvEqAquifer(20.0) + std::vector<std::string>{"qvar", "pare on", "poly 1SQ", "resi",
                                                         "20 20 25", "80 30 25", "pare off",
                                                         "return", "iterate 0.001 5"});
    EXPECT_THAT(r.text, HasSubstr("+++THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED+++"));
    EXPECT_THAT(r.text, Not(HasSubstr("resistance qv-elements with given head:")));
}

// A solution with good factors, then the reference head is lowered to the base: the aquifer has no
// saturated thickness at the point, so its head factor is 0.
TEST_F(VarelEquations, AHeadFactorThatIsNotPositiveStopsTheSolution) {
    const auto good =
        run(qvEqAquifer(8.0) + std::vector<std::string>{"qvar", "poly 1SQ", "resi", "50 50 100 9",
                                                        "return", "iterate 0.00001 5"});
    ASSERT_THAT(good.text, Not(HasSubstr("+++")));
    const double solved = qvgetcontstrength(1);
    ASSERT_NE(solved, 0.0);
    run({"reference", "-3000 0 0", "return", "qvar", "poly 2EAST", "resi", "250 50 100 0",
         "return"});
    const double before = qvgetcontstrength(2);
    const auto r = run({"iterate 0.001 5"});
    EXPECT_THAT(r.text, HasSubstr("+++Error constructing equations for varel elements; rho=0+++"));
    EXPECT_EQ(qvgetcontstrength(1), solved);
    EXPECT_EQ(qvgetcontstrength(2), before);
    EXPECT_THAT(r.text, Not(HasSubstr("resistance qv-elements with given head:")));
    EXPECT_THAT(r.text, Not(HasSubstr("ITERATION    2")));
}

// Density switched on through its menu after a solution: the next ITERATE solves with the density
// terms, and the point's condition holds with the head at the aquifer top and the weight of the
// water in its resistance layer. The heads lie below the top (10): the head factor must be the
// density forms' kH, a saturated thickness would keep the iteration off the condition.
TEST_F(VarelEquations, AVarelInALayerWithVariableDensitySolvesWithTheDensityTerms) {
    const auto good =
        run(qvEqAquifer(8.0) + std::vector<std::string>{"qvar", "poly 1SQ", "resi", "50 50 100 9",
                                                        "return", "iterate 0.00001 5"});
    ASSERT_THAT(good.text, Not(HasSubstr("+++")));
    const double solved = qvgetcontstrength(1);
    run({"vden", "dens 1020", "inpu", "0 0 5", "500 0 5 1000", "susp"});
    ASSERT_THAT(run({"vden", "return"}).text, HasSubstr("solving for density distribution"));
    ASSERT_TRUE(isTrue(lfvqactive(1)));
    const auto r = run({"iterate 0.00001 8"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_THAT(r.text, HasSubstr("resistance qv-elements with given head:"));
    EXPECT_NE(qvgetcontstrength(1), solved);
    const Complex z(50.0, 50.0);
    const double top = 10.0;
    const double delta = 0.5 * vqreldensity(1, z.real(), z.imag(), top) * qvgetthickness(1);
    EXPECT_NE(delta, 0.0);
    EXPECT_TRUE(near("condition with density", (mnheadatz(1, z, top) - 9.0 - delta) / 100.0,
                     qvEqLeakage(1, 1, z), 1e-6, 1e-6));
}

}  // namespace
}  // namespace zyfon::test
