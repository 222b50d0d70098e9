// A solution file's numbers are checked as typed numbers are: a real of any family's block that is
// no finite number (NaN, an infinity), or that lies outside the range in which the family's menu
// takes it (3e38 for a single, 1e300 for a double), refuses the read as a damaged block is
// refused, and the model stays as it was: its heads, and its SAVE S byte for byte. Each case
// damages one number of a model of every family, found in the file by the distinct value the
// model gives it. A number no menu takes may lie far beyond what any model gives it: a solve with
// it fails, and says so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/model/evaluation.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every family with a number of its own: the values the cases look for in the file.
const std::vector<std::string> kEveryFamily = {
    // clang-format off
    "aquifer", "perm 12.625", "thic 20", "base 0", "poro 0.3", "return",
    "reference", "-3000 0 40.375", "return",
    "polygon",
    "input TIGHT", "-150 -120", "170 -120", "170 140", "-150 140",
    "input SQ", "300.5 300", "400 300", "400 400", "300 400",
    "input FIELD", "-600 -600", "-400 -600", "-400 -400", "-600 -400",
    "input INH", "600 -100", "700 -100", "700 0", "600 0",
    "return",
    "aquifer", "polygon INH", "perm 650 -50 25", "global", "mhead", "50 50 19.625", "return",
    "given", "pond", "-2600 2000 120 0.00125", "return", "return",
    "well", "give", "0 0 800 0.3", "return",
    "linesink", "head", "800 -200 800 200 32.125", "return",
    "arel", "give", "100 -500 200 -500 200 -400 100 -400 0.000567", "return",
    "droo", "canal", "-300 -800 -200 -800 31.875", "return",
    "doublet", "element", "1000.25 500", "1100 600", "return",
    "atar", "poly FIELD", "rres", "-555.5 -544.5 100.125", "return",
    "qvar", "poly SQ", "give", "333.25 333.75 0.001", "375 325 0.002", "350 375 0.0015", "return",
    "ware", "poly TIGHT", "well", "10.5 -20.25 100.75 0.3", "resi 100", "boun 1", "retu", "return",
    "ware", "manu", "lamb 20", "boun", "-30 0", "30 0", "0 40", "give", "5 20 123.25 0.3", "retu",
    "return",
    "string", "open", "input R1", "cu", "0 800", "50.5 820.25", "100 800", "return", "return",
    "sd", "string R1", "head", "boundary", "0 800 30 1", "return", "return",
    "vden", "laye 1", "inpu", "0 7 -10 1005.5", "100 100 -5 1008", "return", "return",
    "supe", "bwin -3000 -3000 3000 3000", "xbox 1", "term 2", "tol 0.4375", "solv", "on",
    "return",
    // clang-format on
};

enum class Width { kSingle, kDouble };
enum class Occurrence { kFirst, kLast };

struct NumberCase {
    const char* what;
    Width width;
    double value;  // what the model gives it
    Occurrence occurrence;
    bool ranged;  // a menu takes it within a range
};

const std::vector<NumberCase> kCases = {
    {"a layer's conductivity (aquifer)", Width::kDouble, 12.625, Occurrence::kFirst, true},
    {"a measured head (aquifer)", Width::kDouble, 19.625, Occurrence::kFirst, true},
    {"a polygon's node", Width::kDouble, 300.5, Occurrence::kFirst, true},
    {"a reference head", Width::kSingle, 40.375, Occurrence::kFirst, true},
    {"a pond's rate (given flow)", Width::kSingle, 0.00125, Occurrence::kFirst, true},
    {"a well's discharge", Width::kSingle, 800.0, Occurrence::kFirst, true},
    {"a line sink's head", Width::kSingle, 32.125, Occurrence::kFirst, true},
    // The block carries the first strength twice; the second copy is the one kept.
    {"an area sink's strength", Width::kSingle, 0.000567, Occurrence::kLast, true},
    {"a canal's head (double root)", Width::kSingle, 31.875, Occurrence::kFirst, true},
    {"a doublet's end", Width::kDouble, 1000.25, Occurrence::kFirst, true},
    {"an aquitard point's resistance", Width::kDouble, 100.125, Occurrence::kFirst, true},
    {"a varel point's position", Width::kDouble, 333.25, Occurrence::kFirst, true},
    {"a well area's discharge", Width::kDouble, 100.75, Occurrence::kFirst, true},
    {"a Bessel well's discharge", Width::kSingle, 123.25, Occurrence::kFirst, true},
    {"a curvilinear node", Width::kDouble, 820.25, Occurrence::kFirst, true},
    {"a string's point", Width::kDouble, 820.25, Occurrence::kLast, true},
    {"a density", Width::kDouble, 1005.5, Occurrence::kFirst, true},
    // SUPERBLOCK TOL takes any number.
    {"the superblocks' tolerance", Width::kSingle, 0.4375, Occurrence::kFirst, false},
};

// The bytes of the value as the file holds it.
std::string bytesOf(Width width, double value) {
    if (width == Width::kSingle) {
        const auto single = static_cast<float>(value);
        return std::string(reinterpret_cast<const char*>(&single), sizeof single);
    }
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class SolutionNumbersTest : public test::SolutionFileTest {
  protected:
    static std::string saveSolution(const std::string& name) {
        std::filesystem::remove(name);
        EXPECT_THAT(run({"save", "s", name}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"))
            << name;
        return readFile(name);
    }
    static std::vector<double> heads() {
        std::vector<double> values;
        for (const Complex z : {Complex(100.0, 0.0), Complex(350.0, 350.0), Complex(-500, -500),
                                Complex(650.0, -50.0), Complex(1050.0, 550.0)}) {
            values.push_back(mnhead(1, z));
        }
        return values;
    }
};

TEST_F(SolutionNumbersTest, ANumberOfAnyBlockThatIsNoneOrOutOfItsRangeIsRefused) {
    run(kEveryFamily);
    const std::string good = saveSolution("good.sol");
    const std::vector<double> before = heads();
    for (const NumberCase& c : kCases) {
        const std::string pattern = bytesOf(c.width, c.value);
        const std::size_t at =
            c.occurrence == Occurrence::kFirst ? good.find(pattern) : good.rfind(pattern);
        ASSERT_NE(at, std::string::npos) << c.what;
        std::vector<std::pair<double, const char*>> damages = {
            {std::numeric_limits<double>::quiet_NaN(), " IS NaN,\nNOT A FINITE NUMBER;"},
            {std::numeric_limits<double>::infinity(), " IS Infinity,\nNOT A FINITE NUMBER;"},
        };
        if (c.ranged) {
            damages.emplace_back(c.width == Width::kSingle ? 3e38 : 1e300, "+++OUT OF RANGE: ");
        }
        for (const auto& [damage, message] : damages) {
            const std::string what = std::string(c.what) + " = " + std::to_string(damage);
            std::string bad = good;
            bad.replace(at, pattern.size(), bytesOf(c.width, damage));
            writeFile("bad.sol", bad);
            clear();
            const auto result = run({"read", "s", "bad.sol", "r"});
            EXPECT_THAT(result.text, HasSubstr(message)) << what;
            EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"))
                << what;
            EXPECT_THAT(result.text, Not(HasSubstr("CANNOT BE PUT BACK"))) << what;
            EXPECT_EQ(heads(), before) << what;
            EXPECT_TRUE(saveSolution("after.sol") == good) << what;
        }
    }
}

// The report's reproducer: a well's discharge of the solved model replaced by a single-precision
// NaN, infinity or 3e38 was taken, and heads of NaN, Infinity and 1.39E+36 followed.
TEST_F(SolutionNumbersTest, TheDischargeOfAWellReadsOnlyAsANumberInItsRange) {
    run({"aquifer", "perm 10", "thic 20", "base 0", "return", "reference", "-3000 0 40", "return",
         "well", "give", "0 0 800 0.3", "return", "solve"});
    const std::string good = saveSolution("good.sol");
    const double head = mnhead(1, Complex(100.0, 0.0));
    const std::size_t at = good.find(bytesOf(Width::kSingle, 800.0));
    ASSERT_NE(at, std::string::npos);
    const std::vector<std::pair<float, std::vector<std::string>>> damages = {
        {std::numeric_limits<float>::quiet_NaN(),
         {"IS NaN,", "NOT A FINITE NUMBER; I/O ABORTED+++"}},
        {std::numeric_limits<float>::infinity(),
         {"IS Infinity,", "NOT A FINITE NUMBER; I/O ABORTED+++"}},
        {3e38f,
         {"+++OUT OF RANGE: A DISCHARGE MUST LIE BETWEEN -1E15 AND 1E15;",
          "   IT IS  3.00000E+38, READ FROM RESTART FILE FOR", "   WELL NR    1; I/O ABORTED+++"}},
    };
    for (const auto& [damage, lines] : damages) {
        std::string bad = good;
        std::memcpy(bad.data() + at, &damage, sizeof damage);
        writeFile("bad.sol", bad);
        clear();
        const auto result = run({"read", "s", "bad.sol", "r"});
        for (const std::string& line : lines) {
            EXPECT_THAT(result.text, HasSubstr(line + "\n")) << damage;
        }
        EXPECT_EQ(mnhead(1, Complex(100.0, 0.0)), head) << damage;
        EXPECT_TRUE(saveSolution("after.sol") == good) << damage;
    }
}

// A number no menu takes, a coefficient of a string's stored series, read as 1e308: the file reads,
// and a solve then stops, failed, naming the string, where it ended before with heads that were no
// numbers and no word.
TEST_F(SolutionNumbersTest, ASolveWithAStoredSeriesBeyondTheStrengthsFails) {
    run({"aquifer",    "perm 10", "thic 20", "base 0",   "return",    "reference", "-3000 0 40",
         "return",     "string",  "open",    "input R1", "cu",        "0 800",     "50 820",
         "100 800",    "return",  "return",  "sd",       "string R1", "head",      "boundary",
         "0 800 30 1", "return",  "return",  "solve"});
    // A term of the far-field expansion of the first node's function, made distinct to be found
    // in the file (solved with, it left the strengths numbers, and the solve ended as one that
    // succeeded).
    constexpr double kMarker = 0.0123456789;
    std::array<Complex, kCuExpansionTerms> series{};
    custgetelffexpvec(kCuExpansionTerms, 1, 1, series);
    series[2] = Complex(kMarker, series[2].imag());
    lfcustputelffexpvec(kCuExpansionTerms, 1, 1, series);
    std::string file = saveSolution("good.sol");
    const std::size_t at = file.find(bytesOf(Width::kDouble, kMarker));
    ASSERT_NE(at, std::string::npos);
    file.replace(at, 8, bytesOf(Width::kDouble, 1e308));
    writeFile("far.sol", file);
    run({"reset", "yes"});
    EXPECT_THAT(run({"read", "s", "far.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    const auto solved = run({"solve", "check", "head 100 0", "return"});
    EXPECT_THAT(solved.text, HasSubstr("+++SOLUTION STOPPED: A STRENGTH IS NOT A FINITE NUMBER AT\n"
                                       "CURVILINEAR STRING NR    1 R1+++\n"));
    EXPECT_THAT(
        solved.text,
        HasSubstr("+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++\n"));
}

}  // namespace
}  // namespace zyfon
