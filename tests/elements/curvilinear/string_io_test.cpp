// The string block of the solution file: the bytes of an empty store and of a key, the exact
// round trip of straight and curved segments, and counts read outside their range refused.
#include "engine/elements/curvilinear/string_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/curvilinear/string_record.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

class StringIoTest : public test::SolutionFileTest {
  protected:
    void SetUp() override {
        SolutionFileTest::SetUp();
        streset();
        // A reset keeps the draw flag; the empty store is written with it off, as a run starts.
        QvSt.draw = kFalse;
    }
    void TearDown() override {
        streset();
        SolutionFileTest::TearDown();
    }
    static void addString(const std::string& key, Logical open) {
        const std::vector<std::int32_t> codes(key.begin(), key.end());
        lfstsetstring(codes, static_cast<std::int32_t>(codes.size()), open);
    }
    static void addSegment(bool tip, Complex start, Complex end, Complex anchor) {
        lfstaddsegment(toLogical(tip), start, end, anchor);
    }
};

// After a reset, as in a new session, the tolerance's default is taken up.
TEST_F(StringIoTest, AnEmptyStoreWritesItsCountAndTheThreeSettings) {
    ASSERT_EQ(transfer("st.sol", kIoWrite, stio), 0);
    const std::string bytes = readFile("st.sol");
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 0), 0);
    EXPECT_EQ(valueAt<double>(bytes, 4), 0.0);
    EXPECT_EQ(valueAt<double>(bytes, 12), 0.0001);
    EXPECT_EQ(valueAt<std::int32_t>(bytes, 20), 0);
    EXPECT_TRUE(zeroFrom(bytes, 24));
}

TEST_F(StringIoTest, AReadRestoresTheStoreSoThatItWritesTheSameBytes) {
    stgettol();
    QvSt.draw = kTrue;
    addString("ABCD", kTrue);
    addSegment(true, {0.0, 0.0}, {10.0, 0.0}, {});
    addSegment(false, {}, {20.0, 5.0}, {16.0, -1.0});
    addString("CLOSED RING", kFalse);
    addSegment(false, {0.0, 50.0}, {10.0, 60.0}, {1.0, 58.0});
    addSegment(false, {}, {0.0, 50.0}, {9.0, 52.0});
    ASSERT_EQ(transfer("st.sol", kIoWrite, stio), 0);
    const std::string bytes = readFile("st.sol");
    // Count, two first points, point counts, segment counts and open flags, then the keys.
    EXPECT_EQ(bytes.substr(4 + 36, 32), "ABCD" + std::string(28, ' '));
    const QvStStorRecord written = QvStStor;
    const QvStRecord settings = QvSt;
    streset();
    addString("OTHER", kTrue);
    addSegment(true, {5.0, 5.0}, {6.0, 6.0}, {});
    ASSERT_EQ(transfer("st.sol", kIoRead, stio), 0);
    EXPECT_EQ(QvStStor.nstr, 2);
    EXPECT_EQ(QvStStor.key, written.key);
    EXPECT_EQ(QvStStor.z, written.z);
    EXPECT_EQ(QvStStor.bigg, written.bigg);
    EXPECT_EQ(QvStStor.open, written.open);
    EXPECT_EQ(QvSt.stol, settings.stol);
    EXPECT_TRUE(isTrue(QvSt.draw));
    ASSERT_EQ(transfer("again.sol", kIoWrite, stio), 0);
    EXPECT_EQ(readFile("again.sol"), bytes);
}

TEST_F(StringIoTest, CountsOutsideTheirRangeAreRefusedAndEmptyTheStore) {
    addString("A", kTrue);
    addSegment(true, {0.0, 0.0}, {10.0, 0.0}, {});
    ASSERT_EQ(transfer("st.sol", kIoWrite, stio), 0);
    expectCountRefused("st.sol", 0, "STRING GEOMETRIES", 250, stio);
    EXPECT_EQ(ststgetnstr(), 0);
    expectCountRefused("st.sol", 4, "FIRST POINT OF STRING   1", 2500, stio);
    expectCountRefused("st.sol", 8, "POINTS OF STRING   1", 2500, stio);
    expectCountRefused("st.sol", 12, "SEGMENTS OF STRING   1", 1, stio);
    EXPECT_EQ(ststgetnstr(), 0);
    ASSERT_EQ(transfer("st.sol", kIoRead, stio), 0);
    EXPECT_EQ(ststgetnstr(), 1);
    EXPECT_EQ(ststgetz(2), Complex(10.0, 0.0));
}

}  // namespace
}  // namespace zyfon
