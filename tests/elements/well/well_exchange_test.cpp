// Wells read back by the front end, their counts, layout records, reset and clear.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/record_bytes.h"
#include "tests/elements/small_stack.h"

namespace zyfon {
namespace {

// Stores wells with wlstore and reads them back through the front end's calls, which fill codes
// and length along with the test's own variables.
class WellExchange : public test::ElementTest {
  protected:
    // Returns void so that ASSERT can be used, but a failure leaves only this helper and not the
    // test. The radius, start time and storage set here are the values that the read-back tests
    // expect.
    static void store(WellKind kind, int layer, ComplexF z, float value, int nlayers = 1,
                      const char* label = "") {
        WellInput in;
        in.kind = kind;
        in.layer = layer;
        in.nlayers = nlayers;
        in.z = z;
        in.radius = 0.2f;
        in.value = value;
        in.startTime = 3.0f;
        in.storage = 0.25;
        ASSERT_EQ(wlstore(in, LabelText(label)).status, WellStoreStatus::kStored);
    }

    // One character code for each label position. A successful read overwrites them, so a label
    // must be checked before the next well is read.
    std::array<std::int32_t, 16> codes{};
    int length = 0;
    // Keeps the padding: a label of four characters comes back followed by twelve blanks.
    std::string labelOf() const {
        std::string text;
        for (const std::int32_t c : codes) text += static_cast<char>(c);
        return text;
    }
};

TEST_F(WellExchange, ReadBackWalksTheLayersInOrder) {
    for (int i = 0; i < 2; ++i) store(WellKind::kGiven, 1, ComplexF(i, 0.0f), 1.0f);
    for (int i = 0; i < 4; ++i) store(WellKind::kGiven, 2, ComplexF(i, 10.0f), 2.0f + i);
    int layer = 0;
    // Goes in as a number counted over all layers and comes back as the number within the layer.
    // Layer 1 holds two wells, so 3 becomes 3 - 2 = 1 in layer 2.
    int n = 3;
    Complex z;
    double radius = 0.0;
    double q = 0.0;
    ASSERT_TRUE(wlsendgiven(layer, n, z, radius, q, codes, length));
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(z, Complex(0.0, 10.0));
    // The expected value is the float widened to double, because the radius was stored in single
    // precision and differs from the double 0.2.
    EXPECT_DOUBLE_EQ(radius, 0.2f);
    EXPECT_DOUBLE_EQ(q, 2.0);
    EXPECT_EQ(length, 16);
    EXPECT_EQ(wlngiven(), 6);
    // Outside 1..total nothing is read.
    for (const int bad : {0, 7, -1}) {
        n = bad;
        EXPECT_FALSE(wlsendgiven(layer, n, z, radius, q, codes, length));
    }
}

// The front end's transient wells need a storage coefficient above 0 as the menu's do: 0 or
// below is refused with the engine's message, which the window shows, and nothing is stored.
TEST_F(WellExchange, ATransientWellWithoutAStorageCoefficientIsRefused) {
    for (const double storage : {0.0, -0.1}) {
        // Without this the second pass could find the message left by the first.
        clearText();
        EXPECT_FALSE(isTrue(lfwlputtransient(1, {5.0, 5.0}, 0.1, 80.0, 2.0, storage, codes)));
        EXPECT_NE(text().find("+++A TRANSIENT WELL NEEDS A STORAGE COEFFICIENT ABOVE 0; IT IS"),
                  std::string::npos)
            << storage;
        EXPECT_EQ(QvWl.nwl, 0);
        EXPECT_EQ(wlntransient(), 0);
    }
    // Only the storage differs from the refused calls, so the refusal rests on it alone.
    EXPECT_TRUE(isTrue(lfwlputtransient(1, {5.0, 5.0}, 0.1, 80.0, 2.0, 0.2, codes)));
    EXPECT_EQ(wlntransient(), 1);
}

TEST_F(WellExchange, DischargesComeBackAsEntered) {
    QvWl.wlfactor = 2.0f;
    store(WellKind::kGiven, 1, {}, 10.0f, 1, "[W1]");
    store(WellKind::kTransient, 1, {}, 40.0f);
    store(WellKind::kMultiAquifer, 1, {}, 600.0f, 2, "[M]");
    EXPECT_EQ(QvWl.qw[1], 20.0f);
    // A later FACT does not change what the front end reads back.
    QvWl.wlfactor = 4.0f;
    int layer = 0;
    int n = 1;
    Complex z;
    double radius = 0.0;
    double q = 0.0;
    ASSERT_TRUE(wlsendgiven(layer, n, z, radius, q, codes, length));
    // The record holds 10 x 2 = 20. Dividing by the present factor of 4 would give 5, so the
    // factor at entry is the one that counts.
    EXPECT_DOUBLE_EQ(q, 10.0);
    EXPECT_EQ(labelOf(), "[W1]            ");
    double start = 0.0;
    double storage = 0.0;
    n = 1;
    ASSERT_TRUE(wlsendtransient(layer, n, z, radius, q, start, storage, codes, length));
    EXPECT_DOUBLE_EQ(q, 40.0);
    EXPECT_DOUBLE_EQ(start, 3.0);
    EXPECT_DOUBLE_EQ(storage, 0.25);
    int nlayers = 0;
    n = 1;
    ASSERT_TRUE(wlsendmulti(layer, nlayers, n, z, radius, q, codes, length));
    EXPECT_DOUBLE_EQ(q, 600.0);
    EXPECT_EQ(nlayers, 2);
    EXPECT_EQ(labelOf(), "[M]             ");
    // Counts wells and not their parts: this one covers two layers.
    EXPECT_EQ(wlnmulti(), 1);
}

TEST_F(WellExchange, HeadWellReadsBackItsHeadAndBlankLabel) {
    store(WellKind::kHead, 3, ComplexF(5.0f, 6.0f), 17.5f);
    int layer = 0;
    int n = 1;
    Complex z;
    double radius = 0.0;
    double head = 0.0;
    // The first two layers are empty, so the first head well overall is found in layer 3.
    ASSERT_TRUE(wlsendhead(layer, n, z, radius, head, codes, length));
    EXPECT_EQ(layer, 3);
    EXPECT_DOUBLE_EQ(head, 17.5);
    EXPECT_EQ(labelOf(), std::string(16, ' '));
}

TEST_F(WellExchange, LayoutRecordsPerKind) {
    store(WellKind::kGiven, 1, ComplexF(1234.5f, -0.25f), 1.0f);
    store(WellKind::kHead, 1, ComplexF(0.0f, 10.0f), 1.0f);
    store(WellKind::kMultiAquifer, 1, ComplexF(2.0f, 3.0f), 1.0f, 2);
    store(WellKind::kTransient, 1, ComplexF(-5.0f, 5.0f), 1.0f);
    std::vector<std::string> lines = wllayoutlines(1);
    const std::vector<std::string> expected = {
        "\"disch.spec.well\" \"\" 1", "  1.23450E+03 -2.50000E-01",    "\"head  spec.well\" \"\" 1",
        "  0.00000E+00  1.00000E+01", "\"multi-aquifer well\" \"\" 1", "  2.00000E+00  3.00000E+00",
        "\"transient well\" \"\" 1",  " -5.00000E+00  5.00000E+00"};
    EXPECT_EQ(lines, expected);
    // The multi-aquifer well's second part is drawn in layer 2 too.
    lines = wllayoutlines(2);
    // A well takes two lines, one for its kind and one for its coordinates, so two lines mean a
    // single well.
    EXPECT_EQ(lines.size(), 2u);
    // With drawing off nothing is written.
    QvWl.wldrawon = kFalse;
    lines = wllayoutlines(1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(WellExchange, ResetRestoresTheFactorsClearKeepsThem) {
    QvWl.wlfactor = 3.0f;
    QvWl.sbfactor = 800.0f;
    store(WellKind::kGiven, 2, {}, 1.0f, 1, "[A]");
    store(WellKind::kMultiAquifer, 3, {}, 1.0f, 2);
    wlclear();
    EXPECT_EQ(QvWl.nwl, 0);
    EXPECT_EQ(wlngiven(), 0);
    EXPECT_EQ(wlnmulti(), 0);
    EXPECT_EQ(QvWl.nmpartall, 0);
    EXPECT_EQ(QvWl.wlfactor, 3.0f);
    // Slot 1 held a well in layer 2 labelled [A]. The clear puts the entries themselves back and
    // does not just set the count to 0.
    EXPECT_EQ(QvWl.wllayer[1], 1);
    EXPECT_EQ(QvWl.wllabel[1].view(), std::string(16, ' '));
    // The clear leaves this flag down, while the reset below raises it.
    EXPECT_FALSE(isTrue(wlgetsync()));
    // Gives slot 1 a discharge again, so that the zero expected after the reset means something.
    store(WellKind::kGiven, 2, {}, 1.0f);
    wlreset();
    EXPECT_EQ(QvWl.nwl, 0);
    EXPECT_EQ(QvWl.wlfactor, 1.0f);
    EXPECT_EQ(QvWl.sbfactor, 400.0f);
    EXPECT_EQ(QvWl.qw[1], 0.0f);
    EXPECT_TRUE(isTrue(wlgetsync()));
}

// Every byte of the record written: the reset leaves every entry as a fresh record has it, but
// for the modeller's defaults and the drawing switch, and marks the wells changed.
TEST_F(WellExchange, ResetLeavesEveryEntryAsAFreshRecordHasIt) {
    const auto saved = std::make_unique<QvWlRecord>(QvWl);
    // Overwrites the whole record so that an entry the reset misses shows up as a difference.
    test::fillRecordBytes(QvWl);
    auto expected = std::make_unique<QvWlRecord>();
    // These four are copied from the filled record, because the reset must leave them as it finds
    // them.
    expected->rwdefault = QvWl.rwdefault;
    expected->swdefault = QvWl.swdefault;
    expected->wlminthick = QvWl.wlminthick;
    expected->wldrawon = QvWl.wldrawon;
    expected->wlsync = kTrue;
    wlreset();
    // A result equal to the record's size means that no byte differs.
    EXPECT_EQ(test::firstDifferingByte(QvWl, *expected), std::ptrdiff_t{sizeof QvWl});
    // The reset keeps the filled bytes in the entries it does not touch, so the record is put back
    // by hand. The check above is not fatal, so this also runs after a mismatch.
    QvWl = *saved;
}

TEST_F(WellExchange, ResetBuildsNoRecordOnTheStack) {
    // Without this the run below would prove nothing: a record that fitted the small stack could
    // be built there unnoticed.
    static_assert(sizeof(QvWlRecord) > test::kSmallStack);
    QvWl.wlfactor = 3.0f;
    QvWl.rwdefault = 0.5f;
    ASSERT_TRUE(test::runOnSmallStack(wlreset));
    EXPECT_EQ(QvWl.wlfactor, 1.0f);
    EXPECT_EQ(QvWl.rwdefault, 0.5f);
}

}  // namespace
}  // namespace zyfon
