// The line sinks' solution block and layout block: the bytes of an empty one-layer model, the
// exact round trip of the four kinds, counts read outside their range refused with their message,
// the line sinks' constants prepared after a read, and the layout's outline of each line sink of
// the layer.
#include "engine/elements/linesink/linesink_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/model/aquifer.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

// Fills the line-sink record QvLs through lsstore, passes it through lsio or lslayoutio to a file,
// and compares either the file's bytes at fixed offsets or the record read back. The helper sets
// every parameter whatever the kind, so one call serves all four kinds, and it fails the test when
// lsstore gives no slot above 0. Tests that read must first write a file, and they change QvLs in
// between so that old contents can't pass for restored ones.
class LineSinkIoTest : public test::SolutionFileTest {
  protected:
    static void store(LineSinkKind kind, int layer, ComplexF z1, ComplexF z2) {
        LineSinkInput input;
        input.kind = kind;
        input.layer = layer;
        input.z1 = z1;
        input.z2 = z2;
        input.rate = 0.5f;
        input.head = 12.0f;
        input.resistance = 3.0f;
        input.resistance2 = 4.0f;
        input.sepHead = 11.0f;
        input.width = 2.0f;
        ASSERT_GT(lsstore(input, LabelText("RIVER")), 0);
    }
};

// The five counts take 5 x 4 = 20 bytes, which puts the factor at byte 20 and the first box count
// at 24. A field added or resized in the block moves these offsets.
TEST_F(LineSinkIoTest, AnEmptyOneLayerModelWritesItsCountsFactorAndOneBoxCount) {
    ASSERT_EQ(transfer("ls.sol", kIoWrite, lsio), 0);
    const std::string bytes = readFile("ls.sol");
    EXPECT_THAT((valueAt<std::array<std::int32_t, 5>>(bytes, 0)), ElementsAre(0, 0, 0, 0, 0));
    EXPECT_EQ(valueAt<float>(bytes, 20), QvLs.lssbfactor);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 24), 0);  // the outside pseudo-box
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 28), 0);  // its count in layer 1
    EXPECT_TRUE(zeroFrom(bytes, 32));
}

TEST_F(LineSinkIoTest, AReadRestoresTheRecordSoThatItWritesTheSameBytes) {
    aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
    store(LineSinkKind::kGiven, 1, {0.0f, 0.0f}, {10.0f, 0.0f});
    store(LineSinkKind::kHead, 2, {0.0f, 5.0f}, {10.0f, 5.0f});
    store(LineSinkKind::kResistance, 1, {0.0f, -5.0f}, {10.0f, -5.0f});
    store(LineSinkKind::kMultiResistance, 2, {1.0f, 1.0f}, {2.0f, 3.0f});
    ASSERT_EQ(transfer("ls.sol", kIoWrite, lsio), 0);
    const QvLsRecord written = QvLs;
    // Clearing the record first means the values compared below can only come from the file.
    QvLs = QvLsRecord{};
    ASSERT_EQ(transfer("ls.sol", kIoRead, lsio), 0);
    EXPECT_EQ(QvLs.nls, 4);
    EXPECT_EQ(QvLs.zls, written.zls);
    EXPECT_EQ(QvLs.zcls, written.zcls);
    EXPECT_EQ(QvLs.lstmres, written.lstmres);
    EXPECT_EQ(QvLs.nhead, written.nhead);
    EXPECT_EQ(QvLs.lslabel, written.lslabel);
    EXPECT_EQ(QvLs.lslayer, written.lslayer);
    // The second write also covers what the field checks above leave out, since a difference in
    // any written value shows up in the bytes.
    ASSERT_EQ(transfer("again.sol", kIoWrite, lsio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("ls.sol"));
}

TEST_F(LineSinkIoTest, AReadPreparesTheShapesOfTheLineSinksItRestores) {
    store(LineSinkKind::kGiven, 1, {0.0f, 0.0f}, {10.0f, 0.0f});
    ASSERT_EQ(transfer("ls.sol", kIoWrite, lsio), 0);
    QvLs = QvLsRecord{};
    // Slot 1 now holds another line sink, ending at (0, 20). If the read restored the record but
    // kept the old constants, the shape below would still end there and not at (10, 0).
    store(LineSinkKind::kGiven, 1, {0.0f, 0.0f}, {0.0f, 20.0f});
    ASSERT_EQ(transfer("ls.sol", kIoRead, lsio), 0);
    LineSinkShape scratch;
    const LineSinkShape& shape = lsslotshape(1, scratch);
    // The returned reference must not be the scratch shape passed in, which shows that slot 1 has
    // a prepared shape of its own.
    EXPECT_NE(&shape, &scratch);
    EXPECT_EQ(shape.z2, ComplexF(10.0f, 0.0f));
}

TEST_F(LineSinkIoTest, ACountOutsideItsRangeIsRefusedWithItsNameAndMaximum) {
    ASSERT_EQ(transfer("ls.sol", kIoWrite, lsio), 0);
    expectCountRefused("ls.sol", 0, "LINE-SINKS", 1500, lsio);
    // Byte 8 is the third of the five leading counts: two 4-byte counts come before it.
    expectCountRefused("ls.sol", 8, "HEAD LINE-SINKS OF LAYER 1", 1500, lsio);
    expectCountRefused("ls.sol", 24, "LINE-SINKS IN BOX   1", 1500, lsio);
}

TEST_F(LineSinkIoTest, TheLayoutOutlinesTheLineSinksOfTheLayerOnly) {
    aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
    store(LineSinkKind::kHead, 1, {0.0f, 5.0f}, {10.0f, 5.0f});
    store(LineSinkKind::kGiven, 2, {7.0f, 7.0f}, {8.0f, 8.0f});
    store(LineSinkKind::kGiven, 1, {0.0f, 0.0f}, {10.0f, 0.0f});
    // Each end takes 12 bytes, a 4-byte code (0 for the first end, 1 for the second) and an 8-byte
    // point. Two line sinks in layer 1 give 2 x 2 x 12 = 48 bytes, so the one in layer 2 would
    // show up as nonzero bytes or shifted points.
    ASSERT_EQ(writeLayout("ls.lay", 1, lslayoutio), 0);
    const std::string bytes = readFile("ls.lay");
    // Given line sinks first, then head line sinks.
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 0);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 4), ComplexF(0.0f, 0.0f));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 12), 1);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 16), ComplexF(10.0f, 0.0f));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 24), 0);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 28), ComplexF(0.0f, 5.0f));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 36), 1);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 40), ComplexF(10.0f, 5.0f));
    EXPECT_TRUE(zeroFrom(bytes, 48));
}

}  // namespace
}  // namespace zyfon
