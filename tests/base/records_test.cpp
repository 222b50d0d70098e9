// Global records are put back to their fresh state in place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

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

}  // namespace
}  // namespace zyfon
