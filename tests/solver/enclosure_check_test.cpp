// The closed walls the solver finds among the families' walls (a wall closing on itself, pieces
// joined end to end in any order and sense, walls that cross or end on one another, loose pieces
// and branches, walls that cross but close nothing), the places where walls meet, cross or touch
// (on the lines through their points, within the coincidence distance and the walls' fuzz), and
// its check before a solution: refused, with the walls and the net discharge named, when a given
// discharge inside has nothing to balance it; let through when something inside balances it.
// Families of the test's own give the walls and the sources.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <complex>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/command/warnings.h"
#include "engine/model/registry.h"
#include "engine/solver/enclosure_check.h"
#include "engine/solver/solver_state.h"
#include "engine/solver/wall_rings.h"
#include "model/fake_families.h"
#include "solver_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The console's lines since the transcript was last cleared.
std::vector<std::string> transcriptLines() {
    std::vector<std::string> lines;
    for (const batch::TranscriptLine& line : batch::headless().transcript()) {
        lines.push_back(line.text);
    }
    return lines;
}

std::vector<Wall> testWalls;

struct TestSource {
    Complex z;
    double q;           // given discharge taken out
    bool head = false;  // balances instead
    // Not accounted for where it is not outside, under this name ("": unnamed) instead.
    const char* unknown = nullptr;
};
std::vector<TestSource> testSources;

constexpr FamilyEntry kTestWalls = [] {
    FamilyEntry e = emptyFamily(FamilyId::kDoubleRoot);
    e.enclosure.walls = [](const WallVisitor& visit) {
        for (const Wall& w : testWalls) visit(w);
    };
    return e;
}();

constexpr FamilyEntry kTestSources = [] {
    FamilyEntry e = emptyFamily(FamilyId::kGiven);
    e.enclosure.contents = [](const Enclosure& enclosure, EnclosureContents& contents) {
        for (const TestSource& s : testSources) {
            const Place place = enclosure.point(s.z);
            if (s.unknown != nullptr) {
                if (place != Place::kOutside) contents.unknown(s.unknown);
            } else if (s.head) {
                contents.balancing(place);
            } else if (place == Place::kInside) {
                contents.take(s.q);
            }
        }
    };
    return e;
}();

Wall piece(const std::string& name, std::vector<Complex> points, int layer = 1) {
    return {.name = name, .layer = layer, .points = std::move(points), .fuzz = 0.0};
}

// A closed wall through the points, the last at the first.
Wall ring(const std::string& name, std::vector<Complex> points) {
    Wall w = piece(name, std::move(points));
    w.points.push_back(w.points.front());
    w.closed = true;
    return w;
}

Wall leaky(Wall w) {
    w.leaky = true;
    return w;
}

// The wall along the circle of the radius about the centre from angle `from` to `to` (degrees,
// counter-clockwise), as a family hands over an arc: a line through points `step` degrees apart
// from `from` on, whose fuzz is the chords' largest distance from the arc. The whole circle is a
// closed wall.
Wall arc(const std::string& name, Complex centre, double radius, double from, double to,
         double step) {
    const auto at = [&](double degrees) {
        return centre + std::polar(radius, degrees * std::numbers::pi / 180.0);
    };
    const int n = static_cast<int>(std::lround((to - from) / step));
    std::vector<Complex> points;
    for (int k = 0; k <= n; ++k) points.push_back(at(from + k * step));
    Wall w = piece(name, std::move(points));
    w.fuzz = radius * (1.0 - std::cos(0.5 * step * std::numbers::pi / 180.0));
    if (std::abs(to - from - 360.0) < 1e-12) {
        w.points.back() = w.points.front();
        w.closed = true;
    }
    return w;
}

// The point of that circle at the angle.
Complex onCircle(Complex centre, double radius, double degrees) {
    return centre + std::polar(radius, degrees * std::numbers::pi / 180.0);
}

class EnclosureCheck : public SolverTest {
  protected:
    void SetUp() override {
        SolverTest::SetUp();
        saved_ = QvSo.rCoinTol;
        QvSo.rCoinTol = 1e-6;
        useFamilies({&kTestWalls, &kTestSources});
    }
    void TearDown() override {
        testWalls.clear();
        testSources.clear();
        QvSo.rCoinTol = saved_;
        SolverTest::TearDown();
    }

  private:
    double saved_ = 0.0;
};

TEST_F(EnclosureCheck, WallsCloseRingsWhereTheyMeetCrossOrEndOnOneAnother) {
    const Complex a(0, 0), b(10, 0), c(10, 10), d(0, 10);
    // Four walls along the sides of the square a b c d, each reaching `past` beyond the corners
    // (less than nothing: stopping short of the next wall's line).
    const auto sides = [](double past) {
        return std::vector<Wall>{
            piece("S", {{-1, 0}, {10 + past, 0}}), piece("E", {{10, -1}, {10, 10 + past}}),
            piece("N", {{11, 10}, {-past, 10}}), piece("W", {{0, 11}, {0, -past}})};
    };
    // The corners of a square of side 30 round the square a b c d.
    const auto around = [](Complex z) { return 3.0 * z - Complex(10, 10); };
    const struct {
        const char* what;
        std::vector<Wall> walls;
        std::vector<std::vector<std::string>> rings;  // the walls of each enclosure, in order
    } cases[] = {
        {"one closed wall", {ring("A", {a, b, c, d})}, {{"A"}}},
        {"one open wall whose last point is its first", {piece("A", {a, b, c, d, a})}, {{"A"}}},
        {"one wall whose ends lie within the coincidence distance",
         {piece("A", {a, b, c, d, a + Complex(0, 5e-7)})},
         {{"A"}}},
        {"one wall with a gap", {piece("A", {a, b, c, d, a + Complex(0, 1e-3)})}, {}},
        {"four pieces in any order and sense",
         {piece("S", {b, a}), piece("E", {b, c}), piece("W", {a, d}), piece("N", {d, c})},
         {{"S", "W", "N", "E"}}},
        {"two pieces, and a spur that leaves the ring",
         {piece("L", {a, b, c}), piece("SPUR", {c, Complex(20, 20)}), piece("R", {c, d, a})},
         {{"L", "R"}}},
        {"an open chain", {piece("L", {a, b, c}), piece("R", {c, d})}, {}},
        {"pieces in two layers", {piece("L", {a, b, c}), piece("R", {c, d, a}, 2)}, {}},
        {"two rooms sharing a wall: three pieces meet at two points",
         {piece("MID", {b, c}), piece("LEFT", {b, a, d, c}),
          piece("RIGHT", {b, Complex(20, 0), Complex(20, 10), c})},
         {{"MID", "LEFT"}, {"MID", "RIGHT"}}},
        {"a wall crossing itself: each loop", {piece("BOW", {a, c, b, d, a})}, {{"BOW"}, {"BOW"}}},
        {"two rooms apart",
         {ring("A", {a, b, c}), ring("B", {b * 3.0, c * 3.0, d * 3.0})},
         {{"A"}, {"B"}}},
        {"four walls crossing at the corners of a square", sides(1.0), {{"S", "E", "N", "W"}}},
        {"the same walls ending on the next one's line", sides(0.0), {{"S", "E", "N", "W"}}},
        {"the same walls stopping short by less than the coincidence distance",
         sides(-5e-7),
         {{"S", "E", "N", "W"}}},
        {"the same walls stopping short of one another", sides(-1e-3), {}},
        {"two walls crossing as an X", {piece("X1", {a, c}), piece("X2", {b, d})}, {}},
        {"four walls as a # close its middle",
         {piece("H1", {{-5, 0}, {15, 0}}), piece("H2", {{-5, 10}, {15, 10}}),
          piece("V1", {{0, -5}, {0, 15}}), piece("V2", {{10, -5}, {10, 15}})},
         {{"H1", "V2", "H2", "V1"}}},
        {"a T: a wall that ends on another",
         {piece("U", {d, a, b, Complex(10, 15)}), piece("BAR", {d, c})},
         {{"U", "BAR"}}},
        {"a wall across a ring makes two",
         {ring("A", {a, b, c, d}), piece("X", {{-5, 5}, {15, 5}})},
         {{"A", "X"}, {"A", "X"}}},
        {"a ring inside a ring",
         {ring("OUT", {around(a), around(b), around(c), around(d)}), ring("IN", {a, b, c, d})},
         {{"OUT"}, {"IN"}}},
        {"a ring inside a ring, joined by a wall",
         {ring("OUT", {around(a), around(b), around(c), around(d)}), ring("IN", {a, b, c, d}),
          piece("JOIN", {a, Complex(-10, -10)})},
         {{"OUT"}, {"IN"}}},
        {"a wall along part of another shares its piece there",
         {ring("A", {a, b, c, d}), piece("ALONG", {{2, 0}, {8, 0}})},
         {{"A"}}},
        // Lines through points of arcs: ends and crossings within the arcs' fuzz.
        {"a wall across a circle, ending on it between its points",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625),
          piece("S", {onCircle(0.0, 100.0, 80.0), onCircle(0.0, 100.0, 280.0)})},
         {{"C", "S"}, {"C", "S"}}},
        {"a wall outside a circle, ending on it at both ends between its points",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625),
          piece("U", {onCircle(0.0, 100.0, 80.0), onCircle(0.0, 150.0, 80.0),
                      onCircle(0.0, 150.0, 100.0), onCircle(0.0, 100.0, 100.0)})},
         {{"C"}, {"C", "U"}}},
        {"a wall ending inside a circle, short of it by three times its fuzz",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625),
          piece("S", {onCircle(0.0, 100.0, 80.0), onCircle(0.0, 99.7, 280.0)})},
         {{"C"}}},
        {"a T onto an arc: a wall from a diameter to the arc over it",
         {arc("A", 0.0, 100.0, 0.0, 180.0, 5.625), piece("D", {{-100, 0}, {100, 0}}),
          piece("T", {{0, 0}, onCircle(0.0, 100.0, 80.0)})},
         {{"A", "D", "T"}, {"A", "T", "D"}}},
        // Closed walls that touch are rings of their own, each named alone.
        {"two closed walls touching at a point of both",
         {ring("L", {a, b, c, d}),
          ring("R", {c, c + Complex(10, 0), c + Complex(10, 10), c + Complex(0, 10)})},
         {{"L"}, {"R"}}},
        {"two closed walls touching where a point of one lies on a side of the other",
         {ring("L", {a, b, c, d}), ring("R", {{10, 5}, {15, 0}, {20, 5}, {15, 10}})},
         {{"L"}, {"R"}}},
        {"two closed walls side by side along one side",
         {ring("L", {a, b, c, d}), ring("R", {b, b + 10.0, c + 10.0, c})},
         {{"L"}, {"R"}}},
        {"two circles touching, one inside the other, their lines crossing within their fuzz",
         {arc("A", 0.0, 100.0, 2.8125, 362.8125, 5.625),
          arc("B", Complex(50, 0), 50.0, 0.0, 360.0, 5.625)},
         {{"A"}, {"B"}}},
        {"two circles touching outside one another between their points",
         {arc("A", 0.0, 100.0, 2.8125, 362.8125, 5.625),
          arc("B", Complex(200, 0), 100.0, 0.0, 360.0, 5.625)},
         {{"A"}, {"B"}}},
        {"two closed walls crossing make three rooms",
         {ring("L", {a, b, c, d}), ring("R", {{5, 5}, {15, 5}, {15, 15}, {5, 15}})},
         {{"L", "R"}, {"L", "R"}, {"L", "R"}}},
    };
    for (const auto& c : cases) {
        testWalls = c.walls;
        std::vector<std::vector<std::string>> rings;
        for (const WalledEnclosure& e : soenclosures()) rings.push_back(e.walls);
        EXPECT_EQ(rings, c.rings) << c.what;
    }
    // The outline of the four pieces closes in the square, and what lies inside it is inside; so
    // does that of the walls crossing at its corners.
    for (const std::size_t k : {4, 11}) {
        testWalls = cases[k].walls;
        const std::vector<WalledEnclosure> four = soenclosures();
        ASSERT_EQ(four.size(), 1u) << cases[k].what;
        EXPECT_DOUBLE_EQ(four[0].enclosure.area(), 100.0) << cases[k].what;
        EXPECT_EQ(four[0].enclosure.point({5, 5}), Place::kInside) << cases[k].what;
        EXPECT_EQ(four[0].enclosure.point({15, 5}), Place::kOutside) << cases[k].what;
        EXPECT_EQ(four[0].enclosure.point({10.5, 5}), Place::kOutside) << cases[k].what;
    }
}

TEST_F(EnclosureCheck, AGivenDischargeInsideThatNothingBalancesIsRefused) {
    const Complex a(0, 0), b(10, 0), c(10, 10), d(0, 10);
    testWalls = {piece("CURVILINEAR STRING NR    1 WALL", {a, b, c}),
                 piece("DROOT NR    2", {c, d, a})};
    const struct {
        const char* what;
        std::vector<TestSource> sources;
        std::string refusal;  // the line of the net discharge; empty: not refused
    } cases[] = {
        {"a well inside",
         {{{5, 5}, 10.0}},
         "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01"},
        {"an injection inside",
         {{{5, 5}, -2.5}},
         "   IN LAYER 1 ENCLOSES A NET GIVEN INFLOW OF  2.50000E+00"},
        {"a well outside", {{{15, 5}, 10.0}}, ""},
        {"a well and an injection that balance", {{{5, 5}, 10.0}, {{4, 4}, -10.0}}, ""},
        {"a well and a head element inside", {{{5, 5}, 10.0}, {{3, 3}, 0.0, true}}, ""},
        {"a well inside and a head element outside",
         {{{5, 5}, 10.0}, {{13, 3}, 0.0, true}},
         "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01"},
    };
    for (const auto& c : cases) {
        testSources = c.sources;
        clearText();
        const bool passed = socheckenclosures();
        EXPECT_EQ(passed, c.refusal.empty()) << c.what;
        if (c.refusal.empty()) {
            EXPECT_THAT(text(), Not(HasSubstr("+++"))) << c.what;
            continue;
        }
        EXPECT_THAT(transcriptLines(),
                    ElementsAre("+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF",
                                "   CURVILINEAR STRING NR    1 WALL", "   DROOT NR    2", c.refusal,
                                "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                                "CANCELLED+++"))
            << c.what;
    }
}

// A ring inside a ring: the enclosure of the outer ring is the area between the two, and each is
// judged by what lies in its own area. An element inside the inner ring cannot reach a given
// discharge between them, nor one between them a discharge inside the inner ring.
TEST_F(EnclosureCheck, ARingIsJudgedByWhatLiesBetweenItAndTheRingsInsideIt) {
    const auto square = [](const std::string& name, double h) {
        return ring(name, {{-h, -h}, {h, -h}, {h, h}, {-h, h}});
    };
    testWalls = {square("OUT", 200), square("IN", 50)};
    const std::vector<WalledEnclosure> rings = soenclosures();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].walls, std::vector<std::string>{"OUT"});
    EXPECT_DOUBLE_EQ(rings[0].enclosure.area(), 400.0 * 400.0 - 100.0 * 100.0);
    EXPECT_EQ(rings[0].enclosure.point({0, 0}), Place::kOutside);
    EXPECT_EQ(rings[0].enclosure.point({100, 100}), Place::kInside);
    EXPECT_DOUBLE_EQ(rings[1].enclosure.area(), 100.0 * 100.0);

    const Complex between(100, 100), inside(0, 0), beyond(300, 0);
    const std::string extraction = "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01";
    const struct {
        const char* what;
        std::vector<TestSource> sources;
        std::string refused;  // the ring named; empty: not refused
    } cases[] = {
        {"a well between, a head element inside the inner ring",
         {{between, 10.0}, {inside, 0.0, true}},
         "OUT"},
        {"a well inside the inner ring, a head element between",
         {{inside, 10.0}, {between, 0.0, true}},
         "IN"},
        {"a well and a head element between", {{between, 10.0}, {between + 20.0, 0.0, true}}, ""},
        {"a well and a head element inside the inner ring",
         {{inside, 10.0}, {inside + 20.0, 0.0, true}},
         ""},
        {"a well between, a head element beyond the outer ring",
         {{between, 10.0}, {beyond, 0.0, true}},
         "OUT"},
    };
    for (const auto& c : cases) {
        testSources = c.sources;
        clearText();
        EXPECT_EQ(socheckenclosures(), c.refused.empty()) << c.what;
        if (c.refused.empty()) {
            EXPECT_THAT(text(), Not(HasSubstr("+++"))) << c.what;
            continue;
        }
        EXPECT_THAT(transcriptLines(),
                    ElementsAre("+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF",
                                "   " + c.refused, extraction,
                                "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                                "CANCELLED+++"))
            << c.what;
    }

    // Three rings, one inside the next: the middle one's area lies between it and the innermost,
    // and the outer one's between it and the middle one.
    testWalls = {square("OUT", 200), square("MID", 100), square("IN", 50)};
    const std::vector<WalledEnclosure> three = soenclosures();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_DOUBLE_EQ(three[0].enclosure.area(), 400.0 * 400.0 - 200.0 * 200.0);
    EXPECT_DOUBLE_EQ(three[1].enclosure.area(), 200.0 * 200.0 - 100.0 * 100.0);
    testSources = {{{75, 75}, 10.0}, {inside, 0.0, true}, {{150, 150}, 0.0, true}};
    clearText();
    EXPECT_FALSE(socheckenclosures());
    EXPECT_THAT(text(), HasSubstr("OF\n   MID\n   IN LAYER")) << text();

    // A ring inside one of two rooms that share a wall is left out of that room only.
    testWalls = {piece("LEFT", {{0, 100}, {-300, 100}, {-300, -100}, {0, -100}}),
                 piece("MIDDLE", {{0, -100}, {0, 100}}),
                 piece("RIGHT", {{0, -100}, {300, -100}, {300, 100}, {0, 100}}),
                 piece("IN", {{100, -50}, {200, -50}, {200, 50}, {100, 50}, {100, -50}})};
    std::vector<double> areas;
    for (const WalledEnclosure& e : soenclosures()) areas.push_back(e.enclosure.area());
    EXPECT_THAT(areas, ElementsAre(60000.0, 60000.0 - 10000.0, 10000.0));
}

// Where walls come together: where an end of one lies on another or on itself (end to end, a T,
// an open wall whose last point is its first), where they cross (a wall crosses itself), and
// where they only touch, on the lines through their points within the coincidence distance and
// the fuzz of both: once for each pair and place. A closed wall meets nothing at its own joint.
TEST_F(EnclosureCheck, FindsThePlacesWhereWallsComeTogether) {
    const Complex a(0, 0), b(10, 0), c(10, 10), d(0, 10);
    const auto sides = [](double past) {
        return std::vector<Wall>{
            piece("S", {{-1, 0}, {10 + past, 0}}), piece("E", {{10, -1}, {10, 10 + past}}),
            piece("N", {{11, 10}, {-past, 10}}), piece("W", {{0, 11}, {0, -past}})};
    };
    constexpr auto kEnd = WallContactKind::kEnd;
    constexpr auto kCross = WallContactKind::kCross;
    constexpr auto kTouch = WallContactKind::kTouch;
    using Place = std::tuple<std::size_t, std::size_t, WallContactKind, Complex>;
    const Complex at80 = onCircle(0.0, 100.0, 80.0);
    const Complex at260 = onCircle(0.0, 100.0, 260.0);
    const struct {
        const char* what;
        std::vector<Wall> walls;
        std::vector<Place> places;
    } cases[] = {
        {"one closed wall", {ring("A", {a, b, c, d})}, {}},
        {"one open wall whose last point is its first",
         {piece("A", {a, b, c, d, a})},
         {{0, 0, kEnd, a}}},
        {"one open wall ending on itself",
         {piece("A", {a, b, c, d, {5, 0}})},
         {{0, 0, kEnd, {5, 0}}}},
        {"one closed wall crossing itself", {ring("BOW", {a, c, b, d})}, {{0, 0, kCross, {5, 5}}}},
        {"two walls end to end", {piece("L", {a, b, c}), piece("R", {c, d})}, {{0, 1, kEnd, c}}},
        {"two walls end to end, closing a ring",
         {piece("L", {a, b, c}), piece("R", {c, d, a})},
         {{0, 1, kEnd, a}, {0, 1, kEnd, c}}},
        {"four walls crossing near the corners",
         sides(1.0),
         {{0, 1, kCross, b}, {0, 3, kCross, a}, {1, 2, kCross, c}, {2, 3, kCross, d}}},
        {"four walls stopping short by less than the coincidence distance",
         sides(-5e-7),
         {{0, 1, kEnd, b},
          {0, 3, kEnd, a + Complex(0, 5e-7)},
          {1, 2, kEnd, c},
          {2, 3, kEnd, d + Complex(5e-7, 0)}}},
        {"four walls stopping short of one another", sides(-1e-3), {}},
        {"a T",
         {piece("U", {d, a, b, Complex(10, 15)}), piece("BAR", {d, c})},
         {{0, 1, kEnd, d}, {0, 1, kEnd, c}}},
        {"an X", {piece("X1", {a, c}), piece("X2", {b, d})}, {{0, 1, kCross, Complex(5, 5)}}},
        {"a wall along part of another",
         {ring("A", {a, b, c, d}), piece("ALONG", {{2, 0}, {8, 0}})},
         {{0, 1, kEnd, {2, 0}}, {0, 1, kEnd, {8, 0}}}},
        {"two closed walls touching at a point of both",
         {ring("L", {a, b, c, d}),
          ring("R", {c, c + 10.0, c + Complex(10, 10), c + Complex(0, 10)})},
         {{0, 1, kTouch, c}}},
        {"two closed walls touching where a point of one lies on a side of the other",
         {ring("L", {a, b, c, d}), ring("R", {{10, 5}, {15, 0}, {20, 5}, {15, 10}})},
         {{0, 1, kTouch, {10, 5}}}},
        {"two closed walls crossing",
         {ring("L", {a, b, c, d}), ring("R", {{5, 5}, {15, 5}, {15, 15}, {5, 15}})},
         {{0, 1, kCross, {5, 10}}, {0, 1, kCross, {10, 5}}}},
        {"an open wall touching a closed one",
         {ring("L", {a, b, c, d}), piece("V", {{12, 5}, c, {12, 15}})},
         {{0, 1, kTouch, c}}},
        // Lines through points of arcs, which lie within their fuzz of the arcs.
        {"a wall across a circle, ending on it between its points",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625), piece("S", {at80, at260})},
         {{0, 1, kEnd, at260}, {0, 1, kEnd, at80}}},
        {"a leaky wall across a circle, ending on it between its points",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625), leaky(piece("S", {at80, at260}))},
         {{0, 1, kEnd, at260}, {0, 1, kEnd, at80}}},
        {"a wall outside a circle, ending on it between its points",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625),
          piece("U", {at80, onCircle(0.0, 150.0, 80.0), onCircle(0.0, 150.0, 100.0),
                      onCircle(0.0, 100.0, 100.0)})},
         {{0, 1, kEnd, onCircle(0.0, 100.0, 100.0)}, {0, 1, kEnd, at80}}},
        {"a wall ending short of a circle by three times its fuzz",
         {arc("C", 0.0, 100.0, 0.0, 360.0, 5.625),
          piece("S", {onCircle(0.0, 99.64, 80.0), onCircle(0.0, 99.64, 260.0)})},
         {}},
        {"a T onto an arc",
         {arc("A", 0.0, 100.0, 0.0, 180.0, 5.625), piece("T", {{0, 0}, at80})},
         {{0, 1, kEnd, at80}}},
        {"an arc ending on another between its points",
         {arc("A", 0.0, 100.0, 0.0, 180.0, 5.625),
          arc("B", onCircle(0.0, 100.0, 80.0) + Complex(50, 0), 50.0, 180.0, 270.0, 5.625)},
         {{0, 1, kEnd, at80}}},
        {"two circles touching, one inside the other, their lines crossing within their fuzz",
         {arc("A", 0.0, 100.0, 2.8125, 362.8125, 5.625),
          arc("B", Complex(50, 0), 50.0, 0.0, 360.0, 5.625)},
         {{0, 1, kTouch, {100, 0}}}},
        {"two circles touching outside one another between their points",
         {arc("A", 0.0, 100.0, 2.8125, 362.8125, 5.625),
          arc("B", Complex(200, 0), 100.0, 0.0, 360.0, 5.625)},
         {{0, 1, kTouch, {100, 0}}}},
    };
    for (const auto& c : cases) {
        std::vector<Place> places;
        for (const WallContact& j : sowallcontacts(c.walls, 1e-6)) {
            places.emplace_back(j.first, j.second, j.kind, j.at);
        }
        ASSERT_EQ(places.size(), c.places.size()) << c.what;
        for (std::size_t k = 0; k < places.size(); ++k) {
            EXPECT_EQ(std::get<0>(places[k]), std::get<0>(c.places[k])) << c.what;
            EXPECT_EQ(std::get<1>(places[k]), std::get<1>(c.places[k])) << c.what;
            EXPECT_EQ(std::get<2>(places[k]), std::get<2>(c.places[k])) << c.what;
            // A touch lies somewhere along the stretch where the two come together.
            const double near = std::get<2>(c.places[k]) == kTouch ? 5.0 : 1e-6;
            EXPECT_LE(std::abs(std::get<3>(places[k]) - std::get<3>(c.places[k])), near)
                << c.what << ": " << std::get<3>(places[k]);
        }
        // The places where they meet or cross are those where water passes.
        std::size_t joins = 0;
        for (const Place& p : c.places) joins += std::get<2>(p) == kTouch ? 0 : 1;
        EXPECT_EQ(sowalljoins(c.walls, 1e-6).size(), joins) << c.what;
    }
}

// Before a solve: the first place where two walls of a layer meet, named with the two walls and
// the point, and how many more there are, as advice on the error stream (no error counted);
// leaky walls as impermeable ones, walls of two layers not.
TEST_F(EnclosureCheck, AdvisesWhereWallsMeet) {
    const std::vector<std::string> advice{
        "   A WALL'S JUMP IS ZERO AT ITS ENDS AND HAS NO STEP WHERE ANOTHER CROSSES IT;",
        "   FOR A CORNER USE ONE STRING THROUGH IT, FOR AN ENCLOSURE A CLOSED STRING+++"};
    const struct {
        const char* what;
        std::vector<Wall> walls;
        std::vector<std::string> named;  // the lines naming the first place; none: no advice
    } cases[] = {
        {"four walls crossing near the corners of a square",
         {piece("S", {{-1, 0}, {11, 0}}), piece("E", {{10, -1}, {10, 11}}),
          piece("N", {{11, 10}, {-1, 10}}), piece("W", {{0, 11}, {0, -1}})},
         {"   S", "   MEETS E",
          "   AT  1.00000E+01  0.00000E+00 IN LAYER 1; WALLS MEET AT   3 MORE PLACES"}},
        {"a leaky wall ending on an impermeable one",
         {piece("CURVILINEAR STRING NR    1 A", {{0, 0}, {10, 0}}),
          leaky(piece("CURVILINEAR STRING NR    2 B", {{5, 0}, {5, 10}}))},
         {"   CURVILINEAR STRING NR    1 A", "   MEETS CURVILINEAR STRING NR    2 B",
          "   AT  5.00000E+00  0.00000E+00 IN LAYER 1"}},
        {"walls in two layers",
         {piece("A", {{0, 0}, {10, 0}}), piece("B", {{5, 0}, {5, 10}}, 2)},
         {}},
        {"one closed wall", {ring("A", {{0, 0}, {10, 0}, {10, 10}})}, {}},
        {"an open wall whose last point is its first",
         {piece("A", {{0, 0}, {10, 0}, {10, 10}, {0, 0}})},
         {"   A", "   MEETS A", "   AT  0.00000E+00  0.00000E+00 IN LAYER 1"}},
        {"two closed walls touching",
         {ring("A", {{0, 0}, {10, 0}, {10, 10}}), ring("B", {{10, 10}, {20, 10}, {20, 20}})},
         {}},
    };
    setLayer(2, 10.0, -40.0, 20.0);
    for (const auto& c : cases) {
        testWalls = c.walls;
        clearText();
        soadvisewalls();
        if (c.named.empty()) {
            EXPECT_THAT(transcriptLines(), ::testing::IsEmpty()) << c.what;
            continue;
        }
        std::vector<std::string> expected{
            "+++WARNING: WALLS MEET OR CROSS, AND WATER PASSES WHERE THEY DO:"};
        expected.insert(expected.end(), c.named.begin(), c.named.end());
        expected.insert(expected.end(), advice.begin(), advice.end());
        EXPECT_EQ(transcriptLines(), expected) << c.what;
        EXPECT_EQ(luwarningof(expected.front()), Warning::kWallsJoined);
        EXPECT_FALSE(lfwarningsolvefailed(Warning::kWallsJoined));
    }
}

// A ring that an element leaves out of the check with water that may pass its wall, with nothing
// inside to balance it: named with that element. A ring inside it that holds the element leaves
// the outer one alone; an element unnamed (a leaky well's own leakage inside) is no reason.
TEST_F(EnclosureCheck, AdvisesOfARingLeftOutOfTheCheckWithWaterThatPasses) {
    const auto square = [](const std::string& name, double h) {
        return ring(name, {{-h, -h}, {h, -h}, {h, h}, {-h, h}});
    };
    testWalls = {square("OUT", 200), square("IN", 50)};
    const struct {
        const char* what;
        std::vector<TestSource> sources;
        const char* ring;  // the ring named; none: no advice
    } cases[] = {
        {"a transient well between",
         {{{100, 100}, 10.0}, {{120, 100}, 0.0, false, "WELL NR    2"}},
         "OUT"},
        {"a well and a transient well inside the inner ring",
         {{{0, 0}, 10.0}, {{10, 0}, 0.0, false, "WELL NR    2"}},
         "IN"},
        {"a transient well and a head well between",
         {{{100, 100}, 10.0}, {{120, 100}, 0.0, false, "WELL NR    2"}, {{80, 100}, 0.0, true}},
         nullptr},
        {"a leaky well's leakage between",
         {{{100, 100}, 10.0}, {{120, 100}, 0.0, false, ""}},
         nullptr},
    };
    for (const auto& c : cases) {
        testSources = c.sources;
        clearText();
        soadvisewalls();
        if (c.ring == nullptr) {
            EXPECT_THAT(transcriptLines(), ::testing::IsEmpty()) << c.what;
            continue;
        }
        EXPECT_THAT(
            transcriptLines(),
            ElementsAre("+++WARNING: WATER PASSES THE CLOSED IMPERMEABLE WALL OF",
                        std::string("   ") + c.ring,
                        "   IN LAYER 1 IS LEFT OUT OF THE CHECK FOR A STEADY STATE BY",
                        "   WELL NR    2",
                        "   WHOSE WATER THERE IS NOT RECKONED WITH, AND NOTHING INSIDE "
                        "BALANCES",
                        "   WHAT PASSES: THE HEADS INSIDE ARE NOT THOSE OF A CLOSED WALL+++"))
            << c.what;
        // Not refused: the check leaves the ring to the solve.
        EXPECT_TRUE(socheckenclosures()) << c.what;
    }
}

// Closed walls that touch, at a point of both or where their lines cross within their fuzz, are
// rings of their own: a given discharge in one with a head element in the other is refused naming
// the one that holds it, and nothing else.
TEST_F(EnclosureCheck, RingsThatTouchAreJudgedEachAlone) {
    const struct {
        const char* what;
        std::vector<Wall> walls;
        Complex well;  // in B, the head element in A
        Complex head;
    } cases[] = {
        {"squares touching at a corner",
         {ring("A", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
          ring("B", {{10, 10}, {20, 10}, {20, 20}, {10, 20}})},
         {15, 15},
         {5, 5}},
        {"a circle touching the circle round it",
         {arc("A", 0.0, 100.0, 2.8125, 362.8125, 5.625),
          arc("B", Complex(50, 0), 50.0, 0.0, 360.0, 5.625)},
         {60, 0},
         {-60, 0}},
    };
    for (const auto& c : cases) {
        testWalls = c.walls;
        testSources = {{c.well, 10.0}, {c.head, 0.0, true}};
        clearText();
        EXPECT_FALSE(socheckenclosures()) << c.what;
        EXPECT_THAT(transcriptLines(),
                    ElementsAre("+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF", "   B",
                                "   IN LAYER 1 ENCLOSES A NET GIVEN EXTRACTION OF  1.00000E+01",
                                "   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT "
                                "CANCELLED+++"))
            << c.what;
        // The head element balances A: with the well there too, the model is let through.
        testSources = {{c.head + 1.0, 10.0}, {c.head, 0.0, true}};
        EXPECT_TRUE(socheckenclosures()) << c.what;
    }
}

TEST_F(EnclosureCheck, ARefusalNamesFiveWallsAndCountsMore) {
    const auto polygon = [](int n) {
        std::vector<Wall> walls;
        for (int k = 0; k < n; ++k) {
            const Complex z1 = std::polar(10.0, 2.0 * k * std::numbers::pi / n);
            const Complex z2 = std::polar(10.0, 2.0 * ((k + 1) % n) * std::numbers::pi / n);
            walls.push_back(piece("P" + std::to_string(k + 1), {z1, z2}));
        }
        return walls;
    };
    testSources = {{{0, 0}, 1.0}};
    testWalls = polygon(5);
    EXPECT_FALSE(socheckenclosures());
    EXPECT_THAT(text(), HasSubstr("   P4\n   P5\n   IN LAYER 1")) << text();
    testWalls = polygon(7);
    clearText();
    EXPECT_FALSE(socheckenclosures());
    EXPECT_THAT(text(), HasSubstr("   P4\n   AND   3 MORE\n   IN LAYER 1")) << text();
}

}  // namespace
}  // namespace zyfon::test
