// A solved model from a command file, end to end: a well in uniform flow gridded (every node
// against the closed form and against point evaluation), contoured through the drawing calls,
// exported as Surfer and ArcInfo grids that GDAL reads, saved and read back as a grid file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/commands/model_modules.h"
#include "engine/files/defaultgrid.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/polygon_store.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;

// The model of well_uniform.dat: T = k H = 200, uniform flow Q0 = 0.5 in +x, a well of discharge
// Q = 300 at the origin with radius 0.3, reference head 50 at (800, 0). In the confined aquifer
// h = h_ref + (Q / (2 pi) ln(r / r_ref) - Q0 (x - x_ref)) / T.
constexpr double kT = 200.0, kQ0 = 0.5, kQ = 300.0, kRadius = 0.3, kHref = 50.0;
double closedForm(double x, double y) {
    double r = std::max(std::hypot(x, y), kRadius);
    return kHref + (kQ / (2 * M_PI) * std::log(r / 800.0) - kQ0 * (x - 800.0)) / kT;
}

std::string solvedModelGdal(const std::string& command) {
    EXPECT_EQ(std::system((command + " > gdal.out 2>&1").c_str()), 0) << command;
    std::ifstream in("gdal.out");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SolvedModelTest : public test::OutputTest {
  protected:
    void SetUp() override {
        test::OutputTest::SetUp();
        mnresetall();
        clear();
        result_ = session().runFile(std::string(ZYFON_TEST_DATA_DIR) + "/well_uniform.dat");
        ASSERT_FALSE(result_.fatalStop) << result_.fatalText;
    }
    static float value(std::int32_t i, std::int32_t j) {
        return storage()[static_cast<std::size_t>((j - 1) * Grid.NX + i - 1)];
    }
    // The points of the contour lines drawn since the last clear.
    static std::vector<std::vector<double>> contourPoints() {
        std::vector<std::vector<double>> points;
        bool inside = false;
        for (const auto& call : batch::headless().drawLog().calls()) {
            if (call.name == "BEGINGUICONTOURS") inside = true;
            if (call.name == "ENDGUICONTOURS") inside = false;
            if (inside && (call.name == "MOVEGUIPEN" || call.name == "DRAWGUILINE")) {
                points.push_back(call.values);
            }
        }
        return points;
    }
    batch::RunResult result_;
};

TEST_F(SolvedModelTest, TheHeadGridIsThiemPlusUniformFlowAtEveryNode) {
    ASSERT_EQ(Grid.NX, 51);
    ASSERT_EQ(Grid.NY, 41);
    EXPECT_EQ(Grid.DX, 20.0f);
    EXPECT_EQ(Grid.DY, 20.0f);
    for (std::int32_t j = 1; j <= Grid.NY; ++j) {
        for (std::int32_t i = 1; i <= Grid.NX; ++i) {
            float x = Grid.X[static_cast<std::size_t>(i - 1)];
            float y = Grid.Y[static_cast<std::size_t>(j - 1)];
            // Single-precision sums of values near 50.
            ASSERT_NEAR(value(i, j), closedForm(x, y), 2e-4) << x << " " << y;
            ASSERT_EQ(value(i, j), mngridhead({x, y})) << x << " " << y;
        }
    }
    EXPECT_NEAR(Grid.ZMAX, closedForm(-500, -400), 2e-4);
    EXPECT_NEAR(Grid.ZMIN, closedForm(0, 0), 2e-4);
}

TEST_F(SolvedModelTest, EveryContourPointLiesOnItsLevel) {
    // The plot's levels: 12 default levels rounded to two digits.
    std::vector<float> levels;
    for (float level = ContourLevels.CLSTART; level <= Grid.ZMAX; level += ContourLevels.CLINC) {
        levels.push_back(level);
    }
    ASSERT_GE(levels.size(), 10u);
    bool inside = false;
    std::size_t points = 0;
    for (const auto& call : batch::headless().drawLog().calls()) {
        if (call.name == "BEGINGUICONTOURS") inside = true;
        if (call.name == "ENDGUICONTOURS") inside = false;
        if (!inside || (call.name != "MOVEGUIPEN" && call.name != "DRAWGUILINE")) continue;
        double x = call.values[0];
        double y = call.values[1];
        double r = std::hypot(x, y);
        // Next to the well's node the head is singular; two cells away linear interpolation over
        // a segment of 20 misses by at most 20^2 / 8 times the curvature of the head, which is
        // Q / (2 pi T) / r^2 at worst one cell closer to the well.
        if (r < 40.0) continue;
        double curvature = kQ / (2 * M_PI * kT) / ((r - 20.0) * (r - 20.0));
        double h = closedForm(x, y);
        double miss = 1e9;
        for (float level : levels) miss = std::min(miss, std::fabs(h - level));
        EXPECT_LE(miss, 20.0 * 20.0 / 8 * curvature + 2e-4) << x << " " << y;
        ++points;
    }
    EXPECT_GT(points, 500u);
    EXPECT_EQ(test::drawCalls("BEGINGUICONTOURS").size(), 1u);
}

TEST_F(SolvedModelTest, TheGridOutlivesASolveThatSharesItsStorage) {
    const auto drawn = contourPoints();
    ASSERT_GT(drawn.size(), 500u);
    // Measured heads in a polygon: each solve of them works in the storage the grid values live
    // in.
    const std::vector<Complex> field{{-300, -300}, {300, -300}, {300, 300}, {-300, 300}};
    const std::string key = "field";
    const std::vector<std::int32_t> codes(key.begin(), key.end());
    ASSERT_TRUE(isTrue(bnputpolygon(field, 4, codes, static_cast<int>(codes.size()))));
    bnrecompute();
    auto solveMeasuredHeads = [this] {
        run({"aquifer", "poly field", "mhead", "100 100 48.5", "-100 50 48.7", "return"});
        bool overwritten = false;
        for (std::int32_t k = 1; k <= Grid.NX; ++k) {
            overwritten =
                overwritten || std::fabs(value(k, 1) - closedForm(Grid.X[k - 1], -400)) > 1;
        }
        ASSERT_TRUE(overwritten) << "the solve left the storage as it was";
        clear();
    };

    solveMeasuredHeads();
    run({"plot", "d 12"});
    EXPECT_EQ(contourPoints(), drawn);

    // The front end's plot dialog with the same 12 default levels.
    solveMeasuredHeads();
    std::int32_t count = 12;
    std::int32_t status = 0;
    float start = 0.0f, increment = 0.0f, end = 0.0f;
    mncontourwork(kTrue, count, start, increment, end, status, 0);
    EXPECT_EQ(contourPoints(), drawn);

    solveMeasuredHeads();
    run({"save", "g", "after.bin"});
    std::fill(storage().begin(), storage().begin() + 51 * 41, 0.0f);
    run({"read", "g", "after.bin"});
    for (std::int32_t j = 1; j <= Grid.NY; ++j) {
        for (std::int32_t i = 1; i <= Grid.NX; ++i) {
            ASSERT_NEAR(value(i, j), closedForm(Grid.X[i - 1], Grid.Y[j - 1]), 2e-4)
                << i << " " << j;
        }
    }
}

TEST_F(SolvedModelTest, GdalReadsTheExportedGrids) {
    std::string surfer = solvedModelGdal("gdalinfo -stats heads.grd");
    EXPECT_THAT(surfer, HasSubstr("Size is 51, 41"));
    EXPECT_THAT(surfer, HasSubstr("Origin = (-510.000000000000000,410.000000000000000)"));
    EXPECT_THAT(surfer, HasSubstr("Pixel Size = (20.000000000000000,-20.000000000000000)"));
    std::string arcinfo = solvedModelGdal("gdalinfo -stats heads.asc");
    EXPECT_THAT(arcinfo, HasSubstr("Size is 51, 41"));
    EXPECT_THAT(arcinfo, HasSubstr("Origin = (-510.000000000000000,410.000000000000000)"));
    for (const std::string& file : {std::string("heads.grd"), std::string("heads.asc")}) {
        // The pixel of the well (column 25, row 20 from the top) and a corner.
        double well = std::stod(solvedModelGdal("gdallocationinfo -valonly " + file + " 25 20"));
        EXPECT_NEAR(well, closedForm(0, 0), 1e-4) << file;
        double corner = std::stod(solvedModelGdal("gdallocationinfo -valonly " + file + " 0 40"));
        EXPECT_NEAR(corner, closedForm(-500, -400), 1e-4) << file;
    }
}

TEST_F(SolvedModelTest, TheSavedGridReadsBackExactly) {
    std::vector<float> saved(storage().begin(), storage().begin() + 51 * 41);
    std::fill(storage().begin(), storage().begin() + 51 * 41, 0.0f);
    grcleargrid();
    auto result = run({"read", "g", "heads.bin"});
    EXPECT_THAT(result.text, HasSubstr("GRIDFILE HAS BEEN READ\n"));
    ASSERT_EQ(Grid.NX, 51);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), storage().begin()));
}

TEST_F(SolvedModelTest, GridWithANumberComputesWithoutTheMenu) {
    auto result = run({"grid 10", "xyz"});
    EXPECT_THAT(result.text, ::testing::Not(HasSubstr("Module=GRID")));
    EXPECT_THAT(result.text, HasSubstr("+++ILLEGAL COMMAND IN MAIN+++"));
    EXPECT_EQ(Grid.NX, 11);
    EXPECT_EQ(Grid.NY, 9);
    EXPECT_EQ(batch::headless().gridSize, 10);
    EXPECT_NEAR(storage()[0], closedForm(-500, -400), 2e-4);
}

}  // namespace
}  // namespace zyfon
