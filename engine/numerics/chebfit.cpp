#include "engine/numerics/chebfit.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/numerics/chebyshev.h"

namespace zyfon {

namespace {

constexpr int kLd = kGsLeadingDimension;
constexpr double kTinyNorm = 1e-50;

using Square = std::array<double, kLd * kLd>;

// Column-major element (i, j), both 1-based as in the formulas.
inline double& at(double* m, int i, int j) {
    return m[(j - 1) * kLd + (i - 1)];
}

// What chebfitnodes keeps from one call to the next: the inverse normal matrix for the last
// (order, nodes, constraints), the Chebyshev-to-power table for the last order, and the values of
// T_0 .. T_N at the P nodes for the last (order, nodes). The nodes depend on P alone, so a fit of
// the same order and nodes reuses the values, computed as before and so the same to the bit.
struct FitCache {
    Square inverse{};
    // conversion[k][i]: coefficient of t^i in T_k, k, i = 0..40.
    std::array<std::array<double, kChebFitMaxOrder + 1>, kChebFitMaxOrder + 1> conversion{};
    int order = 0;
    int nodes = 0;
    int lo = 0;
    int hi = 0;
    // atNodes[k * tableNodes + i] = T_k(x_i), k = 0..tableOrder, i = 0..tableNodes-1.
    std::vector<double> atNodes;
    int tableOrder = -1;
    int tableNodes = -1;
};

FitCache cache;

// The order is capped with the list-directed line "Order was set to" and the value, written to
// the process's standard output (not an engine unit).
void capOrder(int& N) {
    if (N <= kChebFitMaxOrder) return;
    const std::string line = " Order was set to" + format::integer(kChebFitMaxOrder, 12) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    N = kChebFitMaxOrder;
}

double fittedPart(const ChebFitFunction& fn, double x, int part) {
    const Complex value = fn(Complex(x, 0.0));
    return part == 1 ? value.real() : value.imag();
}

double chebyshevT(int k, double x) {
    return std::cos(k * std::acos(x));
}

// The values T_k(x_i) for k = 0..N at the P nodes x, from the cache when the order and the nodes
// are those of the last call.
const std::vector<double>& chebyshevAtNodes(int N, int P, const double* x) {
    if (N != cache.tableOrder || P != cache.tableNodes) {
        cache.atNodes.assign(static_cast<std::size_t>(N + 1) * static_cast<std::size_t>(P), 0.0);
        for (int k = 0; k <= N; ++k) {
            for (int i = 0; i < P; ++i) cache.atNodes[k * P + i] = chebyshevT(k, x[i]);
        }
        cache.tableOrder = N;
        cache.tableNodes = P;
    }
    return cache.atNodes;
}

void buildConversion(int N) {
    auto& C = cache.conversion;
    for (auto& row : C) row.fill(0.0);
    for (int k = 0; k <= N; k += 2) C[k][0] = (k % 4 == 0) ? 1.0 : -1.0;
    if (N >= 1) C[1][1] = 1.0;
    for (int k = 3; k <= N; k += 2) C[k][1] = 2.0 * C[k - 1][0] - C[k - 2][1];
    for (int i = 2; i <= N; ++i) {
        for (int k = i; k <= N; k += 2) C[k][i] = 2.0 * C[k - 1][i - 1] - C[k - 2][i];
    }
}

}  // namespace

void gsinverse(double* A, double* Ainv, int n, int& ierr) {
    Square R{};
    Square X{};
    for (int i = 1; i <= n; ++i) {
        double norm = 0.0;
        for (int r = 1; r <= n; ++r) norm += at(A, r, i) * at(A, r, i);
        norm = std::sqrt(norm);
        at(R.data(), i, i) = norm;
        if (norm < kTinyNorm) {
            ierr = 0;
            return;
        }
        for (int r = 1; r <= n; ++r) at(A, r, i) /= norm;
        for (int j = i + 1; j <= n; ++j) {
            double dot = 0.0;
            for (int r = 1; r <= n; ++r) dot += at(A, r, i) * at(A, r, j);
            at(R.data(), i, j) = dot;
            for (int r = 1; r <= n; ++r) at(A, r, j) -= dot * at(A, r, i);
        }
    }
    for (int j = 1; j <= n; ++j) {
        at(X.data(), n, j) = (n == j ? 1.0 : 0.0) / at(R.data(), n, n);
        for (int k = n - 1; k >= 1; --k) {
            double sum = (k == j) ? 1.0 : 0.0;
            for (int l = k + 1; l <= n; ++l) sum -= at(R.data(), k, l) * at(X.data(), l, j);
            at(X.data(), k, j) = sum / at(R.data(), k, k);
        }
    }
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
            double sum = 0.0;
            for (int l = 1; l <= n; ++l) sum += at(X.data(), j, l) * at(A, k, l);
            at(Ainv, j, k) = sum;
        }
    }
    ierr = 1;
}

void chebfitnodes(double* c, double* b, double* x, double* f, int& N, int P, int lo, int hi,
                  int& ierr, int part, const ChebFitFunction& fn) {
    capOrder(N);
    for (int i = 1; i <= P; ++i) {
        x[i - 1] = std::cos(((i - 0.5) / P) * std::numbers::pi);
        f[i - 1] = fittedPart(fn, x[i - 1], part);
    }
    const double fa = lo == 1 ? fittedPart(fn, -1.0, part) : 0.0;
    const double fb = hi == 1 ? fittedPart(fn, 1.0, part) : 0.0;

    const int size = N + 3;  // N + 1 coefficients and the two multipliers
    const std::vector<double>& T = chebyshevAtNodes(N, P, x);
    if (N != cache.order || P != cache.nodes || lo != cache.lo || hi != cache.hi) {
        Square A{};
        for (int j = 0; j <= N; ++j) {
            for (int k = 0; k <= N; ++k) {
                double sum = 0.0;
                for (int i = 0; i < P; ++i) sum += T[j * P + i] * T[k * P + i];
                at(A.data(), j + 1, k + 1) = sum;
            }
        }
        for (int j = 0; j <= N; ++j) {
            const double sign = (j % 2 == 0) ? 1.0 : -1.0;  // T_j(-1); T_j(1) = 1
            at(A.data(), N + 2, j + 1) = sign;
            at(A.data(), N + 3, j + 1) = 1.0;
            at(A.data(), j + 1, N + 2) = 0.5 * sign;
            at(A.data(), j + 1, N + 3) = 0.5;
        }
        for (const auto& [on, row] : {std::pair{lo, N + 2}, std::pair{hi, N + 3}}) {
            if (on == 1) continue;
            for (int col = 1; col <= size; ++col) at(A.data(), row, col) = 0.0;
            at(A.data(), row, row) = 1.0;
        }
        gsinverse(A.data(), cache.inverse.data(), size, ierr);
        if (ierr == 0) return;
    } else {
        ierr = 1;
    }

    std::array<double, kLd> g{};
    for (int k = 0; k <= N; ++k) {
        double sum = 0.0;
        for (int i = 0; i < P; ++i) sum += f[i] * T[k * P + i];
        g[k] = sum;
    }
    g[N + 1] = lo == 1 ? fa : 0.0;
    g[N + 2] = hi == 1 ? fb : 0.0;
    for (int i = 1; i <= N + 1; ++i) {
        double sum = 0.0;
        for (int l = 1; l <= size; ++l) sum += at(cache.inverse.data(), i, l) * g[l - 1];
        b[i - 1] = sum;
    }

    if (N != cache.order) buildConversion(N);
    for (int i = 0; i <= N; ++i) {
        double sum = 0.0;
        for (int k = i; k <= N; k += 2) sum += cache.conversion[k][i] * b[k];
        c[i] = sum;
    }
    cache.order = N;
    cache.nodes = P;
    cache.lo = lo;
    cache.hi = hi;
}

void chebfit(double* w, int L, int& N, int M, double factor, int& ierr, int part, int& o1, int& o2,
             int& o3, int& o4, int& o5, const ChebFitFunction& fn) {
    const float capacity = static_cast<float>(L) * static_cast<float>(L);
    // Nodes beyond the capacity (or no number of nodes at all) are refused before they are
    // counted in an int.
    const double nodes = static_cast<double>(N) * factor;
    if (!(nodes <= static_cast<double>(capacity))) {
        ierr = 0;
        return;
    }
    const int P = static_cast<int>(nodes);
    if (capacity < static_cast<float>(2 * P + 2 * (N + 1)) ||
        capacity < static_cast<float>(2 * N + 1 + M) || P < N || N < 1) {
        ierr = 0;
        return;
    }
    capOrder(N);
    o1 = 0;
    o2 = N + 1;
    o3 = N + 1;
    o4 = N;
    o5 = 2 * N + 1;
    double* c = w;
    chebfitnodes(c, w + N + 1, w + 2 * N + 2, w + 2 * N + 2 + P, N, P, 1, 1, ierr, part, fn);
    // The expansions follow whatever the fit reported; the caller tests ierr.
    chebnearpoly(N + 1, c, w + o3);
    chebmoments(N + 1, M, c, w + o5);
}

}  // namespace zyfon
