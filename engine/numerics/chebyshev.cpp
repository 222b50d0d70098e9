/*
 * Fills coefficient tables in Misc, one column at a time, and evaluates a line element's
 * logarithmic kernel and its derivative from them. chebprepare has to run first for a column,
 * because the evaluators check the column's range but not its ready flag. It gets the power
 * coefficients by recurrence and derives the companion and far-field tables from them. The
 * evaluators then use either the far series alone or polynomial times logarithm plus companion
 * polynomial. chebnearpoly and chebmoments also take other polynomials, as chebfit does.
 */
#include "engine/numerics/chebyshev.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/numerics/misc.h"
#include "engine/numerics/moments.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

bool isColumn(int n) {
    return n >= 1 && n <= kChebColumns;
}

// Keeps the sum inside the table row even when the caller's m did not go through chebprepare.
int farTerms(int m) {
    return std::min(m, kChebFarTerms);
}

}  // namespace

Complex cheblogpoint(Complex Z, double tol) {
    const bool offLine = std::abs(Z.imag()) > tol;
    const bool awayFromEnds = std::abs(Z.real() - 1.0) >= tol && std::abs(Z.real() + 1.0) >= tol;
    if (offLine || awayFromEnds) return Z;
    // Here |Im Z| is at most tol, so the shifted point has an imaginary part of at least 3 tol and
    // always lies above the line.
    return Z + Complex(0.0, 4.0 * tol);
}

bool chebfarfield(Complex Z, double R) {
    return Z.real() * Z.real() + Z.imag() * Z.imag() > R * R;
}

void tpolycoef(double* c, int n) {
    if (n > kChebColumns) {
        DUMPMODELANDSTOP(FixedText<kBridgeMessageLength>(
                             "tschebyshev polynomial order is too large in tpolycoef")
                             .view());
    }
    if (n == 1) {
        c[0] = 1.0;
        return;
    }
    if (n == 2) {
        c[0] = 0.0;
        c[1] = 1.0;
        return;
    }
    // T(k-1) = 2t T(k-2) - T(k-3), starting from T0 and T1.
    std::array<double, kChebColumns + 1> previous{};
    std::array<double, kChebColumns + 1> beforePrevious{};
    beforePrevious[0] = 1.0;
    previous[1] = 1.0;
    for (int k = 3; k <= n; ++k) {
        c[0] = -beforePrevious[0];
        // For k = 3 this gives c = {-1, 0, 2}, which is 2t^2 - 1.
        for (int j = 1; j < k; ++j) c[j] = 2.0 * previous[j - 1] - beforePrevious[j];
        for (int j = 0; j < k; ++j) {
            beforePrevious[j] = previous[j];
            previous[j] = c[j];
        }
    }
}

void chebnearpoly(int n, const double* c, double* q) {
    if (n == 1) {
        q[0] = 0.0;
        return;
    }
    for (int i = 1; i <= n - 1; ++i) {
        double sum = 0.0;
        // Even l - i are skipped because they leave odd powers of t, which integrate to zero over
        // [-1, 1]. For c = {-1, 0, 2} the result is q = {0, 4}.
        const int top = ((n - i) % 2 == 1) ? n : n - 1;  // highest l with l - i odd
        for (int l = top; l >= i + 1; l -= 2) sum += c[l - 1] / static_cast<double>(l - i);
        q[i - 1] = 2.0 * sum;
    }
}

void chebmoments(int n, int m, const double* c, double* f) {
    negatedMoments(n, m, c, f);
}

void chebprepare(int n, int& m) {
    if (m + 1 > kChebFarTerms) {
        const std::string lines[] = {
            "+++THE ORDER OF THE FAR-FIELD EXPANSION OF THE CHEBYCHEV POLYNOMIALS",
            "IS TOO LARGE; IT HAS BEEN REDUCED TO " + format::integer(kChebFarTerms, 6) + "+++"};
        luwrite(kErrors, lines);
        m = kChebFarTerms;
    }
    // The reduction stays local: a caller that keeps its larger n gets 0 from the evaluators.
    int column = n;
    if (n > kChebColumns) {
        const std::string lines[] = {
            "+++THE ORDER OF THE CHEBYCHEV POLYNOMIAL REQUESTED IS TOO HIGH;",
            "IT HAS BEEN REDUCED TO " + format::integer(kChebColumns, 6) + "+++"};
        luwrite(kErrors, lines);
        column = kChebColumns;
    }
    if (column < 1 || Misc.tready[column - 1]) return;
    auto& coef = Misc.tcoef[column - 1];
    tpolycoef(coef.data(), column);
    chebnearpoly(column, coef.data(), Misc.tnear[column - 1].data());
    // The full row is built whatever m is, so a later call with more terms can use the same
    // column.
    chebmoments(column, kChebFarTerms, coef.data(), Misc.tfar[column - 1].data());
    Misc.tready[column - 1] = true;
}

Complex chebvalz(int n, Complex Z) {
    if (!isColumn(n)) return 0.0;
    return polyvalz(n, Misc.tcoef[n - 1].data(), Z);
}

Complex chebomega(int n, Complex Z, double tol, double R, int m) {
    if (!isColumn(n)) return 0.0;
    if (chebfarfield(Z, R)) {
        if (m < 1) return 0.0;
        const Complex w = 1.0 / Z;
        // The series starts at 1/Z, hence the extra factor w. With n = 1, m = 1 and Z = 10 it
        // gives -0.2, against log(9/11) = -0.2007.
        return w * polyvalz(farTerms(m), Misc.tfar[n - 1].data(), w);
    }
    const Complex P = polyvalz(n, Misc.tcoef[n - 1].data(), Z);
    const Complex Q = n > 1 ? polyvalz(n - 1, Misc.tnear[n - 1].data(), Z) : Complex(0.0);
    const Complex Ze = cheblogpoint(Z, tol);
    // Between the end points the ratio is a negative real, so the sign of Im Z decides whether the
    // imaginary part is near +pi or -pi.
    const Complex L = std::log((Ze - 1.0) / (Ze + 1.0));
    return P * L + Q;
}

Complex chebomegaderiv(int n, Complex Z, double tol, double R, int m) {
    if (!isColumn(n)) return 0.0;
    if (chebfarfield(Z, R)) {
        if (m < 1) return 0.0;
        return polyderivinv(farTerms(m), Misc.tfar[n - 1].data(), Z);
    }
    const double* coef = Misc.tcoef[n - 1].data();
    const Complex P = polyvalz(n, coef, Z);
    const Complex dP = polyderivz(n, coef, Z);
    const Complex dQ = n > 1 ? polyderivz(n - 1, Misc.tnear[n - 1].data(), Z) : Complex(0.0);
    const Complex Ze = cheblogpoint(Z, tol);
    const Complex L = std::log((Ze - 1.0) / (Ze + 1.0));
    // Product rule on P * L + Q; only the singular factors use the shifted point, the polynomials
    // stay at Z.
    return dP * L + dQ + P * (1.0 / (Ze - 1.0) - 1.0 / (Ze + 1.0));
}

double chebcoef(int n, int j) {
    if (!isColumn(n) || j < 1 || j > kChebColumns) return 0.0;
    return Misc.tcoef[n - 1][j - 1];
}

double chebnearcoef(int n, int j) {
    if (n < 1 || n > kChebColumns - 1 || j < 1 || j > kChebColumns - 1) return 0.0;
    return Misc.tnear[n - 1][j - 1];
}

// Both indices count from 1: chebfarcoef(1, 1) is -2, minus the integral of 1 over the element.
double chebfarcoef(int n, int j) {
    if (!isColumn(n) || j < 1 || j > kChebFarTerms) return 0.0;
    return Misc.tfar[n - 1][j - 1];
}

}  // namespace zyfon
