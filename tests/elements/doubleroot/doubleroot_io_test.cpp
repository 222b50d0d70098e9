// The double-root blocks: the bytes of an empty model, the exact round trip of a table of all
// five kinds in two layers with its coefficients, the counts refused with their messages, the
// per-element values a file could give that no element has, and the layout block.
#include "engine/elements/doubleroot/doubleroot_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/elements/doubleroot/doubleroot_exchange.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

class DoubleRootIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        QvDr = QvDrRecord{};
    }
    void TearDown() override {
        QvDr = QvDrRecord{};
        test::SolutionFileTest::TearDown();
    }

    // Appends an element as the menu stores it; the table is then sorted (coefficients zero).
    static void element(int kind, int layer, ComplexF z1, ComplexF z2, int n, int poles, int m) {
        QvDrRecord& s = QvDr;
        DoubleRootElement& e = s.element[++s.count];
        e.ends = {z1, z2};
        e.kind = kind;
        e.layer = layer;
        e.polynomialOrder = n;
        e.poles = poles;
        e.poleOrder = m;
        e.controlPoints = n + static_cast<int>(drpoleunknowns(poles, m));
        e.poleRadius = 1.5f;
        e.transmissivity = kind == 1 ? 2.0f + s.count : 0.0f;
        e.head = kind == 2 ? 40.0f + s.count : 0.0f;
        e.resistance = kind == 3 ? 7.0f + s.count : 0.0f;
        ++s.groupCount[kind][layer];
    }

    // All five kinds in layer 1, a crack in layer 2, with coefficients 1, 2, ...
    static void model() {
        aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
        element(4, 1, {0.0f, 0.0f}, {10.0f, 0.0f}, 2, 3, 2);
        element(1, 2, {0.0f, 5.0f}, {10.0f, 5.0f}, 3, 0, 1);
        element(2, 1, {0.0f, 9.0f}, {10.0f, 9.0f}, 2, 0, 1);
        element(3, 1, {5.0f, 0.0f}, {5.0f, 10.0f}, 1, 2, 1);
        element(5, 1, {-5.0f, 0.0f}, {-5.0f, 10.0f}, 1, 0, 1);
        element(1, 1, {20.0f, 0.0f}, {20.0f, 10.0f}, 1, 0, 1);
        drsort();
        for (int k = 1; k <= QvDr.polynomialTotal; ++k) QvDr.polynomial[k] = 0.5f * k;
        for (int k = 1; k <= QvDr.poleTotal; ++k) QvDr.pole[k] = {0.25f * k, -0.125f * k};
    }
};

TEST_F(DoubleRootIoTest, AnEmptyModelWritesTheCountsOnly) {
    ASSERT_EQ(transfer("dr.sol", kIoWrite, drio), 0);
    const std::string bytes = readFile("dr.sol");
    EXPECT_THAT((valueAt<std::array<std::int32_t, 3>>(bytes, 40)), ElementsAre(0, 0, 0));
    EXPECT_TRUE(zeroFrom(bytes, 52));
}

TEST_F(DoubleRootIoTest, AReadRestoresTheTableSoThatItWritesTheSameBytes) {
    model();
    ASSERT_EQ(QvDr.element[5].layer, 1);  // the impermeable wall, last of layer 1
    ASSERT_EQ(QvDr.element[6].layer, 2);
    ASSERT_EQ(transfer("dr.sol", kIoWrite, drio), 0);
    const ComplexF omega = drpotential(1, {3.0f, 4.0f});
    const ComplexF omega2 = drpotential(2, {3.0f, 7.0f});
    const auto crack = QvDr.element[6];
    drreset();
    ASSERT_EQ(transfer("dr.sol", kIoRead, drio), 0);
    drafterread();
    EXPECT_EQ(QvDr.count, 6);
    EXPECT_EQ(drpotential(1, {3.0f, 4.0f}), omega);
    EXPECT_EQ(drpotential(2, {3.0f, 7.0f}), omega2);
    EXPECT_EQ(QvDr.element[6].transmissivity, crack.transmissivity);
    EXPECT_EQ(QvDr.element[2].head, 43.0f);
    EXPECT_EQ(QvDr.element[3].resistance, 11.0f);
    ASSERT_EQ(transfer("again.sol", kIoWrite, drio), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("dr.sol"));
}

TEST_F(DoubleRootIoTest, CountsAboveTheStoresAreRefused) {
    model();
    ASSERT_EQ(transfer("dr.sol", kIoWrite, drio), 0);
    const int layers = aqnlayers();
    const std::size_t counts = 40 * static_cast<std::size_t>(layers);
    patchTo("dr.sol", "many.sol", counts, 11);
    clear();
    EXPECT_EQ(transfer("many.sol", kIoRead, drio), -2);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++NUMBER OF DOUBLE-ROOT ELEMENTS READ FROM RESTART FILE IS   11",
                            "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  10); I/O ABORTED+++"));
    EXPECT_EQ(QvDr.count, 6);
    patchTo("dr.sol", "poly.sol", counts + 4, 101);
    clear();
    EXPECT_EQ(transfer("poly.sol", kIoRead, drio), -2);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++NUMBER OF VARIABLES IN CENTRAL POLYNOMIALS READ FROM FILE IS   101",
                            "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  100); I/O ABORTED+++"));
    patchTo("dr.sol", "pole.sol", counts + 8, 101);
    clear();
    EXPECT_EQ(transfer("pole.sol", kIoRead, drio), -2);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++NUMBER OF VARIABLES IN EXPANSIONS ABOUT POLES READ FROM FILE IS "
                            "  101",
                            "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (  100); I/O ABORTED+++"));
}

// Values no stored element has would index the stores and the groups outside the table.
TEST_F(DoubleRootIoTest, ElementValuesNoElementCanHaveAreRefused) {
    expectIndicesRefused(
        {{"KIND OF DR ELEMENT  2", 5, [](std::int32_t v) { QvDr.element[2].kind = v; }},
         {"LAYER OF DR ELEMENT  3", 6, [](std::int32_t v) { QvDr.element[3].layer = v; }},
         {"POLE ORDER OF DR ELEMENT  1", 10,
          [](std::int32_t v) { QvDr.element[1].poleOrder = v; }}},
        [] {
            QvDr = QvDrRecord{};
            model();
        },
        drio);
    // One pole: no element is stored with it.
    QvDr = QvDrRecord{};
    model();
    QvDr.element[1].poles = 1;
    ASSERT_EQ(transfer("one.sol", kIoWrite, drio), 0);
    clear();
    EXPECT_EQ(transfer("one.sol", kIoRead, drio), -2);
    EXPECT_THAT(errorLines()[0], ::testing::HasSubstr("POLES OF DR ELEMENT  1"));
}

// Every refusal of an element's value shows the value read on its first line, within the 78
// columns a message line writes.
TEST_F(DoubleRootIoTest, EachRefusalLineKeepsTheNumberRead) {
    struct Case {
        std::string name;
        std::int32_t value;
        void (*set)(std::int32_t);
    };
    const std::vector<Case> cases = {
        {"KIND OF DR ELEMENT  2", 6, [](std::int32_t v) { QvDr.element[2].kind = v; }},
        {"LAYER OF DR ELEMENT  3", 0, [](std::int32_t v) { QvDr.element[3].layer = v; }},
        {"POLYNOMIAL TERMS OF DR ELEMENT  1", 10,
         [](std::int32_t v) { QvDr.element[1].polynomialOrder = v; }},
        {"POLE ORDER OF DR ELEMENT  1", 11, [](std::int32_t v) { QvDr.element[1].poleOrder = v; }},
        {"POLES OF DR ELEMENT  4", 1, [](std::int32_t v) { QvDr.element[4].poles = v; }},
        {"CONTROL POINTS OF DR ELEMENT  1", 0,
         [](std::int32_t v) { QvDr.element[1].controlPoints = v; }},
        {"DR ELEMENTS KIND 1 LAYER 1", 7, [](std::int32_t v) { QvDr.groupCount[1][1] = v; }},
        {"FIRST DR ELEMENT KIND 2 LAYER 1", 9, [](std::int32_t v) { QvDr.groupFirst[2][1] = v; }},
    };
    for (const Case& c : cases) {
        QvDr = QvDrRecord{};
        model();
        c.set(c.value);
        ASSERT_EQ(transfer("number.sol", kIoWrite, drio), 0) << c.name;
        clear();
        EXPECT_EQ(transfer("number.sol", kIoRead, drio), -2) << c.name;
        const std::string first =
            "+++NUMBER OF " + c.name + " READ FROM RESTART FILE IS " + format::integer(c.value, 5);
        ASSERT_FALSE(errorLines().empty()) << c.name;
        EXPECT_EQ(errorLines()[0], first);
        EXPECT_LE(first.size(), 78u) << c.name;
    }
}

// An element of no length, or a table not in the order of layers and kinds the groups are built
// from, is refused; the good file still reads.
TEST_F(DoubleRootIoTest, ElementsWithoutLengthOrOutOfOrderAreRefused) {
    struct Case {
        void (*spoil)();
        std::string message;
    };
    const std::vector<Case> cases = {
        {[] { QvDr.element[3].ends[1] = QvDr.element[3].ends[0]; },
         "+++DR ELEMENT  3 READ FROM RESTART FILE HAS NO LENGTH;"},
        {[] { std::swap(QvDr.element[1], QvDr.element[2]); },
         "+++DR ELEMENT  2 READ FROM RESTART FILE IS OUT OF LAYER/KIND ORDER;"},
        {[] { std::swap(QvDr.element[5], QvDr.element[6]); },
         "+++DR ELEMENT  6 READ FROM RESTART FILE IS OUT OF LAYER/KIND ORDER;"},
    };
    for (const Case& c : cases) {
        QvDr = QvDrRecord{};
        model();
        ASSERT_EQ(transfer("good.sol", kIoWrite, drio), 0);
        c.spoil();
        ASSERT_EQ(transfer("bad.sol", kIoWrite, drio), 0);
        clear();
        EXPECT_EQ(transfer("bad.sol", kIoRead, drio), -2) << c.message;
        EXPECT_THAT(errorLines(), ElementsAre(c.message, "I/O ABORTED+++"));
        EXPECT_EQ(transfer("good.sol", kIoRead, drio), 0) << c.message;
    }
}

TEST_F(DoubleRootIoTest, LayoutBlockListsEverySegment) {
    model();
    ASSERT_EQ(writeLayout("dr.lay", 1, drlayoutio), 0);
    const std::string bytes = readFile("dr.lay");
    for (int i = 0; i < 6; ++i) {
        const std::size_t at = 24 * static_cast<std::size_t>(i);
        EXPECT_EQ(valueAt<std::int32_t>(bytes, at), 0);
        EXPECT_EQ(valueAt<ComplexF>(bytes, at + 4), QvDr.element[i + 1].ends[0]);
        EXPECT_EQ(valueAt<std::int32_t>(bytes, at + 12), 1);
        EXPECT_EQ(valueAt<ComplexF>(bytes, at + 16), QvDr.element[i + 1].ends[1]);
    }
    EXPECT_TRUE(zeroFrom(bytes, 144));
}

// The text layout records: three per element, and with pole drawing on four more per pole, the
// poles and images being the points that map to the poles and their conjugates.
TEST_F(DoubleRootIoTest, LayoutRecordsOfALayerWithAndWithoutPoles) {
    model();
    const auto point = [](ComplexF z) {
        return format::exponent(z.real(), 13, 5, {'E', 1}) +
               format::exponent(z.imag(), 13, 5, {'E', 1});
    };
    EXPECT_THAT(drlayoutlines(2),
                ElementsAre("\"double-root element\" \"\" -2", "  0.00000E+00  5.00000E+00",
                            "  1.00000E+01  5.00000E+00"));
    EXPECT_EQ(drlayoutlines(1).size(), 15u);
    QvDr.drawPoles = kTrue;
    // The leaky wall (element 3) has 2 poles, the drain (element 4) 3.
    const std::vector<std::string> lines = drlayoutlines(1);
    ASSERT_EQ(lines.size(), 15u + 4u * 5u);
    EXPECT_EQ(lines[9], "\"double-root pole\" \"\" 1");
    EXPECT_EQ(lines[10], point(drzfromzeta(3, CFDRDL(3, 1))));
    EXPECT_EQ(lines[11], "\"double-root image pole\" \"\" 1");
    EXPECT_EQ(lines[12], point(drzfromzeta(3, std::conj(CFDRDL(3, 1)))));
    // The pole at zeta = rho lies on the element's line beyond its middle, at Z = (rho/R +
    // R/rho)/2.
    const float rho = QvDr.element[3].poleRadius;
    const float local = 0.5f * (rho / QvDr.radius + QvDr.radius / rho);
    EXPECT_EQ(lines[10], point(ComplexF(5.0f, 5.0f + 5.0f * local)));
}

}  // namespace
}  // namespace zyfon
