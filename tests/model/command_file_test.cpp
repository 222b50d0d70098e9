// Model scripts read as command files, as zyfon-batch reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/model/dispatchers.h"
#include "model_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using CommandFile = ModelTest;

TEST_F(CommandFile, ZoneModelGivesTheReferenceHeadEverywhere) {
    const auto r = session().runFile(ZYFON_TEST_DATA_DIR "/zone_model.dat");
    EXPECT_THAT(r.text, Not(HasSubstr("+++"))) << r.text;
    EXPECT_FALSE(r.inputExhausted);
    ASSERT_EQ(QvAq.entryCount, 1);
    EXPECT_EQ(QvAq.entries[1].k, 50.0);
    EXPECT_TRUE(isTrue(lfmnlayersready(kFalse)));

    solveReferenceConstants();
    EXPECT_NEAR(QvRf.constant[1], 1125.0f, 1e-3);
    EXPECT_NEAR(QvAq.entries[1].constant, 4500.0, 1e-9);
    for (Complex z : {Complex(250, 250), Complex(499, 1), Complex(501, 1), Complex(-300, 800)}) {
        EXPECT_NEAR(mnhead(1, z), 15.0, 1e-5) << z;
    }
}

TEST_F(CommandFile, SolvedZoneModelGivesTheReferenceHeadEverywhere) {
    session().runFile(ZYFON_TEST_DATA_DIR "/zone_model.dat");
    const auto r = run({"solve"});
    EXPECT_THAT(r.text, HasSubstr("VARELS,REFERENCE               0     1"));
    EXPECT_THAT(r.text, Not(HasSubstr("+++")));
    EXPECT_NEAR(QvAq.entries[1].constant, 4500.0, 1e-9);
    for (Complex z : {Complex(250, 250), Complex(499, 1), Complex(501, 1), Complex(1000, 0)}) {
        EXPECT_NEAR(mnhead(1, z), 15.0, 1e-5) << z;
        EXPECT_EQ(mndischarge(1, z), Complex()) << z;
    }
}

}  // namespace
}  // namespace zyfon::test
