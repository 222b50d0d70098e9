// The varel record: the 32767 rule of the index setters, the store accessors with their engine
// names and argument orders, the label helpers, qvnparam and the reset.
#include "engine/elements/varel/varel_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "batch/headless.h"
#include "engine/elements/varel/varel_exchange.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/record_bytes.h"

namespace zyfon::test {
namespace {

class VarelRecord : public ElementTest {
  protected:
    void SetUp() override {
        ElementTest::SetUp();
        qvreset();
    }
    void TearDown() override {
        qvreset();
        ElementTest::TearDown();
    }
};

// The fatal text of a setter, or "" when it returned.
std::string qvFatalText(const std::function<void()>& store) {
    try {
        store();
    } catch (const batch::FatalStop& stop) {
        return stop.what();
    }
    return "";
}

TEST_F(VarelRecord, IndexSettersStopAbove32767NamingTheTable) {
    struct Case {
        const char* table;
        std::function<void(std::int32_t)> put;
        std::function<std::int32_t()> get;
    };
    const Case cases[] = {
        {"jqvcont", [](std::int32_t v) { lfqvputjqvcont(7, v); }, [] { return qvgetjqvcont(7); }},
        {"jqvptrs", [](std::int32_t v) { lfqvputjqvptrs(2000, 6, 2, v); },
         [] { return qvgetjqvptrs(2000, 6, 2); }},
        {"jqvptrl", [](std::int32_t v) { lfqvputjqvptrl(3, 5, v); },
         [] { return qvgetjqvptrl(3, 5); }},
        {"jqvsplit", [](std::int32_t v) { lfqvputjqvsplit(45000, v); },
         [] { return qvgetjqvsplit(45000); }},
        {"jqvsumofpoints", [](std::int32_t v) { lfqvputjqvsumofpoints(300, v); },
         [] { return qvgetjqvsumofpoints(300); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvFatalText([&] { c.put(32767); }), "") << c.table;
        EXPECT_EQ(c.get(), 32767) << c.table;
        EXPECT_EQ(qvFatalText([&] { c.put(-1); }), "") << c.table;
        EXPECT_EQ(c.get(), -1) << c.table;
        const std::string text = qvFatalText([&] { c.put(32768); });
        EXPECT_NE(
            text.find(std::string("+++Maximum size for variable \"") + c.table + "\" exceeded+++"),
            std::string::npos)
            << c.table << ": " << text;
        EXPECT_EQ(c.get(), -1) << c.table << ": nothing stored";
    }
    // The running control-point count reaches 45000 and is stored without the rule.
    EXPECT_EQ(qvFatalText([] { lfqvputiqvpointerendcont(300, 45000); }), "");
    EXPECT_EQ(qvgetiqvpointerendcont(300), 45000);
}

TEST_F(VarelRecord, StoreItemsComeBackThroughTheirEngineNames) {
    EXPECT_TRUE(isTrue(lfqvputgiven(2000, 0.25)));
    EXPECT_EQ(qvgetgiven(2000), 0.25);
    lfqvputres(5, 1, 3.0);
    lfqvputres(5, 2, 4.0);
    EXPECT_EQ(qvgetres(5, 1), 3.0);
    EXPECT_EQ(qvgetres(5, 2), 4.0);
    EXPECT_EQ(qvgetres(5, 3), 4.0);  // any row but 1 is the second
    lfqvputcpzlocal(45000, Complex(0.5, -0.25));
    EXPECT_EQ(qvgetcpzlocal(45000), Complex(0.5, -0.25));
    lfqvputsideconefac(4500, -2.0);
    EXPECT_EQ(qvgetsideconefac(4500), -2.0);
    // Series take (term, owner): terms of one owner do not reach another.
    lfqvputsidequad(3, 17, Complex(1.0, 2.0));
    EXPECT_EQ(qvgetsidequad(3, 17), Complex(1.0, 2.0));
    EXPECT_EQ(qvgetsidequad(17, 3), Complex(0.0, 0.0));
    EXPECT_EQ(qvgetcpseriesb(1, 99999), Complex(0.0, 0.0));  // a place never stored reads 0
}

TEST_F(VarelRecord, SeriesOperationsWorkOnTheStoredTerms) {
    // 1 + 2z + 3z^2 from term 2 on of owner 8; term 1 does not take part.
    lfqvputcpseriesa(1, 8, Complex(100.0, 0.0));
    lfqvputcpseriesa(2, 8, Complex(1.0, 0.0));
    lfqvputcpseriesa(3, 8, Complex(2.0, 0.0));
    lfqvputcpseriesa(4, 8, Complex(3.0, 0.0));
    const Complex z(0.5, 0.25);
    EXPECT_LT(std::abs(qvevalcpseriesa(3, 2, 8, z) - (1.0 + 2.0 * z + 3.0 * z * z)), 1e-14);
    // As a series in 1/z: d/dz (1/z + 2/z^2 + 3/z^3).
    const Complex expected = -1.0 / (z * z) - 4.0 / (z * z * z) - 9.0 / (z * z * z * z);
    EXPECT_LT(std::abs(qvderivcpseriesa(3, 2, 8, z) - expected), 1e-12 * std::abs(expected));
    // A series never written evaluates to 0.
    EXPECT_EQ(qvevalcpseriesc(5, 1, 77, z), Complex(0.0, 0.0));

    // (1 + t)^(1/2) = 1 + t/2 - t^2/8 + t^3/16 ...
    const std::array<double, 2> onePlusT{1.0, 1.0};
    qvtermpowseries(0.5, 4, 2, onePlusT.data());
    const std::array<double, 4> root{1.0, 0.5, -0.125, 0.0625};
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(qvgettermpow(k), root[k - 1], 1e-15) << k;
    // log(1 + t) = t - t^2/2 + t^3/3.
    lfqvputtermlog(1, 1.0);
    lfqvputtermlog(2, 1.0);
    for (int k = 3; k <= 4; ++k) lfqvputtermlog(k, 0.0);
    qvtermlogseries(4);
    const std::array<double, 4> log1p{0.0, 1.0, -0.5, 1.0 / 3.0};
    for (int k = 2; k <= 4; ++k) EXPECT_NEAR(qvgettermlog2(k), log1p[k - 1], 1e-15) << k;
}

TEST_F(VarelRecord, LabelsFillTheirOwnColumnOnly) {
    for (int w = 1; w <= 4; ++w) lfqvputlabel(w, 5, 100 + w);
    std::array<std::int32_t, 4 * 6> words{};
    words.fill(-7);
    qvgetlabel(5, words.data());
    for (int w = 1; w <= 4; ++w) EXPECT_EQ(words[4 * 4 + w - 1], 100 + w);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(words[i], -7) << i;
    for (std::size_t i = 20; i < words.size(); ++i) EXPECT_EQ(words[i], -7) << i;
    EXPECT_EQ(qvgetlabelword(1, 6), matchpack4("    "));  // blank after the reset
}

TEST_F(VarelRecord, ParameterCountOfAPolygon) {
    struct Case {
        int points, extra;
        bool estimation;
        int expected;
    };
    const Case cases[] = {
        {1, 0, false, 1}, {1, 0, true, 1}, {4, 1, false, 4}, {4, 1, true, 5}, {3, 0, false, 4},
    };
    for (const Case& c : cases) {
        lfqvputnctrl(9, c.points);
        lfqvputnextra(9, c.extra);
        lfqvputpepoly(9, toLogical(c.estimation));
        EXPECT_EQ(qvnparam(9), c.expected) << c.points << " " << c.extra << " " << c.estimation;
    }
}

TEST_F(VarelRecord, ResetEmptiesTheFamilyAndRestoresTheSettings) {
    QvQv.nel = 3;
    QvQv.ncont = 2;
    QvQv.nconst = 1;
    QvQv.nptrr[2][3] = 4;
    QvQv.jqvadconstcont[2] = 1;
    QvQv.jqvcont[3] = 2;
    QvQv.qvfterms = 20;
    QvQv.lqvapprox = kFalse;
    QvQv.lqvsync = kFalse;
    QvQv.drawSwitches[3] = kFalse;
    QvQv.qvsbfactor = 7.5;
    lfqvputcomphead(3, 2, 9.0);
    lfqvputgiven(3, 0.5);
    qvreset();
    EXPECT_EQ(QvQv.nel, 0);
    EXPECT_EQ(QvQv.ncont, 0);
    EXPECT_EQ(QvQv.nconst, 0);
    EXPECT_EQ(qvgetnptrr(3, 2), 0);
    EXPECT_EQ(qvgetjqvadconstcont(2), 0);
    EXPECT_EQ(qvgetjqvcont(3), 1);
    EXPECT_EQ(QvQv.qvfterms, 50);
    EXPECT_TRUE(isTrue(QvQv.lqvapprox));
    EXPECT_TRUE(isTrue(qvgetsync()));
    EXPECT_EQ(qvgetcomphead(3, 2), 0.0);
    // Kept: the drawing switches, the superblock factor and the store's other items.
    EXPECT_FALSE(isTrue(QvQv.drawSwitches[3]));
    EXPECT_EQ(QvQv.qvsbfactor, 7.5);
    EXPECT_EQ(qvgetgiven(3), 0.5);
}

// Every byte of the record written (as a model larger than any test leaves it): the reset leaves
// every entry as a fresh record has it, but for what it keeps.
TEST_F(VarelRecord, ResetLeavesEveryEntryAsAFreshRecordHasIt) {
    const auto saved = std::make_unique<QvQvRecord>(QvQv);
    fillRecordBytes(QvQv);
    auto expected = std::make_unique<QvQvRecord>();
    expected->drawSwitches = QvQv.drawSwitches;
    expected->drawStorage = QvQv.drawStorage;
    expected->qvsbfactor = QvQv.qvsbfactor;
    expected->checkSelections = QvQv.checkSelections;
    expected->qvrowfirst = QvQv.qvrowfirst;
    expected->qvrowsecond = QvQv.qvrowsecond;
    expected->storstate = QvQv.storstate;
    qvreset();
    EXPECT_EQ(firstDifferingByte(QvQv, *expected), std::ptrdiff_t{sizeof QvQv});
    QvQv = *saved;
}

TEST_F(VarelRecord, ClearKeepsSettingsModeAndChangeFlag) {
    QvQv.nel = 3;
    QvQv.ncont = 2;
    QvQv.qvtolerance = 0.01;
    QvQv.lqvapprox = kFalse;
    QvQv.lqvsync = kFalse;
    QvQv.pepoly[1] = kTrue;
    QvQv.ptflag[2] = kTrue;
    qvclear();
    EXPECT_EQ(QvQv.nel, 0);
    EXPECT_EQ(QvQv.ncont, 0);
    EXPECT_EQ(QvQv.qvtolerance, 0.01);
    EXPECT_FALSE(isTrue(QvQv.lqvapprox));
    EXPECT_FALSE(isTrue(qvgetsync()));
    EXPECT_TRUE(isTrue(lfqvpepoly(1)));
    EXPECT_TRUE(isTrue(lfqvptflag(2)));
}

}  // namespace
}  // namespace zyfon::test
