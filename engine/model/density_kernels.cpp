/*
 * Evaluates one data point's radial term and its closed-form integrals over elevation, with their
 * horizontal derivatives. The integral functions first build a VqCase, which tells where the
 * segment from the data point to the evaluation elevation lies relative to the cubic core. They
 * pass it with matching outer and core formulas to vqsinglepiece or vqdoublepiece, which pick one
 * or join both. Nothing is kept between calls.
 */
#include "engine/model/density_kernels.h"

#include <algorithm>
#include <cmath>

namespace zyfon {
namespace {

constexpr double kVqMinDist2 = 1.0e-5;

// The functions of u at one elevation.
struct VqAt {
    double Z, u, S, A;
};

VqAt vqatelevation(double rho, double Z) {
    // asinh replaces ln(u + S), whose sum cancels towards zero for a large negative u.
    const double u = Z / rho;
    return {Z, u, std::sqrt(1.0 + u * u), std::asinh(u)};
}

// One point's case and the values every formula shares.
struct VqCase {
    enum Kind { kOuter, kInner, kSplit } kind;
    double a, rho, kappa;
    VqAt at;      // at the point's own Z
    VqAt onCore;  // at t, where the segment leaves the core (split case)
};

VqCase vqcaseof(const VqForm& form, const VqOffset& offset) {
    VqCase c{};
    c.a = vqkerneldist2(form, offset.dx, offset.dy);
    c.rho = std::sqrt(c.a);
    // Away from the clamp, kappa a is the horizontal part h2 (dx^2 + dy^2) of a, the factor of the
    // second derivative in the Laplacian.
    c.kappa = form.linear ? 1.0 - form.d2 / c.a : 1.0;
    const double Z = offset.dz;
    c.at = vqatelevation(c.rho, Z);
    // In the cubic form with d = 5 and a = 9, Z = 2 gives 13 <= 25, inner; Z = -6 gives 45, split,
    // with t = 4 taken as -4. Testing d == 0 here keeps the core formulas, which divide by d, from
    // being reached.
    if (form.linear || form.d == 0.0 || (c.a + Z * Z > form.d2 && c.a > form.d2)) {
        c.kind = VqCase::kOuter;
    } else if (c.a + Z * Z <= form.d2) {
        c.kind = VqCase::kInner;
    } else {
        c.kind = VqCase::kSplit;
        const double t = std::sqrt(form.d2 - c.a);
        c.onCore = vqatelevation(c.rho, Z < 0.0 ? -t : t);
    }
    return c;
}

// --- Outer forms (phi = r) ---
double vqR1(const VqCase& c, const VqAt& v) {
    return 0.5 * c.a * (v.A + v.u * v.S);
}
double vqR2(const VqCase& c, const VqAt& v) {
    // The 2/3 offsets the -2/3 left at u = 0, so the integral is zero at the data point's
    // elevation. The constants in the other double integrals serve the same end.
    return 0.5 * c.rho * c.a * ((v.u * v.u - 2.0) * v.S / 3.0 + v.u * v.A + 2.0 / 3.0);
}
double vqgR1(const VqForm& f, const VqCase&, const VqAt& v) {
    return f.h2 * v.A;
}
double vqgR2(const VqForm& f, const VqCase& c, const VqAt& v) {
    return f.h2 * c.rho * (v.u * v.A - v.S + 1.0);
}
// Needs no kappa: it is used only for the jump at t, and a split arises only in the cubic form,
// where kappa is 1.
double vqLR1(const VqForm& f, const VqCase&, const VqAt& v) {
    return f.h2 * (2.0 * v.A - v.u / v.S);
}
double vqLR2(const VqForm& f, const VqCase& c, const VqAt& v) {
    return f.h2 * c.rho * (2.0 * (v.u * v.A - v.S) + 2.0 - c.kappa * (v.S - 1.0));
}

// --- Core forms (cubic) ---
double vqC1(const VqForm& f, const VqCase& c, const VqAt& v) {
    const double Z = v.Z;
    // The first part integrates r^2/d + d/3, the second -r^3/(3 d2).
    return Z * (Z * Z / 3.0 + c.a + f.d2 / 3.0) / f.d -
           c.a * c.a * (v.A + v.u * (2.0 * v.u * v.u + 5.0) * v.S / 3.0) / (8.0 * f.d2);
}
double vqC2(const VqForm& f, const VqCase& c, const VqAt& v) {
    const double Z = v.Z;
    const double u2 = v.u * v.u;
    const double rho5 = c.a * c.a * c.rho;
    return Z * Z * (Z * Z / 12.0 + c.a / 2.0 + f.d2 / 6.0) / f.d -
           rho5 * ((0.4 * u2 * u2 + 1.8 * u2 - 1.6) * v.S / 3.0 + v.u * v.A + 8.0 / 15.0) /
               (8.0 * f.d2);
}
double vqgC1(const VqForm& f, const VqCase& c, const VqAt& v) {
    return f.h2 * (2.0 * v.Z / f.d - c.a * (v.u * v.S + v.A) / (2.0 * f.d2));
}
double vqgC2(const VqForm& f, const VqCase& c, const VqAt& v) {
    const double rho3 = c.a * c.rho;
    return f.h2 * (v.Z * v.Z / f.d -
                   rho3 * ((4.0 / 3.0) * ((v.u * v.u - 2.0) * v.S + 3.0 * v.u * v.A) + 8.0 / 3.0) /
                       (8.0 * f.d2));
}
double vqLC1(const VqForm& f, const VqCase& c, const VqAt& v) {
    return f.h2 * (c.a * (-(v.u * v.S) - 2.0 * v.A) / f.d2 + 4.0 * v.Z / f.d);
}
double vqLC2(const VqForm& f, const VqCase& c, const VqAt& v) {
    return -f.h2 * (c.a * c.rho * ((v.u * v.u - 5.0) * v.S + 5.0 + 6.0 * v.u * v.A) / (3.0 * f.d2) -
                    2.0 * v.Z * v.Z / f.d);
}

using VqPiece = double (*)(const VqForm&, const VqCase&, const VqAt&);

// A single integral: the outer form, the core form, or the core up to t and the outer part beyond.
double vqsinglepiece(const VqForm& f, const VqCase& c, VqPiece outer, VqPiece core) {
    switch (c.kind) {
        case VqCase::kOuter:
            return outer(f, c, c.at);
        case VqCase::kInner:
            return core(f, c, c.at);
        case VqCase::kSplit:
            break;
    }
    // t has the sign of Z, so the difference of the outer values covers just the stretch from t to
    // Z, below the data point too.
    return core(f, c, c.onCore) + outer(f, c, c.at) - outer(f, c, c.onCore);
}

// A double integral: as vqsinglepiece, with the single integral's jump at t carried on to Z.
double vqdoublepiece(const VqForm& f, const VqCase& c, VqPiece outer, VqPiece core, VqPiece outer1,
                     VqPiece core1) {
    if (c.kind != VqCase::kSplit) return vqsinglepiece(f, c, outer, core);
    // Beyond t the single integral is outer1 plus the constant core1(t) - outer1(t). Integrated up
    // to Z, that constant gives this product; without it the slope would no longer match the
    // single integral.
    return vqsinglepiece(f, c, outer, core) +
           (core1(f, c, c.onCore) - outer1(f, c, c.onCore)) * (c.at.Z - c.onCore.Z);
}

double vqR1piece(const VqForm&, const VqCase& c, const VqAt& v) {
    return vqR1(c, v);
}
double vqR2piece(const VqForm&, const VqCase& c, const VqAt& v) {
    return vqR2(c, v);
}

}  // namespace

double vqkerneldist2(const VqForm& form, double dx, double dy) {
    double s2 = form.h2 * (dx * dx + dy * dy);
    if (form.linear) s2 += form.d2;
    return std::max(s2, kVqMinDist2);
}

double vqkernelbasis(const VqForm& form, const VqOffset& offset) {
    const double r2 = vqkerneldist2(form, offset.dx, offset.dy) + offset.dz * offset.dz;
    const double r = std::sqrt(r2);
    // With d = 0 the clamp keeps r2 above d2, so the divisions below are not reached.
    if (form.linear || r2 > form.d2) return r;
    // At r = d this is -d/3 + d + d/3 = d.
    return -r * r2 / (3.0 * form.d2) + r2 / form.d + form.d / 3.0;
}

double vqkernelsingle(const VqForm& form, const VqOffset& offset) {
    return vqsinglepiece(form, vqcaseof(form, offset), vqR1piece, vqC1);
}

double vqkerneldouble(const VqForm& form, const VqOffset& offset) {
    return vqdoublepiece(form, vqcaseof(form, offset), vqR2piece, vqC2, vqR1piece, vqC1);
}

double vqkernelgradsingle(const VqForm& form, const VqOffset& offset) {
    return vqsinglepiece(form, vqcaseof(form, offset), vqgR1, vqgC1);
}

double vqkernelgraddouble(const VqForm& form, const VqOffset& offset) {
    return vqdoublepiece(form, vqcaseof(form, offset), vqgR2, vqgC2, vqgR1, vqgC1);
}

double vqkernellapdouble(const VqForm& form, const VqOffset& offset) {
    return vqdoublepiece(form, vqcaseof(form, offset), vqLR2, vqLC2, vqLR1, vqLC1);
}

}  // namespace zyfon
