/*
 * Evaluates the complex potential and discharge of the doublets from coefficients held in QvDb,
 * whose slots run from 1 to count. Once the Chebyshev columns are prepared, dbexpansions condenses
 * each element's strengths into near-field and far-field coefficients, and the element functions
 * read only those. A changed strength therefore shows in the element and layer sums only after
 * dbexpansions has run again. The single-term basis functions do not use the expansions.
 */
#include "engine/elements/doublet/doublet_influence.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/evaluation.h"
#include "engine/model/inhomogeneity.h"
#include "engine/numerics/chebyshev.h"
#include "engine/numerics/misc.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

// -i/(2 pi)
const Complex kDoubletFactor{0.0, -1.0 / (2.0 * std::numbers::pi)};

// The two ends must differ, since the map divides by z2 - z1. With ends 0 and 4, the point 3 maps
// to (6 - 4) / 4 = 0.5.
Complex localOf(int i, Complex z) {
    return zlocal(z, QvDb.ends[i][0], QvDb.ends[i][1]);
}

bool farField(Complex Z) {
    return chebfarfield(Z, QvDb.farDistance);
}

// The far-field terms summed: at most the stored coefficients.
int storedTerms(Complex Z) {
    // dbnterms is limited by the Chebyshev table, not by the length of an element's far array, so
    // the second limit is needed before summing.
    return std::min(dbnterms(Z), kDoubletFarTerms);
}

}  // namespace

int dbnterms(Complex Z) {
    const double r2 = std::norm(Z);
    // With R = 2, 200 terms and |Z| = 4 the ratio is (1 - 4) / (1 - 16) = 0.2, which gives 40
    // terms plus the minimum.
    const double R2 = QvDb.farDistance * QvDb.farDistance;
    // The ratio lies below 1 beyond the far-field radius. The count is clamped to the tabulated
    // terms, which are all the kernels ever sum, so that no setting overflows it.
    const double count = r2 > R2 ? (1.0 - R2) / (1.0 - r2) * QvDb.terms + QvDb.minTerms
                                 : static_cast<double>(QvDb.minTerms);
    return static_cast<int>(std::clamp(count, 0.0, static_cast<double>(kChebFarTerms)));
}

Complex dbpotentialbasis(int i, int q, Complex z) {
    const Complex Z = localOf(i, z);
    return chebomega(q, Z, QvDb.tolerance, QvDb.farDistance, dbnterms(Z)) * kDoubletFactor;
}

Complex dbdischargebasis(int i, int q, Complex z) {
    const Complex Z = localOf(i, z);
    const Complex dF = chebomegaderiv(q, Z, QvDb.tolerance, QvDb.farDistance, dbnterms(Z));
    const Complex d = QvDb.ends[i][1] - QvDb.ends[i][0];
    // Same factor as in dbelementdischarge: the chain rule gives dZ/dz = 2/d, and 2 times 1/(2 pi)
    // leaves 1/pi.
    return -dF * Complex(0.0, -1.0 / std::numbers::pi) / d;
}

double dbbasis(int i, int q, Complex z) {
    return chebvalz(q, localOf(i, z)).real();
}

double dbelementpotential(int i, Complex z) {
    double jump = 0.0;
    for (int q = 1; q <= QvDb.order[i]; ++q) jump += QvDb.strength[i][q - 1] * dbbasis(i, q, z);
    return jump;
}

Complex dbelementomega(int i, Complex z) {
    const QvDbRecord& s = QvDb;
    const Complex Z = localOf(i, z);
    if (farField(Z)) {
        // The far series runs in powers of 1/Z, and the extra factor w makes it vanish at
        // infinity.
        const Complex w = 1.0 / Z;
        return w * polyvalz(storedTerms(Z), s.far[i].data(), w) * kDoubletFactor;
    }
    const int n = s.order[i];
    const Complex p = polyvalz(n, s.nearPoly[i].data(), Z);
    // The companion polynomial has one coefficient fewer than P, so an element of order 1 has
    // none.
    const Complex q = n > 1 ? polyvalz(n - 1, s.companion[i].data(), Z) : Complex();
    // Only the logarithm uses the adjusted point, because it is singular at the ends Z = -1 and Z
    // = 1; the polynomials keep Z itself.
    const Complex Ze = cheblogpoint(Z, QvDb.tolerance);
    return (p * std::log((Ze - 1.0) / (Ze + 1.0)) + q) * kDoubletFactor;
}

Complex dbelementdischarge(int i, Complex z) {
    const QvDbRecord& s = QvDb;
    const Complex Z = localOf(i, z);
    Complex derivative;
    if (farField(Z)) {
        derivative = polyderivinv(storedTerms(Z), s.far[i].data(), Z);
    } else {
        const int n = s.order[i];
        const Complex p = polyvalz(n, s.nearPoly[i].data(), Z);
        const Complex dp = polyderivz(n, s.nearPoly[i].data(), Z);
        const Complex dq = n > 1 ? polyderivz(n - 1, s.companion[i].data(), Z) : Complex();
        const Complex Ze = cheblogpoint(Z, QvDb.tolerance);
        // Product rule on P times the logarithm, plus Q'. The two fractions are the derivative of
        // log((Z - 1)/(Z + 1)), and they need the adjusted point as well because they have poles
        // at the ends.
        derivative =
            dp * std::log((Ze - 1.0) / (Ze + 1.0)) + p * (1.0 / (Ze - 1.0) - 1.0 / (Ze + 1.0)) + dq;
    }
    const Complex d = s.ends[i][1] - s.ends[i][0];
    return -(2.0 / d) * kDoubletFactor * derivative;
}

Complex dbpotential(int layer, Complex z) {
    Complex sum;
    for (int i = 1; i <= QvDb.count; ++i) {
        if (QvDb.layer[i] == layer) sum += dbelementomega(i, z);
    }
    return sum;
}

Complex dbdischarge(int layer, Complex z) {
    Complex sum;
    for (int i = 1; i <= QvDb.count; ++i) {
        if (QvDb.layer[i] == layer) sum += dbelementdischarge(i, z);
    }
    return sum;
}

double dbctrlpotential(int layer, int i, Complex z) {
    // The element's own share is taken out of the total, so its current strengths do not feed back
    // into the value from which they are determined.
    return (mnpotential(layer, z) - dbelementomega(i, z)).real() -
           aqpotentiallayer(layer, z).real() + QvDb.leftConstant[i] - 0.5 * QvDb.constantJump[i];
}

double dbctrlpotentiallayer(int layer, int i, Complex z) {
    return mnpotentiallayer(layer, z).real() - aqpotentiallayer(layer, z).real() +
           QvDb.leftConstant[i] - 0.5 * QvDb.constantJump[i];
}

void dbexpansions() {
    QvDbRecord& s = QvDb;
    for (int i = 1; i <= s.count; ++i) {
        const int n = s.order[i];
        const auto& a = s.strength[i];
        for (int k = 1; k <= n; ++k) {
            double p = 0.0;
            // T(q-1) has degree q - 1, so terms with q below k add nothing to power k - 1.
            // Strengths 1, 2, 3 give 1 + 2X + 3(2X^2 - 1), stored as -2, 2, 6.
            for (int q = k; q <= n; ++q) p += a[q - 1] * chebcoef(q, k);
            s.nearPoly[i][k - 1] = p;
        }
        for (int k = 1; k <= n - 1; ++k) {
            double c = 0.0;
            for (int q = k; q <= n; ++q) c += a[q - 1] * chebnearcoef(q, k);
            s.companion[i][k - 1] = c;
        }
        // Filled to full length whatever QvDb.terms is, because the number summed is chosen at
        // evaluation; raising the setting then needs no rebuild.
        for (int k = 1; k <= kDoubletFarTerms; ++k) {
            double f = 0.0;
            for (int q = 1; q <= n; ++q) f += a[q - 1] * chebfarcoef(q, k);
            s.far[i][k - 1] = f;
        }
    }
}

// Must run before dbexpansions, which takes its coefficients from these columns.
void dbpreparecolumns() {
    for (int i = 1; i <= QvDb.count; ++i) {
        for (int q = 1; q <= QvDb.order[i]; ++q) {
            int m = kDoubletFarTerms;
            chebprepare(q, m);
        }
    }
}

// Orders 2 and 3 give 5 unknowns; an empty table gives 0.
int dbnunknowns() {
    int n = 0;
    for (int i = 1; i <= QvDb.count; ++i) n += QvDb.order[i];
    return n;
}

}  // namespace zyfon
