// The area sinks' solution block (the bytes of an empty and of a small two-layer block by
// offset, the exact round trip, counts read outside their range refused) and layout block (the
// outlines of the layer's elements whose drawing switch is on, each closed over its five corners,
// leaky ones only on the boundaries in use).
#include "engine/elements/areasink/areasink_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/superblock.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

class AreaSinkIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        test::SolutionFileTest::SetUp();
        freshRecord(QvAr);
    }
    void TearDown() override {
        freshRecord(QvAr);
        test::SolutionFileTest::TearDown();
    }
    static void store(AreaSinkKind kind, int layer, int side, int boundary, float x0) {
        AreaSinkInput in;
        in.kind = kind;
        in.layer = layer;
        in.side = side;
        in.boundary = boundary;
        in.corners = {ComplexF(x0, 0), ComplexF(x0 + 10, 0), ComplexF(x0 + 10, 5), ComplexF(x0, 5)};
        in.resistance = 1.0f;
        ASSERT_GT(arstore(in, true, 1.0f, nullptr), 0);
    }
    // Four elements over two layers: given on the top of layer 1, resistance on its bottom,
    // multi-resistance on the top of layer 2, leaky on boundary 1; values that tell them apart,
    // superblock coefficients set as a box path would leave them.
    static void fourKinds() {
        aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
        store(AreaSinkKind::kGiven, 1, 1, 0, 0.0f);
        store(AreaSinkKind::kResistance, 1, 2, 0, 100.0f);
        store(AreaSinkKind::kMultiResistance, 2, 1, 0, 200.0f);
        store(AreaSinkKind::kLeaky, 1, 0, 1, 300.0f);
        for (int i = 1; i <= 4; ++i) {
            const auto e = static_cast<std::size_t>(i);
            QvAr.arsigma[e] = 0.001f * static_cast<float>(i);
            QvAr.arres[e] = {10.0f * static_cast<float>(i), 0.5f};
            QvAr.arhead[e] = {20.0f + static_cast<float>(i), 19.0f};
            QvAr.arheadlast[e] = {18.0f, 17.0f - static_cast<float>(i)};
            QvAr.arlabel[e] = LabelText("SINK " + std::to_string(i));
            QvAr.arsbcoef[e][2][4] = ComplexF(static_cast<float>(i), -1.0f);
            QvAr.arsbfarcoef[e][3][8] = ComplexF(-2.0f, static_cast<float>(i));
            QvAr.arsign[e] = i % 2 == 0 ? -1 : 1;
            QvAr.arrin[e] = 2.5f;
            QvAr.arrout[e] = 5.5f;
        }
        QvAr.ardrawon[6] = kTrue;
        QvAr.ariterate = kTrue;
        arsetup(1);
    }
};

TEST_F(AreaSinkIoTest, AnEmptyOneLayerBlock) {
    ASSERT_EQ(transfer("ar.sol", kIoWrite, ario), 0);
    const std::string bytes = readFile("ar.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 0);
    // Three counts for each side of the one layer.
    EXPECT_THAT((valueAt<std::array<std::int32_t, 6>>(bytes, 4)), ElementsAre(0, 0, 0, 0, 0, 0));
    // The tolerance and far factor, the far factor again with the first strength slot.
    EXPECT_EQ(valueAt<float>(bytes, 28), 0.001f);
    EXPECT_EQ(valueAt<float>(bytes, 32), 1.5f);
    EXPECT_EQ(valueAt<float>(bytes, 36), 1.5f);
    EXPECT_EQ(valueAt<float>(bytes, 40), 0.0f);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 44), kFalse);  // iterating
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 48), kFalse);  // leaky at the upper boundary
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 52), kTrue);   // on the top
    EXPECT_THAT((valueAt<std::array<std::int32_t, 8>>(bytes, 56)),
                ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 88), 9);   // far terms of a side
    EXPECT_EQ(valueAt<float>(bytes, 92), 1.0f);       // half the superblock far factor
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 96), 0);   // entries of the outside pseudo-box
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 100), 0);  // its count in layer 1
    EXPECT_TRUE(zeroFrom(bytes, 104));
}

TEST_F(AreaSinkIoTest, ASmallTwoLayerBlockByOffset) {
    fourKinds();
    ASSERT_EQ(transfer("ar.sol", kIoWrite, ario), 0);
    const std::string bytes = readFile("ar.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 4);
    // Layer 1 side 1, layer 1 side 2, layer 2 side 1, layer 2 side 2: given, resistance, multi.
    EXPECT_THAT((valueAt<std::array<std::int32_t, 12>>(bytes, 4)),
                ElementsAre(1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 52), 1);  // leaky on boundary 1
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 56)), ElementsAre(1, 2, 3, 4));
    // The first corners of the four, then the second, third and fourth corners.
    for (std::size_t corner = 0; corner < 4; ++corner) {
        for (std::size_t e = 0; e < 4; ++e) {
            EXPECT_EQ(valueAt<ComplexF>(bytes, 72 + 32 * corner + 8 * e), QvAr.arz[e + 1][corner]);
        }
    }
    EXPECT_EQ(valueAt<float>(bytes, 212), 0.001f);  // the first strength before all four
    EXPECT_EQ(valueAt<float>(bytes, 228), 0.004f);
    EXPECT_EQ(valueAt<float>(bytes, 244), 40.0f);  // resistances, column 1
    EXPECT_EQ(valueAt<float>(bytes, 248), 0.5f);   // column 2
    EXPECT_EQ(valueAt<float>(bytes, 280), 21.0f);  // heads, column 1
    EXPECT_EQ(valueAt<float>(bytes, 296), 19.0f);  // column 2
    EXPECT_EQ(valueAt<float>(bytes, 340), 13.0f);  // last heads, column 2, element 4
    EXPECT_EQ(valueAt<float>(bytes, 344), 1.0f);   // thickness of the given element
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 376), kTrue);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 380), 0x4B4E4953);  // "SINK"
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 476), kTrue);       // drawing: leaky upper
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 484), 9);
    // Per element and side: 5 near coefficients, 9 far ones, the side length (116 bytes).
    EXPECT_EQ(valueAt<ComplexF>(bytes, 488 + 464 + 2 * 116 + 4 * 8), ComplexF(2.0f, -1.0f));
    EXPECT_EQ(valueAt<ComplexF>(bytes, 488 + 3 * 116 + 40 + 8 * 8), ComplexF(-2.0f, 1.0f));
    EXPECT_EQ(valueAt<float>(bytes, 488 + 112), 10.0f);  // side 1 of element 1
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2344)), ElementsAre(1, 1, 2, 1));
    EXPECT_EQ(valueAt<float>(bytes, 2360), 1.0f);
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2364)),
                ElementsAre(kTrue, kTrue, kTrue, kTrue));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 2380), 0);  // entries of the outside pseudo-box
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2384)), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, 2400)), ElementsAre(0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2408)), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2424)), ElementsAre(1, 2, 1, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2440)), ElementsAre(1, -1, 1, -1));
    EXPECT_EQ(valueAt<float>(bytes, 2456), 2.5f);
    EXPECT_EQ(valueAt<float>(bytes, 2484), 5.5f);
    EXPECT_TRUE(zeroFrom(bytes, 2488));
}

TEST_F(AreaSinkIoTest, AReadRestoresTheRecordSoThatItWritesTheSameBytes) {
    fourKinds();
    ASSERT_EQ(transfer("ar.sol", kIoWrite, ario), 0);
    const QvArRecord& r = QvAr;
    const auto corners = r.arz;
    const auto far = r.arfar;
    const auto scale = r.arscale;
    const auto labels = r.arlabel;
    const auto drawon = r.ardrawon;
    QvAr.ardrawon = {};
    arreset();
    ASSERT_EQ(transfer("ar.sol", kIoRead, ario), 0);
    EXPECT_EQ(r.nar, 4);
    EXPECT_EQ(r.arz, corners);
    EXPECT_EQ(r.arlabel, labels);
    EXPECT_EQ(r.ardrawon, drawon);  // the switches outlive a reset, the file sets them
    // The local geometry is prepared again from the corners.
    EXPECT_EQ(r.arfar, far);
    EXPECT_EQ(r.arscale, scale);
    ASSERT_EQ(transfer("again.sol", kIoWrite, ario), 0);
    EXPECT_EQ(readFile("again.sol"), readFile("ar.sol"));
}

TEST_F(AreaSinkIoTest, TheOutsideListsAndTheirPiecesRoundTrip) {
    fourKinds();
    // Two outside entries as a box build would leave them: element 1 with two sides, element 2
    // on a bottom with all five pieces.
    QvAr.arboxtotal[1] = 2;
    QvAr.arboxcount[1] = {0, 1, 1};
    QvAr.aroutentry[1] = 1;
    QvAr.aroutentry[2] = -2;
    QvAr.aroutnpiece[1] = 2;
    QvAr.aroutnpiece[2] = 5;
    QvAr.aroutpiece[1] = {0, 1, 3};
    QvAr.aroutpiece[2] = {0, 1, 2, 3, 4, 5};
    QvAr.aroutcheck[2] = kTrue;
    ASSERT_EQ(transfer("ar.sol", kIoWrite, ario), 0);
    const std::string bytes = readFile("ar.sol");
    // The total, the outside box's four lists (no meaning: zeros), the checks, the layer counts,
    // the entries, their piece counts and pieces, then the kinds.
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 2380), 2);
    EXPECT_THAT((valueAt<std::array<std::int32_t, 8>>(bytes, 2384)),
                ElementsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2416)), ElementsAre(0, kTrue, 0, 0));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 2>>(bytes, 2432)), ElementsAre(1, 1));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 11>>(bytes, 2440)),
                ElementsAre(1, -2, 2, 5, 1, 3, 1, 2, 3, 4, 5));
    EXPECT_THAT((valueAt<std::array<std::int32_t, 4>>(bytes, 2484)), ElementsAre(1, 2, 3, 4));
    const QvArRecord& r = QvAr;
    const auto pieces = r.aroutpiece;
    arreset();
    ASSERT_EQ(transfer("ar.sol", kIoRead, ario), 0);
    EXPECT_EQ(r.aroutpiece, pieces);
    EXPECT_EQ(r.arboxcount[1][2], 1);
    ASSERT_EQ(transfer("again.sol", kIoWrite, ario), 0);
    EXPECT_EQ(readFile("again.sol"), bytes);
    // A piece count past the five pieces is refused.
    expectCountRefused("ar.sol", 2452, "PIECES OF OUTSIDE ENTRY    2", 5, ario);
}

TEST_F(AreaSinkIoTest, ACountOutsideItsRangeIsRefusedWithItsNameAndMaximum) {
    fourKinds();
    ASSERT_EQ(transfer("ar.sol", kIoWrite, ario), 0);
    // The element count, in four columns.
    for (std::int32_t count : {3001, -1, INT_MAX}) {
        patchTo("ar.sol", "refused.sol", 0, count);
        clear();
        EXPECT_EQ(transfer("refused.sol", kIoRead, ario), -2) << count;
        EXPECT_THAT(errorLines(),
                    ElementsAre("+++NUMBER OF AREA-ELEMENTS READ FROM RESTART FILE IS " +
                                    format::integer(count, 4),
                                "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (3000); I/O ABORTED+++"));
        // The refused count did not stay in the record.
        EXPECT_EQ(QvAr.nar, 4) << count;
    }
    expectCountRefused("ar.sol", 4, "KIND 1 AREA-ELEM. LAYER 1 SIDE 1", 3000, ario);
    expectCountRefused("ar.sol", 36, "KIND 3 AREA-ELEM. LAYER 2 SIDE 1", 3000, ario);
    expectCountRefused("ar.sol", 52, "LEAKY AREA-ELEMENTS OF BOUNDARY 1", 3000, ario);
    expectCountRefused("ar.sol", 484, "FAR TERMS OF AREA-ELEMENT SIDES", 12, ario);
    expectCountRefused("ar.sol", 2380, "AREA-ELEMENTS IN BOX   1", 3000, ario);
}

// The element and layer numbers of the lists read index the elements' arrays: one outside its
// range refuses the read.
TEST_F(AreaSinkIoTest, NumbersOutsideTheirRangeAreRefused) {
    expectIndicesRefused(
        {
            {"KIND 1 AREA-ELEM. LAYER 1 SIDE 1, ENTRY    1", 4,
             [](std::int32_t v) { QvAr.arlistgiven[1][1][1] = v; }},
            {"KIND 2 AREA-ELEM. LAYER 1 SIDE 2, ENTRY    1", 4,
             [](std::int32_t v) { QvAr.arlistres[2][1][1] = v; }},
            {"KIND 3 AREA-ELEM. LAYER 2 SIDE 1, ENTRY    1", 4,
             [](std::int32_t v) { QvAr.arlistmres[1][2][1] = v; }},
            {"LEAKY AREA-ELEMENTS OF BOUNDARY 1, ENTRY    1", 4,
             [](std::int32_t v) { QvAr.arlistleak[1][1] = v; }},
            {"LAYER OF AREA-ELEMENTS, ENTRY    3", 6, [](std::int32_t v) { QvAr.arlayer[3] = v; }},
        },
        [] {
            freshRecord(QvAr);
            fourKinds();
        },
        ario);
}

// Box lists as a build over one box would leave them: box 1 lists element 1 (two sides) and
// element 2 on a bottom (all five pieces) for layer 1; the outside pseudo-box (box 2) lists
// element 4 with its logarithm for layer 2.
void arListBoxes() {
    QvSb.boxes = 1;
    QvAr.arboxtotal[1] = 2;
    QvAr.arboxcount[1] = {0, 2, 0};
    QvAr.arboxentry[1][1] = 1;
    QvAr.arboxentry[1][2] = -2;
    QvAr.arboxnpiece[1][1] = 2;
    QvAr.arboxnpiece[1][2] = 5;
    QvAr.arboxpiece[1][1][1] = 1;
    QvAr.arboxpiece[2][1][1] = 3;
    for (std::size_t k = 1; k <= 5; ++k) QvAr.arboxpiece[k][1][2] = static_cast<int>(k);
    QvAr.arboxtotal[2] = 1;
    QvAr.arboxcount[2] = {0, 0, 1};
    QvAr.aroutentry[1] = 4;
    QvAr.aroutnpiece[1] = 1;
    QvAr.aroutpiece[1] = {0, 5};
}

// The box entries and pieces read index the elements' arrays and pick a piece: one outside its
// range (an entry may name any element slot, on either side) refuses the read, as does a layer
// count beyond what the box holds.
TEST_F(AreaSinkIoTest, BoxEntriesOutsideTheirRangeAreRefused) {
    const auto model = [] {
        freshRecord(QvAr);
        fourKinds();
        arListBoxes();
    };
    expectIndicesRefused(
        {
            {"AREA-ELEMENTS LISTED IN BOX   1, ENTRY    2", 3000,
             [](std::int32_t v) { QvAr.arboxentry[1][2] = v; }},
            {"PIECE 2 OF ENTRY    1 IN BOX   1", 5,
             [](std::int32_t v) { QvAr.arboxpiece[2][1][1] = v; }},
            {"AREA-ELEMENTS LISTED OUTSIDE THE BOXES, ENTRY    1", 3000,
             [](std::int32_t v) { QvAr.aroutentry[1] = v; }},
            {"PIECES OF OUTSIDE ENTRY    1, ENTRY    1", 5,
             [](std::int32_t v) { QvAr.aroutpiece[1][1] = v; }},
        },
        model, ario);
    // A negative entry past the slots, and layer counts past what the box holds. (Long names
    // push the number read past the line's end.)
    struct Bad {
        const char* start;
        void (*set)();
    };
    for (const Bad& bad : {
             Bad{"+++NUMBER OF AREA-ELEMENTS LISTED IN BOX   1, ENTRY    2 READ FROM",
                 [] { QvAr.arboxentry[1][2] = -3001; }},
             Bad{"+++NUMBER OF AREA-ELEMENTS LISTED OUTSIDE THE BOXES, ENTRY    1 READ",
                 [] { QvAr.aroutentry[1] = INT_MIN; }},
             Bad{"+++NUMBER OF AREA-ELEMENTS OF LAYER 1 IN BOX   1 READ FROM RESTART FILE IS",
                 [] { QvAr.arboxcount[1][1] = 3; }},
             Bad{"+++NUMBER OF AREA-ELEMENTS OF LAYER 2 IN BOX   2 READ FROM RESTART FILE IS",
                 [] {
                     QvAr.arboxcount[2] = {0, 1, 1};
                 }},
         }) {
        model();
        ASSERT_EQ(transfer("good.sol", kIoWrite, ario), 0);
        bad.set();
        ASSERT_EQ(transfer("bad.sol", kIoWrite, ario), 0) << bad.start;
        clear();
        EXPECT_EQ(transfer("bad.sol", kIoRead, ario), -2) << bad.start;
        EXPECT_THAT(errorLines(), ::testing::Contains(::testing::StartsWith(bad.start)));
        EXPECT_EQ(transfer("good.sol", kIoRead, ario), 0) << bad.start;
    }
    // The lists read back as they were written; a layer beyond those in use lists nothing.
    model();
    QvAr.arboxcount[1][5] = 7;
    ASSERT_EQ(transfer("good.sol", kIoWrite, ario), 0);
    const QvArRecord written = QvAr;
    freshRecord(QvAr);
    QvAr.arboxcount[2][4] = 9;
    ASSERT_EQ(transfer("good.sol", kIoRead, ario), 0);
    EXPECT_EQ(QvAr.arboxentry, written.arboxentry);
    EXPECT_EQ(QvAr.arboxpiece, written.arboxpiece);
    EXPECT_EQ(QvAr.aroutpiece, written.aroutpiece);
    EXPECT_THAT(QvAr.arboxcount[1], ElementsAre(0, 2, 0, 0, 0, 0, 0));
    EXPECT_THAT(QvAr.arboxcount[2], ElementsAre(0, 0, 1, 0, 0, 0, 0));
    QvSb.boxes = 0;
}

TEST_F(AreaSinkIoTest, TheLayoutOutlinesTheSwitchedElementsOfTheLayer) {
    store(AreaSinkKind::kGiven, 1, 1, 0, 0.0f);
    store(AreaSinkKind::kResistance, 1, 2, 0, 100.0f);
    store(AreaSinkKind::kLeaky, 1, 0, 1, 200.0f);  // boundary 1: not in use with one layer
    // With every switch off the layer writes what a layer without elements writes.
    ASSERT_EQ(writeLayout("ar0.lay", 1, arlayoutio), 0);
    ASSERT_EQ(writeLayout("none.lay", 4, arlayoutio), 0);
    EXPECT_EQ(readFile("ar0.lay"), readFile("none.lay"));
    QvAr.ardrawon.fill(kTrue);
    ASSERT_EQ(writeLayout("ar.lay", 1, arlayoutio), 0);
    const std::string bytes = readFile("ar.lay");
    // Two outlines of five (code, corner) pairs of 12 bytes; the leaky element is left out.
    constexpr std::array<std::size_t, 5> kCorner = {0, 1, 2, 3, 0};
    for (std::size_t e = 0; e < 2; ++e) {
        const int element = static_cast<int>(e) + 1;
        for (std::size_t n = 0; n < 5; ++n) {
            const std::size_t at = (e * 5 + n) * 12;
            EXPECT_EQ(valueAt<std::int32_t>(bytes, at), n == 0 ? 0 : 1);
            EXPECT_EQ(valueAt<ComplexF>(bytes, at + 4), QvAr.arz[element][kCorner[n]]);
        }
    }
    EXPECT_TRUE(zeroFrom(bytes, 120));
    // With a second layer the leaky element follows, on the bottom of layer 1.
    aqputlayer(2, -30.0, 5.0, 10.0, 0.3, kTrue);
    ASSERT_EQ(writeLayout("ar2.lay", 1, arlayoutio), 0);
    const std::string two = readFile("ar2.lay");
    EXPECT_EQ(valueAt<ComplexF>(two, 124), ComplexF(200.0f, 0.0f));
}

}  // namespace
}  // namespace zyfon
