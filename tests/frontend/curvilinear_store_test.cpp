// The curvilinear store: growth on access, defaults of places never stored, the selector rule and
// the argument orders of its callbacks.
#include "frontend/curvilinear_store.h"

#include <gtest/gtest.h>

#include <complex>

#include "engine/bridge/callbacks.h"

namespace zyfon::frontend {
namespace {

TEST(CurvilinearStore, AFreshArrayReadsZeroAndGrowsByWholeIncrements) {
    CUStorage_c store(10);
    EXPECT_EQ(store.dpwidth[7], 0.0);
    EXPECT_EQ(store.dpwidth.count(), 8u);
    EXPECT_EQ(store.elz[0], std::complex<double>(0.0, 0.0));  // index 0 is a place like any other
    EXPECT_EQ(store.elz.count(), 1u);
    store.cphead[19] = 1.0;
    ASSERT_EQ(store.cphead.count(), 20u);
    ASSERT_EQ(store.cphead.capacity(), 20u);
    store.cphead[25] = 2.5;
    EXPECT_EQ(store.cphead.count(), 26u);
    EXPECT_EQ(store.cphead.capacity(), 30u);
    for (const std::size_t i : {20u, 24u}) EXPECT_EQ(store.cphead[i], 0.0) << i;
    EXPECT_EQ(store.cphead[25], 2.5);
    EXPECT_FALSE(store.cphead.error());
}

// The engine fills its pools and control points place by place up to 10^6 places: the capacity
// stays in whole increments while the array does not copy itself at every increment (which took
// minutes at these sizes).
TEST(CurvilinearStore, FillingAMillionPlacesOneByOneKeepsWholeIncrements) {
    constexpr std::size_t kPlaces = 1000000;
    CUStorage_c store(10);
    for (std::size_t i = 0; i < kPlaces; ++i) {
        store.complexpool[i] = std::complex<double>(static_cast<double>(i), 1.0);
    }
    EXPECT_EQ(store.complexpool.count(), kPlaces);
    EXPECT_EQ(store.complexpool.capacity(), kPlaces);
    EXPECT_EQ(store.complexpool[kPlaces - 1], std::complex<double>(kPlaces - 1.0, 1.0));
    EXPECT_EQ(store.complexpool[12345], std::complex<double>(12345.0, 1.0));
    store.complexpool[kPlaces] = 2.0;
    EXPECT_EQ(store.complexpool.capacity(), kPlaces + 10);
    EXPECT_FALSE(store.complexpool.error());
}

TEST(CurvilinearStore, NestedArraysGrowOuterAndInnerArrays) {
    CUStorage_c store(10);
    store.elcoef[12][5] = 3.0;
    EXPECT_EQ(store.elcoef.count(), 13u);
    EXPECT_EQ(store.elcoef[12][5], 3.0);
    EXPECT_EQ(store.elcoef[5][12], 0.0);
}

TEST(CurvilinearStore, CallbacksKeepValuesAndTheSelectorRule) {
    int i = 301;
    double value = 4.5;
    int one = 1;
    int two = 2;
    int zero = 0;
    EXPECT_EQ(CUStoragePut_dpres(&i, &one, &value), 1);
    double second = -7.0;
    EXPECT_EQ(CUStoragePut_dpres(&i, &two, &second), 1);
    EXPECT_EQ(CUStorageGet_dpres(&i, &one), 4.5);
    EXPECT_EQ(CUStorageGet_dpres(&i, &two), -7.0);
    EXPECT_EQ(CUStorageGet_dpres(&i, &zero), -7.0);  // any selector but 1 is the second array

    // nodestrength takes the selector first, dpres and cpres second.
    int node = 7;
    double strength = 11.0;
    EXPECT_EQ(CUStoragePut_nodestrength(&one, &node, &strength), 1);
    EXPECT_EQ(CUStorageGet_nodestrength(&one, &node), 11.0);
    EXPECT_EQ(CUStorageGet_cpres(&node, &one), 0.0);

    int k = 3;
    int e = 302;
    std::complex<double> c(1.0, -2.0);
    EXPECT_EQ(CUStoragePut_elgfexp(&k, &two, &e, &c), 1);
    EXPECT_EQ(CUStorageGet_elgfexp(&k, &two, &e), c);
    EXPECT_EQ(CUStorageGet_elgfexp(&k, &one, &e), std::complex<double>(0.0, 0.0));
    EXPECT_EQ(CUStorageGet_elffexp(&k, &two, &e), std::complex<double>(0.0, 0.0));

    int order = 12;
    int element = 5;
    double coefficient = 0.25;
    EXPECT_EQ(CUStoragePut_elcoef(&order, &element, &coefficient), 1);
    EXPECT_EQ(CUStorageGet_elcoef(&order, &element), 0.25);
    EXPECT_EQ(CUStorageGet_elcoef(&element, &order), 0.0);
}

}  // namespace
}  // namespace zyfon::frontend
