// The doublets' solution block: the bytes of an empty model and of one doublet, the exact round
// trip of a solved inhomogeneity, the count limit and the counts refused with their maximum.
#include "engine/elements/doublet/doublet_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/doublet/doublet_check.h"
#include "engine/elements/doublet/doublet_exchange.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/aquifer.h"
#include "files/solution_fixture.h"
#include "tests/elements/doublet/fresh_doublets.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

class DoubletIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        test::freshDoublets();
    }
    void TearDown() override {
        test::freshDoublets();
        test::SolutionFileTest::TearDown();
    }
    // A doublet of the order with strengths 1, 2, ..., side data and control points.
    static int doublet(Complex z1, Complex z2, int order, int controlPoints) {
        const int i = dbstore(z1, z2, 1, order, 1, controlPoints);
        EXPECT_GT(i, 0);
        for (int q = 1; q <= order; ++q) QvDb.strength[i][q - 1] = q;
        QvDb.kLeft[i] = 10.0;
        QvDb.kRight[i] = 20.0;
        QvDb.thicknessLeft[i] = QvDb.thicknessRight[i] = 5.0;
        QvDb.leftConstant[i] = 3.0;
        QvDb.constantJump[i] = 0.5;
        for (int j = 1; j <= controlPoints; ++j) {
            QvDb.controlPoints[i][j - 1] = z1 + (z2 - z1) * (j / (controlPoints + 1.0));
        }
        dbpreparecolumns();
        dbexpansions();
        return i;
    }
};

TEST_F(DoubletIoTest, AnEmptyOneLayerModelWritesTheModuleValuesOnly) {
    ASSERT_EQ(transfer("db.sol", kIoWrite, dbio), 0);
    const std::string bytes = readFile("db.sol");
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, 0)), ElementsAre(0, 0));
    EXPECT_EQ(valueAt<double>(bytes, 8), 1e-8);
    EXPECT_EQ(valueAt<double>(bytes, 16), 2.0);
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 24)), ElementsAre(200, 5, 0, 0));
    EXPECT_EQ(valueAt<double>(bytes, 40), 1e-5);
    EXPECT_TRUE(zeroFrom(bytes, 48));  // 4 L + 44 bytes
}

TEST_F(DoubletIoTest, OneDoubletOfOrderOneWritesAPairAndTheFarFieldTerms) {
    doublet({0.0, 0.0}, {10.0, 0.0}, 1, 2);
    QvDb.controlValues[1] = {7.0, 8.0, 9.0};
    ASSERT_EQ(transfer("db.sol", kIoWrite, dbio), 0);
    const std::string bytes = readFile("db.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 1);
    EXPECT_EQ(valueAt<double>(bytes, 48), 10.0);  // k on the left
    EXPECT_EQ(valueAt<double>(bytes, 104), 0.5);  // the jump of the constants
    EXPECT_EQ(valueAt<Complex>(bytes, 128), Complex(10.0, 0.0));
    EXPECT_EQ(valueAt<double>(bytes, 144), 10.0);  // length
    EXPECT_THAT((valueAt<std::array<std::int32_t, 3>>(bytes, 152)), ElementsAre(1, 1, 1));
    EXPECT_EQ(valueAt<double>(bytes, 164), 1.0);                 // a(1)
    EXPECT_EQ(valueAt<double>(bytes, 172), 1.0);                 // P(1)
    EXPECT_EQ(valueAt<double>(bytes, 180), -2.0);                // F(1) = -2 a(1)
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 180 + 1600 + 8), 2);  // the control points
    const std::size_t values = 180 + 1600 + 12 + 32;
    EXPECT_EQ(valueAt<double>(bytes, values), 7.0);
    EXPECT_EQ(valueAt<double>(bytes, values + 16), 9.0);
    EXPECT_TRUE(zeroFrom(bytes, values + 48));
}

TEST_F(DoubletIoTest, AReadRestoresTheRecordSoThatItWritesTheSameBytes) {
    aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
    doublet({0.0, 0.0}, {10.0, 0.0}, 6, 24);
    doublet({10.0, 0.0}, {10.0, 10.0}, 3, 7);
    doublet({10.0, 10.0}, {0.0, 0.0}, 1, 1);
    QvDb.layer[2] = 2;
    dbcountlayers();
    ASSERT_EQ(transfer("db.sol", kIoWrite, dbio), 0);
    const auto strengths = QvDb.strength;
    const Complex omega = dbpotential(1, {3.0, 4.0});
    dbreset();
    ASSERT_EQ(transfer("db.sol", kIoRead, dbio), 0);
    dbafterread();
    EXPECT_EQ(QvDb.count, 3);
    EXPECT_EQ(QvDb.strength, strengths);
    EXPECT_EQ(QvDb.layerCount[2], 1);
    EXPECT_EQ(dbpotential(1, {3.0, 4.0}), omega);
    ASSERT_EQ(transfer("again.sol", kIoWrite, dbio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("db.sol"));
}

// A read of fewer doublets lowers the count over slots the earlier read filled: a clear still
// empties those, and every slot beyond them reads as a clear leaves it.
TEST_F(DoubletIoTest, AClearEmptiesTheSlotsOfEveryEarlierReadAndModel) {
    doublet({0.0, 0.0}, {10.0, 0.0}, 6, 24);
    ASSERT_EQ(transfer("one.sol", kIoWrite, dbio), 0);
    doublet({10.0, 0.0}, {10.0, 10.0}, 3, 7);
    doublet({10.0, 10.0}, {0.0, 0.0}, 2, 5);
    ASSERT_EQ(transfer("three.sol", kIoWrite, dbio), 0);
    dbreset();
    ASSERT_EQ(transfer("three.sol", kIoRead, dbio), 0);
    dbafterread();
    ASSERT_EQ(transfer("one.sol", kIoRead, dbio), 0);
    ASSERT_EQ(QvDb.count, 1);
    ASSERT_NE(QvDb.strength[3][0], 0.0);
    ASSERT_NE(QvDb.far[3][0], 0.0);
    dbclear();
    for (int i = 1; i <= QvDbRecord::kMaxSlots; ++i) {
        ASSERT_EQ(QvDb.controlCount[i], 2) << i;
        for (double a : QvDb.strength[i]) ASSERT_EQ(a, 0.0) << i;
        for (double p : QvDb.nearPoly[i]) ASSERT_EQ(p, 0.0) << i;
        for (double q : QvDb.companion[i]) ASSERT_EQ(q, 0.0) << i;
        for (double f : QvDb.far[i]) ASSERT_EQ(f, 0.0) << i;
    }
    EXPECT_EQ(QvDb.count, 0);
}

TEST_F(DoubletIoTest, CountsOutsideTheRecordAreRefused) {
    doublet({0.0, 0.0}, {10.0, 0.0}, 2, 4);
    ASSERT_EQ(transfer("db.sol", kIoWrite, dbio), 0);
    // More than 3000 doublets: the module's own two lines and -100.
    patchTo("db.sol", "many.sol", 0, 3001);
    clear();
    EXPECT_EQ(transfer("many.sol", kIoRead, dbio), -100);
    EXPECT_THAT(errorLines(), ElementsAre("+++TOO MANY DOUBLETS READ FROM RESTART FILE;",
                                          "THE NUMBER READ IS   3001 AND THE MAXIMUM IS   3000"));
    // The refused count is not left in the record: the loops over the doublets stay within it.
    EXPECT_EQ(QvDb.count, 1);
    EXPECT_TRUE(std::isfinite(dbpotential(1, {3.0, 4.0}).real()));
    clear();
    dbchecksummary();
    EXPECT_THAT(text(), ::testing::HasSubstr("TOTAL NUMBER OF ELEMENTS :      1\n"));
    expectCountRefused("db.sol", 4, "DOUBLETS IN LAYER 1", 3000, dbio);
    expectCountRefused("db.sol", 24, "FAR-FIELD TERMS OF DOUBLETS", 200, dbio);
    expectCountRefused("db.sol", 152, "COEFFICIENTS OF DOUBLET    1", 6, dbio);
    // The control points follow the pairs and triples of order 2 and the 200 terms.
    expectCountRefused("db.sol", 164 + 40 + 1600 + 8, "CONTROL POINTS OF DOUBLET    1", 24, dbio);
    // Every refused count left the record's own value.
    EXPECT_EQ(QvDb.count, 1);
    EXPECT_EQ(QvDb.layerCount[1], 1);
    EXPECT_EQ(QvDb.terms, 200);
    EXPECT_EQ(QvDb.order[1], 2);
    EXPECT_EQ(QvDb.controlCount[1], 4);
}

// The layer of a doublet read indexes the layers' arrays: one outside 1..6 refuses the read.
TEST_F(DoubletIoTest, ALayerOutsideItsRangeIsRefused) {
    expectIndicesRefused(
        {{"LAYER OF DOUBLET    2", 6, [](std::int32_t v) { QvDb.layer[2] = v; }}},
        [] {
            dbreset();
            doublet({0.0, 0.0}, {10.0, 0.0}, 2, 4);
            doublet({10.0, 0.0}, {10.0, 10.0}, 1, 2);
        },
        dbio);
}

}  // namespace
}  // namespace zyfon
