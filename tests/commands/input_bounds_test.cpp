// The input bounds of every family: a value just outside its bound is refused with the bound's
// message and nothing is stored (the CHECK read-back is what it was before), a value just inside
// is stored without a word (the read-back changes). Through the menus' command lines, and through
// the front end's entries in a table of their own. Every case also runs with the model shifted by
// (1e5, -1e5); a tested coordinate moves with it and stays on its side of the bound.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/elements/aquitard/aquitard_exchange.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/curvilinear/curvilinear_construction.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/elements/varel/varel_exchange.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_record.h"
#include "engine/model/input_bounds.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"
#include "engine/model/reference.h"
#include "tests/command/engine_fixture.h"
#include "tests/commands/shifted_model.h"

namespace zyfon::test::input_bounds {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shift::number is called without a Shift object, so this is a plain function pointer; it lets the
// case lists write number(v) where the text of a value is needed.
constexpr auto number = &Shift::number;

// One kind of bound, with a value just inside it and one just outside (0.1 % away), and the
// bound itself as its message names it, which is taken whether the field keeps it in single or
// double precision (1e30 is held as 1.0000000150e30 in single); a case checks the bound itself
// with the model at the origin.
struct Limit {
    // This points at the engine's own bound, so the expected message follows the engine's range.
    // The three values below are written out here and do not: if a bound in the engine changes,
    // its row in this table must change too.
    const InputBound* bound;
    // For an upper bound the inside value is the smaller in magnitude, for a lower bound the
    // larger. Both tests first enter outside, then inside, then edge.
    double inside;
    double outside;
    double edge;
};
const Limit kCoordinate{&kCoordinateBound, 0.999e9, 1.001e9, 1e9};
// Heads are tried at the negative end of their range, so inside is the greater number here:
// -0.999e15 lies above -1e15 and -1.001e15 below it.
const Limit kHead{&kHeadBound, -0.999e15, -1.001e15, -1e15};
const Limit kRate{&kRateBound, 0.999e15, 1.001e15, 1e15};
const Limit kDischarge{&kDischargeBound, 0.999e15, 1.001e15, 1e15};
const Limit kStrength{&kStrengthBound, 0.999e15, 1.001e15, 1e15};
const Limit kElevation{&kElevationBound, 0.999e15, 1.001e15, 1e15};
const Limit kDensity{&kDensityBound, 0.999e15, 1.001e15, 1e15};
const Limit kHighResistance{&kResistanceBound, 0.999e30, 1.001e30, 1e30};
// At the small end of a range the roles turn round: 1.001e-30 is accepted and 0.999e-30, being
// smaller, is refused. The same bound object serves both ends, so both rows expect the same range
// line.
const Limit kLowResistance{&kResistanceBound, 1.001e-30, 0.999e-30, 1e-30};
const Limit kHighTransmissivity{&kTransmissivityBound, 0.999e30, 1.001e30, 1e30};
const Limit kLowConductivity{&kConductivityBound, 1.001e-30, 0.999e-30, 1e-30};
const Limit kHighConductivity{&kConductivityBound, 0.999e30, 1.001e30, 1e30};
const Limit kRadius{&kRadiusBound, 0.999e9, 1.001e9, 1e9};
const Limit kWidth{&kWidthBound, 0.999e9, 1.001e9, 1e9};
const Limit kLength{&kLengthBound, 0.999e9, 1.001e9, 1e9};
const Limit kThickness{&kThicknessBound, 0.999e9, 1.001e9, 1e9};
const Limit kPorosity{&kPorosityBound, 0.999, 1.001, 1.0};

// The message's first line: the kind and its range.
std::string rangeLine(const Limit& limit) {
    // Only the front line is kept, and the tests expect it to be the same whatever value a case
    // enters, so 0.0 merely fills the argument.
    return boundmessage(*limit.bound, 0.0).front();
}

// One layer (k 10, H 10, base 0), its reference point 3000 west of the origin at head 30, the
// square polygon /SQ (0, 0)-(100, 100) and the square /ST (200, 0)-(300, 100).
Lines baseModel(const Shift& s) {
    // The list starts with a reset and its confirmation, so it can be run again in the middle of a
    // test to get back to the same state. All coordinates go through s.p, which moves them with
    // the shift. The two squares give 8 polygon sides, the number from which the polygon test
    // counts.
    return {"reset",     "yes",         "aquifer",
            "perm 10",   "thic 10",     "base 0",
            "return",    "reference",   s.p(-3000, 0) + " 30",
            "return",    "polygon",     "input /SQ",
            s.p(0, 0),   s.p(100, 0),   s.p(100, 100),
            s.p(0, 100), "input /ST",   s.p(200, 0),
            s.p(300, 0), s.p(300, 100), s.p(200, 100),
            "return",    "return"};
}

// What CHECK shows of every family, and of one family's own check menu.
Lines readBack(const Lines& family = {}) {
    // The family's lines run inside the CHECK menu, so they must end with their own "return" to
    // come back to it; the last "return" here then leaves CHECK. With an empty family only the
    // summary and the control report are compared.
    return Lines{"check", "summary", "control"} + family + Lines{"return"};
}

// A case is filled by position, so the order of the fields matters: a case that has a setup but no
// family must write {} in the family's place.
struct MenuCase {
    std::string name;
    Limit limit;
    // This is called anew for each tested value and must give complete lines that end outside the
    // menu they entered, because the read-back starts with "check" straight after them.
    std::function<Lines(const Shift&, double)> entry;  // the entry with the tested value
    Lines family = {};                                 // the family's check menu lines
    // An empty function counts as false and is skipped. The setup runs before the first read-back,
    // so what it stores is already part of the state that the refused entry must leave alone.
    std::function<Lines(const Shift&)> setup = {};     // what the entry builds on
};

// GoogleTest prints a parameter through this operator when a test fails; without it the struct
// would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const MenuCase& c) {
    return out << c.name;
}

// The three points (600, -100), (610, 0), (600, 100) bow 10 to the east of a straight north-south
// line. The curvilinear cases name this string g1 and give their data at its first point, (600,
// -100).
Lines curvedString(const Shift& s) {
    return {"string",    "input g1",    "cu",     s.p(600, -100),
            s.p(610, 0), s.p(600, 100), "return", "return"};
}

// The shift is unnamed because no coordinate is written here, but it must stay in the signature to
// fit MenuCase::setup. The square /SQ was already moved when the base model was entered.
Lines aquitardPolygon(const Shift&) {
    return {"atard", "poly /SQ", "return"};
}

// Entering the VDEN menu sets its layer's scale and delta.
Lines densityMenu(const Shift&) {
    // Running this as the setup puts that change into the first read-back. Otherwise a refused
    // density entry, which enters the same menu, could alter the state by entering it and look as
    // if it had stored something.
    return {"vden", "return"};
}

// This puts /SQ on the aquifer, so that the zone cases have a polygon to which a conductivity with
// a point can belong.
Lines zonePolygon(const Shift&) {
    return {"aquifer", "poly /SQ", "return"};
}

// The corners run counterclockwise from (x1, y1). With corners(s, 0, 0, v, v) the tested value
// enters three of the four: (v, 0), (v, v) and (0, v).
std::string corners(const Shift& s, double x1, double y1, double x2, double y2) {
    return s.p(x1, y1) + " " + s.p(x2, y1) + " " + s.p(x2, y2) + " " + s.p(x1, y2);
}

// The list is a local static, built on the first call and kept until the program ends, so the
// returned reference stays valid. Names must be unique within it, because they become test names
// and GoogleTest rejects duplicates.
const std::vector<MenuCase>& menuCases() {
    // These lines go to the cases whose change is read from the family's own report as well as
    // from the summary. Each set enters a submenu of CHECK, asks for its summary and returns.
    static const Lines lineSinks{"line", "summ", "return"};
    static const Lines doubleRoots{"droo", "summ", "return"};
    static const Lines aquifer{"aqui", "summ", "return"};
    static const Lines strings{"stri", "summ", "return"};
    static const Lines density{"vden", "summ", "return"};
    static const std::vector<MenuCase> all{
        // Wells.
        {"WellPosition", kCoordinate,
         [](const Shift& s, double v) {
             // The tested value is a coordinate before the shift; s.p moves it together with the
             // fixed 50. The numbers after the point are the discharge and the radius, which the
             // next cases test in turn while the position stays ordinary.
             return Lines{"well", "give", s.p(v, 50) + " 100 0.3", "return"};
         }},
        {"WellDischarge", kDischarge,
         [](const Shift& s, double v) {
             return Lines{"well", "give", s.p(50, 50) + " " + number(v) + " 0.3", "return"};
         }},
        {"WellHead", kHead,
         [](const Shift& s, double v) {
             return Lines{"well", "head", s.p(50, 50) + " " + number(v) + " 0.3", "return"};
         }},
        {"WellRadius", kRadius,
         [](const Shift& s, double v) {
             return Lines{"well", "give", s.p(50, 50) + " 100 " + number(v), "return"};
         }},
        {"TransientWellDischarge", kDischarge,
         [](const Shift& s, double v) {
             // Unlike "give", this command takes the point on a line of its own and the numbers on
             // the next one, with the discharge first and the radius second.
             return Lines{"well", "twel", s.p(50, 50), number(v) + " 0.3 0 0.1", "return"};
         }},
        // Given flow.
        {"UniformFlow", kRate,
         [](const Shift&, double v) {
             return Lines{"given", "unif " + number(v) + " 0", "return"};
         }},
        {"RainRate", kRate,
         [](const Shift& s, double v) {
             // The rate comes before the centre and the two semi-axes after it. The three rain
             // cases change one of these at a time; the centre is tested in y and the semi-axis in
             // its second value.
             return Lines{"given", "rain " + number(v) + " " + s.p(50, 50) + " 100 100", "return"};
         }},
        {"RainCentre", kCoordinate,
         [](const Shift& s, double v) {
             return Lines{"given", "rain 0.001 " + s.p(50, v) + " 100 100", "return"};
         }},
        {"RainSemiAxis", kLength,
         [](const Shift& s, double v) {
             return Lines{"given", "rain 0.001 " + s.p(50, 50) + " 100 " + number(v), "return"};
         }},
        {"PondCentre", kCoordinate,
         [](const Shift& s, double v) {
             return Lines{"given", "pond", s.p(v, 50) + " 10 0.01", "return"};
         }},
        {"PondRadius", kRadius,
         [](const Shift& s, double v) {
             return Lines{"given", "pond", s.p(50, 50) + " " + number(v) + " 0.01", "return"};
         }},
        {"PondRate", kRate,
         [](const Shift& s, double v) {
             return Lines{"given", "pond", s.p(50, 50) + " 10 " + number(v), "return"};
         }},
        // Line sinks.
        {"LineSinkEnd", kCoordinate,
         [](const Shift& s, double v) {
             // Only the second end moves. The first stays at (600, 0), so a refusal can come only
             // from the tested coordinate.
             return Lines{"linesink", "give", s.p(600, 0) + " " + s.p(v, 100) + " 1", "return"};
         },
         lineSinks},
        {"LineSinkRate", kRate,
         [](const Shift& s, double v) {
             return Lines{"linesink", "give", s.p(600, 0) + " " + s.p(600, 100) + " " + number(v),
                          "return"};
         },
         lineSinks},
        {"LineSinkHead", kHead,
         [](const Shift& s, double v) {
             return Lines{"linesink", "head", s.p(600, 0) + " " + s.p(600, 100) + " " + number(v),
                          "return"};
         },
         lineSinks},
        {"LineSinkResistance", kHighResistance,
         [](const Shift& s, double v) {
             // After the two ends come the resistance, a fixed 25 and the width. The width case
             // below puts 10 in the resistance's place and tests the last number.
             return Lines{"linesink", "resi",
                          s.p(600, 0) + " " + s.p(600, 100) + " " + number(v) + " 25 2", "return"};
         },
         lineSinks},
        {"LineSinkSmallResistance", kLowResistance,
         [](const Shift& s, double v) {
             // The same entry as above, tried at the other end of the resistance range: 0.999e-30
             // is refused and 1.001e-30 stored.
             return Lines{"linesink", "resi",
                          s.p(600, 0) + " " + s.p(600, 100) + " " + number(v) + " 25 2", "return"};
         },
         lineSinks},
        {"LineSinkWidth", kWidth,
         [](const Shift& s, double v) {
             return Lines{"linesink", "resi",
                          s.p(600, 0) + " " + s.p(600, 100) + " 10 25 " + number(v), "return"};
         },
         lineSinks},
        {"LineSinkSeparatingHead", kHead,
         [](const Shift& s, double v) {
             // Five numbers follow the ends here, and the tested one is the third, between the
             // pairs 10 20 and 25 2.
             return Lines{"linesink", "mres",
                          s.p(600, 0) + " " + s.p(600, 100) + " 10 20 " + number(v) + " 25 2",
                          "return"};
         },
         lineSinks},
        // Doublets.
        {"DoubletEnd", kCoordinate,
         [](const Shift& s, double v) {
             return Lines{"doublet", "elem", s.p(10, 10), s.p(v, 20), "return"};
         }},
        // Double-root elements.
        {"DoubleRootEnd", kCoordinate,
         [](const Shift& s, double v) {
             return Lines{"droot", "canal", s.p(-100, 300) + " " + s.p(v, 300) + " 25", "return"};
         },
         doubleRoots},
        {"CanalHead", kHead,
         [](const Shift& s, double v) {
             return Lines{"droot", "canal", s.p(-100, 300) + " " + s.p(100, 300) + " " + number(v),
                          "return"};
         },
         doubleRoots},
        {"CrackTransmissivity", kHighTransmissivity,
         [](const Shift& s, double v) {
             // The transmissivity is the first number after the ends; 1 and 0.3 stay fixed. It is
             // tried only at the high end, whereas the leaky wall's resistance, in the same place
             // of its line, is tried only at the low end.
             return Lines{"droot", "crack",
                          s.p(-100, 300) + " " + s.p(100, 300) + " " + number(v) + " 1 0.3",
                          "return"};
         },
         doubleRoots},
        {"LeakyWallResistance", kLowResistance,
         [](const Shift& s, double v) {
             return Lines{"droot", "leak",
                          s.p(-100, 300) + " " + s.p(100, 300) + " " + number(v) + " 1 0.3",
                          "return"};
         },
         doubleRoots},
        {"LeakyWallPorosity", kPorosity,
         [](const Shift& s, double v) {
             // The porosity is the last number, so the resistance in front of it is set to a plain
             // 100 that cannot cause the refusal. The bound 1 itself counts as stored.
             return Lines{"droot", "leak",
                          s.p(-100, 300) + " " + s.p(100, 300) + " 100 1 " + number(v), "return"};
         },
         doubleRoots},
        // Area sinks.
        {"AreaSinkCorner", kCoordinate,
         [](const Shift& s, double v) {
             // One value drives a whole square from (0, 0) to (v, v), so the accepted case is an
             // element nearly 1e9 on a side.
             return Lines{"arel", "give", corners(s, 0, 0, v, v) + " 0.001", "return"};
         }},
        {"AreaSinkStrength", kStrength,
         [](const Shift& s, double v) {
             return Lines{"arel", "give", corners(s, 0, 0, 100, 100) + " " + number(v), "return"};
         }},
        {"AreaSinkResistance", kHighResistance,
         [](const Shift& s, double v) {
             return Lines{"arel", "resi", corners(s, 0, 0, 100, 100) + " " + number(v) + " 30",
                          "return"};
         }},
        {"AreaSinkHead", kHead,
         [](const Shift& s, double v) {
             return Lines{"arel", "resi", corners(s, 0, 0, 100, 100) + " 100 " + number(v),
                          "return"};
         }},
        {"AreaSinkThickness", kThickness,
         [](const Shift& s, double v) {
             // The thickness is a third number after resistance and head. The two cases above
             // leave it out, so the command is expected to work with or without it.
             return Lines{"arel", "resi", corners(s, 0, 0, 100, 100) + " 100 30 " + number(v),
                          "return"};
         }},
        {"LeakyAreaSinkPorosity", kPorosity,
         [](const Shift& s, double v) {
             return Lines{"arel", "leak", corners(s, 0, 0, 100, 100) + " 100 " + number(v),
                          "return"};
         }},
        // Aquitards.
        {"AquitardPoint",
         kCoordinate,
         [](const Shift& s, double v) {
             // The empty braces after this function hold the family's place, so that
             // aquitardPolygon lands in the setup field. The accepted point, at x = 0.999e9, lies
             // far from the square /SQ; being stored therefore does not depend on lying within the
             // polygon.
             return Lines{"atard", "rres", s.p(v, 50) + " 100", "return"};
         },
         {},
         aquitardPolygon},
        {"AquitardResistivity",
         kHighResistance,
         [](const Shift& s, double v) {
             return Lines{"atard", "rres", s.p(50, 50) + " " + number(v), "return"};
         },
         {},
         aquitardPolygon},
        {"AquitardFixedHead",
         kHead,
         [](const Shift& s, double v) {
             return Lines{"atard", "fhea", s.p(50, 50) + " " + number(v), "return"};
         },
         {},
         aquitardPolygon},
        {"AquitardTableHead",
         kHead,
         [](const Shift& s, double v) {
             // After the point the command reads rows of its table, here one row with the tested
             // head second. The "retu" ends the rows and the "return" after it leaves the aquitard
             // menu.
             return Lines{"atard", "mres", s.p(50, 50), "100 " + number(v), "retu", "return"};
         },
         {},
         aquitardPolygon},
        // Varels.
        {"VarelStrength", kStrength,
         [](const Shift& s, double v) {
             // The polygon's key, the point and the value share one line, which follows the
             // command that names the type. The layer and the side must be chosen before it.
             return Lines{"varel",
                          "layer 1",
                          "top",
                          "given cons poly",
                          "/SQ " + s.p(50, 50) + " " + number(v),
                          "return"};
         }},
        {"VarelResistivity", kHighResistance,
         [](const Shift& s, double v) {
             return Lines{"varel",
                          "layer 1",
                          "top",
                          "resi poly",
                          "/SQ " + s.p(50, 50) + " " + number(v) + " 30",
                          "return"};
         }},
        {"VarelHead", kHead,
         [](const Shift& s, double v) {
             return Lines{
                 "varel", "layer 1", "top", "resi poly", "/SQ " + s.p(50, 50) + " 100 " + number(v),
                 "return"};
         }},
        {"LeakyVarelPorosity", kPorosity,
         [](const Shift& s, double v) {
             // The leaky varel goes on the bottom, the others on the top. The front end's cases
             // make the same choice with boundary 2 for kind 4.
             return Lines{"varel",
                          "layer 1",
                          "bottom",
                          "leak poly",
                          "/SQ " + s.p(50, 50) + " 100 " + number(v),
                          "return"};
         }},
        // Strings and curvilinear strings.
        {"StringPoint", kCoordinate,
         [](const Shift& s, double v) {
             // These are the lines of curvedString with the x of the first point replaced by the
             // tested value, so this case enters its own string and needs no setup.
             return Lines{"string",    "input g1",    "cu",     s.p(v, -100),
                          s.p(610, 0), s.p(600, 100), "return", "return"};
         },
         strings},
        {"CurvilinearHead",
         kHead,
         [](const Shift& s, double v) {
             // The value belongs to a data point given under "boundary" at the start of g1. The
             // string must exist already, which is why curvedString runs as the setup.
             return Lines{
                 "sd",     "string g1", "head", "boundary", s.p(600, -100) + " " + number(v) + " 1",
                 "return", "return"};
         },
         {},
         curvedString},
        {"CurvilinearResistance",
         kLowResistance,
         [](const Shift& s, double v) {
             return Lines{"sd",
                          "string g1",
                          "resi",
                          "boundary",
                          s.p(600, -100) + " " + number(v) + " 25 1",
                          "return",
                          "return"};
         },
         {},
         curvedString},
        {"CurvilinearDataPoint",
         kCoordinate,
         [](const Shift& s, double v) {
             // Here the head keeps an ordinary 25 and the y of the data point is tested, so the
             // refusal comes from the point and not from its value.
             return Lines{"sd",     "string g1", "head", "boundary", s.p(600, v) + " 25 1",
                          "return", "return"};
         },
         {},
         curvedString},
        {"QdrainDischarge",
         kDischarge,
         [](const Shift& s, double v) {
             // The discharge stands on the qdrain command itself and not with the data point,
             // whose line holds only the point and a 1.
             return Lines{"sd",       "string g1",           "qdrain " + number(v),
                          "boundary", s.p(600, -100) + " 1", "return",
                          "return"};
         },
         {},
         curvedString},
        // Well areas.
        {"WellAreaWell", kCoordinate,
         [](const Shift& s, double v) {
             // The well is entered before the resistance and the boundary. The front end's cases
             // work the other way round: waput gives the boundary first and waputwell follows.
             return Lines{"warel",           "poly /SQ",   "well",   s.p(50, v) + " 100 0.3",
                          "resistance 1000", "boundary 1", "return", "return"};
         }},
        {"WellAreaDischarge", kDischarge,
         [](const Shift& s, double v) {
             // No radius follows the discharge here, unlike in the case above, so the accepted
             // entry also relies on the radius being optional.
             return Lines{"warel",           "poly /SQ",   "well",   s.p(50, 50) + " " + number(v),
                          "resistance 1000", "boundary 1", "return", "return"};
         }},
        // Density points.
        {"DensityPoint", kCoordinate,
         [](const Shift& s, double v) {
             // The line holds the point, the elevation and the density in that order. The front
             // end's vqaddpoint takes the density before the elevation, so the two lists must not
             // be copied into each other unchanged.
             return Lines{"vden", "inpu", s.p(50, v) + " 5 1010", "return"};
         },
         density, densityMenu},
        {"DensityElevation", kElevation,
         [](const Shift& s, double v) {
             return Lines{"vden", "inpu", s.p(50, 50) + " " + number(v) + " 1010", "return"};
         },
         density, densityMenu},
        {"Density", kDensity,
         [](const Shift& s, double v) {
             return Lines{"vden", "inpu", s.p(50, 50) + " 5 " + number(v), "return"};
         },
         density, densityMenu},
        // Reference points, polygons and the aquifer.
        {"ReferencePoint", kCoordinate,
         [](const Shift& s, double v) {
             // The head stays at the base model's 30, so a changed read-back can come only from
             // the point. The next case does the reverse: it keeps the point and changes the head.
             return Lines{"reference", s.p(v, 0) + " 30", "return"};
         }},
        {"ReferenceHead", kHead,
         [](const Shift& s, double v) {
             return Lines{"reference", s.p(-3000, 0) + " " + number(v), "return"};
         }},
        {"AquiferConductivity", kHighConductivity,
         [](const Shift&, double v) {
             // With a number alone, "perm" sets the value of the layer. The zone cases further
             // down put a point before the number, and the value then belongs to the polygon from
             // zonePolygon.
             return Lines{"aquifer", "perm " + number(v), "return"};
         },
         aquifer},
        {"AquiferSmallConductivity", kLowConductivity,
         [](const Shift&, double v) {
             return Lines{"aquifer", "perm " + number(v), "return"};
         },
         aquifer},
        {"AquiferThickness", kThickness,
         [](const Shift&, double v) {
             return Lines{"aquifer", "thic " + number(v), "return"};
         },
         aquifer},
        {"AquiferBase", kElevation,
         [](const Shift&, double v) {
             return Lines{"aquifer", "base " + number(v), "return"};
         },
         aquifer},
        {"AquiferPorosity", kPorosity,
         [](const Shift&, double v) {
             return Lines{"aquifer", "poro " + number(v), "return"};
         },
         aquifer},
        {"AquiferZonePoint", kCoordinate,
         [](const Shift& s, double v) {
             // The value 20 differs from the layer's 10, so a stored point has something to show
             // in the aquifer's report.
             return Lines{"aquifer", "perm " + s.p(v, 50) + " 20", "return"};
         },
         aquifer, zonePolygon},
        {"AquiferZoneConductivity", kHighConductivity,
         [](const Shift& s, double v) {
             return Lines{"aquifer", "perm " + s.p(50, 50) + " " + number(v), "return"};
         },
         aquifer, zonePolygon},
    };
    return all;
}

// The menu tests and the front end's tests share this read-back: both compare the model through
// CHECK, however the value was entered.
class InputBoundsTest : public EngineTest {
  protected:
    // The read-back without the notes on the solution's state, which say when it was last shown.
    std::string state(const Lines& family) {
        // The report is split into lines so that whole notes can be dropped. If they were kept,
        // two read-backs of an unchanged model could differ and a proper refusal would look like a
        // stored value.
        std::istringstream in(lines(readBack(family)).text);
        std::string kept;
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with("+++THE MODEL HAS CHANGED") && !line.starts_with("+++THE LAST"))
                kept += line + "\n";
        }
        return kept;
    }
};

class InputBoundsMenu : public InputBoundsTest,
                        public ::testing::WithParamInterface<std::tuple<MenuCase, Shift>> {};

// The outside value goes first and the inside value is entered on the same model, which also shows
// that a refusal leaves the menus usable for the next entry. Both later read-backs are compared
// with the one taken before the refusal.
TEST_P(InputBoundsMenu, OutsideIsRefusedWithItsRangeInsideAndTheBoundAreStored) {
    const auto& [c, s] = GetParam();
    // The base model begins with a reset, so calling this again discards whatever the case stored
    // so far.
    const auto model = [&] {
        lines(baseModel(s));
        if (c.setup) lines(c.setup(s));
    };
    model();
    const std::string before = state(c.family);
    const std::string refused = lines(c.entry(s, c.limit.outside)).text;
    // The added line end makes the range close its line, so a message with more text after the
    // range would not pass.
    EXPECT_THAT(refused, HasSubstr(rangeLine(c.limit) + "\n"));
    EXPECT_THAT(refused, HasSubstr("; NOTHING IS STORED+++\n"));
    EXPECT_EQ(state(c.family), before) << "something was stored";
    const std::string stored = lines(c.entry(s, c.limit.inside)).text;
    EXPECT_THAT(stored, Not(HasSubstr(std::string(kBoundMessageStart))));
    // This guards against an entry that is dropped without a message: the absence of the bound's
    // message alone would not show that the value arrived.
    EXPECT_NE(state(c.family), before) << "nothing was stored";
    // The bound itself where the model lies at the origin (a shift moves a coordinate off it).
    if (s.name != kOrigin.name) return;
    // The accepted value is still in the model, so it is rebuilt. Without this the state would
    // differ from the first read-back already, and the check on the edge value would pass even if
    // nothing was stored.
    model();
    const std::string edge = lines(c.entry(s, c.limit.edge)).text;
    EXPECT_THAT(edge, Not(HasSubstr(std::string(kBoundMessageStart))));
    EXPECT_NE(state(c.family), before) << "the bound itself was not stored";
}

// Each case runs once per shift, and the two names are joined into one test name. GoogleTest
// accepts only letters, digits and underscores there, so names in the list must keep to these.
INSTANTIATE_TEST_SUITE_P(Families, InputBoundsMenu,
                         ::testing::Combine(::testing::ValuesIn(menuCases()),
                                            ::testing::Values(kOrigin, kFarAway)),
                         [](const ::testing::TestParamInfo<std::tuple<MenuCase, Shift>>& info) {
                             return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

// Nodes are refused one by one, as a node that coincides with the one before: the polygon keeps
// the others.
class InputBoundsModel : public EngineTest, public ::testing::WithParamInterface<Shift> {};

// The counts are running totals. The base model has 8 sides; the first polygon loses its third
// node and adds 3, giving 11; the second keeps all four nodes and adds 4, giving 15. Changing the
// base model's polygons changes both expected numbers.
TEST_P(InputBoundsModel, APolygonNodeOutsideIsRefusedAloneAndTheOthersAreKept) {
    const Shift& s = GetParam();
    lines(baseModel(s));
    // The tested value is the x of the third of four nodes, so the list goes on after the refusal.
    // Each call needs its own key, because the second polygon is meant to come on top of the
    // first.
    const auto polygon = [&](const std::string& key, double v) {
        return lines({"polygon", "input " + key, s.p(0, 200), s.p(100, 200), s.p(v, 300),
                      s.p(0, 300), "return", "return"})
            .text;
    };
    const auto sides = [&] { return lines({"check", "poly", "summ", "return", "return"}).text; };
    EXPECT_THAT(polygon("/P1", kCoordinate.outside), HasSubstr(rangeLine(kCoordinate) + "\n"));
    EXPECT_THAT(sides(), HasSubstr("TOTAL NUMBER OF SIDES ENTERED          :     11\n"));
    EXPECT_THAT(polygon("/P2", kCoordinate.inside),
                Not(HasSubstr(std::string(kBoundMessageStart))));
    EXPECT_THAT(sides(), HasSubstr("TOTAL NUMBER OF SIDES ENTERED          :     15\n"));
}

// A TRACE point typed in the cursor menu: the cursor stays where it was.
TEST_P(InputBoundsModel, ATracePointOutsideLeavesTheCursorWhereItWas) {
    const Shift& s = GetParam();
    // The model is solved before the trace menu is entered, since HEAD is asked there for a value
    // of the solution; the uniform flow gives it something to solve.
    lines(baseModel(s) + Lines{"given", "unif 1 0", "return", "solve"});
    // HEAD is asked three times: after the start at (50, 50), after the refused point and after
    // the accepted one. The tested y is negative, where the shift of -1e5 moves it further out:
    // -1.001e9 stays refused and -0.999e9 becomes -0.9991e9, still within the bound.
    const std::string text =
        lines({"trace", "curs off", "start", s.p(50, 50), "head", s.p(50, -kCoordinate.outside),
               "head", s.p(60, -kCoordinate.inside), "head", "return", "return"})
            .text;
    EXPECT_THAT(text, HasSubstr(rangeLine(kCoordinate) + "\n"));
    // The cursor's coordinates as HEAD reports them, after each point.
    const std::string at = "LAYER,X,Y,HEAD:      :   1 ";
    std::vector<std::string> cursor;
    // Each search starts one character after the last hit, so every report is found once and in
    // the order of the commands.
    for (std::size_t from = text.find(at); from != std::string::npos;
         from = text.find(at, from + 1)) {
        // The cut begins right after the layer number and is 26 characters wide, so it holds the
        // coordinates as text. It depends on the fixed columns of the report and must follow any
        // change in them.
        cursor.push_back(text.substr(from + at.size(), 26));
    }
    // This has to be an ASSERT: with fewer than three reports the test must stop here, as the
    // lines below index the vector without a check.
    ASSERT_EQ(cursor.size(), 3U) << text;
    EXPECT_EQ(cursor[1], cursor[0]) << "the point outside the bound moved the cursor";
    EXPECT_NE(cursor[2], cursor[1]) << "the point inside the bound did not move it";
}

// Measured heads have no CHECK report: the record's count is read.
TEST_P(InputBoundsModel, AMeasuredHeadOutsideIsRefused) {
    const Shift& s = GetParam();
    lines(baseModel(s));
    // Each call enters the whole path again, from the aquifer menu and the polygon /SQ to one
    // measured point, so the calls do not depend on where the one before ended.
    const auto enter = [&](const std::string& point, double head) {
        return lines({"aquifer", "poly /SQ", "mhea", point + " " + number(head), "glob", "return"})
            .text;
    };
    EXPECT_THAT(enter(s.p(50, 50), kHead.outside), HasSubstr(rangeLine(kHead) + "\n"));
    EXPECT_THAT(enter(s.p(50, kCoordinate.outside), 30), HasSubstr(rangeLine(kCoordinate) + "\n"));
    // Both refusals, one for the head and one for the point, come before this check. It relies on
    // the base model's reset leaving the count at zero, since the record is global and outlives a
    // single test.
    EXPECT_EQ(QvAqMh.count, 0);
    EXPECT_THAT(enter(s.p(50, 50), kHead.inside), Not(HasSubstr(std::string(kBoundMessageStart))));
    EXPECT_EQ(QvAqMh.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Shifts, InputBoundsModel, ::testing::Values(kOrigin, kFarAway),
                         [](const ::testing::TestParamInfo<Shift>& info) {
                             return info.param.name;
                         });

// --- The front end's entries --------------------------------------------------------------------

constexpr std::array<std::int32_t, 16> kNoLabel{};

// The order is setup, then prepare, then put. The setup belongs to the model and runs only when
// that is rebuilt, whereas prepare runs before each of the three values. The fields are filled by
// position, and prepare comes before setup.
struct EntryCase {
    std::string name;
    Limit limit;
    // Where an engine entry gives no result of its own, the case works this out by reading the
    // value or a count back after the call.
    std::function<bool(const Shift&, double)> put;   // true when the entry stored it
    Lines family = {};                               // the family's check menu lines
    std::function<void(const Shift&)> prepare = {};  // the entries the tested one builds on
    std::function<Lines(const Shift&)> setup = {};   // command lines before all
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
    return out << c.name;
}

// Builds a square from (0, 0) to (x, x), so the same function tests a corner or, with x = 10, a
// value. Kind 1 is called with resistance 0, which lies below the resistance bound, and is still
// expected to be stored: which values are checked depends on the kind.
bool areaSink(const Shift& s, int kind, double x, double sigma, double resistance,
              double porosity) {
    const std::array<Complex, 4> z{s.z(0, 0), s.z(x, 0), s.z(x, x), s.z(0, x)};
    return lfarput(kind, 1, 1, 1, s.z(5, 5), z, porosity, 1.0, resistance, 0.0, 0.0, 30.0, 0.0,
                   sigma, kNoLabel);
}

// A varel point on the varel polygon last put on /SQ.
bool varel(const Shift& s, int kind, double given, double resistivity, double porosity) {
    VarelPut in;
    in.kind = kind;
    // This must agree with varelPolygon, which puts the polygon of kind 4 on boundary 2 and the
    // others on boundary 1.
    in.boundary = kind == 4 ? 2 : 1;
    in.separating = 1;
    // The count is read at the time of the call, so it names the polygon that the case's prepare
    // has just put. Without that step the point would have no polygon of its own.
    in.polygon = QvQv.ncont;
    in.position = s.z(50, 50);
    in.given = given;
    in.resistivity = resistivity;
    in.head = 30.0;
    in.thickness = 1.0;
    in.porosity = porosity;
    return qvput(in);
}

// A well area's well at (50, 50) on the boundaries given before it, from boundary 1 down: whether
// it was stored (a new element).
bool wellAreaWell(const Shift& s, double discharge) {
    Logical confined = kFalse;
    // The result is judged by the element count alone, so it also shows a refusal that happened
    // earlier, in waput: the boundary cases rely on this.
    const int before = wanelements();
    waputwell(1, 1, confined, s.z(50, 50), discharge, 0.3, kNoLabel);
    return wanelements() > before;
}

// A negative kind is put as a polygon of kind 1, while varel() passes the kind on as it is. For
// example, kind 4 gives qvputpolygon(1, 1, 2, 4) and kind 2 gives qvputpolygon(1, 1, 1, 2).
void varelPolygon(int kind) {
    qvputpolygon(1, 1, kind == 4 ? 2 : 1, kind < 0 ? 1 : kind);
}

// A single zero stands for both tables in the atput calls, which pass 0 after them, so no row is
// taken from it.
const std::array<double, 1> kNoRows{};

// Built once and kept, as the menu list is. Values such as the polygon counts are read inside the
// functions, when a case runs; read while the list is built, they would not know the polygons that
// prepare adds.
const std::vector<EntryCase>& entryCases() {
    static const Lines aquifer{"aqui", "summ", "return"};
    static const Lines density{"vden", "summ", "return"};
    static const Lines polygons{"poly", "summ", "return"};
    static const Lines strings{"stri", "summ", "return"};
    static const std::vector<EntryCase> all{
        {"WellPosition", kCoordinate,
         [](const Shift& s, double v) {
             return isTrue(
                 lfwlput(1, 1, static_cast<int>(WellKind::kGiven), s.z(v, 50), 0.3, 1.0, kNoLabel));
         }},
        {"WellHead", kHead,
         [](const Shift& s, double v) {
             // The last number before the label is the discharge or the head according to the
             // well's kind; the position case passes a plain 1.0 there.
             return isTrue(
                 lfwlput(1, 1, static_cast<int>(WellKind::kHead), s.z(50, 50), 0.3, v, kNoLabel));
         }},
        {"TransientWellDischarge", kDischarge,
         [](const Shift& s, double v) {
             return isTrue(lfwlputtransient(1, s.z(50, 50), 0.3, v, 0.0, 0.1, kNoLabel));
         }},
        {"AreaSinkCorner", kCoordinate,
         [](const Shift& s, double v) { return areaSink(s, 1, v, 0.001, 0.0, 0.3); }},
        {"AreaSinkStrength", kStrength,
         [](const Shift& s, double v) { return areaSink(s, 1, 10, v, 0.0, 0.3); }},
        {"AreaSinkResistance", kHighResistance,
         [](const Shift& s, double v) { return areaSink(s, 2, 10, 0.0, v, 0.3); }},
        {"LeakyAreaSinkPorosity", kPorosity,
         [](const Shift& s, double v) { return areaSink(s, 4, 10, 0.0, 100.0, v); }},
        {"AquitardPoint",
         kCoordinate,
         [](const Shift& s, double v) {
             // The last polygon put by atputpolygon is used. Since prepare runs before every
             // value, each attempt has a fresh polygon, and the refused point's polygon is not
             // used again.
             return atput(1, 1, 1, 1, QvAt.natpoly, s.z(50, v), 0.0, 100.0, kNoRows, kNoRows, 0,
                          kNoLabel);
         },
         {},
         [](const Shift&) { atputpolygon(1, 1); }},
        {"AquitardResistivity",
         kLowResistance,
         [](const Shift& s, double v) {
             // The low end of the resistance range is tried here, the high end in the menu's
             // aquitard case.
             return atput(1, 1, 1, 1, QvAt.natpoly, s.z(50, 50), 0.0, v, kNoRows, kNoRows, 0,
                          kNoLabel);
         },
         {},
         [](const Shift&) { atputpolygon(1, 1); }},
        {"VarelStrength",
         kStrength,
         [](const Shift& s, double v) { return varel(s, kVarelConstantKind, v, 0.0, 0.3); },
         {},
         [](const Shift&) { varelPolygon(kVarelConstantKind); }},
        {"VarelResistivity",
         kHighResistance,
         [](const Shift& s, double v) { return varel(s, 2, 0.0, v, 0.3); },
         {},
         [](const Shift&) { varelPolygon(2); }},
        {"LeakyVarelPorosity",
         kPorosity,
         [](const Shift& s, double v) { return varel(s, 4, 0.0, 100.0, v); },
         {},
         [](const Shift&) { varelPolygon(4); }},
        {"WellAreaWell",
         kDischarge,
         [](const Shift& s, double v) { return wellAreaWell(s, v); },
         {},
         [](const Shift&) { waput(kTrue, 1, 1, 1000.0); }},
        {"WellAreaResistance", kHighResistance,
         [](const Shift& s, double v) {
             // The result of waput is not looked at. A refused boundary shows only in the well
             // that follows: with 1.001e30 no element is added and the case reports false.
             waput(kTrue, 1, 1, v);
             return wellAreaWell(s, 100.0);
         }},
        // A refused lower boundary refuses the well: built on the first boundary alone, the
        // system was another than the front end gave.
        {"WellAreaLowerResistance",
         kHighResistance,
         [](const Shift& s, double v) {
             // The first boundary comes from prepare and is accepted; only the second is tested.
             // The well after it has an ordinary discharge of 100, so a refusal can come only from
             // that boundary.
             waput(kFalse, 2, 1, v);
             return wellAreaWell(s, 100.0);
         },
         {},
         [](const Shift&) { waput(kTrue, 1, 1, 1000.0); },
         [](const Shift& s) {
             // A second boundary needs a second layer. Its base is -20 and its thickness 10, so it
             // reaches up to -10 and leaves a gap of 10 below the first layer's base at 0. It gets
             // a reference point of its own, as the base model gives one for layer 1 only.
             return Lines{"aquifer", "layer 2", "perm 10",   "thic 10", "base -20",
                          "layer 1", "return",  "reference", "layer 2", s.p(-3000, 0) + " 30",
                          "return"};
         }},
        {"Doublet", kCoordinate,
         [](const Shift& s, double v) { return dbput(1, s.z(10, 10), s.z(v, 20), 2, 2); }},
        {"DensityPoint", kDensity,
         [](const Shift& s, double v) { return vqaddpoint(1, s.z(50, 50), v, 5.0, kFalse); },
         density},
        {"StringSegment", kCoordinate,
         [](const Shift& s, double v) {
             // The tested x belongs to the segment's far end; the other two points are those of
             // curvedString and stay ordinary.
             Complex start = s.z(600, -100);
             Complex anchor = s.z(610, 0);
             return isTrue(lfstaddsegment(kFalse, start, s.z(v, 100), anchor));
         },
         strings,
         [](const Shift&) {
             // The key is passed as one character code per element together with its length, here
             // 2. The string has to be opened before a segment can be added to it.
             const std::array<std::int32_t, 2> key{'g', '2'};
             lfstsetstring(key, 2, kTrue);
         }},
        // A data point more on a head string: its boundary values list it.
        {"CurvilinearDataPoint",
         kHead,
         [](const Shift& s, double v) {
             // The point (600, 100) is the other end of g1, so it is a second data point beside
             // the one that the setup gives at (600, -100).
             CuBoundaryValues values;
             values.head = v;
             values.width = 1.0;
             return isTrue(lfcusetbc(s.z(600, 100), values));
         },
         {"sd", "rang head 1", "bval", "return"},
         {},
         [](const Shift& s) {
             // The string is first entered and then made a head string with one data point at head
             // 25, so the boundary values already have an entry before the tested one is added.
             return curvedString(s) +
                    Lines{"sd",     "string g1", "head", "boundary", s.p(600, -100) + " 25 1",
                          "return", "return"};
         }},
        {"CurvilinearQdrain",
         kDischarge,
         [](const Shift&, double v) { return isTrue(LFCUSETSTR(1, 5, 1, v)); },
         {},
         {},
         curvedString},
        {"ReferencePoint", kHead,
         [](const Shift& s, double v) {
             // The result of rfput is not used, so the head is read back. The base model's head is
             // 30, and anything else means that the new one was taken; a tested value of 30 could
             // not be told from a refusal.
             rfput(1, v, s.z(-3000, 0), kTrue);
             double head = 0.0;
             Complex point;
             Logical set = kFalse;
             rfsend(1, head, point, set);
             return head != 30.0;
         }},
        {"Polygon", kCoordinate,
         [](const Shift& s, double v) {
             // The tested node is the last of three. On the command line such a node is dropped
             // alone and the others stay; here the whole polygon is expected to be refused,
             // because the side count in the report must not change.
             const std::array<Complex, 3> nodes{s.z(200, 200), s.z(300, 200), s.z(300, v)};
             const std::array<std::int32_t, 2> key{'p', '2'};
             return isTrue(bnputpolygon(nodes, 3, key, 2));
         },
         polygons},
        {"AquiferLayerConductivity", kLowConductivity,
         [](const Shift&, double v) {
             // All values but the tested one repeat the base model's (base 0, conductivity 10,
             // thickness 10), so a refusal and a successful call that changes nothing else can be
             // told apart by the conductivity alone.
             aqputlayer(1, 0.0, v, 10.0, 0.3, kTrue);
             return aqgetk(1) != 10.0f;
         },
         aquifer},
        {"AquiferLayerBase", kElevation,
         [](const Shift&, double v) {
             aqputlayer(1, v, 10.0, 10.0, 0.3, kTrue);
             return aqgetbase(1) != 0.0f;
         },
         aquifer},
        {"AquiferLayerPorosity", kPorosity,
         [](const Shift&, double v) {
             aqputlayer(1, 0.0, 10.0, 10.0, v, kTrue);
             // The base model sets no porosity, so this relies on a reset layer having 0.3. The
             // literal is in single precision because 0.3 has no exact binary form: a value held
             // in single would not equal the double 0.3, and a refusal would read as stored.
             return aqgetporosity(1) != 0.3f;
         },
         aquifer},
        {"AquiferPoint", kCoordinate,
         [](const Shift& s, double v) {
             // The number of points is compared before and after, and the zone comes from prepare
             // through the entry count, read at the time of the call.
             const int before = aqnpoints();
             aqaddpoint(kPointConductivity, 1, QvAq.entryCount, 20.0, s.z(50, v));
             return aqnpoints() > before;
         },
         aquifer, [](const Shift&) { aqaddpolygon(1, 1); }},
    };
    return all;
}

// The parameter pairs a case with a shift, as in the menu suite; only the way in which the value
// is entered differs.
class InputBoundsEntry : public InputBoundsTest,
                         public ::testing::WithParamInterface<std::tuple<EntryCase, Shift>> {};

// An entry refuses a value just outside its bound with the message (on the error stream, which
// the window's console shows) and stores nothing; a value just inside, and the bound itself, are
// stored.
TEST_P(InputBoundsEntry, OutsideIsRefusedWithItsRangeInsideAndTheBoundAreStored) {
    const auto& [c, s] = GetParam();
    const auto model = [&] {
        lines(baseModel(s));
        if (c.setup) lines(c.setup(s));
    };
    const auto prepare = [&] {
        // The step runs through call, like the tested entry itself, but its output is not kept, so
        // messages from the preparation do not mix with those under test.
        if (c.prepare) call({}, [&] { c.prepare(s); });
    };
    model();
    prepare();
    // This is taken after prepare, so the polygon or boundary it adds is part of the state that
    // the refusal must leave as it is.
    const std::string before = state(c.family);
    const batch::RunResult refused = call({}, [&] { EXPECT_FALSE(c.put(s, c.limit.outside)); });
    // Contains compares whole lines, so the range must stand as a line of its own among the error
    // lines, not just somewhere in the text.
    EXPECT_THAT(errors(refused), ::testing::Contains(rangeLine(c.limit)));
    EXPECT_EQ(state(c.family), before) << "something was stored";
    // The refused attempt may have used or dropped what prepare had set up, such as a well area's
    // boundaries, so it is given again. This may change the report by itself, so from here the
    // test trusts the entry's result and not the read-back.
    prepare();
    const batch::RunResult stored = call({}, [&] { EXPECT_TRUE(c.put(s, c.limit.inside)); });
    EXPECT_THAT(stored.text, Not(HasSubstr(std::string(kBoundMessageStart))));
    if (s.name != kOrigin.name) return;
    // The rebuild matters for entries that compare with the base model: after a stored
    // conductivity of 1.001e-30 the layer no longer has 10, and the edge value would count as
    // stored even if it was refused.
    model();
    prepare();
    const batch::RunResult edge = call({}, [&] { EXPECT_TRUE(c.put(s, c.limit.edge)); });
    EXPECT_THAT(edge.text, Not(HasSubstr(std::string(kBoundMessageStart))));
}

// Case names such as WellPosition also occur in the menu list; they do not clash, because the
// suite's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Entries, InputBoundsEntry,
                         ::testing::Combine(::testing::ValuesIn(entryCases()),
                                            ::testing::Values(kOrigin, kFarAway)),
                         [](const ::testing::TestParamInfo<std::tuple<EntryCase, Shift>>& info) {
                             return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zyfon::test::input_bounds
