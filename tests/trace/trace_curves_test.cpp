// Passage near curvilinear elements: the straightened coordinate of straight and arc elements,
// widths and porosities along an element, pathlines across and into elements of the list in the
// uniform flow of the test model, the curvilinear gatherer and the trace check's listing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/model/dispatchers.h"
#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_curves.h"
#include "engine/trace/trace_velocity.h"
#include "frontend/curvilinear_store.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Arc of the geometry tests: chord (-10, 0) -> (10, 0), G = 0.3i. A chord-local point X + iY lies
// on it where Im(Z + G(Z^2 - 1)) = Y + 0.3(X^2 - Y^2 - 1) = 0, the root below 1 of
// 0.3 Y^2 - Y + 0.3(1 - X^2) = 0; its bulge is Y(0) = 1/3.
constexpr float kCurveArcG = 0.3f;
double arcOffset(double x) {
    const double c = kCurveArcG * (1.0 - x * x);
    return (1.0 - std::sqrt(1.0 - 4.0 * kCurveArcG * c)) / (2.0 * kCurveArcG);
}

struct CurveEntry {
    ComplexF za, zb;
    int kind = kTracePermeable;
    std::array<float, 3> width{}, porosity{};
    float g = 0.0f;  // imaginary G of an arc; 0 for a straight element
};

// Writes an entry into the curvilinear list, as the gatherer would, in layer 1.
int addCurveEntry(const CurveEntry& e) {
    TraceCurveList& c = QvTr.curves;
    const auto i = static_cast<std::size_t>(++c.ncurvel);
    c.curvx1[i] = e.za.real();
    c.curvy1[i] = e.za.imag();
    c.curvx2[i] = e.zb.real();
    c.curvy2[i] = e.zb.imag();
    c.curvkind[i] = e.kind;
    c.curvlayer[i] = 1;
    const ComplexF d = e.zb - e.za;
    c.curvlength[i] = std::abs(d);
    c.curvslope[i] = std::atan2(d.imag(), d.real());
    c.curvshape[i] = e.g == 0.0f ? kTraceCurveStraight : kTraceCurveArc;
    c.curvbigg[i] = ComplexF(0.0f, e.g);
    c.curvmaxy[i] = e.g == 0.0f ? 0.0f : static_cast<float>(arcOffset(0.0));
    c.curvendslope[i] = {0.0f, c.curvslope[i], c.curvslope[i]};
    for (std::size_t k = 0; k < 3; ++k) {
        c.curvwidth[i][k + 1] = e.width[k];
        c.curvporosity[i][k + 1] = e.porosity[k];
    }
    trpassagereset();
    return c.ncurvel;
}

class CurvePassage : public TraceTest {
  protected:
    void TearDown() override {
        TraceTest::TearDown();
        frontend::cuStorage().clear();
    }
    // The test model without a well, the lists filled (no curvilinear strings), then `e`.
    static int modelWith(const CurveEntry& e) {
        buildModel(false);
        fillLists();
        return addCurveEntry(e);
    }
    // Steps a pathline from (x, y, 10) until a check stops it; the end state and code.
    static PathState follow(float x, float y, std::int32_t& code) {
        PathState p{x, y, 10.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        trscalesteps();
        trpassagereset();
        Logical stop = kFalse;
        code = kStepNothing;
        for (int step = 0; step < 2000 && !isTrue(stop); ++step) {
            trstep(toLogical(step == 0), p, stop, code);
        }
        return p;
    }
};

TEST_F(CurvePassage, StraightElementLambdaIsItsChordCoordinate) {
    addCurveEntry({.za = {-10.0f, -5.0f}, .zb = {10.0f, 5.0f}});
    for (const ComplexF z : {ComplexF(3.0f, 4.0f), ComplexF(-20.0f, 1.0f), ComplexF(0.5f, -7.0f)}) {
        ComplexF lambda;
        trculambda(lambda, 1, z);
        const ComplexF expected = trchordlocal(z, {-10.0f, -5.0f}, {10.0f, 5.0f});
        EXPECT_NEAR(lambda.real(), expected.real(), 1e-5f);
        EXPECT_NEAR(lambda.imag(), expected.imag(), 1e-5f);
    }
    ComplexF on;
    ComplexF plus;
    ComplexF minus;
    LABTOBZ(1, {0.3f, 0.2f}, 0.1f, on, plus, minus);
    EXPECT_EQ(on, ComplexF(0.3f, 0.0f));
    EXPECT_EQ(plus, ComplexF(0.3f, 0.1f));
    EXPECT_EQ(minus, ComplexF(0.3f, -0.1f));
    // Beyond a node the node itself.
    LABTOBZ(1, {1.5f, 0.0f}, 0.1f, on, plus, minus);
    EXPECT_EQ(on, ComplexF(1.0f, 0.0f));
    EXPECT_EQ(plus, ComplexF(1.0f, 0.1f));
}

TEST_F(CurvePassage, ArcPointsMapBackAndTheAngleFollowsTheArc) {
    addCurveEntry({.za = {-10.0f, 0.0f}, .zb = {10.0f, 0.0f}, .g = kCurveArcG});
    for (const double x : {-0.8, -0.3, 0.0, 0.5, 0.9}) {
        const ComplexF bigZ(static_cast<float>(x), static_cast<float>(arcOffset(x)));
        ComplexF lambda;
        trculambda(lambda, 1, 10.0f * bigZ);
        EXPECT_NEAR(lambda.imag(), 0.0f, 1e-5f) << x;
        ComplexF on;
        ComplexF plus;
        ComplexF minus;
        LABTOBZ(1, {lambda.real(), 0.0f}, 0.05f, on, plus, minus);
        EXPECT_NEAR(on.real(), bigZ.real(), 1e-4f) << x;
        EXPECT_NEAR(on.imag(), bigZ.imag(), 1e-4f) << x;
        // The offset points lie on either side, at lambda +- 0.05i.
        trculambda(lambda, 1, 10.0f * plus);
        EXPECT_NEAR(lambda.imag(), 0.05f, 1e-4f) << x;
        trculambda(lambda, 1, 10.0f * minus);
        EXPECT_NEAR(lambda.imag(), -0.05f, 1e-4f) << x;
        // The direction of the arc: its tangent by a central difference of the offset.
        const double h = 1e-4;
        const double tangent = std::atan2(arcOffset(x + h) - arcOffset(x - h), 2.0 * h);
        EXPECT_NEAR(trcuangle(1, bigZ), tangent, 1e-3) << x;
    }
}

TEST_F(CurvePassage, WidthAndPorosityVaryLinearlyAlongTheElement) {
    modelWith({.za = {-10.0f, 0.0f},
               .zb = {10.0f, 0.0f},
               .width = {2.0f, 4.0f, 8.0f},
               .porosity = {0.1f, 0.2f, 0.4f}});
    struct Case {
        float x;
        float width;
        float porosity;
    };
    for (const Case c : {Case{-15.0f, 2.0f, 0.1f}, Case{-5.0f, 3.0f, 0.15f}, Case{5.0f, 6.0f, 0.3f},
                         Case{25.0f, 8.0f, 0.4f}}) {
        const TracePoint p{c.x, 1.0f, 10.0f};
        EXPECT_NEAR(trcuwidth(1, p), c.width, 1e-5f) << c.x;
        EXPECT_NEAR(trcuporosity(1, p), c.porosity, 1e-6f) << c.x;
    }
    // Distances in element units (half the chord, 10): beside, beyond the end node, and from a
    // point above the aquifer, which is in no layer of the element.
    float d = 0.0f;
    ASSERT_TRUE(isTrue(lftrcurvdist(1, {3.0f, -4.0f, 10.0f}, d)));
    EXPECT_NEAR(d, 0.4f, 1e-6f);
    ASSERT_TRUE(isTrue(lftrcurvdist(1, {16.0f, 8.0f, 10.0f}, d)));
    EXPECT_NEAR(d, 1.0f, 1e-6f);
    EXPECT_FALSE(isTrue(lftrcurvdist(1, {3.0f, -4.0f, 30.0f}, d)));
}

TEST_F(CurvePassage, PoreVelocityInTheBandUsesTheElementPorosity) {
    // Uniform flow q = Q0/H = 0.05 along +x; the element along y at x = 0, width 5, porosity 0.5;
    // a line-free model.
    modelWith({.za = {0.0f, -100.0f},
               .zb = {0.0f, 100.0f},
               .width = {5.0f, 5.0f, 5.0f},
               .porosity = {0.5f, 0.5f, 0.5f}});
    float v[3]{};
    trvelocity(3.0f, 10.0f, 10.0f, v[0], v[1], v[2]);
    EXPECT_NEAR(v[0], 0.05f / 0.5f, 1e-6f);
    trvelocity(8.0f, 10.0f, 10.0f, v[0], v[1], v[2]);
    EXPECT_NEAR(v[0], 0.05f / kTracePorosity, 1e-6f);
    // An element porosity of 0 leaves the aquifer's.
    QvTr.curves.curvporosity[1] = {0.0f, 0.0f, 0.0f, 0.0f};
    trpassagereset();
    trvelocity(3.0f, 10.0f, 10.0f, v[0], v[1], v[2]);
    EXPECT_NEAR(v[0], 0.05f / kTracePorosity, 1e-6f);
}

TEST_F(CurvePassage, PathlineCrossesAPermeableStringInItsTravelTime) {
    // The string along y at x = 0 with width w = 20 and porosity 0.5 across the uniform flow:
    // from x = -100 to x = 100 the particle spends 2w n_e/q in the band and (200 - 2w) n/q
    // outside it, and keeps its y and its elevation (equal base and thickness on both sides).
    // The step that passes the element counts no time: at most one maximum step in the band.
    modelWith({.za = {0.0f, -200.0f},
               .zb = {0.0f, 200.0f},
               .width = {20.0f, 20.0f, 20.0f},
               .porosity = {0.5f, 0.5f, 0.5f}});
    TraceSettings& s = QvTr.settings;
    s.stopdistance = kTrue;
    s.maxdistance = 200.0f;
    s.maxstep = 2.0f;
    s.minstep = 0.5f;
    s.maxstepgiven = s.minstepgiven = kTrue;
    std::int32_t code = 0;
    const PathState end = follow(-100.0f, 30.0f, code);
    EXPECT_EQ(code, kStepDistance);
    EXPECT_NEAR(end.x, 100.0f, 1e-2f);
    EXPECT_NEAR(end.y, 30.0f, 1e-3f);
    EXPECT_NEAR(end.z, 10.0f, 1e-3f);
    const double q = kTraceQ0 / kTraceH;
    const double expected = 2.0 * 20.0 * 0.5 / q + (200.0 - 2.0 * 20.0) * kTracePorosity / q;
    EXPECT_LE(end.t, expected * 1.001);
    EXPECT_GE(end.t, expected - s.maxstep * 0.5 / q);
}

TEST_F(CurvePassage, DrainCapturesTheParticleInItsBand) {
    // A drain string across the flow captures the particle at its band with code 104, on the
    // particle's own streamline y = 30; the next step ends nowhere else.
    modelWith({.za = {0.0f, -200.0f},
               .zb = {0.0f, 200.0f},
               .kind = kTraceDrain,
               .width = {4.0f, 4.0f, 4.0f}});
    std::int32_t code = 0;
    const PathState end = follow(-100.0f, 30.0f, code);
    EXPECT_EQ(code, kStepCurvilinear);
    EXPECT_NEAR(end.y, 30.0f, 1e-3f);
    EXPECT_LE(std::abs(end.x), 4.0f);
    EXPECT_GT(end.x, -4.0f - QvTr.settings.minstep);
    // A start in the band is refused with the element's code.
    std::int32_t startCode = 0;
    EXPECT_TRUE(isTrue(lftrbadstart({1.0f, 30.0f, 10.0f}, 0.0f, 0.0f, 0.0f, startCode)));
    EXPECT_EQ(startCode, kStepCurvilinear);
}

TEST_F(CurvePassage, ExtractingStringPassesFlowThatCrossesIt) {
    // An extracting string (a head string's kind) that the uniform flow crosses on the same side
    // sign at both ends of the step withdraws nothing here: the particle passes.
    modelWith({.za = {0.0f, -200.0f}, .zb = {0.0f, 200.0f}, .kind = kTraceExtracting});
    QvTr.settings.stopdistance = kTrue;
    QvTr.settings.maxdistance = 200.0f;
    std::int32_t code = 0;
    const PathState end = follow(-100.0f, -50.0f, code);
    EXPECT_EQ(code, kStepDistance);
    EXPECT_NEAR(end.x, 100.0f, 1e-2f);
    EXPECT_NEAR(end.y, -50.0f, 1e-3f);
}

TEST_F(CurvePassage, BandEdgeMoveStaysWithinTheMinimumStep) {
    modelWith({.za = {0.0f, -200.0f}, .zb = {0.0f, 200.0f}, .width = {6.0f, 6.0f, 6.0f}});
    trscalesteps();
    const float minstep = QvTr.settings.minstep;
    struct Case {
        TracePoint start, end;
    };
    for (const Case c : {Case{{-20.0f, 5.0f, 10.0f}, {-3.0f, 7.0f, 10.0f}},     // entering
                         Case{{-2.0f, 5.0f, 10.0f}, {-15.0f, 9.0f, 10.0f}},     // leaving
                         Case{{-9.0f, 199.0f, 10.0f}, {-1.0f, 203.0f, 10.0f}},  // at the node
                         Case{{-30.0f, 0.0f, 10.0f}, {-5.9f, 0.0f, 10.0f}}}) {
        TracePoint end = c.end;
        ASSERT_TRUE(TRCUMOVE(1, c.start, end));
        EXPECT_LE(std::hypot(end.x - c.start.x, end.y - c.start.y), minstep * 1.0001f);
        // Still on the step's line.
        const float cross = (end.x - c.start.x) * (c.end.y - c.start.y) -
                            (end.y - c.start.y) * (c.end.x - c.start.x);
        EXPECT_NEAR(cross, 0.0f, 1e-3f);
    }
    // A step from outside moves to just inside the band edge x = -6, by the overshoot factor
    // eps, when that is nearer than the minimum step.
    QvTr.settings.minstep = 20.0f;
    TracePoint end{-3.0f, 0.0f, 10.0f};
    ASSERT_TRUE(TRCUMOVE(1, {-20.0f, 0.0f, 10.0f}, end));
    EXPECT_NEAR(end.x, -6.0f * (1.0f - trsmallstep()), 1e-4f);
    EXPECT_EQ(end.y, 0.0f);
}

// A drain string of two straight elements and a leaky string of one, from the curvilinear menu.
std::vector<std::string> curveModelLines() {
    return {"string",      "open",     "input DRAIN", "cu",
            "-100 0",      "-50 0",    "0 0",         "cu",
            "50 0",        "100 0",    "return",      "input LEAK",
            "cu",          "0 -300",   "0 -200",      "0 -100",
            "return",      "return",   "sd",          "string DRAIN",
            "drain",       "boundary", "0 0 3",       "return",
            "string LEAK", "leaky",    "boundary",    "0 -200 5 2 0.4",
            "return",      "return"};
}

TEST_F(CurvePassage, GathererCopiesEveryElementOfEveryString) {
    buildModel(false);
    const auto r = run(curveModelLines());
    ASSERT_EQ(custgetnstr(), 2) << r.text;
    EXPECT_EQ(mnncurvelements(), 3);
    fillLists();
    const TraceCurveList& c = QvTr.curves;
    ASSERT_EQ(c.ncurvel, 3);
    struct Expected {
        ComplexF za, zb;
        int kind;
        float width;
        float porosity;
    };
    const std::array<Expected, 3> expected{
        Expected{{-100.0f, 0.0f}, {0.0f, 0.0f}, kTraceDrain, 3.0f, 0.0f},
        Expected{{0.0f, 0.0f}, {100.0f, 0.0f}, kTraceDrain, 3.0f, 0.0f},
        Expected{{0.0f, -300.0f}, {0.0f, -100.0f}, kTracePermeable, 2.0f, 0.4f}};
    for (std::size_t i = 1; i <= 3; ++i) {
        const Expected& e = expected[i - 1];
        EXPECT_EQ(ComplexF(c.curvx1[i], c.curvy1[i]), e.za) << i;
        EXPECT_EQ(ComplexF(c.curvx2[i], c.curvy2[i]), e.zb) << i;
        EXPECT_EQ(c.curvkind[i], e.kind) << i;
        EXPECT_EQ(c.curvlayer[i], 1) << i;
        EXPECT_EQ(c.curvshape[i], kTraceCurveStraight) << i;
        EXPECT_NEAR(c.curvlength[i], std::abs(e.zb - e.za), 1e-3f) << i;
        const ComplexF d = e.zb - e.za;
        EXPECT_NEAR(c.curvslope[i], std::atan2(d.imag(), d.real()), 1e-6f) << i;
        EXPECT_NEAR(c.curvendslope[i][1], c.curvslope[i], 1e-6f) << i;
        EXPECT_NEAR(c.curvendslope[i][2], c.curvslope[i], 1e-6f) << i;
        for (std::size_t k = 1; k <= 3; ++k) {
            EXPECT_NEAR(c.curvwidth[i][k], e.width, 1e-6f) << i << " " << k;
            EXPECT_NEAR(c.curvporosity[i][k], e.porosity, 1e-6f) << i << " " << k;
        }
    }
}

// A string across the uniform flow, solved: a drain (width 2) captures a particle from upstream
// at its band with code 104; a leaky string lets it through to the distance limit.
struct SolvedCurveCase {
    const char* condition;
    const char* values;
    std::int32_t code;
};

class SolvedCurve : public CurvePassage, public ::testing::WithParamInterface<SolvedCurveCase> {};

TEST_P(SolvedCurve, CapturesOrPassesAPathline) {
    const SolvedCurveCase& c = GetParam();
    buildModel(false);
    const auto r =
        run({"string", "open", "input CUT", "cu", "0 -150", "0 0", "0 150", "return", "return",
             "sd", "string CUT", c.condition, "boundary", c.values, "return", "return", "solve"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    fillLists();
    ASSERT_EQ(QvTr.curves.ncurvel, 1);
    QvTr.settings.stopdistance = kTrue;
    QvTr.settings.maxdistance = 300.0f;
    std::int32_t code = 0;
    const PathState end = follow(-150.0f, 20.0f, code);
    EXPECT_EQ(code, c.code);
    if (c.code == kStepCurvilinear) {
        EXPECT_LE(std::abs(end.x), 2.0f);
    } else {
        EXPECT_GT(end.x, 100.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Trace, SolvedCurve,
                         ::testing::Values(SolvedCurveCase{"drain", "0 0 2", kStepCurvilinear},
                                           SolvedCurveCase{"leaky", "0 0 5 2 0.4", kStepDistance}),
                         [](const auto& info) { return std::string(info.param.condition); });

TEST_F(CurvePassage, TraceCheckListsAndLocatesCurvilinearElements) {
    buildModel(false);
    fillLists();
    addCurveEntry({.za = {-10.0f, 0.0f},
                   .zb = {10.0f, 0.0f},
                   .kind = kTraceDrain,
                   .width = {2.0f, 2.0f, 2.0f},
                   .porosity = {0.3f, 0.3f, 0.3f}});
    const auto r = run({"check", "trace", "elem", "curv 5 1 10", "curv 5 50 10", "func 5 1 10",
                        "return", "return"});
    EXPECT_THAT(r.text,
                HasSubstr("LINE #   1 X1,Y1:        -1.00000E+01  0.00000E+00\n"
                          "LINE #   1 X2,Y2:         1.00000E+01  0.00000E+00\n"
                          "LINE #   1 TYP,LAY,ETYP             5            1            1\n"
                          "LINE #   1 CBIGG,MAXY:    0.00000E+00  0.00000E+00  0.00000E+00\n"
                          "LINE #   1 LEN,ARG:       2.00000E+01  0.00000E+00\n"
                          "LINE #   1 SLOPE1/2:      0.00000E+00  0.00000E+00\n"
                          "LINE #   1 WIDTH,PORO:    2.00000E+00  3.00000E-01\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("NO CURVILINEAR ELEMENTS HAVE BEEN SPECIFIED")));
    // (5, 1) is 0.1 element units beside the drain at X = 0.5; the offset points lie one minimum
    // step (0.0015 of the window diagonal, 2.12132) to either side: 0.212132 element units.
    EXPECT_THAT(r.text,
                HasSubstr("TRACING CU FUNCTIONS AT (X,Y,Z) =   5.00000E+00  1.00000E+00  "
                          "1.00000E+01\n"
                          "(X,Y,Z) IS AT CU ELEMENT   1 TERM FLAG =     T\n"
                          "CBXY    :  5.00000E-01  1.00000E-01\n"
                          "CBXYON  :  5.00000E-01  0.00000E+00 DISTANCE BETWEEN:  "
                          "1.00000E-01\n"
                          "CBXYP   :  5.00000E-01  2.12132E-01\n"
                          "CBXYM   :  5.00000E-01 -2.12132E-01\n"
                          "CU ELEMENT   1 DISTANCE TO ELT/WIDTH   1.00000E-01  2.00000E+00  "
                          "2.00000E-01\n"));
    EXPECT_THAT(r.text, HasSubstr("TRACING CU FUNCTIONS AT (X,Y,Z) =   5.00000E+00  5.00000E+01  "
                                  "1.00000E+01\n"
                                  "(X,Y,Z) IS NOT AT ANY CU ELEMENT\n"
                                  "CU ELEMENT   1 DISTANCE TO ELT/WIDTH   5.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("(X,Y,Z) IS AT ICU  =    1 , LTERM =     T\n"));
}

}  // namespace
}  // namespace zyfon::test
