// A well-area well close to a side or corner of its polygon: the side fits cannot carry the
// sharp jump of the kernel there (a well on a corner made every head NaN, one 1e-4 from it raised
// heads 490 m away). The well is refused, by the menu and by the front end's entry alike, closer
// than 2/N of the length of the side's part within the circle of influence (N the order of the
// side fits); at that distance the head jump left across every side stays below 1e-3 of the
// well's drawdown at 1 m. Every case runs again shifted by (1e5, -1e5).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kClearanceMessage = " OF POLYGON ";
constexpr double kQ = 100.0;
const std::vector<Complex> kShifts{{0.0, 0.0}, {1e5, -1e5}};

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// One layer of conductivity k and thickness h (transmissivity k h) under a resistance c, a
// polygon "P" and a well-area well of discharge kQ, radius 0.3, on boundary 1.
struct Setting {
    Nodes polygon;
    double k = 10.0, h = 20.0, c = 1000.0;
    int terms = 11;  // TERMS N + 1: side fits of order N
    double lambda() const { return std::sqrt(k * h * c); }
    // The closed-form drawdown of the leaky well at 1 m, as a discharge potential.
    double drawdownAtOneMetre() const {
        return kQ / (2.0 * std::numbers::pi) * std::cyl_bessel_k(0.0, 1.0 / lambda());
    }
};

Nodes shifted(const Nodes& nodes, Complex by) {
    Nodes out;
    for (const Complex z : nodes) out.push_back(z + by);
    return out;
}

class WellAreaClearance : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvWa);
    }
    void TearDown() override {
        wareset();
        freshRecord(QvWa);
        ElementTest::TearDown();
    }

    // A fresh model of the setting, shifted; the WELL-AREL lines of the well at z.
    void model(const Setting& s, Complex shift) {
        wareset();
        freshRecord(QvWa);
        bnreset();
        run({"aquifer", "layer 1", "perm " + number(s.k), "thic " + number(s.h), "base 0",
             "return"});
        pushPolygon(shifted(s.polygon, shift), "P");
        run({"ware", "term " + std::to_string(s.terms), "return"});
    }
    static batch::RunResult enter(const Setting& s, Complex z) {
        return run({"ware", "poly P", "well",
                    number(z.real()) + " " + number(z.imag()) + " " + number(kQ) + " 0.3",
                    "resi " + number(s.c), "boun 1", "retu", "return"});
    }
    // The same well through the front end's entries.
    static void push(const Setting& s, Complex z) {
        waput(kTrue, 1, bnnpolygons(), s.c);
        Logical confined = kFalse;
        waputwell(1, 1, confined, z, kQ, 0.3, {});
    }

    // The largest potential jump across the sides of the polygon, at 20 points along each side
    // and at 20 points along the part of each side within the circle of influence, over the
    // drawdown at 1 m.
    static double worstJump(const Setting& s, Complex shift) {
        const Nodes p = shifted(s.polygon, shift);
        const Complex centre = QvWa.wazc[1];
        const double radius = QvWa.war0 / QvWa.waomega[1];
        double worst = 0.0;
        for (std::size_t j = 0; j < p.size(); ++j) {
            const Complex a = p[j];
            const Complex b = p[(j + 1) % p.size()];
            const Complex d = b - a;
            const Complex normal = Complex(0.0, 1.0) * d / std::abs(d);
            const auto jumpAt = [&](double t) {
                const Complex z = a + t * d;
                const double e = 1e-7 * std::abs(d);
                const double in = wapotentiallayer(1, z + e * normal).real();
                const double out = wapotentiallayer(1, z - e * normal).real();
                const double jump = std::abs(in - out);
                worst = std::max(worst, std::isnan(jump) ? 1e300 : jump);
            };
            for (int k = 1; k <= 20; ++k) jumpAt((k - 0.5) / 20.0);
            // The chord of the circle of influence on the side's line, clipped to the side.
            const double along = ((centre - a) * std::conj(d)).real() / std::norm(d);
            const double off = std::abs(((centre - a) * std::conj(d)).imag()) / std::abs(d);
            if (off >= radius) continue;
            const double half = std::sqrt(radius * radius - off * off) / std::abs(d);
            const double t1 = std::max(0.0, along - half);
            const double t2 = std::min(1.0, along + half);
            for (int k = 1; k <= 20 && t1 < t2; ++k) jumpAt(t1 + (t2 - t1) * (k - 0.5) / 20.0);
        }
        return worst / s.drawdownAtOneMetre();
    }
};

// The triangle of the report: legs of 100 m, leakage factor 447 m.
const Setting kTriangle{{{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}}};

// On a corner (every head NaN), 1e-4 from it (heads raised 490 m away), 0.01 from it (the head
// jumping 0.05 across the side), 5 from the middle of a side, outside next to a side and beyond a
// corner: refused with the distance, nothing stored, by the menu and by the front-end entry.
TEST_F(WellAreaClearance, WellsNextToASideOrCornerAreRefusedAndNothingIsStored) {
    struct Case {
        Complex well;
        double distance;
        int side;
    };
    const std::vector<Case> cases{{{0.0, 0.0}, 0.0, 1},    {{1e-4, 1e-4}, 1e-4, 1},
                                  {{0.01, 0.01}, 0.01, 1}, {{50.0, 5.0}, 5.0, 1},
                                  {{50.0, -3.0}, 3.0, 1},  {{-2.0, 50.0}, 2.0, 3},
                                  {{101.0, 0.0}, 1.0, 1}};
    for (const Complex shift : kShifts) {
        for (const Case& c : cases) {
            const Complex z = c.well + shift;
            model(kTriangle, shift);
            const auto r = enter(kTriangle, z);
            char distance[20];
            std::snprintf(distance, sizeof distance, "%13.5E", c.distance);
            EXPECT_THAT(r.text, HasSubstr("+++WELL" + std::string(distance) + " FROM SIDE  " +
                                          std::to_string(c.side) +
                                          " OF POLYGON P\n   SIDE FITS "
                                          "OF ORDER 10 NEED 2/ORDER OF THE SIDE'S PART WITHIN R0 "
                                          "LAMBDA,\n   THAT IS  2.00000E+01 OF  1.00000E+02; THE "
                                          "ENTRY IS VOID+++"))
                << z;
            EXPECT_EQ(QvWa.nwawells, 0) << z;
            EXPECT_EQ(QvWa.nwasidelist[1], 0) << z;
            clearText();
            push(kTriangle, z);
            EXPECT_THAT(text(), HasSubstr(kClearanceMessage)) << "entry " << z;
            EXPECT_EQ(QvWa.nwawells, 0) << "entry " << z;
        }
    }
}

// The well of a system of two aquifers is measured against the widest circle of influence, that
// of the mode with the smaller decay factor.
TEST_F(WellAreaClearance, TheWidestModeSetsTheClearance) {
    for (const Complex shift : kShifts) {
        model(kTriangle, shift);
        run({"aquifer", "layer 2", "perm 10", "thic 20", "base -40", "return"});
        run({"ware", "poly P", "well",
             number(50.0 + shift.real()) + " " + number(15.0 + shift.imag()) + " 100 0.3",
             "resi 1000", "boun 1", "resi 10", "boun 2", "retu", "return"});
        // Both modes cut the whole legs (100 m): 20 m are needed, 15 are there.
        EXPECT_EQ(QvWa.nwawells, 0) << shift;
        run({"ware", "poly P", "well",
             number(30.0 + shift.real()) + " " + number(30.0 + shift.imag()) + " 100 0.3",
             "resi 1000", "boun 1", "resi 10", "boun 2", "retu", "return"});
        EXPECT_EQ(QvWa.nwawells, 4) << shift;
    }
}

// A lower order of the side fits needs more room, a larger r0 cuts longer parts of the sides: a
// TERMS or R0 that would bring a well entered before too close to a side is refused with the
// well, the side and the value kept, and the fit of the sides stays as it was (TERMS 6 after a
// well 30 m from the triangle's legs left jumps of 8e-3 of its drawdown at 1 m). One that
// keeps every well clear is taken.
TEST_F(WellAreaClearance, TermsAndR0ThatBringAWellTooCloseAreRefused) {
    const auto e13 = [](double v) {
        char out[20];
        std::snprintf(out, sizeof out, "%13.5E", v);
        return std::string(out);
    };
    for (const Complex shift : kShifts) {
        // 30 m from the legs of 100 m (28.3 from the hypotenuse): order 10 needs 20 m, order 5 40.
        model(kTriangle, shift);
        const Complex well = Complex(30.0, 30.0) + shift;
        enter(kTriangle, well);
        ASSERT_EQ(QvWa.nwawells, 1) << text();
        auto r = run({"ware", "term 6", "return"});
        EXPECT_THAT(r.text,
                    HasSubstr("+++THE WELL AT" + e13(well.real()) + e13(well.imag()) +
                              " WOULD COME TOO CLOSE TO A SIDE:\n   " + e13(30.0) +
                              " FROM SIDE  1 OF POLYGON P\n   SIDE FITS OF ORDER  5 NEED "
                              "2/ORDER OF THE SIDE'S PART WITHIN R0 LAMBDA,\n   THAT IS  "
                              "4.00000E+01 OF  1.00000E+02; THE NUMBER OF TERMS STAYS  11+++"))
            << shift;
        EXPECT_EQ(QvWa.waorder, 10);
        EXPECT_LT(worstJump(kTriangle, shift), 1e-3) << shift;
        r = run({"ware", "term 21", "return"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << shift;
        EXPECT_EQ(QvWa.waorder, 20);
        EXPECT_LT(worstJump(kTriangle, shift), 1e-3) << shift;

        // 10 m from the leg x = 0: r0 0.05 cuts 40 m of it (8 m needed), r0 0.1 cuts 87 m.
        model(kTriangle, shift);
        run({"ware", "r0 0.05", "return"});
        const Complex near = Complex(10.0, 50.0) + shift;
        enter(kTriangle, near);
        ASSERT_EQ(QvWa.nwawells, 1) << text();
        r = run({"ware", "r0 0.1", "return"});
        EXPECT_THAT(r.text, HasSubstr("+++THE WELL AT" + e13(near.real()) + e13(near.imag()) +
                                      " WOULD COME TOO CLOSE TO A SIDE:\n   " + e13(10.0) +
                                      " FROM SIDE  3 OF POLYGON P\n"))
            << shift;
        EXPECT_THAT(r.text, HasSubstr("; R0 STAYS  5.00000E-02+++")) << shift;
        EXPECT_EQ(QvWa.war0, 0.05);
        r = run({"ware", "r0 0.06", "return"});
        EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << shift;
        EXPECT_EQ(QvWa.war0, 0.06);
    }
}

// The clearance against the fit it protects: along a line towards a side or a corner the engine
// starts refusing where the well comes within 2/N of the cut length; a well just outside that
// distance leaves jumps below 1e-3 of its drawdown at 1 m, for side fits of order 5, 10 and 25,
// small polygons and large, acute and right corners, wells inside and outside.
TEST_F(WellAreaClearance, AtTheClearanceTheSideFitHolds) {
    struct Line {
        Setting setting;
        Complex from, towards;  // the line starts at `from` and runs towards `towards`
    };
    // Legs of 1000 m under a leakage factor of 44.7 m, a square of 40 km under one of 447 m (a
    // circle of influence of 1789 m), and the triangle of the report.
    const Setting small{{{0.0, 0.0}, {1000.0, 0.0}, {0.0, 1000.0}}, 10.0, 20.0, 10.0};
    const Setting wide{
        {{-20000.0, -20000.0}, {20000.0, -20000.0}, {20000.0, 20000.0}, {-20000.0, 20000.0}}};
    std::vector<Line> lines;
    const Setting ell{{{0.0, 0.0},
                       {1000.0, 0.0},
                       {1000.0, 500.0},
                       {500.0, 500.0},
                       {500.0, 1000.0},
                       {0.0, 1000.0}},
                      10.0,
                      20.0,
                      10.0};
    const Setting wedge{{{0.0, 0.0}, {1000.0, 0.0}, {866.0254, 500.0}}, 10.0, 20.0, 10.0};
    for (const int terms : {6, 11, 21}) {
        Setting tri = small;
        tri.terms = terms;
        Setting square = wide;
        square.terms = terms;
        Setting reflex = ell;
        reflex.terms = terms;
        Setting acute = wedge;
        acute.terms = terms;
        lines.push_back({reflex, {250.0, 250.0}, {500.0, 500.0}});    // to a reflex corner
        lines.push_back({reflex, {750.0, 250.0}, {500.0, 500.0}});    // along its side
        lines.push_back({acute, {579.6, 155.3}, {0.0, 0.0}});         // into a 30 degree corner
        lines.push_back({tri, {500.0, 300.0}, {500.0, 0.0}});         // to the middle of a leg
        lines.push_back({tri, {500.0, -300.0}, {500.0, 0.0}});        // from outside
        lines.push_back({tri, {300.0, 300.0}, {0.0, 0.0}});           // to the right corner
        lines.push_back({tri, {649.0, 145.4}, {1000.0, 0.0}});        // to the 45 degree corner
        lines.push_back({tri, {-300.0, -300.0}, {0.0, 0.0}});         // to a corner from outside
        lines.push_back({square, {0.0, -18000.0}, {0.0, -20000.0}});  // to a long side
        lines.push_back({square, {-18000.0, -18000.0}, {-20000.0, -20000.0}});
        if (terms > 6) {
            Setting report = kTriangle;
            report.terms = terms;
            lines.push_back({report, {29.0, 29.0}, {0.0, 0.0}});
            lines.push_back({report, {29.0, 29.0}, {29.0, 0.0}});
            lines.push_back({report, {29.0, 29.0}, {50.0, 50.0}});
        }
    }
    for (const Complex shift : kShifts) {
        for (const Line& line : lines) {
            const std::string what = "terms " + std::to_string(line.setting.terms) + " from " +
                                     number(line.from.real()) + " " + number(line.from.imag()) +
                                     " towards " + number(line.towards.real()) + " " +
                                     number(line.towards.imag()) + " shift " + number(shift.real());
            const auto accepted = [&](double t) {
                model(line.setting, shift);
                enter(line.setting, shift + line.from + t * (line.towards - line.from));
                return QvWa.nwawells == 1;
            };
            ASSERT_TRUE(accepted(0.0)) << what;
            ASSERT_FALSE(accepted(1.0)) << what;
            double lo = 0.0, hi = 1.0;
            for (int it = 0; it < 40; ++it)
                ((accepted(0.5 * (lo + hi))) ? lo : hi) = 0.5 * (lo + hi);
            ASSERT_TRUE(accepted(lo)) << what;
            EXPECT_LT(worstJump(line.setting, shift), 1e-3) << what << " at t = " << lo;
        }
    }
}

}  // namespace
}  // namespace zyfon::test
