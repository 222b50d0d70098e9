// zyfon-batch with values that are finite when typed but overflow where they are used, from a
// command file and from standard input alike, also far from the origin: an area sink of strength
// 1e38 or with corners at 1e30, and a varel of strength 1e300, gave heads of 0 and NaN and an
// infinite leakage. Each is refused with the range of its kind and nothing is stored: the model
// keeps the head of its reference point everywhere. The examples meet none of these refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"

namespace zyfon::batch::input_bounds {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kCoordinateRange =
    "+++OUT OF RANGE: A COORDINATE MUST LIE BETWEEN -1E9 AND 1E9;";
constexpr const char* kStrengthRange =
    "+++OUT OF RANGE: A STRENGTH MUST LIE BETWEEN -1E15 AND 1E15;";

class InputBoundsDriver : public BatchProcessTest {
  protected:
    // The script run as a command file and as standard input: both outputs.
    std::vector<std::string> runBoth(const std::string& script) {
        write("case.dat", script);
        return {run("case.dat", "").out, run("", script).out};
    }
};

// One layer (k 10, H 20, base 0) with its reference point 1000 east of the origin at head 30 and
// no flow: every head is 30 until an element is stored. The square /SQ (0, 0)-(100, 100).
std::vector<std::string> model(double dx) {
    return {"aquifer",
            "perm 10",
            "thic 20",
            "base 0",
            "return",
            "reference",
            shiftedPoint(1000, 0, dx) + " 30",
            "return",
            "polygon",
            "input /SQ",
            shiftedPoint(0, 0, dx),
            shiftedPoint(100, 0, dx),
            shiftedPoint(100, 100, dx),
            shiftedPoint(0, 100, dx),
            "return",
            "return"};
}

// A solve and the head and leakage in the middle of the square.
std::vector<std::string> results(double dx) {
    return {"solve",
            "check",
            "head " + shiftedPoint(50, 50, dx),
            "leakage " + shiftedPoint(50, 50, dx),
            "summary",
            "return"};
}

// Values as CHECK prints them: E13.5.
std::string e13(double v) {
    std::ostringstream out;
    out << std::uppercase << std::scientific;
    out.precision(5);
    out << v;
    return std::string(13 - out.str().size(), ' ') + out.str();
}

// The head (30, the reference point's) and the leakage (none) in the middle of the square.
std::string headLine(double dx) {
    return "  1" + e13(50 + dx) + e13(50 - dx) + e13(30) + "\n";
}
std::string leakageLine(double dx) {
    return "  1      " + e13(50 + dx) + e13(50 - dx) + e13(0) + "\n";
}

TEST_F(InputBoundsDriver, AnAreaSinkOfStrength1e38IsRefused) {
    for (const double dx : {0.0, 1e5}) {
        std::vector<std::string> script = model(dx);
        script.insert(script.end(),
                      {"arel", "give",
                       shiftedPoint(0, 0, dx) + " " + shiftedPoint(100, 0, dx) + " " +
                           shiftedPoint(100, 100, dx) + " " + shiftedPoint(0, 100, dx) + " 1e38",
                       "return"});
        const std::vector<std::string> after = results(dx);
        script.insert(script.end(), after.begin(), after.end());
        for (const std::string& out : runBoth(commandText(script))) {
            EXPECT_EQ(occurrences(out, kStrengthRange), 1) << out;
            EXPECT_THAT(out, HasSubstr("   IT IS  1.00000E+38; NOTHING IS STORED+++\n"));
            EXPECT_THAT(out,
                        HasSubstr("TOTAL NUMBER OF AREA ELEMENTS                               "
                                  ":   0\n"));
            EXPECT_THAT(out, HasSubstr(headLine(dx))) << out;
            EXPECT_THAT(out, Not(HasSubstr("NaN")));
        }
    }
}

TEST_F(InputBoundsDriver, AnAreaSinkWithCornersAt1e30IsRefused) {
    for (const double dx : {0.0, 1e5}) {
        std::vector<std::string> script = model(dx);
        script.insert(script.end(), {"arel", "give",
                                     shiftedPoint(0, 0, dx) + " " + shiftedPoint(1e30, 0, dx) +
                                         " " + shiftedPoint(1e30, 1e30, dx) + " " +
                                         shiftedPoint(0, 1e30, dx) + " 0.001",
                                     "return"});
        const std::vector<std::string> after = results(dx);
        script.insert(script.end(), after.begin(), after.end());
        for (const std::string& out : runBoth(commandText(script))) {
            EXPECT_EQ(occurrences(out, kCoordinateRange), 1) << out;
            EXPECT_THAT(out,
                        HasSubstr("TOTAL NUMBER OF AREA ELEMENTS                               "
                                  ":   0\n"));
            EXPECT_THAT(out, HasSubstr(headLine(dx))) << out;
            EXPECT_THAT(out, Not(HasSubstr("NaN")));
        }
    }
}

TEST_F(InputBoundsDriver, AVarelOfStrength1e300IsRefused) {
    for (const double dx : {0.0, 1e5}) {
        std::vector<std::string> script = model(dx);
        script.insert(script.end(), {"varel", "layer 1", "top", "given poly",
                                     "/SQ " + shiftedPoint(30, 30, dx) + " 1e300",
                                     "/SQ " + shiftedPoint(70, 30, dx) + " 1e300",
                                     "/SQ " + shiftedPoint(50, 70, dx) + " 1e300", "return"});
        const std::vector<std::string> after = results(dx);
        script.insert(script.end(), after.begin(), after.end());
        for (const std::string& out : runBoth(commandText(script))) {
            EXPECT_EQ(occurrences(out, kStrengthRange), 3) << out;
            EXPECT_THAT(out,
                        HasSubstr("TOTAL NUMBER OF VAREL ELEMENTS                              "
                                  ":   0\n"));
            EXPECT_THAT(out, HasSubstr(headLine(dx))) << out;
            EXPECT_THAT(out, HasSubstr(leakageLine(dx))) << out;
            EXPECT_THAT(out, Not(HasSubstr("Infinity")));
            EXPECT_THAT(out, Not(HasSubstr("NaN")));
        }
    }
}

}  // namespace
}  // namespace zyfon::batch::input_bounds
