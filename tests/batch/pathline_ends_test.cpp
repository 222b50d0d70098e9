// Where the pathlines of WGENERATE end, read from the driver's draw log as the README shows, and
// the capture zones the README's commands outline from it.
//
// Without regional flow (the 10-year zone of examples/isochrone.dat) the flow is radial: the pore
// velocity at r is Q / (2 pi r n H), so that a particle that leaves r0 reaches r after the time
// pi n H (r^2 - r0^2) / Q, and the lines stopped after T end on the circle of radius
// sqrt(r0^2 + Q T / (pi n H)). The area of the polygon of the N end points is (N / 2) R^2
// sin(2 pi / N).
//
// In any steady flow of a confined layer of one thickness H and porosity n, without recharge or
// leakage, the water that reaches the well within T fills the zone: its area is Q T / (n H), the
// water balance, whatever the regional flow (the zone traced from a ring round the well, all of
// whose water goes to the well, is what flows in through the ring in T).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "batch_process.h"
#include "run_output.h"

namespace zyfon::batch {
namespace {

// The last point of each pathline of the draw log.
std::vector<PathPoint> endsOf(const std::string& log) {
    std::vector<PathPoint> ends;
    for (const std::vector<PathPoint>& path : pathlinesOf(log)) ends.push_back(path.back());
    return ends;
}

// The area of the polygon of the points, in their order.
double area(const std::vector<PathPoint>& points) {
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PathPoint& a = points[i];
        const PathPoint& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

std::string readmeText() {
    std::ifstream readme(std::string(ZYFON_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    return text.str();
}

::testing::AssertionResult readmeQuotes(const std::string& text) {
    if (readmeText().find(text) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "README.md does not say \"" << text << "\"";
}

// The lines of the README's fenced block after the marker line: the commands a modeller types.
std::vector<std::string> readmeBlockAfter(const std::string& marker) {
    std::istringstream in(readmeText());
    std::vector<std::string> block;
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (!found) {
            found = line == marker;
            if (found) std::getline(in, line);  // the fence
            continue;
        }
        if (line == "```") break;
        block.push_back(line);
    }
    EXPECT_TRUE(found) << "no block after " << marker;
    return block;
}

std::string printedLikeAwk(double value) {
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.6g", value);
    return printed;
}

// How many lines of the output say that a pathline stopped at its time.
std::size_t stoppedAtTheTime(const std::string& output) {
    std::size_t stopped = 0;
    for (const std::string& line : linesOf(output)) {
        stopped += line == "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE";
    }
    return stopped;
}

class PathlineEnds : public BatchProcessTest {
  protected:
    // The README's commands after the driver run with the draw log: each succeeds; the output of
    // the last.
    std::string readmeCommandsAfter(const std::string& example) {
        const std::vector<std::string> commands =
            readmeBlockAfter("<!-- shell after --draw-log=paths.txt examples/" + example + " -->");
        EXPECT_FALSE(commands.empty());
        std::string output;
        for (const std::string& command : commands) {
            const BatchRun r = shell(command);
            EXPECT_EQ(r.exitCode, 0) << command << "\n" << r.err;
            output = r.out;
        }
        return output;
    }
};

TEST_F(PathlineEnds, TheCaptureZoneOfAWellWithoutRegionalFlowIsItsClosedForm) {
    const double q = 1000, time = 3650, porosity = 0.25, thickness = 10;
    const double start = 0.3 + 1;  // one maximum step outside the screen
    const int lines = 36;
    const BatchRun r = runExamples({"isochrone.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Every line says why it stopped: at the time.
    EXPECT_EQ(stoppedAtTheTime(r.out), static_cast<std::size_t>(lines));

    const BatchRun logged = run("--draw-log=paths.txt examples/isochrone.dat", "");
    ASSERT_EQ(logged.exitCode, 0);
    const std::vector<PathPoint> ends = endsOf(read("paths.txt"));
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(lines));
    const double radius =
        std::sqrt(start * start + q * time / (std::numbers::pi * porosity * thickness));
    // The steps end exactly at the time; the positions are single precision.
    for (const PathPoint& p : ends) EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-5 * radius);
    const double polygon = lines / 2.0 * radius * radius * std::sin(2 * std::numbers::pi / lines);
    const double measured = area(ends);
    EXPECT_NEAR(measured, polygon, 2e-5 * polygon);

    // The README's outline is the end points here, no two lines parting: its commands print
    // their polygon's area, and the README quotes it.
    EXPECT_EQ(readmeCommandsAfter("isochrone.dat"), printedLikeAwk(measured) + "\n");
    EXPECT_TRUE(readmeQuotes("The last command prints " + printedLikeAwk(measured)));
}

// A well in a regional flow strong enough for its 20-year zone to reach the stagnation point
// downstream of it (examples/supplywell.dat): the end points lie upstream, and only the outline
// that follows the lines where they part round the zone holds its area. Along the axis between
// the well and the stagnation point s = Q / (2 pi q0) the water flows to the well at
// (Q / (2 pi x) - q0) / (n H); from x it reaches the ring r0 after
//     t(x) = (n H / q0) (r0 - x + s ln((s - r0) / (s - x))).
TEST_F(PathlineEnds, TheCaptureZoneInAStrongRegionalFlowIsTheRegionItsLinesSweep) {
    const double q = 250, q0 = 0.75, time = 7300, porosity = 0.3, thickness = 15;
    const double start = 0.15 + 4;  // one maximum step outside the screen
    const int lines = 360;
    const double stagnation = q / (2 * std::numbers::pi * q0);
    const auto fromAxis = [&](double x) {
        return porosity * thickness / q0 *
               (start - x + stagnation * std::log((stagnation - start) / (stagnation - x)));
    };
    ASSERT_LT(fromAxis(0.999 * stagnation), time);  // the zone reaches the stagnation point

    std::filesystem::copy(test::examplesDirectory(), dir() / "examples");
    const BatchRun r = run("--draw-log=paths.txt examples/supplywell.dat", "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(stoppedAtTheTime(r.out), static_cast<std::size_t>(lines));

    const double exact = q * time / (porosity * thickness);
    const std::string printed = readmeCommandsAfter("supplywell.dat");
    const double outlined = std::stod(printed);
    EXPECT_NEAR(outlined, exact, 0.01 * exact);
    // The outline reaches round the stagnation point, beyond which no water comes to the well.
    double furthest = -1e30;
    for (const std::string& line : linesOf(read("zone.txt"))) {
        furthest = std::max(furthest, std::stod(line));
    }
    EXPECT_GT(furthest, 0.99 * stagnation);
    EXPECT_LT(furthest, 1.01 * stagnation);
    // The polygon of the end points alone misses the well and most of the zone.
    const double ends = area(endsOf(read("paths.txt")));
    EXPECT_LT(ends, 0.5 * exact);

    // The README quotes both as its commands print them.
    EXPECT_TRUE(readmeQuotes("The last command prints " + printedLikeAwk(outlined)));
    char endsArea[32];
    std::snprintf(endsArea, sizeof endsArea, "%.2E", ends);
    EXPECT_TRUE(readmeQuotes("encloses " + std::string(endsArea) + " of the zone"));
}

}  // namespace
}  // namespace zyfon::batch
