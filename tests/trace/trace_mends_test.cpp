// Faults of the tracer that are mended here: a failed write of the pathline file is reported, the
// marker and listing intervals cannot stall, and the passage tests do not answer from a stale
// cache after the element lists were filled again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_record.h"
#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_recording.h"
#include "tests/trace/trace_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using TraceMends = TraceTest;

TEST_F(TraceMends, FailedPathlineFileWriteIsReportedAtTheEndMarker) {
    // The record layer writes its last record when the transfer ends; on a unit that is not open
    // that write fails.
    QvTr.block2.recording = kTrue;
    QvTr.block2.saveunit = 64;
    std::int32_t error = 0;
    trbeginrecording(error);
    trsavepoint(0, {1.0f, 2.0f}, 1, 3.0f, 0.0f, 0.0f, 1.0f);
    trendpath(kPathSeparator);
    clearText();
    trendpath(kPathFileEnd);
    EXPECT_THAT(text(), HasSubstr("+++ERROR DETECTED IN WRITING FLOW PATH+++"));
}

TEST_F(TraceMends, ANewRecordingBeginsWithoutTheOldWriteError) {
    QvTr.block2.recording = kTrue;
    QvTr.block2.saveunit = 64;
    std::int32_t error = 0;
    trbeginrecording(error);
    trsavepoint(0, {1.0f, 2.0f}, 1, 3.0f, 0.0f, 0.0f, 1.0f);
    trendpath(kPathFileEnd);
    ASSERT_THAT(text(), HasSubstr("+++ERROR DETECTED IN WRITING FLOW PATH+++"));
    // The next file can be written: no message, and the file holds the pathline.
    ASSERT_EQ(unitio::open(64, "good.pth", unitio::Status::Unknown, unitio::Form::Unformatted),
              unitio::kOk);
    clearText();
    trbeginrecording(error);
    ASSERT_EQ(error, 0);
    trsavepoint(0, {1.0f, 2.0f}, 1, 3.0f, 0.0f, 0.0f, 1.0f);
    trendpath(kPathSeparator);
    trendpath(kPathFileEnd);
    unitio::close(64);
    EXPECT_THAT(text(), Not(HasSubstr("ERROR")));
    std::vector<std::int32_t> codes;
    for (const PathRecord& r : readPathFile("good.pth")) codes.push_back(r.code);
    EXPECT_THAT(codes, ::testing::ElementsAre(0, -100, -1000));
}

TEST_F(TraceMends, MarkersAtTinyIntervalsOfALargeTimeEnd) {
    // At t = 1e6 an interval of 0.02 is below the resolution of a single-precision time.
    buildModel(false);
    QvTr.settings.timemarkers = kTrue;
    QvTr.settings.markerinterval = 0.02f;
    QvTr.settings.writepoints = kTrue;
    QvTr.settings.writeinterval = 1.0e-3f;
    QvTr.settings.stopdistance = kTrue;
    QvTr.settings.maxdistance = 20.0f;
    const auto begin = std::chrono::steady_clock::now();
    PathState p{-300.0f, 20.0f, 10.0f, 0.0f, 1.0e6f, 1.0e6f, 1.0f};
    trstartpathline(p);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    EXPECT_NEAR(p.s3d - 1.0e6f, 20.0f, 0.2f);
}

TEST_F(TraceMends, PassageCachesAreEmptiedWhenTheListsAreFilled) {
    const auto r = run({"linesink", "give", "0 -10 0 10 0.01", "return"});
    ASSERT_THAT(r.text, Not(HasSubstr("+++")));
    fillLists();
    trscalesteps();
    const TracePoint near{0.5f, 0.0f, 10.0f};
    std::int32_t element = 0;
    Logical sink = kFalse;
    EXPECT_TRUE(isTrue(lftrnearline(kTrue, near, TracePoint{}, element, sink)));
    EXPECT_EQ(element, 1);
    QvLs.zls[1] = {ComplexF(200.0f, -10.0f), ComplexF(200.0f, 10.0f)};
    fillLists();
    EXPECT_FALSE(isTrue(lftrnearline(kTrue, near, TracePoint{}, element, sink)));
    EXPECT_EQ(element, 0);
}

TEST_F(TraceMends, AStepThatCannotBePlacedAtABandEdgeEndsThePathlineWhereItBegan) {
    // A line entry along y = x whose stored direction is that of the flow (+x): a step of the
    // flow that enters its band across an edge runs parallel to the stored direction (sn = 0)
    // and cannot be placed. The pathline ends at the start of that step with code 103 and the
    // message, once, instead of going on from an unplaced point.
    buildModel(false);
    fillLists();
    TraceLineList& l = QvTr.lines;
    l.nlineel = 1;
    l.linex1[1] = -200.0f;
    l.liney1[1] = -200.0f;
    l.linex2[1] = 200.0f;
    l.liney2[1] = 200.0f;
    l.linekind[1] = kTracePermeable;
    l.linelayer[1] = 1;
    l.linelength[1] = std::hypot(400.0f, 400.0f);
    l.lineangle[1] = 0.0f;
    l.linewidth[1] = 10.0f;
    trpassagereset();
    clearText();
    PathState p{-100.0f, -40.0f, 10.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    trscalesteps();
    Logical stop = kFalse;
    std::int32_t code = 0;
    PathState before = p;
    for (int step = 0; step < 200 && !isTrue(stop); ++step) {
        before = p;
        trstep(toLogical(step == 0), p, stop, code);
    }
    ASSERT_TRUE(isTrue(stop));
    EXPECT_EQ(code, kStepLineElement);
    EXPECT_EQ(p.x, before.x);
    EXPECT_EQ(p.y, before.y);
    // Where it ended it is still outside the band: more than the width from the line y = x.
    EXPECT_GT(std::abs(p.y - p.x) / std::sqrt(2.0f), 10.0f);
    const std::string errors = text();
    const std::string message = "INTERNAL ERROR: RSIN = 0 IN TRLINEMOVE IN TRACING";
    ASSERT_THAT(errors, HasSubstr(message));
    EXPECT_EQ(errors.find(message), errors.rfind(message));
}

}  // namespace
}  // namespace zyfon::test
