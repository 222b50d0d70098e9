// Plot recording: the file of a small recording word by word, switching off without a recording,
// a second start and the end when the engine stops.
#include "engine/draw/fiplot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw/window.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAreArray;

// The 4-byte words of a plot recording's payload, and its size on disk.
std::vector<std::int32_t> words(const std::string& bytes) {
    std::vector<std::int32_t> found;
    for (std::size_t record = 0; record + 264 <= bytes.size(); record += 264) {
        for (std::size_t at = record + 4; at < record + 260; at += 4) {
            std::int32_t word = 0;
            std::memcpy(&word, bytes.data() + at, 4);
            found.push_back(word);
        }
    }
    return found;
}

class FiplotTest : public test::OutputTest {};

TEST_F(FiplotTest, ARecordingOfANewPage) {
    grputwindow(-200, -200, 200, 200);
    grsettitle("REC");
    auto result = run({"fipl", "reco on", "plot.rec", "retu", "page", "fipl", "reco off", "retu"});
    EXPECT_THAT(result.text, ::testing::Not(::testing::HasSubstr("+++")));
    const std::string bytes = readFile("plot.rec");
    ASSERT_EQ(bytes.size(), 264u);
    auto all = words(bytes);
    auto bits = [](float f) { return std::bit_cast<std::int32_t>(f); };
    std::vector<std::int32_t> expected{matchpack4("REC "),
                                       matchpack4("    "),
                                       matchpack4("    "),
                                       matchpack4("    "),
                                       bits(-200.0f),
                                       bits(-200.0f),
                                       bits(200.0f),
                                       bits(200.0f),  // window
                                       bits(0.0f),
                                       bits(0.0f),
                                       20,
                                       0,
                                       bits(1.0f),  // ZMAX, ZMIN, NX, NY, SCALE
                                       0,
                                       0,
                                       32767,
                                       32767,
                                       bits(1.0f),  // viewport, VPSIZE
                                       32767,
                                       32767,
                                       0,
                                       0,  // device, words 11 and 12
                                       100,
                                       101,
                                       241,
                                       261,
                                       103,
                                       0,
                                       0,
                                       32767,
                                       32767,
                                       201,
                                       281,
                                       221,
                                       -1000};
    ASSERT_EQ(expected.size(), 35u);
    expected.resize(64, 0);
    EXPECT_THAT(all, ElementsAreArray(expected));
}

TEST_F(FiplotTest, OffWithoutARecordingDoesNothing) {
    auto result = run({"fipl", "reco off", "reco", "retu"});
    EXPECT_FALSE(isTrue(FiPlot.recording));
    EXPECT_THAT(result.linesOf(batch::Channel::Error),
                ::testing::ElementsAre("+++ILLEGAL OR MISSING PARAMETERS IN FIPLOT+++"));
}

TEST_F(FiplotTest, ASecondStartEndsTheFirstRecordingAndTheEngineStopEndsTheLast) {
    run({"fipl", "reco on", "one.rec", "reco on", "two.rec", "retu"});
    auto first = words(readFile("one.rec"));
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(first[22], -1000);
    EXPECT_TRUE(isTrue(FiPlot.recording));
    dwlinetype(3);
    fiplotstop();
    EXPECT_FALSE(isTrue(FiPlot.recording));
    auto second = words(readFile("two.rec"));
    EXPECT_EQ(second[22], 223);
    EXPECT_EQ(second[23], -1000);
}

TEST_F(FiplotTest, CodesWhileHeldAreDroppedAndTheRecordingGoesOn) {
    run({"fipl", "reco on", "held.rec", "retu"});
    fiplothold();
    dwlinetype(3);
    dwmarkertype(2);
    fiplotrelease();
    EXPECT_TRUE(isTrue(FiPlot.recording));
    dwlinetype(2);
    fiplotstop();
    auto all = words(readFile("held.rec"));
    ASSERT_EQ(all.size(), 64u);
    EXPECT_EQ(all[22], 222);
    EXPECT_EQ(all[23], -1000);
}

TEST_F(FiplotTest, AFailedCodeWriteEndsTheRecordingAndTheDrawingGoesOn) {
    run({"fipl", "reco on", "full.rec", "retu"});
    ASSERT_TRUE(isTrue(FiPlot.recording));
    clear();
    {
        // Not even the first record of 264 bytes fits: it is written once its 128 units are
        // full and a further code arrives, after a few pages.
        test::FileSizeLimit limit(100);
        for (int page = 0; page < 10; ++page) dwnewpage();
    }
    EXPECT_FALSE(isTrue(FiPlot.recording));
    EXPECT_THAT(errorLines(), ::testing::ElementsAre(
                                  "+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++"));
    EXPECT_EQ(test::drawCalls("OPENGUIDISPLAY").size(), 10u) << "every page is still drawn";
    // The unit went back to the pool: a new recording starts and ends normally.
    run({"fipl", "reco on", "next.rec", "reco off", "retu"});
    EXPECT_EQ(words(readFile("next.rec"))[22], -1000);
}

TEST_F(FiplotTest, AFailedWriteOfTheLastRecordIsReportedAtTheEnd) {
    run({"fipl", "reco on", "short.rec", "retu"});
    clear();
    {
        // The header and the end code share the first record, written only at the end.
        test::FileSizeLimit limit(100);
        run({"fipl", "reco off", "retu"});
    }
    EXPECT_FALSE(isTrue(FiPlot.recording));
    EXPECT_THAT(errorLines(), ::testing::ElementsAre(
                                  "+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++"));
    // The recording is incomplete: no file of that name is made, and no temporary is left.
    EXPECT_FALSE(std::filesystem::exists("short.rec"));
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_EQ(entry.path().filename().string().find(".zyf~"), std::string::npos)
            << entry.path();
    }
}

}  // namespace
}  // namespace zyfon
