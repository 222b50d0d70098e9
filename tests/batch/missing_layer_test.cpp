// A value asked for in a layer the model does not have, or has without its reference point and
// properties, is refused, through the driver: every CHECK command that evaluates at a point of the
// check layer (CHECK LAYER 3 in a model of one layer), and, with the active layer left beyond the
// model's layers by AQUIFER's RESET or added by AQUIFER's LAYER without a reference point, every
// place that evaluates in a layer: CHECK's point checks, GRID and what it exports, the queries and
// pathlines of TRACE's cursor menu, SECTION's COMPUTE and PLOT, and the point commands of the
// VARDENS and TRACE check menus. Each says which layer and why, counts as an error and prints no
// value; in a ready layer the same lines print their values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/well_model.h"

namespace zyfon::batch::missing_layer {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using MissingLayer = CommandFileTest;

std::string refusal(int layer, int layers) {
    return "+++LAYER  " + std::to_string(layer) +
           " IS NOT IN THE MODEL (NUMBER OF LAYERS:  " + std::to_string(layers) +
           "); NOTHING EVALUATED+++";
}

// The refusal of a layer of the model without its reference point or properties, in the words the
// solve refuses it with.
std::string uninitialized(int layer) {
    const std::string number = " " + std::to_string(layer);
    return "+++LAYER " + number + " HAS NOT BEEN INITIALIZED; NOTHING EVALUATED+++\n" +
           "+++ENTER REFERENCE POINT AND/OR GLOBAL AQUIFER PROPERTIES FOR LAYER " + number + "+++";
}

// The CHECK commands that evaluate at a point of the check layer.
const std::vector<std::string> kPointChecks = {
    "omega 100 0",       "discharge 100 0",     "head 100 0",
    "leakage 100 0",     "lowerboundary 100 0", "ndischarge 0 -100 0 100",
    "perm 100 0",        "base 100 0",          "thickness 100 0",
    "rresistance 100 0", "lresistance 100 0",   "density 100 0 5",
    "fwhead 100 0 5",    "mres 100 0",          "sdischarge 100 0 5"};

// The model of the issue: one layer, its reference point, no element; solved.
const std::string kOneLayer =
    "aquifer\nperm 10\nthic 20\nbase 0\nreturn\nreference\n-3000 0 40\nreturn\nsolve\n";

TEST_F(MissingLayer, ThePointChecksOfACheckLayerBeyondTheModelAreRefused) {
    const BatchRun issue = runFile(kOneLayer + "check\nlayer 3\nhead 100 0\nreturn\n");
    EXPECT_EQ(issue.exitCode, 3) << issue.out;
    EXPECT_THAT(issue.out, HasSubstr("head 100 0\n" + refusal(3, 1) + "\n")) << issue.out;
    EXPECT_THAT(issue.out, Not(HasSubstr("HEAD"))) << "no head is printed\n" << issue.out;

    std::string lines;
    for (const std::string& line : kPointChecks) lines += line + "\n";
    const BatchRun r = runFile(kOneWellModel + "check\nlayer 3\n" + lines + "return\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    for (const std::string& line : kPointChecks) {
        EXPECT_THAT(r.out, HasSubstr(line + "\n" + refusal(3, 1) + "\n")) << line;
    }
    EXPECT_THAT(r.out, HasSubstr(errorCount(static_cast<int>(kPointChecks.size()))));

    // In the model's layer the same lines print their values: the head of the well, 800 at the
    // origin in a layer of transmissivity 200 with the head 40 at 3000 from it, among them.
    const BatchRun inModel = runFile(kOneWellModel + "check\nlayer 1\n" + lines + "return\n");
    EXPECT_EQ(inModel.exitCode, 0) << inModel.out;
    EXPECT_THAT(inModel.out, Not(HasSubstr("IS NOT IN THE MODEL")));
    const std::string row = "  1  1.00000E+02  0.00000E+00";
    const std::size_t at = inModel.out.find("HEAD\n" + row);
    ASSERT_NE(at, std::string::npos) << inModel.out;
    const double head = std::stod(inModel.out.substr(at + 5 + row.size(), 13));
    const double expected =
        40.0 + 800.0 / (2.0 * std::numbers::pi * 200.0) * std::log(100.0 / 3000.0);
    EXPECT_NEAR(head, expected, 1e-5 * expected);
}

// LAYER 2 makes a second layer and the active layer; AQUIFER's RESET leaves one layer and the
// active layer where it was. CHECK's point checks, GRID and TRACE's cursor queries are refused
// there; the cursor's COOR, which evaluates nothing, is not.
TEST_F(MissingLayer, AnActiveLayerLeftBeyondTheModelIsRefusedWhereValuesAreAskedFor) {
    const BatchRun r = runFile(kOneWellModel +
                               "window -100 -100 100 100\nlayer 2\nyes\naquifer\nreset\nyes\n"
                               "return\ncheck\nhead 100 0\nreturn\ngrid 10\nreturn\ntrace\nstart\n"
                               "cursor off\n100 0\nhead\npote\ncoor\nreturn\nnste 7\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    for (const std::string& line : {"head 100 0", "grid 10", "head", "pote"}) {
        EXPECT_THAT(r.out, HasSubstr(std::string(line) + "\n" + refusal(2, 1) + "\n")) << line;
    }
    EXPECT_THAT(r.out, HasSubstr("coor\nCURSOR POSITION (X,Y):")) << r.out;
    EXPECT_THAT(r.out, HasSubstr(errorCount(4))) << r.out;
    EXPECT_THAT(r.out, HasSubstr("CURRENT NUMBER OF TIMESTEPS IS      7")) << r.out;
}

// The issue's section: layers 1 to 3 of a one-layer model gave the heads of "layer 3" (-22).
TEST_F(MissingLayer, ASectionThroughALayerBeyondTheModelIsRefused) {
    const BatchRun r = runFile(kOneWellModel +
                               "section\nlayer 1 3\nsection 0 -500 0 500\ncompute 10\nhead\nplot\n"
                               "layer 3 3\ncompute 10\nreturn\nnste 7\n");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_THAT(r.out, HasSubstr("compute 10\n" + refusal(2, 1) + "\nhead\n")) << r.out;
    EXPECT_THAT(r.out, HasSubstr("plot\n" + refusal(2, 1) + "\nlayer 3 3\n")) << r.out;
    EXPECT_THAT(r.out, HasSubstr("compute 10\n" + refusal(3, 1) + "\nreturn\n")) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("MIN VAL AND MAX VAL"))) << r.out;
    EXPECT_THAT(r.out, HasSubstr(errorCount(3))) << r.out;
    EXPECT_THAT(r.out, HasSubstr("CURRENT NUMBER OF TIMESTEPS IS      7")) << r.out;
}

// AQUIFER's LAYER and TRACE's LAYER add a layer without its reference point: the issue's check
// head there was -11 and the cursor's head -22, with no word. They are refused as the solve
// refuses the model.
TEST_F(MissingLayer, ALayerWithoutItsReferencePointIsRefusedInTheWordsOfTheSolve) {
    const BatchRun check = runFile(kOneWellModel +
                                   "aquifer\nlayer 2\nreturn\ncheck\nlayer 2\nhead 300 0\nreturn\n"
                                   "solve\nnste 7\n");
    EXPECT_EQ(check.exitCode, 3) << check.out;
    EXPECT_THAT(check.out, HasSubstr("head 300 0\n" + uninitialized(2) + "\nreturn\n"))
        << check.out;
    EXPECT_THAT(check.out, HasSubstr("solve\n+++LAYER  2 HAS NOT BEEN INITIALIZED: SOLUTION "
                                     "ATTEMPT CANCELLED+++\n"))
        << check.out;
    EXPECT_THAT(check.out, Not(HasSubstr("E+01\n"))) << check.out;
    EXPECT_THAT(check.out, HasSubstr(errorCount(2))) << check.out;

    const BatchRun cursor = runFile(
        kOneWellModel + "trace\nlayer 3\ncursor off\nstart\n100 0\nhead\nreturn\nreturn\nnste 7\n");
    EXPECT_EQ(cursor.exitCode, 3) << cursor.out;
    EXPECT_THAT(cursor.out, HasSubstr("head\n" + uninitialized(3) + "\nreturn\n")) << cursor.out;
    EXPECT_THAT(cursor.out, Not(HasSubstr("LAYER,X,Y,HEAD"))) << cursor.out;
    EXPECT_THAT(cursor.out, HasSubstr(errorCount(1))) << cursor.out;
    EXPECT_THAT(cursor.out, HasSubstr("CURRENT NUMBER OF TIMESTEPS IS      7")) << cursor.out;
}

// Every place that evaluates in a layer the user chose (by a layer number, the active layer or the
// elevation of a point) asks the one rule. Each place is run in five models. Its layer ready
// (layer 1 of the one-well model, and a second layer given its reference point and solved): every
// line gives its value. The active layer left beyond the model's one layer by AQUIFER's RESET, and
// a second layer added by the main menu's LAYER (no properties, no reference point): every
// evaluating line is refused with the rule's message, followed at once by the file's next line,
// no value, one error each. A second layer added by AQUIFER's LAYER, whose RETURN gives it
// properties, without a reference point: the results of the solution are refused so, the model's
// data there (properties, resistances, densities) are given.

// A place: its lines for a layer; which of them ask for results of the solution and which for the
// model's data (indices, never the last line); a text that only its values print; whether it can
// be asked in a layer beyond the model (the places that find the layer from an elevation cannot);
// the other errors a refused run has; a file its lines write only from values.
struct Place {
    std::string name;
    std::function<std::vector<std::string>(int layer)> lines;
    std::vector<std::size_t> results;
    std::vector<std::size_t> data;
    std::string valueText;
    bool reachesBeyond = true;
    int otherErrors = 0;
    std::string written;
};

// An elevation inside the layer: layer 1 from 0 to 20, layer 2 (base and thickness derived when
// it is added) from -11 to -1.
std::string inLayer(int layer) {
    return layer == 1 ? "5" : "-5";
}

const std::vector<Place>& places() {
    static const std::vector<Place> table = {
        {"CHECK's point checks",
         [](int layer) {
             const std::string z = inLayer(layer);
             return std::vector<std::string>{"check",
                                             "layer " + std::to_string(layer),
                                             "omega 100 0",
                                             "discharge 100 0",
                                             "head 100 0",
                                             "leakage 100 0",
                                             "ndischarge 0 -100 0 100",
                                             "fwhead 100 0 " + z,
                                             "sdischarge 100 0 " + z,
                                             "lowerboundary 100 0",
                                             "perm 100 0",
                                             "base 100 0",
                                             "thickness 100 0",
                                             "rresistance 100 0",
                                             "lresistance 100 0",
                                             "density 100 0 " + z,
                                             "mres 100 0",
                                             "return"};
         },
         {2, 3, 4, 5, 6, 7, 8},
         {9, 10, 11, 12, 13, 14, 15, 16},
         "LAYER      X             Y            HEAD"},
        {"GRID in the main menu",
         [](int) {
             return std::vector<std::string>{"grid 10", "return"};
         },
         {0},
         {},
         "   0 .........."},
        {"GRID's menu and the grid it writes",
         [](int) {
             return std::vector<std::string>{"grid",  "grid 10", "return", "grid",
                                             "write", "g.txt",   "return"};
         },
         {1},
         {},
         "   0 ..........",
         true,
         1,
         "g.txt"},
        {"GRID of the base",
         [](int) {
             return std::vector<std::string>{"grid", "bott", "grid 10", "return"};
         },
         {},
         {2},
         "   0 .........."},
        {"TRACE's cursor menu: queries and a pathline",
         [](int) {
             return std::vector<std::string>{"trace", "cursor off", "start", "100 0",  "head",
                                             "pote",  "trac",       "perm",  "return", "return"};
         },
         {4, 5, 6},
         {7},
         "STARTING POINT OF PATHLINE:"},
        {"SECTION's COMPUTE",
         [](int layer) {
             const std::string l = std::to_string(layer);
             return std::vector<std::string>{"section", "layer " + l + " " + l,
                                             "section 0 -500 0 500", "compute 10", "return"};
         },
         {3},
         {},
         "MIN VAL AND MAX VAL"},
        {"SECTION's PLOT",
         [](int layer) {
             const std::string l = std::to_string(layer);
             return std::vector<std::string>{"section", "layer " + l + " " + l,
                                             "section 0 -500 0 500", "plot", "return"};
         },
         {3},
         {},
         ""},
        {"the VARDENS check's points",
         [](int layer) {
             const std::string z = inLayer(layer);
             return std::vector<std::string>{"check",
                                             "vden",
                                             "sdis 100 0 " + z,
                                             "poth 100 0 " + z + " 30",
                                             "htpo 100 0 " + z + " 30",
                                             "return",
                                             "return"};
         },
         {2},
         {3, 4},
         "QX,QY,QZ",
         false},
        {"the TRACE check's functions",
         [](int layer) {
             return std::vector<std::string>{"check", "trace", "func 100 0 " + inLayer(layer),
                                             "return", "return"};
         },
         {2},
         {},
         "TRACING FUNCTIONS AT",
         false},
    };
    return table;
}

std::string fileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const std::string kWindowed = kOneWellModel + "window -500 -500 500 500\n";

TEST_F(MissingLayer, EveryPlaceThatEvaluatesInALayerAsksTheOneRule) {
    struct Ready {
        const char* name;
        std::string setup;
        int layer;
    };
    const std::vector<Ready> ready = {
        {"layer 1", "", 1},
        {"layer 2 with its reference point",
         "aquifer\nlayer 2\nreturn\nreference\nlayer 2\n-3000 0 30\nreturn\nsolve\n", 2}};
    struct Refusing {
        const char* name;
        std::string setup;
        std::string message;
        bool beyond;
        bool refusesData;
    };
    const std::vector<Refusing> refusing = {
        {"the active layer beyond the model", "layer 2\nyes\naquifer\nreset\nyes\nreturn\n",
         refusal(2, 1), true, true},
        {"a layer without properties", "layer 2\nyes\n", uninitialized(2), false, true},
        {"a layer without its reference point", "aquifer\nlayer 2\nreturn\n", uninitialized(2),
         false, false}};
    // Something is printed between a line and the next.
    const auto answered = [](const BatchRun& r, const std::vector<std::string>& lines,
                             std::size_t k) {
        return r.out.find(lines[k] + "\n" + lines[k + 1] + "\n") == std::string::npos;
    };

    for (const Place& place : places()) {
        for (const Ready& model : ready) {
            SCOPED_TRACE(place.name + " in " + model.name);
            const std::vector<std::string> lines = place.lines(model.layer);
            if (!place.written.empty()) std::filesystem::remove(dir() / place.written);
            const BatchRun r = runFile(kWindowed + model.setup + fileText(lines));
            EXPECT_EQ(r.exitCode, 0) << r.out;
            EXPECT_THAT(r.out, Not(HasSubstr("NOTHING EVALUATED"))) << r.out;
            EXPECT_THAT(r.out, HasSubstr(place.valueText)) << r.out;
            for (const std::size_t k : place.data) EXPECT_TRUE(answered(r, lines, k)) << lines[k];
            if (!place.written.empty()) {
                EXPECT_THAT(read(place.written), HasSubstr("E+")) << r.out;
            }
        }
        for (const Refusing& model : refusing) {
            if (model.beyond && !place.reachesBeyond) continue;
            SCOPED_TRACE(place.name + " in " + model.name);
            const std::vector<std::string> lines = place.lines(2);
            if (!place.written.empty()) std::filesystem::remove(dir() / place.written);
            const BatchRun r = runFile(kWindowed + model.setup + fileText(lines));
            std::vector<std::size_t> refused = place.results;
            if (model.refusesData)
                refused.insert(refused.end(), place.data.begin(), place.data.end());
            for (const std::size_t k : refused) {
                EXPECT_THAT(r.out,
                            HasSubstr(lines[k] + "\n" + model.message + "\n" + lines[k + 1] + "\n"))
                    << lines[k] << "\n"
                    << r.out;
            }
            const int errors =
                refused.empty() ? 0 : static_cast<int>(refused.size()) + place.otherErrors;
            EXPECT_EQ(r.exitCode, errors == 0 ? 0 : 3) << r.out;
            if (errors > 0) EXPECT_THAT(r.out, HasSubstr(errorCount(errors))) << r.out;
            if (model.refusesData) {
                if (!place.valueText.empty()) {
                    EXPECT_THAT(r.out, Not(HasSubstr(place.valueText))) << r.out;
                }
            } else {
                for (const std::size_t k : place.data) {
                    EXPECT_THAT(r.out, Not(HasSubstr(lines[k] + "\n" + model.message))) << lines[k];
                    EXPECT_TRUE(answered(r, lines, k)) << lines[k] << "\n" << r.out;
                }
            }
            if (!place.written.empty()) {
                EXPECT_FALSE(std::filesystem::exists(dir() / place.written)) << r.out;
            }
        }
    }
}

}  // namespace
}  // namespace zyfon::batch::missing_layer
