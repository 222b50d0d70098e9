// Well areas through build/zyfon-batch, from a command file and from standard input: a well on or
// next to a corner of its polygon (in EXACT mode one on a side or corner), R0 beyond the Bessel
// polynomials, a resistance of 1e-300 and a well radius beyond what the modes of its system carry
// are refused with their messages and store nothing (the heads are those of the model without
// them), also with the model shifted by (1e5, -1e5); systems whose leakage eigenvalues span nine
// decades, or more than twenty, solve to finite heads; the examples show none of these messages.
// An EXACT well near a side is taken with advice that leaves the exit code as it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/elements/checked_heads.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string coordinate(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// The lines, with "@x y" in a line replaced by the point shifted by (dx, dy).
std::string script(const std::vector<std::string>& lines, double dx, double dy) {
    std::string out;
    for (const std::string& line : lines) {
        const auto at = line.find('@');
        if (at == std::string::npos) {
            out += line + "\n";
            continue;
        }
        std::istringstream in(line.substr(at + 1));
        double x = 0.0, y = 0.0;
        in >> x >> y;
        std::string rest;
        std::getline(in, rest);
        out += line.substr(0, at) + coordinate(x + dx) + " " + coordinate(y + dy) + rest + "\n";
    }
    return out;
}

using test::checkedheads;

// The model of the reports: one layer k 10, H 20 (or k 2, H 100), a reference far away, a
// polygon /P and a pumping well at the origin; ware holds the WELL-AREL lines.
std::vector<std::string> model(const std::string& perm, const std::string& thickness,
                               const std::vector<std::string>& polygon,
                               const std::vector<std::string>& ware) {
    std::vector<std::string> lines{"aquifer", "perm " + perm, "thic " + thickness, "base 0",
                                   "return",  "reference",    "@-50000 0 100",     "return",
                                   "polygon", "input /P"};
    lines.insert(lines.end(), polygon.begin(), polygon.end());
    lines.insert(lines.end(), {"return", "well", "give", "@0 0 100 0.3", "return"});
    lines.insert(lines.end(), ware.begin(), ware.end());
    lines.insert(lines.end(), {"solve", "check", "head @1000 0", "head @300 0", "head @10 10",
                               "head @-500 500", "return"});
    return lines;
}

// The head of the leaky well of the report at distance r: 100 - Q/(2 pi T) K0(r/lambda), Q 100,
// T 200, lambda = sqrt(200 1000); and the deviation of the cut-off kernel at R0 4 from K0 (max
// |W - K0| = 0.0292, the Bessel function tests) in head.
double leakyHead(double r) {
    return 100.0 -
           100.0 / (2.0 * std::numbers::pi * 200.0) * std::cyl_bessel_k(0.0, r / std::sqrt(2e5));
}
const double kKernelDeviation = 100.0 / (2.0 * std::numbers::pi * 200.0) * 0.03;

class WellAreaDriver : public BatchProcessTest {
  protected:
    // The lines as a command file and as standard input, at the origin and shifted: each run's
    // output and its heads.
    std::vector<BatchRun> runBoth(const std::vector<std::string>& lines, bool shift) {
        std::vector<BatchRun> runs;
        for (const double d : shift ? std::vector<double>{0.0, 1e5} : std::vector<double>{0.0}) {
            const std::string text = script(lines, d, -d);
            write("model.dat", text);
            runs.push_back(run("model.dat", ""));
            runs.push_back(run("", text));
        }
        return runs;
    }
};

TEST_F(WellAreaDriver, WellOnOrNextToACornerIsRefusedAndStoresNothing) {
    const std::vector<std::string> triangle{"@0 0", "@100 0", "@0 100"};
    const std::vector<std::string> none;
    const auto plain = runBoth(model("10", "20", triangle, none), true);
    for (const char* well : {"@0 0 100 0.3", "@0.0001 0.0001 100 0.3", "@0.01 0.01 100 0.3"}) {
        const auto runs = runBoth(model("10", "20", triangle,
                                        {"ware", "layer 1", "polygon /P", "well", well,
                                         "resistance 1000", "boundary 1", "return", "return"}),
                                  true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].exitCode, 3) << well;  // the refused well is an engine error
            EXPECT_THAT(runs[i].out, HasSubstr(" OF POLYGON /P\n   SIDE FITS OF ORDER 10 NEED "
                                               "2/ORDER OF THE SIDE'S PART WITHIN R0 LAMBDA,\n"))
                << well << " run " << i;
            EXPECT_THAT(runs[i].out, Not(HasSubstr("NaN"))) << well << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out), checkedheads(plain[i].out))
                << well << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out).size(), 4u) << runs[i].out;
        }
    }
}

TEST_F(WellAreaDriver, CutoffBeyondTheBesselPolynomialsIsRefusedAndR0Stays) {
    const std::vector<std::string> square{"@-20000 -20000", "@20000 -20000", "@20000 20000",
                                          "@-20000 20000"};
    const auto ware = [](const std::string& r0) {
        std::vector<std::string> lines{"ware", "layer 1", "polygon /P"};
        if (!r0.empty()) lines.push_back("r0 " + r0);
        lines.insert(lines.end(),
                     {"well", "@0 0 100 0.3", "resistance 1000", "boundary 1", "return", "return"});
        return lines;
    };
    const auto kept = runBoth(model("2", "100", square, ware("")), true);
    for (const char* r0 : {"5", "10", "40"}) {
        const auto runs = runBoth(model("2", "100", square, ware(r0)), true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_THAT(runs[i].out,
                        HasSubstr("+++R0 MUST LIE BETWEEN 1E-25 AND 4.0 (BELOW, THE "
                                  "CUT-OFF'S CORRECTIONS\n   ARE NO NUMBERS; BEYOND, "
                                  "ITS BESSEL POLYNOMIALS DRIFT FROM K0 AND K1);\n   R0 "
                                  "STAYS  4.00000E+00+++"))
                << r0 << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out), checkedheads(kept[i].out)) << r0 << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out).size(), 4u) << runs[i].out;
        }
    }
    ASSERT_EQ(checkedheads(kept[0].out).size(), 4u) << kept[0].out;
    EXPECT_NEAR(checkedheads(kept[0].out)[0], leakyHead(1000.0), kKernelDeviation);
}

// The README's example: the well area alone raises the head; with the ordinary well at its point
// the head is the leaky well's.
TEST_F(WellAreaDriver, WellAreaCarriesOnlyTheCorrectionToItsOrdinaryWell) {
    const BatchRun r = run(
        "'" + (std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/wellarea.dat").string() + "'",
        "");
    const std::vector<double> h = checkedheads(r.out);
    ASSERT_EQ(h.size(), 2u) << r.out;
    EXPECT_GT(h[0], 100.0);
    EXPECT_NEAR(h[1], leakyHead(1000.0), kKernelDeviation);
    EXPECT_LT(h[1], 100.0);
}

TEST_F(WellAreaDriver, ResistanceOfTenToTheMinus300IsRefusedAndStoresNothing) {
    const std::vector<std::string> square{"@-20000 -20000", "@20000 -20000", "@20000 20000",
                                          "@-20000 20000"};
    const auto plain = runBoth(model("2", "100", square, {}), true);
    const auto runs = runBoth(model("2", "100", square,
                                    {"ware", "layer 1", "polygon /P", "well", "@0 0 100 0.3",
                                     "resistance 1e-300", "boundary 1", "return", "return"}),
                              true);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_THAT(runs[i].out, HasSubstr("+++A RESISTANCE MUST LIE BETWEEN 1E-30 AND 1E30, OR "
                                           "BE 0 (NO LEAKAGE);\n   THE RESISTANCE STAYS"))
            << "run " << i;
        EXPECT_THAT(runs[i].out, Not(HasSubstr("NaN"))) << "run " << i;
        EXPECT_EQ(checkedheads(runs[i].out), checkedheads(plain[i].out)) << "run " << i;
        EXPECT_EQ(checkedheads(runs[i].out).size(), 4u) << runs[i].out;
    }
}

// Four aquifers with resistances 4e7, 30, 3 and 1.5e7: the closed-form eigenvalues made every head
// NaN. With the ordinary well in layer 1 the heads there lie below the reference head.
TEST_F(WellAreaDriver, WideRangeLeakageSystemGivesFiniteHeads) {
    const std::vector<std::string> lines{
        "aquifer",      "layer 1",        "perm 2",       "thic 10",
        "base 30",      "layer 2",        "perm 100",     "thic 10",
        "base 20",      "layer 3",        "perm 1500",    "thic 10",
        "base 10",      "layer 4",        "perm 850",     "thic 10",
        "base 0",       "return",         "reference",    "layer 1",
        "-50000 0 100", "-50000 0 100",   "-50000 0 100", "-50000 0 100",
        "return",       "polygon",        "input /WA1",   "-20000 -20000",
        "20000 -20000", "20000 20000",    "-20000 20000", "return",
        "well",         "give",           "0 0 100 0.3",  "return",
        "ware",         "layer 1",        "polygon /WA1", "well",
        "0 0 100 0.3",  "resistance 4e7", "boundary 1",   "resistance 30",
        "boundary 2",   "resistance 3",   "boundary 3",   "resistance 1.5e7",
        "boundary 4",   "return",         "return",       "solve",
        "check",        "head 10 0",      "head 1000 0",  "return"};
    for (const BatchRun& r : runBoth(lines, false)) {
        EXPECT_THAT(r.out, Not(HasSubstr("NaN")));
        const std::vector<double> h = checkedheads(r.out);
        ASSERT_EQ(h.size(), 2u) << r.out;
        EXPECT_LT(h[0], h[1]);
        EXPECT_LT(h[1], 100.0);
    }
}

// Two aquifers of T 100 joined by a resistance of 1 under a nearly closed top and a pumping well
// in the upper one: a system of two leaky boundaries whose eigenvalues span 2e-3 / 1e-30 (the
// small one was rounded away, every head NaN from a top of 1e16 on). At 1000 m, far beyond the
// fast mode's circle of influence (28 m), both layers draw down as one confined aquifer of
// T 200, Q/(2 pi 200) ln(50000/1000) below the reference head (within the 1 % the modes may
// miss, see the radius below); the heads do not change from a top of 1e12 on.
TEST_F(WellAreaDriver, NearlyClosedTopGivesTheHeadsOfTheMergedAquifers) {
    const std::vector<std::string> system{
        "aquifer",       "layer 1",    "perm 10",        "thic 10",       "base 10",
        "layer 2",       "perm 10",    "thic 10",        "base 0",        "return",
        "reference",     "layer 1",    "@-50000 0 100",  "@-50000 0 100", "return",
        "polygon",       "input /WA1", "@-20000 -20000", "@20000 -20000", "@20000 20000",
        "@-20000 20000", "return",     "well",           "give",          "@0 0 100 0.3",
        "return"};
    const std::vector<std::string> results{"solve",   "check",      "head @10 0",   "head @1000 0",
                                           "layer 2", "head @10 0", "head @1000 0", "return"};
    const auto lines = [&](const std::string& top, const std::string& between) {
        std::vector<std::string> all = system;
        if (!top.empty()) {
            all.insert(all.end(), {"ware", "layer 1", "polygon /WA1", "well", "@0 0 100 0.3",
                                   "resistance " + top, "boundary 1", "resistance " + between,
                                   "boundary 2", "return", "return"});
        }
        all.insert(all.end(), results.begin(), results.end());
        return all;
    };
    const auto settled = runBoth(lines("1e12", "1"), true);
    const double merged =
        100.0 - 100.0 / (2.0 * std::numbers::pi * 200.0) * std::log(50000.0 / 1000.0);
    for (const char* top : {"1e16", "1e20", "1e30"}) {
        const auto runs = runBoth(lines(top, "1"), true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_THAT(runs[i].out, Not(HasSubstr("NaN"))) << top << " run " << i;
            EXPECT_THAT(runs[i].out, Not(HasSubstr("+++SOLUTION STOPPED"))) << top << " run " << i;
            const std::vector<double> h = checkedheads(runs[i].out);
            ASSERT_EQ(h.size(), 4u) << runs[i].out;
            EXPECT_EQ(h, checkedheads(settled[i].out)) << top << " run " << i;
            EXPECT_NEAR(h[1], merged, 0.01 * (100.0 - merged)) << top << " run " << i;
            EXPECT_NEAR(h[3], merged, 0.01 * (100.0 - merged)) << top << " run " << i;
        }
    }
    // Between the aquifers a resistance of 0.1 gives a leakage factor of 2.2 m, one of 1e-6 one
    // of 7 mm: too small for the well's radius of 0.3 (its modes took 6 % of the discharge from
    // the far field, or the well area vanished). The well is refused with the range, and the
    // heads are those of the ordinary well alone.
    const auto plain = runBoth(lines("", ""), true);
    for (const char* between : {"0.1", "1e-6"}) {
        const auto runs = runBoth(lines("1e12", between), true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_THAT(runs[i].out, HasSubstr("+++THE WELL RADIUS MUST BE AT MOST  5.28142E-02 "
                                               "TIMES THE SMALLEST\n   LEAKAGE FACTOR OF ITS "
                                               "SYSTEM,"))
                << between << " run " << i;
            EXPECT_THAT(runs[i].out, HasSubstr("IT IS  3.00000E-01: BEYOND, THE MODES MISS 1E-2 "
                                               "OF THE DISCHARGE;\n   THE ENTRY IS VOID+++"))
                << between << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out), checkedheads(plain[i].out))
                << between << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out).size(), 4u) << runs[i].out;
        }
    }
}

// EXACT mode: a well on a side (it raised the heads beyond the polygon) or a corner (every head
// NaN) of its polygon is refused and stores nothing; one 0.1 mm inside or outside the side is
// taken, and its heads are those of a well a centimetre inside, to the rounding of the print.
TEST_F(WellAreaDriver, ExactWellOnASideOrCornerIsRefusedAndStoresNothing) {
    const auto square = [](double x0, double y0) {
        const auto at = [](double x, double y) {
            return "@" + coordinate(x) + " " + coordinate(y);
        };
        return std::vector<std::string>{at(x0, y0), at(x0 + 100.0, y0), at(x0 + 100.0, y0 + 100.0),
                                        at(x0, y0 + 100.0)};
    };
    const std::vector<std::string> exact{"ware",   "layer 1",      "exact",           "polygon /P",
                                         "well",   "@0 0 100 0.3", "resistance 1000", "boundary 1",
                                         "return", "return"};
    for (const auto& [x0, side] : {std::pair{-50.0, 1}, {0.0, 1}}) {
        const auto plain = runBoth(model("10", "20", square(x0, 0.0), {}), true);
        const auto runs = runBoth(model("10", "20", square(x0, 0.0), exact), true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_THAT(runs[i].out,
                        HasSubstr("+++WELL  0.00000E+00 FROM SIDE  " + std::to_string(side) +
                                  " OF POLYGON /P\n   IN EXACT MODE A WELL MAY NOT LIE ON A SIDE "
                                  "OR CORNER OF ITS\n   POLYGONS; THE ENTRY IS VOID+++"))
                << x0 << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out), checkedheads(plain[i].out)) << x0 << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out).size(), 4u) << runs[i].out;
        }
    }
    const auto inside = runBoth(model("10", "20", square(-50.0, -1e-2), exact), true);
    for (const double offset : {-1e-4, 1e-4}) {
        const auto runs = runBoth(model("10", "20", square(-50.0, offset), exact), true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_THAT(runs[i].out, Not(HasSubstr("THE ENTRY IS VOID"))) << offset << " run " << i;
            const std::vector<double> h = checkedheads(runs[i].out);
            const std::vector<double> reference = checkedheads(inside[i].out);
            ASSERT_EQ(h.size(), 4u) << runs[i].out;
            ASSERT_EQ(reference.size(), 4u) << inside[i].out;
            for (std::size_t k = 0; k < h.size(); ++k) {
                EXPECT_NEAR(h[k], reference[k], 1e-4) << offset << " run " << i << " head " << k;
            }
        }
    }
}

// EXACT mode: the model's well 5 m from a side of its polygon, nearer than APPROXIMATE mode takes
// it, is carried with advice on the error stream, and the run ends with exit code 0 as without
// it, from a command file and from standard input, also shifted. The well at the polygon's centre
// gets no advice.
TEST_F(WellAreaDriver, ExactWellNearASideIsAdviceAndLeavesTheExitCode) {
    const auto square = [](const std::string& y0, const std::string& y1) {
        return std::vector<std::string>{"@-20000 " + y0, "@20000 " + y0, "@20000 " + y1,
                                        "@-20000 " + y1};
    };
    const std::vector<std::string> exact{"ware",   "layer 1",      "exact",           "polygon /P",
                                         "well",   "@0 0 100 0.3", "resistance 1000", "boundary 1",
                                         "return", "return"};
    for (const auto& [y0, y1, near] :
         {std::tuple{"-5", "39995", true}, {"-20000", "20000", false}}) {
        const auto runs = runBoth(model("2", "100", square(y0, y1), exact), true);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].exitCode, 0) << y0 << " run " << i << "\n" << runs[i].out;
            EXPECT_EQ(runs[i].out.find("+++WARNING: A WELL OF A WELL AREA LIES NEAR A SIDE OF ITS "
                                       "POLYGON:\n") != std::string::npos,
                      near)
                << y0 << " run " << i;
            EXPECT_EQ(checkedheads(runs[i].out).size(), 4u) << runs[i].out;
        }
    }
}

}  // namespace
}  // namespace zyfon::batch
