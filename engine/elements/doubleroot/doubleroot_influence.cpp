/*
 * Evaluates the potential and discharge of the double-root elements in single precision. A point
 * is mapped to zeta, the series and pole terms are summed there, walls are multiplied by -i, and
 * the chain rule turns the derivative into a discharge. The same function exists twice:
 * elementFunction sums it with the stored coefficients, while drbasis gives one unknown at a time
 * for the equations. The two must agree term by term, or the solved coefficients would not meet
 * their conditions when evaluated.
 */
#include "engine/elements/doubleroot/doubleroot_influence.h"

#include <cmath>

#include "engine/command/linegate.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {

constexpr ComplexF kDrInfluenceI{0.0f, 1.0f};

// The same two kinds get the factor -i in the equation rows, so both places must change together.
bool isWall(int i) {
    const DoubleRootKind kind = drelementkind(i);
    return kind == DoubleRootKind::kLeakyWall || kind == DoubleRootKind::kImpermeableWall;
}

bool isCanal(int i) {
    return drelementkind(i) == DoubleRootKind::kCanal;
}

// The sum of drelementinfluence over the elements of a (kind, layer) group.
ComplexF groupSum(int mode, DoubleRootKind kind, int layer, ComplexF z) {
    ComplexF sum{};
    drforgroup(kind, layer, [&](int i) { sum += drelementinfluence(mode, i, z); });
    return sum;
}

// v^k for k >= 1.
ComplexF power(ComplexF v, int k) {
    ComplexF p = v;
    for (int q = 2; q <= k; ++q) p *= v;
    return p;
}

// dOmega/dzeta (mode 1) or Omega (else) of element i at zeta, before the factor of the walls.
ComplexF elementFunction(int mode, int i, ComplexF zeta) {
    const QvDrRecord& s = QvDr;
    const DoubleRootElement& e = s.element[i];
    const float* c = &s.polynomial[static_cast<std::size_t>(s.polynomialStart[i])];
    int series = e.polynomialOrder;
    ComplexF f{};
    const ComplexF w = 1.0f / zeta;
    if (isCanal(i)) {
        // A canal's last coefficient belongs to the logarithm and is taken out of the series,
        // which may leave the series empty. Example: coefficients 3 and 5 at zeta = 2 give 5
        // ln(2)/(2 pi) + 3/2, about 2.05; for another kind they give 3/2 + 5/4 = 2.75.
        const float last = c[series - 1];
        f += mode == 1 ? last * s.oneOverTwoPi * w : last * s.oneOverTwoPi * std::log(zeta);
        --series;
    }
    if (series > 0) f += mode == 1 ? polyderivinvs(series, c, w) : w * polyvalzs(series, c, w);
    const int m = e.poleOrder;
    for (int j = 1; j <= e.poles; ++j) {
        const ComplexF p = CFDRDL(i, j);
        const ComplexF* b = &s.pole[static_cast<std::size_t>(s.poleStart[i] + (j - 1) * m)];
        std::array<ComplexF, kDoubleRootMaxPoleOrder> image{};
        for (int k = 0; k < m; ++k) image[static_cast<std::size_t>(k)] = std::conj(b[k]);
        const ComplexF v = 1.0f / (zeta - p);
        const ComplexF vi = 1.0f / (zeta - std::conj(p));
        if (mode == 1) {
            f += p * cpolyderivinvs(m, b, v) + std::conj(p) * cpolyderivinvs(m, image.data(), vi);
        } else {
            f += p * v * cpolyvals(m, b, v) + std::conj(p) * vi * cpolyvals(m, image.data(), vi);
        }
    }
    return f;
}

// The discharge from dOmega/dzeta.
ComplexF discharge(int i, ComplexF derivative, ComplexF zeta) {
    const DoubleRootElement& e = QvDr.element[i];
    return -derivative * drdzetadz(zeta, e.ends[0], e.ends[1]);
}

ComplexF zetaOf(int i, ComplexF z) {
    const DoubleRootElement& e = QvDr.element[i];
    return drzeta(z, e.ends[0], e.ends[1]);
}

}  // namespace

// The two roots must not be merged into sqrt(Z^2 - 1), which picks the wrong branch left of the
// element. At Z = -2 the product is -1.73 and zeta = -3.73 R; the merged root would give -0.27 R,
// inside the circle. The ends must differ.
ComplexF drzeta(ComplexF z, ComplexF z1, ComplexF z2) {
    const ComplexF Z = (2.0f * z - z1 - z2) / (z2 - z1);
    return QvDr.radius * (Z + std::sqrt(Z - 1.0f) * std::sqrt(Z + 1.0f));
}

ComplexF drzfromzeta(int i, ComplexF zeta) {
    const DoubleRootElement& e = QvDr.element[i];
    const float r = QvDr.radius;
    const ComplexF Z = 0.5f * (zeta / r + r / zeta);
    return 0.5f * ((e.ends[1] - e.ends[0]) * Z + e.ends[0] + e.ends[1]);
}

ComplexF drdzetadz(ComplexF zeta, ComplexF z1, ComplexF z2) {
    const float r = QvDr.radius;
    return 4.0f * r * zeta * zeta / ((z2 - z1) * (zeta * zeta - r * r));
}

ComplexF CFDRDL(int i, int j) {
    const DoubleRootElement& e = QvDr.element[i];
    if (j > e.poles) {
        luwrite(kErrors, {"ILLEGAL NUMBER OF POLES IN CFDRDL"});
        return {};
    }
    // With one pole the angle below would divide by zero. Otherwise the poles are spread evenly
    // over the upper half circle: 3 poles stand at 0, 90 and 180 degrees.
    if (e.poles == 1) {
        luwrite(kErrors, {"ILLEGAL CALL IN CFDRDL"});
        return {};
    }
    const float angle = QvDr.pi * static_cast<float>(j - 1) / static_cast<float>(e.poles - 1);
    return std::polar(e.poleRadius, angle);
}

ComplexF drelementinfluence(int mode, int i, ComplexF z) {
    const ComplexF zeta = zetaOf(i, z);
    ComplexF f = elementFunction(mode, i, zeta);
    // The factor is constant, so it applies equally to the potential and to the derivative.
    if (isWall(i)) f *= -kDrInfluenceI;
    return mode == 1 ? discharge(i, f, zeta) : f;
}

ComplexF drpotentialgroup(int kind, int layer, ComplexF z) {
    return groupSum(0, drkindof(kind), layer, z);
}

ComplexF drdischargegroup(int kind, int layer, ComplexF z) {
    return groupSum(1, drkindof(kind), layer, z);
}

ComplexF drpotential(int layer, ComplexF z) {
    ComplexF sum{};
    if (QvDr.count == 0) return sum;
    for (const DoubleRootKind kind : kDrKinds) sum += groupSum(0, kind, layer, z);
    return sum;
}

ComplexF drdischarge(int layer, ComplexF z) {
    ComplexF sum{};
    if (QvDr.count == 0) return sum;
    for (const DoubleRootKind kind : kDrKinds) sum += groupSum(1, kind, layer, z);
    return sum;
}

ComplexF drpolypotential(int i, int k, ComplexF zeta) {
    const DoubleRootElement& e = QvDr.element[i];
    if (isCanal(i) && k == e.polynomialOrder) {
        return QvDr.oneOverTwoPi * std::log(zeta);
    }
    return power(1.0f / zeta, k);
}

// Derivative of drpolypotential for the same k; the two must treat a canal's last term alike.
ComplexF drpolyderivative(int i, int k, ComplexF zeta) {
    const DoubleRootElement& e = QvDr.element[i];
    const ComplexF w = 1.0f / zeta;
    if (isCanal(i) && k == e.polynomialOrder) return QvDr.oneOverTwoPi * w;
    return -static_cast<float>(k) * power(w, k + 1);
}

// A unit imaginary coefficient gives i times the pole term and, being conjugated, -i times the
// image term, hence i(a - b). For a pole on the real axis a equals b and this part vanishes.
ComplexF drpolepotential(int part, int k, ComplexF pole, ComplexF zeta) {
    const ComplexF a = pole * power(1.0f / (zeta - pole), k);
    const ComplexF b = std::conj(pole) * power(1.0f / (zeta - std::conj(pole)), k);
    return part == 2 ? kDrInfluenceI * (a - b) : a + b;
}

ComplexF drpolederivative(int part, int k, ComplexF pole, ComplexF zeta) {
    const ComplexF v = 1.0f / (zeta - pole);
    const ComplexF vi = 1.0f / (zeta - std::conj(pole));
    const float kf = static_cast<float>(k);
    const ComplexF a = -kf * pole * power(v, k + 1);
    const ComplexF b = -kf * std::conj(pole) * power(vi, k + 1);
    return part == 2 ? kDrInfluenceI * (a - b) : a + b;
}

// Unknowns run through the polynomial, the first pole (m real), the inner poles (real and
// imaginary in turn for each order) and the last pole (m real). With m = 2 and 3 poles, d = 1 and
// 2 belong to pole 1, d = 3 to 6 to pole 2 and d = 7 and 8 to pole 3; d = 6 gives f = 4, order 2,
// imaginary part. dreqstore reads in this order.
ComplexF drbasis(int mode, int i, int u, ComplexF zeta) {
    const DoubleRootElement& e = QvDr.element[i];
    const int n = e.polynomialOrder;
    const int m = e.poleOrder;
    ComplexF value;
    if (u <= n) {
        value = mode == 1 ? drpolyderivative(i, u, zeta) : drpolypotential(i, u, zeta);
    } else {
        const int d = u - n;
        const int poleUnknowns = 2 * m * (e.poles - 1);
        int pole = 1;
        int order = d;
        int part = 1;
        if (d > poleUnknowns - m) {
            pole = e.poles;
            order = d + m - poleUnknowns;
        } else if (d > m) {
            const int block = (d - m - 1) / (2 * m);
            const int f = d - 2 * m * block - m;
            pole = 2 + block;
            order = (f - 1) / 2 + 1;
            part = f % 2 == 1 ? 1 : 2;
        }
        const ComplexF p = CFDRDL(i, pole);
        value = mode == 1 ? drpolederivative(part, order, p, zeta)
                          : drpolepotential(part, order, p, zeta);
    }
    return mode == 1 ? discharge(i, value, zeta) : value;
}

// Equals the number of columns dreqrow adds only while each element has as many unknowns as
// control points.
int drnunknowns() {
    int n = 0;
    for (int i = 1; i <= QvDr.count; ++i) n += QvDr.element[i].controlPoints;
    return n;
}

}  // namespace zyfon
