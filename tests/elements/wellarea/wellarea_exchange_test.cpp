// The front end's entries: a system given boundary by boundary, its elements added and read back
// as runs of Bessel wells.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/model/aquifer.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/record_bytes.h"

namespace zyfon::test {
namespace {

class WellAreaEntries : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        freshRecord(QvWa);
        run(twoLayerAquifer(40.0, 20.0));
        polygon = pushPolygon(rectangle(-500, -500, 500, 500), "field");
    }
    void TearDown() override {
        wareset();
        freshRecord(QvWa);
        ElementTest::TearDown();
    }
    void put(int layer, Complex centre, double q) {
        std::array<std::int32_t, 16> label{};
        label.fill(' ');
        Logical confined = kFalse;
        waputwell(layer, 1, confined, centre, q, 0.3, label);
    }
    int polygon = 0;
};

TEST_F(WellAreaEntries, ElementsAreRunsOfBesselWells) {
    EXPECT_EQ(wanelements(), 0);
    int b = 0, layer = 0, poly = 0;
    Complex centre;
    double q = 0.0, r = 0.0;
    EXPECT_FALSE(isTrue(wasend(1, 1, b, layer, centre, q, r, poly)));
    waput(kTrue, 1, polygon, 100.0);
    waput(kFalse, 2, polygon, 200.0);
    EXPECT_EQ(QvWa.waresb[1], 100.0);  // the second call keeps the first boundary
    put(1, Complex(10.0, 20.0), 50.0);
    ASSERT_EQ(QvWa.nwawells, 4);        // two boundaries, two modes
    put(1, Complex(10.0, 20.0), 50.0);  // the same centre, discharge, radius and layer
    put(2, Complex(-30.0, 0.0), 70.0);
    EXPECT_EQ(QvWa.nwawells, 12);
    EXPECT_EQ(wanelements(), 2);
    ASSERT_TRUE(isTrue(wasend(2, 1, b, layer, centre, q, r, poly)));
    EXPECT_EQ(b, 1);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(centre, Complex(-30.0, 0.0));
    EXPECT_EQ(q, 70.0);
    EXPECT_EQ(r, 0.3);
    EXPECT_EQ(poly, polygon);
    ASSERT_TRUE(isTrue(wasend(2, 2, b, layer, centre, q, r, poly)));
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(isTrue(wasend(2, 3, b, layer, centre, q, r, poly)));
    EXPECT_EQ(wamaxwells(), 1000);
    EXPECT_EQ(wamaxsystem(), 4);
}

// The side lists of every layer go with the side storage they index, whatever number of layers
// the model has at that moment (the model's reset resets the aquifer first, to one layer).
TEST_F(WellAreaEntries, ResetAndClearEmptyTheSideListsOfEveryLayer) {
    for (const auto empty : {+[] { wareset(); }, +[] { waclear(); }}) {
        for (int l = 1; l <= kWellAreaBoundaries; ++l) {
            QvWa.nwasidelist[static_cast<std::size_t>(l)] = l;
            QvWa.iwasidelist[static_cast<std::size_t>(l)][1] = 1;
        }
        QvWa.nwasides = 4;
        QvAq.layers = 1;
        empty();
        for (int l = 1; l <= kWellAreaBoundaries; ++l) {
            EXPECT_EQ(QvWa.nwasidelist[static_cast<std::size_t>(l)], 0) << l;
        }
        EXPECT_EQ(QvWa.nwasides, 0);
        EXPECT_FALSE(WaStore.allocated);
    }
}

// Every byte of the record written: the reset leaves the record of a new session but the system
// being entered, the settings of the cut-off kernel and the drawing switches.
TEST_F(WellAreaEntries, ResetLeavesTheRecordOfANewSession) {
    const auto saved = std::make_unique<QvWaRecord>(QvWa);
    fillRecordBytes(QvWa);
    auto expected = std::make_unique<QvWaRecord>();
    expected->wapolyb = QvWa.wapolyb;
    expected->wathickb = QvWa.wathickb;
    expected->wapermb = QvWa.wapermb;
    expected->waresb = QvWa.waresb;
    expected->waeigen = QvWa.waeigen;
    expected->waevec = QvWa.waevec;
    expected->waecoef = QvWa.waecoef;
    expected->lwaresautob = QvWa.lwaresautob;
    expected->waresgiven = QvWa.waresgiven;
    expected->wampower = QvWa.wampower;
    expected->wanpower = QvWa.wanpower;
    expected->war0 = QvWa.war0;
    expected->lwadrawtop = QvWa.lwadrawtop;
    expected->lwadrawbottom = QvWa.lwadrawbottom;
    expected->lwadrawcircles = QvWa.lwadrawcircles;
    expected->lwadraw = QvWa.lwadraw;
    expected->lwasync = kTrue;
    wareset();
    EXPECT_EQ(firstDifferingByte(QvWa, *expected), std::ptrdiff_t{sizeof QvWa});
    QvWa = *saved;
}

TEST_F(WellAreaEntries, PolygonOutsideTheModelIsNotTakenOver) {
    waput(kTrue, 1, polygon, 100.0);
    for (const int bad : {0, -3, polygon + 1}) {
        waput(kFalse, 1, bad, 50.0);
        EXPECT_EQ(QvWa.wapolyb[1], polygon) << bad;
        EXPECT_EQ(QvWa.waresb[1], 100.0) << bad;
    }
}

TEST_F(WellAreaEntries, SystemWithoutPolygonOrResistanceIsRefused) {
    struct Case {
        const char* what;
        int firstBoundary;
        double resistance;
        Logical confined;
    };
    // Boundary 1 is never given (the confined system from boundary 2 has the top aquifer 1,
    // and its first boundary needs a resistance), or given with a resistance not above 0.
    for (const Case& c :
         {Case{"boundary never given", 1, 0.0, kFalse},
          Case{"confined, first boundary never given", 2, 0.0, kTrue},
          Case{"resistance 0", 1, 0.0, kFalse}, Case{"resistance below 0", 1, -5.0, kFalse}}) {
        const std::string name = c.what;
        waput(kTrue, 6, polygon, 100.0);  // resets all boundaries, then gives only boundary 6
        if (name.starts_with("resistance")) waput(kFalse, 1, polygon, c.resistance);
        std::array<std::int32_t, 16> label{};
        label.fill(' ');
        Logical confined = c.confined;
        const auto before = QvWa.nwawells;
        clearText();
        waputwell(1, c.firstBoundary, confined, Complex(0.0, 0.0), 10.0, 0.3, label);
        EXPECT_EQ(QvWa.nwawells, before) << name;
        EXPECT_NE(text().find("+++ILLEGAL OR MISSING PARAMETERS IN WAREL+++"), std::string::npos)
            << name;
    }
}

TEST_F(WellAreaEntries, SyncMarkerNotesTheWells) {
    waput(kTrue, 1, polygon, 100.0);
    put(1, Complex(0.0, 0.0), 10.0);
    wasetsync(kTrue);
    EXPECT_TRUE(isTrue(wagetsync()));
    EXPECT_EQ(QvWa.nwasyncwells, 1);
    wasetsync(kFalse);
    EXPECT_FALSE(isTrue(wagetsync()));
}

}  // namespace
}  // namespace zyfon::test
