// The varel store: growth on access, the row rule of the two-row items, rows of series created on
// first use and kept when the array of rows grows, and the argument orders of its callbacks.
#include "frontend/varel_store.h"

#include <gtest/gtest.h>

#include <complex>

#include "engine/bridge/callbacks.h"

namespace zyfon::frontend {
namespace {

TEST(VarelStore, AReadGrowsTheArrayAndALowerWriteDoesNotShrinkIt) {
    QVStorage_c store(10);
    EXPECT_EQ(store.given[12], 0.0);
    EXPECT_EQ(store.given.count(), 13u);
    store.given[3] = 1.5;
    EXPECT_EQ(store.given.count(), 13u);
    store.strength[5] = 2.0;
    EXPECT_EQ(store.strength.count(), 6u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(store.strength[i], 0.0) << i;
}

TEST(VarelStore, SeriesRowsAreCreatedOnFirstUseAndSurviveGrowth) {
    QVStorage_c store(10);
    store.pairseries[4][2] = {1.0, -1.0};
    EXPECT_EQ(store.pairseries[4].count(), 3u);
    EXPECT_EQ(store.pairseries[3].count(), 0u);  // other rows stay empty
    store.pairseries[500][1] = {2.0, 0.0};       // the array of rows grows
    EXPECT_EQ(store.pairseries[4][2], std::complex<double>(1.0, -1.0));
    EXPECT_EQ(store.pairseries[500].capacity(), 10u);  // a row grows by 10 whatever the store's
}

TEST(VarelStore, CallbacksKeepTheRowRuleAndArgumentOrders) {
    int point = 2001;
    int one = 1;
    int two = 2;
    int zero = 0;
    double first = 3.0;
    double second = -4.0;
    EXPECT_EQ(QVStoragePut_res(&point, &one, &first), 1);
    EXPECT_EQ(QVStoragePut_res(&point, &two, &second), 1);
    EXPECT_EQ(QVStorageGet_res(&point, &one), 3.0);
    EXPECT_EQ(QVStorageGet_res(&point, &zero), -4.0);  // any row but 1 is the second array

    int term = 3;
    int side = 4501;
    std::complex<double> value(5.0, 6.0);
    EXPECT_EQ(QVStoragePut_constpoly(&term, &side, &value), 1);
    std::complex<double> read;
    QVStorageGet_constpoly(&read, &term, &side);
    EXPECT_EQ(read, value);
    QVStorageGet_constpoly(&read, &side, &term);
    EXPECT_EQ(read, std::complex<double>(0.0, 0.0));

    // A row evaluator on a row never written gives 0 and leaves the row holding 0 .. n.
    int n = 4;
    int firstTerm = 1;
    int row = 321;
    std::complex<double> z(0.3, 0.1);
    std::complex<double> result(9.0, 9.0);
    QVStoragePolyVal_pairfarseries1(&result, &n, &firstTerm, &row, &z);
    EXPECT_EQ(result, std::complex<double>(0.0, 0.0));
    EXPECT_EQ(qvStorage().pairfarseries1[321].count(), 5u);
}

}  // namespace
}  // namespace zyfon::frontend
