// Curvilinear elements in a started view, against closed forms: the local coordinate and the arc
// map of a straight element and of an arc whose anchor lies at a chosen local point, the apex
// (the handle) and the anchor rebuilt from it, arc lengths and points along a quarter circle,
// String Data kept on their element as it changes shape, and the Can forms that restore the
// element.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "gui/dialogs/gui.h"
#include "gui/elements/curvilinear/curvilinear_geometry.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/families/array_container.h"
#include "gui/shell/zyfon_console.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using CurviPoint = std::complex<double>;

// The point of local coordinate Z of the chord z1 -> z2, from the definition.
CurviPoint curviGlobalOf(CurviPoint local, CurviPoint z1, CurviPoint z2) {
    return ((z2 - z1) * local + z1 + z2) / 2.0;
}

class CurviGeometryTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        startOverWorld(-1000, -750, 1000, 750);
        // The engine takes up its straight-line tolerance when its STRING menu is entered.
        TempDir::write("string.dat", "string\nreturn\nswitch\n  end\n");
        gui().view->Console()->LoadFileIntoZYFON("string.dat");
    }
    static std::unique_ptr<CurviElement_c> element(CurviPoint n1, CurviPoint anchor,
                                                   CurviPoint n2) {
        auto e = std::make_unique<CurviElement_c>(n1, &gui().arrays->Curvilinear().Host());
        e->SetPoints(n1, anchor, n2, 1.0);
        return e;
    }
};

// A straight element (its anchor at the chord midpoint) maps every point to its local coordinate:
// Lambda(z) = Z = (2z - z1 - z2)/(z2 - z1), node 1, anchor and node 2 to -1, 0 and 1. The engine
// keeps it as the small arc of local anchor height 1e-5, whose G is 5e-6 i.
TEST_F(CurviGeometryTest, AStraightElementMapsPointsToTheirLocalCoordinate) {
    const CurviPoint z1(10.0, 20.0), z2(110.0, 70.0);
    auto e = element(z1, (z1 + z2) / 2.0, z2);
    EXPECT_EQ(e->IsStraight(), 1);
    for (CurviPoint z : {z1, (z1 + z2) / 2.0, z2, CurviPoint(40.0, 50.0), CurviPoint(-300, 9)}) {
        SCOPED_TRACE(z);
        const CurviPoint expected = (2.0 * z - z1 - z2) / (z2 - z1);
        EXPECT_NEAR(std::abs(e->LocalLambda(z) - expected), 0.0, 1e-13);
    }
    EXPECT_NEAR(std::abs(e->LocalLambda(z1) - CurviPoint(-1.0, 0.0)), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(e->LocalLambda(e->GetAnchor())), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(e->LocalLambda(z2) - CurviPoint(1.0, 0.0)), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(e->GetBigG() - CurviPoint(0.0, 5e-6)), 0.0, 1e-15);
    EXPECT_EQ(e->HandlePoint(), e->GetAnchor());
}

// An anchor at local (0.2, 0.3): the end tangents have slopes 0.3/1.2 and 0.3/0.8, so
// G = ((t1 - t2)/2 + i t1 t2)/(t1 + t2) = -0.1 + 0.15i. The apex Z0 has Lambda(Z0) = -2 Re(G) =
// 0.2, a real number, its arc tangent parallel to the chord (1 + 2 G Z0 real) and its height the
// element's apex offset; the anchor rebuilt from the handle is the anchor.
TEST_F(CurviGeometryTest, AnArcHasTheClosedFormCoefficientAndApex) {
    const CurviPoint z1(1.0, 2.0), z2(5.0, 4.0);
    const CurviPoint anchor = curviGlobalOf({0.2, 0.3}, z1, z2);
    auto e = element(z1, anchor, z2);
    ASSERT_EQ(e->IsStraight(), 0);
    const CurviPoint g = e->GetBigG();
    EXPECT_NEAR(g.real(), -0.1, 1e-13);
    EXPECT_NEAR(g.imag(), 0.15, 1e-13);

    const CurviPoint z0 = e->LocalHandle();
    const CurviPoint lambda = z0 + g * (z0 * z0 - 1.0);
    EXPECT_NEAR(lambda.real(), 0.2, 1e-13);
    EXPECT_NEAR(lambda.imag(), 0.0, 1e-13);
    EXPECT_NEAR((1.0 + 2.0 * g * z0).imag(), 0.0, 1e-13);
    EXPECT_NEAR(z0.imag(), e->GetDymima(), 1e-13);
    EXPECT_NEAR(std::abs(e->LocalLambda(e->HandlePoint()) - lambda), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(e->AnchorFromHandle(e->HandlePoint()) - anchor), 0.0, 1e-10);
    EXPECT_NEAR(std::abs(e->LocalLambda(z1) + 1.0), 0.0, 1e-13);
    EXPECT_NEAR(std::abs(e->LocalLambda(z2) - 1.0), 0.0, 1e-13);
}

// A symmetric arc over the chord (100, 0) - (0, 100) with its anchor at (100, 100): every point of
// the arc maps back to its own real parameter, the apex lies on the chord's perpendicular
// bisector, and the arc length of the 200-chord walk agrees with a walk of 20000 chords.
TEST_F(CurviGeometryTest, AnArcHasItsPointsLengthAndApex) {
    auto e = element({100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0});
    for (double lambda : {-0.9, -0.4, 0.0, 0.3, 0.95}) {
        const CurviPoint back = e->LocalLambda(e->ArcPoint(lambda));
        EXPECT_NEAR(back.real(), lambda, 1e-12) << lambda;
        EXPECT_NEAR(back.imag(), 0.0, 1e-12) << lambda;
    }
    const CurviPoint apex = e->HandlePoint();
    EXPECT_NEAR(apex.real(), apex.imag(), 1e-9);
    EXPECT_GT(apex.real(), 50.0);

    double fine = 0.0;
    CurviPoint previous = e->GetNode1();
    for (int k = 1; k <= 20000; ++k) {
        const CurviPoint z = e->ArcPoint(-1.0 + 2.0 * k / 20000.0);
        fine += std::abs(z - previous);
        previous = z;
    }
    const double length = e->ArcLengthTo(e->GetNode2(), 0.01);
    EXPECT_NEAR(length, fine, 1e-4 * fine);
    // The point half way along the arc is the apex, within one of the walk's chords.
    EXPECT_NEAR(std::abs(e->PointAtArcLength(-1.0, length / 2.0, 0.01) - apex), 0.0, fine / 150.0);
}

// A String Data point is projected onto its element and keeps its fraction of the arc length: at
// the apex of a symmetric arc it holds half of it; when the element becomes the straight chord
// the point moves to the chord's midpoint.
TEST_F(CurviGeometryTest, StringDataKeepTheirPlaceAlongTheElement) {
    auto e = element({100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0});
    CU_c* cu = CU_c::Create(6);
    const CurviPoint apex = e->HandlePoint();
    cu->SetPosition(apex * 1.02);
    e->AddStringData(cu);
    ASSERT_EQ(e->GetStringDataCount(), 1);
    EXPECT_EQ(cu->GetElement(), e.get());
    EXPECT_NEAR(std::abs(cu->GetPosition() - apex), 0.0, 1e-6);
    EXPECT_NEAR(cu->GetRelativePosition(), 0.5, 5e-3);
    e->AddStringData(cu);
    EXPECT_EQ(e->GetStringDataCount(), 1);

    e->SetPoints({100.0, 0.0}, {50.0, 50.0}, {0.0, 100.0}, 1.0);
    ASSERT_EQ(e->IsStraight(), 1);
    e->RepositionStringData();
    const CurviPoint along =
        CurviPoint(100.0, 0.0) + cu->GetRelativePosition() * CurviPoint(-100.0, 100.0);
    EXPECT_NEAR(std::abs(cu->GetPosition() - along), 0.0, 1e-9);
}

// The shape test: the anchor must lie farther than tol from node 1 and farther than 0.3 tol from
// node 2; each Can form gives its verdict and leaves every point of the element as it was.
TEST_F(CurviGeometryTest, TheCanFormsRestoreTheElement) {
    const double tol = 10.0;
    const CurviPoint z1(0.0, 0.0), anchor(50.0, 30.0), z2(100.0, 0.0);
    auto e = element(z1, anchor, z2);
    struct Case {
        CurviPoint n1, a, n2;
        int valid;
    };
    for (const Case& c : {Case{z1, {9.0, 2.0}, z2, 0}, Case{z1, {96.9, 0.5}, z2, 1},
                          Case{z1, {98.5, 1.0}, z2, 0}, Case{z1, anchor, z2, 1}}) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(e->CanSetPoints(c.n1, c.a, c.n2, tol), c.valid);
        EXPECT_EQ(e->GetNode1(), z1);
        EXPECT_EQ(e->GetAnchor(), anchor);
        EXPECT_EQ(e->GetNode2(), z2);
    }
    const CurviPoint g = e->GetBigG();
    CurviPoint p(20.0, -5.0);
    EXPECT_EQ(e->CanMoveNode1KeepAnchor(p, tol), 1);
    CurviPoint q(49.0, 29.0);
    EXPECT_EQ(e->CanMoveNode2KeepAnchor(q, tol), 0);
    CurviPoint n1, a, n2;
    e->CanMoveHandle({50.0, 20.0}, {}, {}, 0, n1, a, n2, {}, 0, {}, tol);
    EXPECT_EQ(e->CanTurnEndTangent({150.0, -40.0}, 2, tol), 1);
    EXPECT_EQ(e->GetNode1(), z1);
    EXPECT_EQ(e->GetAnchor(), anchor);
    EXPECT_EQ(e->GetNode2(), z2);
    EXPECT_EQ(e->GetBigG(), g);
    EXPECT_EQ(e->GetPointCount(), 3);
}

// A handle dragged to a point makes the element pass through it with its apex there; by symmetry
// the point is the arc's middle, parameter 0.
TEST_F(CurviGeometryTest, AHandleDragBendsTheElementThroughThePoint) {
    const double tol = 1.0;
    auto e = element({-100.0, 0.0}, {0.0, 0.0}, {100.0, 0.0});
    CurviPoint n1, a, n2;
    ASSERT_EQ(e->CanMoveHandle({0.0, 40.0}, {}, {}, 0, n1, a, n2, {}, 0, {}, tol), 1);
    EXPECT_EQ(n1, CurviPoint(-100.0, 0.0));
    EXPECT_EQ(n2, CurviPoint(100.0, 0.0));
    e->SetPoints(n1, a, n2, tol);
    EXPECT_NEAR(std::abs(e->HandlePoint() - CurviPoint(0.0, 40.0)), 0.0, 1e-9);
    const CurviPoint lambda = e->LocalLambda({0.0, 40.0});
    EXPECT_NEAR(lambda.imag(), 0.0, 1e-12);
    EXPECT_NEAR(lambda.real(), 0.0, 1e-12);
}

}  // namespace
}  // namespace aem::test
