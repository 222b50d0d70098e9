// The geometry of an enclosure (where points, discs, polygons and lines lie, the length of a
// segment inside, the area) against figures worked out by hand, and the rule by which what the
// elements do inside makes an enclosure unbalanced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/enclosure_geometry.h"

namespace zyfon::test {
namespace {

// The L-shaped outline: the square 0..10 without its upper right quarter 5..10 x 5..10 (area 75),
// walked clockwise to show that the sense does not matter.
Enclosure lShape() {
    return Enclosure(1, {{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}}, 0.0);
}

const char* name(Place p) {
    switch (p) {
        case Place::kOutside:
            return "outside";
        case Place::kInside:
            return "inside";
        case Place::kAcross:
            return "across";
        case Place::kAround:
            return "around";
    }
    return "?";
}

TEST(Enclosure, PlacesPointsDiscsPolygonsAndLines) {
    const Enclosure e = lShape();
    EXPECT_DOUBLE_EQ(e.area(), 75.0);
    const struct {
        Complex z;
        double radius;
        Place place;
    } points[] = {
        {{2, 2}, 0.0, Place::kInside},   {{8, 8}, 0.0, Place::kOutside},   // in the notch
        {{12, 2}, 0.0, Place::kOutside}, {{5, 7}, 0.0, Place::kAcross},    // on the wall
        {{2, 2}, 1.0, Place::kInside},   {{4.5, 7}, 1.0, Place::kAcross},  // a disc on the wall
        {{5, 5}, 20.0, Place::kAround},  {{7, 7}, 1.9, Place::kOutside},
    };
    for (const auto& p : points) {
        EXPECT_STREQ(name(e.point(p.z, p.radius)), name(p.place)) << p.z << " radius " << p.radius;
    }
    const struct {
        std::vector<Complex> nodes;
        Place polygon;
        Place line;
    } shapes[] = {
        {{{1, 1}, {4, 1}, {4, 4}, {1, 4}}, Place::kInside, Place::kInside},
        {{{6, 6}, {9, 6}, {9, 9}, {6, 9}}, Place::kOutside, Place::kOutside},  // in the notch
        {{{3, 3}, {7, 3}, {7, 4}, {3, 4}}, Place::kInside, Place::kInside},
        {{{3, 3}, {12, 3}, {12, 4}, {3, 4}}, Place::kAcross, Place::kAcross},
        {{{-1, -1}, {20, -1}, {20, 20}, {-1, 20}}, Place::kAround, Place::kOutside},
        // The closing side alone crosses the arm: the polygon lies across, the open line not.
        {{{-2, 7}, {-2, 12}, {12, 12}, {12, 7}}, Place::kAcross, Place::kOutside},
        {{{6, 7}, {9, 9}, {20, 9}, {20, 7}}, Place::kOutside, Place::kOutside},
    };
    for (const auto& s : shapes) {
        EXPECT_STREQ(name(e.polygon(s.nodes)), name(s.polygon)) << s.nodes.front();
        EXPECT_STREQ(name(e.polyline(s.nodes)), name(s.line)) << s.nodes.front();
    }
}

TEST(Enclosure, MeasuresTheLengthOfASegmentInside) {
    const Enclosure e = lShape();
    const struct {
        Complex z1, z2;
        double inside;
    } cases[] = {
        {{-5, 2}, {15, 2}, 10.0},                    // straight through
        {{-5, 7}, {15, 7}, 5.0},                     // through the arm, past the notch
        {{2, -2}, {2, 12}, 10.0},                    // upwards through the arm
        {{1, 1}, {4, 4}, 3.0 * std::sqrt(2.0)},      // wholly inside
        {{6, 6}, {9, 9}, 0.0},                       // in the notch
        {{-1, -1}, {11, 11}, 5.0 * std::sqrt(2.0)},  // in at a corner, out at the notch's
        {{0, 9}, {9, 0}, 9.0 * std::sqrt(2.0)},      // from wall to wall
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(e.lengthInside(c.z1, c.z2), c.inside, 1e-12) << c.z1 << " " << c.z2;
        EXPECT_NEAR(e.lengthInside(c.z2, c.z1), c.inside, 1e-12) << "reversed";
    }
}

// The part of a polygon within a disc (a Bessel well's kernel within its boundary, cut off at
// R0 lambda) reaches the L-shaped enclosure only where both the disc and the polygon do.
TEST(Enclosure, TellsWhetherThePartOfAPolygonWithinADiscReachesIt) {
    const Enclosure e = lShape();
    const std::vector<Complex> big{{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};  // round it
    const std::vector<Complex> far{{30, 30}, {40, 30}, {40, 40}, {30, 40}};      // apart
    const std::vector<Complex> small{{1, 1}, {3, 1}, {3, 3}, {1, 3}};            // inside
    const std::vector<Complex> notch{{6, 6}, {9, 6}, {9, 9}, {6, 9}};            // in the notch
    const std::vector<Complex> across{{-5, 2}, {3, 2}, {3, 4}, {-5, 4}};         // across
    const struct {
        const char* what;
        const std::vector<Complex>& polygon;
        Complex centre;
        double radius;
        bool reaches;
    } cases[] = {
        {"polygon round it, disc far off", big, {35, 35}, 10.0, false},
        {"polygon round it, disc reaching the wall", big, {35, 35}, 40.0, true},
        {"polygon round it, disc inside", big, {2, 2}, 1.0, true},
        {"polygon apart, disc over it", far, {35, 35}, 100.0, false},
        {"polygon inside, disc from outside reaching in", small, {-5, 2}, 8.0, true},
        {"polygon inside, disc outside", small, {-5, 2}, 4.0, false},
        {"polygon across the wall, disc reaching it", across, {-4, 3}, 5.0, true},
        {"polygon across the wall, disc outside", across, {-4, 3}, 2.0, false},
        {"polygon in the notch, disc over the enclosure", notch, {7, 7}, 20.0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.reaches(c.polygon, c.centre, c.radius), c.reaches) << c.what;
}

TEST(Enclosure, AWallsFuzzWidensTheWall) {
    const Enclosure e(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.5);
    EXPECT_EQ(e.point({9.6, 5}), Place::kAcross);
    EXPECT_EQ(e.point({9.4, 5}), Place::kInside);
    EXPECT_EQ(e.point({5, 5}, 4.4), Place::kInside);
    EXPECT_EQ(e.point({5, 5}, 4.6), Place::kAcross);
}

// A ring inside a ring: the square 0..30 less the square 10..20 (area 800). What lies in the
// inner square lies outside, the inner wall bounds the area as the outer does, and an element that
// holds the inner square lies on both sides of its wall.
TEST(Enclosure, LeavesOutAnEnclosureWithinIt) {
    Enclosure outer(1, {{0, 0}, {30, 0}, {30, 30}, {0, 30}}, 0.0);
    // The inner one walked clockwise, and an L whose nodes' centre lies outside it: whether one
    // lies within the other hangs on neither the sense nor the shape.
    const Enclosure inner(1, {{10, 10}, {10, 20}, {20, 20}, {20, 10}}, 0.0);
    const Enclosure apart(1, {{40, 0}, {50, 0}, {50, 10}, {40, 10}}, 0.0);
    const Enclosure l(1, {{1, 1}, {1, 9}, {3, 9}, {3, 3}, {9, 3}, {9, 1}}, 0.0);
    EXPECT_TRUE(inner.within(outer));
    EXPECT_TRUE(l.within(outer));
    EXPECT_FALSE(outer.within(inner));
    EXPECT_FALSE(apart.within(outer));
    EXPECT_FALSE(outer.within(outer));
    EXPECT_FALSE(lShape().within(l));
    EXPECT_TRUE(l.within(lShape()));

    outer.leaveOut(inner);
    EXPECT_DOUBLE_EQ(outer.area(), 800.0);
    const struct {
        Complex z;
        double radius;
        Place place;
    } points[] = {
        {{5, 5}, 0.0, Place::kInside},    {{15, 15}, 0.0, Place::kOutside},  // in the inner one
        {{10, 15}, 0.0, Place::kAcross},  {{15, 15}, 3.0, Place::kOutside},  // a disc inside it
        {{15, 15}, 6.0, Place::kAcross},                                     // over its wall
        {{15, 15}, 7.5, Place::kAcross},  // holding it, clear of both walls: on both sides
        {{15, 15}, 30.0, Place::kAround}, {{5, 5}, 4.0, Place::kInside},
    };
    for (const auto& p : points) {
        EXPECT_STREQ(name(outer.point(p.z, p.radius)), name(p.place))
            << p.z << " radius " << p.radius;
    }
    const struct {
        std::vector<Complex> nodes;
        Place polygon;
    } shapes[] = {
        {{{1, 1}, {8, 1}, {8, 8}, {1, 8}}, Place::kInside},
        {{{12, 12}, {18, 12}, {18, 18}, {12, 18}}, Place::kOutside},  // in the inner one
        {{{5, 5}, {25, 5}, {25, 25}, {5, 25}}, Place::kAcross},       // round the inner one
        {{{5, 12}, {25, 12}, {25, 14}, {5, 14}}, Place::kAcross},     // across its wall
        {{{-1, -1}, {31, -1}, {31, 31}, {-1, 31}}, Place::kAround},
    };
    for (const auto& s : shapes) {
        EXPECT_STREQ(name(outer.polygon(s.nodes)), name(s.polygon)) << s.nodes.front();
    }
    EXPECT_NEAR(outer.lengthInside({-5, 15}, {35, 15}), 20.0, 1e-12);
    EXPECT_NEAR(outer.lengthInside({12, 15}, {18, 15}), 0.0, 1e-12);
    // Within and around are judged by the outlines: the inner one still lies within it.
    EXPECT_TRUE(inner.within(outer));
}

TEST(EnclosureContents, IsUnbalancedByANetGivenDischargeThatNothingBalances) {
    const struct {
        const char* what;
        std::vector<double> takes;
        Place balancing;  // kOutside: nothing balances inside
        bool unknown;
        bool unbalanced;
    } cases[] = {
        {"a well", {10.0}, Place::kOutside, false, true},
        {"rain", {-31.4}, Place::kOutside, false, true},
        {"nothing", {}, Place::kOutside, false, false},
        {"an injection and an extraction that balance",
         {10.0, -10.0},
         Place::kOutside,
         false,
         false},
        {"two that balance to rounding",
         {10.0, -10.0f * (1.0f + 1e-7f)},
         Place::kOutside,
         false,
         false},
        {"two that leave a net", {10.0, -9.0}, Place::kOutside, false, true},
        {"a head element inside", {10.0}, Place::kInside, false, false},
        {"a head element across the wall", {10.0}, Place::kAcross, false, false},
        {"something unaccounted for", {10.0}, Place::kOutside, true, false},
    };
    for (const auto& c : cases) {
        EnclosureContents contents;
        for (const double q : c.takes) contents.take(q);
        contents.balancing(c.balancing);
        if (c.unknown) contents.unknown();
        EXPECT_EQ(contents.unbalanced(), c.unbalanced) << c.what;
    }
}

// An element whose water the contents cannot reckon with leaves the enclosure out of the check;
// named, its water may pass the wall, which it then does unless an element inside balances it.
TEST(EnclosureContents, PassesWaterWhereANamedUnknownIsNotBalanced) {
    const struct {
        const char* what;
        std::vector<std::string> unknowns;  // "" unnamed
        Place balancing;
        bool passes;
        const char* named;
    } cases[] = {
        {"nothing unknown", {}, Place::kOutside, false, ""},
        {"a transient well", {"WELL NR    2"}, Place::kOutside, true, "WELL NR    2"},
        {"a transient well and a head element", {"WELL NR    2"}, Place::kInside, false, ""},
        {"a leaky well inside", {""}, Place::kOutside, false, ""},
        {"a leaky well inside and a Bessel well reaching in",
         {"", "BESSEL WELL NR    1", "WELL NR    3"},
         Place::kOutside,
         true,
         "BESSEL WELL NR    1"},
    };
    for (const auto& c : cases) {
        EnclosureContents contents;
        contents.take(10.0);
        contents.balancing(c.balancing);
        for (const std::string& u : c.unknowns) contents.unknown(u);
        EXPECT_EQ(contents.unbalanced(), c.unknowns.empty() && c.balancing == Place::kOutside)
            << c.what;
        EXPECT_EQ(contents.passesWater(), c.passes) << c.what;
        if (c.passes) EXPECT_EQ(contents.unreckoned, c.named) << c.what;
    }
}

TEST(EnclosureContents, ConditionsFixTheLevelWhereTheyLie) {
    const struct {
        Place place;
        bool inside, outside;
    } cases[] = {{Place::kInside, true, false},
                 {Place::kOutside, false, true},
                 {Place::kAcross, true, true},
                 {Place::kAround, true, true}};
    for (const auto& c : cases) {
        EnclosureContents level;
        level.level(c.place);
        EXPECT_EQ(level.levelInside, c.inside) << name(c.place);
        EXPECT_EQ(level.levelOutside, c.outside) << name(c.place);
        EXPECT_FALSE(level.balanced) << "a level condition takes out nothing";
        EnclosureContents balancing;
        balancing.balancing(c.place);
        EXPECT_EQ(balancing.balanced, c.place != Place::kOutside) << name(c.place);
        EXPECT_EQ(balancing.levelInside, c.inside) << name(c.place);
        EXPECT_EQ(balancing.levelOutside, c.outside) << name(c.place);
    }
}

// The enclosures judged together: every closed area that holds a net given discharge or an
// element of solved strength, and every condition at a point inside a closed area, needs a
// strength or a level of its own. Areas 0 and 1 are two closed rooms side by side, area 2 a third
// beyond room 1; the elements are an element of given strength (a well) and elements of solved
// strength laid across them.
TEST(EnclosureContents, EachStrengthAndLevelServesOneClosedArea) {
    // An element of solved strength: the closed areas it lies in and, for each of its conditions,
    // the areas of its point (none: outside every enclosure). Without conditions the family does
    // not tell them, and each of its strengths serves any one area it lies in.
    struct Solved {
        std::string name;
        std::vector<std::size_t> areas;
        std::vector<std::vector<std::size_t>> conditions;
        int strengths = 1;
    };
    const struct {
        const char* what;
        std::vector<std::size_t> wellsIn;  // an extraction of 10 in each
        std::vector<Solved> solved;
        std::vector<std::size_t> unaccounted;
        std::optional<std::size_t> named;  // none: every need is met
        std::vector<std::string> elements;
    } cases[] = {
        {"a head line sink from room 0 into room 1, a well in room 0",
         {0},
         {{"LS", {0, 1}, {{0}}}},
         {},
         0,
         {"LS"}},
        {"the same with nothing given", {}, {{"LS", {0, 1}, {{0}}}}, {}, 0, {"LS"}},
        {"the same with a head well in room 1",
         {0},
         {{"LS", {0, 1}, {{0}}}, {"HW", {1}, {{1}}}},
         {},
         std::nullopt,
         {}},
        {"the same with the head well in room 0",
         {0},
         {{"LS", {0, 1}, {{0}}}, {"HW", {0}, {{0}}}},
         {},
         0,
         {"LS", "HW"}},
        {"the head well in room 0, the line sink's middle in room 1",
         {0},
         {{"LS", {0, 1}, {{1}}}, {"HW", {0}, {{0}}}},
         {},
         std::nullopt,
         {}},
        {"a line sink from the open aquifer into room 0, its middle inside",
         {0},
         {{"LS", {0}, {{0}}}},
         {},
         std::nullopt,
         {}},
        {"the same, its middle outside", {0}, {{"LS", {0}, {{}}}}, {}, 0, {"LS"}},
        {"the same with nothing given", {}, {{"LS", {0}, {{}}}}, {}, 0, {"LS"}},
        {"a chain: room 0 into room 1, room 1 into room 2",
         {0},
         {{"LS1", {0, 1}, {{0}}}, {"LS2", {1, 2}, {{1}}}},
         {},
         0,
         {"LS1"}},
        {"two strengths with a condition in each room (a canal)",
         {0},
         {{"CANAL", {0, 1}, {{0}, {1}}}},
         {},
         std::nullopt,
         {}},
        {"two strengths with both conditions in room 0",
         {0},
         {{"CANAL", {0, 1}, {{0}, {0}}}},
         {},
         0,
         {"CANAL"}},
        {"one strength whose condition reads rooms 0 and 1 (a leaky area sink over rooms in two "
         "layers)",
         {0},
         {{"AREL", {0, 1}, {{0, 1}}}},
         {},
         0,
         {"AREL"}},
        {"the same over room 0 only", {0}, {{"AREL", {0}, {{0}}}}, {}, std::nullopt, {}},
        {"conditions not told, two strengths",
         {0},
         {{"STRING", {0, 1}, {}, 2}},
         {},
         std::nullopt,
         {}},
        {"conditions not told, one strength", {0}, {{"VAREL", {0, 1}, {}, 1}}, {}, 0, {"VAREL"}},
        {"room 1 left out of the check", {}, {{"LS", {0, 1}, {{0}}}}, {1}, std::nullopt, {}},
        {"a well and nothing else in room 1", {1}, {}, {}, 1, {}},
        {"a well in room 2, two rooms apart across which a line sink lies",
         {2},
         {{"LS", {0, 1}, {{0}}}},
         {},
         2,
         {}},
    };
    for (const auto& c : cases) {
        std::vector<EnclosureContents> all(3);
        for (const std::size_t r : c.wellsIn) all[r].take(10.0);
        for (const std::size_t r : c.unaccounted) all[r].unknown();
        for (const Solved& s : c.solved) {
            for (const std::size_t r : s.areas) {
                const Place place = s.areas.size() > 1 ? Place::kAcross : Place::kInside;
                if (s.conditions.empty()) {
                    all[r].balancing(place, s.name, s.strengths);
                    continue;
                }
                std::vector<Place> conditions;
                for (const std::vector<std::size_t>& areas : s.conditions) {
                    const bool inside = std::find(areas.begin(), areas.end(), r) != areas.end();
                    conditions.push_back(inside ? Place::kInside : Place::kOutside);
                }
                all[r].balancing(place, s.name, conditions);
            }
        }
        const std::optional<UnbalancedEnclosure> u = unbalancedenclosure(all);
        ASSERT_EQ(u.has_value(), c.named.has_value()) << c.what;
        if (!u) continue;
        EXPECT_EQ(u->place, *c.named) << c.what;
        EXPECT_EQ(u->elements, c.elements) << c.what;
    }
}

// An element named in several enclosures is one element: the number of its strengths is the
// largest told, the places of its conditions are gathered; an element with its conditions sets
// the levels as one without them.
TEST(EnclosureContents, KeepsEachBalancingElementOnce) {
    EnclosureContents contents;
    contents.balancing(Place::kAcross, "CANAL", std::vector{Place::kInside, Place::kOutside});
    contents.balancing(Place::kAcross, "CANAL", std::vector{Place::kOutside, Place::kAcross});
    contents.balancing(Place::kOutside, "FAR", 3);
    ASSERT_EQ(contents.balancers.size(), 1u);
    EXPECT_EQ(contents.balancers[0].element, "CANAL");
    EXPECT_EQ(contents.balancers[0].strengths, 2);
    EXPECT_EQ(contents.balancers[0].conditionsInside, (std::vector<char>{1, 1}));
    EXPECT_TRUE(contents.balanced);
    EXPECT_TRUE(contents.levelInside);
    EXPECT_TRUE(contents.levelOutside);
}

// The enclosures each one lies within, found among those whose boxes hold a point inside it, are
// those that testing every pair finds: the cells of a grid of walls, squares nested round them and
// apart, an L round a notch, in two layers.
TEST(Enclosure, FindsTheEnclosuresEachLiesWithinAsEveryPairWould) {
    const auto square = [](int layer, Complex centre, double h) {
        return Enclosure(layer,
                         {centre + Complex(-h, -h), centre + Complex(h, -h), centre + Complex(h, h),
                          centre + Complex(-h, h)},
                         0.0);
    };
    std::vector<Enclosure> all;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) all.push_back(square(1, Complex(10.0 * i, 10.0 * j), 5.0));
    }
    for (const double h : {70.0, 90.0, 200.0}) all.push_back(square(1, {55, 55}, h));
    all.push_back(square(1, {500, 0}, 5.0));
    all.push_back(square(2, {55, 55}, 5.0));
    all.push_back(square(2, {55, 55}, 80.0));
    all.push_back(lShape());
    all.push_back(square(1, {8, 8}, 0.5));  // in the L's notch, within cell (1, 1)
    const std::vector<std::vector<std::size_t>> holders = Enclosure::holders(all);
    ASSERT_EQ(holders.size(), all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        std::vector<std::size_t> expected;
        for (std::size_t j = 0; j < all.size(); ++j) {
            if (j != k && all[k].layer() == all[j].layer() && all[k].within(all[j])) {
                expected.push_back(j);
            }
        }
        EXPECT_EQ(holders[k], expected) << "enclosure " << k;
    }
    // A cell lies within the three squares round the grid only; the small square in the L's notch
    // within the cell about (10, 10) and the squares round it, not within the L.
    EXPECT_EQ(holders[0], (std::vector<std::size_t>{144, 145, 146}));
    EXPECT_EQ(holders.back(), (std::vector<std::size_t>{13, 144, 145, 146}));
}

}  // namespace
}  // namespace zyfon::test
