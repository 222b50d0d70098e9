// Well areas through build/zyfon-batch, from a command file and from standard input: a well on or
// next to a corner of its polygon, R0 beyond the Bessel polynomials and a resistance of 1e-300 are
// refused with their messages and store nothing (the heads are those of the model without them),
// also with the model shifted by (1e5, -1e5); a system whose leakage eigenvalues span nine
// decades solves to finite heads; the examples show none of these messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::vector<std::string> kNewMessages{" OF POLYGON ", "+++R0 MUST LIE ABOVE 0",
                                            "+++A RESISTANCE MUST LIE BETWEEN"};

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

// The heads CHECK HEAD printed (the last field of its result lines).
std::vector<double> heads(const std::string& out) {
    std::vector<double> h;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int layer = 0;
        double x = 0.0, y = 0.0;
        std::string word, more;
        if (line.find('E') != std::string::npos && (fields >> layer >> x >> y >> word) &&
            !(fields >> more) && layer >= 1 && layer <= 6) {
            h.push_back(std::stod(word));
        }
    }
    return h;
}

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
            EXPECT_EQ(heads(runs[i].out), heads(plain[i].out)) << well << " run " << i;
            EXPECT_EQ(heads(runs[i].out).size(), 4u) << runs[i].out;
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
            EXPECT_THAT(runs[i].out, HasSubstr("+++R0 MUST LIE ABOVE 0 AND AT MOST 4.0 (BEYOND, "
                                               "THE BESSEL POLYNOMIALS OF THE\n   CUT-OFF DRIFT "
                                               "FROM K0 AND K1); R0 STAYS  4.00000E+00+++"))
                << r0 << " run " << i;
            EXPECT_EQ(heads(runs[i].out), heads(kept[i].out)) << r0 << " run " << i;
            EXPECT_EQ(heads(runs[i].out).size(), 4u) << runs[i].out;
        }
    }
    ASSERT_EQ(heads(kept[0].out).size(), 4u) << kept[0].out;
    EXPECT_NEAR(heads(kept[0].out)[0], leakyHead(1000.0), kKernelDeviation);
}

// The README's example: the well area alone raises the head; with the ordinary well at its point
// the head is the leaky well's.
TEST_F(WellAreaDriver, WellAreaCarriesOnlyTheCorrectionToItsOrdinaryWell) {
    const BatchRun r = run(
        "'" + (std::filesystem::path(ZYFON_SOURCE_DIR) / "examples/wellarea.dat").string() + "'",
        "");
    const std::vector<double> h = heads(r.out);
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
        EXPECT_EQ(heads(runs[i].out), heads(plain[i].out)) << "run " << i;
        EXPECT_EQ(heads(runs[i].out).size(), 4u) << runs[i].out;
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
        const std::vector<double> h = heads(r.out);
        ASSERT_EQ(h.size(), 2u) << r.out;
        EXPECT_LT(h[0], h[1]);
        EXPECT_LT(h[1], 100.0);
    }
}

TEST_F(WellAreaDriver, ExamplesShowNoneOfTheNewMessages) {
    test::expectExamplesPrintNone(kNewMessages,
                                  [&](const auto& files) { return runExamples(files).out; });
}

}  // namespace
}  // namespace zyfon::batch
