// The principal complex logarithm in single precision for the influence kernels: the results of
// std::log on std::complex<float> bit for bit, at a fraction of its cost, in plain arithmetic
// (no calls into the library on the common route).
//
// The library forms log|z| by one of several routes (log1p of |z|^2 - 1 near the unit circle,
// scalings for huge and tiny operands, else the logarithm of the float modulus) and arg z by its
// float atan2. zlogs takes the common route itself:
//   - log|z| = log of the float modulus, the modulus rounded once from the double root of the
//     exact x^2 + y^2 (as the library's float hypot forms it), its logarithm by the library's
//     float method: sixteen subintervals with tabulated 1/c and log c, a polynomial of degree four
//     in double, rounded once. Where |z| is near 1 in the library's sense or needs a scaling, the
//     whole logarithm comes from std::log.
//   - arg z by the same float operations in the same order as the library's float atan2: the
//     reduction of t = |y/x| to one of five intervals (t below 7/16; 2t - 1 over 2 + t; t - 1 over
//     t + 1; t - 3/2 over 1 + 3t/2; -1/t), an odd polynomial of eleven terms, the quadrant from the
//     signs. The branch cut is the library's: log(-1 + 0i) = +i pi, log(-1 - 0i) = -i pi.
// Zero, infinite and NaN operands go to std::log. The results are this C library's (glibc 2.36 on
// x86-64; the tests say so where another library differs): the argument within one unit in the
// last place of the exact value, the real part within two where the modulus is rounded to float
// (|log|z|| near 0.35) and within three on the library's route near the unit circle.
// The constants of the argument are those of the classic freely distributable float atan (notice
// above kAtanIntervals), those of the logarithm the float logf table of Arm's optimized routines
// (notice above kLogPieces); README.md lists both under "Third-party notices".
// Everything below is inline and must be compiled without contraction of a * b + c into fused
// multiply-adds (the default of baseline x86-64): a fused form would leave the library's bits.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// Everything is inline: the kernels call it for every element and point, and a call that passes
// the complex operand through memory would make each call wait for the one before it.
namespace complex_log_detail {

inline std::int32_t bitsOf(float v) {
    return std::bit_cast<std::int32_t>(v);
}

// atan(t) = high + low + atan(t'), t' = (p t - q)/(r + s t), on five intervals of t: below 7/16
// (t' = t), 7/16 to 11/16 (around 1/2), 11/16 to 19/16 (around 1), 19/16 to 39/16 (around 3/2),
// and above (t' = -1/t, around infinity). high is the float of the centre's angle and low the
// float of its remainder; the odd series of atan(t') has eleven terms.
// The intervals' constants and the series follow the float atan derived from fdlibm, whose
// notice is kept here as its licence asks:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely granted, provided
//   that this notice is preserved.
//   (Conversion to float by Ian Lance Taylor, Cygnus Support.)
struct AtanInterval {
    float p, q, r, s, high, low;
};
inline constexpr AtanInterval kAtanIntervals[] = {
    {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {2.0f, 1.0f, 2.0f, 1.0f, 4.6364760399e-01f, 5.0121582440e-09f},
    {1.0f, 1.0f, 1.0f, 1.0f, 7.8539812565e-01f, 3.7748947079e-08f},
    {1.0f, 1.5f, 1.0f, 1.5f, 9.8279368877e-01f, 3.4473217170e-08f},
    {0.0f, 1.0f, 0.0f, 1.0f, 1.5707962513e+00f, 7.5497894159e-08f},
};
inline constexpr float kAtanSeries[] = {3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f,
                                        -1.1111110449e-01f, 9.0908870101e-02f,  -7.6918758452e-02f,
                                        6.6610731184e-02f,  -5.8335702866e-02f, 4.9768779427e-02f,
                                        -3.6531571299e-02f, 1.6285819933e-02f};
inline constexpr float kHalfPi = 1.5707963705e+00f;
inline constexpr float kPi = 3.1415927410e+00f;
inline constexpr float kPiLow = -8.7422776573e-08f;

// atan(t) for t >= 0 (finite or infinite).
[[gnu::always_inline]] inline float atanOf(float t) {
    const std::int32_t it = bitsOf(t);
    const int interval = static_cast<int>(it >= 0x3ee00000) + static_cast<int>(it >= 0x3f300000) +
                         static_cast<int>(it >= 0x3f980000) + static_cast<int>(it >= 0x401c0000);
    const AtanInterval& c = kAtanIntervals[interval];
    const float u = (c.p * t - c.q) / (c.r + c.s * t);
    const float z = u * u;
    const float w = z * z;
    const float* a = kAtanSeries;
    const float odd = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
    const float even = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
    const float angle = c.high - ((u * (odd + even) - c.low) - u);
    // From 2^25 on the angle is pi/2 as two floats.
    return it >= 0x4c000000 ? kAtanIntervals[4].high + kAtanIntervals[4].low : angle;
}

// log(m) for a normal positive float m, rounded to float as the library's float logarithm
// rounds it: m = 2^k z with z within [0.7, 1.4), and log z = log c + log(z/c) for the c of one
// of sixteen subintervals (1/c and log c tabulated), log(1 + r) by a polynomial of degree four.
// The table and the polynomial are those of the float logf of Arm's optimized routines:
//   Copyright (c) 2017-2018, Arm Limited.
//   SPDX-License-Identifier: MIT (the licence's text: README.md, "Third-party notices").
struct LogPiece {
    double inverse, log;
};
inline constexpr LogPiece kLogPieces[16] = {
    {0x1.661ec79f8f3bep+0, -0x1.57bf7808caadep-2}, {0x1.571ed4aaf883dp+0, -0x1.2bef0a7c06ddbp-2},
    {0x1.49539f0f010bp+0, -0x1.01eae7f513a67p-2},  {0x1.3c995b0b80385p+0, -0x1.b31d8a68224e9p-3},
    {0x1.30d190c8864a5p+0, -0x1.6574f0ac07758p-3}, {0x1.25e227b0b8eap+0, -0x1.1aa2bc79c81p-3},
    {0x1.1bb4a4a1a343fp+0, -0x1.a4e76ce8c0e5ep-4}, {0x1.12358f08ae5bap+0, -0x1.1973c5a611cccp-4},
    {0x1.0953f419900a7p+0, -0x1.252f438e10c1ep-5}, {0x1p+0, 0x0p+0},
    {0x1.e608cfd9a47acp-1, 0x1.aa5aa5df25984p-5},  {0x1.ca4b31f026aap-1, 0x1.c5e53aa362eb4p-4},
    {0x1.b2036576afce6p-1, 0x1.526e57720db08p-3},  {0x1.9c2d163a1aa2dp-1, 0x1.bc2860d22477p-3},
    {0x1.886e6037841edp-1, 0x1.1058bc8a07ee1p-2},  {0x1.767dcf5534862p-1, 0x1.4043057b6ee09p-2},
};
inline constexpr double kLogSeries[3] = {-0x1.00ea348b88334p-2, 0x1.5575b0be00b6ap-2,
                                         -0x1.ffffef20a4123p-2};
inline constexpr double kLn2 = 0x1.62e42fefa39efp-1;

[[gnu::always_inline]] inline float logOf(float m) {
    const auto im = std::bit_cast<std::uint32_t>(m);
    const std::uint32_t offset = im - 0x3f330000u;
    const LogPiece& piece = kLogPieces[(offset >> 19) % 16];
    const int k = static_cast<std::int32_t>(offset) >> 23;
    const auto z = static_cast<double>(std::bit_cast<float>(im - (offset & 0xff800000u)));
    const double r = z * piece.inverse - 1.0;
    const double y0 = static_cast<double>(k) * kLn2 + piece.log;
    const double r2 = r * r;
    double y = kLogSeries[1] * r + kLogSeries[2];
    y = kLogSeries[0] * r2 + y;
    y = y * r2 + (y0 + r);
    return im == 0x3f800000u ? 0.0f : static_cast<float>(y);
}

// Whether the library takes another route than the logarithm of the float modulus for the real
// part of log(x + iy), a = max(|x|, |y|) >= b = min(|x|, |y|): near the unit circle, or with a
// scaling for huge or tiny operands.
[[gnu::always_inline]] inline bool otherRoute(float a, float b) {
    if (a > FLT_MAX / 2 || a < FLT_MIN) return true;
    if (a == 1.0f) return true;
    if (a > 1.0f) return a < 2.0f && b < 1.0f;
    return a >= 0.5f && (b < FLT_EPSILON / 2 || a * a + b * b >= 0.5f);
}

// std::log itself, for the operands it alone serves (out of line: the rare case).
ComplexF libraryLog(ComplexF z);

}  // namespace complex_log_detail

// The argument of x + iy as the library's float atan2(y, x) gives it, for finite x, y.
[[gnu::always_inline]] inline float zargs(float x, float y) {
    using namespace complex_log_detail;
    const std::int32_t hx = bitsOf(x);
    const std::int32_t hy = bitsOf(y);
    const std::int32_t ix = hx & 0x7fffffff;
    const std::int32_t iy = hy & 0x7fffffff;
    const bool yNegative = hy < 0;
    const bool xNegative = hx < 0;
    if (iy == 0) {
        if (!xNegative) return y;
        return yNegative ? -kPi : kPi;
    }
    if (ix == 0) return yNegative ? -kHalfPi : kHalfPi;
    const std::int32_t k = (iy - ix) >> 23;
    float z = 0.0f;
    if (k > 60) {
        z = kHalfPi + 0.5f * kPiLow;
    } else if (xNegative && k < -60) {
        z = 0.0f;
    } else {
        z = atanOf(std::fabs(y / x));
    }
    if (!xNegative) return yNegative ? -z : z;
    return yNegative ? (z - kPiLow) - kPi : kPi - (z - kPiLow);
}

// The principal logarithm of z: std::log(z), bit for bit.
[[gnu::always_inline]] inline ComplexF zlogs(ComplexF z) {
    const float x = z.real();
    const float y = z.imag();
    if (!std::isfinite(x) || !std::isfinite(y)) return complex_log_detail::libraryLog(z);
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float a = ax < ay ? ay : ax;
    const float b = ax < ay ? ax : ay;
    if (complex_log_detail::otherRoute(a, b)) return complex_log_detail::libraryLog(z);
    const double da = a;
    const double db = b;
    const auto modulus = static_cast<float>(std::sqrt(da * da + db * db));
    return {complex_log_detail::logOf(modulus), zargs(x, y)};
}

// The logarithms of a chunk of operands, re[i] + i im[i] = zlogs(x[i] + i y[i]) for i < n, parts
// apart, bit for bit those of zlogs: four operands at a time in vector lanes by the same
// operations in the same order, an operand off the common route (or one of zlogs's special cases
// of the argument) by zlogs itself.
void zlogschunk(const float* x, const float* y, float* re, float* im, int n);

// The chunk size of the kernels' sums: the logarithms of this many elements are taken together,
// then the terms added in list order.
inline constexpr int kLogChunk = 64;

}  // namespace zyfon
