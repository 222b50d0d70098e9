// The curvilinear block of the solution file: the bytes of an empty storage, the exact round trip
// of a filled one, the storage's own refusals and counts read outside their range, and a refused
// file leaving the storage of a new session.
#include "engine/elements/curvilinear/curvilinear_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/elements/curvilinear/curvilinear_maps.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/curvilinear/curvilinear_setup.h"
#include "engine/model/aquifer.h"
#include "engine/model/superblock.h"
#include "files/solution_fixture.h"
#include "frontend/curvilinear_store.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;

// These tests send the curvilinear storage through a file with cuio and check the bytes, the
// restored values or the error lines. The storage and its settings are the globals QvCuStor and
// QvCu, so the fixture resets them before and after a test. A round trip runs in a fixed order:
// fill(), write, disturb the live tables, read, compare. The refusal tests instead spoil a file or
// a table, expect -2 from the transfer and then look at what is left in the storage.
class CurvilinearIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        SolutionFileTest::SetUp();
        // Values an earlier test left in the tables would read as this model's.
        frontend::cuStorage().clear();
        freshRecord(QvCuStor);
        cureset();
        QvCu = QvCuRecord{};
    }
    void TearDown() override {
        cureset();
        QvCu = QvCuRecord{};
        frontend::cuStorage().clear();
        // The base fixture is taken down last because it was set up first.
        SolutionFileTest::TearDown();
    }

    // One head string of three nodes in layer 1 with made-up values in every table.
    static void fill() {
        lfcustputnstr(1);
        // The list by layer and kind has to agree with the layer and kind stored for the string
        // itself: one string in layer 1 of kind 6, and entry 1 of that list is string 1.
        lfcustputnstrlk(1, 6, 1);
        lfcustputstrlk(1, 1, 6, 1);
        // The string is open, so it has one node more than it has elements: nodes 1 to 3, elements
        // 1 and 2.
        lfcustputstrnnode(1, 3);
        lfcustputstrnel(1, 2);
        lfcustputstrlayer(1, 1);
        lfcustputstrkind(1, 6);
        lfcustputstropen(1, kTrue);
        lfcustputstrtypeflags(1, 2, kTrue);
        lfcustputstrelptr(1, 1);
        lfcustputstrkey(1, FixedText<32>("ABCD"));
        for (int n = 1; n <= 3; ++n) {
            // Values are derived from the index, so an entry read back into the wrong place shows.
            // Node 2, for example, gets 20 - 2i.
            lfcustputelz(n, Complex(10.0 * n, -n));
            lfcustputelanchor(n, Complex(n, 0.5));
            lfcustputelstraight(n, n == 2 ? kTrue : kFalse);
            lfcustputnodestrength(1, n, 1.5 * n);
            lfcustputnodestrength(2, n, -0.25 * n);
            lfcustputnodestrengthflags(1, n, kTrue);
            lfcustputelbigg(n, Complex(0.1, 0.2 * n));
            lfcustputelffexp(30, 2, n, Complex(n, 30.0));
            lfcustputelgnear(4, 1, n, 7.0 * n);
            lfcustputeldof(n, n);
            // Orders are filled only up to the degree n stored just above. Entry 3 gets three
            // coefficients, the last being 0.5 * 3 + 3 = 4.5.
            for (int k = 1; k <= n; ++k) {
                lfcustputelcoef(k, n, 0.5 * k + n);
                lfcustputelfexpptr(k, n, n);
                lfcustputelfexpcount(k, n, k);
            }
            lfcustputjcusbptrfar(n, 32767);
        }
        lfcustputnreal(5);
        for (int k = 1; k <= 5; ++k) lfcustputrealpool(k, 0.125 * k);
        lfcustputncomplex(6);
        // The string's series begin at the start of each pool.
        lfcustputstrrealptr(1, 1);
        lfcustputstrcomplexptr(1, 1);
        lfcustputcomplexpool(2, Complex(3.0, 4.0));
        lfcustputstrndp(1, 2);
        lfcustputstrdpptr(1, 1);
        lfcustputdpz(2, Complex(5.0, 6.0));
        lfcustputdpres(2, 2, 80.0);
        lfcustputdpspare(1, 9.0);
        lfcustputstrstartnode(1, 1);
        for (int n = 1; n <= 3; ++n) lfcustputelistring(n, 1);
        for (int p = 1; p <= 2; ++p) lfcustputdpel(p, p);
        lfcustputstrncp(1, 4);
        lfcustputstrcpptr(1, 1);
        // Control points 1 to 4 get elements 2, 1, 2, 1, which all exist; a read refuses an
        // element number out of range.
        for (int c = 1; c <= 4; ++c) lfcustputcpel(c, 1 + c % 2);
        lfcustputcpz(4, Complex(7.0, 8.0));
        lfcustputcpheadused(3, 11.0);
        QvCu.drawNodes = kTrue;
        QvCu.sbFar = 1.0f;
        lfcustputmcusbtot(1, 2);
        lfcustputjcusbptr(2, 1, 3);
    }
};

TEST_F(CurvilinearIoTest, AnEmptyStorageWritesItsCountsAndSettings) {
    const int layers = aqnlayers();
    const int boxes = sboutside();
    ASSERT_EQ(transfer("cu.sol", kIoWrite, cuio), 0);
    const std::string bytes = readFile("cu.sol");
    std::size_t at = 0;
    EXPECT_EQ(valueAt<std::int32_t>(bytes, at), 0);
    // Four bytes hold the number of strings, then each layer has ten four-byte counts, one per
    // kind. With one layer the pool sizes start at byte 44.
    at += 4 + 40 * static_cast<std::size_t>(layers);     // strings per layer and kind, all 0
    EXPECT_EQ(valueAt<std::int32_t>(bytes, at), 0);      // real pool
    EXPECT_EQ(valueAt<std::int32_t>(bytes, at + 4), 0);  // complex pool
    EXPECT_EQ(valueAt<Logical>(bytes, at + 8), kFalse);
    EXPECT_EQ(valueAt<Logical>(bytes, at + 12), kFalse);
    EXPECT_EQ(valueAt<float>(bytes, at + 16), 0.65f);
    EXPECT_EQ(valueAt<float>(bytes, at + 20), 15.0f);
    // The 24 bytes are the six four-byte values just checked. After them come one four-byte entry
    // per box and one per box and layer, which are stepped over here.
    at += 24 + 4 * static_cast<std::size_t>(boxes) * (1 + static_cast<std::size_t>(layers));
    EXPECT_TRUE(zeroFrom(bytes, at));
}

TEST_F(CurvilinearIoTest, AReadRestoresTheStorageSoThatItWritesTheSameBytes) {
    fill();
    ASSERT_EQ(transfer("cu.sol", kIoWrite, cuio), 0);
    cureset();
    QvCu = QvCuRecord{};
    // These two entries get values that fill() never gives, so the checks for 20 - 2i and 3 pass
    // only if the read has replaced them.
    lfcustputelz(2, Complex(-1.0, -1.0));
    lfcustputeldof(3, 0);
    ASSERT_EQ(transfer("cu.sol", kIoRead, cuio), 0);
    EXPECT_EQ(custgetnstr(), 1);
    EXPECT_EQ(custgetelz(2), Complex(20.0, -2.0));
    EXPECT_EQ(custgeteldof(3), 3);
    EXPECT_EQ(custgetelcoef(3, 3), 4.5);
    EXPECT_EQ(custgetelfexpcount(2, 3), 2);
    EXPECT_EQ(custgetelffexp(30, 2, 3), Complex(3.0, 30.0));
    EXPECT_EQ(custgetcomplexpool(2), Complex(3.0, 4.0));
    EXPECT_EQ(custgetcpheadused(3), 11.0);
    EXPECT_EQ(custgetjcusbptr(2, 1), 3);
    EXPECT_TRUE(isTrue(QvCu.drawNodes));
    FixedText<32> key;
    custgetstrkey(1, key);
    EXPECT_EQ(key.view(), "ABCD" + std::string(28, ' '));
    ASSERT_EQ(transfer("again.sol", kIoWrite, cuio), 0);
    // Comparing the two files also covers the written tables that the getters above do not sample.
    EXPECT_EQ(readFile("again.sol"), readFile("cu.sol"));
}

TEST_F(CurvilinearIoTest, RefusalsEmptyTheCurvilinearElements) {
    fill();
    ASSERT_EQ(transfer("cu.sol", kIoWrite, cuio), 0);
    // Byte 4 is the first count after the number of strings, that of layer 1 and kind 1.
    expectCountRefused("cu.sol", 4, "STRINGS OF LAYER 1 AND KIND  1", 250, cuio);
    EXPECT_EQ(custgetnstr(), 0);

    // The number of strings is at byte 0, and 251 is one more than the storage holds.
    patchTo("cu.sol", "many.sol", 0, 251);
    clear();
    EXPECT_EQ(transfer("many.sol", kIoRead, cuio), -2);
    EXPECT_THAT(errorLines(), ElementsAre("I/O OF CURVILINEAR ELEMENTS IS ABORTED"));

    // The refused reads have emptied the storage, so it is filled again before the write case.
    fill();
    // 13 is one above the highest degree allowed. This is refused while writing, and the storage
    // is emptied then too.
    lfcustputeldof(2, 13);
    clear();
    EXPECT_EQ(transfer("dof.sol", kIoWrite, cuio), -2);
    EXPECT_THAT(errorLines(),
                ElementsAre("+++CURVILINEAR ELEMENT POLYNOMIAL DEGREE OF FREEDOM IN RESTART FILE "
                            "IS    13",
                            ", AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (   12); I/O ABORTED+++"));
    EXPECT_EQ(custgetnstr(), 0);
    // The intact file still loads after the refusals.
    ASSERT_EQ(transfer("cu.sol", kIoRead, cuio), 0);
    EXPECT_EQ(custgetnstr(), 1);
}

TEST_F(CurvilinearIoTest, TheLayoutTracesTheElementsOfTheLayer) {
    // String 1 in layer 1: a straight element and an arc from 20 to 10 + 10i whose end tangents
    // meet at 20 + 10i; string 2 in layer 2.
    lfcustputnstr(2);
    lfcustputstrlayer(1, 1);
    lfcustputstrelptr(1, 1);
    lfcustputstrnel(1, 2);
    lfcustputstrnnode(1, 3);
    lfcustputelstraight(1, kTrue);
    lfcustputelstraight(2, kFalse);
    lfcustputelz(1, Complex(30.0, 0.0));
    lfcustputelz(2, Complex(20.0, 0.0));
    lfcustputelz(3, Complex(10.0, 10.0));
    lfcustputelanchor(2, Complex(20.0, 10.0));
    // The call is given only the element number, so its nodes 2 and 3 and its anchor must be
    // stored first.
    cusetarcelement(2);
    lfcustputstrlayer(2, 2);
    // String 2 starts at node 4, after the three nodes of string 1. It must add no records to the
    // layout of layer 1.
    lfcustputstrelptr(2, 4);
    lfcustputstrnel(2, 1);
    lfcustputstrnnode(2, 2);
    lfcustputelstraight(4, kTrue);
    ASSERT_EQ(writeLayout("cu.lay", 1, culayoutio), 0);
    const std::string bytes = readFile("cu.lay");
    // A record is a four-byte integer and a complex number of two doubles, 20 bytes in all.
    constexpr std::size_t kRecord = 4 + 16;
    // The straight element gives 2 points and the arc 201, so the points end after 203 records, at
    // byte 4060.
    EXPECT_TRUE(zeroFrom(bytes, (2 + 201) * kRecord));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 0);
    EXPECT_EQ(valueAt<Complex>(bytes, 4), Complex(30.0, 0.0));
    EXPECT_EQ(valueAt<std::int32_t>(bytes, kRecord), 1);
    EXPECT_EQ(valueAt<Complex>(bytes, kRecord + 4), Complex(20.0, 0.0));
    for (std::size_t k = 0; k < 201; ++k) {
        const std::size_t at = (2 + k) * kRecord;
        // The integer is 0 at the first point of an element and 1 at those that continue it. The
        // arc therefore repeats the shared node 20 as a new start.
        EXPECT_EQ(valueAt<std::int32_t>(bytes, at), k == 0 ? 0 : 1);
        const Complex z = valueAt<Complex>(bytes, at + 4);
        // The point's arc coordinate is the parameter -1.00 + 0.01 k.
        const Complex bigZ = (2.0 * z - Complex(20.0, 0.0) - Complex(10.0, 10.0)) /
                             (Complex(10.0, 10.0) - Complex(20.0, 0.0));
        // bigZ takes the chord's ends to -1 and 1: z = 20 gives (10 - 10i) / (-10 + 10i) = -1. The
        // parameter is thus -1 at k = 0, 0 at k = 100 and 1 at k = 200.
        EXPECT_NEAR(std::abs(culambda(bigZ, 2) - (-1.0 + 0.01 * static_cast<double>(k))), 0.0, 1e-9)
            << k;
    }
    EXPECT_NEAR(std::abs(valueAt<Complex>(bytes, 2 * kRecord + 4) - Complex(20.0, 0.0)), 0.0, 1e-9);
    EXPECT_NEAR(std::abs(valueAt<Complex>(bytes, 202 * kRecord + 4) - Complex(10.0, 10.0)), 0.0,
                1e-9);
}

TEST_F(CurvilinearIoTest, NumbersThatPickEntriesAreRefusedBeforeTheyIndex) {
    const std::vector<IndexCase> cases{
        {"LAYER OF STRING   1", aqnlayers(), [](std::int32_t v) { lfcustputstrlayer(1, v); }},
        {"KIND OF STRING   1", 10, [](std::int32_t v) { lfcustputstrkind(1, v); }},
        {"FIRST NODE OF STRING   1", 1, [](std::int32_t v) { lfcustputstrelptr(1, v); }},
        {"START NODE OF STRING   1", 3, [](std::int32_t v) { lfcustputstrstartnode(1, v); }},
        {"STRING LISTED FOR LAYER 1 AND KIND  6", 1,
         [](std::int32_t v) { lfcustputstrlk(1, 1, 6, v); }},
        {"FIRST CONTROL POINTS OF STRING   1", 1, [](std::int32_t v) { lfcustputstrcpptr(1, v); }},
        {"ELEMENT OF DATA POINTS OF STRING POINT      2", 3,
         [](std::int32_t v) { lfcustputdpel(2, v); }},
        {"ELEMENT OF CONTROL POINTS OF STRING POINT      4", 3,
         [](std::int32_t v) { lfcustputcpel(4, v); }},
        {"FAR EXPANSION ORDER  2 OF ELEMENT    3", 5,
         [](std::int32_t v) { lfcustputelfexpptr(2, 3, v); }},
    };
    expectIndicesRefused(
        cases, [] { fill(); }, cuio);
    // Links between nodes may be 0 (none), not beyond the nodes.
    fill();
    // Node 3 is linked to node 4, one past the three nodes. The write lets this through; the read
    // refuses it.
    lfcustputicueltnext(3, 4);
    ASSERT_EQ(transfer("link.sol", kIoWrite, cuio), 0);
    clear();
    EXPECT_EQ(transfer("link.sol", kIoRead, cuio), -2);
    EXPECT_EQ(custgetnstr(), 0);
}

// A file refused for the element of a control point leaves nothing of itself nor of the strings
// before it: the storage is that of a new session, no table holds a number the file gave.
TEST_F(CurvilinearIoTest, ARefusedFileLeavesTheStorageOfANewSession) {
    fill();
    // The bad number sits in the last control point, behind valid entries for the string and for
    // the earlier points.
    lfcustputcpel(4, 1000000000);
    ASSERT_EQ(transfer("far.sol", kIoWrite, cuio), 0);
    // Good values are put back in memory before the read, so entries that survive the refusal
    // would be seen below.
    fill();
    clear();
    EXPECT_EQ(transfer("far.sol", kIoRead, cuio), -2);
    EXPECT_THAT(
        errorLines(),
        ElementsAre(::testing::HasSubstr("ELEMENT OF CONTROL POINTS OF STRING POINT      4"),
                    "RESTART FILE IS *****", ::testing::_));
    EXPECT_EQ(custgetcpel(4), 0);
    EXPECT_EQ(custgetstrnnode(1), 0);
    // The byte comparison covers the whole record, including entries beyond the counts that no
    // getter here looks at.
    EXPECT_EQ(std::memcmp(&QvCuStor, &freshImage<QvCuStorRecord>(), sizeof QvCuStor), 0);
}

}  // namespace
}  // namespace zyfon
