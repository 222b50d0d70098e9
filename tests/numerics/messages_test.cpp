// The texts the numerical library shows itself, run inside the engine and read from the console.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/numerics/chebyshev.h"
#include "engine/numerics/newton.h"
#include "tests/command/engine_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class NumericsMessages : public test::EngineTest {};

// Both limits are exceeded in one call, so the expected list also fixes the order: far-field
// message first, polynomial message second. Numbers are right-aligned in seven columns, hence
// three blanks before 1050 and four before 100.
TEST_F(NumericsMessages, ChebyshevTermCountAndOrderAreReducedOnTheErrorUnit) {
    int n = 140;
    int m = 5000;
    const batch::RunResult r = call({}, [&] { chebprepare(n, m); });
    EXPECT_THAT(errors(r),
                ElementsAre("+++THE ORDER OF THE FAR-FIELD EXPANSION OF THE CHEBYCHEV POLYNOMIALS",
                            "IS TOO LARGE; IT HAS BEEN REDUCED TO   1050+++",
                            "+++THE ORDER OF THE CHEBYCHEV POLYNOMIAL REQUESTED IS TOO HIGH;",
                            "IT HAS BEEN REDUCED TO    100+++"));
    EXPECT_EQ(m, 1050);
    EXPECT_EQ(n, 140) << "the caller's order is left alone";
    // Columns count from 1 and degrees from 0, so column 100 holds degree 99 with leading
    // coefficient 2^(99-1). A power of two is exact in a double, which allows plain equality.
    EXPECT_EQ(chebcoef(100, 100), std::ldexp(1.0, 98)) << "column 100 was prepared: 2^98 t^99";
    EXPECT_EQ(chebnearcoef(100, 1), 0.0) << "the companion table stops at 99";

    m = 1050;  // exactly the table's size is reported too
    EXPECT_THAT(errors(call({}, [&] { chebprepare(3, m); })),
                ElementsAre(StartsWith("+++THE ORDER OF THE FAR-FIELD"),
                            "IS TOO LARGE; IT HAS BEEN REDUCED TO   1050+++"));
    // 1049 is the largest far-field order accepted without a message.
    m = 1049;
    EXPECT_THAT(errors(call({}, [&] { chebprepare(3, m); })), IsEmpty());
}

TEST_F(NumericsMessages, PolynomialAboveTheTableIsTheFatalStop) {
    // One more than the 100 to which chebprepare reduces its order; here the excess ends the run
    // instead.
    std::vector<double> c(101);
    const batch::RunResult r = call({}, [&] { tpolycoef(c.data(), 101); });
    EXPECT_TRUE(r.fatalStop);
    EXPECT_THAT(r.fatalText, StartsWith("tschebyshev polynomial order is too large in tpolycoef"));
}

TEST_F(NumericsMessages, FailedRootSearchListsTheFunctionInModesTwoAndThree) {
    const auto noRoot = [](double x) { return x * x + 1.0; };
    bool failed = false;
    const batch::RunResult listed =
        call({}, [&] { newtonraphson(noRoot, 0.0, 1.0, 1e-6, 0.5, 2, 5, failed); });
    EXPECT_TRUE(failed);
    const std::vector<std::string> lines = listed.linesOf(batch::Channel::Output);
    // Title, heading and 20 values make 22 lines. ASSERT stops the test on a short listing, before
    // lines[21] is read out of range.
    ASSERT_EQ(lines.size(), 22u) << listed.text;
    EXPECT_EQ(lines[0], "PRINTOUT OF 20 FUNCTION VALUES IN NEWTON-RAPHSON ROUTINE");
    EXPECT_THAT(lines[1], StartsWith("      X          FUNCTION"));
    EXPECT_EQ(lines[2], "  0.000000E+00  0.100000E+01");
    EXPECT_EQ(lines[3], "  0.526316E-01  0.100277E+01");  // 1/19 and 1 + 1/361
    // The 20 points include both ends, so the spacing is 1/19 and the last is x = 1 with 1 + 1 =
    // 2.
    EXPECT_EQ(lines[21], "  0.100000E+01  0.200000E+01");

    // Reset so that the second call has to set the flag itself.
    failed = false;
    const batch::RunResult quiet =
        call({}, [&] { newtonraphson(noRoot, 0.0, 1.0, 1e-6, 0.5, 0, 5, failed); });
    EXPECT_TRUE(failed);
    EXPECT_THAT(quiet.linesOf(batch::Channel::Output), IsEmpty());
}

}  // namespace
}  // namespace zyfon
