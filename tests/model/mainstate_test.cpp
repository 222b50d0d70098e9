// The parts of the main model state the command language uses: leakage boundary, comma switch
// and model time.
#include "engine/model/mainstate.h"

#include <gtest/gtest.h>

#include <string>

namespace zyfon {
namespace {

// Fresh records for each test, and those it found given back after it: the other tests of the
// program share one engine in one process.
class MainStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QvMn = QvMnRecord{};
        QvMnTm = QvMnTmRecord{};
    }
    void TearDown() override {
        QvMn = found_;
        QvMnTm = foundTime_;
    }

  private:
    const QvMnRecord found_ = QvMn;
    const QvMnTmRecord foundTime_ = QvMnTm;
};

TEST_F(MainStateTest, TimeIsSetRestoredAndAdvanced) {
    tmsettime(10.0);
    tmsettime(20.0);
    EXPECT_EQ(tmrestoretime(), 10.0);
    EXPECT_EQ(tmgettime(), 10.0);

    tmsettime(0.0);
    tmsetdelta(0.5);
    EXPECT_FALSE(isTrue(lftmadvanced()));
    tmadvance(1);
    EXPECT_EQ(tmadvance(2), 1.0);
    EXPECT_EQ(tmgetstep(), 2);
    EXPECT_TRUE(isTrue(lftmadvanced()));

    tmsettimesp(2.5f);
    EXPECT_EQ(tmgettimesp(), 2.5f);
    EXPECT_EQ(tmgettimesp2(), 2.5f);
    EXPECT_EQ(tmtimevalue(7.0f), 7.0f);
    EXPECT_EQ(tmgettimescale(), 1.0f);
}

TEST_F(MainStateTest, TimeFunctionName) {
    std::int32_t length = 0;
    std::string name(16, ' ');
    tmgetname(length, name);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(name.substr(0, 8), "dflttmfn");
    tmsetname(5, "run12345");
    tmgetname(length, name);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(name.substr(0, 5), "run12");
}

TEST_F(MainStateTest, LeakageLayerFollowsTheBoundary) {
    QvMn.activeLayer = 6;
    EXPECT_EQ(mnleaklayer(), 6);
    QvMn.leakUpper = kFalse;
    EXPECT_EQ(mnleaklayer(), 7);
    mnsetuserlevel(3.0f, kFalse, kTrue);
    EXPECT_TRUE(isTrue(QvMn.userLevelSet));
    EXPECT_TRUE(isTrue(QvMn.userLevelAtBase));
}

}  // namespace
}  // namespace zyfon
