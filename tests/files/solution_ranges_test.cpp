// Numbers of a solution file that pick entries (side-list entries, polygons of the aquitards, the
// aquifer entries, the varels and the well areas, kinds and sides, pool places, nesting levels)
// outside their ranges: the read is refused with the message that names the number, before
// anything uses it, and the model stays as it was. The files are damaged in the test from a good
// one, by their bytes (the side list of a well area cut by its polygon) or by a number set in the
// model before it is saved (a model of every family).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Heads and discharges where the model's elements act.
const std::vector<Complex> kRangeProbes = {{50.0, 50.0},    {-100.0, 80.0},   {350.0, 350.0},
                                           {150.0, -450.0}, {-500.0, -500.0}, {50.0, 810.0}};

struct RangeField {
    std::vector<double> heads;
    std::vector<Complex> discharges;
    bool operator==(const RangeField&) const = default;
};

RangeField rangeField() {
    RangeField field;
    for (const Complex& z : kRangeProbes) {
        field.heads.push_back(mnhead(1, z));
        field.discharges.push_back(mndischarge(1, z));
    }
    return field;
}

class SolutionRangesTest : public test::SolutionFileTest {
  protected:
    void TearDown() override {
        run({"reset", "yes"});
        test::SolutionFileTest::TearDown();
    }
    // SAVE S to a new file of that name; its bytes.
    static std::string save(const std::string& name) {
        std::filesystem::remove(name);
        EXPECT_THAT(run({"save", "s", name}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"))
            << name;
        return readFile(name);
    }
    // READ S of a file that is refused with the first message line starting so; the model (its
    // file and its field) as it was.
    static void expectRefused(const std::string& file, const std::string& message,
                              const std::string& good, const RangeField& field,
                              const std::string& what) {
        clear();
        const auto result = run({"read", "s", file, "r"});
        EXPECT_THAT(result.text, HasSubstr(message)) << what;
        EXPECT_THAT(result.text, HasSubstr("+++I/O ERROR OCCURRED, PLEASE TRY AGAIN+++\n")) << what;
        EXPECT_THAT(result.text, Not(HasSubstr("HAS BEEN READ"))) << what;
        EXPECT_TRUE(rangeField() == field) << what;
        EXPECT_TRUE(save("after.sol") == good) << what;
    }
};

// The reproducer: one layer, a well area in a polygon that its circle of influence crosses, so
// that the four sides of the polygon are listed. The first entry of the side list (1 in the good
// file, at file offset 808) set to a side that is not there, to none and to a negative number.
TEST_F(SolutionRangesTest, ASideListEntryOutsideTheSidesIsRefused) {
    run({"aquifer",     "perm 1",     "thic 100", "base 0",  "return",     "polygon",
         "input TIGHT", "-150 -120",  "170 -120", "170 140", "-150 140",   "return",
         "reference",   "1000 0 100", "return",   "ware",    "poly TIGHT", "well",
         "0 0 100 0.3", "resi 100",   "boun 1",   "retu",    "return",     "solve"});
    ASSERT_EQ(qvbn().sides.count[1], 4);
    const std::string good = save("wa.sol");
    constexpr std::size_t kFirstEntry = 808 - 4;  // the payload offset of file offset 808
    ASSERT_EQ(valueAt<std::int32_t>(good, kFirstEntry), 1);
    ASSERT_EQ(valueAt<std::int32_t>(good, kFirstEntry + 4), 2) << "the entries follow";
    const RangeField field = rangeField();
    for (const std::int32_t value : {100000, 5, 0, -7}) {
        patchTo("wa.sol", "bad.sol", kFirstEntry, value);
        const std::string shown = value == 100000 ? "*****" : format::integer(value, 5);
        expectRefused("bad.sol",
                      "+++NUMBER OF SIDE OF SIDE LIST 1, ENTRY    1 READ FROM RESTART FILE IS " +
                          shown +
                          "\nAND EXCEEDS MAXIMUM ALLOWABLE NUMBER (    4); I/O ABORTED+++\n",
                      good, field, std::to_string(value));
    }
    // The next entry may name any of the four sides: the file differs from the model only there.
    patchTo("wa.sol", "other.sol", kFirstEntry + 4, 3);
    EXPECT_THAT(run({"read", "s", "other.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    EXPECT_EQ(qvbn().sides.index[1][2], 3);
}

// Numbers set in a model of every family (the fuzz seed's model) before it is saved: each file is
// refused by its message, read after the good one has put the model back.
TEST_F(SolutionRangesTest, NumbersOfEveryFamilyOutsideTheirRangesAreRefused) {
    const auto loaded = session().runFile(std::filesystem::path(ZYFON_SOURCE_DIR) / "fuzz" /
                                          "seeds" / "solution" / "all_families.dat");
    ASSERT_THAT(loaded.text, Not(HasSubstr("ILLEGAL"))) << loaded.text;
    const int polygons = qvbn().polygonCount;
    ASSERT_EQ(polygons, 4);
    ASSERT_GT(QvAt.natpoly, 0);
    ASSERT_GT(QvAr.nar, 1);
    ASSERT_GT(QvAq.entryCount, 0);
    ASSERT_GT(QvAqMh.setCount, 0);
    ASSERT_GT(QvQv.ncont, 0);
    ASSERT_TRUE(isTrue(QvQv.lqvapprox));
    ASSERT_GT(QvWa.nwawells, 0);
    ASSERT_GT(custgetnstr(), 0);
    ASSERT_GT(ststgetnstr(), 0);
    const std::string good = save("good.sol");
    const RangeField field = rangeField();
    struct Case {
        std::string message;  // the start of the first line of the refusal
        std::vector<std::int32_t> values;
        std::function<void(std::int32_t)> set;
    };
    const auto number = [](const std::string& what) { return "+++NUMBER OF " + what; };
    const std::vector<Case> cases = {
        // Counted against the polygons of the file once they have been read.
        {number("POLYGONS OF ATARD, ENTRY    1 READ FROM RESTART FILE IS     5"),
         {polygons + 1},
         [](std::int32_t v) { QvAt.jatpolybn[1] = v; }},
        {number("POLYGONS OF ATARD, ENTRY    1 READ"),
         {0, 2501, INT_MAX},
         [](std::int32_t v) { QvAt.jatpolybn[1] = v; }},
        {number("POLYGON OF ENTRY   1 READ FROM RESTART FILE IS     5"),
         {polygons + 1},
         [](std::int32_t v) { QvAq.entries[1].polygon = v; }},
        {number("POLYGON OF MHEAD GROUP   1 READ FROM RESTART FILE IS"),
         {polygons + 1, -1},
         [](std::int32_t v) { QvAqMh.sets[1].polygon = v; }},
        {number("POLYGON OF QV-POLYGON, ENTRY    1 READ FROM RESTART FILE IS     5"),
         {polygons + 1},
         [](std::int32_t v) { QvQv.jqvbnptrcont[1] = v; }},
        {number("POLYGONS OF WARELS, ENTRY    1 READ FROM RESTART FILE IS     5"),
         {polygons + 1},
         [](std::int32_t v) { QvWa.iwapoly[1] = v; }},
        {number("GEOMETRY OF STRING   1 READ FROM RESTART FILE IS"),
         {ststgetnstr() + 1, 0},
         [](std::int32_t v) { lfcustputstrgeom(1, v); }},
        // Kinds, sides and boundaries of the elements.
        {number("KIND OF AQUITARD POINT    1 READ"),
         {6, 0},
         [](std::int32_t v) { QvAt.jatpointkind[1] = v; }},
        {number("SIDE OF AQUITARD POINT    1 READ"),
         {3, 0},
         [](std::int32_t v) { QvAt.jatpointside[1] = v; }},
        {number("KIND OF AREA-ELEMENT    1 READ"),
         {5, 0, -1},
         [](std::int32_t v) { QvAr.arkind[1] = v; }},
        {number("SIDE OF AREA-ELEMENT    2 READ"),
         {3, 0},
         [](std::int32_t v) { QvAr.arside[2] = v; }},
        {number("BOUNDARY OF AREA-ELEMENT    1 READ"),
         {6},
         [](std::int32_t v) {
             QvAr.arkind[1] = static_cast<int>(AreaSinkKind::kLeaky);
             QvAr.arside[1] = v;
         }},
        {number("KINDS OF QV-POLYGONS, ENTRY    1 READ"),
         {6, -1},
         [](std::int32_t v) { QvQv.jqvconttype[1] = v; }},
        {number("BOUNDS OF QV-POLYGONS, ENTRY    1 READ"),
         {6, -1},
         [](std::int32_t v) { QvQv.jqvcontbnd[1] = v; }},
        // Levels and layers that loops and per-layer tables are walked by.
        {number("NESTING LEVELS OF THE AQUIFER READ"),
         {301, -1, INT_MAX},
         [](std::int32_t v) { QvAq.maxLevel = v; }},
        {number("NESTING LEVEL OF ENTRY   1 READ"),
         {301, -1},
         [](std::int32_t v) { QvAq.entries[1].level = v; }},
        {number("LAYER OF MEASURED-HEAD GROUP   1 READ"),
         {7, -1},
         [](std::int32_t v) { QvAqMh.sets[1].layer = v; }},
        {number("GROUP OF MEASURED HEAD    1 READ"),
         {QvAqMh.setCount + 1},
         [](std::int32_t v) { QvAqMh.points[1].set = v; }},
        // Places in the pools and tables.
        {number("FIRST REAL OF STRING   1 READ"),
         {custgetnreal() + 2, 0},
         [](std::int32_t v) { lfcustputstrrealptr(1, v); }},
        {number("FIRST COMPLEX OF STRING   1 READ"),
         {custgetncomplex() + 2, 0},
         [](std::int32_t v) { lfcustputstrcomplexptr(1, v); }},
        {number("FIRST POINT OF STRING   1 READ"), {0}, [](std::int32_t v) { lfststputptr(1, v); }},
        {number("SIDES IN SIDE LIST 1 READ"),
         {qvbn().sides.total + 1},
         [](std::int32_t v) { qvbn().sides.count[1] = v; }},
    };
    for (const Case& c : cases) {
        for (const std::int32_t value : c.values) {
            const std::string what = c.message + " / " + std::to_string(value);
            c.set(value);
            std::filesystem::remove("bad.sol");
            run({"save", "s", "bad.sol"});
            // The model the file came from is put back before the file is read.
            run({"read", "s", "good.sol"});
            ASSERT_TRUE(save("before.sol") == good) << what;
            expectRefused("bad.sol", c.message, good, field, what);
        }
    }
    // Two equal powers of the well areas' cut-off kernel.
    QvWa.wanpower = QvWa.wampower;
    std::filesystem::remove("bad.sol");
    run({"save", "s", "bad.sol"});
    run({"read", "s", "good.sol"});
    expectRefused(
        "bad.sol",
        "+++POWERHALF" + format::integer(QvWa.wampower, 4) + format::integer(QvWa.wampower, 4) +
            " READ FROM RESTART FILE ARE NOT TWO DIFFERENT\nPOWERS 1 TO 6; I/O ABORTED+++\n",
        good, field, "powers");
}

}  // namespace
}  // namespace zyfon
