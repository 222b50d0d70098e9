// Pathline files and section-streamline files read back: drawing every pathline, picking one into
// the pathline store and the cross-section arrays, the limits of both, repeated separators, files
// that are cut short or are not pathline files, and the section save and display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/command/workspace.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/files/gridfile.h"
#include "engine/trace/section_record.h"
#include "engine/trace/trace_draw.h"
#include "engine/trace/trace_files.h"
#include "engine/trace/trace_module.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_store.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Builds small pathline and section files record by record, reads them back through the tracing
// code, and checks what was drawn, printed, stored and returned. The write helpers, the fixture's
// read and display all go through this one unit, so a file has to be closed after writing before
// it can be opened again as an old one. Results show up in shared state: the draw log, the printed
// text, the pathline store and the global Grid and QvSec records. The fixtures clear or reset
// these before a test and put Grid and QvSec back after it.
constexpr std::int32_t kFilesUnit = 62;

// A point record of a pathline (code 0, 1 or 3) or a separator or end marker.
PathRecord pathPoint(std::int32_t code, float x, float y, float s, float z = 5.0f,
                     std::int32_t layer = 1) {
    // The parameters take s before z, but a record holds z before s. The time is derived as half
    // of s and c is fixed at 1, so a point with s = 10 has t = 5 and a test can tell the two
    // values apart.
    return {code, x, y, z, s, 0.5f * s, 1.0f, layer};
}
PathRecord marker(std::int32_t code) {
    // The other fields stay zero and never reach the file, because writeRecords stops after the
    // code of a separator or end marker.
    return {code};
}

// Neither begins nor ends the transfer, so the caller can put the records behind a grid head,
// behind a section head or at the very start of a file. The error is handed from call to call and
// is left for the caller to check.
void writeRecords(const std::vector<PathRecord>& records, std::int32_t& error) {
    // Each record is copied because the transfer calls take the address of a variable they could
    // also read into.
    for (PathRecord r : records) {
        iotransfer4(&r.code, 1, kFilesUnit, kIoWrite, error);
        // A separator or end marker is a bare code. Writing coordinates after it would make the
        // reader take them for the next code.
        if (r.code == kPathSeparator || r.code == kPathFileEnd) continue;
        ComplexF xy(r.x, r.y);
        iotransfer8(&xy, 1, kFilesUnit, kIoWrite, error);
        float v[4]{r.z, r.s, r.t, r.c};
        iotransfer4(v, 4, kFilesUnit, kIoWrite, error);
        iotransfer4(&r.layer, 1, kFilesUnit, kIoWrite, error);
    }
}

// A pathline file: the grid settings of the current grid record, then the records.
void writePathFile(const std::string& name, const std::vector<PathRecord>& records) {
    ASSERT_EQ(unitio::open(kFilesUnit, name, unitio::Status::Unknown, unitio::Form::Unformatted),
              unitio::kOk);
    std::int32_t error = 0;
    iobegin(kIoWrite, kFilesUnit, error);
    // The settings come from the global Grid at the time of the call, so a test that changes Grid
    // before writing changes the head of its file.
    griosettings(kIoWrite, kFilesUnit, error);
    writeRecords(records, error);
    ioend(kIoWrite, kFilesUnit, error);
    // The unit is closed before the error is checked, since a failing ASSERT returns at once and
    // would leave it connected.
    unitio::close(kFilesUnit);
    ASSERT_EQ(error, 0);
}

// The running horizontal length along the points of a pathline.
std::vector<float> runningLength(const std::vector<ComplexF>& points) {
    // The list starts with 0 for the first point, so the result has one entry per point; an empty
    // input still gives a single 0. For (0,0), (3,4), (3,10) it gives 0, 5, 11.
    std::vector<float> s{0.0f};
    for (std::size_t i = 1; i < points.size(); ++i) {
        s.push_back(s.back() + std::abs(points[i] - points[i - 1]));
    }
    return s;
}

// The records of one pathline through the points, the running length as s.
std::vector<PathRecord> pathlineThrough(const std::vector<ComplexF>& points) {
    const std::vector<float> s = runningLength(points);
    std::vector<PathRecord> records;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point gets pen code 0, a move, and the others get 1, a draw. No separator is
        // added, so the result used alone is a file that is cut short, which some tests rely on.
        records.push_back(pathPoint(i == 0 ? 0 : 1, points[i].real(), points[i].imag(), s[i]));
    }
    return records;
}

std::vector<batch::FrontEndCall> strokes() {
    std::vector<batch::FrontEndCall> calls;
    for (const batch::FrontEndCall& c : batch::headless().drawLog().calls()) {
        // Other front-end calls, such as the setting of a window, are left out, so the expected
        // lists hold pen movements alone, in the order they were made.
        if (c.name == "MOVEGUIPEN" || c.name == "DRAWGUILINE") calls.push_back(c);
    }
    return calls;
}
batch::FrontEndCall moveTo(double x, double y) {
    return {"MOVEGUIPEN", {x, y}};
}
batch::FrontEndCall lineTo(double x, double y) {
    return {"DRAWGUILINE", {x, y}};
}

class TraceFiles : public TraceTest {
  protected:
    // Initialised when the fixture is constructed, before any SetUp runs, so it holds Grid as it
    // was before the test model was set up.
    GridRecord keptGrid = Grid;
    // The pick writes its number of stored points here. It outlives a single read, so a test can
    // preset it and see whether a failed pick left it alone.
    std::int32_t count = 0;

    void SetUp() override {
        TraceTest::SetUp();
        trfilesstartstate();
        trstorestartstate();
        // Clearing comes after the base set-up and the start states, so a test sees strokes and
        // text of its own reads alone.
        batch::headless().drawLog().clear();
        clearText();
    }
    void TearDown() override {
        // A test that leaves early on a failed ASSERT can leave the unit open, and the next test
        // opens the same number.
        unitio::close(kFilesUnit);
        Grid = keptGrid;
        TraceTest::TearDown();
    }

    // Reads the file in pick mode (or drawing mode) at q; found.
    bool read(const std::string& name, ComplexF q, float tol, bool picking = true) {
        // EXPECT is used because ASSERT cannot return from a function that has a value.
        EXPECT_EQ(unitio::open(kFilesUnit, name, unitio::Status::Old, unitio::Form::Unformatted),
                  unitio::kOk);
        PathlineStore& store = trpathstore();
        PathPick pick{store.values, store.side, count, store.xs, store.ys,
                      kWorkLength,  kFilesUnit, q,     tol};
        // Starts false, so a read that ends early without setting it counts as not found.
        Logical found = kFalse;
        if (picking) {
            trreadpaths(pick, found);
        } else {
            trdrawpaths(pick, found);
        }
        unitio::close(kFilesUnit);
        return isTrue(found);
    }

    // Stored point k: pen, x, y, s, z, t, c, layer.
    static std::vector<float> stored(std::int32_t k) {
        const auto& v = trpathstore().values;
        // Points are numbered from 1 and take 8 values each, so point 2 covers the indexes 8 to
        // 15. A k below 1 would start before the store.
        const auto first = v.begin() + 8 * (k - 1);
        return {first, first + 8};
    }
};

// The segment lengths are whole numbers (5 and 6 here, 10 in the second pathline), so the running
// lengths are exact in float and can be compared with EXPECT_EQ.
const std::vector<ComplexF> kFirstPath{{0.0f, 0.0f}, {3.0f, 4.0f}, {3.0f, 10.0f}};
const std::vector<ComplexF> kSecondPath{{100.0f, 0.0f}, {106.0f, 8.0f}};

std::vector<PathRecord> twoPathlines() {
    std::vector<PathRecord> r = pathlineThrough(kFirstPath);
    r.push_back(marker(kPathSeparator));
    const auto second = pathlineThrough(kSecondPath);
    r.insert(r.end(), second.begin(), second.end());
    r.push_back(marker(kPathSeparator));
    r.push_back(marker(kPathFileEnd));
    return r;
}

TEST_F(TraceFiles, DrawingModeDrawsEveryPathline) {
    writePathFile("two.pth", twoPathlines());
    // The point lies exactly on the start of the first pathline, yet the result is false: drawing
    // mode does not report a find, and both pathlines are drawn wherever the point is.
    EXPECT_FALSE(read("two.pth", {0.0f, 0.0f}, 1.0f, false));
    EXPECT_THAT(strokes(), ElementsAre(moveTo(0, 0), lineTo(3, 4), lineTo(3, 10), moveTo(100, 0),
                                       lineTo(106, 8)));
    EXPECT_THAT(text(), Not(HasSubstr("+++")));
}

TEST_F(TraceFiles, PickCopiesThePathlineThroughThePoint) {
    writePathFile("two.pth", twoPathlines());
    // The grid lives in the work storage; the store has storage of its own.
    const std::span<float> grid = mnworkspace().grid;
    // A known pattern in the first 64 grid values, checked again after both picks. A pick that
    // wrote its points into the work storage would overwrite it.
    for (std::size_t i = 0; i < 64; ++i) grid[i] = 0.25f * static_cast<float>(i);
    // On the second point of the second pathline: the pathline from its first point.
    ASSERT_TRUE(read("two.pth", {106.0f, 8.0f}, 0.5f));
    EXPECT_EQ(count, 2);
    EXPECT_THAT(stored(1), ElementsAre(0.0f, 100.0f, 0.0f, 0.0f, 5.0f, 5.0f, 1.0f, 1.0f));
    // The order in the store is pen, x, y, s, z, t, c, layer, so s = 10 now stands before z = 5,
    // the reverse of the file. The 10 is the length from (100,0) to (106,8).
    EXPECT_THAT(stored(2), ElementsAre(1.0f, 106.0f, 8.0f, 10.0f, 5.0f, 5.0f, 1.0f, 1.0f));
    EXPECT_EQ(Grid.NSEC1, 2);
    EXPECT_EQ(Grid.SEC[0][1], 106.0f);
    EXPECT_EQ(Grid.SEC[1][1], 8.0f);
    EXPECT_EQ(Grid.SEC[2][1], 10.0f);
    EXPECT_EQ(trpathstore().xs[0], 100.0f);
    EXPECT_EQ(trpathstore().ys[1], 8.0f);
    // A single move and line show that the first pathline, which was read on the way to this one,
    // left no strokes.
    EXPECT_THAT(strokes(), ElementsAre(moveTo(100, 0), lineTo(106, 8)));

    // On the second point of the first: the store grows by one for the record after the pick and
    // holds s as the running horizontal length.
    ASSERT_TRUE(read("two.pth", {3.0f, 4.0f}, 0.5f));
    // The pick was on the second point, but the third, which lies after it in the file, is stored
    // as well: the whole pathline is kept and not just the part up to the pick.
    EXPECT_EQ(count, 3);
    const std::vector<float> s = runningLength(kFirstPath);
    for (std::int32_t k = 1; k <= 3; ++k) {
        const auto p = kFirstPath[static_cast<std::size_t>(k - 1)];
        const std::vector<float> v = stored(k);
        EXPECT_EQ(v[1], p.real()) << "point " << k;
        EXPECT_EQ(v[2], p.imag()) << "point " << k;
        EXPECT_EQ(v[3], s[static_cast<std::size_t>(k - 1)]) << "point " << k;
        EXPECT_EQ(Grid.SEC[2][static_cast<std::size_t>(k - 1)], v[3]);
    }
    EXPECT_EQ(Grid.NSEC1, 3);
    EXPECT_EQ(Grid.NSEC3, 3);
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(grid[i], 0.25f * static_cast<float>(i)) << "grid value " << i;
    }
}

// Of the pathlines that pass the point, the pick takes the one whose passing segment end comes
// nearest (the first of equals), wherever it lies in the file: a fan of pathlines round a well
// all pass close to each other.
TEST_F(TraceFiles, PickTakesThePathlineThatComesNearest) {
    struct Case {
        float secondEnd;  // y of the second pathline's end; the first ends at (10, 0)
        float expected;   // y of the picked pathline's end
    };
    // The point is (10, 0.2), so the first pathline ends 0.2 away. Ends at 0.25 and 0.15 are 0.05
    // away and win for the second pathline. An end at 0.4 is also 0.2 away and an end at 0
    // coincides with the first, so both are ties that go to the first pathline.
    for (const Case c :
         {Case{0.25f, 0.25f}, Case{0.15f, 0.15f}, Case{0.4f, 0.0f}, Case{0.0f, 0.0f}}) {
        std::vector<PathRecord> r = pathlineThrough({{0.0f, 0.0f}, {10.0f, 0.0f}});
        r.push_back(marker(kPathSeparator));
        const auto second = pathlineThrough({{0.0f, 0.5f}, {10.0f, c.secondEnd}});
        r.insert(r.end(), second.begin(), second.end());
        r.insert(r.end(), {marker(kPathSeparator), marker(kPathFileEnd)});
        writePathFile("fan.pth", r);
        batch::headless().drawLog().clear();
        ASSERT_TRUE(read("fan.pth", {10.0f, 0.2f}, 0.5f)) << c.secondEnd;
        EXPECT_EQ(count, 2) << c.secondEnd;
        EXPECT_EQ(stored(2)[2], c.expected) << c.secondEnd;
        EXPECT_EQ(Grid.SEC[1][1], c.expected) << c.secondEnd;
        // The start tells the pathlines apart when their ends coincide, as in the last case: the
        // first starts at y = 0, the second at y = 0.5.
        EXPECT_THAT(strokes(),
                    ElementsAre(moveTo(0, c.expected == 0.0f ? 0.0 : 0.5), lineTo(10, c.expected)))
            << c.secondEnd;
    }
    EXPECT_THAT(text(), Not(HasSubstr("+++")));
}

// A file cut short is not picked from, however near a pathline before the cut passes: its
// message comes once.
TEST_F(TraceFiles, PickFromAFileCutShortFindsNothing) {
    writePathFile("cut.pth", pathlineThrough(kFirstPath));
    // A value no pick from this file could give, so an unchanged 17 shows that the count was not
    // touched, not even set to zero.
    count = 17;
    EXPECT_FALSE(read("cut.pth", {3.0f, 4.0f}, 0.5f));
    EXPECT_EQ(count, 17);
    const std::string t = text();
    const std::string message = "+++ERROR IN READING POINTS ON PATHLINES+++";
    ASSERT_NE(t.find(message), std::string::npos);
    // The first and last places of the message are the same when it was printed once.
    EXPECT_EQ(t.find(message), t.rfind(message));
}

TEST_F(TraceFiles, PickFartherThanTheToleranceFindsNothing) {
    writePathFile("two.pth", twoPathlines());
    count = 17;
    EXPECT_FALSE(read("two.pth", {50.0f, 50.0f}, 0.5f));
    EXPECT_EQ(count, 17);
    EXPECT_THAT(strokes(), IsEmpty());
}

TEST_F(TraceFiles, RepeatedSeparatorsArePassedOver) {
    std::vector<PathRecord> r = pathlineThrough(kFirstPath);
    // Two separators in a row enclose a pathline without points. It must not count as a pathline
    // nor as a damaged record, and the one behind it must still be found.
    r.insert(r.end(), {marker(kPathSeparator), marker(kPathSeparator)});
    const auto second = pathlineThrough(kSecondPath);
    r.insert(r.end(), second.begin(), second.end());
    r.insert(r.end(), {marker(kPathSeparator), marker(kPathFileEnd)});
    writePathFile("double.pth", r);
    ASSERT_TRUE(read("double.pth", {106.0f, 8.0f}, 0.5f));
    EXPECT_EQ(count, 2);
    EXPECT_THAT(stored(2), ElementsAre(1.0f, 106.0f, 8.0f, 10.0f, 5.0f, 5.0f, 1.0f, 1.0f));
    EXPECT_THAT(text(), Not(HasSubstr("+++")));
}

TEST_F(TraceFiles, PickedPathlineLongerThanTheSectionKeepsItsFirstPoints) {
    std::vector<ComplexF> points;
    // The points lie 1 apart along the x axis, so index, x and running length are the same number,
    // and a value at index 4999 must be 4999.
    for (int k = 0; k < 6000; ++k) points.emplace_back(static_cast<float>(k), 0.0f);
    std::vector<PathRecord> r = pathlineThrough(points);
    r.insert(r.end(), {marker(kPathSeparator), marker(kPathFileEnd)});
    writePathFile("long.pth", r);
    // The pick is near the start, so the points past the limit come after the pathline has already
    // been found and must still be counted.
    ASSERT_TRUE(read("long.pth", {1.0f, 0.0f}, 0.1f));
    EXPECT_THAT(text(), HasSubstr("+++MAX NR. OF POINTS (= 5000) ON STREAMLINE EXCEEDED\n"
                                  "TOTAL NUMBER OF POINTS ON STREAMLINE= 6000 ONLY THE FIRST\n"
                                  "5000 POINTS ARE STORED+++\n"));
    EXPECT_EQ(Grid.NSEC1, 5000);
    EXPECT_EQ(Grid.NSEC2, 5000);
    EXPECT_EQ(Grid.SEC[0][4999], 4999.0f);
    EXPECT_EQ(Grid.SEC[2][4999], 4999.0f);
    EXPECT_EQ(trpathstore().xs[5000], 5000.0f) << "xs and ys keep the 5001st point too";
    EXPECT_EQ(count, 6000) << "the store holds the whole pathline";
}

TEST_F(TraceFiles, StoreFullReportsItsCapacityAndStopsStoring) {
    ASSERT_EQ(
        unitio::open(kFilesUnit, "points.bin", unitio::Status::Unknown, unitio::Form::Unformatted),
        unitio::kOk);
    std::int32_t error = 0;
    iobegin(kIoWrite, kFilesUnit, error);
    // These records have no grid head, because the test calls trreadpoint directly and not through
    // the reader that expects one.
    writeRecords({pathPoint(1, 1.0f, 2.0f, 3.0f), pathPoint(1, 4.0f, 5.0f, 6.0f)}, error);
    ioend(kIoWrite, kFilesUnit, error);
    unitio::close(kFilesUnit);
    ASSERT_EQ(
        unitio::open(kFilesUnit, "points.bin", unitio::Status::Old, unitio::Form::Unformatted),
        unitio::kOk);
    iobegin(kIoRead, kFilesUnit, error);
    PathlineStore& store = trpathstore();
    // The last place of the store, then no place.
    std::int32_t position = 8 * 391170 - 7;
    // One less than the capacity: the first call takes the last place and raises the count to
    // 391170, and the second finds no room. Positions count from 1, so point k starts at 8k - 7,
    // which gives 3129353 for the last one.
    std::int32_t stored = 391169;
    bool storing = true;
    for (int k = 0; k < 2; ++k) {
        std::int32_t pen = 0;
        // The pen code is read before the call, since trreadpoint takes it as given and goes on
        // with the coordinates.
        iotransfer4(&pen, 1, kFilesUnit, kIoRead, error);
        std::int32_t layer = 0;
        ComplexF p{};
        std::array<float, 4> v{};
        trreadpoint(store.values, store.side, layer, stored, position, kFilesUnit, pen, p, v, error,
                    storing);
        // A full store is not a read error. The second record is still read from the file,
        // although its values are not stored.
        ASSERT_EQ(error, 0);
    }
    ioend(kIoRead, kFilesUnit, error);
    EXPECT_EQ(stored, 391170);
    EXPECT_FALSE(storing);
    // The last point starts at n^2 - 8: its x at n^2 - 7, its layer at n^2 - 1.
    EXPECT_EQ(store.values[store.values.size() - 8], 1.0f) << "its x";
    EXPECT_EQ(store.values[store.values.size() - 2], 1.0f) << "its layer";
    EXPECT_THAT(text(), HasSubstr("+++TOO MANY POINTS ON PATHLINE (MAX NUMBER= 391170)\n"
                                  "REMAINING POINTS NOT STORED+++\n"));
}

TEST_F(TraceFiles, BrokenFilesEndTheReadWithTheirMessage) {
    struct Case {
        const char* what;
        std::vector<PathRecord> records;
        const char* message;
        std::size_t strokes;
    };
    std::vector<PathRecord> cut = pathlineThrough(kFirstPath);
    std::vector<PathRecord> badPen = pathlineThrough(kFirstPath);
    // A complete point record apart from its code, so it is the code 7 that must be refused.
    badPen.push_back(pathPoint(7, 1.0f, 1.0f, 1.0f));
    badPen.push_back(marker(kPathFileEnd));
    // A point's layer lies in 1..6, or in a separating boundary -1..-5, or in neither (0): the
    // section of a pathline walks the layers from its lowest to its highest.
    const auto withLayer = [](std::int32_t layer) {
        std::vector<PathRecord> records = pathlineThrough(kFirstPath);
        // The change is made to the third and last point. The first two are drawn before the bad
        // layer is met, which gives the 2 strokes expected in these cases against 3 in the others.
        records.back().layer = layer;
        records.push_back(marker(kPathSeparator));
        records.push_back(marker(kPathFileEnd));
        return records;
    };
    const std::vector<Case> cases{
        {"cut short before its end marker", cut, "+++ERROR IN READING POINTS ON PATHLINES+++", 3},
        {"a pen code that is none", badPen, "+++ERROR IN READING POINTS ON PATHLINES+++", 3},
        {"a layer above the layers", withLayer(7), "+++ERROR IN READING POINTS ON PATHLINES+++", 2},
        {"a layer of two thousand million", withLayer(2000000000),
         "+++ERROR IN READING POINTS ON PATHLINES+++", 2},
        {"a boundary below the boundaries", withLayer(-6),
         "+++ERROR IN READING POINTS ON PATHLINES+++", 2}};
    for (const Case& c : cases) {
        writePathFile("broken.pth", c.records);
        batch::headless().drawLog().clear();
        clearText();
        EXPECT_FALSE(read("broken.pth", {0.0f, 0.0f}, 0.5f, false)) << c.what;
        EXPECT_THAT(text(), HasSubstr(c.message)) << c.what;
        EXPECT_EQ(strokes().size(), c.strokes) << c.what << ": what was drawn stays";
        // The record layer is free again: the transfer was ended.
        std::int32_t error = 0;
        iobegin(kIoRead, kFilesUnit, error);
        EXPECT_EQ(error, unitio::kNotConnected) << c.what;
        ioend(kIoRead, kFilesUnit, error);
    }
}

TEST_F(TraceFiles, FileOfAnotherKindIsRefusedAndLeavesTheGridSettings) {
    // A grid file: its head reads as grid settings, and what follows is no pathline record.
    Grid.NX = 3;
    Grid.NY = 2;
    Grid.X1 = 1.0f;
    Grid.X2 = 9.0f;
    std::vector<float> values(6, 2.5f);
    for (int i = 0; i < 3; ++i) Grid.X[static_cast<std::size_t>(i)] = 100.0f + i;
    ASSERT_EQ(
        unitio::open(kFilesUnit, "other.grd", unitio::Status::Unknown, unitio::Form::Unformatted),
        unitio::kOk);
    std::int32_t error = 0;
    griobody(values, 3, kIoWrite, kFilesUnit, error);
    unitio::close(kFilesUnit);
    ASSERT_EQ(error, 0);
    // The file now holds X1 = 1, X2 = 9, NX = 3 and NY = 2, while Grid is back to its former
    // values. Settings from the file that stayed in Grid after the refusal would show up in the
    // comparisons below.
    Grid = keptGrid;
    const GridRecord before = Grid;
    EXPECT_FALSE(read("other.grd", {0.0f, 0.0f}, 0.5f));
    EXPECT_THAT(text(), HasSubstr("+++ERROR IN READING POINTS ON PATHLINES+++"));
    EXPECT_EQ(Grid.X1, before.X1);
    EXPECT_EQ(Grid.X2, before.X2);
    EXPECT_EQ(Grid.NX, before.NX);
    EXPECT_EQ(Grid.NY, before.NY);
    EXPECT_EQ(Grid.IX1, before.IX1);

    // A text file: not even the grid settings read.
    ScratchDir::write("text.pth", "not a pathline file\n");
    // The message of the grid file is removed, so the next check sees what the text file alone
    // caused.
    clearText();
    EXPECT_FALSE(read("text.pth", {0.0f, 0.0f}, 0.5f));
    EXPECT_THAT(text(), HasSubstr("+++ERROR IN READING GRID COMMON BLOCK WHILE READING PATHS+++"));
    EXPECT_EQ(Grid.X1, before.X1);
}

// --- Section-streamline files --------------------------------------------------------------------

class TraceSectionFiles : public TraceFiles {
  protected:
    std::unique_ptr<QvSecRecord> keptSection = std::make_unique<QvSecRecord>(QvSec);

    void TearDown() override {
        // The section record goes back first, then the base class restores Grid and ends the
        // engine's set-up.
        QvSec = *keptSection;
        TraceFiles::TearDown();
    }

    // A section view of layers 1 and 2 over 4 points, file VFAC 1, a stored pathline of three
    // points and one pathline traced in the section; the plan window (-100,-100)-(100,100).
    static void sectionView() {
        run({"aquifer", "layer 2", "return"});
        QvSec.seclayerstart = 1;
        QvSec.seclayerend = 2;
        // The curves rise by 1 per point and differ by layer: the top of layer 1 runs from 40 to
        // 43 and that of layer 2 from 20 to 23, over bases at 30 and 10. A swapped layer or curve
        // would give other strokes.
        const float tops[2] = {40.0f, 20.0f};
        for (int k = 0; k < 4; ++k) {
            const auto i = static_cast<std::size_t>(k);
            Grid.SEC[0][i] = 10.0f * static_cast<float>(k);
            Grid.SEC[1][i] = -1.0f - static_cast<float>(k);
            Grid.SEC[2][i] = 10.0f * static_cast<float>(k);
            for (std::size_t l = 0; l < 2; ++l) {
                QvSec.secvalue[l][i] = tops[l] + static_cast<float>(k);
                QvSec.secbase[l][i] = tops[l] - 10.0f;
            }
        }
        Grid.NSEC1 = Grid.NSEC2 = Grid.NSEC3 = 4;
        Grid.VFAC = 1.0f;
        Grid.X1 = -100.0f;
        Grid.Y1 = -100.0f;
        Grid.X2 = 100.0f;
        Grid.Y2 = 100.0f;
        // Has to come while Grid still holds the plan window; the lines after it replace that
        // window with the one of the section.
        trsaveplanwindow();
        Grid.X1 = 0.0f;
        Grid.Y1 = -10.0f;
        Grid.X2 = 30.0f;
        Grid.Y2 = 50.0f;
        QvTr.settings.forward = kTrue;
    }

    static std::vector<float> storedPathline() {
        return {0.0f, 5.0f, 6.0f, 0.0f,  12.0f, 0.0f, 1.0f, 1.0f,   // move
                1.0f, 8.0f, 9.0f, 10.0f, 14.0f, 4.0f, 1.0f, 1.0f,   // draw
                1.0f, 9.0f, 9.0f, 30.0f, 16.0f, 8.0f, 1.0f, 2.0f};  // draw, layer 2
    }

    static void writeSectionFile(const std::string& name) {
        ASSERT_EQ(
            unitio::open(kFilesUnit, name, unitio::Status::Unknown, unitio::Form::Unformatted),
            unitio::kOk);
        std::int32_t error = 0;
        trsavesection(storedPathline(), 3, kFilesUnit, kIoWrite, error);
        writeRecords({pathPoint(0, 1.0f, 1.0f, 5.0f, 3.0f), pathPoint(1, 2.0f, 2.0f, 15.0f, 4.0f),
                      marker(kPathSeparator), marker(kPathFileEnd)},
                     error);
        // trsavesection is called without an iobegin here, and the traced pathline goes into the
        // same transfer behind what it wrote, so the transfer is ended here.
        ioend(kIoWrite, kFilesUnit, error);
        unitio::close(kFilesUnit);
        ASSERT_EQ(error, 0);
    }

    static std::int32_t display(const std::string& name, float vfac) {
        EXPECT_EQ(unitio::open(kFilesUnit, name, unitio::Status::Old, unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        // A positive vfac replaces the vertical factor of the file; with -1 the factor in the file
        // is kept.
        trreadsection(trpathstore().values, kStoreSide, kFilesUnit, error, vfac);
        unitio::close(kFilesUnit);
        return error;
    }

    static bool sameSectionBlock(const GridRecord& a, const GridRecord& b) {
        const auto n = static_cast<std::size_t>(a.NSEC1);
        for (std::size_t c = 0; c < 3; ++c) {
            // Values beyond the point count of the first record are ignored, so leftovers there
            // make no difference. The counts themselves are compared at the end.
            if (!std::equal(a.SEC[c].begin(), a.SEC[c].begin() + static_cast<std::ptrdiff_t>(n),
                            b.SEC[c].begin())) {
                return false;
            }
        }
        return a.NSEC1 == b.NSEC1 && a.NSEC2 == b.NSEC2 && a.NSEC3 == b.NSEC3 && a.VFAC == b.VFAC &&
               a.RX1S == b.RX1S && a.RY1S == b.RY1S && a.RX2S == b.RX2S && a.RY2S == b.RY2S &&
               a.SECLEN == b.SECLEN && a.SECCOS == b.SECCOS && a.SECSIN == b.SECSIN;
    }
};

TEST_F(TraceSectionFiles, WrittenAndReadBackDrawsTheSameSectionAndRestoresItsRecords) {
    sectionView();
    const auto written = std::make_unique<QvSecRecord>(QvSec);
    const GridRecord writtenGrid = Grid;
    writeSectionFile("view.str");

    for (const float vfac : {-1.0f, 2.0f}) {
        // Everything the file restores, overwritten.
        for (auto& curve : QvSec.secvalue) curve.fill(-7.0f);
        for (auto& curve : QvSec.secbase) curve.fill(-7.0f);
        QvSec.seclayerstart = QvSec.seclayerend = 5;
        for (auto& column : Grid.SEC) column.fill(-7.0f);
        Grid.NSEC1 = Grid.NSEC2 = Grid.NSEC3 = 1;
        Grid.VFAC = 9.0f;
        Grid.X1 = -100.0f;
        Grid.Y1 = -100.0f;
        Grid.X2 = 100.0f;
        Grid.Y2 = 100.0f;
        batch::headless().drawLog().clear();
        DwMn.pagePause = kFalse;
        ASSERT_EQ(display("view.str", vfac), 0) << text();

        // The file was written with a factor of 1, so f is 1 in the first round and 2 in the
        // second.
        const double f = vfac > 0.0f ? vfac : 1.0;
        EXPECT_EQ(QvSec.seclayerstart, 1);
        EXPECT_EQ(QvSec.seclayerend, 2);
        for (std::size_t l = 0; l < 2; ++l) {
            EXPECT_TRUE(std::equal(QvSec.secvalue[l].begin(), QvSec.secvalue[l].begin() + 4,
                                   written->secvalue[l].begin()));
            EXPECT_TRUE(std::equal(QvSec.secbase[l].begin(), QvSec.secbase[l].begin() + 4,
                                   written->secbase[l].begin()));
        }
        GridRecord expected = writtenGrid;
        expected.VFAC = static_cast<float>(f);
        EXPECT_TRUE(sameSectionBlock(Grid, expected)) << "vfac " << vfac;

        // The stored pathline in plan, the bottom curve, layer 2's and then layer 1's top and
        // base, the stored pathline at (s, VFAC z), the pathline traced in the section.
        std::vector<batch::FrontEndCall> want{moveTo(5, 6), lineTo(8, 9), lineTo(9, 9)};
        const auto curve = [&](auto value) {
            for (int k = 0; k < 4; ++k) {
                const double a = 10.0 * k;
                // The vertical factor is applied to the heights and not to the distance. With f =
                // 2 the top of layer 1 runs from (0, 80) to (30, 86).
                want.push_back(k == 0 ? moveTo(a, f * value(k)) : lineTo(a, f * value(k)));
            }
        };
        curve([](int k) { return -1.0 - k; });
        curve([](int k) { return 20.0 + k; });
        curve([](int) { return 10.0; });
        curve([](int k) { return 40.0 + k; });
        curve([](int) { return 30.0; });
        want.insert(want.end(), {moveTo(0, f * 12), lineTo(10, f * 14), lineTo(30, f * 16),
                                 moveTo(5, f * 3), lineTo(15, f * 4)});
        EXPECT_THAT(strokes(), ElementsAreArray(want)) << "vfac " << vfac;

        // The section window with its y range scaled by the factor, then the plan window again.
        std::vector<std::vector<double>> windows;
        for (const auto& c : batch::headless().drawLog().calls("SETGUIWINDOW")) {
            windows.push_back(c.values);
        }
        // Other windows are set during the display too, so the list is searched for this one. With
        // f = 2 its y range of -10 to 50 becomes -20 to 100.
        EXPECT_THAT(windows,
                    ::testing::Contains(std::vector<double>{0.0, -10.0 * f, 30.0, 50.0 * f}));
        EXPECT_EQ(Grid.X1, -100.0f);
        EXPECT_EQ(Grid.Y2, 100.0f);
        EXPECT_THAT(text(), Not(HasSubstr("+++")));
    }
}

// A section-streamline file written through the record layer up to a point: the head of layers
// start to end with m points and `values` curve values, then what `rest` writes.
void writeSectionPart(const std::string& name, std::int32_t start, std::int32_t end, std::int32_t m,
                      std::int32_t values, const std::function<void(std::int32_t&)>& rest = {}) {
    ASSERT_EQ(unitio::open(kFilesUnit, name, unitio::Status::Unknown, unitio::Form::Unformatted),
              unitio::kOk);
    std::int32_t error = 0;
    iobegin(kIoWrite, kFilesUnit, error);
    for (std::int32_t v : {start, end, m}) iotransfer4(&v, 1, kFilesUnit, kIoWrite, error);
    // The count is given apart from the head, so a file can promise more than it holds. A full set
    // is a top and a base for each layer at each point: layers 1 to 2 with 4 points need 16
    // values, and the case with 10 ends inside them.
    std::vector<float> curve(static_cast<std::size_t>(values), 3.0f);
    iotransfer4(curve.data(), values, kFilesUnit, kIoWrite, error);
    if (rest) rest(error);
    ioend(kIoWrite, kFilesUnit, error);
    unitio::close(kFilesUnit);
}

// The direction and plan window of a head, then a stored pathline of two points.
void directionWindowAndPath(std::int32_t& error) {
    Logical forward = kTrue;
    iotransfer4(&forward, 1, kFilesUnit, kIoWrite, error);
    // A window that is neither the plan window nor the section window of sectionView, so it would
    // be noticed if it stayed in Grid after a refused file.
    std::array<float, 4> window{-50.0f, -50.0f, 50.0f, 50.0f};
    iotransfer4(window.data(), 4, kFilesUnit, kIoWrite, error);
    // No separator follows, so a file that ends here is cut short inside its stored pathline;
    // cases that go further write the separator themselves.
    writeRecords({pathPoint(0, 1.0f, 1.0f, 0.0f), pathPoint(1, 2.0f, 2.0f, 10.0f)}, error);
}

TEST_F(TraceSectionFiles, IncompleteSectionIsRefusedAndLeavesTheSectionState) {
    sectionView();
    struct Case {
        const char* what;
        std::int32_t start, end, m, values;
        std::function<void(std::int32_t&)> rest;
        const char* message;
    };
    const std::vector<Case> cases{
        {"layer range 0 to 7", 0, 7, 4, 64, {}, "+++ERROR IN READING SECTION FILE+++"},
        {"5001 points", 1, 1, 5001, 10002, {}, "+++ERROR IN READING SECTION FILE+++"},
        {"cut short in the curves", 1, 2, 4, 10, {}, "+++ERROR IN READING SECTION FILE+++"},
        {"cut short in the stored pathline", 1, 1, 4, 8, directionWindowAndPath,
         "+++ERROR IN READING POINTS ON PATHLINES+++"},
        {"cut short in the cross-section block", 1, 1, 4, 8,
         [](std::int32_t& error) {
             directionWindowAndPath(error);
             std::int32_t separator = kPathSeparator;
             iotransfer4(&separator, 1, kFilesUnit, kIoWrite, error);
             griosettings(kIoWrite, kFilesUnit, error);
             // The three counts are written without the coordinates they announce, so the file
             // ends inside the block.
             std::array<std::int32_t, 3> counts{4, 4, 4};
             iotransfer4(counts.data(), 3, kFilesUnit, kIoWrite, error);
         },
         "+++ERROR IN READING SECTION FILE+++"},
        {"a cross-section block of another count", 1, 1, 4, 8,
         [](std::int32_t& error) {
             directionWindowAndPath(error);
             std::int32_t separator = kPathSeparator;
             iotransfer4(&separator, 1, kFilesUnit, kIoWrite, error);
             griosettings(kIoWrite, kFilesUnit, error);
             const std::int32_t kept = Grid.NSEC1;
             // The block is written with 3 points while the head says 4. The count in Grid is put
             // back right after, because the later checks and cases use the same Grid.
             Grid.NSEC1 = 3;
             grsectionio(kIoWrite, kFilesUnit, error);
             Grid.NSEC1 = kept;
             std::int32_t end = kPathFileEnd;
             iotransfer4(&end, 1, kFilesUnit, kIoWrite, error);
         },
         "+++ERROR IN READING SECTION FILE+++"}};
    for (const Case& c : cases) {
        writeSectionPart("bad.str", c.start, c.end, c.m, c.values, c.rest);
        // The copies are taken after the file is written and just before it is displayed, so a
        // difference can come from the display alone.
        const auto section = std::make_unique<QvSecRecord>(QvSec);
        const GridRecord grid = Grid;
        batch::headless().drawLog().clear();
        clearText();
        EXPECT_NE(display("bad.str", -1.0f), 0) << c.what;
        EXPECT_THAT(text(), HasSubstr(c.message)) << c.what;
        EXPECT_TRUE(QvSec.seclayerstart == section->seclayerstart &&
                    QvSec.seclayerend == section->seclayerend &&
                    QvSec.secvalue == section->secvalue && QvSec.secbase == section->secbase)
            << c.what;
        EXPECT_TRUE(sameSectionBlock(Grid, grid)) << c.what;
        EXPECT_EQ(Grid.X1, grid.X1) << c.what;
        EXPECT_EQ(Grid.Y2, grid.Y2) << c.what;
        // Compares all the settings words and not just the window corners. The cast is needed
        // because the copy is const, and nothing is written through it.
        EXPECT_TRUE(std::equal(grsettingswords(Grid).begin(), grsettingswords(Grid).end(),
                               grsettingswords(const_cast<GridRecord&>(grid)).begin()))
            << c.what;
        // The stored pathline has two points, a move and a line, and may already be drawn in plan
        // when the fault further on is met. No curve of the section may follow.
        EXPECT_THAT(strokes().size(), ::testing::Le(2u)) << c.what << ": at most the plan path";
    }
}

}  // namespace
}  // namespace zyfon::test
