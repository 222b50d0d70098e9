#include "engine/numerics/logmoments.h"

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>

namespace zyfon {

namespace {

constexpr int kMaxDenominator = kLogMoments * kLogMoments;

// 1/d rounded to seven significant digits, as the decimal constant would be read: the digits of
// 1/d by exact long division, rounded, then converted by the library's decimal reader.
double sevenDigitReciprocal(int d) {
    if (d == 1) return 1.0;
    long remainder = 10;
    int exponent = 1;  // the first significant digit belongs to 10^-exponent
    while (remainder < d) {
        remainder *= 10;
        ++exponent;
    }
    long digits = 0;
    for (int i = 0; i < 7; ++i) {
        digits = digits * 10 + remainder / d;
        remainder = (remainder % d) * 10;
    }
    if (remainder / d >= 5) ++digits;
    const std::string text = std::to_string(digits) + "e-" + std::to_string(exponent + 6);
    return std::strtod(text.c_str(), nullptr);
}

const std::array<double, kMaxDenominator + 1>& reciprocals() {
    static const auto table = [] {
        std::array<double, kMaxDenominator + 1> t{};
        for (int d = 1; d <= kMaxDenominator; ++d) t[d] = sevenDigitReciprocal(d);
        return t;
    }();
    return table;
}

// The scratch of one call: the powers and the two logarithms every moment needs.
struct Maple {
    std::array<Complex, kLogMoments + 1> zpow;  // z^k
    std::array<double, kLogMoments + 1> apow;   // a^k
    std::array<double, kLogMoments + 1> bpow;   // b^k
    Complex la;                                 // Log(a - z)
    Complex lb;                                 // Log(b - z)
};

void prepare(Maple& m, Complex z, double a, double b) {
    const Complex minusZ = -z;
    // (a + 0i) + (-z): the imaginary part is +0 whenever Im z is a zero of either sign.
    m.la = std::log(Complex(a, 0.0) + minusZ);
    m.lb = std::log(Complex(b, 0.0) + minusZ);
    m.zpow[0] = 1.0;
    m.apow[0] = 1.0;
    m.bpow[0] = 1.0;
    for (int k = 1; k <= kLogMoments; ++k) {
        m.zpow[k] = m.zpow[k - 1] * z;
        m.apow[k] = m.apow[k - 1] * a;
        m.bpow[k] = m.bpow[k - 1] * b;
    }
}

// I_n as a plain sum of its 2n + 4 terms, each with its own seven-digit constant.
Complex moment(const Maple& m, int n) {
    const auto& c = reciprocals();
    const double cn = c[n];
    Complex sum = cn * (m.bpow[n] * m.lb);
    sum -= cn * (m.zpow[n] * m.lb);
    sum -= cn * (m.apow[n] * m.la);
    sum += cn * (m.zpow[n] * m.la);
    for (int k = 0; k < n; ++k) {
        const double ck = c[n * (n - k)];
        sum -= ck * (m.zpow[k] * m.bpow[n - k]);
        sum += ck * (m.zpow[k] * m.apow[n - k]);
    }
    return sum;
}

}  // namespace

void logmoments(std::array<Complex, kLogMoments>& result, Complex z, double a, double b) {
    Maple m;
    prepare(m, z, a, b);
    for (int n = 1; n <= kLogMoments; ++n) result[n - 1] = moment(m, n);
    // The sign change covers entries 1 to 26 only: entry 27 keeps +I_27.
    for (int n = 1; n < kLogMoments; ++n) result[n - 1] = -result[n - 1];
}

}  // namespace zyfon
