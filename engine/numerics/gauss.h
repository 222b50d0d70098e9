// Gauss-Legendre quadrature: the nodes and weights of the n-point rule on [-1, 1], exact for
// polynomials of degree 2n - 1. The nodes come from Newton's method on the Legendre polynomial
// P_n, started at the usual estimates, to the last digit of double precision.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace zyfon {

// Fills x and w (n values each) with the nodes, from the largest down, and their weights.
void gausslegendrenodes(std::span<double> x, std::span<double> w);

template <std::size_t N>
struct GaussRule {
    std::array<double, N> x{};
    std::array<double, N> w{};
};

// The N-point rule, computed once.
template <std::size_t N>
const GaussRule<N>& gausslegendre() {
    static const GaussRule<N> rule = [] {
        GaussRule<N> r;
        gausslegendrenodes(r.x, r.w);
        return r;
    }();
    return rule;
}

}  // namespace zyfon
