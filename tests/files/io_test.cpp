// The IO command's grid paths as typed: grid files saved and read back, difference grids, the
// refusals, damaged files and the unit pool.
#include "engine/files/io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/command/match.h"
#include "engine/commands/gridmenu.h"
#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "engine/output/gridcompute.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

float bowl(ComplexF p) {
    return 0.01f * (p.real() * p.real() + p.imag() * p.imag());
}
// Unlike bowl, this changes when x and y are swapped: (20, 30) gives -20 but (30, 20) gives -5.
float tilt(ComplexF p) {
    return 0.5f * p.real() - p.imag();
}

class IoTest : public test::OutputTest {
  protected:
    void SetUp() override {
        test::OutputTest::SetUp();
        readyLayerOne();
    }
    // Computes f into the shared storage as if the line had been typed: matchsplit splits
    // Match.ALINE, and f takes the first caller slot. The window is no argument, so grputwindow
    // must come first. A failed ASSERT_TRUE here returns from this helper only; the calling test
    // goes on.
    static void compute(GridValueFn f, const std::string& line = "grid 10") {
        std::array<GridValueFn, kCallerGridFunctions> caller{};
        caller[0] = f;
        Match.ALINE.assign(line);
        matchsplit();
        std::int32_t nxout = 0;
        ASSERT_TRUE(grcompute(storage(), nxout, kGridSide, grfunctions(caller)));
        clear();
    }
    // Node numbers start at 1 and i runs fastest. With NX = 11, value(11, 6) reads index 5 * 11 +
    // 11 - 1 = 65, the last of 66 values. The stride is the current Grid.NX, so the same i and j
    // pick another slot once the grid's size changes.
    static float value(std::int32_t i, std::int32_t j) {
        return storage()[static_cast<std::size_t>((j - 1) * Grid.NX + i - 1)];
    }
};

TEST_F(IoTest, AGridSavedAndReadBackFromCommandLines) {
    grputwindow(0, 0, 100, 50);
    grsettitle("BOWL");
    compute(bowl);
    auto result = run({"save", "g", "bowl.grd"});
    EXPECT_THAT(result.text, HasSubstr("GRIDFILE HAS BEEN WRITTEN\nPROJECT:  BOWL\n"));
    const float corner = value(11, 6);

    // Another window, size and function replace the saved grid, so the checks below pass only if
    // the read restores them.
    grputwindow(-7, -7, 7, 7);
    compute(tilt, "grid 4");
    std::size_t announced = test::events("GUIGRIDCHANGED").size();
    result = run({"read", "g", "bowl.grd"});
    EXPECT_THAT(result.text,
                HasSubstr("GRID OF HEADS; SIZE  10\nGRIDFILE HAS BEEN READ\nPROJECT:  BOWL\n"));
    EXPECT_EQ(Grid.NX, 11);
    EXPECT_EQ(Grid.NY, 6);
    EXPECT_EQ(Grid.X2, 100.0f);
    EXPECT_EQ(value(11, 6), corner);
    EXPECT_EQ(corner, bowl({100.0f, 50.0f}));
    EXPECT_EQ(test::events("GUIGRIDCHANGED").size(), announced + 1);
    // The default grid file follows the grid read.
    std::fill(storage().begin(), storage().begin() + 66, 0.0f);
    // The zeros cover all 11 * 6 = 66 nodes, so the corner's 125 has to come from the file again.
    mngridreaddefault();
    EXPECT_EQ(value(11, 6), corner);
}

TEST_F(IoTest, ADifferenceGridFromCommandLines) {
    grputwindow(0, 0, 100, 50);
    compute(tilt);
    run({"save", "g", "tilt.grd"});
    compute(bowl);
    auto result = run({"read", "d", "tilt.grd"});
    EXPECT_THAT(result.text, HasSubstr("GRIDFILE HAS BEEN SUBTRACTED FROM CURRENT GRID\n"));
    // Node (3, 4) lies at (20, 30) with a spacing of 10. The file is taken from the current grid:
    // 13 - (-20) = 33.
    EXPECT_EQ(value(3, 4), bowl({20.0f, 30.0f}) - tilt({20.0f, 30.0f}));

    // The doubled window still has 11 by 6 nodes, now 20 apart, so the refusal rests on the window
    // and not on the node counts.
    grputwindow(0, 0, 200, 100);
    compute(bowl);
    result = run({"read", "d", "tilt.grd"});
    EXPECT_THAT(result.text, HasSubstr("GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:\n"));
    EXPECT_THAT(result.text, HasSubstr("SUBTRACTION OF GRIDFILES ABANDONED\n"));
    EXPECT_EQ(value(3, 4), bowl({40.0f, 60.0f}));
}

TEST_F(IoTest, AnswersThatCannotBeCarriedOut) {
    // The illegal x leaves the menu open, and d then answers the repeated question.
    auto result = run({"save", "x", "d"});
    EXPECT_THAT(result.text,
                HasSubstr("+++ ILLEGAL COMMAND IN IO +++\n<SOLUTION><GRID><BOTH><RETURN>"));
    EXPECT_THAT(result.text, HasSubstr("+++DIFGRID ALLOWED ONLY IN READ+++\n"));

    writeFile("some.lay", "x");
    // The last r leaves the menu, which is asked again after the refusal.
    result = run({"read", "l", "some.lay", "r"});
    EXPECT_THAT(result.text, HasSubstr("+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++\n"
                                       "<SOLUTION><GRID><BOTH><DIFGRID><RETURN>\n"));
    result = run({"read", "p", "some.lay", "r"});
    EXPECT_THAT(result.text, HasSubstr("+++LAYOUT CANNOT BE READ; READ SOLUTION INSTEAD+++\n"));
}

TEST_F(IoTest, ADamagedGridFileIsReportedAndTheQuestionAskedAgain) {
    grputwindow(0, 0, 100, 50);
    compute(bowl);
    run({"save", "g", "bowl.grd"});
    std::string bytes = readFile("bowl.grd");
    writeFile("cut.grd", bytes.substr(0, 100));
    compute(tilt);
    // At node (5, 5), point (40, 40), tilt gives -20 and bowl 32, so a value taken from the file
    // would show.
    const float before = value(5, 5);
    auto result = run({"read", "g", "cut.grd", "r"});
    EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"
                                       "<SOLUTION><GRID><BOTH><DIFGRID><RETURN>\n"));
    EXPECT_EQ(value(5, 5), before);
    EXPECT_EQ(Grid.X2, 100.0f);
}

TEST_F(IoTest, AbandonedNamesAndExistingFiles) {
    grputwindow(0, 0, 100, 50);
    compute(bowl);
    std::vector<std::string> lines;
    // Each round gives up at the file name, so units kept by abandoned saves would add up.
    for (int k = 0; k < 6; ++k) lines.insert(lines.end(), {"save", "g", "r"});
    lines.insert(lines.end(), {"save", "g", "bowl.grd", "save", "g", "bowl.grd", "yes"});
    auto result = run(lines);
    EXPECT_THAT(result.text, Not(HasSubstr("TOO MANY TEMPORARY")));
    EXPECT_THAT(result.text, HasSubstr("ALREADY EXISTS; DELETE?"));
    // One record: a 4-byte length, 25600 bytes of payload and 4 closing bytes.
    EXPECT_EQ(std::filesystem::file_size("bowl.grd"), 25608u);
}

}  // namespace
}  // namespace zyfon
