// `Misc`: the numerical library's cached tables. Zero at program start, filled on demand by the
// routines that own them, never reset. Double precision.
#pragma once

#include <array>

namespace zyfon {

inline constexpr int kChebColumns = 100;    // columns of the Chebyshev tables: T0 .. T99
inline constexpr int kChebFarTerms = 1050;  // far-field coefficients per column
inline constexpr int kRecipSquares = 10000;

struct MiscRecord {
    // Column n (index n - 1) belongs to T(n-1); entry j (index j - 1) as below. Entries beyond
    // those written stay zero.
    std::array<std::array<double, kChebColumns>, kChebColumns> tcoef;  // coefficient of t^(j-1)
    std::array<std::array<double, kChebColumns>, kChebColumns> tnear;  // companion, Z^(j-1)
    std::array<std::array<double, kChebFarTerms>, kChebColumns> tfar;  // far field, Z^-j
    std::array<bool, kChebColumns> tready;                             // column prepared
    // recipsq[0] = 0 and recipsq[k] = (1/k)^2: polyvalz over the first N entries is the partial
    // sum of z^k / k^2 for k = 1 .. N - 1. Filled by dilogtable.
    std::array<double, kRecipSquares> recipsq;
};

extern MiscRecord Misc;

}  // namespace zyfon
