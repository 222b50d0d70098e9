// Head-dependent varels in layers with variable density. Their conditions compare fresh-water
// heads at the face the resistance layer lies on and carry the weight of the water inside it:
//   top of L:      h(L, top) - H - R(top) d/2 = c q
//   bottom of L:   H - h(L, base) - R(base) d/2 = c q
//   leaky below s: h(s+1, top) - h(s, base) - (R(s, base) + R(s+1, top)) (base - top)/2 = c q
// q the total leakage there (for leaky points the mean of both sides). The heads are computed
// here from the solved potential and the density representation's own integrals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bridge/varel_stubs.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/density_layers.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class VarelDensity : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        vqreset();
        pushPolygon(rectangle(0, 0, 100, 100), "1TOP");
        pushPolygon(rectangle(200, 0, 300, 100), "2BOT");
        pushPolygon(rectangle(0, 200, 100, 300), "3LEAK");
    }
    void TearDown() override {
        vqreset();
        ElementTest::TearDown();
    }
};

// The layers of twoLayerAquifer: k, base, thickness; both confined at heads 55 and 52.
struct QvDensityLayer {
    double k;
    double base;
    double thickness;
};
constexpr QvDensityLayer kQvDensityLayers[] = {
    {0.0, 0.0, 0.0}, {10.0, 30.0, 20.0}, {25.0, 0.0, 25.0}};

double qvFaceHead(int layer, Complex z, double elevation) {
    const QvDensityLayer& p = kQvDensityLayers[layer];
    return densityFaceHead(layer, z, elevation, p.k, p.thickness, p.base);
}

double qvRelative(int layer, Complex z, double elevation) {
    return isTrue(lfvqactive(layer)) ? vqreldensity(layer, z.real(), z.imag(), elevation) : 0.0;
}

double qvTotalLeakage(int layer, int boundary, Complex z) {
    double spare = 0.0;
    return mnleakage(layer, boundary, z, spare);
}

// Resistance points on the top of layer 1 (resistance layer 4 thick), on the bottom of layer 2
// (3 thick), and leaky points between the layers.
std::vector<std::string> qvDensityPoints() {
    return {"qvar",
            "laye 1",
            "top",
            "poly 1TOP",
            "resi",
            "20 20 100 57 4 [t1]",
            "80 30 100 56 4 [t2]",
            "50 80 200 58 4 [t3]",
            "laye 2",
            "bott",
            "poly 2BOT",
            "resi",
            "220 20 100 48 3 [b1]",
            "280 70 150 49 3 [b2]",
            "laye 1",
            "bott",
            "poly 3LEAK",
            "leak",
            "20 220 200 0.3 [l1]",
            "80 230 200 0.3 [l2]",
            "50 280 300 0.3 [l3]",
            "return"};
}

// The value after the last occurrence of a two-line accuracy report (exponent letter D).
double qvLastMeasure(
    const std::string& text, const std::string& title,
    const std::string& measure = "(diff in head/resistance-leakage)/average leakage=") {
    const std::string label = title + "\n" + measure;
    const std::size_t at = text.rfind(label);
    if (at == std::string::npos) return -1.0;
    std::string value = text.substr(at + label.size(), 13);
    std::replace(value.begin(), value.end(), 'D', 'E');
    return std::strtod(value.c_str(), nullptr);
}

TEST_F(VarelDensity, ConditionsHoldWithTheDensityTerms) {
    struct Case {
        bool upper;
        bool lower;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string("density in layer 1: ") + (c.upper ? "on" : "off") +
                     ", layer 2: " + (c.lower ? "on" : "off"));
        TearDown();
        SetUp();
        run(twoLayerAquifer(55.0, 52.0));
        if (c.upper) {
            ASSERT_TRUE(densityLayerOn(1, 0.025, {60.0, 150.0}, 40.0, 3e-4));
        }
        if (c.lower) {
            ASSERT_TRUE(densityLayerOn(2, 0.03, {150.0, 60.0}, 10.0, -2e-4));
        }
        run(qvDensityPoints());
        ASSERT_EQ(qvgetnunknown(), 8);
        const auto r = run({"iterate 0.000001 8"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++")));
        for (const char* title : {"resistance qv-elements with given head:", "leaky elements :"}) {
            const double measure = qvLastMeasure(r.text, title);
            EXPECT_GE(measure, 0.0) << title;
            EXPECT_LT(measure, 1e-6) << title;
        }

        for (int i = 1; i <= qvgetnptrr(1, 1); ++i) {
            const int p = qvgetjqvptrr(i, 1, 1);
            const Complex z = qvgetpos(p);
            const double delta = 0.5 * qvRelative(1, z, 50.0) * 4.0;
            const double q = qvTotalLeakage(1, 1, z);
            EXPECT_NE(q, 0.0);
            EXPECT_TRUE(near("top condition" + at(z),
                             (qvFaceHead(1, z, 50.0) - qvgethead(p, 1) - delta) / qvgetres(p, 1), q,
                             1e-6, 1e-6));
        }
        for (int i = 1; i <= qvgetnptrr(2, 2); ++i) {
            const int p = qvgetjqvptrr(i, 2, 2);
            const Complex z = qvgetpos(p);
            const double delta = 0.5 * qvRelative(2, z, 0.0) * 3.0;
            const double q = qvTotalLeakage(2, 3, z);
            EXPECT_NE(q, 0.0);
            EXPECT_TRUE(near("bottom condition" + at(z),
                             (qvgethead(p, 1) - qvFaceHead(2, z, 0.0) - delta) / qvgetres(p, 1), q,
                             1e-6, 1e-6));
        }
        ASSERT_EQ(qvgetnptrl(1), 3);
        for (int i = 1; i <= qvgetnptrl(1); ++i) {
            const int p = qvgetjqvptrl(i, 1);
            const Complex z = qvgetpos(p);
            const double delta = 0.5 * (qvRelative(1, z, 30.0) + qvRelative(2, z, 25.0)) * 5.0;
            const double q = (qvTotalLeakage(1, 2, z) + qvTotalLeakage(2, 2, z)) / 2.0;
            EXPECT_NE(q, 0.0);
            EXPECT_TRUE(
                near("leaky condition" + at(z),
                     (qvFaceHead(2, z, 25.0) - qvFaceHead(1, z, 30.0) - delta) / qvgetres(p, 1), q,
                     1e-6, 1e-6));
        }

        const auto check = run({"check", "control", "return"});
        const std::string densityColumns =
            "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK\n";
        const std::string plainColumns =
            "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK\n";
        EXPECT_THAT(check.text, HasSubstr("RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    1 "
                                          "BOUNDARY= top\n" +
                                          (c.upper ? densityColumns : plainColumns)));
        EXPECT_THAT(check.text, HasSubstr("RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    2 "
                                          "BOUNDARY= bottom\n" +
                                          (c.lower ? densityColumns : plainColumns)));
        EXPECT_THAT(check.text,
                    HasSubstr("LEAKY ELEMENTS;  LAYER=    1 BOUNDARY= bottom\n" + densityColumns));
        EXPECT_EQ(expectFidifIsTheProduct(check.text, " [", 1e-4, 1e-6), 8);
    }
}

// Multi-resistance points take their resistance c and head H from the aquitard's multi-resistance
// data at the point; the weight of the water in their resistance layer enters as for resistance
// points. Points on the top of layer 1 (2 thick) and on the bottom of layer 2 (3 thick), both
// layers with density.
TEST_F(VarelDensity, MultiResistancePointsCarryTheDensityTerms) {
    run(twoLayerAquifer(55.0, 52.0));
    ASSERT_TRUE(densityLayerOn(1, 0.025, {60.0, 150.0}, 40.0, 3e-4));
    ASSERT_TRUE(densityLayerOn(2, 0.03, {150.0, 60.0}, 10.0, -2e-4));
    run({"atar",   "laye 1", "top",  "poly 1TOP", "mres",   "50 50", "120 0",     "retu",
         "mfhe",   "50 50",  "57 0", "retu",      "laye 2", "bott",  "poly 2BOT", "mres",
         "250 50", "90 0",   "retu", "mfhe",      "250 50", "48 0",  "retu",      "return"});
    run({"qvar", "laye 1", "top", "poly 1TOP", "mres", "20 20 2 [mt1]", "80 30 2 [mt2]",
         "50 80 2 [mt3]", "laye 2", "bott", "poly 2BOT", "mres", "220 20 3 [mb1]", "280 70 3 [mb2]",
         "return"});
    ASSERT_EQ(qvgetnptrmr(1, 1), 3);
    ASSERT_EQ(qvgetnptrmr(2, 2), 2);
    const auto r = run({"iterate 0.000001 8"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    const double measure = qvLastMeasure(r.text, "multi-resistance qv-elements with given head:");
    EXPECT_GE(measure, 0.0);
    EXPECT_LT(measure, 1e-6);

    struct Face {
        int layer;
        int side;
        double elevation;
        double thickness;
        double given;
        double resistance;
    };
    for (const Face f : {Face{1, 1, 50.0, 2.0, 57.0, 120.0}, Face{2, 2, 0.0, 3.0, 48.0, 90.0}}) {
        const int face = f.layer + f.side - 1;
        for (int i = 1; i <= qvgetnptrmr(f.layer, f.side); ++i) {
            const int p = qvgetjqvptrmr(i, f.layer, f.side);
            const Complex z = qvgetpos(p);
            const double c = atmresistivity(f.layer, face, z, 0.0f);
            const double given = atmreshead(f.layer, face, z, 0.0f);
            EXPECT_NEAR(c, f.resistance, 1e-9 * f.resistance);
            EXPECT_NEAR(given, f.given, 1e-9 * f.given);
            const double delta = 0.5 * qvRelative(f.layer, z, f.elevation) * f.thickness;
            EXPECT_NE(delta, 0.0);
            const double h = qvFaceHead(f.layer, z, f.elevation);
            const double dh = f.side == 1 ? h - given : given - h;
            const double q = qvTotalLeakage(f.layer, face, z);
            EXPECT_NE(q, 0.0);
            EXPECT_TRUE(
                near("multi-resistance condition" + at(z), (dh - delta) / c, q, 1e-6, 1e-6));
        }
    }

    const auto check = run({"check", "control", "return"});
    const std::string densityColumns = "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK\n";
    EXPECT_THAT(check.text, HasSubstr("MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER=    1 "
                                      "BOUNDARY= top\n" +
                                      densityColumns));
    EXPECT_THAT(check.text, HasSubstr("MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER=    2 "
                                      "BOUNDARY= bottom\n" +
                                      densityColumns));
    EXPECT_EQ(expectFidifIsTheProduct(check.text, " [m", 1e-4, 1e-6), 5);
}

// A storage step in a layer with density: the head is taken at the layer top, recorded for the
// step as that head, and drops by extraction times step over specific yield (the density terms do
// not change in time). The storage passes of CHECK CONTROL end at the layer with density.
TEST_F(VarelDensity, StorageStepInALayerWithDensity) {
    constexpr double kQvDensRate = 0.001;
    constexpr double kQvDensYield = 0.2;
    constexpr double kQvDensStep = 0.5;
    pushPolygon(rectangle(-2000, -2000, 2000, 2000), "5BIG");
    run({"aquifer", "perm 10", "thic 20", "base 0", "return", "reference", "-30000 0 25",
         "return"});
    // The radial term grows with the distance: a small coefficient keeps the density near E as far
    // as the reference point.
    ASSERT_TRUE(densityLayerOn(1, 0.02, {300.0, 200.0}, 10.0, 2e-7));
    std::vector<std::string> lines{"nste 1", "tste 0.5", "qvar", "poly 5BIG", "stor"};
    for (const char* point : {"-1000 -1000", "1000 -1000", "0 1000", "0 0"}) {
        lines.emplace_back(point);
        lines.insert(lines.end(), 2, "0.2 0.001");
    }
    lines.emplace_back("return");
    ASSERT_THAT(run(lines).text, Not(HasSubstr("+++")));
    for (int p = 1; p <= qvgetnel(); ++p) lfqvputstrength(p, 0.0);
    lfqvputcontstrength(1, 0.0);
    ASSERT_THAT(run({"iterate 0.0001 5"}).text, Not(HasSubstr("+++")));
    const Complex z(0.0, 0.0);
    const double before = densityFaceHead(1, z, 20.0, 10.0, 20.0, 0.0);
    const auto r = run({"tsol 0.001 6"});
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_LT(qvLastMeasure(r.text, "transient storage elements :",
                            "(diff in head/eq. resistance-(storage-given extr)="),
              1e-3);
    const double after = densityFaceHead(1, z, 20.0, 10.0, 20.0, 0.0);
    EXPECT_TRUE(near("head change at the top", after - before,
                     -kQvDensRate * kQvDensStep / kQvDensYield, 0.01));
    const int g = QvQv.storentries[1][4];
    ASSERT_EQ(qvgetpos(QvQv.storpoints[1][4]), z);
    EXPECT_TRUE(near("recorded head", QvQv.storhead[static_cast<std::size_t>(g)][2], after, 1e-9));
    const std::string report = run({"check", "cont", "return"}).text;
    EXPECT_THAT(report, HasSubstr("CONTROL POINTS FOR VAREL ELEMENTS"));
    EXPECT_THAT(report, Not(HasSubstr("TRANSIENT ELEMENTS:")));
}

// Heads below the layer top: the density forms still take the whole thickness, so the conditions
// at the face hold after every solution of an iteration (a head factor from the saturated
// thickness would leave the linearised heads off the heads at the face).
TEST_F(VarelDensity, HeadsBelowTheTopMeetTheConditionsAtTheFace) {
    run({"aquifer", "perm 10", "thic 10", "base 0", "return", "reference", "-3000 0 7", "return"});
    ASSERT_TRUE(densityLayerOn(1, 0.025, {60.0, 150.0}, 4.0, 3e-5));
    run({"qvar", "laye 1", "top", "poly 1TOP", "resi", "20 20 100 6 2", "80 30 100 5.5 2",
         "50 80 200 6.5 2", "return"});
    // Five solutions of one each, each linearised about the heads of the one before.
    const auto r = run(std::vector<std::string>(5, "iterate 0 1"));
    EXPECT_THAT(r.text, HasSubstr("ITERATION    5"));
    EXPECT_LT(qvLastMeasure(r.text, "resistance qv-elements with given head:"), 1e-6);
    ASSERT_EQ(qvgetnptrr(1, 1), 3);
    for (int i = 1; i <= 3; ++i) {
        const int p = qvgetjqvptrr(i, 1, 1);
        const Complex z = qvgetpos(p);
        const double h = densityFaceHead(1, z, 10.0, 10.0, 10.0, 0.0);
        ASSERT_LT(h, 10.0);
        const double delta = 0.5 * vqreldensity(1, z.real(), z.imag(), 10.0) * 2.0;
        EXPECT_TRUE(near("top condition" + at(z), (h - qvgethead(p, 1) - delta) / qvgetres(p, 1),
                         qvTotalLeakage(1, 1, z), 1e-6, 1e-6));
    }
}

}  // namespace
}  // namespace zyfon::test
