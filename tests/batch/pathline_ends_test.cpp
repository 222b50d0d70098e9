// Where the pathlines of WGENERATE end, read from the driver's draw log as the README shows, for
// the 10-year capture zone of a well without regional flow. Its flow is radial: the pore velocity
// at r is Q / (2 pi r n H), so that a particle that leaves r0 reaches r after the time
// pi n H (r^2 - r0^2) / Q, and the lines stopped after T end on the circle of radius
// sqrt(r0^2 + Q T / (pi n H)). The area of the polygon of the N end points is (N / 2) R^2
// sin(2 pi / N).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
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

using PathlineEnds = BatchProcessTest;

TEST_F(PathlineEnds, TheCaptureZoneOfAWellWithoutRegionalFlowIsItsClosedForm) {
    const double q = 1000, time = 3650, porosity = 0.25, thickness = 10;
    const double start = 0.3 + 1;  // one maximum step outside the screen
    const int lines = 36;
    const BatchRun r = runExamples({"isochrone.dat"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Every line says why it stopped: at the time.
    std::size_t stopped = 0;
    for (const std::string& line : linesOf(r.out)) {
        stopped += line == "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE";
    }
    EXPECT_EQ(stopped, static_cast<std::size_t>(lines));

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

    // The README quotes the area as the awk it shows prints it.
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.6g", measured);
    std::ifstream readme(std::string(ZYFON_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    EXPECT_THAT(text.str(),
                ::testing::HasSubstr("The last command prints " + std::string(printed)));
}

}  // namespace
}  // namespace zyfon::batch
