// The given flow's solution block and layout block: the bytes of an empty model, the exact round
// trip of ponds, rain and uniform flow, the pond count refused before any pond is read, and ponds
// in the layout of layer 1 only.
#include "engine/elements/given/given_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "engine/elements/given/given_record.h"
#include "engine/model/aquifer.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

// Moves the given flow through files with gvio and gvlayoutio, then checks the bytes at fixed
// offsets or reads them back into a cleared record. The solution block begins with the pond count,
// which decides how much pond data follows, so a count out of range has to stop the read at once.
// The layout block is written for one layer at a time and holds only the pond circles.
class GivenIoTest : public test::SolutionFileTest {
  protected:
    static void setPonds() {
        QvGv.npond = 2;
        QvGv.pondcentre[1] = {10.0f, -20.0f};
        QvGv.pondradius[1] = 5.0f;
        QvGv.pondrate[1] = 0.25f;
        QvGv.pondcentre[2] = {-1.5f, 2.0f};
        QvGv.pondradius[2] = 1.5f;
        QvGv.pondrate[2] = -0.5f;
    }
};

TEST_F(GivenIoTest, AnEmptyOneLayerModelWritesTheResetValues) {
    // The offsets below hold for one layer and no ponds; more of either would make the block
    // longer.
    ASSERT_EQ(aqnlayers(), 1);
    ASSERT_EQ(transfer("g.sol", kIoWrite, gvio), 0);
    const std::string bytes = readFile("g.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 0);  // ponds
    EXPECT_EQ(valueAt<float>(bytes, 4), 0.0f);      // rain rate
    EXPECT_EQ(valueAt<ComplexF>(bytes, 8), ComplexF(0.0f, 0.0f));
    // Seven floats follow the centre: the two reset squares of 1 and five zeros. They fill bytes
    // 16 to 43, so the direction factor starts at 44 and the rate at 52.
    EXPECT_THAT((valueAt<std::array<float, 7>>(bytes, 16)),
                ElementsAre(1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(valueAt<ComplexF>(bytes, 44), ComplexF(1.0f, 0.0f));
    EXPECT_EQ(valueAt<float>(bytes, 52), 0.0f);
    EXPECT_TRUE(zeroFrom(bytes, 56));
}

TEST_F(GivenIoTest, PondsRainAndUniformFlowReadBackExactlyButNotTheAnglesOfLayersFiveAndSix) {
    for (int layer = 2; layer <= 5; ++layer) aqputlayer(layer, -10.0 * layer, 1.0, 5.0, 0.3, kTrue);
    ASSERT_EQ(aqnlayers(), 5);
    setPonds();
    QvGv.rainrate = 0.001f;
    QvGv.raincentre = {3.0f, 4.0f};
    QvGv.rainasq = 100.0f;
    QvGv.rainbsq = 25.0f;
    QvGv.rainangle = 0.3f;
    for (int layer = 1; layer <= 5; ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        QvGv.uniangle[l] = 10.0f * static_cast<float>(layer);
        // The direction factor is stored in the file apart from the angle. That is how layer 5
        // gets its direction back below while its angle does not return.
        QvGv.unidir[l] = std::exp(ComplexF(0.0f, -QvGv.uniangle[l] * QvGvRecord::kDegree));
        QvGv.unirate[l] = 0.5f * static_cast<float>(layer);
    }
    const QvGvRecord written = QvGv;
    ASSERT_EQ(transfer("g.sol", kIoWrite, gvio), 0);

    // Clearing the record first means that a value can match only if it came from the file.
    QvGv = QvGvRecord{};
    ASSERT_EQ(transfer("g.sol", kIoRead, gvio), 0);
    EXPECT_EQ(QvGv.npond, 2);
    EXPECT_EQ(QvGv.pondcentre, written.pondcentre);
    EXPECT_EQ(QvGv.pondradius, written.pondradius);
    EXPECT_EQ(QvGv.pondrate, written.pondrate);
    EXPECT_EQ(QvGv.rainrate, written.rainrate);
    EXPECT_EQ(QvGv.raincentre, written.raincentre);
    EXPECT_EQ(QvGv.rainasq, written.rainasq);
    EXPECT_EQ(QvGv.rainbsq, written.rainbsq);
    EXPECT_EQ(QvGv.rainangle, written.rainangle);
    EXPECT_EQ(QvGv.unidir, written.unidir);
    EXPECT_EQ(QvGv.unirate, written.unirate);
    for (std::size_t layer = 1; layer <= 4; ++layer) {
        EXPECT_EQ(QvGv.uniangle[layer], written.uniangle[layer]);
    }
    EXPECT_EQ(QvGv.uniangle[5], 0.0f);  // kept from before the read

    // The record now has angle 0 for layer 5 instead of 50, yet writes the same bytes, which shows
    // that this angle is not in the file.
    ASSERT_EQ(transfer("again.sol", kIoWrite, gvio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("g.sol"));
}

TEST_F(GivenIoTest, APondCountOutsideItsRangeIsRefusedBeforeAnyPondIsRead) {
    setPonds();
    ASSERT_EQ(transfer("g.sol", kIoWrite, gvio), 0);
    struct Case {
        std::int32_t count;
        std::string shown;
    };
    // 21 is one above the limit of 20, -1 is below the range, and INT_MAX has ten digits, too many
    // for the five-column field, which is then filled with asterisks.
    for (const Case& c : {Case{21, "   21"}, Case{-1, "   -1"}, Case{INT_MAX, "*****"}}) {
        // Only the count at offset 0 changes; the rest is still the valid block of two ponds, so
        // the count alone causes the refusal.
        patchTo("g.sol", "bad.sol", 0, c.count);
        QvGv = QvGvRecord{};
        // A marker value: a read that went on past the count would overwrite it with the rain rate
        // in the file.
        QvGv.rainrate = 7.0f;
        clear();
        EXPECT_EQ(transfer("bad.sol", kIoRead, gvio), -2) << c.count;
        EXPECT_THAT(errorLines(),
                    ElementsAre("+++NUMBER OF PONDS READ FROM RESTART FILE IS " + c.shown,
                                "AND EXCEEDS MACIMUM ALLOWABLE NUMBER (   20); I/O ABORTED+++"));
        EXPECT_EQ(QvGv.rainrate, 7.0f) << "nothing after the count is read";
        EXPECT_EQ(QvGv.pondradius[1], 0.0f);
    }
}

TEST_F(GivenIoTest, TheLayoutHoldsEachPondAsACircleForLayerOneOnly) {
    setPonds();
    ASSERT_EQ(writeLayout("l1.lay", 1, gvlayoutio), 0);
    const std::string bytes = readFile("l1.lay");
    // Each pond takes 16 bytes: the integer -2, the centre in 8 bytes and the radius in 4. The
    // second therefore starts at 16, and from 32 on there are only zeros.
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), -2);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 4), ComplexF(10.0f, -20.0f));
    EXPECT_EQ(valueAt<float>(bytes, 12), 5.0f);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 16), -2);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 20), ComplexF(-1.5f, 2.0f));
    EXPECT_EQ(valueAt<float>(bytes, 28), 1.5f);
    EXPECT_TRUE(zeroFrom(bytes, 32));

    ASSERT_EQ(writeLayout("l2.lay", 2, gvlayoutio), 0);
    EXPECT_TRUE(readFile("l2.lay").empty()) << "no value, no record";
}

}  // namespace
}  // namespace zyfon
