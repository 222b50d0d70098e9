// Head-dependent area sinks in layers with variable density. Their conditions compare fresh-water
// heads at the face the resistance layer lies on and carry the weight of the water inside it:
//   top of L:      h(L, top) - hs - R(top) d/2 = c q
//   bottom of L:   hs - h(L, base) - R(base) d/2 = c q
//   leaky below s: h(s+1, top) - h(s, base) - (R(s, base) + R(s+1, top)) (base - top)/2 = c sigma
// The heads are computed here from the solved potential and the density representation's own
// integrals, the relative densities R straight from the representation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_equations.h"
#include "engine/elements/areasink/areasink_record.h"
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

class AreaSinkDensity : public ElementTest {
  protected:
    // The resistance elements entered here made their thicknesses the area-sink menu's
    // defaults of their boundaries.
    void TearDown() override {
        vqreset();
        restoreAreaSinkDefaults();
        ElementTest::TearDown();
    }
};

// Layer 1: k 5, base 20, thickness 10; layer 2: k 10, base 0, thickness 15; both confined.
struct ArDensityLayer {
    double k;
    double base;
    double thickness;
};
constexpr ArDensityLayer kArDensityLayers[] = {
    {0.0, 0.0, 0.0}, {5.0, 20.0, 10.0}, {10.0, 0.0, 15.0}};

std::vector<std::string> arDensityAquifer() {
    return {"aquifer",   "layer 1", "perm 5",     "thic 10",    "base 20",
            "layer 2",   "perm 10", "thic 15",    "base 0",     "return",
            "reference", "layer 1", "-3000 0 40", "-3000 0 35", "return"};
}

// A resistance element on the top of layer 1 (c 100, head 42, resistance layer 4 thick), a leaky
// element between the layers (c 200) and a multi-resistance element on the bottom of layer 2
// (above its separating head 5: c 40, head 30; 3 thick).
std::vector<std::string> arDensityElements() {
    return {"arel",
            "layer 1",
            "top",
            "resi",
            "0 0 100 0 100 100 0 100 100 42 4 [r1]",
            "leak",
            "-50 -300 50 -300 50 -200 -50 -200 200 [l1]",
            "layer 2",
            "bott",
            "mres",
            "300 0 400 0 400 100 300 100 80 40 5 9 30 3 [m1]",
            "return"};
}

double arFaceHead(int layer, Complex z, double elevation) {
    const ArDensityLayer& p = kArDensityLayers[layer];
    return densityFaceHead(layer, z, elevation, p.k, p.thickness, p.base);
}

double arTop(int layer) {
    return kArDensityLayers[layer].base + kArDensityLayers[layer].thickness;
}

double arRelative(int layer, Complex z, double elevation) {
    return isTrue(lfvqactive(layer)) ? vqreldensity(layer, z.real(), z.imag(), elevation) : 0.0;
}

// The value after the last occurrence of a two-line accuracy report.
double arLastMeasure(const std::string& text, const std::string& title) {
    const std::string label = title + "\n(DIFF IN HEAD/RESISTANCE-LEAKAGE)/AVERAGE LEAKAGE=";
    const std::size_t at = text.rfind(label);
    if (at == std::string::npos) return -1.0;
    return std::strtod(text.substr(at + label.size(), 13).c_str(), nullptr);
}

// Every combination of the two layers with density on solves to the three conditions with the
// density terms, reports accuracy measures of rounding size, and CHECK CONTROL shows FIDIF with
// the correction under the density heading and equal to LEAK*RESIS.
TEST_F(AreaSinkDensity, ConditionsHoldWithTheDensityTerms) {
    struct Case {
        bool upper;
        bool lower;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string("density in layer 1: ") + (c.upper ? "on" : "off") +
                     ", layer 2: " + (c.lower ? "on" : "off"));
        resetModel();
        clearElements();
        vqreset();
        run(arDensityAquifer());
        if (c.upper) {
            ASSERT_TRUE(densityLayerOn(1, 0.025, {40.0, -60.0}, 24.0, 3e-4));
        }
        if (c.lower) {
            ASSERT_TRUE(densityLayerOn(2, 0.03, {250.0, 30.0}, 6.0, -2e-4));
        }
        run(arDensityElements());
        ASSERT_EQ(QvAr.nar, 3);
        const auto r = run({"iterate 0.001 8"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++")));
        for (const char* title :
             {"RESISTANCE ELEMENTS WITH GIVEN HEAD:", "MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD:",
              "LEAKY ELEMENTS :"}) {
            const double measure = arLastMeasure(r.text, title);
            EXPECT_GE(measure, 0.0) << title;
            // Single-precision rounding of heads near 40 against head differences near 2.
            EXPECT_LT(measure, 5e-4) << title;
        }

        // Resistance element on the top of layer 1.
        const Complex z1(QvAr.arzc[1]);
        const double delta1 = 0.5 * arRelative(1, z1, arTop(1)) * 4.0;
        const double q1 = mnleakagesp(1, 1, ComplexF(z1), 0.0f);
        EXPECT_TRUE(near("top condition", (arFaceHead(1, z1, arTop(1)) - 42.0 - delta1) / 100.0, q1,
                         1e-3, 1e-4));
        EXPECT_TRUE(near("leakage is the strength", q1, QvAr.arsigma[1], 1e-5, 1e-6));

        // Leaky element: the base of layer 1 against the top of layer 2.
        const Complex z2(QvAr.arzc[2]);
        const double delta2 =
            0.5 * (arRelative(1, z2, 20.0) + arRelative(2, z2, 15.0)) * (20.0 - 15.0);
        EXPECT_TRUE(near("leaky condition",
                         (arFaceHead(2, z2, 15.0) - arFaceHead(1, z2, 20.0) - delta2) / 200.0,
                         QvAr.arsigma[2], 1e-3, 1e-4));

        // Multi-resistance element on the bottom of layer 2, above its separating head.
        const Complex z3(QvAr.arzc[3]);
        const double h3 = arFaceHead(2, z3, 0.0);
        ASSERT_GT(h3, 5.0);
        const double delta3 = 0.5 * arRelative(2, z3, 0.0) * 3.0;
        EXPECT_TRUE(near("bottom condition", (30.0 - h3 - delta3) / 40.0,
                         mnleakagesp(2, 3, ComplexF(z3), 0.0f), 1e-3, 1e-4));

        const auto check = run({"check", "control", "return"});
        const std::string densityColumns =
            "   XCONTROL     YCONTROL FIDIFDENSCOR  LEAK*RESIS   LEAK";
        const std::string plainColumns = "   XCONTROL     YCONTROL     FIDIF     LEAK*RESIS   LEAK";
        EXPECT_THAT(check.text,
                    HasSubstr("RESISTIVITY ELEMENTS WITH GIVEN HEAD  LAYER=    1 BOUNDARY= TOP\n" +
                              (c.upper ? densityColumns : plainColumns) + "\n"));
        EXPECT_THAT(check.text, HasSubstr("LEAKY ELEMENTS;  LAYER=    1 BOUNDARY= BOTTOM\n" +
                                          densityColumns + "\n"));
        EXPECT_THAT(check.text, HasSubstr("MULTI-RESISTANCE ELEMENTS WITH GIVEN HEAD  LAYER=    2 "
                                          "BOUNDARY= BOTTOM\n" +
                                          (c.lower ? densityColumns : plainColumns) + "\n"));
        EXPECT_EQ(expectFidifIsTheProduct(check.text, " [", 1e-3, 1e-5), 3);
    }
}

// With density the head factor takes the head from the potential even outside an iteration (where
// it would otherwise take the given head): at the face opposite a resistance element, and at the
// boundary itself for a leaky element.
TEST_F(AreaSinkDensity, HeadFactorTakesTheHeadAtTheFaceFromThePotential) {
    run(arDensityAquifer());
    ASSERT_TRUE(densityLayerOn(1, 0.025, {40.0, -60.0}, 24.0, 3e-4));
    ASSERT_TRUE(densityLayerOn(2, 0.03, {250.0, 30.0}, 6.0, -2e-4));
    run(arDensityElements());
    ASSERT_EQ(QvAr.nar, 3);
    ASSERT_THAT(run({"iterate 0.00001 8"}).text, Not(HasSubstr("+++")));
    QvAr.ariterate = kFalse;
    const Complex z1(QvAr.arzc[1]);
    EXPECT_FLOAT_EQ(arheadfactor(1, 1, 2, 2), 50.0f);
    EXPECT_TRUE(near("top element: head at the base", QvAr.arheadlast[1][0],
                     arFaceHead(1, z1, 20.0), 1e-6));
    EXPECT_FLOAT_EQ(arheadfactor(1, 1, 2, 1), 50.0f);
    EXPECT_TRUE(near("head at the top", QvAr.arheadlast[1][0], arFaceHead(1, z1, 30.0), 1e-6));
    const Complex z2(QvAr.arzc[2]);
    EXPECT_FLOAT_EQ(arheadfactor(2, 2, 4, 2), 150.0f);
    EXPECT_FLOAT_EQ(arheadfactor(1, 2, 4, 1), 50.0f);
    EXPECT_TRUE(
        near("leaky: base of layer 1", QvAr.arheadlast[2][0], arFaceHead(1, z2, 20.0), 1e-6));
    EXPECT_TRUE(
        near("leaky: top of layer 2", QvAr.arheadlast[2][1], arFaceHead(2, z2, 15.0), 1e-6));
}

// A layer whose heads lie below its top: the density forms still take the whole thickness, so
// the condition at the element's face holds after every solution of an iteration (a head factor
// from the saturated thickness would leave the linearised head off the head at the face).
TEST_F(AreaSinkDensity, HeadsBelowTheTopMeetTheConditionAtTheFace) {
    run({"aquifer", "perm 5", "thic 10", "base 0", "return", "reference", "-3000 0 6", "return"});
    ASSERT_TRUE(densityLayerOn(1, 0.025, {40.0, -60.0}, 4.0, 3e-4));
    run({"arel", "top", "resi", "0 0 100 0 100 100 0 100 100 5 2", "return"});
    // Five solutions of one each, each linearised about the heads of the one before.
    const auto r = run(std::vector<std::string>(5, "iterate 0 1"));
    EXPECT_THAT(r.text, HasSubstr("ITERATION    5"));
    EXPECT_LT(arLastMeasure(r.text, "RESISTANCE ELEMENTS WITH GIVEN HEAD:"), 1e-4);
    const Complex z(QvAr.arzc[1]);
    const double h = densityFaceHead(1, z, 10.0, 5.0, 10.0, 0.0);
    ASSERT_LT(h, 10.0);
    const double delta = 0.5 * vqreldensity(1, z.real(), z.imag(), 10.0) * 2.0;
    EXPECT_TRUE(near("top condition", (h - 5.0 - delta) / 100.0,
                     mnleakagesp(1, 1, ComplexF(z), 0.0f), 1e-3, 1e-4));
}

}  // namespace
}  // namespace zyfon::test
