// Left-side discharge coefficients: on its own element every unit strength's coefficient is the
// limit of its ordinary normal discharge Im(t W) approached from the left of the element, on
// straight, arc and tip elements; away from the element the coefficients leave the row alone.
#include "engine/elements/curvilinear/curvilinear_leftside.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_influence.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "tests/elements/curvilinear/curvilinear_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon::test {
namespace {

using CurvilinearLeftSide = CurvilinearTest;

constexpr int kLeftKind = 8;
constexpr int kLeftDof = 3;
// The left-side limit is taken this far (times the chord length) off the element; the ordinary
// discharge differs from its limit by O(d ln d).
constexpr double kLeftOffset = 1.0e-8;
constexpr double kLeftTolerance = 1.0e-5;

// A point of element e at parameter t, and the point just left of it.
struct ElementPoint {
    Complex on;
    Complex left;
    Complex tangent;
};
ElementPoint pointOf(std::int32_t e, double t) {
    Complex parameter(t, 0.0);
    const Complex on = cupointatparameter(parameter, e);
    const Complex tangent = cuztolocal(on, e);
    const Complex left = on + Complex(0.0, kLeftOffset * custgetelstraightlength(e)) * tangent;
    return {on, left, tangent};
}
ElementPoint tipPointOf(std::int32_t e, double chi) {
    Complex free;
    Complex joining;
    cutipends(e, free, joining);
    const Complex on = free + chi * (joining - free);
    const Complex tangent = cuztolocal(on, e);
    return {on, on + Complex(0.0, kLeftOffset * custgetelstraightlength(e)) * tangent, tangent};
}

double leftNormal(const ElementPoint& p, Complex w) {
    return (p.tangent * w).imag();
}

// Every unknown of the string whose function lives on element e, at p on e.
void expectLeftLimits(std::int32_t s, std::int32_t e, const ElementPoint& p,
                      const std::string& where) {
    // Node strengths of the element's two nodes.
    for (std::int32_t n = e; n <= e + 1; ++n) {
        for (int imu = 1; imu <= 2; ++imu) {
            if (!isTrue(custgetnodestrengthflags(imu, n))) continue;
            bool nearSide = false;
            const double coefficient = cucoefnode(p.on, e, n, imu, nearSide);
            EXPECT_TRUE(nearSide) << where;
            EXPECT_TRUE(near(where + " node " + std::to_string(n) + " imu " + std::to_string(imu),
                             coefficient, leftNormal(p, cudisnodecoefs(p.left, n, imu, false)),
                             kLeftTolerance, 0.1));
        }
    }
    for (int r = 1; r <= custgeteldof(e); ++r) {
        bool nearSide = false;
        const double coefficient = cucoeforder(p.on, e, e, r, nearSide);
        EXPECT_TRUE(nearSide) << where;
        EXPECT_TRUE(near(where + " order " + std::to_string(r), coefficient,
                         leftNormal(p, cudisordercoef(p.left, e, r)), kLeftTolerance, 0.1));
    }
    const std::int32_t start = custgetstrstartnode(s);
    if (e == start) {
        bool nearSide = false;
        const double coefficient = cucoeftotal(p.on, e, start, 1, nearSide);
        EXPECT_TRUE(nearSide) << where;
        EXPECT_TRUE(near(where + " total", coefficient,
                         leftNormal(p, cudisnodecoefs(p.left, start, 1, true)), kLeftTolerance,
                         0.1));
    }
}

TEST_F(CurvilinearLeftSide, StraightAndArcElementsTakeTheLeftLimit) {
    const std::int32_t s =
        addCurve(addGeometry("LEFT", true, straightAndArc()), kLeftKind, kLeftDof);
    const std::int32_t e0 = custgetstrelptr(s);
    for (const double t : {-0.7, 0.1, 0.85}) {
        for (std::int32_t e = e0; e < e0 + custgetstrnel(s); ++e) {
            expectLeftLimits(s, e, pointOf(e, t),
                             "element " + std::to_string(e) + " t " + std::to_string(t));
        }
    }
}

TEST_F(CurvilinearLeftSide, TipElementsTakeTheLeftLimit) {
    const std::int32_t s =
        addCurve(addGeometry("TIPS", true, tippedSegments()), kLeftKind, kLeftDof);
    const std::int32_t e0 = custgetstrelptr(s);
    for (const double chi : {0.2, 0.6, 0.9}) {
        for (const std::int32_t e : {e0, e0 + 2}) {
            expectLeftLimits(s, e, tipPointOf(e, chi),
                             "tip " + std::to_string(e) + " chi " + std::to_string(chi));
        }
    }
    expectLeftLimits(s, e0 + 1, pointOf(e0 + 1, 0.3), "arc between tips");
}

TEST_F(CurvilinearLeftSide, ClosedStringsTakeTheLeftLimit) {
    const std::int32_t s =
        addCurve(addGeometry("RING", false, circleSegments(6, 10.0)), kLeftKind, kLeftDof);
    const std::int32_t e0 = custgetstrelptr(s);
    for (const std::int32_t e : {e0, e0 + 3, e0 + 5}) {
        expectLeftLimits(s, e, pointOf(e, 0.4), "ring element " + std::to_string(e));
    }
}

TEST_F(CurvilinearLeftSide, ElementsAwayFromTheUnknownKeepTheOrdinaryEntry) {
    const std::int32_t s =
        addCurve(addGeometry("LEFT", true, straightAndArc()), kLeftKind, kLeftDof);
    const std::int32_t e0 = custgetstrelptr(s);
    const ElementPoint p = pointOf(e0 + 1, 0.5);  // on the arc, far from the first node
    bool nearSide = true;
    EXPECT_EQ(cucoeforder(p.on, e0 + 1, e0, 1, nearSide), 0.0);
    EXPECT_FALSE(nearSide);
    nearSide = true;
    // The start node's functions live on the first element only: their ordinary discharge.
    const double coefficient = cucoefnode(p.on, e0 + 1, e0, 1, nearSide);
    EXPECT_FALSE(nearSide);
    EXPECT_TRUE(near("node off its elements", coefficient,
                     leftNormal(p, cudisnodecoefs(p.on, e0, 1, false)), 1e-12, 1e-3));
    nearSide = true;
    EXPECT_EQ(cucoeftotal(p.on, e0 + 1, e0, 1, nearSide), 0.0);
    EXPECT_FALSE(nearSide);
}

}  // namespace
}  // namespace zyfon::test
