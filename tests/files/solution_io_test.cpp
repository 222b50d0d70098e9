// Solution and layout files through the IO command: the bytes of a small model, round trips of
// solved models, damaged and refused files that leave the model as it was, writes that fail,
// and the transient step files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/command/match.h"
#include "engine/commands/gridmenu.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_record.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/solution.h"
#include "engine/model/aquifer.h"
#include "engine/model/aquifer_io.h"
#include "engine/model/evaluation.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"
#include "engine/model/superblock.h"
#include "engine/output/gridcompute.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A head-specified well (head 25, radius 0.5) in uniform flow in one layer, solved.
const std::vector<std::string> kHeadWell = {
    "aquifer",   "perm 10",    "thic 20",         "base 0", "poro 0.3",    "return",
    "reference", "-1000 0 30", "return",          "given",  "unif 0.5 30", "return",
    "well",      "head",       "0 0 25 0.5 [hw]", "return", "solve"};

// TMPDIR names the folder while the guard lives, and is as it was afterwards.
class TemporaryFolder {
  public:
    explicit TemporaryFolder(const std::string& folder) {
        const char* kept = std::getenv("TMPDIR");
        if (kept != nullptr) before_ = kept;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        if (before_) {
            ::setenv("TMPDIR", before_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

  private:
    std::optional<std::string> before_;
};

// Where the heads and discharges are compared.
const std::vector<Complex> kProbes = {
    {100.0, 50.0}, {-300.0, -200.0}, {0.7, 0.0}, {500.0, 400.0}, {-2000.0, 1500.0}};

struct ProbeField {
    std::vector<double> heads;
    std::vector<Complex> discharges;
    bool operator==(const ProbeField&) const = default;
};

ProbeField fieldAtProbes() {
    ProbeField field;
    for (const Complex& z : kProbes) {
        field.heads.push_back(mnhead(1, z));
        field.discharges.push_back(mndischarge(1, z));
    }
    return field;
}

// A model whose file spans two records.
std::vector<std::string> manyWells() {
    std::vector<std::string> lines = kHeadWell;
    lines.pop_back();
    lines.insert(lines.end(), {"well", "give"});
    for (int i = 1; i <= 400; ++i) lines.push_back(std::to_string(10 * i) + " 300 1 0.3");
    lines.insert(lines.end(), {"return", "solve"});
    return lines;
}

// The grid's 13 head words and 65 settings words as a solution file holds them.
std::string gridSettingsBytes() {
    std::string settings(312, '\0');
    std::memcpy(settings.data(), grheadwords().data(), 52);
    std::memcpy(settings.data() + 52, grsettingswords().data(), 260);
    return settings;
}

class SolutionIoTest : public test::SolutionFileTest {
  protected:
    // Where blocks of the file of kHeadWell begin in its payload: the aquitard block (no points,
    // one layer) lies between the aquifer and the polygons; the given-flow block follows the
    // superblocks (whose size the number of terms gives) and the reference block.
    static constexpr std::size_t kAquitardBlock = 140;
    static std::size_t givenBlock(const std::string& file) {
        const auto terms =
            static_cast<std::size_t>(valueAt<std::int32_t>(file, 288 + kAquitardBlock));
        return 276 + kAquitardBlock + 68 + 16 * terms + 20;
    }
    static std::size_t wellBlock(const std::string& file) { return givenBlock(file) + 56; }
    // SAVE S to a new file of that name; its bytes.
    static std::string saveSolution(const std::string& name) {
        std::filesystem::remove(name);
        const auto result = run({"save", "s", name});
        EXPECT_THAT(result.text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n")) << name;
        return readFile(name);
    }
    // A grid of 11 x 6 nodes of f over the window 0..100 x 0..50.
    static bool computeGrid(GridValueFn f) {
        grputwindow(0, 0, 100, 50);
        std::array<GridValueFn, kCallerGridFunctions> caller{};
        caller[0] = f;
        Match.ALINE.assign("grid 10");
        matchsplit();
        std::int32_t nxout = 0;
        return grcompute(test::gridStorage(), nxout, kGridSide, grfunctions(caller));
    }
    // Every stray temporary of the working folder.
    static std::vector<std::string> temporaries() {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().string().find(".zyf~") != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }
    // SAVE S, RESET, READ S, SAVE S: the two files alike and the field as before.
    static void expectRoundTrip(const std::string& what) {
        const ProbeField before = fieldAtProbes();
        const std::string first = saveSolution("first.sol");
        run({"reset", "yes"});
        ASSERT_NE(fieldAtProbes(), before) << what << ": the reset emptied the model";
        const auto result = run({"read", "s", "first.sol"});
        EXPECT_THAT(result.text, HasSubstr("SOLUTION FILE HAS BEEN READ\n")) << what;
        EXPECT_TRUE(fieldAtProbes() == before) << what;
        EXPECT_TRUE(saveSolution("second.sol") == first) << what;
    }
};

TEST_F(SolutionIoTest, ASolvedHeadWellInUniformFlowRoundTrips) {
    const auto solved = run(kHeadWell);
    ASSERT_THAT(solved.text, Not(HasSubstr("+++")));
    expectRoundTrip("head well");
    // The model read still meets its conditions: the head at the well screen and at the
    // reference point.
    EXPECT_NEAR(mnhead(1, {0.5, 0.0}), 25.0, 1e-4);
    EXPECT_NEAR(mnhead(1, {-1000.0, 0.0}), 30.0, 1e-4);
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(SolutionIoTest, TheDemoModelRoundTrips) {
    const auto solved = session().runFile(ZYFON_SOURCE_DIR "/examples/demo.dat");
    ASSERT_THAT(solved.text, HasSubstr("SOLVING      5 EQUATIONS"));
    expectRoundTrip("demo");
}

// A well area whose circle of influence its polygon cuts: its Bessel well, the side lists and
// the fitted side storage come back with the file, and the field with them.
TEST_F(SolutionIoTest, AWellAreaCutByItsPolygonRoundTrips) {
    const auto solved = run(kHeadWell);
    ASSERT_THAT(solved.text, Not(HasSubstr("+++")));
    const std::vector<Complex> nodes{{-150, -120}, {170, -120}, {170, 140}, {-150, 140}};
    const std::string key = "tight";
    const std::vector<std::int32_t> codes(key.begin(), key.end());
    ASSERT_TRUE(isTrue(bnputpolygon(nodes, 4, codes, static_cast<int>(codes.size()))));
    bnrecompute();
    const auto entered = run(
        {"ware", "poly tight", "well", "100 50 40 0.3", "resi 100", "boun 1", "retu", "return"});
    ASSERT_THAT(entered.text, Not(HasSubstr("+++")));
    expectRoundTrip("well area");
    // The polygons and the side lists that the well areas built outlive a model reset: gone
    // for the next test.
    bnreset();
    qvbn().sides = PolygonSideTable{};
}

// Aquifer entries with points of two kinds and measured heads in two polygons, the polygons
// themselves and built superblock boxes round-trip with the wells and line sinks.
TEST_F(SolutionIoTest, AquiferDataPolygonsAndBoxesRoundTrip) {
    auto push = [](double x1, double y1, double x2, double y2, const std::string& key) {
        const std::vector<Complex> nodes{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        const std::vector<std::int32_t> codes(key.begin(), key.end());
        ASSERT_TRUE(isTrue(bnputpolygon(nodes, 4, codes, static_cast<int>(codes.size()))));
        bnrecompute();
    };
    std::vector<std::string> lines = kHeadWell;
    lines.pop_back();
    run(lines);
    push(200, -400, 800, 400, "zonea");
    push(-900, 600, -300, 1100, "field");
    lines = {"aquifer",
             "poly zonea",
             "perm 500 0 25",
             "perm 600 100 30",
             "thic 400 -100 22",
             "poly field",
             "mhead",
             "-600 800 29.5",
             "-500 900 29.8",
             "return",
             "linesink",
             "give",
             "-200 -300 -100 -350 5",
             "return",
             "superblock",
             "on",
             "bwin -2000 -2000 2000 2000",
             "xbox 3",
             "solve",
             "return",
             "solve"};
    const auto solved = run(lines);
    ASSERT_THAT(solved.text, Not(HasSubstr("+++")));
    const int entries = QvAq.entryCount;
    ASSERT_GE(entries, 1);
    ASSERT_EQ(QvAq.pointCount, 3);
    ASSERT_EQ(QvAqMh.count, 2);
    ASSERT_EQ(bnnpolygons(), 2);
    ASSERT_GT(QvSb.boxes, 1);
    expectRoundTrip("aquifer data, polygons and boxes");
    EXPECT_EQ(QvAq.entryCount, entries);
    EXPECT_EQ(QvAq.pointCount, 3);
    EXPECT_EQ(QvAqMh.count, 2);
    EXPECT_EQ(bnnpolygons(), 2);
    EXPECT_TRUE(isTrue(lfbninsidepoly(Complex(500, 0), 1, 1e-8)));
    EXPECT_GT(QvSb.boxes, 1);
}

// The aquifer block alone, one layer with entries, points and measured heads: read back into an
// emptied record it restores them and writes the same bytes again.
TEST_F(SolutionIoTest, TheAquiferBlockOfOneLayerWithData) {
    const std::vector<Complex> nodes{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<std::int32_t> key{'Z', 'O', 'N', 'E'};
    ASSERT_TRUE(isTrue(bnputpolygon(nodes, 4, key, 4)));
    bnrecompute();
    run({"aquifer", "perm 10", "thic 20", "base 0", "poly ZONE", "perm 50 50 40", "base 60 40 -2",
         "thic 40 60 18", "mhead", "30 30 12.5", "70 70 13", "return"});
    ASSERT_EQ(QvAq.layers, 1);
    ASSERT_EQ(QvAq.pointCount, 3);
    ASSERT_EQ(QvAqMh.count, 2);
    ASSERT_EQ(transfer("aq.sol", kIoWrite, aqio), 0);
    const std::string first = readFile("aq.sol");
    const auto kinds = QvAq.kindList;
    const auto entry = QvAq.entries[1];
    const auto point = QvAq.points[2];
    const auto group = QvAqMh.points[2].set;
    aqreset();
    ASSERT_EQ(QvAq.pointCount, 0);
    ASSERT_EQ(transfer("aq.sol", kIoRead, aqio), 0);
    aqafterread();
    EXPECT_EQ(QvAq.layers, 1);
    EXPECT_EQ(QvAq.pointCount, 3);
    EXPECT_EQ(QvAq.kindList, kinds);
    EXPECT_EQ(QvAq.entries[1].polygon, entry.polygon);
    EXPECT_EQ(QvAq.entries[1].points, entry.points);
    EXPECT_EQ(QvAq.points[2].kind, point.kind);
    EXPECT_EQ(QvAq.points[2].value, point.value);
    EXPECT_EQ(QvAq.points[2].location, point.location);
    EXPECT_EQ(QvAqMh.count, 2);
    EXPECT_EQ(QvAqMh.points[2].set, group);
    EXPECT_EQ(QvAqMh.points[2].head, 13.0);
    ASSERT_EQ(transfer("again.sol", kIoWrite, aqio), 0);
    EXPECT_TRUE(readFile("again.sol") == first);
}

// The small model's file, row by row where the blocks' tables put them: globals, the
// one-layer aquifer, the empty aquitard data, the empty polygon store, the superblocks never built,
// the reference point, the given flow and the head well.
TEST_F(SolutionIoTest, TheBytesOfASmallModel) {
    run(kHeadWell);
    const std::string bytes = saveSolution("small.sol");
    ASSERT_EQ(bytes.size(), 25608u);
    auto i32 = [&](std::size_t at) { return valueAt<std::int32_t>(bytes, at); };
    auto f64 = [&](std::size_t at) { return valueAt<double>(bytes, at); };
    auto f32 = [&](std::size_t at) { return valueAt<float>(bytes, at); };
    // Aquifer: one layer, no entries, points or sides; the layer group without the bed
    // thickness; no measured heads; SOLVE on, 20 reserved zeros, the layer defined. Polygons:
    // none, the tolerances, the key capacity, no keys, no side lists, no bounding polygon.
    struct Int {
        std::size_t at;
        std::int32_t value;
    };
    // The aquitard block (no points, one layer) lies between the aquifer and the polygons.
    constexpr std::size_t at = 140;
    std::vector<Int> ints = {{32, 1},           {124, 0},      {128, 0},      {132, 0},
                             {136, -1},         {220, -1},     {224 + at, 0}, {228 + at, 0},
                             {248 + at, 82500}, {252 + at, 0}, {256 + at, 0}, {260 + at, 0},
                             {268 + at, 0},     {272 + at, 0}, {276 + at, 0}};
    for (std::size_t at = 36; at < 64; at += 4) ints.push_back({at, 0});
    for (std::size_t at = 76; at < 92; at += 4) ints.push_back({at, 0});
    for (std::size_t at = 140; at < 220; at += 4) ints.push_back({at, 0});
    for (const Int& c : ints) EXPECT_EQ(i32(c.at), c.value) << "at " << c.at;
    struct Double {
        std::size_t at;
        double value;
    };
    for (const Double& c : {Double{64, 1e-5}, Double{92, 10.0}, Double{100, 20.0}, Double{108, 0.0},
                            Double{116, 0.3}, Double{236 + at, 1e-8}}) {
        EXPECT_EQ(f64(c.at), c.value) << "at " << c.at;
    }
    EXPECT_EQ(f32(232 + at), 0.001f);
    // Superblocks never built: no boxes, one centre (the outside pseudo-box), no column or row
    // centres, one series per layer.
    const std::int32_t terms = i32(288 + at);
    const std::size_t reference = 276 + at + 68 + 16 * static_cast<std::size_t>(terms);
    // Reference point: head, position, constant, given.
    EXPECT_EQ(f32(reference), 30.0f);
    EXPECT_EQ(f32(reference + 4), -1000.0f);
    EXPECT_EQ(i32(reference + 16), -1);
    // Given flow: no ponds, no rain (row 4 as 1, 1, 0, then the angles of layers 1 to 4), the
    // direction factor exp(-i alpha) and the rate.
    const std::size_t given = reference + 20;
    EXPECT_EQ(i32(given), 0);
    EXPECT_EQ(f32(given + 16), 1.0f);
    EXPECT_EQ(f32(given + 20), 1.0f);
    EXPECT_EQ(f32(given + 28), 30.0f);
    EXPECT_EQ(f32(given + 32), 0.0f);
    EXPECT_NEAR(f32(given + 44), std::cos(std::numbers::pi / 6.0), 1e-6);
    EXPECT_NEAR(f32(given + 48), -std::sin(std::numbers::pi / 6.0), 1e-6);
    EXPECT_EQ(f32(given + 52), 0.5f);
    // Wells: one, its label's words, then the per-layer counts of the six layers.
    const std::size_t wells = given + 56;
    EXPECT_EQ(i32(wells), 1);
    EXPECT_EQ(bytes.substr(4 + wells + 4, 16), "[hw]            ");
    EXPECT_EQ(i32(wells + 40 + 4 * 6), 1) << "one head-specified well in layer 1";
    // The payload ends with the 312 bytes of grid settings, then zero fill.
    const std::string settings = gridSettingsBytes();
    const std::size_t settingsAt = bytes.rfind(settings);
    ASSERT_NE(settingsAt, std::string::npos);
    EXPECT_GT(settingsAt, 4 + wells);
    EXPECT_TRUE(zeroFrom(bytes, settingsAt - 4 + 312));
}

// A count of the small model's file set to its maximum + 1, -1 and 2^31 - 1: the read is refused
// with the block's message, the model stays as it was (its SAVE bytes and field), and the good
// file then reads.
TEST_F(SolutionIoTest, RefusedCountsLeaveTheModelAsItWas) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    const ProbeField field = fieldAtProbes();
    constexpr std::size_t at = kAquitardBlock;
    const std::size_t given = givenBlock(good);
    const std::size_t wells = wellBlock(good);
    struct Case {
        const char* count;
        std::size_t offset;
        std::int32_t maximum;
        const char* message;  // the start of the refusal's first line
    };
    const std::vector<Case> cases = {
        {"layers", 32, 6, "+++the number of layers read equals "},
        {"entries", 36, 300, "+++THE NUMBER OF CONTOURS READ INTO THE AQUIFER MODULE\n"},
        {"aquifer points", 40, 4000, "+++THE NUMBER OF DATA POINTS READ INTO THE AQUIFER MODULE\n"},
        {"sides", 44, 5000, "+++THE NUMBER OF SIDES READ INTO THE AQUIFER MODULE\n"},
        {"measured heads", 124, 4000, "+++NUMBER OF MEASURED HEADS READ FROM RESTART FILE IS "},
        {"groups", 128, 100, "+++NUMBER OF MEASURED-HEAD GROUPS READ FROM RESTART FILE IS "},
        {"layer heads", 132, 4000,
         "+++NUMBER OF MEASURED HEADS OF LAYER 1 READ FROM RESTART FILE IS "},
        {"polygons", 224 + at, 2500, "+++NUMBER OF POLYGONS READ FROM RESTART FILE IS "},
        {"nodes", 228 + at, 250000,
         "+++TOTAL NUMBER OF NODES IN MODULE POLYGON READ FROM RESTART "},
        {"key text", 252 + at, 82500, "+++NUMBER OF CHARACTERS OF THE POLYGON KEYS READ FROM "},
        {"side lists", 256 + at, 6, "+++NUMBER OF SIDE LISTS READ FROM RESTART FILE IS "},
        {"listed sides", 260 + at, 5000,
         "+++NUMBER OF SIDES IN SIDE LISTS READ FROM RESTART FILE IS "},
        {"bounding nodes", 268 + at, 100, "+++NUMBER OF NODES OF THE BOUNDING POLYGON READ FROM "},
        {"bounding key", 272 + at, 32,
         "+++NUMBER OF CHARACTERS OF THE BOUNDING POLYGON'S KEY READ "},
        {"boxes", 276 + at, 101, "+++NUMBER OF BOXES, "},
        {"x-boxes", 280 + at, 10, "+++NUMBER OF X-BOXES, "},
        {"y-boxes", 284 + at, 10, "+++NUMBER OF Y-BOXES, "},
        {"terms", 288 + at, 50, "+++MAX NUMBER OF TERMS IN TAYLOR SERIES FOR EACH BOX, "},
        {"ponds", given, 20, "+++NUMBER OF PONDS READ FROM RESTART FILE IS "},
        {"wells", wells, 1500, "+++NUMBER OF WELLS READ FROM RESTART FILE IS "},
        {"given wells", wells + 40, 1500,
         "+++NUMBER OF GIVEN-DISCHARGE WELLS OF LAYER 1 READ FROM RESTART FILE IS "},
        // The near lists of the outside pseudo-box (the only box): its count, then the count of
        // layer 1, at most what the box's count holds (none here).
        {"wells of the box", wells + 232, 1500,
         "+++NUMBER OF WELLS IN BOX   1 READ FROM RESTART FILE IS "},
        {"wells of the box's layer", wells + 240, 0,
         "+++NUMBER OF WELLS OF LAYER 1 IN BOX   1 READ FROM RESTART FILE IS "},
    };
    for (const Case& c : cases) {
        for (const std::int32_t count : {c.maximum + 1, -1, INT_MAX}) {
            const std::string what = std::string(c.count) + " = " + std::to_string(count);
            patchTo("good.sol", "bad.sol", c.offset, count);
            clear();
            const auto result = run({"read", "s", "bad.sol", "r"});
            EXPECT_THAT(result.text, HasSubstr(c.message)) << what;
            EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"
                                               "<SOLUTION><GRID><BOTH><DIFGRID><RETURN>\n"))
                << what;
            EXPECT_THAT(result.text, Not(HasSubstr("HAS BEEN READ"))) << what;
            EXPECT_TRUE(fieldAtProbes() == field) << what;
            EXPECT_TRUE(saveSolution("after.sol") == good) << what;
        }
    }
    EXPECT_THAT(run({"read", "s", "good.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    EXPECT_TRUE(fieldAtProbes() == field);
}

// A number of the file that picks an entry of a list or array, set outside its range in the model
// saved: the read is refused with the message that names it and its maximum, before anything
// uses it, and the model stays as it was.
TEST_F(SolutionIoTest, IndicesOutsideTheirRangeAreRefused) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    const ProbeField field = fieldAtProbes();
    struct Case {
        const char* message;  // the number named, up to the text after it
        std::int32_t maximum;
        std::function<void(std::int32_t)> set;  // puts the number into the model
    };
    // One line sink of each layer list: a head line sink in layer 1.
    auto lineSink = [] {
        QvLs.nls = 1;
        QvLs.nhead[1] = 1;
        QvLs.lsthead[1][1] = 1;
        QvLs.lslayer[1] = 1;
    };
    // An aquifer entry holding one conductivity point, a measured head in a group of its own.
    auto aquiferData = [] {
        QvAq.entryCount = 1;
        QvAq.pointCount = 1;
        QvAq.kindCount[1] = 1;
        QvAq.entries[1].polygon = 1;
        QvAq.entries[1].layer = 1;
        QvAq.entries[1].points = {1};
        QvAq.entries[1].parent = 0;
        QvAq.points[1].entry = 1;
        QvAq.points[1].layer = 1;
        QvAq.points[1].kind = 1;
        QvAq.kindList[1][1] = {1};
    };
    auto measuredHead = [] {
        QvAqMh.count = 1;
        QvAqMh.setCount = 1;
        QvAqMh.layerList[1] = {1};
        QvAqMh.points[1].set = 1;
        QvAqMh.sets[1].points = {1};
    };
    const std::vector<Case> cases = {
        {"HEAD LINE-SINKS OF LAYER 1, ENTRY    1 READ", 1,
         [&](std::int32_t v) { lineSink(), QvLs.lsthead[1][1] = v; }},
        {"LAYER OF LINE-SINKS, ENTRY    1 READ", 6,
         [&](std::int32_t v) { lineSink(), QvLs.lslayer[1] = v; }},
        {"HEAD-SPECIFIED WELLS OF LAYER 1, ENTRY    1 READ", 1,
         [](std::int32_t v) { QvWl.lsthead[1][1] = v; }},
        {"LAYER OF WELLS, ENTRY    1 READ", 6, [](std::int32_t v) { QvWl.wllayer[1] = v; }},
        {"FIRST ENTRY OF MULTI-AQUIFER WELLS, ENTRY    1 READ", 1,
         [](std::int32_t v) { QvWl.iwfirst[1] = v; }},
        {"LAYERS OF MULTI-AQUIFER WELLS, ENTRY    1 READ", 6,
         [](std::int32_t v) { QvWl.nlmulti[1] = v; }},
        // The well listed as a multi-aquifer well of layer 1 whose entries pass the last well.
        {"LAST ENTRY OF MULTI-AQUIFER WELL    1 READ", 1,
         [](std::int32_t v) {
             QvWl.nmulti[1] = 1;
             QvWl.lstmulti[1][1] = 1;
             QvWl.nlmulti[1] = std::clamp(v, 0, 6);
         }},
        {"WELLS LISTED OUTSIDE THE BOXES, ENTRY    1 READ", 1500,
         [](std::int32_t v) {
             QvWl.boxes.nboxall[1] = 1;
             QvWl.boxes.nbox[1][1] = 1;
             QvWl.boxes.outsidelist[1] = v;
         }},
        {"WELLS LISTED IN BOX   1, ENTRY    1 READ", 1500,
         [](std::int32_t v) {
             QvSb.boxes = 1;
             QvSb.nx = 1;
             QvSb.ny = 1;
             QvWl.boxes.nboxall[1] = 1;
             QvWl.boxes.nbox[1][1] = 1;
             QvWl.boxes.boxlist[1][1] = v;
         }},
        {"AQUIFER POINT OF KIND 1 IN LAYER 1, ENTRY    1 READ", 1,
         [&](std::int32_t v) { aquiferData(), QvAq.kindList[1][1] = {v}; }},
        {"POLYGON OF ENTRY   1 READ", 2500,
         [&](std::int32_t v) { aquiferData(), QvAq.entries[1].polygon = v; }},
        {"LAYER OF ENTRY   1 READ", 6,
         [&](std::int32_t v) { aquiferData(), QvAq.entries[1].layer = v; }},
        {"AQUIFER POINT OF ENTRY   1, ENTRY    1 READ", 1,
         [&](std::int32_t v) { aquiferData(), QvAq.entries[1].points = {v}; }},
        {"ENCLOSING ENTRY OF ENTRY   1 READ", 1,
         [&](std::int32_t v) { aquiferData(), QvAq.entries[1].parent = v; }},
        {"ENTRY OF AQUIFER POINT    1 READ", 1,
         [&](std::int32_t v) { aquiferData(), QvAq.points[1].entry = v; }},
        {"LAYER OF AQUIFER POINT    1 READ", 6,
         [&](std::int32_t v) { aquiferData(), QvAq.points[1].layer = v; }},
        {"KIND OF AQUIFER POINT    1 READ", 4,
         [&](std::int32_t v) { aquiferData(), QvAq.points[1].kind = v; }},
        {"MEASURED HEAD OF LAYER 1, ENTRY    1 READ", 1,
         [&](std::int32_t v) { measuredHead(), QvAqMh.layerList[1] = {v}; }},
        {"GROUP OF MEASURED HEAD    1 READ", 100,
         [&](std::int32_t v) { measuredHead(), QvAqMh.points[1].set = v; }},
        {"MEASURED HEAD OF GROUP   1, ENTRY    1 READ", 1,
         [&](std::int32_t v) { measuredHead(), QvAqMh.sets[1].points = {v}; }},
    };
    for (const Case& c : cases) {
        for (const std::int32_t value : {c.maximum + 1, -2, INT_MAX}) {
            const std::string what = std::string(c.message) + " " + std::to_string(value);
            c.set(value);
            std::filesystem::remove("bad.sol");
            run({"save", "s", "bad.sol"});
            // The model the file came from is put back before the file is read.
            run({"read", "s", "good.sol"});
            ASSERT_TRUE(saveSolution("before.sol") == good) << what;
            clear();
            const auto result = run({"read", "s", "bad.sol", "r"});
            EXPECT_THAT(result.text, HasSubstr("+++NUMBER OF " + std::string(c.message))) << what;
            EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"))
                << what;
            EXPECT_THAT(result.text, Not(HasSubstr("HAS BEEN READ"))) << what;
            EXPECT_TRUE(fieldAtProbes() == field) << what;
            EXPECT_TRUE(saveSolution("after.sol") == good) << what;
        }
    }
}

// A model its own file would refuse (a list entry beyond the elements the model holds, within what
// the records hold), and a read that fails: the model is put back as it was all the same. The
// copy of the model is read back as the model's own, which is not held to what the file says
// against the model (the refusal of the copy reset the model before).
TEST_F(SolutionIoTest, AModelItsOwnFileWouldRefuseIsPutBackAsItWas) {
    run(kHeadWell);
    writeFile("bad.sol", saveSolution("good.sol").substr(0, 1000));
    QvLs.nls = 1;
    QvLs.nhead[1] = 1;
    QvLs.lsthead[1][1] = 7;
    const ProbeField field = fieldAtProbes();
    const std::string before = saveSolution("before.sol");
    clear();
    const auto result = run({"read", "s", "bad.sol", "r"});
    EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"));
    EXPECT_THAT(result.text, Not(HasSubstr("CANNOT BE PUT BACK")));
    EXPECT_THAT(result.text, Not(HasSubstr("LINE-SINK")));
    EXPECT_EQ(QvWl.nwl, 1);
    EXPECT_EQ(QvLs.nls, 1);
    EXPECT_EQ(QvLs.lsthead[1][1], 7);
    EXPECT_TRUE(fieldAtProbes() == field);
    EXPECT_TRUE(saveSolution("after.sol") == before);
    QvLs.lsthead[1][1] = 1;
    QvLs.nhead[1] = 0;
    QvLs.nls = 0;
}

// The discharges of the wells as entered are not in the file: a read that fails after the wells'
// block leaves them as they were; a read that succeeds makes them unknown.
TEST_F(SolutionIoTest, AFailedReadKeepsTheEnteredDischarges) {
    std::vector<std::string> lines = kHeadWell;
    lines.pop_back();
    lines.insert(lines.end(), {"well", "give", "300 300 125 0.3", "return", "solve"});
    run(lines);
    ASSERT_EQ(QvWl.nwl, 2);
    ASSERT_EQ(QvWl.wlentered[2], 125.0f);
    const std::string good = saveSolution("good.sol");
    // A file the line-sink block (after the wells') refuses.
    QvLs.nls = 1;
    QvLs.nhead[1] = 1;
    QvLs.lsthead[1][1] = 7;
    saveSolution("bad.sol");
    QvLs.nls = 0;
    QvLs.nhead[1] = 0;
    ASSERT_TRUE(saveSolution("before.sol") == good);
    const auto result = run({"read", "s", "bad.sol", "r"});
    ASSERT_THAT(result.text, HasSubstr("HEAD LINE-SINKS OF LAYER 1, ENTRY    1 READ"));
    EXPECT_EQ(QvWl.wlentered[2], 125.0f);
    EXPECT_TRUE(saveSolution("after.sol") == good);
    run({"read", "s", "good.sol"});
    EXPECT_TRUE(std::isnan(QvWl.wlentered[2])) << "unknown";
}

// The copy of the model kept while a file is read is no file: a read needs no folder for
// temporary files, and a refused read still puts the model back.
TEST_F(SolutionIoTest, AReadNeedsNoFolderForTemporaryFiles) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    const ProbeField field = fieldAtProbes();
    writeFile("bad.sol", good.substr(0, 1000));
    batch::RunResult refused;
    batch::RunResult read;
    {
        const TemporaryFolder temporary("no such folder");
        refused = run({"read", "s", "bad.sol", "r"});
        read = run({"read", "s", "good.sol"});
    }
    EXPECT_THAT(refused.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"));
    EXPECT_THAT(refused.text, Not(HasSubstr("CANNOT BE")));
    EXPECT_THAT(read.text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    EXPECT_TRUE(fieldAtProbes() == field);
    EXPECT_TRUE(saveSolution("after.sol") == good);
}

// The copy of the model was a file of a name anyone could foresee, <temporary folder>/zyfon-model-
// <process id>-<n>.sol, opened so that a file or link there was followed and overwritten: a link
// planted at every such name points at a file of the user's, which reads, refused and accepted,
// leave as they were, links and all.
TEST_F(SolutionIoTest, ALinkAtEveryNameOfTheOldCopyIsLeftAlone) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    writeFile("bad.sol", good.substr(0, 1000));
    const std::filesystem::path folder = std::filesystem::absolute("temporary");
    std::filesystem::create_directory(folder);
    const std::filesystem::path notes = std::filesystem::absolute("notes.txt");
    writeFile(notes.string(), "the user's own notes\n");
    // Every copy this process could have taken before (each read took the next number).
    constexpr int kNames = 400;
    std::vector<std::filesystem::path> links;
    for (int n = 1; n <= kNames; ++n) {
        links.push_back(folder / ("zyfon-model-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(n) + ".sol"));
        std::filesystem::create_symlink(notes, links.back());
    }
    batch::RunResult refused;
    batch::RunResult read;
    {
        const TemporaryFolder temporary(folder.string());
        refused = run({"read", "s", "bad.sol", "r"});
        read = run({"read", "s", "good.sol"});
    }
    EXPECT_THAT(refused.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"));
    EXPECT_THAT(read.text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    EXPECT_EQ(readFile(notes.string()), "the user's own notes\n");
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++entries;
        EXPECT_TRUE(entry.is_symlink()) << entry.path();
    }
    EXPECT_EQ(entries, links.size());
    for (const std::filesystem::path& link : links) {
        ASSERT_TRUE(std::filesystem::is_symlink(link)) << link;
        EXPECT_EQ(std::filesystem::read_symlink(link), notes) << link;
    }
    EXPECT_TRUE(saveSolution("after.sol") == good);
}

// The copy of the model, damaged between its writing and its reading back (which only a fault
// could do, now that it is kept in memory): what the records cannot hold is refused as in any
// file, nothing is read past them, and the model is reset with the reason. Each damage sets one
// word of the copy's first record.
struct SnapshotDamage {
    std::size_t offset;
    std::int32_t word;
};
SnapshotDamage snapshotDamage;

void damageSnapshot(unitio::Records& records) {
    ASSERT_FALSE(records.empty());
    ASSERT_GE(records[0].size(), snapshotDamage.offset + 4);
    std::memcpy(records[0].data() + snapshotDamage.offset, &snapshotDamage.word, 4);
}

void cutSnapshot(unitio::Records& records) {
    records.front().resize(1000);
}

TEST_F(SolutionIoTest, ADamagedCopyOfTheModelIsRefusedAndTheModelReset) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    writeFile("bad.sol", good.substr(0, 1000));
    const std::size_t wells = wellBlock(good);
    struct Case {
        const char* what;
        SnapshotDamage damage;
        const char* message;  // what the refusal of the copy says
    };
    const std::vector<Case> cases = {
        {"layers", {32, 7}, "+++the number of layers read equals    7"},
        {"aquifer points", {40, 4001}, "+++THE NUMBER OF DATA POINTS READ INTO THE AQUIFER"},
        {"polygons", {224 + kAquitardBlock, INT_MAX}, "+++NUMBER OF POLYGONS READ FROM RESTART"},
        {"boxes", {276 + kAquitardBlock, 102}, "+++NUMBER OF BOXES, "},
        {"wells", {wells, 1501}, "+++NUMBER OF WELLS READ FROM RESTART FILE IS  1501"},
        {"head wells of layer 1", {wells + 64, -1}, "+++NUMBER OF HEAD-SPECIFIED WELLS OF LAYER"},
        {"layer of the well", {wells + 212, 7}, "+++NUMBER OF LAYER OF WELLS, ENTRY    1 READ"},
        // The head well's entry of the list of layer 1, beyond the slots of the record.
        {"head-well entry", {wells + 244, 1501}, "+++NUMBER OF HEAD-SPECIFIED WELLS OF LAYER 1,"},
    };
    const ModelSnapshot::Seam before = ModelSnapshot::setseam(damageSnapshot);
    for (const Case& c : cases) {
        run(kHeadWell);
        ASSERT_EQ(wellBlock(saveSolution("kept.sol")), wells) << c.what;
        snapshotDamage = c.damage;
        clear();
        const auto result = run({"read", "s", "bad.sol", "r"});
        EXPECT_THAT(result.text, HasSubstr(c.message)) << c.what;
        EXPECT_THAT(result.text,
                    HasSubstr("+++THE MODEL AS IT WAS BEFORE THE READ CANNOT BE PUT BACK;\n"
                              "THE MODEL HAS BEEN RESET+++\n"))
            << c.what;
        EXPECT_EQ(QvWl.nwl, 0) << c.what;
        EXPECT_EQ(aqnlayers(), 1) << c.what;
    }
    // A copy cut short fails as a file cut short does.
    ModelSnapshot::setseam(cutSnapshot);
    run(kHeadWell);
    const auto cut = run({"read", "s", "bad.sol", "r"});
    EXPECT_THAT(cut.text, HasSubstr("CANNOT BE PUT BACK;\nTHE MODEL HAS BEEN RESET+++\n"));
    EXPECT_EQ(QvWl.nwl, 0);
    ModelSnapshot::setseam(before);
    // Undamaged, the copy puts the model back.
    run(kHeadWell);
    const std::string model = saveSolution("kept.sol");
    const auto kept = run({"read", "s", "bad.sol", "r"});
    EXPECT_THAT(kept.text, Not(HasSubstr("CANNOT BE PUT BACK")));
    EXPECT_TRUE(saveSolution("after.sol") == model);
}

// Damaged files of every sort: cut inside the first record, at the end of the first record and
// inside the second (a model of 400 wells fills more than one record), empty, text, a grid file:
// each is refused and the model stays as it was.
TEST_F(SolutionIoTest, DamagedFilesLeaveTheModelAsItWas) {
    run(manyWells());
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real(); }));
    run({"save", "g", "grid.grd"});
    const std::string good = saveSolution("good.sol");
    ASSERT_GT(good.size(), 25608u) << "the file spans two records";
    const ProbeField field = fieldAtProbes();
    const std::vector<std::pair<std::string, std::string>> files = {
        {"cut in record 1", good.substr(0, 1000)},
        {"cut after record 1", good.substr(0, 25608)},
        {"cut in record 2", good.substr(0, 25608 + 3000)},
        {"empty", ""},
        {"text", "aquifer\nperm 10\nreturn\n"},
        {"grid file", readFile("grid.grd")},
    };
    for (const auto& [what, bytes] : files) {
        writeFile("bad.sol", bytes);
        for (const char* kind : {"s", "b"}) {
            const auto result = run({"read", kind, "bad.sol", "r"});
            EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n"))
                << what << " read as " << kind;
            EXPECT_TRUE(fieldAtProbes() == field) << what << " read as " << kind;
            EXPECT_TRUE(saveSolution("after.sol") == good) << what << " read as " << kind;
        }
    }
    EXPECT_TRUE(temporaries().empty());
}

// A write that fails in the second record (a file-size limit, in a child process so that the
// limit ends with it): the old file, the model and the folder stay as they were.
TEST_F(SolutionIoTest, AWriteThatFailsKeepsTheOldFileAndTheModel) {
    run(manyWells());
    const std::string good = saveSolution("good.sol");
    ASSERT_GT(good.size(), 25608u);
    writeFile("target.sol", "the old file");
    const pid_t child = fork();
    if (child == 0) {
        int faults = 0;
        {
            const test::FileSizeLimit limit(25608 + 1000);
            const auto result = run({"save", "s", "target.sol", "yes", "r"});
            if (result.text.find("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n") ==
                std::string::npos) {
                faults |= 1;
            }
            if (result.text.find("HAS BEEN WRITTEN") != std::string::npos) faults |= 2;
        }
        if (readFile("target.sol") != "the old file") faults |= 4;
        if (!temporaries().empty()) faults |= 8;
        run({"save", "s", "after.sol"});
        if (readFile("after.sol") != good) faults |= 16;
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 no error reported, 2 success reported, 4 old file "
                                         "changed, 8 temporary left, 16 model changed";
}

// The question before an existing file is replaced: no asks for another name (once), yes replaces
// the file by way of a temporary, and only then is the old file gone.
TEST_F(SolutionIoTest, AnExistingFileIsReplacedOnlyWhenTheAnswerIsYes) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    writeFile("m1.sol", "the old file");
    auto result = run({"save", "s", "m1.sol", "", "m2.sol"});
    EXPECT_EQ(result.text.find("ALREADY EXISTS"), result.text.rfind("ALREADY EXISTS"))
        << result.text;
    EXPECT_THAT(result.text, HasSubstr("ALREADY EXISTS; DELETE? PLEASE ANSWER YES OR PRESS ENTER "
                                       "FOR NO\n \n<FILENAME><R>{to abort}\nm2.sol\nSOLUTION "
                                       "FILE HAS BEEN WRITTEN\n"));
    EXPECT_EQ(readFile("m1.sol"), "the old file");
    EXPECT_TRUE(readFile("m2.sol") == good);
    result = run({"save", "s", "m1.sol", "yes"});
    EXPECT_THAT(result.text, Not(HasSubstr("+++")));
    EXPECT_THAT(result.text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"));
    EXPECT_TRUE(readFile("m1.sol") == good);
    EXPECT_TRUE(temporaries().empty());
}

// The temporary is a file of its own: a file of the name a temporary might have stays as it is;
// a symbolic link keeps pointing at the file, which gets the new contents, also when it is made.
TEST_F(SolutionIoTest, SavingKeepsOtherFilesAndLinks) {
    run(kHeadWell);
    const std::string good = saveSolution("good.sol");
    writeFile("mine.sol.zyf~", "a file of the user");
    EXPECT_THAT(run({"save", "s", "mine.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"));
    EXPECT_EQ(readFile("mine.sol.zyf~"), "a file of the user");
    EXPECT_TRUE(readFile("mine.sol") == good);
    std::filesystem::remove("mine.sol.zyf~");
    std::filesystem::create_directory("kept");
    writeFile("kept/real.sol", "the old file");
    std::filesystem::create_symlink("kept/real.sol", "link.sol");
    std::filesystem::create_symlink("kept/made.sol", "dangling.sol");
    for (const char* link : {"link.sol", "dangling.sol"}) {
        const auto result = run({"save", "s", link, "yes"});
        EXPECT_THAT(result.text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n")) << link;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    }
    EXPECT_TRUE(readFile("kept/real.sol") == good);
    EXPECT_TRUE(readFile("kept/made.sol") == good);
    EXPECT_TRUE(temporaries().empty());
    for (const auto& entry : std::filesystem::directory_iterator("kept")) {
        EXPECT_EQ(entry.path().string().find(".zyf~"), std::string::npos) << entry.path();
    }
}

// SAVE B and READ B carry the grid's values along with the model.
TEST_F(SolutionIoTest, BothFilesRestoreTheGridValues) {
    run(kHeadWell);
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real() * p.imag(); }));
    const std::vector<float> values(test::gridStorage().begin(), test::gridStorage().begin() + 66);
    const ProbeField field = fieldAtProbes();
    EXPECT_THAT(run({"save", "b", "both.sol"}).text,
                HasSubstr("BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE\n"));
    ASSERT_TRUE(computeGrid([](ComplexF) { return 7.0f; }));
    run({"reset", "yes"});
    EXPECT_THAT(run({"read", "b", "both.sol"}).text,
                HasSubstr("BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE\n"));
    EXPECT_EQ(std::vector<float>(test::gridStorage().begin(), test::gridStorage().begin() + 66),
              values);
    EXPECT_FALSE(isTrue(lfgrnogrid()));
    EXPECT_TRUE(fieldAtProbes() == field);
}

// READ B of a file written by SAVE S: what follows the solution blocks is the grid settings and
// the zeros that fill the record, which hold no grid (coordinates that do not run across a
// window). The read is refused, and the model and the grid (its head, coordinates, settings and
// values) stay as they were; the grids of files from SAVE B and SAVE G still read.
TEST_F(SolutionIoTest, ASolutionFileIsNoGrid) {
    run(kHeadWell);
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real() * p.imag(); }));
    EXPECT_THAT(run({"save", "b", "both.sol"}).text,
                HasSubstr("BOTH SOLUTION AND GRID HAVE BEEN WRITTEN TO FILE\n"));
    EXPECT_THAT(run({"save", "g", "grid.grd"}).text, HasSubstr("GRIDFILE HAS BEEN WRITTEN\n"));
    saveSolution("solution.sol");
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real() - p.imag(); }));
    const std::string good = saveSolution("before.sol");
    const ProbeField field = fieldAtProbes();
    const auto grid = std::make_unique<GridRecord>(Grid);
    const std::vector<float> values(test::gridStorage().begin(), test::gridStorage().begin() + 66);
    const std::string settings = gridSettingsBytes();
    for (const char* kind : {"b", "g"}) {
        clear();
        const auto result = run({"read", kind, "solution.sol", "r"});
        EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n")) << kind;
        EXPECT_THAT(result.text, Not(HasSubstr("HAVE BEEN READ"))) << kind;
        EXPECT_THAT(result.text, Not(HasSubstr("HAS BEEN READ"))) << kind;
        EXPECT_TRUE(fieldAtProbes() == field) << kind;
        EXPECT_EQ(gridSettingsBytes(), settings) << kind;
        EXPECT_TRUE(std::equal(grid->X.begin(), grid->X.end(), Grid.X.begin())) << kind;
        EXPECT_TRUE(std::equal(grid->Y.begin(), grid->Y.end(), Grid.Y.begin())) << kind;
        EXPECT_EQ(std::vector<float>(test::gridStorage().begin(), test::gridStorage().begin() + 66),
                  values)
            << kind;
        EXPECT_TRUE(saveSolution("after.sol") == good) << kind;
    }
    EXPECT_THAT(run({"read", "b", "solution.sol", "r"}).text,
                HasSubstr("+++GRID COORDINATES IN FILE NOT VALID+++\n"));
    EXPECT_THAT(run({"read", "b", "both.sol"}).text,
                HasSubstr("BOTH SOLUTION AND GRID HAVE BEEN READ FROM FILE\n"));
    EXPECT_THAT(run({"read", "g", "grid.grd"}).text, HasSubstr("GRIDFILE HAS BEEN READ\n"));
}

// After READ S the grid counts as not computed, while its settings are the file's: SAVE S
// writes the same bytes again.
TEST_F(SolutionIoTest, AfterReadingASolutionThereIsNoGrid) {
    run(kHeadWell);
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real(); }));
    const std::string first = saveSolution("first.sol");
    run({"read", "s", "first.sol"});
    EXPECT_TRUE(isTrue(lfgrnogrid()));
    EXPECT_EQ(Grid.NX, 11);
    EXPECT_EQ(saveSolution("second.sol"), first);
    // No grid is written until one is computed: the head read would not match the coordinates
    // and values of the grid before. A file of that name stays as it was.
    writeFile("old.grd", "the old file");
    for (const char* kind : {"g", "b", "p"}) {
        for (const char* name : {"new.grd", "old.grd"}) {
            const auto result = run({"save", kind, name, "yes"});
            EXPECT_THAT(result.text, HasSubstr("+++ MISSING GRID PARAMETERS +++\n")) << kind;
            EXPECT_THAT(result.text, Not(HasSubstr("WRITTEN"))) << kind;
        }
        EXPECT_FALSE(std::filesystem::exists("new.grd")) << kind;
        EXPECT_EQ(readFile("old.grd"), "the old file") << kind;
    }
    EXPECT_TRUE(temporaries().empty());
    // Nor does PLOT contour, nor the front end store, values that are not the grid's.
    const auto plot = run({"plot", "d"});
    EXPECT_THAT(plot.text, HasSubstr("+++ MISSING GRID PARAMETERS +++\n"));
    EXPECT_THAT(plot.text, Not(HasSubstr("PLOTTED")));
    clear();
    const std::string name = "C1L1B1.grd";
    const std::vector<std::int32_t> codes(name.begin(), name.end());
    mngridwritefile(codes.data(), static_cast<std::int32_t>(codes.size()));
    EXPECT_THAT(errorLines(), ::testing::ElementsAre("+++ MISSING GRID PARAMETERS +++"));
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(saveSolution("third.sol"), first);
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.imag(); }));
    EXPECT_THAT(run({"save", "g", "new.grd"}).text, HasSubstr("GRIDFILE HAS BEEN WRITTEN\n"));
}

// Layout files: the well as the point code and its position, the line sink of the active layer
// as a move and a draw, then the grid settings (L) or the whole grid (P).
TEST_F(SolutionIoTest, LayoutFiles) {
    std::vector<std::string> lines = kHeadWell;
    lines.pop_back();
    lines.insert(lines.end(), {"linesink", "head", "600 -100 600 100 32", "return"});
    run(lines);
    EXPECT_THAT(run({"save", "l", "model.lay"}).text,
                HasSubstr("LAYOUT HAS BEEN WRITTEN TO FILE\nPROJECT:"));
    const std::string bytes = readFile("model.lay");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), -1);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 4), ComplexF(0.0f, 0.0f));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 12), 0);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 16), ComplexF(600.0f, -100.0f));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 24), 1);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 28), ComplexF(600.0f, 100.0f));
    const std::string settings = gridSettingsBytes();
    EXPECT_EQ(bytes.substr(4 + 36, 312), settings);
    EXPECT_TRUE(zeroFrom(bytes, 36 + 312));
    // The grid part needs a grid: without one the file is not made.
    const auto refused = run({"save", "p", "model.lpg"});
    EXPECT_THAT(refused.text, HasSubstr("model.lpg\n+++ MISSING GRID PARAMETERS +++\n"));
    EXPECT_FALSE(std::filesystem::exists("model.lpg"));
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real(); }));
    EXPECT_THAT(run({"save", "p", "model.lpg"}).text,
                HasSubstr("LAYOUT AND GRID HAVE BEEN WRITTEN TO FILE\nPROJECT:"));
    const std::string withGrid = readFile("model.lpg");
    EXPECT_EQ(withGrid.substr(0, 4 + 36), bytes.substr(0, 4 + 36));
    EXPECT_EQ(valueAt<std::int32_t>(withGrid, 36 + 40), Grid.NX);
    EXPECT_EQ(valueAt<std::int32_t>(withGrid, 36 + 44), Grid.NY);
}

// A TSOL step file holds what SAVE S writes of the same state: its 312 grid-settings bytes are
// those of the grid when the step was solved. Only NX and NY (bytes 40 to 47 of the settings)
// differ from a SAVE S after the run, since every solve ends by clearing the grid (NX = NY = 0).
TEST_F(SolutionIoTest, ATransientStepFileIsASolutionFile) {
    std::vector<std::string> lines = kHeadWell;
    lines.pop_back();
    run(lines);
    ASSERT_TRUE(computeGrid([](ComplexF p) { return p.real(); }));
    const std::string during = gridSettingsBytes();
    const auto result = run({"nste 1", "tste 2", "tsol 0.01"});
    EXPECT_THAT(result.text, Not(HasSubstr("+++ERROR ENCOUNTERED")));
    EXPECT_EQ(Grid.NX, 0);
    EXPECT_EQ(Grid.NY, 0);
    const std::string step = readFile("dflttmfn.__1");
    const std::string saved = saveSolution("same.sol");
    ASSERT_EQ(step.size(), saved.size());
    const std::size_t at = saved.rfind(gridSettingsBytes());
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(step.substr(0, at) == saved.substr(0, at));
    EXPECT_TRUE(step.substr(at, 312) == during);
    EXPECT_EQ(valueAt<std::int32_t>(step, at - 4 + 40), 11);
    EXPECT_EQ(valueAt<std::int32_t>(step, at - 4 + 44), 6);
    std::string cleared = during;
    std::fill_n(cleared.begin() + 40, 8, '\0');
    EXPECT_TRUE(saved.substr(at, 312) == cleared);
    EXPECT_TRUE(step.substr(at + 312) == saved.substr(at + 312));
    EXPECT_EQ(valueAt<double>(step, 0), 2.0);
}

}  // namespace
}  // namespace zyfon
