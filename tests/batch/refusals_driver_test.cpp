// zyfon-batch refusing what cannot be stored, from a command file and from standard input alike,
// at the origin and shifted by (1e5, -1e5): a doublet with coincident ends, string segments
// without length, double-root RAD, TOL and DELT and the doublet tolerance outside their ranges, a
// minimum step of TRACE below 0 and a section line beyond the coordinate range. Each gives the
// engine's own message once, and the run goes on as if the refused lines had not been typed: the
// probes after them (listings, the values the menus show, solves, heads, discharges, a pathline)
// print exactly what they print in the run without those lines. Two aquifer polygons of a layer
// whose sides cross are kept, and every solve command warns of them once, as advice that does not
// fail the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "batch_process.h"

namespace zyfon::batch::refusals {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

constexpr const char* kDoubletEnds = "+++illegal or missing parameters in dbinput+++";
constexpr const char* kRadius = "+++RADIUS MUST LIE BETWEEN 0.02 AND 20; NOT CHANGED+++";
constexpr const char* kRootTolerance =
    "+++TOLERANCE MUST LIE BETWEEN 0.0001 AND 0.25; NOT CHANGED+++";
constexpr const char* kDelta = "+++DELTA MUST LIE BETWEEN 0.3 AND 0.95; NOT CHANGED+++";
constexpr const char* kDoubletTolerance =
    "+++TOLERANCE MUST LIE ABOVE 1E-09 AND BELOW 7E-06; NOT CHANGED+++";
constexpr const char* kMinimumStep =
    "+++THE MINIMUM STEP MUST BE GREATER THAN 0 (AND BELOW THE MAXIMUM STEP);\n"
    "   MINSTEP= -5.000000E-01 IS REFUSED+++\n";
constexpr const char* kSectionLine =
    "+++THE SECTION LINE'S COORDINATES MUST LIE BETWEEN -1.0E+09 AND 1.0E+09;\n"
    "   THE LINE IS NOT CHANGED+++\n";
constexpr const char* kCrossing =
    "+++WARNING: THE SIDES OF TWO AQUIFER POLYGONS OF LAYER 1 CROSS:\n"
    "   west AND bar\n"
    "   HEADS NEAR THEM ARE NOT RELIABLE; NEST THE POLYGONS OR KEEP THEM APART+++\n";

// A segment without length in string `key`, its start at (x, y) moved by dx: the point in E13.5.
std::string segmentRefused(double x, double y, double dx, const std::string& key) {
    char at[40];
    std::snprintf(at, sizeof at, "%13.5E%13.5E", x + dx, y - dx);
    return "+++END OF SEGMENT, AT " + std::string(at) + " COINCIDES WITH ITS START\n   IN STRING " +
           key + "; PLEASE RE-ENTER+++\n";
}

// A case moved by dx: the run with the refused lines is before + refused + after, the run without
// them before + instead + after. The probes stand between the lines "* PROBE" and "* END" (comment
// lines, echoed as typed); `messages` are the texts the run with the refused lines prints, each as
// often as given.
struct Script {
    Lines before, refused, instead, after;
    std::vector<std::pair<std::string, int>> messages;
};
struct Case {
    std::string name;
    std::function<Script(double dx)> script;
    // Accepted with a warning, which is advice: the run ends with 0 and has no run without the
    // lines to compare with.
    bool kept = false;
};

Lines probe(const Lines& lines) {
    return Lines{"* PROBE"} + lines + Lines{"* END"};
}

// One layer k 10, H 10, base 0 (with the aquifer polygons `zones`), the reference point 3000 west
// of the origin at head 100 and the uniform flow 1 along +x.
Lines flow(double dx, const Lines& zones = {}) {
    return Lines{"aquifer", "perm 10", "thic 10", "base 0"} + zones +
           Lines{"return",   "reference", shiftedPoint(-3000, 0, dx) + " 100", "return", "given",
                 "unif 1 0", "return"};
}

// The rectangle (x0, y0)-(x1, y1) as aquifer polygon `key` with conductivity k.
Lines zone(double dx, const std::string& key, double x0, double y0, double x1, double y1, int k) {
    const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
    return {"poly",    "input " + key,
            p(x0, y0), p(x1, y0),
            p(x1, y1), p(x0, y1),
            "return",  "perm " + p(0.5 * (x0 + x1), 0.5 * (y0 + y1)) + " " + std::to_string(k)};
}

// The open string K from (0, 0) through (10, 0) to (20, 0) (an arc through (15, 5) last), entered
// as lead + refused + tail in the STRING menu, with a head of 60 given along it: the strings'
// nodes, the solve and the flow next to K.
Script stringCase(double dx, const Lines& lead, const Lines& refused, const Lines& instead,
                  const Lines& tail, const std::string& message) {
    const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
    return {flow(dx) + Lines{"string", "input K"} + lead,
            refused,
            instead,
            tail + probe(Lines{"return", "check", "string", "summ", "rang 1 1", "node", "return",
                               "return"} +
                         Lines{"sd", "string K", "head", "boundary", p(0, 0) + " 60 1", "return",
                               "return", "solve"} +
                         Lines{"check", "cure", "summ", "return", "head " + p(5, 5),
                               "head " + p(15, -1), "disc " + p(12, 3), "return"}),
            {{message, 1}}};
}

// A leaky wall of resistance 1e20 across the flow, of two poles of order 4: its control points,
// poles and pole coefficients, which RAD, TOL and DELT all move, and the discharge beside it.
Script wall(double dx, const Lines& refused, const char* message) {
    const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
    return {flow(dx) + Lines{"droo", "cont 9", "pole 2 4"},
            refused,
            {},
            probe({"leak", p(0, -100) + " " + p(0, 100) + " 1e20 1 0.3", "retu", "solve", "check",
                   "droo", "rang leak 1", "cont", "pole", "pvar", "retu", "disc " + p(10, 0),
                   "return"}),
            {{message, 2}}};
}

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"DoubletWithCoincidentEnds",
         [](double dx) -> Script {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return {flow(dx) + Lines{"solve"},
                     {"doublet", "elem", p(5, 5), p(5, 5), "return"},
                     {},
                     probe({"check", "doublet", "summ", "return", "return", "solve", "check",
                            "discharge " + p(20, 20), "head " + p(5, 5), "return"}),
                     {{kDoubletEnds, 1}}};
         }},
        {"StringTipEndingAtItsStart",
         [](double dx) {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return stringCase(dx, {"tip", p(0, 0), p(10, 0)}, {"tip", p(10, 0)}, {},
                               {"cu", p(15, 5), p(20, 0), "return"},
                               segmentRefused(10, 0, dx, "K"));
         }},
        {"StringArcOfThreeEqualPoints",
         [](double dx) {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return stringCase(dx, {"tip", p(0, 0), p(10, 0)}, {"cu", p(10, 0), p(10, 0)}, {},
                               {"cu", p(15, 5), p(20, 0), "return"},
                               segmentRefused(10, 0, dx, "K"));
         }},
        // The refused first segment leaves its point as the start: the next TIP continues from it.
        {"StringFirstArcOfThreeEqualPoints",
         [](double dx) {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return stringCase(dx, {}, {"cu", p(0, 0), p(0, 0), p(0, 0), "tip", p(10, 0)},
                               {"tip", p(0, 0), p(10, 0)}, {"cu", p(15, 5), p(20, 0), "return"},
                               segmentRefused(0, 0, dx, "K"));
         }},
        // A closed string of one arc back to its start has no segment left: not stored at all.
        {"ClosedStringOfOneArcBackToItsStart",
         [](double dx) {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return stringCase(
                 dx, {"tip", p(0, 0), p(10, 0), "cu", p(15, 5), p(20, 0), "return"},
                 {"closed", "input g1", "cu", p(0, 0), p(50, 50), p(0, 0), "return", "open"}, {},
                 {}, segmentRefused(0, 0, dx, "g1"));
         }},
        {"DoubleRootRadiusOutsideItsRange",
         [](double dx) {
             return wall(dx, {"rad 1e-3", "rad 1e5"}, kRadius);
         }},
        {"DoubleRootToleranceOutsideItsRange",
         [](double dx) {
             return wall(dx, {"tol 0.5", "tol 0"}, kRootTolerance);
         }},
        {"DoubleRootDeltaOutsideItsRange",
         [](double dx) {
             return wall(dx, {"delt 1", "delt 0.2"}, kDelta);
         }},
        // The tolerance the menu shows, and the heads beside the side of a zone of doublets.
        {"DoubletToleranceOutsideItsRange",
         [](double dx) -> Script {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return {flow(dx, zone(dx, "Z", -100, -100, 100, 100, 50)) + Lines{"doublet"},
                     {"tole 1", "tole 0"},
                     {},
                     probe({"tole", "retu", "solve", "check", "head " + p(-100.001, 30),
                            "head " + p(-99.999, 30), "head " + p(99.999, 99.999),
                            "disc " + p(0, 0), "return"}),
                     {{kDoubletTolerance, 2}}};
         }},
        // The step the menu shows (typed input only) and a pathline that ends at a given time.
        {"TraceMinimumStepBelowZero",
         [](double dx) -> Script {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return {flow(dx) + Lines{"solve", "window " + p(-500, -500) + " " + p(500, 500),
                                      "trace", "set"},
                     {"mins -0.5"},
                     {},
                     probe({"mins", "term time 400", "return", "cursor off", "start",
                            p(-300, 20) + " trace 10", "ret"}),
                     {{kMinimumStep, 1}}};
         }},
        {"SectionLineBeyondTheCoordinateRange",
         [](double dx) -> Script {
             const auto p = [dx](double x, double y) { return shiftedPoint(x, y, dx); };
             return {flow(dx) + Lines{"solve", "section", "sect " + p(-300, 10) + " " + p(500, 10)},
                     {"sect " + p(1e20, 0) + " " + p(-1e20, 0)},
                     {},
                     probe({"sect", "head", "comp 5", "return"}),
                     {{kSectionLine, 1}}};
         }},
        // A contrast small enough for the solves to converge: larger ones end them with a singular
        // or ill-conditioned matrix, errors of their own.
        {"AquiferPolygonsWhoseSidesCross",
         [](double dx) -> Script {
             return {flow(dx, zone(dx, "west", -100, -50, 0, 50, 11) +
                                  zone(dx, "bar", -50, -20, 50, 20, 9)),
                     {"solve", "solve"},
                     {},
                     probe({"check", "aquifer", "summ", "return", "return"}),
                     {{kCrossing, 2}, {"TOTAL NUMBER OF POLYGONS:      2\n", 1}}};
         },
         true},
    };
    return table;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class RefusalsDriver : public BatchProcessTest, public ::testing::WithParamInterface<Case> {
  protected:
    // The lines as a command file and typed on standard input: both outputs.
    std::vector<std::string> runBoth(const Lines& lines, int exitCode) {
        write("case.dat", commandText(lines));
        const BatchRun file = run("case.dat", "");
        const BatchRun typed = runAtTerminal("", commandText(lines));
        EXPECT_EQ(file.exitCode, exitCode) << file.out;
        EXPECT_EQ(typed.exitCode, exitCode) << typed.out;
        return {file.out, typed.out};
    }
};

// The text between the probe's markers.
std::string probed(const std::string& out) {
    const std::size_t from = out.find("\n* PROBE\n");
    const std::size_t to = out.find("\n* END\n");
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return out.substr(from, to - from);
}

TEST_P(RefusalsDriver, GivesTheMessageOnceAndStoresNothing) {
    for (const double dx : {0.0, 1e5}) {
        SCOPED_TRACE("shifted by " + std::to_string(dx));
        const Script s = GetParam().script(dx);
        // After a refusal, an engine error, the driver ends with 3.
        const std::vector<std::string> with =
            runBoth(s.before + s.refused + s.after, GetParam().kept ? 0 : 3);
        const std::vector<std::string> without = GetParam().kept
                                                     ? std::vector<std::string>{}
                                                     : runBoth(s.before + s.instead + s.after, 0);
        for (std::size_t i = 0; i < with.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "command file" : "standard input");
            for (const auto& [message, times] : s.messages) {
                EXPECT_EQ(occurrences(with[i], message), times) << message << "\n" << with[i];
                if (!without.empty()) {
                    EXPECT_EQ(occurrences(without[i], message), 0) << message;
                }
            }
            EXPECT_THAT(with[i], Not(HasSubstr("NaN")));
            EXPECT_THAT(with[i], Not(HasSubstr("Infinity")));
            ASSERT_THAT(probed(with[i]), HasSubstr("\n* PROBE\n")) << with[i];
            if (!without.empty()) {
                EXPECT_EQ(probed(with[i]), probed(without[i]));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusalsDriver, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace zyfon::batch::refusals
