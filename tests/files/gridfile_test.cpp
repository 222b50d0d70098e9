// The engine grid file: its bytes, the exact round trip, refused damaged files that leave the grid
// as it was, the grid subtraction, the settings and section blocks and the default grid file.
#include "engine/files/gridfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/match.h"
#include "engine/command/unitio.h"
#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::int32_t kUnit = 62;
constexpr std::size_t kRecordFile = 25608;
constexpr std::int32_t kNx = 20;
constexpr std::int32_t kNy = 10;

// A 20 x 10 grid over (0, 0)-(190, 90) with values f(x, y).
template <typename F>
void makeGrid(F f) {
    Grid.NX = kNx;
    Grid.NY = kNy;
    Grid.X1 = Grid.GX1 = 0.0f;
    Grid.Y1 = Grid.GY1 = 0.0f;
    Grid.X2 = Grid.GX2 = 190.0f;
    Grid.Y2 = Grid.GY2 = 90.0f;
    Grid.DX = Grid.DY = 10.0f;
    Grid.SCALE = 1.0f;
    grsettitle("RIVER VALLEY");
    grsetkind(1);
    Grid.reserved45[3] = 4242;  // a reserved word travels with the block
    for (std::int32_t i = 0; i < kNx; ++i) Grid.X[static_cast<std::size_t>(i)] = 10.0f * i;
    for (std::int32_t j = 0; j < kNy; ++j) Grid.Y[static_cast<std::size_t>(j)] = 10.0f * j;
    auto values = test::gridStorage();
    for (std::int32_t j = 0; j < kNy; ++j) {
        for (std::int32_t i = 0; i < kNx; ++i) {
            values[static_cast<std::size_t>(j * kNx + i)] = f(10.0f * i, 10.0f * j);
        }
    }
    Grid.ZMIN = f(0.0f, 0.0f);
    Grid.ZMAX = f(190.0f, 90.0f);
}

float plane(float x, float y) {
    return 0.5f * x + 2.0f * y + 3.0f;
}

// Everything a read may change: the head, the coordinates in use, the settings and the values.
struct Snapshot {
    std::vector<std::int32_t> head, settings;
    std::vector<float> x, y, values;
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot() {
    Snapshot s;
    auto head = grheadwords();
    auto settings = grsettingswords();
    s.head.assign(head.begin(), head.end());
    s.settings.assign(settings.begin(), settings.end());
    s.x.assign(Grid.X.begin(), Grid.X.begin() + 32);
    s.y.assign(Grid.Y.begin(), Grid.Y.begin() + 32);
    auto values = test::gridStorage();
    s.values.assign(values.begin(), values.begin() + 1000);
    return s;
}

class GridFileTest : public test::OutputTest {
  protected:
    void write(const std::string& name, std::int32_t s = kGridSide) {
        ASSERT_EQ(unitio::open(kUnit, name, unitio::Status::Unknown, unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        griobody(storage(), s, kIoWrite, kUnit, error);
        unitio::close(kUnit);
        ASSERT_EQ(error, 0);
    }
    std::int32_t read(const std::string& name, std::int32_t s = kGridSide) {
        EXPECT_EQ(unitio::open(kUnit, name, unitio::Status::Old, unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        griobody(storage(), s, kIoRead, kUnit, error);
        unitio::close(kUnit);
        return error;
    }
    std::int32_t subtract(const std::string& name) {
        EXPECT_EQ(unitio::open(kUnit, name, unitio::Status::Old, unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        grdifgrid(storage(), kGridSide, kUnit, error);
        unitio::close(kUnit);
        return error;
    }
    // One block of a file of its own, written (41) or read (73); the transfer's error.
    static std::int32_t transferBlock(const std::string& name, std::int32_t mode,
                                      void (*block)(std::int32_t, std::int32_t, std::int32_t&)) {
        unitio::open(kUnit, name, mode == kIoWrite ? unitio::Status::Unknown : unitio::Status::Old,
                     unitio::Form::Unformatted);
        std::int32_t error = 0;
        iobegin(mode, kUnit, error);
        block(mode, kUnit, error);
        ioend(mode, kUnit, error);
        unitio::close(kUnit);
        return error;
    }
    // The file with the 4-byte word at payload offset replaced.
    static void patch(const std::string& name, std::size_t offset, std::int32_t word) {
        std::string bytes = readFile(name);
        std::memcpy(bytes.data() + 4 + offset, &word, 4);
        writeFile(name, bytes);
    }
    // The grid files the front end names, as character codes.
    static void frontEndWrite(const std::string& name) {
        const std::vector<std::int32_t> codes(name.begin(), name.end());
        mngridwritefile(codes.data(), static_cast<std::int32_t>(codes.size()));
    }
    static void frontEndRead(const std::string& name) {
        const std::vector<std::int32_t> codes(name.begin(), name.end());
        mngridreadfile(codes.data(), static_cast<std::int32_t>(codes.size()));
    }
    static std::int32_t wordAt(const std::string& bytes, std::size_t offset) {
        std::int32_t word = 0;
        std::memcpy(&word, bytes.data() + 4 + offset, 4);
        return word;
    }
};

TEST_F(GridFileTest, AGridFileHoldsHeadCoordinatesSettingsAndValuesInOrder) {
    makeGrid(plane);
    write("grid.grd");
    const std::string bytes = readFile("grid.grd");
    ASSERT_EQ(bytes.size(), kRecordFile);
    EXPECT_EQ(bytes.substr(4, 16), "RIVER VALLEY    ");
    EXPECT_EQ(wordAt(bytes, 40), kNx);
    EXPECT_EQ(wordAt(bytes, 44), kNy);
    EXPECT_EQ(std::bit_cast<float>(wordAt(bytes, 52 + 4 * 19)), 190.0f);  // X(20)
    EXPECT_EQ(std::bit_cast<float>(wordAt(bytes, 52 + 4 * 29)), 90.0f);   // Y(10)
    const std::size_t settings = 52 + 4 * (kNx + kNy);
    EXPECT_EQ(wordAt(bytes, settings + 4 * 7), kTrue);                          // LHEAD, word 8
    EXPECT_EQ(std::bit_cast<float>(wordAt(bytes, settings + 4 * 26)), 190.0f);  // GX2, word 27
    EXPECT_EQ(wordAt(bytes, settings + 4 * 47), 4242);                          // reserved word 48
    const std::size_t values = 312 + 4 * (kNx + kNy);
    EXPECT_EQ(std::bit_cast<float>(wordAt(bytes, values)), plane(0, 0));
    EXPECT_EQ(std::bit_cast<float>(wordAt(bytes, values + 4 * 21)), plane(10, 10));
    // The payload is 1232 bytes; the rest of the record is zero.
    EXPECT_EQ(values + 4 * 200, 1232u);
    EXPECT_NE(wordAt(bytes, 1228), 0);
    EXPECT_EQ(bytes.substr(4 + 1232, 25600 - 1232), std::string(25600 - 1232, '\0'));
}

TEST_F(GridFileTest, AGridReadBackIsIdenticalAndEstablishesItsWindow) {
    makeGrid(plane);
    write("grid.grd");
    const Snapshot written = snapshot();
    makeGrid([](float x, float y) { return x - y; });
    grsettitle("OTHER");
    Grid.X1 = -5.0f;
    Grid.reserved45[3] = 0;
    grsetkind(2);
    clear();
    EXPECT_EQ(read("grid.grd"), 0);
    EXPECT_EQ(snapshot(), written);
    EXPECT_THAT(text(), HasSubstr("GRID OF HEADS; SIZE  19\n"));
    auto windows = test::drawCalls("SETGUIWINDOW");
    ASSERT_FALSE(windows.empty());
    EXPECT_THAT(windows.back().values, ElementsAre(0.0, 0.0, 190.0, 90.0));
}

struct Damage {
    std::string name;
    std::size_t offset;  // payload offset of the word replaced (or the cut)
    std::int32_t word;
    bool cut;
};

class DamagedGridFileTest : public GridFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedGridFileTest, IsRefusedAndLeavesTheGridAsItWas) {
    makeGrid(plane);
    write("grid.grd");
    const Damage& damage = GetParam();
    if (damage.cut) {
        writeFile("grid.grd", readFile("grid.grd").substr(0, damage.offset));
    } else {
        patch("grid.grd", damage.offset, damage.word);
    }
    makeGrid([](float x, float y) { return x * y; });
    const Snapshot before = snapshot();
    EXPECT_NE(read("grid.grd", 12), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_THAT(text(), ::testing::Not(HasSubstr("GRID OF HEADS")));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedGridFileTest,
                         ::testing::Values(Damage{"NegativeColumns", 40, -3, false},
                                           Damage{"NoColumns", 40, 0, false},
                                           Damage{"NoRows", 44, 0, false},
                                           Damage{"ColumnsBeyondTheArrays", 40, 10001, false},
                                           Damage{"RowsBeyondTheArrays", 44, 2000000000, false},
                                           // 20 x 10 values do not fit a storage of side 12.
                                           Damage{"MoreValuesThanTheStorage", 40, kNx, false},
                                           Damage{"Truncated", 4000, 0, true},
                                           Damage{"Empty", 0, 0, true},
                                           Damage{"HeadOnly", 30, 0, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GridFileTest, AGridTooLargeForTheStorageGivesTheSizeLines) {
    makeGrid(plane);
    write("grid.grd");
    EXPECT_EQ(read("grid.grd", 12), kGridTooLarge);
    EXPECT_THAT(errorLines(), ElementsAre("+++GRID TOO LARGE TO BE READ BY THIS VERSION",
                                          "SIZE READ =        200 MAXIMUM SIZE =        144"));
    // Sizes of the engine's own storage show in full: 2000 x 2000 values against 1769 x 1769.
    patch("grid.grd", 40, 2000);
    patch("grid.grd", 44, 2000);
    clear();
    EXPECT_EQ(read("grid.grd"), kGridTooLarge);
    EXPECT_THAT(errorLines(), ElementsAre("+++GRID TOO LARGE TO BE READ BY THIS VERSION",
                                          "SIZE READ =    4000000 MAXIMUM SIZE =    3129361"));
}

// Windows that are no numbers, in the head (the plot window) or in the settings (the grid
// window), would reach the canvas and the exports: such files are refused like damaged ones.
TEST_F(GridFileTest, AWindowThatIsNoNumberIsRefused) {
    const std::size_t settings = 52 + 4 * (kNx + kNy);
    const std::int32_t nan = std::bit_cast<std::int32_t>(std::numeric_limits<float>::quiet_NaN());
    const std::int32_t inf = std::bit_cast<std::int32_t>(std::numeric_limits<float>::infinity());
    const std::int32_t minusInf =
        std::bit_cast<std::int32_t>(-std::numeric_limits<float>::infinity());
    const std::vector<std::pair<std::size_t, std::int32_t>> damages{
        {16, nan}, {28, inf}, {20, minusInf}, {settings + 4 * 24, nan}, {settings + 4 * 27, inf}};
    for (const auto& [offset, word] : damages) {
        makeGrid(plane);
        write("grid.grd");
        patch("grid.grd", offset, word);
        makeGrid([](float x, float y) { return x * y; });
        const Snapshot before = snapshot();
        clear();
        EXPECT_EQ(read("grid.grd"), kGridMismatch) << offset;
        EXPECT_EQ(snapshot(), before) << offset;
        EXPECT_THAT(errorLines(), ElementsAre("+++GRID WINDOW IN FILE NOT VALID+++")) << offset;
        EXPECT_THAT(text(), ::testing::Not(HasSubstr("GRID OF HEADS")));
    }
    // The settings block alone (the tail of solution files) is refused the same way.
    makeGrid(plane);
    ASSERT_EQ(transferBlock("s.bin", kIoWrite, griosettings), 0);
    patch("s.bin", 24, nan);  // X2
    Grid.X2 = 77.0f;
    EXPECT_EQ(transferBlock("s.bin", kIoRead, griosettings), kGridMismatch);
    EXPECT_EQ(Grid.X2, 77.0f);
}

// A file whose NX and NY do not account for all it holds: values left after the block, or a
// further record.
TEST_F(GridFileTest, AFileHoldingMoreThanItsSizesIsRefused) {
    makeGrid(plane);
    write("grid.grd");
    const std::string written = readFile("grid.grd");
    patch("grid.grd", 40, kNx - 1);
    makeGrid([](float x, float y) { return x * y; });
    const Snapshot before = snapshot();
    clear();
    EXPECT_EQ(read("grid.grd"), kGridMismatch);
    EXPECT_EQ(snapshot(), before);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++GRID VALUES IN FILE DO NOT AGREE WITH NX=    19 NY=    10+++"));

    writeFile("grid.grd", written + written);
    clear();
    EXPECT_EQ(read("grid.grd"), kGridMismatch);
    EXPECT_EQ(snapshot(), before);
    // The front end's grid files, and the grid to be subtracted, alike.
    Match.AFILE.assign("grid.grd");
    std::int32_t error = 0;
    griofile(griogrid, storage(), kGridSide, kIoRead, error, 0);
    EXPECT_NE(error, 0);
    EXPECT_EQ(snapshot(), before);
    makeGrid(plane);
    const Snapshot current = snapshot();
    clear();
    EXPECT_EQ(subtract("grid.grd"), kGridMismatch);
    EXPECT_EQ(snapshot(), current);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++GRID VALUES IN FILE DO NOT AGREE WITH NX=    20 NY=    10+++"));
    // The file as written reads.
    writeFile("grid.grd", written);
    EXPECT_EQ(read("grid.grd"), 0);
}

TEST_F(GridFileTest, ASideBeyondTheCoordinateArraysIsNamed) {
    makeGrid(plane);
    write("grid.grd");
    patch("grid.grd", 40, 10001);
    EXPECT_EQ(read("grid.grd"), kGridTooLarge);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++GRID SIZE IN FILE NOT VALID: NX= 10001 NY=    10+++"));
}

TEST_F(GridFileTest, SubtractingAGridLeavesTheDifferenceAndItsRange) {
    makeGrid([](float x, float y) { return 2.0f * x - y; });
    write("b.grd");
    makeGrid(plane);
    ASSERT_EQ(subtract("b.grd"), 0);
    auto values = storage();
    for (std::int32_t j = 0; j < kNy; ++j) {
        for (std::int32_t i = 0; i < kNx; ++i) {
            float x = 10.0f * i;
            float y = 10.0f * j;
            EXPECT_EQ(values[static_cast<std::size_t>(j * kNx + i)], plane(x, y) - (2.0f * x - y))
                << i << " " << j;
        }
    }
    // plane - (2x - y) = -1.5 x + 3 y + 3 over 0..190 x 0..90.
    EXPECT_EQ(Grid.ZMIN, -1.5f * 190.0f + 3.0f);
    EXPECT_EQ(Grid.ZMAX, 3.0f * 90.0f + 3.0f);
    // Subtracting the grid itself gives zeros.
    write("self.grd");
    ASSERT_EQ(subtract("self.grd"), 0);
    EXPECT_EQ(Grid.ZMIN, 0.0f);
    EXPECT_EQ(Grid.ZMAX, 0.0f);
}

TEST_F(GridFileTest, SubtractingAGridOfAnotherWindowOrSizeIsRefused) {
    makeGrid(plane);
    Grid.GX2 = 190.0001f;  // differs in the seventh digit: still the same window
    write("near.grd");
    Grid.GX2 = 190.0f;
    EXPECT_EQ(subtract("near.grd"), 0);

    makeGrid(plane);
    Grid.GX2 = 191.0f;
    write("other.grd");
    makeGrid(plane);
    const Snapshot before = snapshot();
    clear();
    EXPECT_EQ(subtract("other.grd"), kGridMismatch);
    EXPECT_EQ(snapshot(), before);
    EXPECT_THAT(
        errorLines(),
        ElementsAre("GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:",
                    "WINDOW CURRENT GRID   :   0.00000E+00  0.00000E+00  1.90000E+02  9.00000E+01",
                    "WINDOW GRID TO BE READ:   0.00000E+00  0.00000E+00  1.91000E+02  9.00000E+01",
                    "NR OF GRIDPOINTS NX,NY CURRENT GRID   :     20    10",
                    "NR OF GRIDPOINTS NX,NY GRID TO BE READ:     20    10"));
}

// A grid to be subtracted is refused as a grid read is: a side beyond the coordinate arrays (the
// largest integer among them, which the words it would skip must not be counted from), and
// coordinates that do not run across the file's window although the window and sizes agree.
TEST_F(GridFileTest, SubtractingADamagedGridIsRefused) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t word;
        std::string message;
    };
    const std::int32_t backwards = std::bit_cast<std::int32_t>(-10.0f);
    const std::vector<Case> cases{
        {"largest side", 40, std::numeric_limits<std::int32_t>::max(),
         "+++GRID SIZE IN FILE NOT VALID: NX=****** NY=    10+++"},
        {"side beyond the arrays", 44, 10001,
         "+++GRID SIZE IN FILE NOT VALID: NX=    20 NY= 10001+++"},
        {"column back", 52 + 4 * 5, backwards, "+++GRID COORDINATES IN FILE NOT VALID+++"},
        {"row back", 52 + 4 * (kNx + 3), backwards, "+++GRID COORDINATES IN FILE NOT VALID+++"},
        {"last column short of the window", 52 + 4 * (kNx - 1), std::bit_cast<std::int32_t>(100.0f),
         "+++GRID COORDINATES IN FILE NOT VALID+++"},
    };
    for (const Case& c : cases) {
        makeGrid([](float x, float y) { return x * y; });
        write("damaged.grd");
        patch("damaged.grd", c.offset, c.word);
        makeGrid(plane);
        const Snapshot before = snapshot();
        clear();
        EXPECT_NE(subtract("damaged.grd"), 0) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        EXPECT_THAT(errorLines(), ElementsAre(c.message)) << c.what;
    }
}

TEST_F(GridFileTest, SubtractingAnotherQuantityWarnsAndGoesOn) {
    makeGrid(plane);
    grsetkind(2);
    write("potential.grd");
    makeGrid(plane);
    clear();
    EXPECT_EQ(subtract("potential.grd"), 0);
    EXPECT_THAT(text(), HasSubstr("WARNING:  GRID TO BE SUBTRACTED CONTAINS POTENTIALS;  CURRENT "
                                  "GRID IS:\nGRID OF HEADS; SIZE  19\n"));
    EXPECT_EQ(Grid.ZMAX, 0.0f);
}

TEST_F(GridFileTest, SettingsTravelWithoutCoordinatesAndRefuseSizesBeyondTheStorage) {
    makeGrid(plane);
    ASSERT_EQ(transferBlock("s.bin", kIoWrite, griosettings), 0);
    const std::string bytes = readFile("s.bin");
    EXPECT_EQ(bytes.substr(4 + 312, 16), std::string(16, '\0'));
    EXPECT_EQ(wordAt(bytes, 52 + 4 * 7), kTrue);  // LHEAD right after the head

    auto readSettings = [] { return transferBlock("s.bin", kIoRead, griosettings); };
    Grid.NX = 3;
    grsetkind(2);
    EXPECT_EQ(readSettings(), 0);
    EXPECT_EQ(Grid.NX, kNx);
    EXPECT_TRUE(isTrue(Grid.LHEAD));

    patch("s.bin", 44, 5000);  // 20 x 5000 fits the arrays, 5000 x 5000 would not fit storage
    EXPECT_EQ(readSettings(), 0);
    patch("s.bin", 40, 5000);
    Grid.NX = 7;
    EXPECT_EQ(readSettings(), kGridTooLarge);
    EXPECT_EQ(Grid.NX, 7);
}

TEST_F(GridFileTest, TheSectionBlockRefusesCountsBeyondItsArrays) {
    Grid.NSEC1 = 2;
    Grid.NSEC2 = 3;
    Grid.NSEC3 = 1;
    Grid.SEC[1][2] = 7.5f;
    Grid.VFAC = 4.0f;
    ASSERT_EQ(transferBlock("sec.bin", kIoWrite, grsectionio), 0);
    auto readSection = [] { return transferBlock("sec.bin", kIoRead, grsectionio); };
    Grid.SEC[1][2] = 0.0f;
    Grid.VFAC = 1.0f;
    EXPECT_EQ(readSection(), 0);
    EXPECT_EQ(Grid.SEC[1][2], 7.5f);
    EXPECT_EQ(Grid.VFAC, 4.0f);

    patch("sec.bin", 4, 5001);  // NSEC2
    Grid.VFAC = 2.0f;
    clear();
    EXPECT_EQ(readSection(), kGridMismatch);
    EXPECT_EQ(Grid.VFAC, 2.0f);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++THE NUMBER OF POINTS READ IN SECTION EQUALS   5001",
                            "   WHICH IS LARGER THAN THE MAXIMUM ALLOWABLE OF   5000+++"));
}

TEST_F(GridFileTest, TheDefaultGridFileHoldsTheValuesAlone) {
    makeGrid(plane);
    mngridsavedefault();
    const std::string bytes = readFile(kDefaultGridFile);
    ASSERT_EQ(bytes.size(), kRecordFile);
    EXPECT_EQ(std::bit_cast<float>(wordAt(bytes, 4 * 199)), plane(190, 90));
    EXPECT_EQ(bytes.substr(4 + 800, 25600 - 800), std::string(25600 - 800, '\0'));

    std::fill(storage().begin(), storage().begin() + 200, -1.0f);
    mngridreaddefault();
    EXPECT_EQ(storage()[21], plane(10, 10));
    EXPECT_EQ(storage()[199], plane(190, 90));
}

TEST_F(GridFileTest, ReadingAMissingFileCreatesNone) {
    makeGrid(plane);
    Match.AFILE.assign("missing.grd");
    std::int32_t error = 0;
    griofile(griogrid, storage(), kGridSide, kIoRead, error, 0);
    EXPECT_NE(error, 0);
    EXPECT_FALSE(std::filesystem::exists("missing.grd"));
    EXPECT_THAT(errorLines(), Contains(HasSubstr("IN OPENING FILE missing.grd")));
}

TEST_F(GridFileTest, AFileNamedByTheFrontEndKeepsTheWindowWhenRead) {
    makeGrid(plane);
    frontEndWrite("front.grd");
    ASSERT_TRUE(std::filesystem::exists("front.grd"));
    makeGrid([](float, float) { return 0.0f; });
    Grid.X1 = -50.0f;
    frontEndRead("front.grd");
    EXPECT_EQ(storage()[199], plane(190, 90));
    EXPECT_EQ(Grid.X1, -50.0f);
    EXPECT_EQ(Grid.GX1, 0.0f);
}

TEST_F(GridFileTest, AGridReadForTheFrontEndIsTheOneARefreshBringsBack) {
    makeGrid(plane);
    frontEndWrite("front.grd");
    makeGrid([](float x, float y) { return x * y; });
    mngridsavedefault();
    frontEndRead("front.grd");
    const Snapshot read = snapshot();
    mngridreaddefault();
    EXPECT_EQ(snapshot(), read);
    EXPECT_EQ(storage()[199], plane(190, 90));
}

TEST_F(GridFileTest, AnEmptyFileGivesNothingOfAnEarlierTransfer) {
    // The record buffer still holds the grid file just written when the empty files are read.
    makeGrid(plane);
    frontEndWrite("front.grd");
    makeGrid([](float x, float y) { return x * y; });
    Grid.NX = kNx - 1;  // a grid of its own size, not the one in the buffer
    const Snapshot before = snapshot();
    writeFile("empty.grd", "");
    writeFile(kDefaultGridFile, "");
    clear();
    frontEndRead("empty.grd");
    mngridreaddefault();
    EXPECT_EQ(snapshot(), before);
    EXPECT_THAT(errorLines(), ElementsAre("+++ERROR IN SAVING, PROCESS ABORTED+++",
                                          "+++ERROR IN SAVING, PROCESS ABORTED+++"));
}

// A grid file that cannot be written whole (a file-size limit below its first record) leaves the
// file of that name as it was and no temporary beside it. The default grid file is the grid's own:
// one that cannot take the new values is removed, so that the values of the grid before never
// come back in their place.
TEST_F(GridFileTest, AGridFileThatCannotBeWrittenKeepsTheFileThatWasThere) {
    makeGrid(plane);
    mngridsavedefault();
    writeFile("front.grd", "the old file");
    makeGrid([](float x, float y) { return x * y; });
    clear();
    {
        test::FileSizeLimit limit(1000);
        mngridsavedefault();
        EXPECT_FALSE(std::filesystem::exists(kDefaultGridFile));
        frontEndWrite("front.grd");
    }
    EXPECT_EQ(readFile("front.grd"), "the old file");
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find(".zyf~"), std::string::npos)
            << entry.path();
    }
    EXPECT_THAT(errorLines(), Contains("+++ERROR IN SAVING, PROCESS ABORTED+++").Times(2));
    // Without the limit the file is replaced by the grid computed last (the default file that
    // would have brought back the one before is gone).
    frontEndWrite("front.grd");
    makeGrid(plane);
    frontEndRead("front.grd");
    EXPECT_EQ(storage()[199], 190.0f * 90.0f);
}

TEST_F(GridFileTest, WithoutAGridTheDefaultFileHoldsAnEmptyGridOfTheWindow) {
    grputwindow(0, 0, 40, 20);
    grcleargrid();
    Grid.NX = 5;
    std::fill(storage().begin(), storage().begin() + 15, 7.0f);
    mngridinitdefault();
    EXPECT_EQ(Grid.NX, 5);
    EXPECT_EQ(Grid.NY, 3);
    const std::string bytes = readFile(kDefaultGridFile);
    ASSERT_EQ(bytes.size(), kRecordFile);
    EXPECT_EQ(bytes.substr(4, 25600), std::string(25600, '\0'));
}

}  // namespace
}  // namespace zyfon
