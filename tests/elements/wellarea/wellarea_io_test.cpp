// The well areas' solution block: the bytes of an empty model, the exact round trip of a model
// whose well area is cut by its polygon, a block that stays readable when the side storage no
// longer matches the side lists, and the numbers refused before they index the record.
#include "engine/elements/wellarea/wellarea_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_influence.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_sides.h"
#include "files/solution_fixture.h"
#include "tests/model/model_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

// Payload offsets of the block for n wells.
constexpr std::size_t kWaWellCountAt = 16;
constexpr std::size_t kWaEmptyBytes = 1456;

class WellAreaIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        fresh();
    }
    void TearDown() override {
        fresh();
        test::SolutionFileTest::TearDown();
    }
    static void fresh() {
        wareset();
        freshRecord(QvWa);
        bnreset();
        aqreset();
    }
    // One aquifer leaking through resistance 100 on top, a well area at the origin in a polygon
    // that its circle of influence crosses: one Bessel well with fitted sides.
    static void cutModel() {
        fresh();
        run({"aquifer", "layer 1", "perm 1", "thic 100", "base 0", "return"});
        test::pushPolygon(test::rectangle(-150, -120, 170, 140), "tight");
        run({"ware", "poly tight", "well", "0 0 100 0.3", "resi 100", "boun 1", "retu", "return"});
        ASSERT_EQ(QvWa.nwawells, 1);
        ASSERT_TRUE(isTrue(QvWa.lwacross[1]));
        ASSERT_GT(QvWa.nwasidelist[1], 0);
        ASSERT_TRUE(WaStore.allocated);
    }
    // The three lines of a refused setting.
    static void expectThreeLines(const std::string& file, std::size_t offset, std::int32_t value,
                                 const std::string& first, const std::string& second,
                                 const std::string& third, std::int32_t maximum) {
        patchTo(file, "refused.sol", offset, value);
        clear();
        EXPECT_EQ(transfer("refused.sol", kIoRead, waio), -2) << first << value;
        EXPECT_THAT(errorLines(), ElementsAre(first + format::integer(value, 4),
                                              second + format::integer(maximum, 4), third));
    }
};

TEST_F(WellAreaIoTest, AnEmptyModelWritesTheSettingsListsAndTablesOnly) {
    ASSERT_EQ(transfer("wa.sol", kIoWrite, waio), 0);
    const std::string bytes = readFile("wa.sol");
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, 0)), ElementsAre(10, 15));
    EXPECT_EQ(valueAt<double>(bytes, 8), 3.0);
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, kWaWellCountAt)), ElementsAre(0, 0));
    EXPECT_EQ(valueAt<double>(bytes, 24), 2.5);  // far-field radius
    EXPECT_THAT((valueAt<std::array<std::int32_t, 6>>(bytes, 32)), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(valueAt<double>(bytes, 56), 1.0);         // I0 table, constant term
    EXPECT_EQ(valueAt<double>(bytes, 56 + 56), 0.5);    // x^-1 I1 table
    EXPECT_EQ(valueAt<double>(bytes, 56 + 336), 1e-5);  // tolerance
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, 400)), ElementsAre(6, 5));
    EXPECT_EQ(valueAt<double>(bytes, 408), 4.0);  // R0
    EXPECT_TRUE(zeroFrom(bytes, kWaEmptyBytes));
}

TEST_F(WellAreaIoTest, AReadRestoresTheModelSoThatItWritesTheSameBytes) {
    cutModel();
    const Complex z(40.0, 30.0);
    const Complex omega = wapotentiallayer(1, z);
    const Complex w = wadischargelayer(1, z);
    ASSERT_EQ(transfer("wa.sol", kIoWrite, waio), 0);
    const auto tp = WaStore.wastp;
    const auto list = QvWa.iwasidelist;
    wareset();
    ASSERT_EQ(transfer("wa.sol", kIoRead, waio), 0);
    EXPECT_EQ(QvWa.nwawells, 1);
    EXPECT_EQ(QvWa.iwasidelist, list);
    EXPECT_EQ(WaStore.wastp, tp);
    EXPECT_EQ(wapotentiallayer(1, z), omega);
    EXPECT_EQ(wadischargelayer(1, z), w);
    ASSERT_EQ(transfer("again.sol", kIoWrite, waio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("wa.sol"));
}

// A reset empties the side storage while the polygon side lists stay: the block still writes the
// storage that a read allocates for them, so that what follows it in the file is read in place.
TEST_F(WellAreaIoTest, TheStorageWrittenIsTheOneAReadAllocates) {
    cutModel();
    const int sides = bnnsidesall();
    ASSERT_GT(sides, 0);
    std::int32_t marker = 4711;
    const auto withMarker = [&](std::int32_t mode, std::int32_t unit, std::int32_t& error) {
        waio(mode, unit, error);
        iotransfer4(&marker, 1, unit, mode, error);
    };
    for (const auto& change :
         {+[] { wareset(); }, +[] { QvWa.waorder = 4; }, +[] { QvWa.wanfar = 30; }}) {
        cutModel();
        change();
        marker = 4711;
        ASSERT_EQ(transfer("wa.sol", kIoWrite, withMarker), 0);
        marker = 0;
        ASSERT_EQ(transfer("wa.sol", kIoRead, withMarker), 0);
        EXPECT_EQ(marker, 4711);
        EXPECT_EQ(WaStore.ns, sides);
        EXPECT_EQ(WaStore.n, QvWa.waorder);
        EXPECT_EQ(WaStore.nfar, QvWa.wanfar);
    }
    // Fewer terms keep the leading ones of every side.
    cutModel();
    const auto far = WaStore.wastfar;
    const int nfar = WaStore.nfar;
    QvWa.wanfar = 3;
    ASSERT_EQ(transfer("wa.sol", kIoWrite, waio), 0);
    ASSERT_EQ(transfer("wa.sol", kIoRead, waio), 0);
    for (int h = 0; h < sides; ++h) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(WaStore.wastfar[static_cast<std::size_t>(3 * h + k)],
                      far[static_cast<std::size_t>(nfar * h + k)]);
        }
    }
}

TEST_F(WellAreaIoTest, SettingsOutsideTheRecordAreRefusedWithThreeLines) {
    cutModel();
    ASSERT_EQ(transfer("wa.sol", kIoWrite, waio), 0);
    const std::string allowed = "   allowed by this version of the program+++";
    for (const std::int32_t order : {26, 0, INT_MAX}) {
        expectThreeLines("wa.sol", 0, order,
                         "+++The order of the warel elements read in from file is ",
                         "   This is higher than the maximum of ", allowed, 25);
    }
    for (const std::int32_t terms : {51, 0}) {
        expectThreeLines("wa.sol", 4, terms, "+++The number of terms in the far-field, ",
                         "   exceeds the maximum of ",
                         "   allowed byt this version of the program+++", 50);
    }
    for (const std::int32_t wells : {1001, -1}) {
        expectThreeLines("wa.sol", kWaWellCountAt, wells,
                         "+++The number of WARELS read from the file, ",
                         "   is larger than the maximum of ", allowed, 1000);
    }
    // A refused number is not taken over.
    EXPECT_EQ(QvWa.waorder, 10);
    EXPECT_EQ(QvWa.wanfar, 15);
    EXPECT_EQ(QvWa.nwawells, 1);
}

TEST_F(WellAreaIoTest, ExactlyAThousandWellsPass) {
    QvWa.nwawells = kMaxWellAreaWells;
    for (int i = 1; i <= kMaxWellAreaWells; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        QvWa.iwabound[ii] = QvWa.iwapoly[ii] = QvWa.iwaelement[ii] = 1;
        QvWa.wadischarge[ii] = i;
    }
    ASSERT_EQ(transfer("wa.sol", kIoWrite, waio), 0);
    const auto discharge = QvWa.wadischarge;
    fresh();
    // The wells' polygon, which a file read holds before its well areas.
    test::pushPolygon(test::rectangle(-150, -120, 170, 140), "tight");
    clear();
    EXPECT_EQ(transfer("wa.sol", kIoRead, waio), 0);
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(QvWa.nwawells, kMaxWellAreaWells);
    EXPECT_EQ(QvWa.wadischarge, discharge);
}

// Boundaries, polygons, layers and listed sides index the record's and the polygons' arrays.
TEST_F(WellAreaIoTest, NumbersThatIndexArraysAreRefused) {
    expectIndicesRefused(
        {{"BOUNDARIES OF WARELS, ENTRY    1", 6, [](std::int32_t v) { QvWa.iwabound[1] = v; }},
         {"POLYGONS OF WARELS, ENTRY    1", bnmaxpolygons(),
          [](std::int32_t v) { QvWa.iwapoly[1] = v; }},
         {"LAYERS OF WARELS, ENTRY    1", 6, [](std::int32_t v) { QvWa.iwaelement[1] = v; }}},
        [] { cutModel(); }, waio);
    cutModel();
    const int held = qvbn().sides.count[1];
    expectIndicesRefused(
        {{"SIDES LISTED FOR WARELS IN LAYER 1, ENTRY    1", held,
          [](std::int32_t v) { QvWa.iwasidelist[1][1] = v; }}},
        [] { cutModel(); }, waio);
    cutModel();
    ASSERT_EQ(transfer("wa.sol", kIoWrite, waio), 0);
    // The list lengths follow the 1 + n + 1 + 4n + 4 + 4n + 8n + 8n + 4n ... of one well.
    const std::size_t lengths = 24 + 4 + 8 + 8 + 4 + 8 + 16 + 8 + 8 + 4 + 4 + 4 + 4 + 8 + 16;
    EXPECT_EQ(valueAt<std::int32_t>(readFile("wa.sol"), lengths), QvWa.nwasidelist[1]);
    expectCountRefused("wa.sol", lengths, "SIDES OF WARELS IN LAYER 1", 1000, waio);
}

}  // namespace
}  // namespace zyfon
