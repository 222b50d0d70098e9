// What SAVE S writes, READ S reads back. Every setting and count a menu takes, at the smallest and
// at the largest value it takes, entered on a model of one well (with the elements whose part of
// the file holds it where it is held only with them) and solved: one driver process enters them
// one after the other (RESET between them) and saves each model; a second, fresh, reads each file
// after RESET. Each model read gives the heads of the model saved, its own SAVE S is the file byte
// for byte, and after a READ S refused in the middle of a file (the model's blocks partly replaced)
// it is still that model. Values that a menu took and its file then refused are refused by the
// menu, with the limit; a READ S refused after any of them keeps the model. So are values whose
// use would make the model hold a number that is no finite number, or that mean nothing and made
// the solve fail: the same runs enter each beside the model it keeps, which its file is. A model
// that holds a number that is no finite number (a solve failed with one on values that mean
// something) writes no file, and says so, and that the failed solve left it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/batch/batch_process.h"
#include "tests/batch/run_output.h"

namespace zyfon::batch::solution_roundtrip {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

const Lines kModel{"aquifer", "perm 10",     "thic 20",    "base 0", "poro 0.3",
                   "return",  "reference",   "-3000 0 40", "return", "well",
                   "give",    "0 0 800 0.3", "return"};

const Lines kPolygons{"polygon",   "input TIGHT", "-150 -120", "170 -120",  "170 140",
                      "-150 140",  "input SQ",    "300 300",   "400 300",   "400 400",
                      "300 400",   "input FIELD", "-600 -600", "-400 -600", "-400 -400",
                      "-600 -400", "input INH",   "600 -100",  "700 -100",  "700 0",
                      "600 0",     "return"};

// Layers 2 .. n below the model's, each 20 thick and 50 below the one above, with a reference
// point each.
Lines layersBelow(int n) {
    Lines lines{"aquifer"};
    for (int l = 2; l <= n; ++l) {
        lines = lines + Lines{"layer " + std::to_string(l), "perm 10", "thic 20",
                              "base " + std::to_string(-50 * (l - 1)), "poro 0.3"};
    }
    lines = lines + Lines{"return", "reference"};
    for (int l = 2; l <= n; ++l) {
        lines = lines + Lines{"layer " + std::to_string(l), "-3000 0 " + std::to_string(40 - l)};
    }
    return lines + Lines{"return", "layer 1"};
}

// The elements that carry a family's settings into the file.
const Lines kDoublet{"doublet", "element", "1000 500", "1100 600", "return"};
const Lines kCrack{"droo", "crack", "-300 -800 -200 -800 1000 1 0.3", "return"};
const Lines kLineSink{"linesink", "head", "800 -200 800 200 32", "return"};
const Lines kAreaSinks{"arel",
                       "give",
                       "100 -500 200 -500 200 -400 100 -400 0.0005",
                       "resi",
                       "-200 400 -100 400 -100 500 -200 500 30 12",
                       "return"};
const Lines kLeakyAreaSink =
    layersBelow(2) + Lines{"arel", "leak", "-200 400 -100 400 -100 500 -200 500 30", "return"};
const Lines kAquitard =
    kPolygons + Lines{"atar", "poly FIELD", "rres", "-550 -550 100", "-450 -450 200", "return"};
const Lines kVarels = kPolygons + Lines{"qvar",          "poly SQ",        "give",  "325 325 0.001",
                                        "375 325 0.002", "350 375 0.0015", "return"};
const Lines kWellArea = kPolygons + Lines{"ware",     "poly TIGHT", "well", "0 0 100 0.3",
                                          "resi 100", "boun 1",     "retu", "return"};
const Lines kString{"string",   "open",       "input R1", "cu",    "0 800",     "50 820",
                    "100 800",  "return",     "return",   "sd",    "string R1", "head",
                    "boundary", "0 800 30 1", "return",   "return"};
const Lines kDensityPoint{"vden", "laye 1", "inpu", "0 7 -10 1005", "return", "return"};
const Lines kDensity{"vden",   "laye 1", "inpu", "0 7 -10 1005", "100 100 -5 1008",
                     "return", "return"};

// The Bessel-well element of WARE MANUAL, with the lines given before its boundary.
Lines besselWell(const Lines& settings) {
    return Lines{"ware", "manu"} + settings +
           Lines{"boun", "-30 0", "30 0", "0 40", "give", "5 20 100 0.3", "retu", "return"};
}

// A storage varel with its yield and rate at time levels 0 .. steps.
Lines storageVarel(int steps) {
    Lines lines = kPolygons + Lines{"qvar", "poly SQ", "stor", "325 325 [S1]"};
    for (int t = 0; t <= steps; ++t) lines.push_back("0.2 0.001");
    return lines + Lines{"return"};
}

Lines in(const std::string& menu, const Lines& lines) {
    return Lines{menu} + lines + Lines{"return"};
}

const std::string kDoubleMax = "1.7e308";
const std::string kDoubleMin = "-1.7e308";
const std::string kRealMax = "3.4e38";
const std::string kRealMin = "-3.4e38";
const std::string kIntMax = "2147483647";
const std::string kIntMin = "-2147483648";

// The ends of a setting at which the model holds a number that is no finite number (a solve that
// failed with one, a setting whose use overflows): SAVE S writes no file that would not read back,
// and says so; there is nothing to read back.
enum class Unsaved { kNeither, kSmallest, kLargest, kBoth };

// A setting or count of a menu, entered at its smallest and at its largest value, each with what
// makes the file carry it: the lines from the main menu back to it.
struct Setting {
    std::string name;
    Lines smallest;
    Lines largest;
    // What RESET keeps of it, given its value of a new session again after the model is saved, so
    // that the next setting's model starts from a new session's.
    Lines after = {};
    // Messages of the solve of a model at such a value (a solve that fails on values the menus
    // take is reported, and its model saved as it is unless it holds a number that is none).
    Lines notes = {};
    Unsaved unsaved = Unsaved::kNeither;
};

std::vector<Setting> settings() {
    return {
        // The main menu's model time.
        {"TIME", {"time " + kDoubleMin}, {"time " + kDoubleMax}, {"time 0"}},
        {"TSTEP", {"tstep " + kDoubleMin}, {"tstep " + kDoubleMax}, {"tstep 0"}},
        {"NSTE", {"nste " + kIntMin}, {"nste " + kIntMax}, {"nste 0"}},
        // With a storage varel the steps are its time levels, at most 75.
        {"NSTE with a storage varel",
         Lines{"nste 1"} + storageVarel(1) + Lines{"nste 0"},
         Lines{"nste 75"} + storageVarel(75),
         {"nste 0"}},
        // AQUIFER: the layers, the doublets along the zones, the measured heads.
        {"AQUIFER layers", {}, layersBelow(6)},
        {"AQUIFER ORDER and OVERSPEC",
         in("aquifer", {"orde 1", "over 1"}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25"}),
         in("aquifer", {"orde 6", "over 4"}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25"})},
        {"AQUIFER AUTO and SOLVE",
         in("aquifer", {"auto off", "solv off"}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25"}),
         in("aquifer", {"auto on", "solv on"}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25"})},
        {"AQUIFER DELTA",
         in("aquifer", {"delt " + kDoubleMin}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25", "global", "mhead", "50 50 19.5"}),
         in("aquifer", {"delt " + kDoubleMax}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25", "global", "mhead", "50 50 19.5"})},
        {"AQUIFER SYSBASE",
         in("aquifer", {"sysb -1e15"}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25"}),
         in("aquifer", {"sysb 1e15"}) + kPolygons +
             in("aquifer", {"polygon INH", "perm 650 -50 25"}),
         {},
         {"MAXIMUM ITERATIONS REACHED", "THE LAST SOLVE DID NOT CONVERGE",
          "THE LAST SOLVE FAILED"}},
        // DOUBLET.
        {"DOUBLET TOLE", in("doublet", {"tole 1.0001e-9"}) + kDoublet,
         in("doublet", {"tole 6.9999e-6"}) + kDoublet},
        {"DOUBLET FAR", in("doublet", {"far 1.0000001"}) + kDoublet,
         in("doublet", {"far " + kDoubleMax}) + kDoublet},
        {"DOUBLET TERM", in("doublet", {"term 0"}) + kDoublet,
         in("doublet", {"term 200"}) + kDoublet},
        {"DOUBLET MINT", in("doublet", {"mint 1"}) + kDoublet,
         in("doublet", {"mint " + kIntMax}) + kDoublet, in("doublet", {"mint 5"})},
        // Once given, each of the three is made to agree with the others as the menu says.
        {"DOUBLET ORDER, OVERSPEC and CONTROL",
         in("doublet", {"orde 1", "over 1", "cont 1"}) + kDoublet,
         in("doublet", {"orde 6", "over 4", "cont 24"}) + kDoublet,
         {},
         {"CONTROLPOINTS CANNOT BE SET LOWER THAN ORDER", "VALUE FOR CONTROLPOINTS SET TO"}},
        // DROOT (RAD is left out: see the report of the solution file's double-root block).
        {"DROOT TOL", in("droo", {"tol 1e-4"}) + kCrack, in("droo", {"tol 0.25"}) + kCrack},
        {"DROOT CONTROL", in("droo", {"cont 1"}) + kCrack, in("droo", {"cont 9"}) + kCrack,
         in("droo", {"cont 1"})},
        {"DROOT POLE and DELT", in("droo", {"cont 3", "pole 2 1", "delt 0.3"}) + kCrack,
         in("droo", {"cont 169", "pole 9 10", "delt 0.95"}) + kCrack,
         in("droo", {"cont 1", "delt 0.5"})},
        // SD and STRING.
        {"SD DOF", in("sd", {"dof 0"}) + kString, in("sd", {"dof 12"}) + kString,
         in("sd", {"dof 2"})},
        // Beyond the control points a string can have, its system is underspecified: the solve
        // says so.
        {"SD OVERSPEC",
         in("sd", {"over 1"}) + kString,
         in("sd", {"over " + kDoubleMax}) + kString,
         in("sd", {"over 2"}),
         {"THE SYSTEM OF EQUATIONS IS UNDERSPECIFIED", "THE LAST SOLVE FAILED"}},
        {"SD SBFAR and SBTR", in("sd", {"sbfa " + kRealMin, "sbtr " + kRealMin}) + kString,
         in("sd", {"sbfa " + kRealMax, "sbtr " + kRealMax}) + kString,
         in("sd", {"sbfa 1.3", "sbtr 15"})},
        {"STRING STOL", in("string", {"stol " + kDoubleMin}) + kString,
         in("string", {"stol " + kDoubleMax}) + kString},
        // ATAR.
        {"ATAR DELTA", in("atar", {"delt 0"}) + kAquitard,
         in("atar", {"delt " + kRealMax}) + kAquitard, in("atar", {"delt 0"})},
        {"ATAR TOP and BOTTOM", in("atar", {"bott"}) + kAquitard, in("atar", {"top"}) + kAquitard},
        // WARE and its Bessel-well element.
        {"WARE TERMS", in("ware", {"term 2"}), in("ware", {"term 26"}) + kWellArea},
        {"WARE FTERMS", in("ware", {"fter 1"}) + kWellArea, in("ware", {"fter 50"}) + kWellArea},
        {"WARE FAR", in("ware", {"far 1e-300"}) + kWellArea,
         in("ware", {"far " + kDoubleMax}) + kWellArea},
        {"WARE POWERHALF", in("ware", {"powe 1 2"}) + kWellArea,
         in("ware", {"powe 5 6"}) + kWellArea, in("ware", {"powe 6 5"})},
        {"WARE R0", in("ware", {"r0 1e-25"}) + kWellArea, in("ware", {"r0 4"}) + kWellArea,
         in("ware", {"r0 4"})},
        {"WARE OVERFAC", in("ware", {"over 1"}) + kWellArea,
         in("ware", {"over " + kDoubleMax}) + kWellArea},
        {"Bessel well TERM", besselWell({"lamb 20", "term 1 1e-38"}),
         besselWell({"lamb 20", "term 300 1"})},
        {"Bessel well FAR", besselWell({"lamb 20", "far " + kRealMin + " 1"}),
         besselWell({"lamb 20", "far " + kRealMax + " 13"})},
        {"Bessel well SING", besselWell({"lamb 20", "sing " + kRealMin}),
         besselWell({"lamb 20", "sing " + kRealMax})},
        {"Bessel well LAMBDA", besselWell({"lamb 1e-30"}), besselWell({"lamb 9.99e29"})},
        {"Bessel well R0 and POWERHALF", besselWell({"lamb 20", "r0 1e-25", "powe 1 2"}),
         besselWell({"lamb 20", "r0 4", "powe 5 6"}),
         Lines{"ware", "manu", "r0 4", "powe 6 5", "retu", "return"}},
        // WELL, LINESINK, AREL.
        {"WELL FACTOR", in("well", {"fact " + kRealMin, "give", "10 10 1e-30 0.3"}),
         in("well", {"fact " + kRealMax, "give", "10 10 1e-30 0.3"})},
        // The factor 0.5 R x 400 is kept in single precision.
        {"WELL SBFAR", in("well", {"sbfa -1.70141e36"}), in("well", {"sbfa 1.70141e36"})},
        // A transient well needs a storage coefficient above 0: at SYIELD 0 it gives its own.
        {"WELL SYIELD", in("well", {"syie 0", "twel", "100 100", "50 0.3 0 0.1"}),
         in("well", {"syie " + kDoubleMax, "twel", "100 100", "50 0.3 0"}), in("well", {"syie 0"})},
        {"LINESINK SBFAR", in("linesink", {"sbfa " + kRealMin}) + kLineSink,
         in("linesink", {"sbfa " + kRealMax}) + kLineSink},
        // A corner tolerance of at least 0, a far-form radius above 0.
        {"AREL RART, RARF and SBFAR",
         in("arel", {"rart 0", "rarf 1e-45", "sbfa " + kRealMin}) + kAreaSinks,
         in("arel", {"rart " + kRealMax, "rarf " + kRealMax, "sbfa " + kRealMax}) + kAreaSinks,
         in("arel", {"sbfa 2"})},
        {"AREL THICKNESS and POROSITY", in("arel", {"thic 0", "poro 0"}) + kLeakyAreaSink,
         in("arel", {"thic 1e9", "poro 1"}) + kLeakyAreaSink},
        // VAREL.
        {"VAREL kernels (RMLT FAR CFAR ZMFA ROOT SBFAR)",
         in("qvar",
            {"rmlt " + kDoubleMin, "far " + kDoubleMin, "cfar " + kDoubleMin, "zmfa " + kDoubleMin,
             "root " + kDoubleMin + " " + kDoubleMin, "sbfa " + kDoubleMin}) +
             kVarels,
         in("qvar",
            {"rmlt " + kDoubleMax, "far " + kDoubleMax, "cfar " + kDoubleMax, "zmfa " + kDoubleMax,
             "root " + kDoubleMax + " " + kDoubleMax, "sbfa " + kDoubleMax}) +
             kVarels},
        {"VAREL NODE", in("qvar", {"node " + kDoubleMin}), in("qvar", {"node " + kDoubleMax})},
        {"VAREL TERM and FZMTERMS", in("qvar", {"term " + kIntMin, "fzmt " + kIntMin}) + kVarels,
         in("qvar", {"term " + kIntMax, "fzmt " + kIntMax}) + kVarels},
        {"VAREL FTERMS and FCTERMS", in("qvar", {"fter 2", "fcte 1"}) + kVarels,
         in("qvar", {"fter 50", "fcte 50"}) + kVarels},
        {"VAREL APTERMS", in("qvar", {"appr", "apte 1"}) + kVarels,
         in("qvar", {"appr", "apte 11"}) + kVarels},
        {"VAREL EXACT", in("qvar", {"exac"}) + kVarels, in("qvar", {"appr"}) + kVarels},
        // SUPERBLOCK, POLYGON.
        // A negative TOL is a fraction of the window's diagonal.
        {"SUPERBLOCK XBOX, TERMS and TOL",
         in("supe",
            {"bwin -3000 -3000 3000 3000", "xbox 1", "term 2", "tol -1.84467e19", "solv", "on"}),
         in("supe",
            {"bwin -3000 -3000 3000 3000", "xbox 10", "term 50", "tol " + kRealMax, "solv", "on"})},
        {"POLYGON TOL, TNODE and TSIDE",
         kPolygons +
             in("polygon", {"tol " + kDoubleMin, "tnod " + kDoubleMin, "tsid " + kDoubleMin}),
         kPolygons +
             in("polygon", {"tol " + kDoubleMax, "tnod " + kDoubleMax, "tsid " + kDoubleMax}),
         in("polygon", {"tnod 1e-7", "tsid 0"})},
        // VDEN. The scale and delta are kept squared; at the largest squares the scaled
        // distances of the points overflow, and the solve fails.
        {"VDEN HSCALE and DELTA",
         in("vden", {"laye 1", "hsca -1.34078e154", "delt -1.34078e154"}) + kDensity,
         in("vden", {"laye 1", "hsca 1.34078e154", "delt 1.34078e154"}) + kDensity,
         {},
         {"A STRENGTH IS NOT A FINITE NUMBER", "REFERENCE POINT NR", "THE LAST SOLVE FAILED"},
         Unsaved::kBoth},
        // The default density of the points, in their range.
        {"VDEN DENSITY", in("vden", {"laye 1", "dens -1e15"}) + kDensity,
         in("vden", {"laye 1", "dens 1e15"}) + kDensity},
        {"VDEN ACCURACY and MAXITER",
         in("vden", {"accu " + kDoubleMin, "maxi " + kIntMin}) + kDensity,
         in("vden", {"accu " + kDoubleMax, "maxi " + kIntMax}) + kDensity},
        // The distance within which two density points are one (negative, a fraction of the
        // window's diagonal): a point of its own.
        {"VDEN DOUBLE", in("vden", {"dble -1.84467e19"}) + kDensityPoint,
         in("vden", {"dble " + kDoubleMax}) + kDensityPoint},
        {"VDEN LINEAR or CUBIC and FARCOR", in("vden", {"line", "farc off"}) + kDensity,
         in("vden", {"cubi", "farc on"}) + kDensity, in("vden", {"cubi"})},
        // The model time VDEN sets is kept in single precision.
        {"VDEN TIME",
         in("vden", {"time " + kRealMin}) + kDensity,
         in("vden", {"time " + kRealMax}) + kDensity,
         {"time 0"}},
        // GRID: the settings a solution file holds.
        {"GRID WINDOW and size",
         {"solve", "window -1e-30 -1e-30 1e-30 1e-30", "grid", "grid 2", "return"},
         // The window's diagonal is kept below the largest whose square single precision holds.
         {"solve", "window -9.2e18 -1 9.2e18 1", "grid", "grid 10000", "return"}},
        {"GRID ELEVATION", in("grid", {"elev -1e15"}), in("grid", {"elev 1e15"})},
        // TRACE: none of its settings is in the file; a model saved with them reads back as well.
        {"TRACE SET",
         in("trace", in("set", {"mins 1e-38", "neig 1e-38", "incr 1e-38", "decr 1e-38"})),
         in("trace", in("set", {"maxs " + kRealMax, "mins 1e-38", "neig " + kRealMax,
                                "incr " + kRealMax, "decr " + kRealMax}))},
    };
}

// A setting refused beyond its limit, where the value it stores or the model derives from it (a
// product, a square, a length, a time, a cut-off's corrections) would be no finite number, or where
// the value means nothing and made the solve fail: the lines that give it (among the lines of a
// value the menu takes), the same lines without it (the model the refusal keeps) and the lines of
// the output that say so and what stays (the refusal's, and a report of the value where a menu
// gives one on the output).
struct Refusal {
    std::string name;
    Lines refused;
    Lines kept;
    Lines messages;
    Lines after = {};
};

std::vector<Refusal> refusals() {
    const Lines boxes{"bwin -3000 -3000 3000 3000", "xbox 2", "solv", "on"};
    const auto withBoxes = [&](const Lines& refused) {
        Lines lines{boxes.front()};
        lines.insert(lines.end(), refused.begin(), refused.end());
        lines.insert(lines.end(), boxes.begin() + 1, boxes.end());
        return in("supe", lines);
    };
    const Lines transient{"time 1e308", "tstep 1e308", "nste 2"};
    const auto windowRefused = [](const std::string& window) {
        return Lines{
            "+++THE " + window + "'S CORNERS MUST LIE BETWEEN -1.70141E+38 AND 1.70141E+38",
            "   AND ITS DIAGONAL MUST NOT EXCEED 1.84467E+19; THE " + window + " STAYS+++"};
    };
    const Lines cutoffRefused{
        "+++R0 MUST LIE BETWEEN 1E-25 AND 4.0 (BELOW, THE CUT-OFF'S CORRECTIONS",
        "   ARE NO NUMBERS; BEYOND, ITS BESSEL POLYNOMIALS DRIFT FROM K0 AND K1);",
        "   R0 STAYS  4.00000E+00+++"};
    return {
        {"WELL SBFAR beyond the factor's single precision",
         in("well", {"sbfa 4", "sbfa 1.71e36"}),
         in("well", {"sbfa 4"}),
         {"+++SBFAR MUST LIE BETWEEN -1.70141E+36 AND 1.70141E+36;",
          "   SBFAR STAYS  4.00000E+00+++"}},
        {"AREL RARTOL below 0",
         in("arel", {"rart -1e-3"}) + kAreaSinks,
         kAreaSinks,
         {"+++RARTOL MUST BE AT LEAST 0; RARTOL STAYS  1.00000E-03+++"}},
        {"AREL RARFAR of 0",
         in("arel", {"rarf 2", "rarf 0"}) + kAreaSinks,
         in("arel", {"rarf 2"}) + kAreaSinks,
         {"+++RARFAR MUST LIE ABOVE 0; RARFAR STAYS  2.00000E+00+++"}},
        {"SUPERBLOCK TOL below the fractions of the window's diagonal",
         withBoxes({"tol -1.85e19"}),
         withBoxes({}),
         {"+++TOL MUST BE AT LEAST -1.84467E+19 (BELOW 0, A FRACTION OF THE WINDOW'S",
          "   DIAGONAL);", "   TOL STAYS -1.00000E-05+++"}},
        {"SUPERBLOCK BWIN of a diagonal beyond the limit",
         withBoxes({"bwin -1e19 -1e19 1e19 1e19"}), withBoxes({}), windowRefused("BOX WINDOW")},
        {"SUPERBLOCK BWIN of a corner beyond the limit",
         withBoxes({"bwin 1.8e38 1.8e38 1.8e38 1.8e38"}), withBoxes({}),
         windowRefused("BOX WINDOW")},
        {"WINDOW of a diagonal beyond the limit",
         Lines{"window -1e19 -1e19 1e19 1e19"} + kDensityPoint, kDensityPoint,
         windowRefused("WINDOW")},
        {"VDEN HSCALE whose square is no number",
         in("vden", {"laye 1", "hsca 2", "hsca 1.35e154"}) + kDensity,
         in("vden", {"laye 1", "hsca 2"}) + kDensity,
         {"+++HSCALE MUST LIE BETWEEN -1.34078+154 AND 1.34078+154;",
          "   HSCALE STAYS  2.00000E+00+++"}},
        {"VDEN DELTA whose square is no number",
         in("vden", {"laye 1", "delt -1.35e154"}) + kDensity,
         in("vden", {"laye 1"}) + kDensity,
         {"+++DELTA MUST LIE BETWEEN -1.34078+154 AND 1.34078+154;",
          "   DELTA STAYS -1.00000E+00+++"}},
        {"VDEN DENSITY beyond the densities",
         in("vden", {"laye 1", "dens 1025", "dens 1.1e15"}) + kDensity,
         in("vden", {"laye 1", "dens 1025"}) + kDensity,
         {"+++OUT OF RANGE: A DENSITY MUST LIE BETWEEN -1E15 AND 1E15;",
          "   IT IS  1.10000E+15; NOTHING IS STORED+++"}},
        {"VDEN DBLEPOINT below the fractions of the window's diagonal",
         in("vden", {"dble -1.85e19"}) + kDensityPoint,
         kDensityPoint,
         {"+++DBLEPOINT MUST BE AT LEAST -1.84467E+19 (BELOW 0, A FRACTION OF THE",
          "   WINDOW'S DIAGONAL);", "   DBLEPOINT STAYS -1.00000E-04+++"}},
        {"VDEN TIME beyond single precision",
         in("vden", {"time 3.5e38"}) + kDensity + Lines{"time"},
         kDensity + Lines{"time"},
         {"+++TIME MUST LIE BETWEEN -3.40282E+38 AND 3.40282E+38;",
          "   THE MODEL TIME STAYS  0.00000E+00+++", "CURRENT TIME IS   0.00000D+00  UNITS"}},
        {"VDEN CONVECT beyond single precision",
         kDensity + in("vden", {"conv -3.5e38"}) + Lines{"time"},
         kDensity + Lines{"time"},
         {"+++CONVECT MUST LIE BETWEEN -3.40282E+38 AND 3.40282E+38;",
          "   THE MODEL TIME STAYS  0.00000E+00+++", "CURRENT TIME IS   0.00000D+00  UNITS"}},
        {"WARE R0 below the smallest cut-off", in("ware", {"r0 9e-26"}) + kWellArea, kWellArea,
         cutoffRefused},
        {"Bessel well R0 below the smallest cut-off", besselWell({"lamb 20", "r0 1e-26"}),
         besselWell({"lamb 20"}), cutoffRefused},
        {"TSOL whose last step's time is no number",
         transient + Lines{"tsol 0.01 2", "time"},
         transient + Lines{"time"},
         {"+++THE TIME OF THE LAST STEP, TIME + NSTE TIMES TSTEP, MUST LIE BETWEEN",
          "   -1.79769+308 AND 1.79769+308;", "   NO STEP IS SOLVED+++",
          "CURRENT TIME IS   0.10000+309  UNITS"},
         {"time 0", "tstep 0", "nste 0"}},
    };
}

// Heads of the model's layer 1 about the elements of the settings.
const Lines kProbes{"check",        "head 100 0",    "head 350 350", "head -500 -500",
                    "head 650 -50", "head 1050 550", "head 0 810",   "return"};

// The lines of the output that are messages ("+++"), but for the end of the command file.
std::vector<std::string> messagesOf(const std::string& out) {
    std::vector<std::string> messages;
    for (const std::string& line : linesOf(out)) {
        if (line.find("+++") != std::string::npos &&
            line.find("END OF FILE ENCOUNTERED") == std::string::npos) {
            messages.push_back(line);
        }
    }
    return messages;
}

// The output of a run cut after each line of a command file that names the next of the files the
// run saves (the driver shows the lines of a command file as it reads them).
std::vector<std::string> piecesOf(const std::string& out, const std::vector<std::string>& files) {
    std::vector<std::string> pieces{""};
    for (const std::string& line : linesOf(out)) {
        pieces.back() += line + "\n";
        if (pieces.size() <= files.size() && line == files[pieces.size() - 1])
            pieces.emplace_back();
    }
    return pieces;
}

// The lines of CHECK HEAD in a piece of output, as written (also a head that is no number).
std::vector<std::string> headTexts(const std::string& piece) {
    static constexpr std::size_t kHeadLineLength = 3 + 3 * 13;
    std::vector<std::string> heads;
    for (const std::string& line : linesOf(piece)) {
        if (line.size() == kHeadLineLength && line.starts_with("  ") && line[2] >= '1' &&
            line[2] <= '6') {
            heads.push_back(line);
        }
    }
    return heads;
}

struct Case {
    std::string name;
    Lines lines;
    Lines after;
    Lines notes;
    bool unsaved;  // the model holds a number that is none: no file is written
    // A refusal: the lines of the output that say so, and the case of the model it keeps, whose
    // file its own is, byte for byte, and whose heads it gives.
    Lines refusal = {};
    std::size_t kept = 0;
};

class SolutionRoundTrip : public BatchProcessTest {};

TEST_F(SolutionRoundTrip, EverySettingAtItsSmallestAndLargestValueReadsBackAsSaved) {
    const std::vector<Setting> all = settings();
    std::vector<Case> cases;
    for (const Setting& s : all) {
        const bool smallest = s.unsaved == Unsaved::kSmallest || s.unsaved == Unsaved::kBoth;
        const bool largest = s.unsaved == Unsaved::kLargest || s.unsaved == Unsaved::kBoth;
        cases.push_back({s.name + " at its smallest", s.smallest, s.after, s.notes, smallest});
        cases.push_back({s.name + " at its largest", s.largest, s.after, s.notes, largest});
    }
    for (const Refusal& r : refusals()) {
        cases.push_back({r.name + ", kept", r.kept, r.after, {}, false});
        cases.push_back(
            {r.name, r.refused, r.after, r.messages, false, r.messages, cases.size() - 1});
    }
    // The saving run: each model solved, its heads, its file.
    Lines saving;
    std::vector<std::string> savedFiles;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        savedFiles.push_back("case" + std::to_string(i) + ".sol");
        saving = saving + Lines{"reset", "y"} + kModel + cases[i].lines + Lines{"solve"} + kProbes +
                 Lines{"save", "s", savedFiles.back()} + cases[i].after;
    }
    write("saving.dat", commandText(saving));
    const BatchRun saved = run("saving.dat", "");
    ASSERT_NE(saved.exitCode, 124) << saved.out;
    const std::vector<std::string> savedPieces = piecesOf(saved.out, savedFiles);
    ASSERT_EQ(savedPieces.size(), cases.size() + 1) << saved.out;

    // A file refused in its aquifer block, after its globals (time, steps) were taken over: the
    // first model's with seven layers.
    std::string refused = read("case0.sol");
    ASSERT_GT(refused.size(), 40u);
    const std::int32_t layers = 7;
    std::memcpy(refused.data() + 4 + 32, &layers, sizeof layers);
    write("refused.sol", refused);

    // The reading run, a process of its own: each file read after RESET, its heads and its file,
    // then the refused file and again its heads and its file.
    Lines reading;
    std::vector<std::string> readFiles;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string n = std::to_string(i);
        readFiles.push_back("again" + n + ".sol");
        readFiles.push_back("kept" + n + ".sol");
        reading = reading + Lines{"reset", "y", "read", "s", "case" + n + ".sol"} + kProbes +
                  Lines{"save", "s", "again" + n + ".sol", "read", "s", "refused.sol"} + kProbes +
                  Lines{"save", "s", "kept" + n + ".sol"};
    }
    write("reading.dat", commandText(reading));
    const BatchRun again = run("reading.dat", "");
    ASSERT_NE(again.exitCode, 124) << again.out;
    const std::vector<std::string> readPieces = piecesOf(again.out, readFiles);
    ASSERT_EQ(readPieces.size(), 2 * cases.size() + 1) << again.out;

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string n = std::to_string(i);
        // The value was taken: the model saved says nothing but what its solve may say, and, when
        // it holds a number that is none, that its file is not written (said after the name, at
        // the start of the next piece), and that the failed solve left it there. A value refused
        // says so, in its own lines.
        const Lines unwritten{"+++NUMBER TO BE WRITTEN AT BYTE",
                              "NOT A FINITE NUMBER;",
                              "A FILE THAT HOLDS IT WOULD NOT READ BACK: I/O ABORTED+++",
                              "+++THE LAST SOLVE FAILED AND LEFT SUCH NUMBERS IN THE MODEL",
                              "   AND SOLVE AGAIN, OR RESET+++",
                              "+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++"};
        Lines notes = c.notes;
        if (i > 0 && cases[i - 1].unsaved) notes = notes + unwritten;
        if (c.unsaved) {
            EXPECT_TRUE(savedPieces[i + 1].starts_with("+++NUMBER TO BE WRITTEN AT BYTE"))
                << c.name;
            EXPECT_THAT(savedPieces[i + 1],
                        HasSubstr(", NOT A FINITE NUMBER;\nA FILE THAT HOLDS IT "
                                  "WOULD NOT READ BACK: I/O ABORTED+++\n+++THE LAST SOLVE FAILED "
                                  "AND LEFT SUCH NUMBERS IN THE MODEL: MEND ITS INPUT\n   AND "
                                  "SOLVE AGAIN, OR RESET+++\n+++I/O ERROR OCCURRED, PLEASE TRY "
                                  "AGAIN+++\n"))
                << c.name;
        }
        for (const std::string& line : c.refusal) {
            EXPECT_THAT(savedPieces[i], HasSubstr("\n" + line + "\n")) << c.name;
        }
        for (const std::string& message : messagesOf(savedPieces[i])) {
            bool noted = false;
            for (const std::string& note : notes) {
                noted = noted || message.find(note) != std::string::npos;
            }
            EXPECT_TRUE(noted) << c.name << ": " << message;
        }
        const std::vector<std::string> heads = headTexts(savedPieces[i]);
        EXPECT_EQ(heads.size(), kProbes.size() - 2) << c.name;
        if (c.unsaved) {
            EXPECT_FALSE(std::filesystem::exists(dir() / ("case" + n + ".sol"))) << c.name;
            continue;
        }
        const std::string file = read("case" + n + ".sol");
        EXPECT_FALSE(file.empty()) << c.name;
        if (!c.refusal.empty()) {
            EXPECT_TRUE(file == read("case" + std::to_string(c.kept) + ".sol"))
                << c.name << ", stored nothing";
            EXPECT_EQ(heads, headTexts(savedPieces[c.kept])) << c.name;
        }
        const std::string& readPiece = readPieces[2 * i];
        const std::string& keptPiece = readPieces[2 * i + 1];
        EXPECT_THAT(messagesOf(readPiece), ::testing::IsEmpty()) << c.name;
        EXPECT_EQ(headTexts(readPiece), heads) << c.name << ", read";
        EXPECT_TRUE(read("again" + n + ".sol") == file) << c.name << ", saved again";
        EXPECT_THAT(keptPiece, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++")) << c.name;
        EXPECT_THAT(keptPiece, Not(HasSubstr("CANNOT BE PUT BACK"))) << c.name;
        EXPECT_EQ(headTexts(keptPiece), heads) << c.name << ", after a refused read";
        EXPECT_TRUE(read("kept" + n + ".sol") == file) << c.name << ", after a refused read";
    }
}

// The steps of the main menu reach the file's storage series only where the model holds storage
// varels: 76 steps without one save, read back and keep the heads (the file was refused before,
// and the model that was to be put back with it).
TEST_F(SolutionRoundTrip, SeventySixStepsWithoutAStorageVarelReadBack) {
    write("steps.dat", commandText(kModel + Lines{"solve"} + kProbes +
                                   Lines{"nste 76", "save", "s", "a.sol", "read", "s", "a.sol"} +
                                   kProbes + Lines{"save", "s", "b.sol"}));
    const BatchRun r = run("steps.dat", "");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(messagesOf(r.out), ::testing::IsEmpty()) << r.out;
    const std::vector<std::string> heads = headTexts(r.out);
    ASSERT_EQ(heads.size(), 2 * (kProbes.size() - 2)) << r.out;
    EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + kProbes.size() - 2),
              std::vector<std::string>(heads.begin() + kProbes.size() - 2, heads.end()));
    EXPECT_TRUE(read("a.sol") == read("b.sol"));
}

// A storage varel's series hold 75 steps: while the model holds one, NSTE above 75 (or below 0) is
// refused with the limit and the number that stays, and so is a storage varel while NSTE is above
// 75; as are the other values whose file a read refused: XBOX beyond the 10 columns of the box
// tables (or below 0) and FTER below 2 (where a side's series was written past its end). After
// each refusal the model saves and reads back.
TEST_F(SolutionRoundTrip, ValuesTheFileCannotCarryAreRefusedWithTheirLimit) {
    struct Refusal {
        std::string what;
        Lines lines;
        Lines messages;
    };
    const std::vector<Refusal> refusals{
        {"NSTE 76 with a storage varel",
         Lines{"nste 3"} + storageVarel(3) + Lines{"nste 76"},
         {"+++NSTE MUST LIE BETWEEN 0 AND 75 WHILE THE MODEL HOLDS STORAGE VARELS;",
          "   NSTE STAYS     3+++", "CURRENT NUMBER OF TIMESTEPS IS      3"}},
        {"NSTE -1 with a storage varel",
         Lines{"nste 3"} + storageVarel(3) + Lines{"nste -1"},
         {"+++NSTE MUST LIE BETWEEN 0 AND 75 WHILE THE MODEL HOLDS STORAGE VARELS;",
          "   NSTE STAYS     3+++", "CURRENT NUMBER OF TIMESTEPS IS      3"}},
        {"a storage varel at 76 steps",
         Lines{"nste 76"} + storageVarel(76),
         {"+++NUMBER OF TIMESTEPS EXCEEDS MAX. (    75); LAST ENTRY VOID +++"}},
        {"XBOX 11",
         in("supe", {"bwin -3000 -100 3000 100", "xbox 4", "xbox 11", "tol 0.1", "solv", "on"}),
         {"+++THE NUMBER OF BOX COLUMNS MUST NOT EXCEED   10;",
          "   IT HAS BEEN KEPT AT                      4 +++"}},
        {"XBOX -1", in("supe", {"xbox -1", "off"}), {"+++THE NUMBER OF BOXES MUST BE POSITIVE+++"}},
        {"FTER 1",
         in("qvar", {"fter 1"}) + kVarels,
         {"+++FTERMS MUST BE AT LEAST 2; FTERMS STAYS  50+++"}},
    };
    for (const Refusal& refusal : refusals) {
        std::filesystem::remove(dir() / "a.sol");
        std::filesystem::remove(dir() / "b.sol");
        write("refused.dat",
              commandText(kModel + refusal.lines + Lines{"solve"} + kProbes +
                          Lines{"save", "s", "a.sol", "reset", "y", "read", "s", "a.sol"} +
                          kProbes + Lines{"save", "s", "b.sol"}));
        const BatchRun r = run("refused.dat", "");
        EXPECT_EQ(r.exitCode, 3) << refusal.what << "\n" << r.out;
        for (const std::string& message : refusal.messages) {
            EXPECT_THAT(r.out, HasSubstr(message + "\n")) << refusal.what;
        }
        EXPECT_THAT(r.out, Not(HasSubstr("I/O ERROR"))) << refusal.what;
        const std::vector<std::string> heads = headTexts(r.out);
        ASSERT_EQ(heads.size(), 2 * (kProbes.size() - 2)) << refusal.what << "\n" << r.out;
        EXPECT_EQ(std::vector<std::string>(heads.begin(), heads.begin() + kProbes.size() - 2),
                  std::vector<std::string>(heads.begin() + kProbes.size() - 2, heads.end()))
            << refusal.what;
        EXPECT_FALSE(read("a.sol").empty()) << refusal.what;
        EXPECT_TRUE(read("a.sol") == read("b.sol")) << refusal.what;
    }
}

// A READ S refused after any model the engine took keeps that model: its heads, and its SAVE S
// byte for byte. Models: the model of a well at 76 steps, at 75 steps with a storage varel, and a
// model of every family at 76 steps. Files: the first 1000 bytes of the model's own file, a file
// refused in its aquifer block after its globals were taken over, and one whose storage varel
// has 76 steps (the refusal names the number it read). The model was reset before when it held 76
// steps: its own copy was refused as the file was.
TEST_F(SolutionRoundTrip, ARefusedReadKeepsEveryModelTheEngineTook) {
    write("every.dat", readText(kSource / "tests/solver/data/every_family.dat"));
    // The damaged files.
    write("make.dat", commandText(kModel + Lines{"nste 10"} + storageVarel(10) +
                                  Lines{"solve", "save", "s", "full.sol"}));
    ASSERT_EQ(run("make.dat", "").exitCode, 0);
    const std::string full = read("full.sol");
    ASSERT_GT(full.size(), 1000u);
    write("cut.sol", full.substr(0, 1000));
    std::string layers = full;
    const std::int32_t seven = 7;
    std::memcpy(layers.data() + 4 + 32, &seven, sizeof seven);
    write("layers.sol", layers);
    std::string steps = full;
    const std::int32_t seventySix = 76;
    std::memcpy(steps.data() + 4 + 16, &seventySix, sizeof seventySix);
    write("steps.sol", steps);

    const std::vector<std::pair<std::string, Lines>> models{
        {"a well at 76 steps", kModel + Lines{"nste 76"}},
        {"a storage varel at 75 steps", kModel + Lines{"nste 75"} + storageVarel(75)},
        {"every family at 76 steps", Lines{"switch", "call every.dat", "return", "nste 76"}},
    };
    for (const auto& [what, model] : models) {
        for (const std::string damaged : {"cut.sol", "layers.sol", "steps.sol"}) {
            std::filesystem::remove(dir() / "before.sol");
            std::filesystem::remove(dir() / "after.sol");
            write("kept.dat", commandText(model + Lines{"solve"} + kProbes +
                                          Lines{"save", "s", "before.sol", "read", "s", damaged} +
                                          kProbes + Lines{"save", "s", "after.sol"} + kProbes));
            const BatchRun r = run("kept.dat", "");
            SCOPED_TRACE(what + ", " + damaged);
            EXPECT_THAT(r.out, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"));
            EXPECT_THAT(r.out, Not(HasSubstr("CANNOT BE PUT BACK")));
            if (damaged == "steps.sol") {
                EXPECT_THAT(r.out, HasSubstr("+++NUMBER OF TIME STEPS OF STORAGE QVAREA-ELEMENTS "
                                             "READ FROM RESTART FILE IS\n   76 AND EXCEEDS "
                                             "MAXIMUM ALLOWABLE NUMBER (   75); I/O ABORTED+++\n"));
            }
            const std::vector<std::string> heads = headTexts(r.out);
            const std::size_t n = kProbes.size() - 2;
            ASSERT_EQ(heads.size(), 3 * n) << r.out;
            for (std::size_t k = 1; k < 3; ++k) {
                EXPECT_EQ(
                    std::vector<std::string>(heads.begin() + k * n, heads.begin() + (k + 1) * n),
                    std::vector<std::string>(heads.begin(), heads.begin() + n));
            }
            EXPECT_FALSE(read("before.sol").empty());
            EXPECT_TRUE(read("after.sol") == read("before.sol"));
        }
    }
}

}  // namespace
}  // namespace zyfon::batch::solution_roundtrip
