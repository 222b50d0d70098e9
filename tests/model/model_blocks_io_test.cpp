// The aquifer, polygon and superblock blocks alone: the key text in whole words, the box
// centres of a 3 x 2 layout and the slots beyond them, the counts checked in their order with
// their messages, and round trips of what they carry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/command/match.h"
#include "engine/model/aquifer.h"
#include "engine/model/aquifer_io.h"
#include "engine/model/polygon_io.h"
#include "engine/model/polygon_store.h"
#include "engine/model/superblock.h"
#include "engine/model/superblock_io.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

using ModelBlocksIoTest = test::SolutionFileTest;

// One triangle stored with the key, as the polygon menu stores it (the key and a blank).
void storeTriangle(const std::string& key) {
    const std::array<Complex, 3> nodes{Complex(0.0, 0.0), Complex(10.0, 0.0), Complex(0.0, 10.0)};
    const std::vector<std::int32_t> codes(key.begin(), key.end());
    ASSERT_TRUE(isTrue(bnputpolygon(nodes, 3, codes, static_cast<int>(codes.size()))));
}

// The key text takes K + (K mod 4) characters in whole words: 7 characters as 3 words, 8 as 2,
// none as none. The words are followed by the polygons' boxes.
TEST_F(ModelBlocksIoTest, TheKeyTextInWholeWords) {
    struct Case {
        const char* key;  // stored with its blank after it
        std::size_t words;
    };
    for (const Case& c : {Case{"ABCDEF", 3}, Case{"ABCDEFG", 2}}) {
        bnreset();
        storeTriangle(c.key);
        ASSERT_EQ(qvbnstate().keyUsed, static_cast<int>(std::string(c.key).size()) + 1);
        ASSERT_EQ(transfer("bn.sol", kIoWrite, bnio), 0);
        const std::string bytes = readFile("bn.sol");
        // Rows 1 to 14 of one polygon of three nodes take 204 bytes; K, then the words.
        EXPECT_EQ(valueAt<std::int32_t>(bytes, 204), qvbnstate().keyUsed) << c.key;
        std::string text = std::string(c.key) + " ";
        text.resize(4 * c.words, ' ');
        EXPECT_EQ(bytes.substr(4 + 208, 4 * c.words), text) << c.key;
        EXPECT_EQ(valueAt<double>(bytes, 208 + 4 * c.words), qvbn().box[1].xmin) << c.key;
        EXPECT_EQ(valueAt<double>(bytes, 208 + 4 * c.words + 16), qvbn().box[1].xmax) << c.key;
    }
    bnreset();
    ASSERT_EQ(transfer("bn.sol", kIoWrite, bnio), 0);
    // No polygon: N, T, the tolerances, the switch, the capacity and K = 0, then W at once.
    const std::string bytes = readFile("bn.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 28), 0);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 32), 0);
}

// A key text that fills the buffer but for one character reads back whole; its last word reaches
// past the buffer and carries blanks there.
TEST_F(ModelBlocksIoTest, AKeyTextUpToTheCapacityReadsBack) {
    bnreset();
    QvBnState& state = qvbnstate();
    for (std::size_t i = 0; i < state.keys.size(); ++i)
        state.keys[i] = static_cast<char>('A' + i % 26);
    const auto keys = state.keys;
    state.keyUsed = kPolygonKeyCapacity - 1;
    ASSERT_EQ(transfer("keys.sol", kIoWrite, bnio), 0);
    // The payloads of the file's records one after the other.
    const std::string file = readFile("keys.sol");
    std::string payload;
    for (std::size_t at = 0; at + 4 <= file.size();) {
        std::int32_t length = 0;
        std::memcpy(&length, file.data() + at, 4);
        payload += file.substr(at + 4, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length) + 8;
    }
    // N, T, the tolerances, the switch, the capacity and K take 32 bytes; then K + 3 characters.
    const std::size_t last = 32 + kPolygonKeyCapacity;
    EXPECT_EQ(payload.substr(last - 4, 4), "YZAB");
    EXPECT_EQ(payload.substr(last, 4), "    ");
    state.keys = blankPolygonKeys();
    state.keyUsed = 0;
    ASSERT_EQ(transfer("keys.sol", kIoRead, bnio), 0);
    EXPECT_EQ(state.keyUsed, kPolygonKeyCapacity - 1);
    EXPECT_TRUE(state.keys == keys);
    ASSERT_EQ(transfer("again.sol", kIoWrite, bnio), 0);
    EXPECT_TRUE(readFile("again.sol") == file);
    bnreset();
}

// A polygon written, the store emptied and the block read back: the same polygon, and the same
// bytes written again.
TEST_F(ModelBlocksIoTest, PolygonsReadBackAsWritten) {
    bnreset();
    storeTriangle("ZONE");
    bnrecompute();
    ASSERT_EQ(transfer("bn.sol", kIoWrite, bnio), 0);
    const std::string first = readFile("bn.sol");
    bnreset();
    ASSERT_EQ(transfer("bn.sol", kIoRead, bnio), 0);
    bnafterread();
    EXPECT_EQ(bnnpolygons(), 1);
    EXPECT_EQ(bnnsides(1), 3);
    EXPECT_EQ(bnnode(2, 1), Complex(10.0, 0.0));
    EXPECT_TRUE(isTrue(lfbninsidepoly(Complex(2.0, 2.0), 1, 1e-8)));
    EXPECT_FALSE(isTrue(lfbninsidepoly(Complex(9.0, 9.0), 1, 1e-8)));
    int found = 0;
    Match.ALINE.assign("ZONE");
    matchsplit();
    bnfindkey(1, found);
    EXPECT_EQ(found, 1);
    ASSERT_EQ(transfer("again.sol", kIoWrite, bnio), 0);
    EXPECT_EQ(readFile("again.sol"), first);
    bnreset();
}

// A 3 x 2 layout: six boxes, seven centres (the last the outside pseudo-box's), six values for
// the column centres of which the first three are meaningful, six for the row centres of which
// the first two are.
TEST_F(ModelBlocksIoTest, SuperblockCentresOfAThreeByTwoLayout) {
    sbreset();
    QvSb.boxes = 6;
    QvSb.nx = 3;
    QvSb.ny = 2;
    QvSb.terms = 2;
    for (int b = 1; b <= 7; ++b) QvSb.centre[static_cast<std::size_t>(b)] = {1.0f * b, -1.0f * b};
    QvSb.columnCentre = {0.0f, 5.0f, 15.0f, 25.0f};
    QvSb.rowCentre = {0.0f, 5.0f, 15.0f};
    QvSb.coefficients[1][7][1] = Complex(0.5, -0.25);
    ASSERT_EQ(transfer("sb.sol", kIoWrite, sbio), 0);
    const std::string bytes = readFile("sb.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 6);
    EXPECT_EQ(valueAt<ComplexF>(bytes, 48 + 6 * 8), ComplexF(7.0f, -7.0f));
    const std::vector<float> columns{5.0f, 15.0f, 25.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<float> rows{5.0f, 15.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(valueAt<float>(bytes, 112 + 4 * i), columns[i]) << i;
        EXPECT_EQ(valueAt<float>(bytes, 136 + 4 * i), rows[i]) << i;
    }
    // One layer of seven boxes of two terms each; the outside pseudo-box's second term last.
    EXPECT_EQ(valueAt<Complex>(bytes, 164 + 16 * 13), Complex(0.5, -0.25));
    EXPECT_TRUE(zeroFrom(bytes, 164 + 16 * 14));
    sbreset();
    ASSERT_EQ(transfer("sb.sol", kIoRead, sbio), 0);
    EXPECT_EQ(QvSb.columnCentre[3], 25.0f);
    EXPECT_EQ(QvSb.rowCentre[2], 15.0f);
    ASSERT_EQ(transfer("again.sol", kIoWrite, sbio), 0);
    EXPECT_EQ(readFile("again.sol"), bytes);
    sbreset();
}

// The box count is tested first: 102 boxes and 11 columns show only the boxes' line.
TEST_F(ModelBlocksIoTest, SuperblockCountsInTheirOrder) {
    sbreset();
    ASSERT_EQ(transfer("sb.sol", kIoWrite, sbio), 0);
    patchTo("sb.sol", "both.sol", 0, 102);
    patchTo("both.sol", "both.sol", 4, 11);
    clear();
    EXPECT_EQ(transfer("both.sol", kIoRead, sbio), -2);
    EXPECT_THAT(
        errorLines(),
        ElementsAre("+++NUMBER OF BOXES,    102 ON FILE IS GREATER THAN MAX OF    101 +++"));
    patchTo("sb.sol", "columns.sol", 4, 11);
    clear();
    EXPECT_EQ(transfer("columns.sol", kIoRead, sbio), -2);
    EXPECT_THAT(errorLines(), ElementsAre("+++NUMBER OF X-BOXES,     11 ON FILE IS GREATER THAN "
                                          "MAX OF     10 +++"));
    // 101 boxes pass the first test but leave the outside pseudo-box no slot of the record.
    patchTo("sb.sol", "full.sol", 0, 101);
    clear();
    EXPECT_EQ(transfer("full.sol", kIoRead, sbio), -2);
    EXPECT_THAT(
        errorLines(),
        ElementsAre("+++NUMBER OF BOXES,    101 ON FILE IS GREATER THAN MAX OF    100 +++"));
    sbreset();
}

// The aquifer's three count checks each print their message before the block ends; a layer
// count above 6 ends it at once with -100.
TEST_F(ModelBlocksIoTest, AquiferCountsEachReported) {
    aqreset();
    ASSERT_EQ(transfer("aq.sol", kIoWrite, aqio), 0);
    patchTo("aq.sol", "two.sol", 4, 301);
    patchTo("two.sol", "two.sol", 8, 4001);
    clear();
    EXPECT_EQ(transfer("two.sol", kIoRead, aqio), -2);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++THE NUMBER OF CONTOURS READ INTO THE AQUIFER MODULE",
                            "EQUALS    301 AND EXCEEDS THE MAXIMUM OF    300",
                            "+++THE NUMBER OF DATA POINTS READ INTO THE AQUIFER MODULE",
                            "EQUALS   4001 AND EXCEEDS THE MAXIMUM OF   4000"));
    patchTo("aq.sol", "layers.sol", 0, 7);
    clear();
    EXPECT_EQ(transfer("layers.sol", kIoRead, aqio), -100);
    EXPECT_THAT(
        errorLines(),
        ElementsAre("+++the number of layers read equals    7 which is more than the maximum.",
                    "the maximum is    6 +++"));
    aqreset();
}

}  // namespace
}  // namespace zyfon
