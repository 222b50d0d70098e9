// Global records are put back to their fresh state in place.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/fresh_record.h"

namespace zyfon {
namespace {

// A record as the families write them: defaults that are not zero beside large zero arrays.
struct SampleRecord {
    int count = 0;
    double tolerance = 1e-6;
    std::array<std::int32_t, 5000> layer = [] {
        std::array<std::int32_t, 5000> a{};
        a.fill(1);
        return a;
    }();
    std::array<double, 300000> values;  // no initialiser, as the large arrays of the records
    char label[16]{};
};

SampleRecord sampleRecord;

// A record that spans many blocks of the copy, with a default in its last, partial block.
struct ConstantSample {
    int count = 0;
    std::array<double, 20000> values{};
    std::array<std::int32_t, 3> tail{4, 5, 6};
};

constexpr ConstantSample kFreshConstantSample{};
ConstantSample constantSample;

TEST(FreshRecord, RestoresTheDefaultsInPlaceAndKeepsReferences) {
    SampleRecord& r = sampleRecord;
    double& kept = r.values[123456];
    r.count = 7;
    r.tolerance = 3.0;
    r.layer[4999] = 6;
    r.values.fill(-1.0);
    r.label[0] = 'X';
    freshRecord(r);
    EXPECT_EQ(&kept, &r.values[123456]);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.tolerance, 1e-6);
    EXPECT_EQ(r.layer[0], 1);
    EXPECT_EQ(r.layer[4999], 1);
    for (double v : r.values) ASSERT_EQ(v, 0.0);  // zeroed although it has no initialiser
    EXPECT_EQ(r.label[0], '\0');
}

TEST(FreshRecord, FromAFreshImageRestoresEveryPartThatDiffers) {
    ConstantSample& r = constantSample;
    const double* values = r.values.data();
    r.count = 3;
    r.values[0] = 1.0;       // first block
    r.values[10000] = 2.0;   // a block in the middle
    r.values[19999] = -0.0;  // the sign bit alone differs from 0.0
    r.tail[2] = 9;           // the last, partial block
    freshRecordFrom(r, kFreshConstantSample);
    EXPECT_EQ(r.values.data(), values);
    EXPECT_EQ(r.count, 0);
    for (double v : r.values) ASSERT_FALSE(std::signbit(v) || v != 0.0);
    EXPECT_EQ(r.tail, (std::array<std::int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(std::memcmp(&r, &kFreshConstantSample, sizeof r), 0);
}

}  // namespace
}  // namespace zyfon
