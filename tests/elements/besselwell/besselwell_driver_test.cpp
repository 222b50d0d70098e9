// The Bessel-well element through build/zyfon-batch: the manual element and EXACT mode turn an
// ordinary well into the leaky well of the closed form (the heads CHECK prints, also those of the
// README's example), and a boundary that encloses no area is refused and stores nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/elements/checked_heads.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using test::checkedheads;

std::string lines(const std::vector<std::string>& text) {
    std::string out;
    for (const std::string& line : text) out += line + "\n";
    return out;
}

// A confined aquifer (T = 100, heads above its top at 100) with a reference head of 200 far away
// and a well pumping 100 at (5, 20) with a radius of 0.001; then `elements`, a solve and the heads
// at 1, 10, 100 and 700 from the well.
std::string model(const std::vector<std::string>& elements) {
    std::vector<std::string> text{"aquifer",   "perm 1",         "thic 100",     "base 0",
                                  "return",    "reference",      "-50000 0 200", "return",
                                  "polygon",   "input /WA",      "-1000 -1000",  "1000 -1000",
                                  "1000 1000", "-1000 1000",     "return",       "well",
                                  "give",      "5 20 100 0.001", "return"};
    text.insert(text.end(), elements.begin(), elements.end());
    text.insert(text.end(), {"solve", "check", "head 6 20", "head 15 20", "head 105 20",
                             "head 705 20", "return"});
    return lines(text);
}

// The leaky well's drawdown Q/(2 pi T) W(r/lambda) at r, lambda 100, with the cut-off corrections
// of the start values (their coefficients to five digits).
double leakyDrawdown(double r) {
    const double x = r / 100.0;
    const double t = 0.25 * x * x;
    const double w = std::cyl_bessel_k(0.0, x) - 8.3854e-6 * std::pow(t, 6) +
                     4.5677e-5 * std::pow(t, 5) - 0.0292124;
    return 100.0 / (2.0 * std::numbers::pi * 100.0) * w;
}

class BesselWellDriver : public BatchProcessTest {};

// The heads CHECK prints have six digits: 1e-3 at 200.
constexpr double kPrinted = 1e-3;

TEST_F(BesselWellDriver, ManualElementAndExactModeMakeTheWellLeaky) {
    const BatchRun plain = runAtTerminal("", model({}));
    const std::vector<double> p = checkedheads(plain.out);
    ASSERT_EQ(p.size(), 4u) << plain.out;
    // The ordinary well alone: the logarithm goes on beyond 700.
    EXPECT_NEAR(p[3] - p[0], 100.0 / (2.0 * std::numbers::pi * 100.0) * std::log(700.0), kPrinted);
    const std::vector<std::string> manual{
        "ware",      "manu",       "lamb 100", "boun",           "-1000 -1000", "1000 -1000",
        "1000 1000", "-1000 1000", "give",     "5 20 100 0.001", "retu",        "return"};
    const std::vector<std::string> exact{"ware",   "exac",           "poly /WA",
                                         "well",   "5 20 100 0.001", "resi 100",
                                         "boun 1", "retu",           "return"};
    for (const auto& elements : {manual, exact}) {
        const BatchRun r = runAtTerminal("", model(elements));
        EXPECT_THAT(r.out, Not(HasSubstr("+++"))) << elements[1];
        const std::vector<double> h = checkedheads(r.out);
        ASSERT_EQ(h.size(), 4u) << r.out;
        // Beyond r0 lambda = 400 the drawdown has ended: the reference's head.
        EXPECT_NEAR(h[3], 200.0, kPrinted) << elements[1];
        for (const auto& [k, radius] : {std::pair{0, 1.0}, {1, 10.0}, {2, 100.0}}) {
            EXPECT_NEAR(h[3] - h[static_cast<std::size_t>(k)], leakyDrawdown(radius), kPrinted)
                << elements[1] << " r " << radius;
        }
    }
}

// The README's example: its heads are those of the leaky well's closed form.
TEST_F(BesselWellDriver, ExampleIsTheLeakyWell) {
    const BatchRun r = run(
        "'" + (std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/besselwell.dat").string() + "'",
        "");
    const std::vector<double> h = checkedheads(r.out);
    ASSERT_EQ(h.size(), 3u) << r.out;
    EXPECT_NEAR(h[0], 200.0 - leakyDrawdown(1.0), kPrinted);
    EXPECT_NEAR(h[1], 200.0 - leakyDrawdown(100.0), kPrinted);
    EXPECT_NEAR(h[2], 200.0, kPrinted);
}

// A model with a manual element and the elements of an EXACT well area, saved by one run and read
// by a new one: the heads in both layers, inside and outside the boundaries and the cut-off
// circles, are those the first run printed (the new run has set up no element of its own).
TEST_F(BesselWellDriver, ModelReadInANewRunHasTheHeadsItWasSavedWith) {
    std::vector<std::string> check{"check"};
    for (const std::string layer : {"1", "2"}) {
        check.push_back("laye " + layer);
        for (const std::string point : {"5 25", "0 10", "-30 0", "40 10", "700 -500", "-200 100"}) {
            check.push_back("head " + point);
        }
    }
    check.push_back("return");
    std::vector<std::string> first{
        "aquifer",        "layer 1",     "perm 10",  "thic 20",   "base 30",   "layer 2",
        "perm 25",        "thic 25",     "base 0",   "return",    "reference", "layer 1",
        "-3000 0 100",    "-3000 0 90",  "return",   "polygon",   "input /WA", "-500 -700",
        "900 -700",       "900 600",     "-500 600", "return",    "well",      "give",
        "30 -10 100 0.3", "return",      "ware",     "exac",      "poly /WA",  "well",
        "30 -10 100 0.3", "resi 1000",   "boun 1",   "resi 100",  "boun 2",    "retu",
        "manu",           "lamb 50",     "boun",     "-100 -100", "200 -80",   "50 150",
        "give",           "20 0 40 0.2", "retu",     "return",    "solve"};
    first.insert(first.end(), check.begin(), check.end());
    first.insert(first.end(), {"save", "s", "model.sol"});
    const BatchRun saved = runAtTerminal("", lines(first));
    const std::vector<double> before = checkedheads(saved.out);
    ASSERT_EQ(before.size(), 12u) << saved.out;
    std::vector<std::string> second{"read", "s", "model.sol"};
    second.insert(second.end(), check.begin(), check.end());
    const BatchRun read = runAtTerminal("", lines(second));
    EXPECT_THAT(read.out, HasSubstr("SOLUTION FILE HAS BEEN READ"));
    EXPECT_EQ(checkedheads(read.out), before) << read.out;
}

// A boundary of two corners is refused with its message, and so is the well given to it: the
// heads are those of the ordinary well alone.
TEST_F(BesselWellDriver, BoundaryOfTwoCornersIsRefusedAndStoresNothing) {
    const std::vector<double> plain = checkedheads(runAtTerminal("", model({})).out);
    const BatchRun r = runAtTerminal("", model({"ware", "manu", "lamb 100", "boun", "-30 0", "30 0",
                                                "give", "5 20 100 0.001", "retu", "return"}));
    EXPECT_THAT(r.out, HasSubstr("+++THE    2 CORNERS OF THE BOUNDARY ENCLOSE NO AREA (IT NEEDS 3 "
                                 "AT LEAST\n   THAT DO NOT LIE ON ONE LINE); THE BOUNDARY IS "
                                 "VOID+++"));
    EXPECT_THAT(r.out, HasSubstr("+++YOU MUST SET THE BOUNDARY OF THE ELEMENT FIRST+++"));
    EXPECT_EQ(checkedheads(r.out), plain);
}

}  // namespace
}  // namespace zyfon::batch
