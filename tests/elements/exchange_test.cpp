// The families' exchange with the front end and the tracer: store operations, drawing calls,
// the model-script block as the front end receives it, line elements for the tracer and the
// segment picking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "batch/headless.h"
#include "engine/elements/given/given_exchange.h"
#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "tests/elements/element_fixture.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Exchange = ElementTest;

// Turns a label into the fixed 16 codes the store calls take, one per character. Shorter text is
// padded with blanks, so "" becomes sixteen blanks, and anything past 16 characters is cut off.
std::array<std::int32_t, 16> codes(const std::string& text) {
    std::array<std::int32_t, 16> result{};
    result.fill(' ');
    for (std::size_t k = 0; k < text.size() && k < result.size(); ++k) result[k] = text[k];
    return result;
}

// The first three arguments of lfwlput are the layer, the number of layers and the kind. Accepted
// wells take slots 1, 2, 3 in call order, and the refused kind 7 takes none, so the count stays at
// 3.
TEST_F(Exchange, FrontEndStoresWells) {
    EXPECT_TRUE(isTrue(lfwlput(1, 1, 1, {10.5, 20.25}, 0.3, 150.0, codes("[W_1]"))));
    EXPECT_TRUE(isTrue(lfwlput(2, 1, 2, {0.0, 0.0}, 0.2, 33.0, codes("no label"))));
    EXPECT_TRUE(isTrue(lfwlputtransient(1, {5.0, 5.0}, 0.1, 80.0, 2.0, 0.2, codes("[T]"))));
    EXPECT_FALSE(isTrue(lfwlput(1, 1, 7, {0.0, 0.0}, 0.3, 1.0, codes(""))));
    EXPECT_EQ(QvWl.nwl, 3);
    EXPECT_EQ(QvWl.zw[1], ComplexF(10.5f, 20.25f));
    // The underscore of "[W_1]" is stored as a blank, and text without brackets, as for well 2,
    // leaves an all-blank label.
    EXPECT_EQ(QvWl.wllabel[1].view(), "[W 1]           ");
    EXPECT_EQ(QvWl.wllabel[2].view(), "                ");
    EXPECT_EQ(QvWl.nhead[2], 1);
    EXPECT_EQ(QvWl.ntrans[1], 1);
    // The transient well's 2.0, passed after its discharge, is kept in the head field of its slot.
    EXPECT_EQ(QvWl.hw[3], 2.0f);
    // A layer beyond the last is limited to 6 with the layer check's message; the front end's
    // stores do not mark the wells changed for it.
    clearText();
    EXPECT_TRUE(isTrue(lfwlput(9, 1, 1, {0.0, 0.0}, 0.3, 1.0, codes(""))));
    EXPECT_EQ(QvWl.ngiven[6], 1);
    EXPECT_THAT(text(), HasSubstr("IT IS SET TO  6 NOW"));
    EXPECT_FALSE(isTrue(wlgetsync()));
    // A multi-aquifer well reaching past layer 6 is refused with its message.
    clearText();
    // Three layers from layer 5 end at 5 + 3 - 1 = 7, the layer the message names. Unlike the
    // single-layer well above, the well is not moved to fit.
    EXPECT_FALSE(isTrue(lfwlput(5, 3, 5, {0.0, 0.0}, 0.3, 100.0, codes(""))));
    EXPECT_THAT(text(), HasSubstr("+++ATTEMPT TO ACCESS LAYER    7 MAXIMUM NUMBER IS    6"));
}

// Layer 2 is visited at the AQUIFER menu first, so that the multi-aquifer well has a second layer
// to reach into.
TEST_F(Exchange, DrawingCallsOfTheFamilies) {
    run({"aquifer", "layer 2", "return", "well", "laye 1", "give", "10 20 1", "mult 2",
         "30 40 1 0.3", "return", "linesink", "laye 1", "head", "0 0 100 50 10", "return", "given",
         "pond", "5 6 7 0.1", "return"});
    batch::HeadlessSession& s = session();
    // The log is emptied before each draw, so the counts belong to that one call. The calls are
    // returned by value, so a result stays valid when the next draw clears the log.
    const auto drawn = [&](auto draw, int layer) {
        batch::headless().drawLog().clear();
        draw(layer);
        return s.drawLog().calls();
    };
    const std::vector<batch::FrontEndCall> wells = drawn(wldraw, 1);
    ASSERT_EQ(wells.size(), 4u) << "a colour and a marker per well";
    EXPECT_EQ(wells[1].name, "DRAWGUIMARKER");
    EXPECT_EQ(wells[1].values[0], 10.0);
    EXPECT_EQ(wells[1].values[1], 20.0);
    EXPECT_EQ(drawn(wldraw, 2).size(), 2u) << "the multi-aquifer well in its second layer";
    // The switch stays off for the rest of the test; the fixture's TearDown puts the whole well
    // record back.
    QvWl.wldrawon = kFalse;
    EXPECT_TRUE(drawn(wldraw, 1).empty());
    const std::vector<batch::FrontEndCall> lines = drawn(lsdraw, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "MOVEGUIPEN");
    EXPECT_THAT(lines[0].values, ElementsAre(0.0, 0.0));
    EXPECT_EQ(lines[2].name, "DRAWGUILINE");
    EXPECT_THAT(lines[2].values, ElementsAre(100.0, 50.0));
    const std::vector<batch::FrontEndCall> ponds = drawn(gvdraw, 1);
    ASSERT_EQ(ponds.size(), 1u);
    EXPECT_EQ(ponds[0].name, "DRAWGUICIRCLE");
    EXPECT_THAT(ponds[0].values, ElementsAre(5.0, 6.0, 7.0));
    EXPECT_TRUE(drawn(gvdraw, 2).empty());
}

TEST_F(Exchange, ModelScriptLinesReachTheFrontEnd) {
    run({"linesink", "give", "0 0 10 0 1.5 [a]", "return"});
    // Lines may already be there, so the block is found by its offset from this count.
    const std::size_t before = batch::headless().modelLines().size();
    lsscript();
    const std::vector<std::string>& lines = batch::headless().modelLines();
    ASSERT_EQ(lines.size() - before, 7u);
    // The bridge ends engine text at its blank tail, keeping the first blank.
    EXPECT_EQ(lines[before], "linesink ");
    // The strength is written with eight decimals in exponent form, and the label follows it with
    // its brackets kept.
    EXPECT_EQ(lines[before + 5], "   1.50000000E+00 [a] ");
    EXPECT_EQ(lines.back(), "  return ");
}

// n goes in as the first free index and comes out as the next one: two line-sinks from 1 give 3.
// Index 0 is unused. The first runs from (0,0) to (3,4), hence length 5, and its top is base 5
// plus thickness 20 = 25.
TEST_F(Exchange, LineElementsForTheTracer) {
    setLayer(1, 10.0, 5.0, 20.0);
    run({"linesink", "give", "0 0 3 4 1", "resi", "10 10 10 20 2 15 7", "return"});
    std::array<float, 4> x1{}, y1{}, x2{}, y2{}, top{}, length{}, angle{}, width{}, spare{};
    std::array<int, 4> code{}, layer{};
    int n = 1;
    lssend(n, {x1, y1, x2, y2, top, code, layer, length, angle, width, spare});
    ASSERT_EQ(n, 3);
    EXPECT_EQ(x2[1], 3.0f);
    EXPECT_EQ(y2[1], 4.0f);
    EXPECT_EQ(length[1], 5.0f);
    EXPECT_FLOAT_EQ(angle[1], std::atan2(4.0f, 3.0f));
    EXPECT_EQ(top[1], 25.0f);
    EXPECT_EQ(code[1], 1);
    EXPECT_EQ(layer[1], 1);
    EXPECT_EQ(width[2], 7.0f);
    EXPECT_FLOAT_EQ(angle[2], std::numbers::pi_v<float> / 2.0f);
    // No room beyond the arrays' end.
    n = 3;
    // Index 3 is the last of the four, so one of the two line-sinks fits and n stops at 4.
    lssend(n, {x1, y1, x2, y2, top, code, layer, length, angle, width, spare});
    EXPECT_EQ(n, 4);
}

// The last argument is the reach: with 1.0, a point 0.5 off the segment is picked and one 2.0 off
// is not.
TEST_F(Exchange, SegmentPicking) {
    Complex znear(99.0, 99.0);
    double dist = -1.0;
    // Square to the segment inside its ends.
    EXPECT_TRUE(isTrue(lfnearsegment({5.0, 0.5}, {0.0, 0.0}, {10.0, 0.0}, znear, dist, 1.0)));
    EXPECT_NEAR(dist, 0.5, 1e-12);
    EXPECT_NEAR(std::abs(znear - Complex(5.0, 0.0)), 0.0, 1e-12);
    EXPECT_FALSE(isTrue(lfnearsegment({5.0, 2.0}, {0.0, 0.0}, {10.0, 0.0}, znear, dist, 1.0)));
    // Beyond an end: never near, however close, and the outputs stay.
    znear = Complex(99.0, 99.0);
    // No distance is negative, so -1 still standing after the call shows that nothing was written.
    dist = -1.0;
    EXPECT_FALSE(isTrue(lfnearsegment({10.001, 0.0}, {0.0, 0.0}, {10.0, 0.0}, znear, dist, 1.0)));
    EXPECT_EQ(znear, Complex(99.0, 99.0));
    EXPECT_EQ(dist, -1.0);
    // A segment of no length measures from its first point.
    EXPECT_TRUE(isTrue(lfnearsegment({3.0, 4.5}, {3.0, 4.0}, {3.0, 4.0}, znear, dist, 1.0)));
    EXPECT_NEAR(dist, 0.5, 1e-12);
    EXPECT_EQ(znear, Complex(3.0, 4.0));
}

// Factors, uniform rate and elements are all set away from their starting values first, so each
// check after the reset would fail if its family were skipped.
TEST_F(Exchange, ModelResetClearsTheFamilies) {
    run({"well", "fact 3", "give", "0 0 1", "return", "linesink", "sbfa 4", "give", "0 0 1 1 1",
         "return", "given", "unif 2", "pond", "0 0 5 1", "return"});
    ASSERT_EQ(QvWl.nwl, 1);
    run({"reset", "yes"});
    EXPECT_EQ(QvWl.nwl, 0);
    EXPECT_EQ(QvWl.wlfactor, 1.0f);
    EXPECT_TRUE(isTrue(wlgetsync()));
    EXPECT_EQ(lscount(), 0);
    EXPECT_EQ(QvLs.lssbfactor, 1.0f);
    EXPECT_EQ(QvGv.unirate[1], 0.0f);
    EXPECT_EQ(gvnponds(), 0);
}

}  // namespace
}  // namespace zyfon::test
