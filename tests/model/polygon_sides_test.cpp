/*
 * Exercises the side lists and side-based output of the polygon store, whose state is global and
 * shared by the calls. Sides go into lists that bninitsides sets up; each list numbers its own
 * sides from 1, and a flat index runs through the lists in order. Later tests read sides back as
 * pen moves, text lines and doublets handed to a callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/model/polygon_sides.h"
#include "engine/model/polygon_store.h"
#include "model/polygon_fixture.h"

namespace zyfon::test {
namespace {

using PolygonSidesTest = PolygonStoreTest;

// Adds a side and returns (added, number).
std::pair<bool, int> add(const Complex& a, const Complex& b, int g) {
    Logical added = kFalse;
    int number = -1;
    // A side already in the list comes back as not added, with its existing number.
    bnaddside(a, b, added, number, g);
    return {isTrue(added), number};
}

TEST_F(PolygonSidesTest, SidesAreNumberedListByListWithTheirOrientation) {
    bninitsides(2);
    EXPECT_EQ(add({0, 0}, {1, 0}, 1), std::make_pair(true, 1));
    EXPECT_EQ(add({1, 0}, {1, 1}, 1), std::make_pair(true, 2));
    EXPECT_EQ(add({0, 0}, {1, 0}, 1), std::make_pair(false, 1));  // already in the list
    EXPECT_EQ(add({1, 0}, {0, 0}, 1), std::make_pair(true, 3));   // reversed: a new side
    EXPECT_EQ(add({0, 0}, {1, 0}, 2), std::make_pair(true, 1));   // same side, other list
    // These bring list 2 to four sides. The flat index is a side's number plus the sides in
    // earlier lists, so side 4 of list 2 gives 3 + 4 = 7.
    for (int i = 0; i < 3; ++i) add({5.0 + i, 0}, {6.0 + i, 0}, 2);
    EXPECT_EQ(bnnsidesall(), 7);
    EXPECT_EQ(bnsideindex(1, 2), 4);
    EXPECT_EQ(bnsideindex(4, 2), 7);
    EXPECT_EQ(bnsidestart(3, 1), Complex(1, 0));
    EXPECT_EQ(bnsideend(3, 1), Complex(0, 0));
    EXPECT_EQ(bnsidestart(4, 2), Complex(7, 0));
    // Setting up the lists again drops the sides held so far.
    bninitsides(1);
    EXPECT_EQ(bnnsidesall(), 0);
}

TEST_F(PolygonSidesTest, ResetEmptiesEveryList) {
    bninitsides(6);
    for (int g = 1; g <= 6; ++g) add({0, 0}, {1.0 * g, 1}, g);
    bnreset();
    EXPECT_EQ(bnnsidesall(), 0);
    // As in a new session: no lists, whatever number of layers they were made for.
    EXPECT_EQ(qvbn().sides.listCount, 0);
    for (int g = 1; g <= 6; ++g) EXPECT_EQ(qvbn().sides.count[g], 0);
}

TEST_F(PolygonSidesTest, DrawsAndWritesASide) {
    bninitsides(1);
    add({1, 2}, {-3, 4.5}, 1);
    std::vector<std::pair<ComplexF, int>> calls;
    // Pen 0 goes with the start point, pen 1 with the point drawn to.
    bndrawside(1, 1, [&](const ComplexF& z, int pen) { calls.emplace_back(z, pen); });
    EXPECT_EQ(calls, (std::vector<std::pair<ComplexF, int>>{{{1, 2}, 0}, {{-3, 4.5}, 1}}));
    std::vector<std::string> lines;
    bnsiderecord(1, 1, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(lines, (std::vector<std::string>{"\"side\" \"\"        2",
                                               "  1.000000000000000D+00  2.000000000000000D+00",
                                               " -3.000000000000000D+00  4.500000000000000D+00"}));
}

TEST_F(PolygonSidesTest, OneDoubletAlongEverySideInNodeOrder) {
    putPolygon({{0, 0}, {2, 0}, {0, 2}}, "TRI");
    std::vector<std::tuple<Complex, Complex, int, int, int, int>> stored;
    bnsidedoublets(1, 3, 4, 2,
                   [&](const Complex& a, const Complex& b, int layer, int u, int v, int points) {
                       stored.emplace_back(a, b, layer, u, v, points);
                   });
    // The last side closes the outline, from node 3 back to node 1.
    const std::vector<std::tuple<Complex, Complex, int, int, int, int>> expected = {
        {{0, 0}, {2, 0}, 3, 4, 2, 8}, {{2, 0}, {0, 2}, 3, 4, 2, 8}, {{0, 2}, {0, 0}, 3, 4, 2, 8}};
    EXPECT_EQ(stored, expected);
}

// The nodes of other zones that lie on a side cut it, in order along the side; a point off the
// side, at one of its ends or given twice cuts nothing more.
TEST_F(PolygonSidesTest, PointsOnASideCutItIntoOneDoubletPerPiece) {
    putPolygon({{0, 0}, {200, 0}, {200, 200}, {0, 200}}, "PAR");
    std::vector<std::pair<Complex, Complex>> stored;
    // On the bottom side only 50 and 150 cut; 300 and -50 lie on its line but beyond its ends. The
    // left side is cut at (0, 100), so the four sides give 3 + 1 + 1 + 2 = 7 doublets.
    const std::vector<Complex> cuts = {{150, 0},   {50, 0},  {50, 0},  {0, 0},  {100, 1e-3},
                                       {200, 200}, {0, 100}, {300, 0}, {-50, 0}};
    bnsidedoublets(
        1, 1, 6, 4,
        [&](const Complex& a, const Complex& b, int, int, int, int) { stored.emplace_back(a, b); },
        cuts);
    const std::vector<std::pair<Complex, Complex>> expected = {
        {{0, 0}, {50, 0}},      {{50, 0}, {150, 0}},  {{150, 0}, {200, 0}}, {{200, 0}, {200, 200}},
        {{200, 200}, {0, 200}}, {{0, 200}, {0, 100}}, {{0, 100}, {0, 0}}};
    EXPECT_EQ(stored, expected);
}

}  // namespace
}  // namespace zyfon::test
