// The contour tracer: lines of known fields (a single peak, a ramp, saddles, the circles round a
// lone well), every line started once, the marks of the largest grid, and the mark bits.
#include "engine/output/tracer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

struct Point {
    double x, y;
    bool operator<(const Point& o) const { return x < o.x || (x == o.x && y < o.y); }
};
using Line = std::vector<Point>;

class TracerTest : public test::OutputTest {
  protected:
    // A grid of nx x ny nodes at (x0 + (i - 1) dx, y0 + (j - 1) dy) with values f(x, y).
    void grid(std::int32_t nx, std::int32_t ny, float x0, float y0, float dx, float dy,
              const std::function<float(float, float)>& f) {
        nx_ = nx;
        ny_ = ny;
        x0_ = x0;
        y0_ = y0;
        dx_ = dx;
        dy_ = dy;
        values_.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0f);
        for (std::int32_t j = 0; j < ny; ++j) {
            for (std::int32_t i = 0; i < nx; ++i) {
                values_[static_cast<std::size_t>(j * nx + i)] = f(x0 + i * dx, y0 + j * dy);
            }
        }
    }
    void set(std::int32_t i, std::int32_t j, float v) {
        values_[static_cast<std::size_t>((j - 1) * nx_ + i - 1)] = v;
    }
    // The lines drawn at the level, each from its move on.
    std::vector<Line> trace(float level) {
        clear();
        grtracelevel(values_, nx_, nx_, ny_, x0_, y0_, dx_, dy_, level, marks_);
        std::vector<Line> lines;
        for (const auto& call : batch::headless().drawLog().calls()) {
            if (call.name == "MOVEGUIPEN") lines.emplace_back();
            if (call.name == "MOVEGUIPEN" || call.name == "DRAWGUILINE") {
                lines.back().push_back({call.values[0], call.values[1]});
            }
        }
        return lines;
    }

    std::int32_t nx_ = 0, ny_ = 0;
    float x0_ = 0, y0_ = 0, dx_ = 1, dy_ = 1;
    std::vector<float> values_;
    std::vector<std::int32_t> marks_;
};

TEST_F(TracerTest, ASinglePeakIsEnclosedByOneClosedLineOfEightPoints) {
    grid(5, 5, 0, 0, 1, 1, [](float, float) { return 0.0f; });
    set(3, 3, 10.0f);
    auto lines = trace(5.0f);
    ASSERT_EQ(lines.size(), 1u);
    const Line& line = lines[0];
    ASSERT_EQ(line.size(), 9u);  // one move, eight draws
    EXPECT_NEAR(line.front().x, 1.5, 1e-6);
    EXPECT_NEAR(line.front().y, 2.0, 1e-6);
    EXPECT_EQ(line.back().x, line.front().x);
    EXPECT_EQ(line.back().y, line.front().y);
    // Edge crossings half way, half-diagonal crossings two thirds of the way to the centres.
    std::set<Point> expected{{1.5, 2}, {2.5, 2}, {2, 1.5}, {2, 2.5}};
    for (double sx : {-1.0, 1.0}) {
        for (double sy : {-1.0, 1.0}) expected.insert({2 + sx / 3, 2 + sy / 3});
    }
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        auto near = std::find_if(expected.begin(), expected.end(), [&](const Point& p) {
            return std::fabs(p.x - line[k].x) < 1e-6 && std::fabs(p.y - line[k].y) < 1e-6;
        });
        ASSERT_NE(near, expected.end()) << line[k].x << " " << line[k].y;
        expected.erase(near);
    }
    EXPECT_TRUE(expected.empty());
}

TEST_F(TracerTest, AHighPeakCrossesThreeHalfDiagonalsInEveryCell) {
    grid(5, 5, 0, 0, 1, 1, [](float, float) { return 0.0f; });
    set(3, 3, 100.0f);
    auto lines = trace(5.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 17u);
}

TEST_F(TracerTest, AGridAtTheLevelDrawsNothing) {
    grid(6, 4, 0, 0, 1, 1, [](float, float) { return 2.0f; });
    EXPECT_TRUE(trace(2.0f).empty());
}

TEST_F(TracerTest, ALowPitNextToTheRightEdgeIsFoundInside) {
    grid(6, 5, 0, 0, 1, 1, [](float, float) { return 9.0f; });
    set(5, 3, 0.0f);
    auto lines = trace(4.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front().x, lines[0].back().x);
    EXPECT_EQ(lines[0].front().y, lines[0].back().y);
}

TEST_F(TracerTest, ARampGivesOneLinePerLevelFromTheBottomToTheTop) {
    grid(11, 7, -5, 10, 1, 2, [](float x, float) { return 3.0f * x; });
    for (float level : {-7.5f, 0.5f, 12.0f}) {
        auto lines = trace(level);
        ASSERT_EQ(lines.size(), 1u) << level;
        const Line& line = lines[0];
        EXPECT_EQ(line.front().y, 10.0);
        EXPECT_EQ(line.back().y, 22.0);
        for (const Point& p : line) EXPECT_NEAR(p.x, level / 3.0, 1e-5);
    }
}

TEST_F(TracerTest, TheCentreValueDecidesAtASaddle) {
    // High corners (1,1) and (2,2), low corners (2,1) and (1,2).
    auto lines = [&](float lowCorner) {
        grid(2, 2, 0, 0, 1, 1, [](float, float) { return 10.0f; });
        set(2, 1, 0.0f);
        set(1, 2, lowCorner);
        return trace(5.0f);
    };
    auto touches = [](const Line& line, Point p) {
        return std::any_of(line.begin(), line.end(), [&](const Point& q) {
            return std::fabs(q.x - p.x) < 1e-6 && std::fabs(q.y - p.y) < 1e-6;
        });
    };
    // Centre 5 is low: the low corners join and each line cuts off a high corner.
    auto low = lines(0.0f);
    ASSERT_EQ(low.size(), 2u);
    for (const Line& line : low) {
        EXPECT_TRUE((touches(line, {0.5, 0}) && touches(line, {0, 0.5})) ||
                    (touches(line, {1, 0.5}) && touches(line, {0.5, 1})));
    }
    // Centre above the level: the high corners join and each line cuts off a low corner.
    auto high = lines(1.0f);
    ASSERT_EQ(high.size(), 2u);
    for (const Line& line : high) {
        EXPECT_TRUE((touches(line, {0.5, 0}) && touches(line, {1, 0.5})) ||
                    (touches(line, {0, 5.0 / 9.0}) && touches(line, {4.0 / 9.0, 1})));
    }
}

TEST_F(TracerTest, ANodeAtTheLevelIsLowAndTheLinePassesThroughIt) {
    grid(3, 3, 0, 0, 1, 1, [](float x, float) { return x; });
    auto lines = trace(1.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front().x, 1.0);
    EXPECT_EQ(lines[0].front().y, 0.0);
}

// The head of a lone well, h = Q / (2 pi T) ln(r / R) + h0: each level is the circle of the
// radius r = R exp((level - h0) 2 pi T / Q).
TEST_F(TracerTest, TheCirclesRoundALoneWellLieAtTheirRadii) {
    constexpr double q = 500.0, t = 25.0, bigR = 1000.0, h0 = 20.0;
    auto head = [=](float x, float y) {
        double r = std::hypot(double{x} + 0.37, double{y} - 0.21);
        return static_cast<float>(q / (2 * M_PI * t) * std::log(r / bigR) + h0);
    };
    const float h = 2.0f;
    grid(101, 101, -100, -100, h, h, head);
    for (float level : {9.0f, 10.0f, 11.0f}) {
        double radius = bigR * std::exp((level - h0) * 2 * M_PI * t / q);
        auto lines = trace(level);
        ASSERT_EQ(lines.size(), 1u) << level;
        const Line& line = lines[0];
        EXPECT_EQ(line.front().x, line.back().x);
        EXPECT_EQ(line.front().y, line.back().y);
        EXPECT_GT(line.size(), 2 * M_PI * radius / h);
        // Linear interpolation of ln r over a segment of length h misses by at most h^2 / (8 r).
        double tolerance = h * h / (8 * radius) + 1e-4 * radius;
        for (const Point& p : line) {
            EXPECT_NEAR(std::hypot(p.x + 0.37, p.y - 0.21), radius, tolerance) << level;
        }
    }
}

TEST_F(TracerTest, TheMarksCoverTheLargestGrid) {
    grid(kGridSide, kGridSide, -884, -884, 1, 1, [](float x, float y) { return std::hypot(x, y); });
    auto lines = trace(800.5f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(marks_.size(), (std::size_t{kGridSide} * kGridSide - 1) / 31 + 1);
    EXPECT_GT(marks_.size(), 35006u);
}

TEST(MarkBitsTest, TestAndSetKeepTheWordNonNegative) {
    EXPECT_TRUE(isTrue(lfbittest(5, 0)));
    EXPECT_TRUE(isTrue(lfbittest(5, 2)));
    EXPECT_FALSE(isTrue(lfbittest(5, 1)));
    std::int32_t word = 5;
    EXPECT_FALSE(isTrue(bitset(word, 1)));
    EXPECT_EQ(word, 7);
    EXPECT_TRUE(isTrue(bitset(word, 1)));
    EXPECT_EQ(word, 7);
    word = 0;
    for (std::int32_t k = 0; k <= 30; ++k) bitset(word, k);
    EXPECT_EQ(word, 0x7FFFFFFF);
}

}  // namespace
}  // namespace zyfon
