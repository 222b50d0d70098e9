// The negated moments over [-1, 1] of a polynomial with real or complex coefficients, shared by
// the Chebyshev tables (chebmoments) and the series tools (coefintegrals).
#pragma once

namespace zyfon {

// f[k-1] = -(integral from -1 to 1 of t^(k-1) p(t) dt) = -2 sum over j = 0..n-1 with j + k odd
// of c[j] / (j + k), k = 1..m, summed in increasing j.
template <typename T>
void negatedMoments(int n, int m, const T* c, T* f) {
    for (int k = 1; k <= m; ++k) {
        T sum{};
        for (int j = (k % 2 == 1) ? 0 : 1; j <= n - 1; j += 2) {
            sum += c[j] / static_cast<double>(j + k);
        }
        f[k - 1] = -2.0 * sum;
    }
}

}  // namespace zyfon
