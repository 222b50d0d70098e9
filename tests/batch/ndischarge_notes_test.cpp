// The flow across a line, CHECK NDISCHARGE and the NDIS of TRACE's cursor menu, where it has no
// value, through zyfon-batch. A line that passes within a well's radius cuts the bore: what it
// counts of the well's water depends on where exactly it passes (across a well of 800 through its
// centre it was 4 % off the closed form with a relative error of 5e-3 %). Such a line gets a note
// naming the well and no relative error; so does a line whose samples, a hair to its left, pass a
// narrow well on its other side. Off the bores the flux is the closed form's to the tolerance
// asked. Every kind of well of the WELL module is noted; the leaky corrections of a well area and
// of a Bessel-well element, bounded at their well, are not, and across them the flux is sound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/run_output.h"

namespace zyfon::batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Lines = std::vector<std::string>;
using Point = std::complex<double>;

constexpr double kUniform = 0.2;  // the uniform flow, towards +x
constexpr double kEps = 1e-4;     // the tolerance asked of every line
constexpr const char* kRelativeError = " RELATIVE ERROR (IN %) = ";

std::string pointText(Point z) {
    std::ostringstream text;
    text.precision(12);
    text << z.real() << " " << z.imag();
    return text.str();
}

std::string ndis(Point a, Point b) {
    return "ndischarge " + pointText(a) + " " + pointText(b) + " 1e-04 20";
}

// The note of a line within the radius of the well named.
std::string note(const std::string& well) {
    return "+++THE LINE PASSES WITHIN THE RADIUS OF " + well + ",\n" +
           "   WHERE THE FLUX IS NOT DEFINED+++\n";
}

// What a CHECK command printed: the text after its echo up to the next echoed command (a line
// that starts with a lower-case letter).
std::string reportOf(const std::string& out, const std::string& command) {
    const std::size_t at = out.find("\n" + command + "\n");
    if (at == std::string::npos) return {};
    std::string report;
    std::istringstream in(out.substr(at + command.size() + 2));
    for (std::string line; std::getline(in, line) && !(line[0] >= 'a' && line[0] <= 'z');) {
        report += line + "\n";
    }
    return report;
}

// The number after `label` on the report's line that starts with it.
double numberAfter(const std::string& report, const std::string& label) {
    for (const std::string& line : linesOf(report)) {
        if (line.starts_with(label)) return std::stod(line.substr(label.size()));
    }
    return std::nan("");
}

// The relative error of the report's FLUX line, as a fraction (the line gives it in per cent);
// NaN when the line gives none.
double relativeError(const std::string& report) {
    for (const std::string& line : linesOf(report)) {
        const std::size_t at = line.find(kRelativeError);
        if (line.starts_with("FLUX= ") && at != std::string::npos) {
            return std::stod(line.substr(at + std::string(kRelativeError).size())) / 100.0;
        }
    }
    return std::nan("");
}

struct Well {
    Point centre;
    double discharge;
};

// The flow from the right of the segment a -> b to its left in the uniform flow and the wells:
// the uniform flow's across the segment, and of each well the share of its water that the angle
// the segment subtends at the well gives (the well takes its water in radially from all sides).
double closedForm(Point a, Point b, const std::vector<Well>& wells) {
    double flow = -(kUniform * (b - a)).imag();
    for (const Well& w : wells) {
        flow += w.discharge / (2.0 * std::numbers::pi) * std::arg((b - w.centre) / (a - w.centre));
    }
    return flow;
}

// One layer in the uniform flow, with a reference point far upstream.
Lines uniformFlow(double conductivity, double thickness, double head) {
    std::ostringstream k;
    k << "perm " << conductivity;
    std::ostringstream h;
    h << "-50000 0 " << head;
    return {"aquifer",    k.str(),  "thic " + std::to_string(static_cast<int>(thickness)),
            "base 0",     "return", "reference",
            h.str(),      "return", "given",
            "unif 0.2 0", "return"};
}

using NdischargeNotes = CommandFileTest;

// A well of 800 and radius 0.3 and one of 800 and radius 0.1 mm in the uniform flow 0.2: lines
// through the bore of the first, 1 mm aside (still within its radius) and from its centre get the
// note and no relative error; lines 1 and 2 mm beyond its radius get the closed form to the
// tolerance asked, which the relative error they report stays within. A line 1 mm right of the
// narrow well, running north, has its samples 1e-5 of its 100 m to its left, through the well:
// noted (it gave the uniform flow's -20 where the closed form has 380); the same line running
// south has its samples beyond it, and gets the closed form.
TEST_F(NdischargeNotes, ThroughABoreTheFluxIsNotedAndBesideItItIsTheClosedForm) {
    const std::vector<Well> wells{{{0.0, 0.0}, 800.0}, {{0.0, 200.0}, 800.0}};
    const std::string wide = "WELL NR    1 [WIDE]";
    const std::string narrow = "WELL NR    2 [NARROW]";
    struct Case {
        const char* what;
        Point a, b;
        std::string well;  // the well noted; none when the flux has a value
    };
    const std::vector<Case> cases{
        {"through the centre", {0.0, -50.0}, {0.0, 50.0}, wide},
        {"1 mm aside", {0.001, -50.0}, {0.001, 50.0}, wide},
        {"from the centre", {0.0, 0.0}, {50.0, -50.0}, wide},
        {"1 mm beyond the radius", {-0.301, -50.0}, {-0.301, 50.0}, ""},
        {"2 mm beyond the radius, running south", {0.302, 50.0}, {0.302, -50.0}, ""},
        {"samples through the narrow well", {0.001, 150.0}, {0.001, 250.0}, narrow},
        {"samples beyond the narrow well", {0.001, 250.0}, {0.001, 150.0}, ""},
    };
    Lines lines =
        uniformFlow(10, 20, 40) +
        Lines{"well",  "give", "0 0 800 0.3 [WIDE]", "0 200 800 0.0001 [NARROW]", "return",
              "solve", "check"};
    for (const Case& c : cases) lines.push_back(ndis(c.a, c.b));
    lines.push_back("return");
    const BatchRun r = runFile(lines);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string report = reportOf(r.out, ndis(c.a, c.b));
        ASSERT_THAT(report, HasSubstr("FLUX= ")) << r.out;
        if (!c.well.empty()) {
            EXPECT_THAT(report, StartsWith(note(c.well) + "FLUX= "));
            EXPECT_THAT(report, Not(HasSubstr(kRelativeError)));
            continue;
        }
        EXPECT_THAT(report, StartsWith("FLUX= "));
        const double exact = closedForm(c.a, c.b, wells);
        EXPECT_NEAR(numberAfter(report, "FLUX= "), exact, kEps * std::abs(exact)) << report;
        EXPECT_LT(relativeError(report), kEps) << report;
    }
    // With its samples through the narrow well the line counts the well's water on the other
    // side: far from the closed form, where its halving would have claimed a relative error
    // within the tolerance.
    const Point a(0.001, 150.0);
    const Point b(0.001, 250.0);
    EXPECT_GT(
        std::abs(numberAfter(reportOf(r.out, ndis(a, b)), "FLUX= ") - closedForm(a, b, wells)),
        100.0);
}

// TRACE's discharge line: a segment through the bore gets the note and no accuracy, the segments
// beside it their accuracy; the cumulative discharge goes on.
TEST_F(NdischargeNotes, TheCursorsDischargeLineNotesTheBoreToo) {
    const BatchRun r = runFile(uniformFlow(10, 20, 40) +
                               Lines{"well", "give", "0 0 800 0.3 [PW1]", "return", "solve",
                                     "trace", "cursor off", "start", "-0.301 -50 ndis 1e-4 20",
                                     "-0.301 50 ndis", "0 50 ndis", "0 -50 ndis", "endd", "ret"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::vector<std::string> lines = linesOf(r.out);
    std::vector<std::string> discharges;
    std::vector<double> cumulative;
    int notes = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("DISCHARGE= ")) discharges.push_back(lines[i]);
        if (lines[i].starts_with("CUMULATIVE DISCHARGE = ")) {
            cumulative.push_back(std::stod(lines[i].substr(23)));
        }
        if (lines[i] != "+++THE LINE PASSES WITHIN THE RADIUS OF WELL NR    1 [PW1],") continue;
        ++notes;
        ASSERT_LT(i + 3, lines.size());
        EXPECT_EQ(lines[i + 1], "   WHERE THE FLUX IS NOT DEFINED+++");
        EXPECT_TRUE(lines[i + 2].starts_with("DISCHARGE COMPUTED BETWEEN")) << r.out;
    }
    EXPECT_EQ(notes, 1) << r.out;
    // Three segments and the closing report of ENDD, a segment without length.
    ASSERT_EQ(discharges.size(), 4u) << r.out;
    EXPECT_THAT(discharges[0], HasSubstr(" ACCURACY= "));
    EXPECT_THAT(discharges[1], HasSubstr(" ACCURACY= "));
    EXPECT_THAT(discharges[2], Not(HasSubstr("ACCURACY")));
    EXPECT_THAT(discharges[3], HasSubstr(" ACCURACY= "));
    const double exact = closedForm({-0.301, -50.0}, {-0.301, 50.0}, {{{0.0, 0.0}, 800.0}});
    EXPECT_NEAR(std::stod(discharges[0].substr(11)), exact, kEps * std::abs(exact)) << r.out;
    ASSERT_EQ(cumulative.size(), 4u) << r.out;
    double sum = 0.0;
    for (std::size_t k = 0; k < 3; ++k) sum += std::stod(discharges[k].substr(11));
    EXPECT_NEAR(cumulative[2], sum, 1e-5 * std::abs(sum)) << r.out;
}

// Every kind of well of the WELL module, in its layer: a line through its centre is noted, naming
// it (a multi-aquifer well by its part in the layer, with the well's label), a line 1 m beside it
// is not. A well area's and a Bessel-well element's flow, the correction to an ordinary well at
// their point, is radial and bounded at the well: a line through its centre gets no note, and its
// flux is the uniform flow's, as a radial flow crosses no line through its centre; with the
// ordinary well at that point the line is noted, naming the well.
TEST_F(NdischargeNotes, EveryKindOfWellIsNotedAndTheLeakyCorrectionsAreNot) {
    struct Case {
        const char* what;
        int layer;
        Point a, b;        // a line through the well's centre
        std::string well;  // the well noted
    };
    const Lines wells{"aquifer",       "perm 10",
                      "thic 20",       "base 0",
                      "layer 2",       "perm 10",
                      "thic 20",       "base -30",
                      "return",        "reference",
                      "layer 1",       "-3000 0 40",
                      "layer 2",       "-3000 0 40",
                      "return",        "given",
                      "unif 0.2 0",    "return",
                      "well",          "layer 1",
                      "give",          "0 0 800 0.3 [GW]",
                      "head",          "1000 0 30 0.3 [HW]",
                      "mult 2",        "2000 0 500 0.3 [MW]",
                      "twell",         "3000 0",
                      "100 0.3 0 0.1", "return",
                      "time 10",       "solve"};
    const std::vector<Case> kinds{
        {"given well", 1, {0.0, -50.0}, {0.0, 50.0}, "WELL NR    1 [GW]"},
        {"head well", 1, {1000.0, -50.0}, {1000.0, 50.0}, "WELL NR    2 [HW]"},
        {"multi-aquifer well, top layer", 1, {2000.0, -50.0}, {2000.0, 50.0}, "WELL NR    3 [MW]"},
        {"multi-aquifer well, second layer",
         2,
         {2000.0, 50.0},
         {2000.0, -50.0},
         "WELL NR    4 [MW]"},
        {"transient well", 1, {3000.0, -50.0}, {3000.0, 50.0}, "WELL NR    5"},
    };
    const Point aside(1.0, 0.0);
    Lines check{"check"};
    for (const Case& c : kinds) {
        check.push_back("layer " + std::to_string(c.layer));
        check.push_back(ndis(c.a, c.b));
        check.push_back(ndis(c.a + aside, c.b + aside));
    }
    // The given well acts in the top layer only: in the second a line through it has a value.
    const std::string otherLayer = ndis({0.0, -60.0}, {0.0, 60.0});
    check.push_back("layer 2");
    check.push_back(otherLayer);
    check.push_back("return");
    const BatchRun r = runFile(wells + check);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const Case& c : kinds) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(reportOf(r.out, ndis(c.a, c.b)), StartsWith(note(c.well) + "FLUX= "));
        const std::string beside = reportOf(r.out, ndis(c.a + aside, c.b + aside));
        EXPECT_THAT(beside, StartsWith("FLUX= "));
        EXPECT_FALSE(std::isnan(relativeError(beside))) << beside;
    }
    EXPECT_THAT(reportOf(r.out, otherLayer), StartsWith("FLUX= "));

    // The corrections alone, then with the ordinary well at their point.
    struct Correction {
        const char* what;
        Lines model;
        Point centre;
        std::string ordinaryWell;
    };
    const std::vector<Correction> corrections{
        {"Bessel-well element",
         uniformFlow(1, 100, 200) + Lines{"ware", "manual", "lambda 100", "boundary", "-1000 -1000",
                                          "1000 -1000", "1000 1000", "-1000 1000", "given",
                                          "5 20 100 0.001", "return", "return"},
         {5.0, 20.0},
         "5 20 100 0.001"},
        {"well area",
         uniformFlow(2, 100, 100) + Lines{"polygon", "input /WA1", "-20000 -20000", "20000 -20000",
                                          "20000 20000", "-20000 20000", "return", "ware",
                                          "layer 1", "polygon /WA1", "well", "0 0 100 0.3",
                                          "resistance 1000", "boundary 1", "return", "return"},
         {0.0, 0.0},
         "0 0 100 0.3"},
    };
    for (const Correction& c : corrections) {
        SCOPED_TRACE(c.what);
        const Point a = c.centre - Point(0.0, 50.0);
        const Point b = c.centre + Point(0.0, 50.0);
        const std::string line = ndis(a, b);
        const BatchRun run =
            runFile(c.model + Lines{"solve", "check", line, "return", "well", "give",
                                    c.ordinaryWell, "return", "solve", "check", line, "return"});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::string alone = reportOf(run.out, line);
        EXPECT_THAT(alone, StartsWith("FLUX= "));
        EXPECT_LT(relativeError(alone), kEps) << alone;
        const double exact = closedForm(a, b, {});
        EXPECT_NEAR(numberAfter(alone, "FLUX= "), exact, kEps * std::abs(exact)) << alone;
        const std::string withWell = run.out.substr(run.out.rfind("\n" + line + "\n"));
        EXPECT_THAT(reportOf(withWell, line), StartsWith(note("WELL NR    1") + "FLUX= "));
    }
}

}  // namespace
}  // namespace zyfon::batch
