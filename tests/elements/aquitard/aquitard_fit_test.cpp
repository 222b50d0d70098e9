// Aquitard fits and quantities against closed forms: every fit reproduces its data and its
// coefficients sum to 0; one point gives its value, two points the closed-form coefficients;
// three points and their known constant and interpolated value (with and without DELTA); nested
// polygons; a polygon with resistance and fixed-head data keeps both fits; table lookups; a
// singular fit keeps the old coefficients; the limits of the stores; the multi kinds refitted
// to the solved heads after every solution.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_influence.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class AquitardFit : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvAt);
    }
    void TearDown() override {
        freshRecord(QvAt);
        ElementTest::TearDown();
    }
    // An aquitard polygon over a new square polygon of the store.
    static int square(double x1, double y1, double x2, double y2, const std::string& key) {
        return atputpolygon(1, pushPolygon(rectangle(x1, y1, x2, y2), key));
    }
    static int point(AquitardKind kind, int polygon, Complex z, double value, double delta = 0.0,
                     int side = 1) {
        AquitardPointInput in;
        in.kind = kind;
        in.layer = 1;
        in.sideOrBoundary = side;
        in.polygon = polygon;
        in.z = z;
        in.value = value;
        in.delta = delta;
        return atstorepoint(in, nullptr);
    }
};

constexpr AquitardKind kRres = AquitardKind::kResistance;
constexpr AquitardKind kFhea = AquitardKind::kFixedHead;

TEST_F(AquitardFit, OnePointGivesItsValueEverywhereInItsPolygon) {
    const int p = square(0, 0, 100, 100, "one");
    const int i = point(kRres, p, {50, 50}, 7.5);
    atsolve(1, 2500);
    EXPECT_DOUBLE_EQ(QvAt.atcoef[i], 0.0);
    EXPECT_TRUE(near("c", QvAt.atpolycoef[p], 7.5, 1e-12));
    for (const Complex z : {Complex(1, 1), Complex(50, 50), Complex(99, 3)}) {
        EXPECT_TRUE(near("v" + at(z), atresistivity(1, 1, z), 7.5, 1e-12));
    }
    EXPECT_EQ(atresistivity(1, 1, {150, 50}), 0.0);  // outside every polygon
    EXPECT_EQ(atresistivity(1, 2, {50, 50}), 0.0);   // the other side holds no data
}

TEST_F(AquitardFit, TwoPointsHaveTheClosedFormCoefficients) {
    const int p = square(0, 0, 100, 100, "two");
    const double r = 30.0;
    const int i1 = point(kRres, p, {20, 40}, 4.0);
    const int i2 = point(kRres, p, {20 + r, 40}, 10.0);
    atsolve(1, 2500);
    EXPECT_TRUE(near("c", QvAt.atpolycoef[p], 7.0, 1e-12));
    EXPECT_TRUE(near("a1", QvAt.atcoef[i1], (10.0 - 4.0) / (2.0 * r), 1e-12));
    EXPECT_TRUE(near("a2", QvAt.atcoef[i2], -(10.0 - 4.0) / (2.0 * r), 1e-12));
}

TEST_F(AquitardFit, ThreePointsWithAndWithoutDelta) {
    struct Case {
        double delta;
        double constant;
        double value;
    };
    for (const Case& c : {Case{0.0, 21.601886, 16.531676}, Case{100.0, 21.792877, 16.196781}}) {
        SCOPED_TRACE("DELTA " + std::to_string(c.delta));
        freshRecord(QvAt);
        const int p = square(-50, -50, 150, 150, "three" + std::to_string(c.delta));
        const std::vector<std::pair<Complex, double>> data = {
            {{0, 0}, 10.0}, {{100, 0}, 20.0}, {{0, 100}, 30.0}};
        std::vector<int> points;
        for (const auto& [z, v] : data) points.push_back(point(kRres, p, z, v, c.delta));
        atsolve(1, 2500);
        EXPECT_TRUE(near("c", QvAt.atpolycoef[p], c.constant, 1e-7));
        EXPECT_TRUE(near("v(25, 25)", atresistivity(1, 1, {25, 25}), c.value, 1e-7));
        double sum = 0.0;
        for (std::size_t k = 0; k < data.size(); ++k) {
            EXPECT_TRUE(near("data" + at(data[k].first), atresistivity(1, 1, data[k].first),
                             data[k].second, 1e-10));
            sum += QvAt.atcoef[points[k]];
        }
        EXPECT_NEAR(sum, 0.0, 1e-12);
    }
}

TEST_F(AquitardFit, NestedPolygonsUseTheInnerFit) {
    const int outer = square(0, 0, 100, 100, "outer");
    point(kRres, outer, {10, 10}, 5.0);
    const int inner = square(40, 40, 60, 60, "inner");
    point(kRres, inner, {50, 50}, 9.0);
    atsolve(1, 2500);
    EXPECT_TRUE(near("inside the inner", atresistivity(1, 1, {45, 55}), 9.0, 1e-12));
    EXPECT_TRUE(near("in the ring", atresistivity(1, 1, {20, 80}), 5.0, 1e-12));
}

TEST_F(AquitardFit, APolygonWithResistanceAndHeadDataReproducesBoth) {
    const int p = square(0, 0, 100, 100, "both");
    const std::vector<std::pair<Complex, double>> res = {{{10, 10}, 100.0}, {{90, 20}, 300.0}};
    const std::vector<std::pair<Complex, double>> heads = {
        {{20, 80}, 4.0}, {{70, 70}, 6.0}, {{50, 30}, 5.5}};
    for (const auto& [z, v] : res) point(kRres, p, z, v);
    for (const auto& [z, v] : heads) point(kFhea, p, z, v);
    atsolve(1, 2500);
    for (const auto& [z, v] : res) {
        EXPECT_TRUE(near("resistivity" + at(z), atresistivity(1, 1, z), v, 1e-10));
    }
    for (const auto& [z, v] : heads) {
        EXPECT_TRUE(near("fixed head" + at(z), atfixedhead(1, 1, z), v, 1e-10));
    }
    // The listings' constant is that of the last fit (the fixed heads).
    EXPECT_NE(QvAt.atpolycoef[p], 0.0);
}

TEST_F(AquitardFit, SingularFitKeepsTheOldCoefficientsAndGoesOn) {
    const int p = square(0, 0, 100, 100, "sing");
    const int q = square(200, 0, 300, 100, "other");
    point(kRres, p, {10, 10}, 5.0);
    point(kRres, q, {210, 10}, 8.0);
    atsolve(1, 2500);
    point(kRres, p, {10, 10}, 6.0);  // the same place: the system is singular
    point(kRres, q, {290, 90}, 12.0);
    batch::headless().clearTranscript();
    atsolve(1, 2500);
    EXPECT_THAT(text(), HasSubstr("SINGULAR SYSTEM OF EQUATIONS!"));
    EXPECT_TRUE(near("old fit of p", atresistivity(1, 1, {50, 50}), 5.0, 1e-12));
    EXPECT_TRUE(near("new fit of q", atresistivity(1, 1, {290, 90}), 12.0, 1e-10));
}

TEST_F(AquitardFit, TableLookup) {
    const int p = square(0, 0, 100, 100, "table");
    AquitardPointInput in;
    in.kind = AquitardKind::kMultiResistance;
    in.polygon = p;
    in.z = {50, 50};
    in.rows = {{1.0, 0.0}, {3.0, 10.0}};
    const int i = atstorepoint(in, nullptr);
    ASSERT_GT(i, 0);
    for (const auto& [h, v] :
         std::vector<std::pair<double, double>>{{-5, 1.0}, {5, 2.0}, {10, 3.0}, {20, 3.0}}) {
        EXPECT_DOUBLE_EQ(atmrestable(i, h), v) << "h = " << h;
    }
    // A point without rows answers 0; a descending table is refused.
    in.rows.clear();
    EXPECT_EQ(atmrestable(atstorepoint(in, nullptr), 5.0), 0.0);
    in.rows = {{1.0, 10.0}, {3.0, 0.0}};
    const int before = QvAt.nat;
    EXPECT_EQ(atstorepoint(in, nullptr), 0);
    EXPECT_EQ(QvAt.nat, before);
}

TEST_F(AquitardFit, LimitsStoreNothing) {
    const int p = square(0, 0, 100, 100, "lim");
    QvAt.nat = QvAtRecord::kMaxPoints;
    EXPECT_EQ(point(kRres, p, {1, 1}, 1.0), 0);
    QvAt.nat = 0;
    QvAt.natpoly = QvAtRecord::kMaxPolygons;
    EXPECT_EQ(atputpolygon(1, 1), 0);
    EXPECT_EQ(QvAt.natpoly, QvAtRecord::kMaxPolygons);
    QvAt.natpoly = 1;
    AquitardPointInput in;
    in.kind = AquitardKind::kMultiHead;
    in.polygon = p;
    in.rows.assign(QvAtRecord::kMaxRows + 1, {1.0, 1.0});
    EXPECT_EQ(atstorepoint(in, nullptr), 0);
    EXPECT_EQ(QvAt.natmheadnext, 1);
}

TEST_F(AquitardFit, ResetAndClearRewindTheTables) {
    const int p = square(0, 0, 100, 100, "rew");
    AquitardPointInput in;
    in.kind = AquitardKind::kMultiResistance;
    in.polygon = p;
    in.rows = {{1.0, 0.0}, {2.0, 1.0}};
    ASSERT_GT(atstorepoint(in, nullptr), 0);
    EXPECT_EQ(QvAt.natmresnext, 3);
    QvAt.latdraw[1][1] = kTrue;
    atclear();
    EXPECT_EQ(QvAt.natmresnext, 1);
    EXPECT_EQ(QvAt.nat, 0);
    EXPECT_EQ(QvAt.latdraw[1][1], kTrue);
    atputpolygon(1, 1);
    ASSERT_GT(atstorepoint(in, nullptr), 0);
    atreset();
    EXPECT_EQ(QvAt.natmresnext, 1);
    EXPECT_EQ(QvAt.latsync, kTrue);
}

// The refit after every solution, from a command file as zyfon-batch reads it: after ITERATE
// every multi fit reproduces its table values at the heads of the last solution.
TEST_F(AquitardFit, IterateRefitsTheMultiKindsToTheSolvedHeads) {
    const auto r = session().runFile(ZYFON_TEST_DATA_DIR "/aquitard_refit.dat");
    EXPECT_FALSE(r.fatalStop);
    EXPECT_THAT(r.text, Not(HasSubstr("+++LINE LONGER")));
    ASSERT_EQ(QvAt.nat, 5);
    // The fits after the solutions report themselves (the iteration's own solutions follow
    // the fits entered through the menu).
    const std::size_t solved = r.text.find("SOLVING");
    ASSERT_NE(solved, std::string::npos);
    EXPECT_NE(r.text.find("solving for mresistivity data points;      4 equations", solved),
              std::string::npos);
    EXPECT_NE(r.text.find("solving for mresis-head data points;      3 equations", solved),
              std::string::npos);
    for (int i = 1; i <= QvAt.nat; ++i) {
        const Complex z = QvAt.zatpointd[static_cast<std::size_t>(i)];
        const double h = mnhead(1, z);
        // The heads lie inside the tables' ranges, where the values follow the head.
        EXPECT_GT(h, 20.0) << i;
        EXPECT_LT(h, 40.0) << i;
        const bool head =
            atkindof(QvAt.jatpointkind[static_cast<std::size_t>(i)]) == AquitardKind::kMultiHead;
        const double fitted = head ? atmreshead(1, 1, z, 0.0f) : atmresistivity(1, 1, z, 0.0f);
        const double table = head ? atmheadtable(i, h) : atmrestable(i, h);
        EXPECT_NEAR(fitted, table, 1e-9 * std::abs(table)) << i;
    }
}

}  // namespace
}  // namespace zyfon::test
