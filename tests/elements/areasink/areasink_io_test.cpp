// The area sinks' layout block: the outlines of the layer's elements whose drawing switch is on,
// each closed over its five corners, leaky ones only on the boundaries in use.
#include "engine/elements/areasink/areasink_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/base/fresh_record.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/aquifer.h"
#include "files/solution_fixture.h"

namespace zyfon {
namespace {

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
};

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
