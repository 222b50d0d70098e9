// The area sinks' exchange with the front end: storing through lfarput (limits, coinciding,
// crossing and flat corners, the model-changed rule), reading back by kind and ordinal, the counts,
// clear, and the drawing under the switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/mainstate.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/record_bytes.h"

namespace zyfon::test {
namespace {

using ::testing::ElementsAre;

using AreaSinkExchange = ElementTest;

std::array<std::int32_t, 16> arCodes(const std::string& text) {
    std::array<std::int32_t, 16> codes{};
    codes.fill(' ');
    for (std::size_t k = 0; k < text.size() && k < codes.size(); ++k) codes[k] = text[k];
    return codes;
}

const std::array<Complex, 4> kArSquare = {Complex(0, 0), Complex(10, 0), Complex(10, 10),
                                          Complex(0, 10)};

bool arPut(int kind, int layer, int side, int boundary, const std::array<Complex, 4>& corners,
           double value = 1.0, const std::string& label = "[a]") {
    return lfarput(kind, layer, side, boundary, {5, 5}, corners, 0.25, 2.0, value, 7.0, 3.0, 11.0,
                   12.0, value, arCodes(label));
}

TEST_F(AreaSinkExchange, PutRefusesCoincidingCornersAndTheLimit) {
    const std::array<Complex, 4> doubled = {Complex(0, 0), Complex(10, 0), Complex(10, 0),
                                            Complex(0, 10)};
    EXPECT_FALSE(arPut(1, 1, 1, 0, doubled));
    EXPECT_EQ(QvAr.nar, 0);
    QvAr.nar = QvArRecord::kMaxElements;
    EXPECT_FALSE(arPut(1, 1, 1, 0, kArSquare));
    EXPECT_EQ(QvAr.nar, QvArRecord::kMaxElements);
    QvAr.nar = 0;
    EXPECT_FALSE(arPut(5, 1, 1, 0, kArSquare));  // no such kind
    EXPECT_FALSE(arPut(4, 1, 0, 6, kArSquare));  // no such boundary
    EXPECT_EQ(QvAr.nar, 0);
}

TEST_F(AreaSinkExchange, PutRefusesCrossingAndFlatCornersWithTheMenusMessage) {
    const std::vector<std::array<Complex, 4>> refused = {
        {Complex(0, 0), Complex(100, 100), Complex(100, 0), Complex(0, 100)},  // bow tie
        {Complex(0, 0), Complex(100, 60), Complex(100, 0), Complex(0, 100)},   // lopsided
        {Complex(0, 0), Complex(100, 0), Complex(200, 0), Complex(300, 0)},    // a line
    };
    for (const Complex by : {Complex(0, 0), Complex(1e5, -1e5)}) {
        for (std::array<Complex, 4> corners : refused) {
            for (Complex& z : corners) z += by;
            for (int kind = 1; kind <= 4; ++kind) {
                clearText();
                EXPECT_FALSE(arPut(kind, 1, 1, 1, corners)) << kind;
                EXPECT_EQ(text(), std::string(kArParameterMessage) + "\n") << kind;
            }
        }
    }
    EXPECT_EQ(QvAr.nar, 0);
    EXPECT_EQ(arngiven() + arnresistance() + arnmres() + arnleaky(), 0);
}

TEST_F(AreaSinkExchange, OnlyHeadDependentKindsChangeTheModel) {
    QvMn.modelChanged = kFalse;
    ASSERT_TRUE(arPut(1, 1, 1, 0, kArSquare));
    EXPECT_EQ(QvMn.modelChanged, kFalse);
    ASSERT_TRUE(arPut(2, 1, 1, 0, kArSquare));
    EXPECT_EQ(QvMn.modelChanged, kTrue);
    EXPECT_EQ(QvAr.arthick[1], 0.0f);  // a given element from the front end keeps no thickness
    EXPECT_EQ(QvAr.arthick[2], 2.0f);
    EXPECT_EQ(QvAr.arhead[2][1], 11.0f);  // the resistance kind's head in both columns
}

TEST_F(AreaSinkExchange, SendFindsTheElementByOrdinal) {
    // Two resistance elements on the top of layer 2, one on the bottom of layer 1.
    ASSERT_TRUE(arPut(2, 2, 1, 0, kArSquare, 1.0, "[t1]"));
    ASSERT_TRUE(arPut(2, 2, 1, 0, kArSquare, 2.0, "[t2]"));
    ASSERT_TRUE(arPut(2, 1, 2, 0, kArSquare, 3.0, "[b1]"));
    ASSERT_TRUE(arPut(4, 1, 0, 2, kArSquare, 4.0, "[l1]"));
    EXPECT_EQ(arnresistance(), 3);
    EXPECT_EQ(arnleaky(), 1);
    EXPECT_EQ(arngiven(), 0);
    EXPECT_EQ(arnmres(), 0);
    const std::vector<std::pair<int, double>> expected = {{1, 3.0}, {2, 1.0}, {3, 2.0}};
    for (const auto& [ordinal, resistance] : expected) {
        AreaSinkSent out;
        out.ordinal = ordinal;
        ASSERT_TRUE(arsend(2, out));
        EXPECT_EQ(out.resistance1, resistance) << "ordinal " << ordinal;
    }
    AreaSinkSent first;
    first.ordinal = 1;
    ASSERT_TRUE(arsend(2, first));
    EXPECT_EQ(first.layer, 1);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.ordinal, 1);
    EXPECT_EQ(first.label[1], 'b');
    AreaSinkSent third;
    third.ordinal = 3;
    ASSERT_TRUE(arsend(2, third));
    EXPECT_EQ(third.top, 1);
    EXPECT_EQ(third.ordinal, 2);  // its position in the list of the top of layer 2
    AreaSinkSent leaky;
    leaky.ordinal = 1;
    ASSERT_TRUE(arsend(4, leaky));
    EXPECT_EQ(leaky.boundary, 2);
    EXPECT_EQ(leaky.porosity, 0.25);
    AreaSinkSent beyond;
    beyond.ordinal = 4;
    EXPECT_FALSE(arsend(2, beyond));
}

TEST_F(AreaSinkExchange, ClearEmptiesButKeepsTheSwitchesAndTolerances) {
    ASSERT_TRUE(arPut(1, 1, 1, 0, kArSquare));
    QvAr.ardrawon[0] = kTrue;
    QvAr.artol = 0.01f;
    arclear();
    EXPECT_EQ(QvAr.nar, 0);
    EXPECT_EQ(arngiven(), 0);
    EXPECT_EQ(QvAr.ardrawon[0], kTrue);
    EXPECT_EQ(QvAr.artol, 0.01f);
    arreset();
    EXPECT_EQ(QvAr.artol, 0.001f);
    EXPECT_EQ(QvAr.ardrawon[0], kTrue);
}

// Every byte of the record written (as a model larger than any test leaves it): reset and clear
// leave every entry as a fresh record has it, but for what each keeps.
TEST_F(AreaSinkExchange, ResetAndClearLeaveEveryEntryAsAFreshRecordHasIt) {
    const auto saved = std::make_unique<QvArRecord>(QvAr);
    for (const bool clear : {false, true}) {
        fillRecordBytes(QvAr);
        auto expected = std::make_unique<QvArRecord>();
        expected->ardrawon = QvAr.ardrawon;
        expected->arsbfar = QvAr.arsbfar;
        expected->arsbterms = QvAr.arsbterms;
        if (clear) {
            expected->artol = QvAr.artol;
            expected->arfarfac = QvAr.arfarfac;
            arclear();
        } else {
            arreset();
        }
        EXPECT_EQ(firstDifferingByte(QvAr, *expected), std::ptrdiff_t{sizeof QvAr})
            << (clear ? "clear" : "reset");
    }
    QvAr = *saved;
}

TEST_F(AreaSinkExchange, DrawingFollowsTheSwitches) {
    ASSERT_TRUE(arPut(1, 1, 1, 0, kArSquare));
    ASSERT_TRUE(arPut(4, 1, 0, 2, kArSquare));
    arsetup(1);
    const auto outline = [](int layer) {
        batch::headless().drawLog().clear();
        ardraw(layer);
        std::vector<std::string> names;
        for (const batch::FrontEndCall& call : session().drawLog().calls()) {
            if (call.name == "MOVEGUIPEN" || call.name == "DRAWGUILINE") names.push_back(call.name);
        }
        return names;
    };
    EXPECT_TRUE(outline(1).empty());
    QvAr.ardrawon[static_cast<std::size_t>(ardrawswitch(AreaSinkKind::kGiven, 1))] = kTrue;
    EXPECT_THAT(outline(1), ElementsAre("MOVEGUIPEN", "DRAWGUILINE", "DRAWGUILINE", "DRAWGUILINE",
                                        "DRAWGUILINE"));
    // The leaky element on boundary 2: the lower switch in layer 2, the upper one in layer 3.
    QvAr.ardrawon[static_cast<std::size_t>(ardrawswitch(AreaSinkKind::kLeaky, 2))] = kTrue;
    EXPECT_EQ(outline(2).size(), 5u);
    EXPECT_TRUE(outline(3).empty());
    QvAr.ardrawon[static_cast<std::size_t>(ardrawswitch(AreaSinkKind::kLeaky, 1))] = kTrue;
    EXPECT_EQ(outline(3).size(), 5u);
}

}  // namespace
}  // namespace zyfon::test
