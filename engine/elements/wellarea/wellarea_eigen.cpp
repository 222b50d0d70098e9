#include "engine/elements/wellarea/wellarea_eigen.h"

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/elements/besselwell/besselwell_functions.h"

namespace zyfon {

QvBsslRecord QvBssl;

namespace {

constexpr double kBsslTwoPi = 2.0 * std::numbers::pi;
const double kSqrt3 = std::sqrt(3.0);

double bsslsqrt(double v) {
    return std::sqrt(v);
}

Complex bsslcsqrt(Complex z) {
    return std::sqrt(z);
}

// z^w as exp(w log z) with the principal logarithm (0 for z = 0).
Complex bsslpow(Complex z, double w) {
    if (z == Complex(0.0, 0.0)) return Complex(0.0, 0.0);
    return std::exp(w * std::log(z));
}

void bsslfill(int i1, int i2, BsslMatrix& m, double v) {
    const int count = (i2 - i1 + 1) * (i2 - i1 + 1);
    for (int i = 0; i < count; ++i) m.a[static_cast<std::size_t>(i)] = v;
}

void conductances(int n, const BsslVector& c, const BsslVector& h, const BsslVector& k,
                  BsslMatrix& w) {
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) w(i, j) = 1.0 / (k(i) * h(i) * c(j));
    }
}

void bsslmatrix(int n, const BsslVector& c, const BsslVector& h, const BsslVector& k,
                BsslMatrix& a) {
    BsslMatrix& w = QvBssl.bsslcond;
    conductances(n, c, h, k, w);
    bsslfill(1, 4, a, 0.0);
    for (int i = 1; i <= n; ++i) {
        a(i, i) = i < n ? w(i, i) + w(i, i + 1) : w(n, n);
        if (i < n) {
            a(i, i + 1) = -w(i + 1, i + 1);
            a(i + 1, i) = -w(i, i + 1);
        }
    }
}

void bsslmatrixdt(int n, const BsslVector& c, const BsslVector& h, BsslVector& ratio,
                  const BsslVector& k, BsslMatrix& b, BsslVector& weight) {
    BsslVector cw = c;
    if (cw(1) == 0.0) cw(1) = 1.0;
    BsslMatrix& w = QvBssl.bsslcond;
    conductances(n, cw, h, k, w);
    bsslfill(1, 4, b, 0.0);
    if (n == 2) {
        b(1, 1) = w(1, 2) + w(2, 2);
    } else if (n == 3) {
        b(1, 1) = w(1, 2);
        b(1, 2) = -w(2, 2);
        b(2, 1) = -w(1, 2) + w(3, 3);
        b(2, 2) = w(2, 2) + w(2, 3) + w(3, 3);
    } else if (n == 4) {
        b(1, 1) = w(1, 2);
        b(1, 2) = -w(2, 2);
        b(2, 1) = -w(1, 2);
        b(2, 2) = w(2, 2) + w(2, 3);
        b(2, 3) = -w(3, 3);
        b(3, 1) = w(4, 4);
        b(3, 2) = -w(2, 3) + w(4, 4);
        b(3, 3) = w(3, 3) + w(3, 4) + w(4, 4);
    }
    ratio = BsslVector{};
    ratio(1) = 1.0;
    if (n >= 2) ratio(2) = w(1, 2) / w(2, 2);
    if (n >= 3) ratio(3) = ratio(2) * w(2, 3) / w(3, 3);
    if (n >= 4) ratio(4) = ratio(3) * w(3, 4) / w(4, 4);
    const double sum = ratio(1) + ratio(2) + ratio(3) + ratio(4);
    for (int i = 1; i <= 4; ++i) weight(i) = ratio(i) / sum;
}

void bsslroots1(BsslVector& l, const BsslMatrix& m) {
    l(1) = m(1, 1);
}

void bsslroots2(BsslVector& l, const BsslMatrix& m) {
    const double a = -(m(1, 1) + m(2, 2));
    const double b = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1);
    const double s = bsslsqrt(a * a - 4.0 * b);
    l(1) = 0.5 * (-a + s);
    l(2) = 0.5 * (-a - s);
}

void bsslroots3(BsslVector& l, const BsslMatrix& m) {
    const double a = -(m(1, 1) + m(2, 2) + m(3, 3));
    const double b = m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1) + m(1, 1) * m(3, 3) + m(2, 2) * m(3, 3) -
                     m(2, 3) * m(3, 2);
    const double c = -m(1, 1) * m(2, 2) * m(3, 3) + m(1, 1) * m(2, 3) * m(3, 2) +
                     m(1, 2) * m(2, 1) * m(3, 3) - m(1, 2) * m(2, 3) * m(3, 1);
    const double d =
        4.0 * b * b * b - a * a * b * b - 18.0 * a * b * c + 27.0 * c * c + 4.0 * a * a * a * c;
    const Complex s = kSqrt3 * bsslcsqrt(Complex(d, 0.0));
    const double h = a * b / 6.0 - 0.5 * c - a * a * a / 27.0;
    const Complex u = bsslpow(h + s / 18.0, 1.0 / 3.0);
    const Complex v = bsslpow(h - s / 18.0, 1.0 / 3.0);
    const Complex z = Complex(0.0, kSqrt3) * (u - v);
    l(1) = (u + v - a / 3.0).real();
    l(2) = (-(u + v) / 2.0 - a / 3.0 + z / 2.0).real();
    l(3) = (-(u + v) / 2.0 - a / 3.0 - z / 2.0).real();
}

void bsslroots4(BsslVector& l, const BsslMatrix& m) {
    const double m11 = m(1, 1), m22 = m(2, 2), m33 = m(3, 3), m44 = m(4, 4);
    const double p12 = m(1, 2) * m(2, 1), p23 = m(2, 3) * m(3, 2), p34 = m(3, 4) * m(4, 3);
    const double a = -(m11 + m22 + m33 + m44);
    const double b =
        m11 * m22 - p12 + m11 * m33 + m11 * m44 + m22 * m33 - p23 + m22 * m44 + m33 * m44 - p34;
    const double c = -((m11 * m22 - p12) * m33 - m11 * p23) - ((m11 * m22 - p12) * m44) -
                     (m11 * (m33 * m44 - p34)) - ((m22 * m33 - p23) * m44 - m22 * p34);
    const double d = (m11 * m22 - p12) * (m33 * m44 - p34) - m11 * p23 * m44;
    const double a2 = a * a, a3 = a2 * a, a4 = a2 * a2;
    const double b2 = b * b, b3 = b2 * b, b4 = b2 * b2;
    const double c2 = c * c, c3 = c2 * c, c4 = c2 * c2;
    const double d2 = d * d, d3 = d2 * d;
    const double delta = 256.0 * d3 - 192.0 * a * c * d2 - 128.0 * b2 * d2 + 144.0 * b * c2 * d -
                         27.0 * c4 + 144.0 * a2 * b * d2 - 6.0 * a2 * c2 * d -
                         80.0 * a * b2 * c * d + 18.0 * a * b * c3 + 16.0 * b4 * d - 4.0 * b3 * c2 -
                         27.0 * a4 * d2 + 18.0 * a3 * b * c * d - 4.0 * a3 * c3 -
                         4.0 * a2 * b3 * d + a2 * b2 * c2;
    const Complex s1 = bsslcsqrt(Complex(-delta, 0.0));
    const double p0 = 2.0 * b3 - 9.0 * a * b * c + 27.0 * c2 + 27.0 * a2 * d - 72.0 * b * d;
    const Complex pp = p0 + 3.0 * kSqrt3 * s1;
    const Complex pm = p0 - 3.0 * kSqrt3 * s1;
    const double f54 = std::pow(54.0, 2.0 / 3.0);
    const Complex qp = f54 * bsslpow(pp, 1.0 / 3.0);
    const Complex qm = f54 * bsslpow(pm, 1.0 / 3.0);
    const Complex s = 27.0 * a2 - 72.0 * b + 2.0 * (qp + qm);
    const Complex s2 = bsslcsqrt(s);
    const Complex t0 = s2 * (27.0 * a2 - 72.0 * b - qp - qm);
    const double e = kSqrt3 * (81.0 * a3 - 324.0 * a * b + 648.0 * c);
    const Complex s3 = bsslcsqrt(t0 - e);
    const Complex s4 = bsslcsqrt(t0 + e);
    const Complex r = kSqrt3 * s2 / 36.0;
    const Complex g = std::sqrt(6.0) / bsslpow(s, 0.25);
    l(1) = (-a / 4.0 + r + g * s3 / 36.0).real();
    l(2) = (-a / 4.0 + r - g * s3 / 36.0).real();
    l(3) = (-a / 4.0 - r + g * s4 / 36.0).real();
    l(4) = (-a / 4.0 - r - g * s4 / 36.0).real();
}

void bsslvectors(int n, BsslMatrix& v, const BsslVector& l, const BsslMatrix& m) {
    bsslfill(1, 4, v, 0.0);
    for (int j = 1; j <= n; ++j) {
        const double lj = l(j);
        v(1, j) = 1.0;
        if (n >= 2) v(2, j) = (lj - m(1, 1)) / m(1, 2);
        if (n >= 3) {
            v(3, j) = (lj - m(2, 2)) * (lj - m(1, 1)) / (m(1, 2) * m(2, 3)) - m(2, 1) / m(2, 3);
        }
        if (n >= 4) v(4, j) = m(4, 3) * v(3, j) / (lj - m(4, 4));
    }
}

// Mode decay factors and K1(mu R) of the first m modes.
void bsslmodes(int m, double r, BsslVector& mu, const BsslVector& l) {
    for (int j = 1; j <= m; ++j) {
        mu(j) = std::abs(bsslsqrt(std::abs(l(j))));
        QvBssl.bsslk1(j) = bwk1(mu(j) * r);
    }
}

void bsslnormal(int n, int p, const BsslMatrix& v, BsslMatrix& nm, double r, BsslVector& mu,
                const BsslVector& l, BsslVector& b, double q) {
    bsslmodes(n, r, mu, l);
    nm = v;
    b = BsslVector{};
    for (int j = 1; j <= n; ++j) nm(p, j) = v(p, j) * mu(j) * QvBssl.bsslk1(j);
    b(p) = -q / (kBsslTwoPi * r);
}

void bsslnormaldt(int n, int p, const BsslMatrix& v, BsslMatrix& nm, double r, BsslVector& mu,
                  const BsslVector& l, BsslVector& b, double q, const BsslVector& weight) {
    const int m = n - 1;
    const double f = q / (kBsslTwoPi * r);
    bsslmodes(m, r, mu, l);
    nm = v;
    b = BsslVector{};
    for (int i = 1; i <= m; ++i) b(i) = weight(i) * f;
    if (p <= m) {
        for (int j = 1; j <= m; ++j) nm(p, j) = v(p, j) * mu(j) * QvBssl.bsslk1(j);
        b(p) = (weight(p) - 1.0) * f;
    }
}

double determinant(int n, const BsslMatrix& m) {
    if (n == 1) return m(1, 1);
    double det = 0.0;
    double sign = 1.0;
    for (int col = 1; col <= n; ++col) {
        BsslMatrix minor;
        for (int i = 2; i <= n; ++i) {
            int jj = 1;
            for (int j = 1; j <= n; ++j) {
                if (j == col) continue;
                minor(i - 1, jj++) = m(i, j);
            }
        }
        det += sign * m(1, col) * determinant(n - 1, minor);
        sign = -sign;
    }
    return det;
}

// N x = b on the leading order-n block by Cramer's rule; x beyond n is 0.
void bsslcramer(int n, const BsslMatrix& nm, BsslVector& x, const BsslVector& b) {
    const double det = determinant(n, nm);
    x = BsslVector{};
    for (int j = 1; j <= n; ++j) {
        BsslMatrix replaced = nm;
        for (int i = 1; i <= n; ++i) replaced(i, j) = b(i);
        x(j) = determinant(n, replaced) / det;
    }
}

void bsslresult(int n, int m, const BsslMatrix& v, const BsslVector& x, BsslMatrix& res) {
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= m; ++j) res(i, j) = -kBsslTwoPi * x(j) * v(i, j);
    }
    if (m < n) {
        for (int j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (int i = 1; i <= m; ++i) sum += res(i, j);
            res(n, j) = -sum;
        }
    }
}

void bsslstore(int n, int m, const BsslMatrix& res, BsslMatrix& f, BsslMatrix& g) {
    for (int j = 1; j <= m; ++j) {
        f(n, j) = res(n, j);
        for (int i = n - 1; i >= 1; --i) {
            g(i, j) = -f(i + 1, j);
            f(i, j) = res(i, j) - g(i, j);
        }
    }
}

}  // namespace

void bsslroots(int n, BsslVector& l, const BsslMatrix& m) {
    switch (n) {
        case 1:
            bsslroots1(l, m);
            break;
        case 2:
            bsslroots2(l, m);
            break;
        case 3:
            bsslroots3(l, m);
            break;
        default:
            bsslroots4(l, m);
            break;
    }
}

void bsslsolve(int n, int p, Logical confined, double q, double r, double, double,
               const BsslVector& k, const BsslVector& h, const BsslVector& c, BsslVector& mu,
               BsslMatrix& f, BsslMatrix& g) {
    QvBsslRecord& s = QvBssl;
    for (int i = 1; i <= n; ++i) {
        s.bsslk(i) = k(i);
        s.bsslh(i) = h(i);
        s.bsslc(i) = c(i);
    }
    if (!isTrue(confined)) {
        bsslmatrix(n, s.bsslc, s.bsslh, s.bsslk, s.bsslmat);
        bsslroots(n, s.bssleig, s.bsslmat);
        bsslvectors(n, s.bsslvec, s.bssleig, s.bsslmat);
        bsslnormal(n, p, s.bsslvec, s.bsslnorm, r, mu, s.bssleig, s.bsslrhs, q);
        bsslcramer(n, s.bsslnorm, s.bsslx, s.bsslrhs);
        bsslresult(n, n, s.bsslvec, s.bsslx, s.bsslres);
        bsslstore(n, n, s.bsslres, f, g);
        return;
    }
    if (n == 1) {
        s.bsslratio(1) = 1.0;
        s.bsslweight(1) = 1.0;
        return;
    }
    const int m = n - 1;
    bsslmatrixdt(n, s.bsslc, s.bsslh, s.bsslratio, s.bsslk, s.bsslmat, s.bsslweight);
    bsslroots(m, s.bssleig, s.bsslmat);
    bsslvectors(m, s.bsslvec, s.bssleig, s.bsslmat);
    bsslnormaldt(n, p, s.bsslvec, s.bsslnorm, r, mu, s.bssleig, s.bsslrhs, q, s.bsslweight);
    bsslcramer(m, s.bsslnorm, s.bsslx, s.bsslrhs);
    bsslresult(n, m, s.bsslvec, s.bsslx, s.bsslres);
    bsslstore(n, m, s.bsslres, f, g);
}

}  // namespace zyfon
