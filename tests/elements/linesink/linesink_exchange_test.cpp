// Line-sink reset, layout records and the model-script block.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/linesink/linesink_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/record_bytes.h"
#include "tests/elements/small_stack.h"

namespace zyfon {
namespace {

// Checks what leaves the line-sink record as text and what a reset leaves in it. Tests fill the
// global QvLs through lsstore, then compare the script block and the layout lines with exact
// strings or with the stored fields. The reset tests dirty the record first, because a reset of an
// untouched record would prove nothing.
class LineSinkHousekeeping : public test::ElementTest {
  protected:
    // One value serves as both rate and head, so a caller need not know which of them the kind
    // uses. The function returns void because ASSERT_NE requires it; a failure leaves only this
    // helper, not the test.
    static void store(LineSinkKind kind, int layer, ComplexF z1, ComplexF z2, float value,
                      const char* label = "") {
        LineSinkInput in;
        in.kind = kind;
        in.layer = layer;
        in.z1 = z1;
        in.z2 = z2;
        in.rate = value;
        in.head = value;
        in.resistance = 2.5f;
        in.resistance2 = 7.5f;
        in.sepHead = 11.0f;
        in.width = 20.0f;
        ASSERT_NE(lsstore(in, LabelText(label)), 0);
    }
};

// The values of a script line read as the engine's number reader does (through double, then
// rounded to the single-precision field).
std::vector<float> valuesOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<float> values;
    std::string word;
    // Reading stops at the label's bracket, so digits inside a label are never taken for values.
    while (in >> word && word[0] != '[') {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        // A word counts only if strtod consumed all of it. "layer" is skipped this way, but the
        // number behind it is kept.
        if (*end == '\0') values.push_back(static_cast<float>(v));
    }
    return values;
}

TEST_F(LineSinkHousekeeping, ScriptListsKindsThenLayers) {
    store(LineSinkKind::kHead, 3, {0.0f, 0.0f}, {1.0f, 0.0f}, 12.0f);
    store(LineSinkKind::kGiven, 3, {0.0f, 1.0f}, {1.0f, 1.0f}, 0.5f, "[g]");
    store(LineSinkKind::kHead, 1, {0.0f, 2.0f}, {1.0f, 2.0f}, 13.0f);
    const std::vector<std::string> lines = lsscriptlines();
    std::vector<std::string> structure;
    for (const std::string& line : lines) {
        // Keeps the keyword lines: those without a digit, plus the layer lines, which do contain
        // one. Coordinate and value lines drop out.
        if (line.find_first_of("0123456789") == std::string::npos ||
            line.find("layer") != std::string::npos) {
            structure.push_back(line);
        }
    }
    const std::vector<std::string> expected = {"linesink", "  layer  3", "  given", "  layer  1",
                                               "  head",   "  layer  3", "  head",  "  return"};
    EXPECT_EQ(structure, expected);
    // Eight structure lines plus three for each of the three line sinks (two end points and a
    // value line) make 17.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[5], "   5.00000000E-01 [g]             ");
    // A line sink without a label ends its last line with the 16 blanks of its label.
    EXPECT_EQ(lines[10], "   1.30000000E+01                 ");
}

TEST_F(LineSinkHousekeeping, ScriptValuesReadBackExactly) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.0e6f, 2.0e6f);
    std::uniform_real_distribution<float> value(-50.0f, 50.0f);
    std::vector<LineSinkInput> inputs;
    for (int i = 0; i < 50; ++i) {
        LineSinkInput in;
        // Cycles through kinds 1 to 4, so all four value layouts appear in the block.
        in.kind = static_cast<LineSinkKind>(1 + i % 4);
        in.layer = 1;
        in.z1 = {coordinate(random), coordinate(random)};
        // The last coordinate is scaled down to at most about 0.2 beside others of up to two
        // million, so that the format must keep full precision at very different sizes.
        in.z2 = {coordinate(random), coordinate(random) * 1e-7f};
        in.rate = value(random) * 1e-5f;
        in.head = value(random) + 100.0f;
        in.resistance = value(random) + 60.0f;
        // One third has no finite binary or decimal form, so it reads back equal only if enough
        // digits are written; nine significant digits are enough for any float.
        in.resistance2 = 1.0f / 3.0f;
        in.sepHead = value(random);
        in.width = value(random) + 51.0f;
        lsstore(in);
    }
    // Read the block back and compare every value with the stored one.
    const std::vector<std::string> lines = lsscriptlines();
    std::vector<float> read;
    for (const std::string& line : lines) {
        for (const float v : valuesOf(line)) read.push_back(v);
    }
    std::vector<float> stored;
    const QvLsRecord& s = QvLs;
    // The kinds stand in the order in which the script writes them. The address of each list later
    // tells which value fields belong to it.
    for (const auto& [list, count] :
         {std::pair{&s.lstgiven, &s.ngiven}, std::pair{&s.lsthead, &s.nhead},
          std::pair{&s.lstres, &s.nres}, std::pair{&s.lstmres, &s.nmres}}) {
        if ((*count)[1] > 0) stored.push_back(1.0f);  // the layer line
        for (int n = 1; n <= (*count)[1]; ++n) {
            // Lists are indexed by layer and by position from 1, and hold the slot under which the
            // fields are stored.
            const int i = (*list)[1][n];
            for (const ComplexF z : s.zls[i]) {
                stored.push_back(z.real());
                stored.push_back(z.imag());
            }
            if (list == &s.lstgiven) stored.push_back(s.qls[i]);
            if (list == &s.lsthead) stored.push_back(s.hls[i]);
            if (list == &s.lstres) {
                stored.insert(stored.end(), {s.cls1[i], s.hls[i], s.wls[i]});
            }
            if (list == &s.lstmres) {
                // The order must match the script's value lines: both resistances, the separation
                // head, the head, then the width.
                stored.insert(stored.end(), {s.cls1[i], s.cls2[i], s.hsep[i], s.hls[i], s.wls[i]});
            }
        }
    }
    EXPECT_EQ(read, stored);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(LineSinkHousekeeping, NoBlockWithoutLineSinks) {
    EXPECT_TRUE(lsscriptlines().empty());
}

TEST_F(LineSinkHousekeeping, LayoutNamesEveryKind) {
    store(LineSinkKind::kGiven, 2, {1.0f, 2.0f}, {3.0f, 4.0f}, 1.0f);
    store(LineSinkKind::kHead, 2, {1.0f, 2.0f}, {3.0f, 4.0f}, 1.0f);
    store(LineSinkKind::kResistance, 2, {1.0f, 2.0f}, {3.0f, 4.0f}, 1.0f);
    store(LineSinkKind::kMultiResistance, 2, {1.0f, 2.0f}, {-3.0f, 4.0f}, 1.0f);
    std::vector<std::string> lines = lslayoutlines(2);
    // Each line sink takes a title line and two end points, so the titles are at 0, 3, 6 and 9.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "\"lin-sink given\" \"\" -2");
    EXPECT_EQ(lines[1], "  1.00000E+00  2.00000E+00");
    EXPECT_EQ(lines[2], "  3.00000E+00  4.00000E+00");
    EXPECT_EQ(lines[3], "\"line-sink head\" \"\" -2");
    EXPECT_EQ(lines[6], "\"line-sink resistance\" \"\" -2");
    EXPECT_EQ(lines[9], "\"line-sink multi-resis\"  \"\" -2");
    EXPECT_EQ(lines[11], " -3.00000E+00  4.00000E+00");
    lines = lslayoutlines(1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(LineSinkHousekeeping, ResetEmptiesTheSlots) {
    store(LineSinkKind::kHead, 4, {0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f, "[x]");
    // Values a solution would leave behind are set by hand, so that the checks after the reset can
    // tell cleared fields from untouched ones.
    QvLs.qls[1] = 3.0f;
    QvLs.lshaveheads = kTrue;
    lsreset();
    EXPECT_EQ(lscount(), 0);
    EXPECT_EQ(QvLs.nhead[4], 0);
    EXPECT_EQ(QvLs.qls[1], 0.0f);
    EXPECT_EQ(QvLs.lssbfactor, 1.0f);
    // The layer of an empty slot is 1 and the factor above is 1 as well, so filling the record
    // with zeros would not be a correct reset.
    EXPECT_EQ(QvLs.lslayer[1], 1);
    EXPECT_EQ(QvLs.lslabel[1].view(), std::string(16, ' '));
    // A model entered next solves as in a new session: from its given heads.
    EXPECT_FALSE(isTrue(QvLs.lshaveheads));
    store(LineSinkKind::kGiven, 1, {0.0f, 0.0f}, {1.0f, 0.0f}, 1.0f);
    EXPECT_EQ(QvLs.lstgiven[1][1], 1);
}

// Every byte of the record written: the reset leaves the record as a new session has it, the
// slots used before included.
TEST_F(LineSinkHousekeeping, ResetLeavesTheRecordOfANewSession) {
    store(LineSinkKind::kMultiResistance, 3, {1.0f, 1.0f}, {1.0f, 4.0f}, 6.0f);
    const auto saved = std::make_unique<QvLsRecord>(QvLs);
    // Overwrites the whole record, so a field that the reset skips shows up as a difference from
    // the fresh one.
    test::fillRecordBytes(QvLs);
    const auto fresh = std::make_unique<QvLsRecord>();
    lsreset();
    // The record's size as result means that no byte differs. EXPECT rather than ASSERT lets the
    // test go on to restore the saved record.
    EXPECT_EQ(test::firstDifferingByte(QvLs, *fresh), std::ptrdiff_t{sizeof QvLs});
    QvLs = *saved;
}

TEST_F(LineSinkHousekeeping, ResetBuildsNoRecordOnTheStack) {
    // The record must be larger than the small stack, or the test would pass even if the reset
    // built a temporary record there.
    static_assert(sizeof(QvLsRecord) > test::kSmallStack);
    store(LineSinkKind::kHead, 1, {0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f);
    ASSERT_TRUE(test::runOnSmallStack(lsreset));
    EXPECT_EQ(lscount(), 0);
    EXPECT_EQ(QvLs.zls[1][1], ComplexF(0.0f, 0.0f));
}

}  // namespace
}  // namespace zyfon
