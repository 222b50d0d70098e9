// Basic value types shared by every part of the engine.
#pragma once

#include <complex>
#include <cstdint>

namespace zyfon {

// Engine logical: a 32-bit integer, -1 for true and 0 for false. It is tested by its lowest
// bit only, so always test through isTrue() and never with a plain `if (value)`.
using Logical = std::int32_t;
inline constexpr Logical kTrue = -1;
inline constexpr Logical kFalse = 0;

constexpr bool isTrue(Logical value) {
    return (value & 1) != 0;
}
constexpr Logical toLogical(bool value) {
    return value ? kTrue : kFalse;
}

// Points and complex quantities: x is the real part, y the imaginary part.
// Omega = Phi + i Psi (complex potential), W = Qx - i Qy (complex discharge).
using Complex = std::complex<double>;
using ComplexF = std::complex<float>;

}  // namespace zyfon
