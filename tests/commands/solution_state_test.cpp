// Whether the strengths solve the model as it stands. A solve that ends without failure makes the
// solution current; every stored input that changes what a solve computes clears it, through the
// menus and through the front-end entries alike; a menu entered and left without a change and the
// commands that only show, grid, trace or save results leave it alone. The CHECK point checks,
// GRID and TRACE say so before their output: "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++"
// once after each change, "+++THE LAST SOLVE FAILED; ..." every time after a failed solve.
//
// Every case also runs with its coordinates shifted by (1e5, -1e5).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/curvilinear/curvilinear_construction.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_record.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "engine/solver/solver_state.h"
#include "tests/command/engine_fixture.h"
#include "tests/commands/shifted_model.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Tests search for this text inside a run's whole output, so it has to match the engine's wording
// character for character. A change of wording would make the checks that expect 0 pass without
// testing anything, while those that expect 1 would fail.
constexpr const char* kChanged = "+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++";
constexpr const char* kFailed =
    "+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++";

// Counts by searching again from one position past each match, so overlapping matches count
// separately: "aa" is found twice in "aaa". The notes cannot overlap themselves after their
// opening plus signs, so for them the result is the number of notes written. Text without a match
// gives 0.
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// One layer (k 10, H 10, base 0) with its reference point 3000 west of the origin at head 30, a
// uniform flow of 1 towards +x, the square polygon "sq" (0, 0)-(100, 100) and a given well.
Lines baseModel(const Shift& s) {
    // Starts with RESET and its "yes", so the model does not depend on what an earlier run in the
    // same engine left behind. The cases lean on these values: "sq" is the only polygon, which the
    // front-end entries address as number 1, and perm 10, thic 10 and base 0 are typed again by
    // the case that expects no change. Porosity is not typed here, so that case's 0.3 has to be
    // the value in force after a reset.
    return {"reset",    "yes",     "aquifer",   "solve on",    "perm 10",
            "thic 10",  "base 0",  "return",    "reference",   s.p(-3000, 0) + " 30",
            "return",   "given",   "unif 1 0",  "return",      "polygon",
            "input sq", s.p(0, 0), s.p(100, 0), s.p(100, 100), s.p(0, 100),
            "return",   "return",  "well",      "give",        s.p(-500, -500) + " 100 0.3 [W1]",
            "return"};
}

// Shared by the typed cases, the note tests and the front-end entries. Each of them builds the
// base model and then reads the state in two ways: through the engine's flags and through the note
// that the CHECK menu prints.
class SolutionStateTest : public EngineTest {
  protected:
    // Returns nothing because a fatal assertion needs a void function. A failed assertion leaves
    // only this helper, and the calling test then runs on with its failure recorded.
    void solvedModel(const Shift& s) {
        // The solve is the last line, so everything typed after this call is judged against a
        // current solution. The assertion below makes sure of that starting point; without it, a
        // case that expects a cleared state could pass because the solve had never succeeded.
        lines(baseModel(s) + Lines{"solve"});
        ASSERT_TRUE(isTrue(lfmnsolutioncurrent()));
    }
    // Two heads in the CHECK menu: the text of the run.
    std::string twoHeads(const Shift& s) {
        // Asks for the same point twice so that the count tells a note written once from a note
        // written per result: one note gives 1, a note before each head would give 2. The call
        // also uses up a pending note, so a second call without a change in between finds none.
        return lines({"check", "head " + s.p(50, 50), "head " + s.p(50, 50), "return"}).text;
    }
};

// --- Commands typed after a solve ---------------------------------------------------------------

struct Case {
    // Becomes part of the generated test's name, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    std::string name;
    // A function rather than a list of lines, because the coordinates depend on the shift, which
    // is known only when the test runs. It may also prepare files for its commands, as the
    // command-file case does.
    std::function<Lines(const Shift&)> lines;
    bool clears;  // the solution is no longer current afterwards
};

// The lines of a case that names no point: the same wherever the model lies.
std::function<Lines(const Shift&)> anywhere(Lines lines) {
    // The list is moved into the closure and copied out on each call, so one case can serve both
    // shifts. The shift is accepted and ignored to fit the signature that Case stores.
    return [lines = std::move(lines)](const Shift&) { return lines; };
}

// GoogleTest prints a failing test's parameter through this operator. Case holds a std::function,
// which has no readable form of its own, so the name stands for the whole case.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

// A command file in the working directory.
void writeFile(const std::string& name, const Lines& content) {
    // The name is relative, so the file lands where the engine looks when a command names it the
    // same way. An existing file is replaced, and the stream closes on return, which puts the
    // content on disk before any command reads it.
    std::ofstream out(name);
    for (const std::string& line : content) out << line << "\n";
}

// Layer 1 of the base model reaches from 0 to 10. Layer 2 gets base -20 and thickness 10, so its
// top is at -10 and 10 units remain between the layers. It also needs its own reference point. The
// closing "layer 1" goes back to the first layer for the commands that follow.
Lines twoLayers(const Shift& s) {
    return {"aquifer",   "layer 2",  "perm 10",
            "thic 10",   "base -20", "return",
            "reference", "layer 2",  s.p(-3000, 0) + " 30",
            "return",    "layer 1"};
}

// A well area in the square, solved.
Lines solvedWellArea(const Shift& s) {
    // Ends with its own solve, so the well area is already part of a current solution. A command
    // added after these lines is then the only thing that can clear the state, which is what the
    // R0 and POWE cases need.
    return {"warel",  "poly sq", "well", s.p(50, 50) + " 100 0.3", "resistance 1000", "boundary 1",
            "return", "return",  "solve"};
}

// The second point lies 10 to the side of the chord's midpoint (600, 0), so the segment is truly
// curved. Here the points are typed as start, point on the curve, end, whereas the front-end entry
// in addString takes start, end and then the point on the curve.
Lines curvedString(const Shift& s) {
    return {"string",    "input g1",    "cu",     s.p(600, -100),
            s.p(610, 0), s.p(600, 100), "return", "return"};
}

// The table is built once, on first use, and GoogleTest takes its parameters from it. Building it
// runs no commands: the stored functions are called in the test body, so a case that writes a file
// does so while its fixture is in place. Resets of families that the base model leaves empty, such
// as DOUBLET or AREL, are expected to clear the solution too.
const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        // Element input, change and reset of every family, given kinds included.
        {"GivenUniformFlow", anywhere({"given", "unif 2 0", "return"}), true},
        {"GivenRain",
         [](const Shift& s) {
             return Lines{"given", "rain 0.001 " + s.p(0, 0) + " 100 100", "return"};
         },
         true},
        {"GivenPond",
         [](const Shift& s) {
             return Lines{"given", "pond", s.p(300, 300) + " 50 0.01", "return"};
         },
         true},
        {"GivenReset", anywhere({"given", "reset", "yes", "return"}), true},
        {"GivenWell",
         [](const Shift& s) {
             return Lines{"well", "give", s.p(200, 200) + " 50", "return"};
         },
         true},
        {"HeadWell",
         [](const Shift& s) {
             return Lines{"well", "head", s.p(200, 200) + " 25 0.3", "return"};
         },
         true},
        {"MultiAquiferWell",
         [](const Shift& s) {
             return twoLayers(s) + Lines{"well", "multi 2", s.p(200, 200) + " 50 0.3", "return"};
         },
         true},
        {"TransientWell",
         [](const Shift& s) {
             // The position stands on a line of its own, and the numbers follow on the next. The
             // front-end entry for the same well takes 0.3 before 50, the reverse of the typed
             // order.
             return Lines{"well", "twel", s.p(200, 200), "50 0.3 0 0.1", "return"};
         },
         true},
        {"WellReset", anywhere({"well", "reset", "yes", "return"}), true},
        {"GivenLineSink",
         [](const Shift& s) {
             return Lines{"linesink", "give", s.p(600, -100) + " " + s.p(600, 100) + " 1",
                          "return"};
         },
         true},
        {"HeadLineSink",
         [](const Shift& s) {
             return Lines{"linesink", "head", s.p(600, -100) + " " + s.p(600, 100) + " 25",
                          "return"};
         },
         true},
        {"ResistanceLineSink",
         [](const Shift& s) {
             return Lines{"linesink", "resi", s.p(600, -100) + " " + s.p(600, 100) + " 10 25 1",
                          "return"};
         },
         true},
        {"HeadLineSinkChanged",
         [](const Shift& s) {
             // The solve in the middle makes the solution current with the line sink at head 25.
             // Only the change to 26 comes after it, so the case tests FCHA and not the input of
             // the element.
             return Lines{"linesink",
                          "head",
                          s.p(600, -100) + " " + s.p(600, 100) + " 25",
                          "return",
                          "solve",
                          "linesink",
                          "fcha 1",
                          s.p(600, -100) + " " + s.p(600, 100) + " 26",
                          "return"};
         },
         true},
        {"LineSinkReset", anywhere({"linesink", "reset", "yes", "return"}), true},
        {"Doublet",
         [](const Shift& s) {
             return Lines{"doublet", "elem", s.p(10, 10), s.p(20, 20), "return"};
         },
         true},
        {"DoubletReset", anywhere({"doublet", "reset", "yes", "return"}), true},
        {"Canal",
         [](const Shift& s) {
             return Lines{"droot", "canal", s.p(600, -100) + " " + s.p(600, 100) + " 25", "return"};
         },
         true},
        {"DoubleRootReset", anywhere({"droot", "reset", "yes", "return"}), true},
        {"GivenAreaSink",
         [](const Shift& s) {
             return Lines{
                 "arel", "give",
                 s.p(0, 0) + " " + s.p(10, 0) + " " + s.p(10, 10) + " " + s.p(0, 10) + " 0.001",
                 "return"};
         },
         true},
        {"AreaSinkReset", anywhere({"arel", "reset", "yes", "return"}), true},
        {"AquitardPoints",
         [](const Shift& s) {
             // All three points lie inside "sq", the polygon chosen on the line before. They carry
             // the same value, so the case is about the input being stored and not about a
             // variation between points.
             return Lines{"atar",
                          "poly sq",
                          "rres",
                          s.p(10, 10) + " 100",
                          s.p(90, 10) + " 100",
                          s.p(50, 90) + " 100",
                          "return"};
         },
         true},
        {"AquitardReset", anywhere({"atar", "reset", "yes", "return"}), true},
        {"GivenVarels",
         [](const Shift& s) {
             return Lines{"qvar",
                          "poly sq",
                          "give",
                          s.p(25, 25) + " 0.001",
                          s.p(75, 25) + " 0.002",
                          s.p(50, 75) + " 0.0015",
                          "return"};
         },
         true},
        {"VarelReset", anywhere({"qvar", "reset", "yes", "return"}), true},
        {"String", curvedString, true},
        {"StringReset", anywhere({"string", "reset", "yes", "return"}), true},
        {"CurvilinearHeadString",
         [](const Shift& s) {
             // The string has to exist before SD can name it, so its geometry is typed first. The
             // boundary point (600, -100) is the string's own starting point.
             return curvedString(s) +
                    Lines{"sd",     "string g1", "head", "boundary", s.p(600, -100) + " 25 1",
                          "return", "return"};
         },
         true},
        {"CurvilinearReset", anywhere({"sd", "reset", "yes", "return"}), true},
        {"WellAreaWell",
         [](const Shift& s) {
             return Lines{"warel",           "poly sq",    "well",   s.p(50, 50) + " 100 0.3",
                          "resistance 1000", "boundary 1", "return", "return"};
         },
         true},
        {"WellAreaReset", anywhere({"warel", "reset", "yes", "return"}), true},
        // R0 and POWE change the cut-off kernel of the wells entered: leaving the menu sets the
        // well areas up again.
        {"WellAreaCutOffRadius",
         [](const Shift& s) {
             // The well area is already solved at this point, so the state can be cleared only by
             // the new radius, taken up when the menu is left.
             return solvedWellArea(s) + Lines{"warel", "r0 3", "return"};
         },
         true},
        {"WellAreaCutOffPowers",
         [](const Shift& s) {
             return solvedWellArea(s) + Lines{"warel", "powe 5 4", "return"};
         },
         true},
        {"DensityPoint",
         [](const Shift& s) {
             return Lines{"vden", "inpu", s.p(50, 50) + " 5 1010", "return"};
         },
         true},
        // The aquifer, the reference point and the polygons.
        {"AquiferPermeability", anywhere({"aquifer", "perm 20", "return"}), true},
        {"AquiferThickness", anywhere({"aquifer", "thic 12", "return"}), true},
        {"AquiferBase", anywhere({"aquifer", "base 1", "return"}), true},
        {"AquiferPorosity", anywhere({"aquifer", "poro 0.2", "return"}), true},
        {"AquiferInhomogeneity",
         [](const Shift& s) {
             // Gives the inside of "sq" a permeability of 20 against the layer's 10. The point
             // (50, 50) is the middle of the square.
             return Lines{"aquifer", "poly sq", "perm " + s.p(50, 50) + " 20", "return"};
         },
         true},
        {"AquiferSolveSwitchedOff", anywhere({"aquifer", "solve off", "return"}), true},
        {"AquiferSystemBase", anywhere({"aquifer", "sysbase 5", "return"}), true},
        {"ReferencePoint",
         [](const Shift& s) {
             // The same point as in the base model with head 31 instead of 30, so the head is the
             // only thing that differs from the solved model.
             return Lines{"reference", s.p(-3000, 0) + " 31", "return"};
         },
         true},
        {"Polygon",
         [](const Shift& s) {
             // No element or aquifer property uses this triangle, yet entering it is expected to
             // clear the solution: a stored polygon counts as a change by itself. The first RETURN
             // ends the list of nodes and the second leaves the menu.
             return Lines{"polygon",     "input p2", s.p(200, 200), s.p(300, 200),
                          s.p(300, 300), "return",   "return"};
         },
         true},
        {"PolygonReset", anywhere({"polygon", "reset", "yes", "return"}), true},
        {"ModelTime", anywhere({"time 5"}), true},
        {"TimeStep", anywhere({"tstep 2"}), true},
        // Element data read from a command file through SWITCH.
        {"ElementsFromACommandFile",
         [](const Shift& s) {
             // Written when the test asks for the case's lines, just before they are run, so the
             // file is there when SWITCH opens it. Its last line leaves the well menu.
             writeFile("wells.dat", {"well", "give", s.p(200, 200) + " 50", "return"});
             return Lines{"switch wells.dat"};
         },
         true},
        // Menus entered and left without a change, and commands that only show results.
        {"WellMenu", anywhere({"well", "return"}), false},
        {"WellGivenModeWithoutAWell", anywhere({"well", "give", "return"}), false},
        {"WellDrawingOff", anywhere({"well", "draw off", "return"}), false},
        {"GivenMenu", anywhere({"given", "return"}), false},
        {"LineSinkMenu", anywhere({"linesink", "return"}), false},
        {"DoubletMenu", anywhere({"doublet", "return"}), false},
        {"DoubleRootMenu", anywhere({"droot", "return"}), false},
        {"AreaSinkMenu", anywhere({"arel", "return"}), false},
        {"AquitardMenu", anywhere({"atar", "return"}), false},
        {"VarelMenu", anywhere({"qvar", "return"}), false},
        {"StringMenu", anywhere({"string", "return"}), false},
        {"CurvilinearMenu", anywhere({"sd", "return"}), false},
        {"WellAreaMenu", anywhere({"warel", "return"}), false},
        {"AquiferMenu", anywhere({"aquifer", "return"}), false},
        {"AquiferTheLayerValuesItHas",
         anywhere({"aquifer", "perm 10", "thic 10", "base 0", "poro 0.3", "return"}), false},
        {"AquiferSolveSwitchedOnAgain", anywhere({"aquifer", "solve on", "return"}), false},
        {"ReferenceMenu", anywhere({"reference", "return"}), false},
        {"PolygonMenu", anywhere({"polygon", "return"}), false},
        {"DensityMenu", anywhere({"vden", "return"}), false},
        {"TheSameTime", anywhere({"time 0"}), false},
        {"GridAndWindow",
         [](const Shift& s) {
             return Lines{"window " + s.p(-100, -100) + " " + s.p(100, 100), "grid 10"};
         },
         false},
        {"CoincidenceCheck", anywhere({"coin 0.01 check"}), false},
        {"CheckCommands",
         [](const Shift& s) {
             return Lines{"check",   "head " + s.p(0, 0), "disc " + s.p(0, 0),
                          "control", "summary",           "return"};
         },
         false},
        {"SaveSolution",
         anywhere({"switch", "overwritefiles on", "return", "save", "s", "saved.sol"}), false},
    };
    return all;
}

// Each case runs once at the origin and once shifted, as a separate test with a freshly solved
// model, so no case depends on what another has stored.
class ChangeAfterSolve : public SolutionStateTest,
                         public ::testing::WithParamInterface<std::tuple<Case, Shift>> {};

TEST_P(ChangeAfterSolve, ClearsTheSolutionOnlyWhenTheModelChanges) {
    const auto& [c, s] = GetParam();
    solvedModel(s);
    const batch::RunResult r = lines(c.lines(s));
    // The flag tells whether the solution is current and the table whether it was cleared, hence
    // the negation. The comparison checks both directions: a change that goes unnoticed fails, and
    // so does a harmless command that clears the state.
    EXPECT_EQ(!isTrue(lfmnsolutioncurrent()), c.clears) << r.text;
    // A changed model and a failed solve are separate states, so even the cases that clear the
    // solution must leave this flag unset.
    EXPECT_FALSE(isTrue(lfmnsolutionfailed()));
    // The note once, before the first result, when the model changed; else no note.
    const std::string text = twoHeads(s);
    EXPECT_EQ(occurrences(text, kChanged), c.clears ? 1 : 0) << text;
    if (c.clears) {
        // Counting does not show where the note stands. Here it must be followed directly by the
        // heading of the head output, so a note written after the results would fail.
        EXPECT_THAT(text, HasSubstr(std::string(kChanged) + "\nLAYER      X"));
    }
    EXPECT_EQ(occurrences(text, kFailed), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, ChangeAfterSolve,
                         ::testing::Combine(::testing::ValuesIn(cases()),
                                            ::testing::Values(kOrigin, kFarAway)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Shift>>& info) {
                             // Joins the two names, as in "GivenRainAtTheOrigin" and
                             // "GivenRainShifted". Both parts are needed, since each case appears
                             // once per shift and test names must be unique.
                             return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

// --- The notes themselves -----------------------------------------------------------------------

class Notes : public SolutionStateTest, public ::testing::WithParamInterface<Shift> {};

// A model never solved says so once, at its first result.
TEST_P(Notes, AModelNeverSolvedSaysSoOnce) {
    const Shift& s = GetParam();
    // No solve follows, so the note is due although nothing was changed after a solution. The two
    // calls below depend on their order: the first uses up the note and the second shows that it
    // is not repeated.
    lines(baseModel(s));
    EXPECT_EQ(occurrences(twoHeads(s), kChanged), 1);
    EXPECT_EQ(occurrences(twoHeads(s), kChanged), 0);
}

// GRID and TRACE write the note before their output, and it is written once for all of them.
// TRACE's output is its pathlines: entered for its settings alone (as a model file's "trace"
// block enters it), it writes no note.
TEST_P(Notes, GridAndTraceWriteTheNoteOnce) {
    const Shift& s = GetParam();
    solvedModel(s);
    lines({"given", "unif 2 0", "return", "window " + s.p(-100, -100) + " " + s.p(100, 100)});
    const std::string grid = lines({"grid 4"}).text;
    // The typed command is echoed in the output. Matching the echo, the note and a line end as one
    // string proves that nothing is written between the command and its note.
    EXPECT_THAT(grid, HasSubstr(std::string("grid 4\n") + kChanged + "\n"));
    EXPECT_EQ(occurrences(lines({"grid 4"}).text, kChanged), 0);
    // GRID has already used up the note for the first change. This second change, with no solve in
    // between, has to make it due again, otherwise the TRACE check below would find 0.
    lines({"given", "unif 1 0", "return"});
    // Besides finding no note here, the test relies on this run leaving the note pending: the next
    // TRACE, which does start a pathline, must still write it once.
    const std::string settings = lines({"trace", "set", "incr 1.3", "return", "return"}).text;
    EXPECT_EQ(occurrences(settings, kChanged), 0) << settings;
    const std::string trace = lines({"trace", "start", "return", "return"}).text;
    EXPECT_EQ(occurrences(trace, kChanged), 1) << trace;
    EXPECT_THAT(trace, HasSubstr(std::string("start\n") + kChanged + "\n"));
    // TRACE has written the note for the last change, so the heads that follow stay silent. The
    // commands share one pending note instead of keeping one each.
    EXPECT_EQ(occurrences(twoHeads(s), kChanged), 0);
}

// A solution file read holds a solution: no note after it; a file that cannot be read leaves the
// state as it was.
TEST_P(Notes, ASolutionFileReadIsASolution) {
    const Shift& s = GetParam();
    solvedModel(s);
    lines({"switch", "overwritefiles on", "return", "save", "s", "solved.sol"});
    // A file cut short fails after it has begun to change the model.
    std::filesystem::copy_file("solved.sol", "broken.sol",
                               std::filesystem::copy_options::overwrite_existing);
    // Half the length leaves a beginning that can be read and an end that is missing, which gives
    // the failure in the middle of reading that this test needs.
    std::filesystem::resize_file("broken.sol", std::filesystem::file_size("solved.sol") / 2);
    lines({"read", "s", "broken.sol", ""});
    // The broken file is read twice, from opposite starting states. Here the solution was current
    // and must stay so. After the change of the uniform flow it is not current, and the second
    // failed read must not make it so.
    EXPECT_TRUE(isTrue(lfmnsolutioncurrent()));
    lines({"given", "unif 2 0", "return"});
    ASSERT_FALSE(isTrue(lfmnsolutioncurrent()));
    lines({"read", "s", "broken.sol", ""});
    EXPECT_FALSE(isTrue(lfmnsolutioncurrent()));
    // The uniform flow was changed after the solve, yet reading the complete file makes the
    // solution current without another solve, because the file brings the model and its strengths
    // together.
    lines({"read", "s", "solved.sol"});
    EXPECT_TRUE(isTrue(lfmnsolutioncurrent()));
    EXPECT_EQ(occurrences(twoHeads(s), kChanged), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, Notes, ::testing::Values(kOrigin, kFarAway),
                         [](const ::testing::TestParamInfo<Shift>& info) {
                             return info.param.name;
                         });

// --- The front end's entries
// ----------------------------------------------------------------------

struct Entry {
    std::string name;
    // Calls the engine's functions directly instead of returning lines to type, so the change
    // reaches the model without passing through a menu. A case may make several calls; the state
    // is examined after the last one.
    std::function<void(const Shift&)> call;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.name;
}

constexpr std::array<std::int32_t, 16> kNoLabel{};

// Names for the flag of addString, so that a call shows which shape it asks for.
constexpr bool kStraight = true;
constexpr bool kCurved = false;

// The string g1 of one segment from (600, -100) to (600, 100), straight or curved through (610, 0).
void addString(const Shift& s, bool straight) {
    // The key is passed as one character code per integer, with its length as a separate argument.
    // Both have to be changed together if the name gets longer.
    const std::array<std::int32_t, 2> key{'g', '1'};
    lfstsetstring(key, 2, kTrue);
    Complex start = s.z(600, -100);
    // (600, 0) is the midpoint between the two ends and so lies on the chord, while (610, 0) lies
    // 10 beside it. The ends are the same in both cases; this point alone decides the shape, and
    // the flag passed below has to agree with it.
    Complex anchor = straight ? s.z(600, 0) : s.z(610, 0);
    lfstaddsegment(toLogical(straight), start, s.z(600, 100), anchor);
}

// Entries that clear wells or polygons act on the base model's W1 and "sq". Those for doublets,
// area sinks, aquitards, varels, strings, well areas and density points find nothing stored and
// are still expected to clear the solution.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all{
        {"AquiferLayer", [](const Shift&) { aqputlayer(1, 0.0, 20.0, 10.0, 0.3, kTrue); }},
        {"AquiferPolygonEntry", [](const Shift&) { aqaddpolygon(1, 1); }},
        {"AquiferPoint",
         [](const Shift& s) { aqaddpoint(kPointConductivity, 1, 1, 20.0, s.z(50, 50)); }},
        {"ReferencePoint", [](const Shift& s) { rfput(1, 31.0, s.z(-3000, 0), kTrue); }},
        {"Polygon",
         [](const Shift& s) {
             // The same triangle as in the typed polygon case. The number of nodes and the length
             // of the key are passed separately, so they must follow any change to these arrays.
             const std::array<Complex, 3> nodes{s.z(200, 200), s.z(300, 200), s.z(300, 300)};
             const std::array<std::int32_t, 2> key{'p', '2'};
             bnputpolygon(nodes, 3, key, 2);
         }},
        {"PolygonRemoved", [](const Shift&) { bnremovelast(); }},
        {"PolygonsCleared", [](const Shift&) { bnclear(); }},
        {"Well",
         [](const Shift& s) {
             // The radius 0.3 comes before the discharge 50, whereas the WELL menu reads the
             // discharge first.
             lfwlput(1, 1, static_cast<int>(WellKind::kGiven), s.z(200, 200), 0.3, 50.0, kNoLabel);
         }},
        {"TransientWell",
         [](const Shift& s) { lfwlputtransient(1, s.z(200, 200), 0.3, 50.0, 0.0, 0.1, kNoLabel); }},
        {"WellsCleared", [](const Shift&) { wlclear(); }},
        {"Doublet", [](const Shift& s) { dbput(1, s.z(10, 10), s.z(20, 20), 2, 2); }},
        {"DoubletsCleared", [](const Shift&) { dbclear(); }},
        {"AreaSink",
         [](const Shift& s) {
             // The corners run counterclockwise from (0, 0). The separate point (5, 5) is their
             // centre and has to be moved along with them if the square changes.
             const std::array<Complex, 4> corners{s.z(0, 0), s.z(10, 0), s.z(10, 10), s.z(0, 10)};
             lfarput(1, 1, 1, 1, s.z(5, 5), corners, 0.3, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.001,
                     kNoLabel);
         }},
        {"AreaSinksCleared", [](const Shift&) { arclear(); }},
        {"AquitardPoint",
         [](const Shift& s) {
             const std::array<double, 1> none{};
             // The polygon goes in before the point that belongs to it. It is the base model's
             // "sq", which contains (50, 50).
             atputpolygon(1, 1);
             atput(1, 1, 1, 1, 1, s.z(50, 50), 0.0, 100.0, none, none, 0, kNoLabel);
         }},
        {"AquitardsCleared", [](const Shift&) { atclear(); }},
        {"VarelPolygonAndPoint",
         [](const Shift& s) {
             VarelPut in;
             // The polygon must be entered first because its returned value is what ties the point
             // below to it.
             in.polygon = qvputpolygon(1, 1, 1, 1);
             in.position = s.z(50, 50);
             in.given = 0.001;
             qvput(in);
         }},
        {"VarelsCleared", [](const Shift&) { qvclear(); }},
        {"String", [](const Shift& s) { addString(s, kStraight); }},
        {"StringsCleared", [](const Shift&) { stclear(); }},
        {"CurvilinearString",
         [](const Shift& s) {
             // Curved, like the string typed in the menu case for curvilinear elements. The string
             // has to be there before the element is set on it.
             addString(s, kCurved);
             // The string geometry has cleared the state: the element alone is looked at.
             mnsolutionsolved();
             LFCUSETSTR(1, 6, 1, 0.0);
         }},
        {"StringRemoved",
         [](const Shift& s) {
             addString(s, kStraight);
             // Adding the string has already cleared the state. Marking the solution as solved,
             // without running a solve, leaves the removal as the only call that can clear it;
             // without this line the test would pass even if the removal did nothing to the state.
             mnsolutionsolved();
             stremovelast();
         }},
        {"CurvilinearStringRemoved",
         [](const Shift& s) {
             addString(s, kCurved);
             // Puts an element on the string so that the removal below has one to take away. It
             // comes before the state is marked as solved, since setting the element clears the
             // state as well.
             LFCUSETSTR(1, 6, 1, 0.0);
             mnsolutionsolved();
             curemovelast();
         }},
        {"WellAreaWell",
         [](const Shift& s) {
             // The area is created before its well. The value 1000 is the resistance that the menu
             // cases type, and the well repeats their position (50, 50), discharge 100 and radius
             // 0.3.
             waput(kTrue, 1, 1, 1000.0);
             Logical confined = kFalse;
             waputwell(1, 1, confined, s.z(50, 50), 100.0, 0.3, kNoLabel);
         }},
        {"WellAreasCleared", [](const Shift&) { waclear(); }},
        {"DensityPoint", [](const Shift& s) { vqaddpoint(1, s.z(50, 50), 1010.0, 5.0, kFalse); }},
        {"DensityPointsCleared", [](const Shift&) { vqclear(); }},
        {"SolverReset", [](const Shift&) { soreset(); }},
    };
    return all;
}

class FrontEndEntry : public SolutionStateTest,
                      public ::testing::WithParamInterface<std::tuple<Entry, Shift>> {};

TEST_P(FrontEndEntry, ClearsTheSolution) {
    const auto& [entry, s] = GetParam();
    solvedModel(s);
    // The call reports nothing back, so its effect shows only in the engine's state. The flag is
    // read first, and the CHECK menu then confirms that a change made this way gives the user the
    // same single note as a typed one.
    entry.call(s);
    EXPECT_FALSE(isTrue(lfmnsolutioncurrent()));
    EXPECT_EQ(occurrences(twoHeads(s), kChanged), 1);
}

INSTANTIATE_TEST_SUITE_P(Pushes, FrontEndEntry,
                         ::testing::Combine(::testing::ValuesIn(entries()),
                                            ::testing::Values(kOrigin, kFarAway)),
                         [](const ::testing::TestParamInfo<std::tuple<Entry, Shift>>& info) {
                             return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zyfon::test
