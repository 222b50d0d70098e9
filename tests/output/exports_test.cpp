// Grid text exports: the listing, the Surfer and ArcInfo grids as GDAL reads them (extent, size,
// orientation and values), their headers after a change of the window, the row spacing of the
// ArcInfo header, refused grids and failed writes.
#include "engine/output/exports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command/unitio.h"
#include "engine/draw/window.h"
#include "engine/output/gridcompute.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Computes a linear field on a grid, sends it through three text writers and checks the files line
// by line and, for Surfer and ArcInfo, through the GDAL command line tools. compute() has to come
// before write(): it leaves the values in storage() and the lattice in the shared Grid record, and
// both the writers and the expected values draw on these. Some tests change Grid or the window
// between the two steps to see which of them the header follows. The last tests cover refused
// grids and writes cut short by a file size limit.
constexpr std::int32_t kUnit = 63;

// The coefficients are binary fractions, so the expected values can be worked out by hand without
// rounding: (200, -200) gives 50 + 25 + 100 = 175. The slopes differ in size and sign, so a
// flipped or transposed grid shows in the values.
float field(ComplexF p) {
    return 0.25f * p.real() - 0.125f * p.imag() + 100.0f;
}

// A newline at the end of the content adds no empty last entry, so the tests can compare line
// counts exactly.
std::vector<std::string> linesOf(const std::string& content) {
    std::vector<std::string> lines;
    std::istringstream in(content);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a GDAL tool prints for the file.
std::string gdal(const std::string& command) {
    std::string output = "gdal.out";
    // Error text is captured along with normal output, and each call overwrites the same file. A
    // nonzero exit code fails the test without stopping it, so the caller still gets what was
    // printed.
    EXPECT_EQ(std::system((command + " > " + output + " 2>&1").c_str()), 0) << command;
    std::ifstream in(output);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Column and row count from 0 at the top left corner of the image, while value() counts from 1 at
// the bottom left. std::stod throws if the tool prints no number.
double pixel(const std::string& file, int column, int row) {
    return std::stod(gdal("gdallocationinfo -valonly " + file + " " + std::to_string(column) + " " +
                          std::to_string(row)));
}

class ExportTest : public test::OutputTest {
  protected:
    // The grid of the field over the window with the number of increments.
    void compute(float x1, float y1, float x2, float y2, std::int32_t increments) {
        grputwindow(x1, y1, x2, y2);
        // grsetup takes the number of points across, one more than the increments, and derives the
        // rows from it.
        Grid.NX = increments + 1;
        std::int32_t nxout = 0;
        grsetup(storage(), nxout, kGridSide);
        // grfill adds to what is stored, so it has to follow grsetup, and grminmax has to follow
        // both to find the extremes of the finished values.
        grfill(storage(), nxout, field);
        grminmax(storage(), nxout);
        clear();
    }
    std::string write(std::int32_t (*writer)(std::span<const float>, std::int32_t, std::int32_t),
                      const std::string& name, std::int32_t expected = 0) {
        EXPECT_EQ(unitio::open(kUnit, name, unitio::Status::Unknown, unitio::Form::Formatted),
                  unitio::kOk);
        EXPECT_EQ(writer(storage(), Grid.NX, kUnit), expected);
        // The unit is closed before the file is read back, so that the content compared is
        // complete.
        unitio::close(kUnit);
        return readFile(name);
    }
    static float value(std::int32_t i, std::int32_t j) {
        // Rows lie one after another from the bottom, NX values each. With NX = 31, node (8, 8) is
        // at index 7 * 31 + 7 = 224.
        return storage()[static_cast<std::size_t>((j - 1) * Grid.NX + i - 1)];
    }
};

TEST_F(ExportTest, TheDefaultGridAsASurferGrid) {
    compute(-200, -200, 200, 200, 20);
    auto lines = linesOf(write(grwritesurfer, "default.grd"));
    // Five header lines, then 21 rows of 21 values at five to a line: four full lines and one with
    // the single value left over.
    ASSERT_EQ(lines.size(), 5u + 21 * 5);
    EXPECT_EQ(lines[0], "DSAA");
    EXPECT_EQ(lines[1], " 21  21");
    EXPECT_EQ(lines[2], " -2.00000E+02  2.00000E+02");
    EXPECT_EQ(lines[3], " -2.00000E+02  2.00000E+02");
    EXPECT_EQ(lines[9], "  1.75000E+02");  // the 21st value of the bottom row on its own line
    // A full line is five values of 13 characters each.
    EXPECT_EQ(lines[10].size(), 65u);
}

TEST_F(ExportTest, GdalReadsTheSurferGridWithItsExtentAndValues) {
    compute(0, 0, 300, 100, 30);
    write(grwritesurfer, "heads.grd");
    std::string info = gdal("gdalinfo -stats heads.grd");
    EXPECT_THAT(info, HasSubstr("Size is 31, 11"));
    // GDAL places the nodes at the pixel centres: half a cell (5) round the grid.
    EXPECT_THAT(info, HasSubstr("Origin = (-5.000000000000000,105.000000000000000)"));
    EXPECT_THAT(info, HasSubstr("Pixel Size = (10.000000000000000,-10.000000000000000)"));
    // The field is lowest at (0, 100), 100 - 12.5 = 87.5, and highest at (300, 0), 100 + 75 = 175.
    EXPECT_THAT(info, HasSubstr("Minimum=87.500, Maximum=175.000"));
    // Row 0 of the image is the top row (y = 100), column 0 the left one.
    EXPECT_NEAR(pixel("heads.grd", 0, 0), field({0.0f, 100.0f}), 1e-4);
    EXPECT_NEAR(pixel("heads.grd", 30, 10), field({300.0f, 0.0f}), 1e-4);
    // Row 3 from the top of 11 rows is row 11 - 3 = 8 from the bottom, and column 7 counted from 0
    // is column 8.
    EXPECT_NEAR(pixel("heads.grd", 7, 3), value(8, 8), 1e-4);
}

TEST_F(ExportTest, GdalReadsTheArcInfoGridWithItsExtentAndValues) {
    compute(0, 0, 100, 60, 10);
    std::string content = write(grwritearcinfo, "heads.asc");
    auto lines = linesOf(content);
    EXPECT_EQ(lines[0], "ncols     11");
    EXPECT_EQ(lines[1], "nrows      7");
    // Square cells of 10 give 60 / 10 + 1 = 7 rows.
    EXPECT_EQ(lines[2], "xllcorner  -5.00000E+00");
    // The corner is that of the outer cell, half a cell of 10 left of the first node at 0.
    EXPECT_EQ(lines[3], "yllcorner  -5.00000E+00");
    EXPECT_EQ(lines[4], "cellsize   1.00000E+01");
    EXPECT_EQ(lines[5], "nodata_value  -9999");
    std::string info = gdal("gdalinfo -stats heads.asc");
    EXPECT_THAT(info, HasSubstr("Size is 11, 7"));
    EXPECT_THAT(info, HasSubstr("Origin = (-5.000000000000000,65.000000000000000)"));
    EXPECT_THAT(info, HasSubstr("Pixel Size = (10.000000000000000,-10.000000000000000)"));
    EXPECT_NEAR(pixel("heads.asc", 0, 0), field({0.0f, 60.0f}), 1e-4);
    EXPECT_NEAR(pixel("heads.asc", 10, 6), field({100.0f, 0.0f}), 1e-4);
    EXPECT_NEAR(pixel("heads.asc", 4, 2), value(5, 5), 1e-4);
}

TEST_F(ExportTest, RowsOfAnotherSpacingKeepTheirPlaceInTheArcInfoHeader) {
    // 11 columns 10 apart and rows 9 apart, as a grid file can hold them.
    compute(0, 0, 100, 45, 10);
    // Only the lattice description is replaced, since no value is compared here. Six rows 9 apart
    // end at y = 45, and half a row beyond that is the top edge GDAL reports, 49.5.
    Grid.NY = 6;
    Grid.DY = 9.0f;
    Grid.GY2 = 45.0f;
    std::string content = write(grwritearcinfo, "rows.asc");
    auto lines = linesOf(content);
    EXPECT_EQ(lines[3], "yllcorner  -4.50000E+00");
    // With unequal spacings dx and dy take the place of the single cellsize line, and the lower
    // corner uses half the row spacing, 4.5.
    EXPECT_EQ(lines[4], "dx   1.00000E+01");
    EXPECT_EQ(lines[5], "dy   9.00000E+00");
    std::string info = gdal("gdalinfo rows.asc");
    EXPECT_THAT(info, HasSubstr("Origin = (-5.000000000000000,49.500000000000000)"));
    EXPECT_THAT(info, HasSubstr("Pixel Size = (10.000000000000000,-9.000000000000000)"));
}

TEST_F(ExportTest, TheHeadersDescribeTheGridNotTheCurrentWindow) {
    compute(0, 0, 100, 60, 10);
    // The window moves after the grid was computed. A header built from the window would show
    // -1000 and 1000 instead of the grid's own bounds.
    grputwindow(-1000, -1000, 1000, 1000);
    auto surfer = linesOf(write(grwritesurfer, "moved.grd"));
    EXPECT_EQ(surfer[2], "  0.00000E+00  1.00000E+02");
    EXPECT_EQ(surfer[3], "  0.00000E+00  6.00000E+01");
    auto arcinfo = linesOf(write(grwritearcinfo, "moved.asc"));
    EXPECT_EQ(arcinfo[2], "xllcorner  -5.00000E+00");
    EXPECT_EQ(arcinfo[4], "cellsize   1.00000E+01");
}

TEST_F(ExportTest, TheListingHasOneLinePerNodeColumnsFirst) {
    compute(0, 0, 20, 10, 2);
    auto lines = linesOf(write(grwriteascii, "list.txt"));
    ASSERT_EQ(lines.size(), 3u * 2);
    EXPECT_EQ(lines[0], "  0.00000E+00  0.00000E+00  1.00000E+02");
    // The second line keeps x and moves up in y, unlike the storage order, where x runs fastest:
    // (0, 10) gives 100 - 1.25 = 98.75.
    EXPECT_EQ(lines[1], "  0.00000E+00  1.00000E+01  9.87500E+01");
    EXPECT_EQ(lines[2], "  1.00000E+01  0.00000E+00  1.02500E+02");
}

TEST_F(ExportTest, ALargeCountWidensTheSurferHeader) {
    compute(0, 0, 1768, 1, 1768);
    auto lines = linesOf(write(grwritesurfer, "wide.grd"));
    // The column count normally takes three characters, as in the 21 by 21 grid; 1769 needs four,
    // and the row count keeps its four behind it.
    EXPECT_EQ(lines[1], "1769   2");
}

TEST_F(ExportTest, AnArcInfoGridNeedsTwoColumnsAndAGrid) {
    compute(0, 0, 100, 60, 10);
    EXPECT_TRUE(isTrue(lfgrarcinfowritable()));
    EXPECT_TRUE(errorLines().empty());
    Grid.NX = 1;
    EXPECT_FALSE(isTrue(lfgrarcinfowritable()));
    EXPECT_THAT(errorLines(), ::testing::ElementsAre("+++ERROR - ONLY ONE GRID COLUMN+++"));
    grcleargrid();
    // Drops the first message, because ElementsAre accepts exactly one line in the next check.
    clear();
    EXPECT_FALSE(isTrue(lfgrarcinfowritable()));
    EXPECT_THAT(errorLines(), ::testing::ElementsAre("+++ MISSING GRID PARAMETERS +++"));
}

TEST_F(ExportTest, AFailedWriteIsReported) {
    compute(0, 0, 100, 60, 10);
    // The 77 values of this grid take more than 1000 bytes in the Surfer format: seven rows of 11
    // values at 13 characters are 1001 bytes before any line ends or header.
    test::FileSizeLimit limit(1000);
    for (auto writer : {grwritesurfer, grwritearcinfo, grwriteascii}) {
        ASSERT_EQ(unitio::open(kUnit, "big.txt", unitio::Status::Unknown, unitio::Form::Formatted),
                  unitio::kOk);
        EXPECT_NE(writer(storage(), Grid.NX, kUnit), 0);
        unitio::close(kUnit);
        // These writers go straight to the file, so a cut-off part may remain, but never more than
        // the limit.
        EXPECT_LE(std::filesystem::file_size("big.txt"), 1000u);
    }
    // The same failure through the menu has to reach the user as a message with the file name.
    auto result = run({"grid", "swri", "grid", "big.grd", "retu", "retu"});
    EXPECT_THAT(result.text, HasSubstr("+++ERROR     5 IN WRITING FILE big.grd"));
}

TEST_F(ExportTest, AFailedLayoutWriteIsReported) {
    // The element families write their layout records line by line; a failure on any of them is
    // reported once the file is done.
    std::vector<std::string> lines = {"well", "give"};
    for (int i = 0; i < 60; ++i) lines.push_back(std::to_string(10 * i) + " 0 100 0.3");
    lines.emplace_back("retu");
    // The wells are entered before the limit is set, so that only the layout write meets it.
    run(lines);
    test::FileSizeLimit limit(1000);
    auto result = run({"grid", "swri", "layo", "big.lay", "retu", "retu"});
    EXPECT_THAT(result.text, HasSubstr("IN WRITING FILE big.lay"));
    // Written by way of a temporary, the file that failed is not made.
    EXPECT_FALSE(std::filesystem::exists("big.lay"));
}

}  // namespace
}  // namespace zyfon
