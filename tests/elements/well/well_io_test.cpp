// The wells' solution block and layout block: the bytes of a given well and a multi-aquifer well
// over layers 2 to 4, the exact round trip, every count read outside its range refused with its
// message, and the layout's one point per well whatever the layer.
#include "engine/elements/well/well_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/base/text.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Payload offsets of a file with four well slots (one given well, one multi-aquifer well of
// three entries) and superblocks never built.
constexpr std::size_t kLabels = 4;
constexpr std::size_t kLayerCounts = 88;  // rows 8 to 12, six ints each
constexpr std::size_t kTransientCounts = kLayerCounts + 2 * 24;
constexpr std::size_t kPositions = kLayerCounts + 5 * 24;
constexpr std::size_t kBoxCounts = 460;  // row 18: the outside pseudo-box alone

class WellIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        for (int layer = 2; layer <= 4; ++layer) {
            aqputlayer(layer, -20.0 * layer, 5.0, 10.0, 0.3, kTrue);
        }
        store(WellKind::kGiven, 1, 1, {10.0f, 20.0f}, 250.0f, "WELL-ONE");
        store(WellKind::kMultiAquifer, 2, 3, {-5.0f, 7.5f}, 600.0f, "");
    }
    static void store(WellKind kind, int layer, int layers, ComplexF z, float value,
                      const char* label) {
        WellInput input;
        input.kind = kind;
        input.layer = layer;
        input.nlayers = layers;
        input.z = z;
        input.value = value;
        ASSERT_EQ(wlstore(input, LabelText(label)).status, WellStoreStatus::kStored);
    }
    template <std::size_t N>
    static std::array<std::int32_t, N> words(const std::string& bytes, std::size_t offset) {
        return valueAt<std::array<std::int32_t, N>>(bytes, offset);
    }
};

TEST_F(WellIoTest, LabelsAndPerLayerCountsOfAGivenAndAMultiAquiferWell) {
    ASSERT_EQ(transfer("w.sol", kIoWrite, wlio), 0);
    const std::string bytes = readFile("w.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 4);
    EXPECT_THAT(words<4>(bytes, kLabels), ElementsAre(matchpack4("WELL"), matchpack4("-ONE"),
                                                      matchpack4("    "), matchpack4("    ")));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, kLabels + 64), 3);  // multi-aquifer entries
    EXPECT_THAT(words<6>(bytes, kLayerCounts), ElementsAre(1, 0, 0, 0, 0, 0));
    EXPECT_THAT(words<6>(bytes, kLayerCounts + 3 * 24), ElementsAre(0, 1, 0, 0, 0, 0));
    EXPECT_THAT(words<6>(bytes, kLayerCounts + 4 * 24), ElementsAre(0, 1, 1, 1, 0, 0));
    EXPECT_EQ(valueAt<ComplexF>(bytes, kPositions), ComplexF(10.0f, 20.0f));
    for (std::size_t entry = 1; entry <= 3; ++entry) {
        EXPECT_EQ(valueAt<ComplexF>(bytes, kPositions + 8 * entry), ComplexF(-5.0f, 7.5f));
    }
    EXPECT_EQ(valueAt<std::int32_t>(bytes, kBoxCounts), 0);
}

TEST_F(WellIoTest, AReadRestoresTheRecordSoThatItWritesTheSameBytes) {
    ASSERT_EQ(transfer("w.sol", kIoWrite, wlio), 0);
    const QvWlRecord written = QvWl;
    QvWl = QvWlRecord{};
    ASSERT_EQ(transfer("w.sol", kIoRead, wlio), 0);
    EXPECT_EQ(QvWl.nwl, 4);
    EXPECT_EQ(QvWl.zw, written.zw);
    EXPECT_EQ(QvWl.qw, written.qw);
    EXPECT_EQ(QvWl.wllabel, written.wllabel);
    EXPECT_EQ(QvWl.wllayer, written.wllayer);
    EXPECT_EQ(QvWl.iwfirst, written.iwfirst);
    EXPECT_EQ(QvWl.lstmpart, written.lstmpart);
    EXPECT_EQ(QvWl.lstgiven, written.lstgiven);
    ASSERT_EQ(transfer("again.sol", kIoWrite, wlio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("w.sol"));
}

TEST_F(WellIoTest, ACountOutsideItsRangeIsRefusedWithItsNameAndMaximum) {
    ASSERT_EQ(transfer("w.sol", kIoWrite, wlio), 0);
    expectCountRefused("w.sol", 0, "WELLS", 1500, wlio);
    expectCountRefused("w.sol", kTransientCounts + 8, "TRANSIENT WELLS OF LAYER 3", 1500, wlio);
    expectCountRefused("w.sol", kBoxCounts, "WELLS IN BOX   1", 1500, wlio);
}

// A transient well stored without a storage coefficient (as a file written before a transient
// well needed one holds it) is read as the file holds it, with a warning that names it: it acts
// nowhere. A read that fails puts the held model back without the warning; a well with its
// storage coefficient is read without a word.
TEST_F(WellIoTest, ATransientWellReadWithoutAStorageCoefficientIsNamedAndKept) {
    WellInput in;
    in.kind = WellKind::kTransient;
    in.value = 1000.0f;
    in.storage = 0.002;
    const int slot = wlstore(in, LabelText("[T1]")).slot;
    ASSERT_EQ(slot, 5);
    QvWl.sw[slot] = 0.0;
    QvWl.s4t[slot] = 0.0;
    ASSERT_THAT(run({"save", "s", "old.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"));
    clear();
    EXPECT_THAT(run({"read", "s", "old.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    EXPECT_THAT(errorLines(),
                ElementsAre("+++WARNING: A TRANSIENT WELL READ HAS NO STORAGE COEFFICIENT ABOVE 0",
                            "   (S =  0.00000E+00) AND ACTS NOWHERE (ITS THEIS ARGUMENT IS 0 "
                            "EVERYWHERE):",
                            "   WELL NR    5 [T1]",
                            "   ENTER IT AGAIN WITH ITS STORAGE COEFFICIENT TO MAKE IT PUMP+++"));
    EXPECT_EQ(wlntransient(), 1);
    EXPECT_EQ(QvWl.sw[slot], 0.0);

    writeFile("cut.sol", readFile("old.sol").substr(0, 200));
    clear();
    EXPECT_THAT(run({"read", "s", "cut.sol", "r"}).text, Not(HasSubstr("HAS BEEN READ")));
    EXPECT_THAT(text(), Not(HasSubstr("+++WARNING")));
    EXPECT_EQ(wlntransient(), 1);

    QvWl.sw[slot] = 0.002;
    ASSERT_THAT(run({"save", "s", "new.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN WRITTEN\n"));
    clear();
    EXPECT_THAT(run({"read", "s", "new.sol"}).text, HasSubstr("SOLUTION FILE HAS BEEN READ\n"));
    EXPECT_THAT(errorLines(), ::testing::IsEmpty());
}

TEST_F(WellIoTest, TheLayoutHoldsEveryWellAsAPointWhateverTheLayer) {
    ASSERT_EQ(writeLayout("w.lay", 3, wllayoutio), 0);
    const std::string bytes = readFile("w.lay");
    for (std::size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(valueAt<std::int32_t>(bytes, 12 * slot), -1);
        EXPECT_EQ(valueAt<ComplexF>(bytes, 12 * slot + 4), QvWl.zw[slot + 1]);
    }
    EXPECT_TRUE(zeroFrom(bytes, 48));
}

}  // namespace
}  // namespace zyfon
