// The solution-file and layout-file frames: the model-time globals first, then the blocks of the
// built families in their fixed order, absent families skipped, the first failure stopping every
// later block, and the after-read work only after a read that succeeded.
#include "engine/files/solution.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/model/mainstate.h"
#include "files/solution_fixture.h"
#include "model/fake_families.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> calls;
std::int32_t failingCode = 0;  // the code of the block that fails, 0 for none

// A block that transfers one int, its family's marker, and records its call.
template <int Marker>
void markerBlock(int mode, int unit, int& error) {
    calls.push_back("block " + std::to_string(Marker));
    std::int32_t value = Marker;
    iotransfer4(&value, 1, unit, mode, error);
    if (Marker == failingCode) error = -2;
}
template <int Marker>
void markerLayout(int mode, int unit, int& error, int layer) {
    calls.push_back("layout " + std::to_string(Marker) + " layer " + std::to_string(layer));
    std::int32_t value = Marker;
    iotransfer4(&value, 1, unit, mode, error);
}
template <int Marker>
void markerAfterRead() {
    calls.push_back("after read " + std::to_string(Marker));
}

template <FamilyId Id, int Marker>
constexpr FamilyEntry markerFamily() {
    FamilyEntry entry = test::emptyFamily(Id);
    entry.files.solution = markerBlock<Marker>;
    entry.files.afterRead = markerAfterRead<Marker>;
    entry.files.layoutBlock = markerLayout<Marker>;
    return entry;
}
// Entered in reverse of the file order, so that only the frame can put them in order.
constexpr FamilyEntry kLineSinks = markerFamily<FamilyId::kLineSink, 3>();
constexpr FamilyEntry kWells = markerFamily<FamilyId::kWell, 2>();
constexpr FamilyEntry kGiven = markerFamily<FamilyId::kGiven, 1>();

class SolutionFrameTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        calls.clear();
        failingCode = 0;
    }
    // The tests set the time record directly; no reset of the model clears it.
    void TearDown() override {
        QvMnTm = QvMnTmRecord{};
        test::SolutionFileTest::TearDown();
    }
};

TEST_F(SolutionFrameTest, GlobalsThenTheBuiltFamiliesInFileOrder) {
    const FamilyTable table = test::tableOf(kLineSinks, kWells, kGiven);
    const ScopedFamilyTable scoped(table);
    QvMnTm.time = 2.5;
    QvMnTm.timeScale = 1.0;
    QvMnTm.numberOfSteps = 4;
    QvMnTm.currentStep = 3;
    QvMnTm.timeStep = 0.125;
    ASSERT_EQ(transfer("s.sol", kIoWrite, iosolution), 0);
    EXPECT_THAT(calls, ElementsAre("block 1", "block 2", "block 3"));

    const std::string bytes = readFile("s.sol");
    EXPECT_EQ(valueAt<double>(bytes, 0), 2.5);
    EXPECT_EQ(valueAt<double>(bytes, 8), 1.0);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 16), 4);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 20), 3);
    EXPECT_EQ(valueAt<double>(bytes, 24), 0.125);
    // The blocks follow the globals back to back, absent families contributing nothing.
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 32), 1);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 36), 2);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 40), 3);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 44), 0);

    QvMnTm = QvMnTmRecord{};
    calls.clear();
    ASSERT_EQ(transfer("s.sol", kIoRead, iosolution), 0);
    EXPECT_THAT(calls, ElementsAre("block 1", "block 2", "block 3", "after read 1", "after read 2",
                                   "after read 3"));
    EXPECT_EQ(QvMnTm.time, 2.5);
    EXPECT_EQ(QvMnTm.numberOfSteps, 4);
    EXPECT_EQ(QvMnTm.currentStep, 3);
    EXPECT_EQ(QvMnTm.timeStep, 0.125);
}

TEST_F(SolutionFrameTest, AFailingBlockStopsTheLaterBlocksAndTheAfterReadWork) {
    const FamilyTable table = test::tableOf(kLineSinks, kWells, kGiven);
    const ScopedFamilyTable scoped(table);
    ASSERT_EQ(transfer("s.sol", kIoWrite, iosolution), 0);
    failingCode = 2;
    for (std::int32_t mode : {kIoWrite, kIoRead}) {
        calls.clear();
        EXPECT_EQ(transfer(mode == kIoWrite ? "t.sol" : "s.sol", mode, iosolution), -2);
        EXPECT_THAT(calls, ElementsAre("block 1", "block 2")) << mode;
    }
}

TEST_F(SolutionFrameTest, TheLayoutFrameGivesTheActiveLayerToTheLayoutBlocks) {
    const FamilyTable table = test::tableOf(kLineSinks, kGiven);
    const ScopedFamilyTable scoped(table);
    ASSERT_EQ(transfer("l.lay", kIoWrite, iolayout), 0);
    EXPECT_THAT(calls, ElementsAre("layout 1 layer 1", "layout 3 layer 1"));
    const std::string bytes = readFile("l.lay");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 1);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 4), 3);
}

}  // namespace
}  // namespace zyfon
