// A RESET leaves every family as a new session has it. For each family, its elements in 1 to 6
// layers, solved, then:
//   - the main RESET and a model of one well in 1 or in 6 layers (which has none of the family's
//     elements): its heads and its solution file (SAVE S) are those of the same model in a fresh
//     driver process, and a READ S refused in the middle of a file leaves it as it was;
//   - the family's own RESET and a solve: the heads and the solution file are those of a fresh
//     process that entered the same model without the family's elements (and ran the family's
//     RESET, as the menus it passes do their own work).
// One driver process runs all layer counts of a family in a row; the references each run in a
// process of their own. And a model of every family, solved, RESET and read again, is before and
// after its solve what it is in a new session: no solution of the first reading takes part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/run_output.h"

namespace zyfon::batch::model_reset {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

constexpr int kMaxLayers = 6;

std::string str(int value) {
    return std::to_string(value);
}

// Layer l from the top: 20 thick, its base 50 below that of the layer above.
Lines aquifer(int layers) {
    Lines lines{"aquifer"};
    for (int l = 1; l <= layers; ++l) {
        lines = lines + Lines{"layer " + str(l), "perm 10", "thic 20", "base " + str(-50 * (l - 1)),
                              "poro 0.3"};
    }
    return lines + Lines{"return"};
}

// The aquifer, a reference point in every layer and a well in layer 1.
Lines model(int layers) {
    Lines lines = aquifer(layers) + Lines{"reference"};
    for (int l = 1; l <= layers; ++l) {
        lines = lines + Lines{"layer " + str(l), "-3000 0 " + str(60 - l)};
    }
    return lines + Lines{"return", "layer 1", "well", "give", "10 10 100 0.3", "return"};
}

const Lines kPolygons{"polygon",   "input TIGHT", "-150 -120", "170 -120",  "170 140",
                      "-150 140",  "input SQ",    "300 300",   "400 300",   "400 400",
                      "300 400",   "input FIELD", "-600 -600", "-400 -600", "-400 -400",
                      "-600 -400", "input INH",   "600 -100",  "700 -100",  "700 0",
                      "600 0",     "return"};
const Lines kPolygonReset{"polygon", "rese", "y", "return"};

struct Family {
    std::string name;
    bool polygons;  // the elements lie in the polygons of kPolygons
    // The family's elements of layer l (of `layers`), from the main menu back to it.
    std::function<Lines(int l, int layers)> elements;
    // The family's own RESET for a model of `layers`, and what the model then needs again; empty
    // when the family has none.
    std::function<Lines(int layers)> reset;
    // The settings of the family's module that change what a model computes or saves, each set
    // away from a new session's value before the elements: RESET and the family's RESET give
    // them a new session's values again.
    Lines settings;
};

void PrintTo(const Family& family, std::ostream* out) {
    *out << family.name;
}

Lines menuReset(const std::string& menu) {
    return {menu, "rese", "y", "return"};
}

std::vector<Family> families() {
    const auto shift = [](int l) { return 7 * l; };
    return {
        {"Wells", false,
         [=](int l, int) {
             return Lines{"layer " + str(l),
                          "well",
                          "give",
                          str(5 * shift(l)) + " 0 100 0.3 [W]",
                          "head",
                          "250 " + str(-250 + 5 * shift(l)) + " 35 0.3",
                          "return"};
         },
         [](int) { return menuReset("well"); }, Lines{"well", "fact 2", "return"}},
        {"GivenFlow", false,
         [=](int l, int) {
             return Lines{"layer " + str(l),
                          "given",
                          "unif 0.2 0",
                          "rain 0.0001 0 0 1000 " + str(1000 + shift(l)) + " 0",
                          "pond 500 " + str(500 + shift(l)) + " 50 0.001",
                          "return"};
         },
         [](int) { return menuReset("given"); }},
        {"LineSinks", false,
         [=](int l, int) {
             const std::string d = str(5 * shift(l));
             return Lines{
                 "layer " + str(l),
                 "linesink",
                 "head",
                 "800 " + str(-200 + 5 * shift(l)) + " 800 " + str(200 + 5 * shift(l)) + " 32",
                 "give",
                 "-800 -200 -800 " + str(200 + 5 * shift(l)) + " 0.5",
                 "resi",
                 "900 -300 1000 " + str(-300 + 5 * shift(l)) + " 30 10 5",
                 "mres",
                 "900 300 1000 " + str(300 + 5 * shift(l)) + " 10 20 33 34 5",
                 "return"};
         },
         [](int) { return menuReset("linesink"); }, Lines{"linesink", "sbfa 0.5", "return"}},
        {"AreaSinks", false,
         [=](int l, int) {
             return Lines{"layer " + str(l),
                          "arel",
                          "give",
                          "100 -500 200 -500 200 -400 100 " + str(-400 + shift(l)) + " 0.0005",
                          "resi",
                          "-200 400 -100 400 -100 500 -200 " + str(500 + shift(l)) + " 30 12",
                          "return"};
         },
         [](int) { return menuReset("arel"); }, Lines{"arel", "rart 3", "rarf 4", "return"}},
        // At most 10 elements: one a layer.
        {"DoubleRoots", false,
         [=](int l, int) {
             const std::string y = str(-800 + shift(l));
             return Lines{
                 "layer " + str(l), "droo", l % 2 == 1 ? "crack" : "impe",
                 l % 2 == 1 ? "-300 " + y + " -200 -800 1000 1 0.3" : "-300 " + y + " -200 -900",
                 "return"};
         },
         [](int) { return menuReset("droo"); }, Lines{"droo", "rad 3", "tol 0.01", "return"}},
        {"Doublets", false,
         [=](int l, int) {
             return Lines{"layer " + str(l),
                          "doublet",
                          "element",
                          "1000 " + str(500 + shift(l)),
                          "1100 " + str(600 + shift(l)),
                          "return"};
         },
         [](int) { return menuReset("doublet"); },
         Lines{"doublet", "tole 1e-7", "far 3", "term 150", "return"}},
        {"Aquitards", true,
         [=](int l, int) {
             return Lines{"layer " + str(l),
                          "atar",
                          "poly FIELD",
                          "rres",
                          "-550 " + str(-550 + shift(l)) + " 100",
                          "-450 -450 200",
                          "fhea",
                          "-500 " + str(-500 + shift(l)) + " 25",
                          "return"};
         },
         [](int) { return menuReset("atar"); }},
        {"Varels", true,
         [=](int l, int) {
             return Lines{
                 "layer " + str(l), "qvar",           "laye " + str(l),
                 "poly SQ",         "give",           "325 " + str(325 + shift(l)) + " 0.001",
                 "375 325 0.002",   "350 375 0.0015", "return"};
         },
         [](int) { return menuReset("qvar"); },
         Lines{"qvar", "rmlt 2", "far 3", "cfar 3", "node 0.01", "term 10", "fter 10", "zmfa 3",
               "fzmt 10", "fcte 5", "return"}},
        // A system on the boundary below the layer (none below the last of several).
        {"WellAreas", true,
         [=](int l, int layers) {
             if (l == layers && layers > 1) return Lines{};
             return Lines{"layer " + str(l),
                          "ware",
                          "poly TIGHT",
                          "well",
                          str(shift(l)) + " 0 100 0.3",
                          "resi 100",
                          "boun " + str(l),
                          "retu",
                          "return"};
         },
         [](int) { return menuReset("ware"); },
         Lines{"ware", "term 10", "far 3", "fter 10", "return"}},
        {"BesselWells", false,
         [=](int l, int) {
             return Lines{"layer " + str(l),
                          "ware",
                          "manu",
                          "lamb 20",
                          "boun",
                          "-30 0",
                          "30 0",
                          "0 " + str(40 + shift(l)),
                          "give",
                          "5 20 100 0.3",
                          "retu",
                          "return"};
         },
         [](int) { return Lines{"ware", "manu", "rese", "y", "retu", "return"}; },
         Lines{"ware", "manu", "term 8 0.5", "far 3 10", "sing 0.1", "retu", "return"}},
        // The aquifer's own reset empties the aquifer, which the model then enters again; the
        // boundary doublets made for its polygon entries belong to the doublets, which keep them.
        {"Aquifer", true,
         [=](int l, int) {
             return Lines{"aquifer",
                          "layer " + str(l),
                          "polygon INH",
                          "perm 650 -50 25",
                          "global",
                          "mhead",
                          "50 " + str(50 + shift(l)) + " 19.5 [mh]",
                          "-50 80 19.7",
                          "return"};
         },
         [](int layers) {
             return Lines{"aquifer", "rese", "y", "return"} + menuReset("doublet") +
                    aquifer(layers);
         },
         Lines{"aquifer", "auto off", "orde 3", "over 2", "delt 0.5", "return"}},
        {"Curvilinear", false,
         [=](int l, int) {
             const std::string key = "R" + str(l);
             return Lines{"layer " + str(l),
                          "string",
                          "open",
                          "input " + key,
                          "cu",
                          "0 " + str(800 + shift(l)),
                          "50 820",
                          "100 800",
                          "return",
                          "return",
                          "sd",
                          "string " + key,
                          "head",
                          "boundary",
                          "0 " + str(800 + shift(l)) + " 30 1",
                          "return",
                          "return"};
         },
         [](int) { return menuReset("sd") + menuReset("string"); },
         Lines{"string", "stol 1", "return"}},
        {"Superblocks",
         false,
         [](int l, int) {
             if (l > 1) return Lines{};
             return Lines{"supe",    "bwin -3000 -3000 3000 3000",
                          "xbox 3",  "tol 0.1",
                          "term 10", "solv",
                          "on",      "return"};
         },
         {},
         Lines{"coin 0.5"}},
        {"Density", false,
         [=](int l, int) {
             return Lines{"vden",
                          "laye " + str(l),
                          "hsca 0.02",
                          "delt 5",
                          "dens 1010",
                          "inpu",
                          "0 " + str(shift(l)) + " -10 1005",
                          "100 100 -5 1008",
                          "return",
                          "return"};
         },
         [](int) { return menuReset("vden"); },
         Lines{"vden", "accu 0.01", "maxi 5", "dble 0.01", "return"}},
        {"Polygons", true, [](int, int) { return Lines{}; }, [](int) { return kPolygonReset; },
         Lines{"polygon", "tol 1e-6", "return"}},
    };
}

Lines elementsOf(const Family& f, int layers) {
    Lines lines = f.settings + (f.polygons ? kPolygons : Lines{});
    for (int l = 1; l <= layers; ++l) lines = lines + f.elements(l, layers);
    return lines;
}

// Heads in the top and the bottom layer of the model and in layer 1, where the elements lie.
Lines probes(int layers) {
    Lines lines;
    for (const int l : {layers, 1}) {
        lines = lines + Lines{"layer " + str(l), "check",          "head 0 0",      "head 120 -30",
                              "head 350 350",    "head -500 -500", "head 1000 555", "return"};
    }
    return lines + Lines{"layer 1"};
}

// The lines of the output that the pattern matches, whole or in part, in order.
std::vector<std::string> linesMatching(const std::string& out, const std::regex& pattern,
                                       bool whole) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        if (whole ? std::regex_match(text, pattern) : std::regex_search(text, pattern)) {
            found.push_back(text);
        }
    }
    return found;
}

// The head lines of the CHECK point reports in the output, in order.
std::vector<std::string> headLines(const std::string& out) {
    static const std::regex line(R"(^\s+\d+(\s+-?\d\.\d{5}E[-+]\d\d){3}\s*$)");
    return linesMatching(out, line, true);
}

constexpr std::size_t kHeadsPerModel = 10;

// The grid's title and window as the model sets them, so that a reset's and a new session's agree
// (a reset gives the grid a blank title and sends its window).
const Lines kGridSettings{"title", "MODEL", "window -200 -200 200 200"};

struct Outcome {
    std::vector<std::string> heads;
    std::string file;
};

class ModelReset : public BatchProcessTest, public ::testing::WithParamInterface<Family> {
  protected:
    // The lines in a fresh driver process, and the heads they print and the file they save.
    Outcome fresh(const Lines& lines, const std::string& file) {
        std::filesystem::remove(dir() / file);
        write("fresh.dat", commandText(lines));
        const BatchRun r = run("fresh.dat", "");
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3) << r.out;
        return {headLines(r.out), read(file)};
    }
    // A fresh process's heads and file for a model of one well in `layers` after RESET: one
    // reference for all families.
    const Outcome& afterMainReset(int layers) {
        static std::map<int, Outcome> references;
        auto found = references.find(layers);
        if (found == references.end()) {
            found = references
                        .emplace(layers, fresh(wellModel(layers) + Lines{"save", "s", "ref.sol"},
                                               "ref.sol"))
                        .first;
        }
        return found->second;
    }
    static Lines wellModel(int layers) {
        return kGridSettings + model(layers) + Lines{"solve"} + probes(layers);
    }
};

TEST_P(ModelReset, AfterTheMainResetAModelSolvesAndSavesAsInANewSession) {
    const Family& f = GetParam();
    const std::vector<int> wellLayers{1, kMaxLayers};
    // Two files the read refuses: one cut inside its first record, and one whose grid settings
    // (after all the model's blocks, which the read has then replaced) give a negative NX.
    const std::string good = afterMainReset(kMaxLayers).file;
    write("cut.sol", good.substr(0, 1000));
    std::string late = good;
    const std::size_t title = late.find("MODEL");
    ASSERT_NE(title, std::string::npos);
    const std::int32_t negative = -5;
    std::memcpy(late.data() + title + 40, &negative, sizeof negative);
    write("late.sol", late);
    Lines lines;
    for (int layers = 1; layers <= kMaxLayers; ++layers) {
        for (const int k : wellLayers) {
            const std::string name = str(layers) + "-" + str(k);
            lines = lines + Lines{"reset", "y"} + model(layers) + elementsOf(f, layers) +
                    Lines{"solve", "reset", "y"} + wellModel(k) +
                    Lines{"save", "s", name + ".sol"} + Lines{"read", "s", "cut.sol"} +
                    Lines{"read", "s", "late.sol"} + Lines{"save", "s", name + "-kept.sol"};
        }
    }
    write("chain.dat", commandText(lines));
    const BatchRun r = run("chain.dat", "");
    ASSERT_EQ(r.exitCode, 3) << "the damaged files' refusals; " << f.name << "\n" << r.err;
    EXPECT_EQ(occurrences(r.out, "+++GRID SIZE IN FILE NOT VALID: NX=    -5"),
              kMaxLayers * static_cast<int>(wellLayers.size()))
        << f.name;
    EXPECT_THAT(r.out, Not(HasSubstr("CANNOT BE PUT BACK"))) << f.name;
    EXPECT_THAT(r.out, Not(HasSubstr("ILLEGAL"))) << f.name;

    const std::vector<std::string> heads = headLines(r.out);
    ASSERT_EQ(heads.size(), kMaxLayers * wellLayers.size() * kHeadsPerModel) << f.name;
    auto next = heads.begin();
    for (int layers = 1; layers <= kMaxLayers; ++layers) {
        for (const int k : wellLayers) {
            const std::string what =
                f.name + " in " + str(layers) + " layers, then a well model in " + str(k);
            const Outcome& reference = afterMainReset(k);
            EXPECT_EQ(std::vector<std::string>(next, next + kHeadsPerModel), reference.heads)
                << what;
            next += kHeadsPerModel;
            const std::string name = str(layers) + "-" + str(k);
            EXPECT_TRUE(read(name + ".sol") == reference.file) << what;
            EXPECT_TRUE(read(name + "-kept.sol") == reference.file) << what << ", READ S refused";
        }
    }
}

TEST_P(ModelReset, AfterTheFamilysResetTheModelIsAsIfItHadNeverHadItsElements) {
    const Family& f = GetParam();
    if (!f.reset) GTEST_SKIP() << f.name << " have no reset of their own";
    Lines lines;
    std::vector<Outcome> references;
    for (int layers = 1; layers <= kMaxLayers; ++layers) {
        const Lines reset = f.reset(layers) + (f.polygons ? kPolygonReset : Lines{});
        const Lines solve = Lines{"solve"} + probes(layers);
        const std::string name = "family-" + str(layers) + ".sol";
        references.push_back(
            fresh(kGridSettings + model(layers) + reset + solve + Lines{"save", "s", "ref.sol"},
                  "ref.sol"));
        lines = lines + Lines{"reset", "y"} + kGridSettings + model(layers) +
                elementsOf(f, layers) + Lines{"solve"} + reset + solve + Lines{"save", "s", name};
    }
    write("chain.dat", commandText(lines));
    const BatchRun r = run("chain.dat", "");
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 3) << f.name << "\n" << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("ILLEGAL"))) << f.name;
    const std::vector<std::string> heads = headLines(r.out);
    ASSERT_EQ(heads.size(), kMaxLayers * kHeadsPerModel) << f.name;
    for (int layers = 1; layers <= kMaxLayers; ++layers) {
        const std::string what = f.name + " in " + str(layers) + " layers";
        const Outcome& reference = references[static_cast<std::size_t>(layers - 1)];
        const auto first = heads.begin() + (layers - 1) * static_cast<int>(kHeadsPerModel);
        EXPECT_EQ(std::vector<std::string>(first, first + kHeadsPerModel), reference.heads) << what;
        EXPECT_TRUE(read("family-" + str(layers) + ".sol") == reference.file) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ModelReset, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return info.param.name;
                         });

// The model of two layers with a well area on the boundary between them, reset, and a model of two
// layers without one: it solves (the well area's side lists of layer 2 are gone with it).
class WellAreaReset : public BatchProcessTest {};

TEST_F(WellAreaReset, ANewModelOfTwoLayersSolves) {
    write(
        "reset.dat",
        commandText({"aquifer", "laye 2", "perm 10",  "polygon",   "input P", "-9 -9",   "9 -9",
                     "9 9",     "-9 9",   "return",   "return",    "ware",    "poly P",  "well",
                     "0 0 1",   "resi 1", "boun 2",   "return",    "return",  "reset",   "y",
                     "aquifer", "laye 2", "return",   "reference", "layer 1", "-99 0 1", "-99 0 1",
                     "solve",   "check",  "head 5 5", "return"}));
    const BatchRun r = run("reset.dat", "");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(headLines(r.out).size(), 1u) << r.out;
}

// The tracer's settings are none of the solution file's: a pathline shows them. Traced after its
// steps were set and the main RESET, or TRACE's own RESET, a pathline is that of a new session.
class TraceReset : public BatchProcessTest {
  protected:
    // The end of the pathline the lines trace.
    std::vector<std::string> pathlineEnds(const Lines& lines) {
        write("trace.dat", commandText(lines));
        const BatchRun r = run("trace.dat", "");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        std::vector<std::string> ends;
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);) {
            if (line.find("LENGTH,S3D,TIME,CONC:") != std::string::npos) ends.push_back(line);
        }
        return ends;
    }
};

TEST_F(TraceReset, APathlineAfterAResetIsThatOfANewSession) {
    const Lines flow{"aquifer",   "perm 10",    "thic 20",
                     "base 0",    "poro 0.25",  "return",
                     "reference", "-2000 0 50", "return",
                     "given",     "unif 1 0",   "return",
                     "well",      "give",       "0 0 100 0.3",
                     "return",    "solve",      "window -500 -500 500 500"};
    const Lines pathline{"cursor off", "start", "-300 20 trace 10"};
    const Lines steps{"set", "maxs 50", "mins 5", "neig 20", "term loop 10 30", "return"};
    const std::vector<std::string> fresh =
        pathlineEnds(flow + Lines{"trace"} + pathline + Lines{"ret"});
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(pathlineEnds(Lines{"trace"} + steps + Lines{"ret", "reset", "y"} + flow +
                           Lines{"trace"} + pathline + Lines{"ret"}),
              fresh);
    EXPECT_EQ(
        pathlineEnds(flow + Lines{"trace"} + steps + Lines{"rese", "y"} + pathline + Lines{"ret"}),
        fresh);
}

// The AQUIFER menu's settings of the inhomogeneities' boundary elements (AUTO, ORDER, OVERSPEC)
// and of measured heads (DELTA), set away from a new session's before the main RESET or the
// menu's own: a zone model with a measured head entered next solves and saves as in a new session
// (without AUTO's doublets its heads differ; DELTA is saved with the measured head).
class AquiferSettingsReset : public BatchProcessTest {};

TEST_F(AquiferSettingsReset, AZoneModelAfterAResetIsThatOfANewSession) {
    const Lines settings{"aquifer", "auto off", "orde 3", "over 2", "delt 0.5", "return"};
    const Lines zones =
        kGridSettings + kPolygons +
        Lines{"aquifer",     "perm 10",         "thic 20",    "base 0", "poro 0.3",
              "polygon INH", "perm 650 -50 25", "global",     "mhead",  "50 50 19.5",
              "return",      "reference",       "-3000 0 40", "return", "well",
              "give",        "10 10 100 0.3",   "return",     "solve"} +
        probes(1) + Lines{"save", "s", "zones.sol"};
    write("fresh.dat", commandText(zones));
    const BatchRun fresh = run("fresh.dat", "");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.out << fresh.err;
    const std::vector<std::string> heads = headLines(fresh.out);
    ASSERT_EQ(heads.size(), kHeadsPerModel) << fresh.out;
    const std::string file = read("zones.sol");
    for (const Lines& reset :
         {Lines{"reset", "y"}, Lines{"aquifer", "rese", "y", "return"} + kPolygonReset}) {
        SCOPED_TRACE(reset.front());
        std::filesystem::remove(dir() / "zones.sol");
        write("again.dat", commandText(settings + reset + zones));
        const BatchRun again = run("again.dat", "");
        EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
        EXPECT_EQ(headLines(again.out), heads);
        EXPECT_TRUE(read("zones.sol") == file);
    }
}

// Curvilinear strings solved, reset (the main RESET or SD's own), then a solution file whose
// control points name elements the file does not hold: the read is refused (exit 3, never a
// signal), and the model then solves as the same lines without that read solve it. Nothing of the
// strings before the reset nor of the refused file is walked by the solve.
class DamagedStringsFile : public BatchProcessTest {
  protected:
    // The file of the strings' model with the element numbers of its 26 control points (1 x8,
    // 2 x8, 3 x10, the only such run) set to `element`.
    void writeDamaged(const std::string& solution, const std::string& name, std::int32_t element) {
        std::string run;
        for (const auto& [value, count] : {std::pair{1, 8}, std::pair{2, 8}, std::pair{3, 10}}) {
            for (int i = 0; i < count; ++i) {
                const std::int32_t v = value;
                run.append(reinterpret_cast<const char*>(&v), sizeof v);
            }
        }
        const std::size_t at = solution.find(run);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(solution.find(run, at + 1), std::string::npos);
        std::string damaged = solution;
        for (std::size_t i = 0; i < 26; ++i) {
            std::memcpy(damaged.data() + at + 4 * i, &element, sizeof element);
        }
        write(name, damaged);
    }
};

TEST_F(DamagedStringsFile, ARefusedReadAfterAResetLeavesAModelThatSolves) {
    const Lines aquifer{"aquifer", "perm 10",   "thic 20",    "base 0",
                        "return",  "reference", "-2000 0 50", "return"};
    const Lines strings{"string", "open",     "input RIVER", "cu",     "0 20",  "50 25",
                        "100 20", "cu",       "150 15",      "200 20", "cu",    "250 25",
                        "300 20", "return",   "return",      "sd",     "dof 2", "string RIVER",
                        "head",   "boundary", "10 20 30 1",  "return", "return"};
    write("make.dat", commandText(aquifer + strings + Lines{"solve", "save", "s", "str.sol"}));
    const BatchRun made = run("make.dat", "");
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const std::string solution = read("str.sol");
    for (const std::int32_t element : {1000000000, 60000}) {
        writeDamaged(solution, "bad.sol", element);
        // SD's reset keeps the aquifer; after the main RESET it is entered again.
        for (const Lines& reset :
             {Lines{"sd", "reset", "yes", "return"}, Lines{"reset", "yes"} + aquifer}) {
            const Lines before = Lines{"read", "s", "str.sol", "solve"} + reset;
            const Lines after = Lines{"solve"} + probes(1);
            write("good.dat", commandText(before + after));
            const BatchRun good = run("good.dat", "");
            ASSERT_EQ(good.exitCode, 0) << good.out << good.err;
            const std::vector<std::string> heads = headLines(good.out);
            ASSERT_EQ(heads.size(), kHeadsPerModel) << good.out;
            write("bad.dat", commandText(before + Lines{"read", "s", "bad.sol"} + after));
            const BatchRun bad = run("bad.dat", "");
            SCOPED_TRACE(std::to_string(element) + " after " + reset.front());
            EXPECT_EQ(bad.exitCode, 3) << bad.out << bad.err;
            EXPECT_THAT(bad.out, HasSubstr("ELEMENT OF CONTROL POINTS OF STRING POINT      1"));
            EXPECT_THAT(bad.out, HasSubstr("I/O ABORTED"));
            EXPECT_EQ(headLines(bad.out), heads) << bad.out;
        }
    }
}

// The solver tests' model of every family the model file holds, and varels of two kinds in its
// polygons.
std::string everyFamilyWithVarels() {
    return readText(kSource / "tests/solver/data/every_family.dat") +
           commandText({"varel", "layer 1", "top", "polygon PV1", "resistance",
                        "-700 400 7.5 [VA1]", "-500 400 8.25 [VA2]", "return", "varel", "layer 1",
                        "polygon PV3", "leaky", "300 400 0.29 [VL3]", "500 400 0.26 [VL4]",
                        "return"});
}

// The solve's reports of accuracy, in order.
std::vector<std::string> accuracyLines(const std::string& out) {
    static const std::regex line(R"(ACCURACY|LEAKAGE=|MAX ERR|MAX ER,)");
    return linesMatching(out, line, false);
}

// What RESET keeps of the settings that change what a model computes or saves, as the README lists
// it, each with the lines that set it: SD's SBFAR and SBTR, ATAR's SUPPRESS, the model time, TSTEP
// and NSTE, the GRID elevation, DROOT's CONTROL, POLE and DELTA (for the crack entered after the
// RESET) and AQUIFER's SOLVE OFF. Set before a model of every family and RESET, the same model
// then solves and saves, and grids the vertical discharge (which the elevation sets), as in a new
// session that set them; and each of them counts: a new session without it does otherwise.
class KeptSettings : public BatchProcessTest {};

TEST_F(KeptSettings, RESETKeepsWhatTheReadmeLists) {
    write("every.dat", everyFamilyWithVarels());
    const std::vector<std::pair<std::string, Lines>> kept{
        {"SD", {"sd", "sbfa 2", "sbtr 10", "return"}},
        {"ATAR", {"atar", "supp on", "return"}},
        {"time", {"time 5", "tstep 2", "nste 4"}},
        {"GRID", {"grid", "elev 5", "return"}},
        {"DROOT", {"droo", "cont 4", "pole 2 1", "delt 0.3", "return"}},
        {"AQUIFER", {"aquifer", "solve off", "return"}},
    };
    const auto settings = [&](const std::string& except) {
        Lines lines;
        for (const auto& [name, set] : kept) {
            if (name != except) lines = lines + set;
        }
        return lines;
    };
    const Lines input{"switch", "call every.dat", "return",
                      "droo",   "crack",          "-200 -1500 -100 -1520 1000 1 0.3",
                      "return"};
    const Lines solved = Lines{"solve"} + probes(2) + Lines{"grid", "szdi", "grid 2"};
    const auto session = [&](const Lines& lines) {
        std::filesystem::remove(dir() / "model.sol");
        std::filesystem::remove(dir() / "model.grd");
        write("session.dat",
              commandText(lines + Lines{"save", "s", "model.sol", "save", "g", "model.grd"}));
        const BatchRun r = run("session.dat", "");
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3) << r.out;
        return Outcome{headLines(r.out), read("model.sol") + read("model.grd")};
    };
    const Outcome withKept = session(settings("") + kGridSettings + input + solved);
    ASSERT_EQ(withKept.heads.size(), kHeadsPerModel);
    const Outcome reset = session(settings("") + input + Lines{"solve", "reset", "y"} +
                                  kGridSettings + input + solved);
    EXPECT_EQ(reset.heads, withKept.heads);
    EXPECT_TRUE(reset.file == withKept.file);
    for (const auto& [name, set] : kept) {
        const Outcome without = session(settings(name) + kGridSettings + input + solved);
        EXPECT_FALSE(without.file == withKept.file && without.heads == withKept.heads)
            << name << " changes nothing the model computes or saves";
    }
}

class ModelAgain : public BatchProcessTest {};

// A model of every family solved, RESET, and the same model read again: before its solve and
// after it, its heads, its solve's reports and its solution file are those of a new session that
// reads and solves it once. Nothing the first solution left (in the engine or in the front end's
// stores) takes part in the second.
TEST_F(ModelAgain, AfterTheMainResetTheSameModelSolvesAsInANewSession) {
    write("every.dat", everyFamilyWithVarels());
    const Lines input{"switch", "call every.dat", "return"};
    const Lines solved = probes(2) + Lines{"solve"} + probes(2);
    write("fresh.dat",
          commandText(kGridSettings + input + solved + Lines{"save", "s", "fresh.sol"}));
    const BatchRun fresh = run("fresh.dat", "");
    write("again.dat", commandText(input + Lines{"solve", "reset", "y"} + kGridSettings + input +
                                   solved + Lines{"save", "s", "again.sol"}));
    const BatchRun again = run("again.dat", "");
    ASSERT_EQ(fresh.exitCode, again.exitCode) << again.out;

    const std::vector<std::string> heads = headLines(fresh.out);
    ASSERT_EQ(heads.size(), 2 * kHeadsPerModel) << fresh.out;
    EXPECT_EQ(headLines(again.out), heads);
    const std::vector<std::string> reports = accuracyLines(fresh.out);
    ASSERT_THAT(reports, ::testing::Contains(HasSubstr("CU REQUIRED ACCURACY")));
    const std::vector<std::string> both = accuracyLines(again.out);
    ASSERT_EQ(both.size(), 2 * reports.size()) << again.out;
    EXPECT_EQ(std::vector<std::string>(both.begin() + static_cast<std::ptrdiff_t>(reports.size()),
                                       both.end()),
              reports);
    EXPECT_TRUE(read("again.sol") == read("fresh.sol"));
}

}  // namespace
}  // namespace zyfon::batch::model_reset
