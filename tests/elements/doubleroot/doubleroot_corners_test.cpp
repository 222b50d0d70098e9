// Double-root walls joined at their end points, ending on one another or crossing: an element's
// jump is zero at its ends, so water passes where two walls meet. A solve advises against such
// corners (on the error stream, no error: the solve goes on and the exit code stays), and
// impermeable walls joined round a given discharge are refused as a closed impermeable string is,
// naming each wall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/elements/doubleroot/doubleroot_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class DoubleRootCorners : public DoubleRootTest {
  protected:
    // One layer (k 25, thickness 15, base -15; two layers alike with `layers` 2) in uniform
    // flow, then the DOUBLE-ROOT lines, then a solve.
    static batch::RunResult solved(const std::vector<std::string>& elements, int layers = 1) {
        std::vector<std::string> lines{"aquifer", "perm 25", "thic 15", "base -15"};
        if (layers == 2) {
            lines.insert(lines.end(), {"laye 2", "perm 25", "thic 15", "base -40", "laye 1"});
        }
        lines.insert(lines.end(), {"return", "reference", "-3000 0 20"});
        if (layers == 2) lines.insert(lines.end(), {"laye 2", "-3000 0 20", "laye 1"});
        lines.insert(lines.end(), {"return", "given", "unif 0.75 0", "return", "droo"});
        return run(lines + elements + std::vector<std::string>{"retu", "solve"});
    }
    static std::vector<std::string> errorLines(const batch::RunResult& r) {
        return r.linesOf(batch::Channel::Error);
    }
};

// The four sides of the square of 200 m round the origin, of the kind's menu word and values.
std::vector<std::string> square(const std::string& kind, const std::string& values) {
    return {kind, "-100 -100 100 -100 " + values, "100 -100 100 100 " + values,
            "100 100 -100 100 " + values, "-100 100 -100 -100 " + values};
}

const char* const kWarning = "+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY DO:";
const char* const kAdvice[] = {
    "   A WALL'S JUMP IS ZERO AT ITS ENDS AND HAS NO STEP WHERE ANOTHER CROSSES IT;",
    "   FOR A CORNER USE ONE STRING THROUGH IT, FOR AN ENCLOSURE A CLOSED STRING+++"};

TEST_F(DoubleRootCorners, WallsThatShareAnEndPointAreAdvisedAgainst) {
    const auto r = solved(square("leak", "1e4 1 0.3"));
    EXPECT_THAT(errorLines(r),
                ElementsAre(kWarning, "   DROOT NR    1", "   MEETS DROOT NR    2",
                            "   AT  1.00000E+02 -1.00000E+02 IN LAYER 1; WALLS MEET AT   3 MORE "
                            "PLACES",
                            kAdvice[0], kAdvice[1]));
    // Advice: the solve goes on, no error is counted.
    EXPECT_EQ(r.engineErrors, 0);
    EXPECT_THAT(run({"check", "head 0 0", "return"}).text, Not(HasSubstr("+++")));

    const struct {
        const char* what;
        std::vector<std::string> elements;
        int layers;
        const char* place;  // the place named; none when no advice
    } cases[] = {
        {"an impermeable and a leaky wall at a corner",
         {"impe", "0 0 100 0", "leak", "100 0 100 100 1e4 1 0.3"},
         1,
         "   AT  1.00000E+02  0.00000E+00 IN LAYER 1"},
        {"walls joined end to end in a line",
         {"impe", "0 0 100 0", "100 0 200 0"},
         1,
         "   AT  1.00000E+02  0.00000E+00 IN LAYER 1"},
        {"a wall ending on another (a T)",
         {"impe", "0 0 100 0", "leak", "50 0 50 100 1e4 1 0.3"},
         1,
         "   AT  5.00000E+01  0.00000E+00 IN LAYER 1"},
        {"walls crossing",
         {"impe", "0 0 100 0", "50 -50 50 50"},
         1,
         "   AT  5.00000E+01  0.00000E+00 IN LAYER 1"},
        {"walls apart", {"impe", "0 0 100 0", "100 1 100 100"}, 1, nullptr},
        {"a wall and a crack", {"impe", "0 0 100 0", "crac", "100 0 100 100 10 1 0.3"}, 1, nullptr},
        {"walls in two layers",
         {"impe", "0 0 100 0", "laye 2", "impe", "100 0 100 100"},
         2,
         nullptr},
    };
    for (const auto& c : cases) {
        resetModel();
        const auto e = errorLines(solved(c.elements, c.layers));
        if (c.place == nullptr) {
            EXPECT_THAT(e, IsEmpty()) << c.what;
        } else {
            EXPECT_THAT(e, ElementsAre(kWarning, "   DROOT NR    1", "   MEETS DROOT NR    2",
                                       c.place, kAdvice[0], kAdvice[1]))
                << c.what;
        }
    }
}

TEST_F(DoubleRootCorners, ImpermeableWallsRoundAWellAreRefusedAsAClosedWall) {
    const auto r = solved(square("impe", "") +
                          std::vector<std::string>{"retu", "well", "give", "0 0 10 0.15", "retu"});
    const std::vector<std::string> e = errorLines(r);
    const auto refusal =
        std::find(e.begin(), e.end(), "+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF");
    ASSERT_NE(refusal, e.end()) << r.text;
    EXPECT_THAT(
        std::vector<std::string>(refusal + 1, e.end()),
        ElementsAre("   DROOT NR    1", "   DROOT NR    2", "   DROOT NR    3", "   DROOT NR    4",
                    "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                    "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT CANCELLED+++"))
        << r.text;
    EXPECT_EQ(r.exitCode(), 3);
}

}  // namespace
}  // namespace zyfon::test
