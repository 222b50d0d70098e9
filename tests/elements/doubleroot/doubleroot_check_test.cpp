// The double-root CHECK submenu and reports: the summary with and without elements, the control
// report's points and the two sides of each condition (against the given head and the drain's
// head at its start), an element without control points skipped after its message, RANGE with
// its messages, and the listings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/doubleroot/doubleroot_check.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_menu.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/evaluation.h"
#include "tests/elements/doubleroot/doubleroot_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DoubleRootCheck : public DoubleRootTest {
  protected:
    // A canal with head 95 and two drains in uniform flow, solved.
    static void solvedModel() {
        const auto r = run({"aquifer",   "perm 10",     "thic 10",  "base 0", "return",
                            "reference", "-3000 0 100", "return",   "given",  "unif 1 0",
                            "return",    "droo",        "cont 1",   "cana",   "0 20 10 20 95 [C1]",
                            "cont 2",    "drai",        "0 0 10 0", "drai",   "0 -20 10 -20",
                            "retu",      "solve"});
        ASSERT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    }

    // The numbers after the first `skip` characters of each line starting with `prefix`.
    static std::vector<std::vector<double>> rows(const std::string& text, const std::string& prefix,
                                                 std::size_t skip) {
        std::vector<std::vector<double>> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::istringstream values(line.substr(skip, 26));
            std::vector<double> row;
            for (double v = 0.0; values >> v;) row.push_back(v);
            found.push_back(row);
        }
        return found;
    }
};

TEST_F(DoubleRootCheck, SummaryWithoutAndWithElements) {
    auto r = run({"check", "summ", "retu"});
    EXPECT_THAT(r.text, HasSubstr("MAXIMUM NUMBER OF DOUBLE-ROOT ELEMENTS:  10\n"));
    EXPECT_THAT(r.text, Not(HasSubstr("DOUBLE ROOT SUMMARY")));
    solvedModel();
    r = run({"check", "droo", "summ", "retu", "retu"});
    EXPECT_THAT(r.text, HasSubstr("DOUBLE ROOT SUMMARY\n"
                                  "TOTAL NUMBER OF DOUBLE ROOT ELEMENTS  :   3\n"
                                  "LAYER NUMBER    1\n"
                                  " NUMBER OF ELEMENTS:\n"
                                  " CRACKS                              :   0\n"
                                  " CANALS                              :   1\n"
                                  " LEAKY WALLS                         :   0\n"
                                  " DRAINS                              :   2\n"
                                  " IMPERMEABLE WALLS                   :   0\n"
                                  "ADDRESSES FOR:\n"
                                  " CRACKS              1\n"
                                  " CANALS              1\n"
                                  " LEAKY WALLS         2\n"
                                  " DRAINS              2\n"
                                  " IMPERMEABLE WALLS   4\n"
                                  "NUMBER OF DEGREES OF FREEDOM\n"
                                  "IN CENTRAL POLYNOMIAL\n"
                                  " CURRENT VALUE                       :   5\n"
                                  "MAXIMUM NUMBER                       : 100\n"
                                  "VALUE OF SUM I=1,NPOLES (POLE(I)*ORDER(I))\n"
                                  " CURRENT VALUE                       :   0\n"
                                  "MAXIMUM NUMBER                       : 100\n"));
}

TEST_F(DoubleRootCheck, ControlReportShowsBothSidesOfEachCondition) {
    solvedModel();
    const auto r = run({"check", "cont", "retu"});
    EXPECT_THAT(r.text, HasSubstr("LAYER NUMBER:   1\nCONTROL: DROOT FOR CANAL\n"
                                  "X,Y   5.00000E+00  2.00000E+01  [C1]"));
    // The canal's given head against the computed one at its midpoint.
    for (const auto& row : rows(r.text, "FIGV,FI", 7)) {
        ASSERT_EQ(row.size(), 2u);
        EXPECT_NEAR(row[0], 95.0, 1e-4);
        EXPECT_NEAR(row[1], 95.0, 2e-4);
    }
    // Each drain's head at its start against the heads at x = 5 and x = 10.
    const auto drains = rows(r.text, "FIST,FI ", 8);
    ASSERT_EQ(drains.size(), 4u);
    for (const auto& row : drains) EXPECT_NEAR(row[0], row[1], 2e-4);
    EXPECT_THAT(r.text, HasSubstr("X,Y   5.00000E+00  0.00000E+00"));
    EXPECT_THAT(r.text, HasSubstr("X,Y   1.00000E+01  0.00000E+00"));
}

// A leaky wall of 200 m across a uniform flow of 5 (k 20, H 25) at resistances of 1e4 to 1e7 d:
// the family keeps its coefficients and evaluates its discharge in single precision, so the flow
// through the wall is known only to the rounding of the discharges summed at it, the wall's own
// (which turns the uniform flow aside, of its size) and the total, of order 1.2e-7 of them. The
// two columns of the control report, DPHI and -FAC*QN (FAC = resistance x k), then agree to FAC
// times that rounding and no better: at c = 1e6 up to 40 % of DPHI at the wall's ends, while the
// heads are right.
TEST_F(DoubleRootCheck, ControlOfALeakyWallAgreesToTheRoundingOfTheDischargesAtIt) {
    for (const double c : {1e4, 1e5, 1e6, 1e7}) {
        SetUp();
        std::ostringstream wall;
        wall << "0 -100 0 100 " << c << " 1 0.3 9";
        ASSERT_THAT(run({"aquifer", "perm 20", "thic 25", "base 0", "return", "reference",
                         "-3000 0 40", "return", "given", "unif 5 0", "return", "droo", "leak",
                         wall.str(), "retu", "solve"})
                        .text,
                    Not(HasSubstr("+++")));
        const auto r = run({"check", "droo", "rang leak 1", "cont", "retu", "retu"});
        const auto points = rows(r.text, "X,Y ", 4);
        const auto sides = rows(r.text, "DPHI,-FAC*QN ", 13);
        ASSERT_EQ(points.size(), 9u) << c;
        ASSERT_EQ(sides.size(), 9u) << c;
        const double fac = c * 20.0;
        for (std::size_t m = 0; m < sides.size(); ++m) {
            const Complex zc(points[m][0], points[m][1]);
            const double summed =
                std::abs(mndischarge(1, zc)) + std::abs(Complex(drdischarge(1, ComplexF(zc))));
            const double rounding = 4.0 * std::numeric_limits<float>::epsilon() * summed;
            EXPECT_LE(std::abs(sides[m][0] - sides[m][1]), fac * rounding + 1e-4 * sides[m][0])
                << "c = " << c << ", control point " << m + 1;
        }
        TearDown();
    }
}

TEST_F(DoubleRootCheck, AnElementWithoutControlPointsIsSkippedAfterItsMessage) {
    solvedModel();
    QvDr.element[2].controlPoints = 0;
    const auto r = run({"check", "cont", "retu"});
    EXPECT_THAT(r.text, HasSubstr("ILLEGAL NR OF CONTROL POINTS IN DRCNTRL\n"));
    EXPECT_EQ(rows(r.text, "FIST,FI ", 8).size(), 2u);  // the other drain is still reported
}

TEST_F(DoubleRootCheck, RangeMessagesAndListings) {
    solvedModel();
    auto r =
        run({"check", "droo", "ends", "rang drai 1 3", "rang cana 2", "rang crac 1", "rang drai 2",
             "ends", "bval", "rang cana 1", "bval", "0var", "pole", "retu", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE RANGE FIRST+++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++ ENDING ADDRESS OUT OF RANGE +++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++ STARTING ADDRESS OUT OF RANGE +++\n"));
    EXPECT_THAT(r.text, HasSubstr("LAYER=    1  TYPE=DRAIN    START NR=   3   END NR=   3\n"));
    EXPECT_THAT(r.text, HasSubstr("LAYER NUMBER    1\n                  EL NR=   3:\n"
                                  "XSTART=  0.00000E+00  YSTART= -2.00000E+01\n"
                                  "XEND=    1.00000E+01  YEND  = -2.00000E+01\n"));
    // BVAL of drains: the layer line alone; of the canal its head.
    EXPECT_THAT(r.text, HasSubstr("bval\nLAYER NUMBER    1\n\\\\\\"));
    EXPECT_THAT(r.text, HasSubstr("LABEL            EL NR              HEAD\n"
                                  "[C1]                 1      9.50000E+01\n"));
    EXPECT_THAT(r.text, HasSubstr("CENTRAL POLYNOMIAL COEFFICIENTS FOR EL NR    1  [C1]"));
    // CONT without a range answers at once; RANGE without a kind is refused.
    drcheckreset();
    r = run({"check", "droo", "cont", "rang", "retu", "retu"});
    EXPECT_THAT(r.text, HasSubstr("+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++\n"));
    EXPECT_THAT(r.text, HasSubstr("+++ ILLEGAL OR MISSING PARAMETERS IN DRCHECK +++\n"));
}

}  // namespace
}  // namespace zyfon::test
