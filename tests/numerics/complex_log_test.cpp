#include "engine/numerics/complex_log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace zyfon {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

std::uint32_t bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// The distance of a from b in units in the last place (floats ordered by their bits).
std::int64_t ulps(float a, float b) {
    const auto ordered = [](float v) {
        const auto i = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(v));
        return i < 0 ? std::int64_t{INT32_MIN} - i : i;
    };
    return std::llabs(ordered(a) - ordered(b));
}

// The exact logarithm as far as a float can tell: the long double logarithm of the float operand.
std::complex<long double> reference(float x, float y) {
    return std::log(std::complex<long double>(x, y));
}

// The bounds against the exact value. zlogs keeps the library's rounding, whose real part may be
// off by up to half a unit of the float modulus (two units in the last place where |log|z|| is
// about 0.35) and, on its route near the unit circle (log1p of |z|^2 - 1 formed in float), by up
// to three units. The argument stays within one unit.
constexpr std::int64_t kRealUlps = 3;
constexpr std::int64_t kArgumentUlps = 1;

// Whether zlogs(x + iy) lies within the bounds above of the long double reference.
void checkNearReference(float x, float y) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << "z = " << x << " + i " << y);
    const ComplexF ours = zlogs({x, y});
    const std::complex<long double> exact = reference(x, y);
    if (std::isfinite(exact.real()) && std::isfinite(ours.real())) {
        EXPECT_LE(ulps(ours.real(), static_cast<float>(exact.real())), kRealUlps);
    }
    if (std::isfinite(exact.imag())) {
        EXPECT_LE(ulps(ours.imag(), static_cast<float>(exact.imag())), kArgumentUlps);
    }
}

// Whether zlogs(x + iy) is this C library's std::log bit for bit (NaN parts where it gives NaN):
// what keeps every printed result of the kernels as it was with the library's logarithm. On
// another C library this is the check that fails first, and it says that printed digits may move,
// not that the logarithm is wrong (the check above says that).
void checkLibraryBits(float x, float y) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << "z = " << x << " + i " << y);
    const ComplexF ours = zlogs({x, y});
    const ComplexF library = std::log(ComplexF(x, y));
    if (std::isnan(library.real())) {
        EXPECT_TRUE(std::isnan(ours.real()));
    } else {
        EXPECT_EQ(bits(ours.real()), bits(library.real()));
    }
    if (std::isnan(library.imag())) {
        EXPECT_TRUE(std::isnan(ours.imag()));
    } else {
        EXPECT_EQ(bits(ours.imag()), bits(library.imag()));
    }
}

// Cases where the logarithm takes its other routes or meets its special values: near the unit
// circle, tiny, huge and subnormal moduli, both sides of the negative real axis, the axes, the
// interval bounds of the argument's reduction, infinities and NaN.
void forTableOfCases(void (*check)(float, float)) {
    const float one = 1.0f;
    const float below = std::nextafter(one, 0.0f);
    const float above = std::nextafter(one, 2.0f);
    const float values[] = {0.0f,        -0.0f,      one,         -one,
                            below,       above,      0.5f,        2.0f,
                            0.70710677f, 1.4142135f, 0.4375f,     0.6875f,
                            1.1875f,     2.4375f,    0x1p25f,     0x1p-29f,
                            1e-3f,       3.7f,       -123.25f,    FLT_MIN,
                            kTiny,       3 * kTiny,  FLT_MAX,     -FLT_MAX,
                            FLT_MAX / 2, 1e30f,      1e-30f,      kInf,
                            -kInf,       kNaN,       FLT_EPSILON, FLT_EPSILON / 4,
                            0.999f,      1.001f,     -0.6f};
    for (const float x : values) {
        for (const float y : values) check(x, y);
    }
    // Where the library's route near the unit circle is three units off.
    check(-0x1.1f6412p+0f, -0x1.f4084p-4f);
    check(0x1.6c3cp-5f, -0x1.215c2ap+0f);
    check(-0x1.0fc27ep+0f, 0x1.1796p-7f);
}

TEST(ComplexLog, TableOfCasesNearTheReference) {
    forTableOfCases(checkNearReference);
}

TEST(ComplexLog, TableOfCasesGiveTheLibrarysBits) {
    forTableOfCases(checkLibraryBits);
}

// The branch cut: the sign of a zero imaginary part chooses the side of the negative real axis.
TEST(ComplexLog, NegativeRealAxisTakesTheSignOfTheZero) {
    const float pi = static_cast<float>(std::acos(-1.0L));
    for (const float x : {-1.0f, -0.25f, -3.5f, -1e20f, -kTiny}) {
        SCOPED_TRACE(x);
        const ComplexF upper = zlogs({x, 0.0f});
        const ComplexF lower = zlogs({x, -0.0f});
        EXPECT_EQ(upper.imag(), pi);
        EXPECT_EQ(lower.imag(), -pi);
        EXPECT_EQ(bits(upper.real()), bits(lower.real()));
    }
    EXPECT_EQ(bits(zlogs({1.0f, 0.0f}).imag()), bits(0.0f));
    EXPECT_EQ(bits(zlogs({1.0f, -0.0f}).imag()), bits(-0.0f));
    EXPECT_EQ(zlogs({0.0f, 2.0f}).imag(), static_cast<float>(std::acos(0.0L)));
    EXPECT_EQ(zlogs({-0.0f, -2.0f}).imag(), -static_cast<float>(std::acos(0.0L)));
}

// Zero, infinities and NaN come back as the library gives them.
TEST(ComplexLog, SpecialValuesAsTheLibrary) {
    const ComplexF zero = zlogs({0.0f, 0.0f});
    EXPECT_EQ(zero.real(), -kInf);
    EXPECT_EQ(bits(zero.imag()), bits(0.0f));
    EXPECT_EQ(zlogs({-0.0f, 0.0f}).imag(), static_cast<float>(std::acos(-1.0L)));
    EXPECT_EQ(zlogs({kInf, 1.0f}).real(), kInf);
    EXPECT_EQ(zlogs({-kInf, 1.0f}).real(), kInf);
    EXPECT_TRUE(std::isnan(zlogs({kNaN, 1.0f}).real()));
    EXPECT_EQ(zlogs({kNaN, kInf}).real(), kInf);
}

// A random operand of sign and mantissa at random with a binary exponent in [lo, hi].
float randomPart(std::mt19937& gen, int lo, int hi) {
    std::uniform_int_distribution<int> exponent(lo, hi);
    std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
    std::uniform_int_distribution<int> sign(0, 1);
    const float v = std::ldexp(mantissa(gen), exponent(gen));
    return sign(gen) == 0 ? v : -v;
}

// A dense random sweep over the regions the kernels meet (the unit circle, the modest moduli of
// local coordinates, the wide float range): the library's bits, near the reference.
TEST(ComplexLog, RandomSweepNearTheReferenceAndAsTheLibrary) {
    std::mt19937 gen(16);
    struct Region {
        int lo, hi;
    };
    const Region regions[] = {{-2, 1}, {-8, 12}, {-149, 127}, {-1, 0}};
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f);
    std::uniform_real_distribution<float> nearOne(0.999f, 1.001f);
    int failures = 0;
    long cases = 0;
    int differences = 0;
    const auto check = [&](float x, float y) {
        ++cases;
        const ComplexF ours = zlogs({x, y});
        const ComplexF library = std::log(ComplexF(x, y));
        const std::complex<long double> exact = reference(x, y);
        const bool near = ulps(ours.real(), static_cast<float>(exact.real())) <= kRealUlps &&
                          ulps(ours.imag(), static_cast<float>(exact.imag())) <= kArgumentUlps;
        if (!near && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << "z = " << x << " + i " << y << ": " << ours
                          << ", reference " << exact.real() << ", " << exact.imag();
        }
        const bool same =
            bits(ours.real()) == bits(library.real()) && bits(ours.imag()) == bits(library.imag());
        if (!same && ++differences <= 10) {
            ADD_FAILURE() << std::hexfloat << "z = " << x << " + i " << y << ": " << ours
                          << ", this C library " << library;
        }
    };
    for (const Region r : regions) {
        for (int n = 0; n < 200000; ++n)
            check(randomPart(gen, r.lo, r.hi), randomPart(gen, r.lo, r.hi));
    }
    for (int n = 0; n < 200000; ++n) {
        const float t = angle(gen);
        const float m = nearOne(gen);
        check(m * std::cos(t), m * std::sin(t));
    }
    std::uniform_real_distribution<float> square(-3.0f, 3.0f);
    for (int n = 0; n < 200000; ++n) check(square(gen), square(gen));
    EXPECT_EQ(failures, 0) << "beyond the bounds of the reference, of " << cases;
    EXPECT_EQ(differences, 0) << "other bits than this C library's std::log, of " << cases;
}

// The argument alone is the library's float atan2.
TEST(ComplexLog, ArgumentIsTheLibraryAtan2) {
    std::mt19937 gen(61);
    int failures = 0;
    for (int n = 0; n < 200000; ++n) {
        const float x = randomPart(gen, -40, 40);
        const float y = randomPart(gen, -40, 40);
        if (bits(zargs(x, y)) != bits(std::atan2(y, x)) && ++failures <= 10) {
            ADD_FAILURE() << std::hexfloat << "atan2(" << y << ", " << x << ")";
        }
    }
    EXPECT_EQ(failures, 0);
}

// The chunk's vector lanes give zlogs's bits, for every lane of a chunk and its remainder, on
// the common route and off it (special values, near the unit circle, scaled operands, the axes).
TEST(ComplexLog, ChunkGivesZlogsBitForBit) {
    std::mt19937 gen(4);
    const float special[] = {0.0f,  -0.0f, 1.0f,  -1.0f,   0.5f,   2.0f, kInf,
                             -kInf, kNaN,  kTiny, FLT_MAX, 1e-30f, 1e30f};
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> pickSpecial(0, 12);
    std::uniform_real_distribution<float> modest(-3.0f, 3.0f);
    std::uniform_real_distribution<float> wide(-2000.0f, 2000.0f);
    const auto operand = [&](float& x, float& y) {
        switch (kind(gen)) {
            case 0:
                x = modest(gen), y = modest(gen);
                break;
            case 1:
                x = randomPart(gen, -149, 127), y = randomPart(gen, -149, 127);
                break;
            case 2:
                x = wide(gen), y = wide(gen);
                break;
            case 3:
                x = special[pickSpecial(gen)], y = modest(gen);
                break;
            case 4:
                x = wide(gen), y = special[pickSpecial(gen)];
                break;
            default:
                x = special[pickSpecial(gen)], y = special[pickSpecial(gen)];
                break;
        }
    };
    int failures = 0;
    for (int n = 0; n < 20000; ++n) {
        const int count = 1 + n % 11;
        std::vector<float> x(static_cast<std::size_t>(count));
        std::vector<float> y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) operand(x[i], y[i]);
        std::vector<float> re(x.size());
        std::vector<float> im(x.size());
        zlogschunk(x.data(), y.data(), re.data(), im.data(), count);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const ComplexF one = zlogs({x[i], y[i]});
            const bool same =
                (bits(re[i]) == bits(one.real()) ||
                 (std::isnan(re[i]) && std::isnan(one.real()))) &&
                (bits(im[i]) == bits(one.imag()) || (std::isnan(im[i]) && std::isnan(one.imag())));
            if (!same && ++failures <= 10) {
                ADD_FAILURE() << std::hexfloat << "lane " << i << " of " << count
                              << ": z = " << x[i] << " + i " << y[i] << ": " << re[i] << ", "
                              << im[i] << " against " << one;
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace zyfon
