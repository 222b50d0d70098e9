/*
 * Takes complex logarithms over arrays, four operands per pass. logFour computes the modulus, its
 * logarithm and the argument for all four lanes, then replaces the lanes marked apart with results
 * of the scalar zlogs; operands left over at the end of the array go to zlogs directly. The vector
 * formulas repeat logOf and zargs step for step on the same tables, so a change to the arithmetic
 * on one side must be made on the other, or a result would depend on its operand's place in the
 * array.
 */
#include "engine/numerics/complex_log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zyfon {

namespace complex_log_detail {

ComplexF libraryLog(ComplexF z) {
    return std::log(z);
}

namespace {

// Four lanes of floats, of their bits, and two lanes of doubles.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));

Floats fromInts(Ints v) {
    return reinterpret_cast<Floats>(v);
}
Ints toInts(Floats v) {
    return reinterpret_cast<Ints>(v);
}
Floats splat(float v) {
    return Floats{v, v, v, v};
}
Floats pick(Ints mask, Floats p, Floats q) {
    return fromInts((mask & toInts(p)) | (~mask & toInts(q)));
}

// The float logarithm of two lanes of a modulus (logOf), lanes first and first + 1.
void logOfTwo(Ints bits, int first, float* out) {
    const auto im = reinterpret_cast<const std::uint32_t*>(&bits);
    std::uint32_t offset[2];
    double inverse[2];
    double log[2];
    double z[2];
    double k[2];
    for (int l = 0; l < 2; ++l) {
        const std::uint32_t value = im[first + l];
        // Subtracting the bits of 0.69921875 leaves the power of two in the top nine bits and the
        // table index in the next four. A modulus of 2 gives the offset 0x00cd0000, hence k = 1,
        // index 25 % 16 = 9 and z = 1; that piece has log 0 and r is 0, which leaves ln 2. A
        // modulus of 0.5 gives 0xffcd0000, and the signed shift makes k = -1.
        offset[l] = value - 0x3f330000u;
        const LogPiece& piece = kLogPieces[(offset[l] >> 19) % 16];
        inverse[l] = piece.inverse;
        log[l] = piece.log;
        k[l] = static_cast<double>(static_cast<std::int32_t>(offset[l]) >> 23);
        z[l] = static_cast<double>(std::bit_cast<float>(value - (offset[l] & 0xff800000u)));
    }
    const Doubles vz = {z[0], z[1]};
    const Doubles vk = {k[0], k[1]};
    const Doubles vinverse = {inverse[0], inverse[1]};
    const Doubles vlog = {log[0], log[1]};
    const Doubles r = vz * vinverse - 1.0;
    const Doubles y0 = vk * kLn2 + vlog;
    const Doubles r2 = r * r;
    Doubles y = kLogSeries[1] * r + kLogSeries[2];
    y = kLogSeries[0] * r2 + y;
    y = y * r2 + (y0 + r);
    for (int l = 0; l < 2; ++l) {
        out[first + l] = im[first + l] == 0x3f800000u ? 0.0f : static_cast<float>(y[l]);
    }
}

// Four operands from x, y into re, im.
void logFour(const float* x, const float* y, float* re, float* im) {
    const Floats vx = {x[0], x[1], x[2], x[3]};
    const Floats vy = {y[0], y[1], y[2], y[3]};
    const Ints hx = toInts(vx);
    const Ints hy = toInts(vy);
    const Ints ix = hx & 0x7fffffff;
    const Ints iy = hy & 0x7fffffff;
    const Floats ax = fromInts(ix);
    const Floats ay = fromInts(iy);
    const Ints swapped = ax < ay;
    const Floats a = pick(swapped, ay, ax);
    const Floats b = pick(swapped, ax, ay);

    // The lanes zlogs gives to std::log or treats apart in the argument.
    const Ints nonFinite = (ix >= 0x7f800000) | (iy >= 0x7f800000);
    // Beyond these bounds the modulus could overflow a float or be subnormal, which the exponent
    // split in logOfTwo does not cover.
    const Ints scaled = (a > FLT_MAX / 2) | (a < FLT_MIN);
    const Ints nearOne =
        (a == 1.0f) | ((a > 1.0f) & (a < 2.0f) & (b < 1.0f)) |
        ((a < 1.0f) & (a >= 0.5f) & ((b < FLT_EPSILON / 2) | (a * a + b * b >= 0.5f)));
    // Roughly the power of two of |y / x|, from the exponent bits. Past the limits of 60 zargs
    // returns fixed angles instead of calling atanOf, so those lanes must go to it.
    const Ints k = (iy - ix) >> 23;
    const Ints xNegative = hx < 0;
    const Ints yNegative = hy < 0;
    const Ints apart =
        nonFinite | scaled | nearOne | (iy == 0) | (ix == 0) | (k > 60) | (xNegative & (k < -60));

    // The modulus as the library's float hypot, and its logarithm.
    const Doubles a01 = {a[0], a[1]};
    const Doubles b01 = {b[0], b[1]};
    const Doubles a23 = {a[2], a[3]};
    const Doubles b23 = {b[2], b[3]};
    // The square of a float has at most 48 significant bits and is exact in a double, so the first
    // rounding is that of the sum.
    const Doubles s01 = a01 * a01 + b01 * b01;
    const Doubles s23 = a23 * a23 + b23 * b23;
#if defined(__SSE2__)
    const auto d01 = reinterpret_cast<Doubles>(_mm_sqrt_pd(reinterpret_cast<__m128d>(s01)));
    const auto d23 = reinterpret_cast<Doubles>(_mm_sqrt_pd(reinterpret_cast<__m128d>(s23)));
#else
    const Doubles d01 = {std::sqrt(s01[0]), std::sqrt(s01[1])};
    const Doubles d23 = {std::sqrt(s23[0]), std::sqrt(s23[1])};
#endif
    const Floats modulus = {static_cast<float>(d01[0]), static_cast<float>(d01[1]),
                            static_cast<float>(d23[0]), static_cast<float>(d23[1])};
    float real[4];
    logOfTwo(toInts(modulus), 0, real);
    logOfTwo(toInts(modulus), 2, real);

    // The argument (atanOf and zargs).
    const Floats t = fromInts(toInts(vy / vx) & 0x7fffffff);
    const Ints it = toInts(t);
    // Nonnegative floats order as their bits do, and each mask implies the ones before it, so
    // param tests from the highest down. For t = 1 the first two masks hold and entry 2 is taken:
    // u is 0 and the angle is high + low, about pi/4.
    const Ints m1 = it >= 0x3ee00000;
    const Ints m2 = it >= 0x3f300000;
    const Ints m3 = it >= 0x3f980000;
    const Ints m4 = it >= 0x401c0000;
    const auto param = [&](float AtanInterval::*field) {
        const AtanInterval* c = kAtanIntervals;
        return pick(
            m4, splat(c[4].*field),
            pick(m3, splat(c[3].*field),
                 pick(m2, splat(c[2].*field), pick(m1, splat(c[1].*field), splat(c[0].*field)))));
    };
    const Floats u = (param(&AtanInterval::p) * t - param(&AtanInterval::q)) /
                     (param(&AtanInterval::r) + param(&AtanInterval::s) * t);
    const Floats z = u * u;
    const Floats w = z * z;
    const float* c = kAtanSeries;
    const Floats odd = z * (c[0] + w * (c[2] + w * (c[4] + w * (c[6] + w * (c[8] + w * c[10])))));
    const Floats even = w * (c[1] + w * (c[3] + w * (c[5] + w * (c[7] + w * c[9]))));
    Floats angle =
        param(&AtanInterval::high) - ((u * (odd + even) - param(&AtanInterval::low)) - u);
    angle = pick(it >= 0x4c000000, splat(kAtanIntervals[4].high + kAtanIntervals[4].low), angle);
    const Floats right = pick(yNegative, -angle, angle);
    // For x = -3 and y = 3 the angle pi/4 becomes 3 pi/4; with y = -3 it becomes -3 pi/4. kPiLow
    // is what the float kPi misses of pi.
    const Floats left = pick(yNegative, (angle - kPiLow) - kPi, kPi - (angle - kPiLow));
    const Floats argument = pick(xNegative, left, right);

    for (int l = 0; l < 4; ++l) {
        // A lane with x = 0 has divided by zero above; it is marked apart, so that value is
        // dropped here.
        if (apart[l] != 0) {
            const ComplexF v = zlogs({x[l], y[l]});
            re[l] = v.real();
            im[l] = v.imag();
        } else {
            re[l] = real[l];
            im[l] = argument[l];
        }
    }
}

}  // namespace

}  // namespace complex_log_detail

void zlogschunk(const float* x, const float* y, float* re, float* im, int n) {
    int i = 0;
    // With n = 10 two groups of four run here and operands 8 and 9 follow one by one.
    for (; i + 4 <= n; i += 4) complex_log_detail::logFour(x + i, y + i, re + i, im + i);
    for (; i < n; ++i) {
        const ComplexF v = zlogs({x[i], y[i]});
        re[i] = v.real();
        im[i] = v.imag();
    }
}

}  // namespace zyfon
