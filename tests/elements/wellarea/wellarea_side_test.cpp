// A well area's well near a side of its polygon, in EXACT mode (which carries the kernel's jump at
// the sides in closed form), against the well by the edge of a leaky half-plane.
//
// The closed form. A confined aquifer of transmissivity T leaks through a resistance c to a fixed
// head over the half-plane y > 0; its edge y = 0 lets no water through. A well pumping Q at
// (0, d) draws the head down by s, with T lap s = s / c in y > 0, ds/dy = 0 on y = 0, s -> 0 far
// away and s -> Q / (2 pi T) ln(1/r) at the well. The well and its image of the same discharge at
// (0, -d) give
//     s = Q / (2 pi T) [K0(r1 / lambda) + K0(r2 / lambda)],  lambda = sqrt(T c),
// with r1 and r2 the distances to the well and to the image: each term solves the equation away
// from its centre and decays, the sum is even in y (no flow across the edge), and of the two
// centres only the well lies in y > 0. All of its water is leakage: none crosses the edge.
//
// The well area's polygon bounds where its kernel acts, and its side terms carry the kernel's
// jump at the sides: near a side the model is not the half-plane's well. Its heads by the well
// are off by a good part of the drawdown and move with the distance of the reference point, as
// water crosses the side from the far field. The README's table states how much; this test
// measures it and holds the table to it. EXACT mode takes such a well with advice, naming the
// well, the side, the distance and r0 lambda; APPROXIMATE mode refuses it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/evaluation.h"
#include "tests/batch/run_output.h"
#include "tests/elements/besselwell/fresh_bessel_records.h"
#include "tests/elements/element_fixture.h"
#include "tests/numerics/quadrature.h"

namespace zyfon::test::wellarea_side {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The aquifer of the README's example: T 200 (k 2, thickness 100), c 1000, lambda 447 m; a well
// pumping 100 with a radius of 0.3.
constexpr double kT = 200.0;
constexpr double kC = 1000.0;
constexpr double kQ = 100.0;
const double kLambda = std::sqrt(kT * kC);
// The polygon: a square of 40 km whose first side runs along y = 0.
const Nodes kSquare = rectangle(-20000.0, 0.0, 20000.0, 40000.0);

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The head of the half-plane's well at z, for the well at (0, d).
double halfPlaneHead(double d, Complex z) {
    const double r1 = std::abs(z - Complex(0.0, d));
    const double r2 = std::abs(z - Complex(0.0, -d));
    return 100.0 -
           kQ / (2.0 * std::numbers::pi * kT) *
               (std::cyl_bessel_k(0.0, r1 / kLambda) + std::cyl_bessel_k(0.0, r2 / kLambda));
}

class WellAreaSide : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        fresh();
    }
    void TearDown() override {
        fresh();
        ElementTest::TearDown();
    }
    static void fresh() { freshBesselRecords(); }
    // The aquifer, its reference head of 100 at `reference`, the square and an ordinary well at
    // (0, d) pumping kQ; no well area yet.
    static void model(double d, Complex reference) {
        resetModel();
        clearElements();
        fresh();
        run({"aquifer", "layer 1", "perm 2", "thic 100", "base 0", "return", "reference",
             number(reference.real()) + " " + number(reference.imag()) + " 100", "return"});
        pushPolygon(kSquare, "WA");
        run({"well", "give", "0 " + number(d) + " " + number(kQ) + " 0.3", "return"});
    }
    // The well area of the ordinary well, in EXACT or APPROXIMATE mode, through the menu.
    static batch::RunResult wellArea(double d, bool exact) {
        return run({"ware", exact ? "exac" : "appr", "poly WA", "well",
                    "0 " + number(d) + " " + number(kQ) + " 0.3", "resi " + number(kC), "boun 1",
                    "retu", "return"});
    }
};

// The water that crosses the side y = 0 into the polygon, at y = `side` (just outside it or just
// inside): the integral of Qy along the whole side, on panels that grow from the well's foot.
double waterAcross(double d, double side) {
    std::set<double> ends{0.0, 20000.0, std::sqrt(16.0 * kLambda * kLambda - d * d)};
    for (double x = d / 16.0; x < 20000.0; x *= 2.0) ends.insert(x);
    const auto qy = [side](double x) { return -mndischarge(1, Complex(x, side)).imag(); };
    double sum = 0.0;
    for (auto a = ends.begin(), b = std::next(a); b != ends.end(); ++a, ++b) {
        sum += integrate(qy, *a, *b, 2) + integrate(qy, -*b, -*a, 2);
    }
    return sum;
}

// The README's table: per distance of the well from the side, the head 1 m from the well (along
// the side) less the closed form's, with the reference point 5, 50 and 500 km straight across the
// side; the closed form's drawdown there; the share of the well's water that crosses the side;
// and the share that comes from the far field, whose logarithm moves the heads by that share of
// Q / (2 pi T) ln(10) for every tenfold distance of the reference point.
TEST_F(WellAreaSide, TheReadmeTableIsWhatTheEngineGives) {
    const auto rows = batch::tableAfter("<!-- measured: a well area's well near a side");
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<double> distances{5e3, 5e4, 5e5};
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 7u);
        const double d = std::stod(row[0]);
        SCOPED_TRACE("the well " + row[0] + " from the side");
        const Complex z(1.0, d);
        std::vector<double> heads;
        for (std::size_t k = 0; k < distances.size(); ++k) {
            model(d, Complex(0.0, -distances[k]));
            const auto r = wellArea(d, true);
            ASSERT_EQ(QvBw.nbw, 1) << r.text;
            run({"solve"});
            heads.push_back(mnhead(1, z));
            EXPECT_NEAR(std::stod(row[k + 1]), heads.back() - halfPlaneHead(d, z),
                        batch::halfLastDigit(row[k + 1]))
                << "reference at " << distances[k];
        }
        EXPECT_NEAR(std::stod(row[4]), 100.0 - halfPlaneHead(d, z), batch::halfLastDigit(row[4]));
        // The water is the same just outside the side and just inside it: the side terms take
        // none out of the aquifer.
        const double outside = waterAcross(d, -1e-3) / kQ;
        EXPECT_NEAR(waterAcross(d, 1e-3) / kQ, outside, 1e-4);
        EXPECT_NEAR(std::stod(row[5]), 100.0 * outside, batch::halfLastDigit(row[5]));
        const double farField = (heads[0] - heads[2]) * 2.0 * std::numbers::pi * kT /
                                (kQ * std::log(distances[2] / distances[0]));
        EXPECT_NEAR(std::stod(row[6]), 100.0 * farField, batch::halfLastDigit(row[6]));
    }
}

// The distance from a long straight side at which APPROXIMATE mode starts to take a well: 2/N of
// the side's part within r0 lambda, d = (2/N) 2 sqrt((r0 lambda)^2 - d^2), N the order of the
// side fits (10) and r0 4.
double clearance() {
    const double n = 10.0;
    return 4.0 / n * 4.0 * kLambda / std::sqrt(1.0 + 16.0 / (n * n));
}

std::string e13(double v) {
    char text[20];
    std::snprintf(text, sizeof text, "%13.5E", v);
    return text;
}

// EXACT mode takes a well nearer to a side than APPROXIMATE mode does, with advice that names the
// well, the side, the distance, the distance APPROXIMATE mode needs and what it is made of, each
// number beside its own name (r0 lambda stood where the side's part was expected); the advice is
// no error. A well as far as APPROXIMATE mode needs is taken without a word in both modes. The
// menu and the front end's entry alike.
TEST_F(WellAreaSide, ExactModeAdvisesWhereApproximateModeRefuses) {
    struct Case {
        double d;
        bool near;
    };
    const double c = clearance();
    for (const Case& k : {Case{0.5, true}, Case{5.0, true}, Case{0.99 * c, true},
                          Case{1.01 * c, false}, Case{3000.0, false}}) {
        SCOPED_TRACE("the well " + std::to_string(k.d) + " from the side");
        model(k.d, Complex(0.0, -5e4));
        clearText();
        const std::int64_t errors = luerrorcount();
        const auto r = run({"ware", "exac", "poly WA", "well",
                            "0 " + number(k.d) + " " + number(kQ) + " 0.3 [W1]",
                            "resi " + number(kC), "boun 1", "retu", "return"});
        EXPECT_EQ(QvBw.nbw, 1) << r.text;
        EXPECT_EQ(luerrorcount(), errors) << r.text;
        // The side's part within r0 lambda of the well.
        const double part = 2.0 * std::sqrt(16.0 * kLambda * kLambda - k.d * k.d);
        const std::string advice =
            "+++WARNING: A WELL OF A WELL AREA LIES NEAR A SIDE OF ITS POLYGON:\n"
            "   THE WELL AT" +
            e13(0.0) + e13(k.d) + " [W1] IS" + e13(k.d) +
            " FROM\n"
            "   SIDE  1 OF POLYGON WA;\n"
            "   APPROXIMATE MODE TAKES IT FROM" +
            e13(0.2 * part) +
            ", 2/ORDER OF THE SIDE'S PART\n"
            "   WITHIN R0 LAMBDA: ORDER  10, PART" +
            e13(part) + ", R0 LAMBDA" + e13(4.0 * kLambda) +
            ".\n"
            "   THERE THE WELL AREA IS NO WELL BY THE EDGE OF A LEAKY AREA: UP TO\n"
            "   A QUARTER OF ITS WATER CROSSES THE SIDE, AND ITS HEADS ARE OFF BY A GOOD\n"
            "   PART OF THE DRAWDOWN AND MOVE WITH THE DISTANCE OF THE REFERENCE POINT+++\n";
        if (k.near) {
            EXPECT_THAT(text(), HasSubstr(advice));
        } else {
            EXPECT_THAT(text(), Not(HasSubstr("+++")));
        }
        // The front end's entry.
        fresh();
        QvWa.lwaexact = kTrue;
        clearText();
        ASSERT_TRUE(waput(kTrue, 1, bnnpolygons(), kC));
        Logical confined = kFalse;
        EXPECT_TRUE(waputwell(1, 1, confined, Complex(0.0, k.d), kQ, 0.3, {}));
        EXPECT_EQ(QvBw.nbw, 1);
        EXPECT_EQ(
            text().find("+++WARNING: A WELL OF A WELL AREA LIES NEAR A SIDE") != std::string::npos,
            k.near)
            << text();
        // APPROXIMATE mode refuses the well where EXACT mode advises.
        fresh();
        wellArea(k.d, false);
        EXPECT_EQ(QvWa.nwawells, k.near ? 0 : 1);
    }
}

}  // namespace
}  // namespace zyfon::test::wellarea_side
