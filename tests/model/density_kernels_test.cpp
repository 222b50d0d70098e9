// The closed forms of one data point's radial term: its vertical integrals against quadrature of
// the radial term itself, their horizontal gradients and Laplacian against central differences,
// and the shape of the cubic core.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/model/density_kernels.h"

namespace zyfon::test {
namespace {

// Adaptive Simpson quadrature of f over [a, b] (b may lie below a).
double vqSimpson(const std::function<double(double)>& f, double a, double b, double fa, double fm,
                 double fb, double whole, double tolerance, int depth) {
    const double m = 0.5 * (a + b);
    const double lm = 0.5 * (a + m);
    const double rm = 0.5 * (m + b);
    const double flm = f(lm);
    const double frm = f(rm);
    const double left = (m - a) / 6.0 * (fa + 4.0 * flm + fm);
    const double right = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
    if (depth <= 0 || std::fabs(left + right - whole) <= 15.0 * tolerance) {
        return left + right + (left + right - whole) / 15.0;
    }
    return vqSimpson(f, a, m, fa, flm, fm, left, tolerance / 2.0, depth - 1) +
           vqSimpson(f, m, b, fm, frm, fb, right, tolerance / 2.0, depth - 1);
}

double vqQuadrature(const std::function<double(double)>& f, double a, double b) {
    const double fa = f(a);
    const double fb = f(b);
    const double fm = f(0.5 * (a + b));
    return vqSimpson(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), 1e-13, 40);
}

struct KernelCase {
    std::string name;
    VqForm form;
    VqOffset offset;
};

// HSCALE 1.5 and DELTA 2 in both forms; the cubic offsets put the vertical segment outside the
// core, wholly inside it, and across its boundary upwards and downwards.
const VqForm kLinearForm{.linear = true, .h2 = 2.25, .d = 2.0, .d2 = 4.0};
const VqForm kCubicForm{.linear = false, .h2 = 2.25, .d = 2.0, .d2 = 4.0};

std::vector<KernelCase> kernelCases() {
    return {
        {"linear up", kLinearForm, {1.2, -0.7, 3.4}},
        {"linear down", kLinearForm, {-0.4, 0.9, -2.1}},
        {"cubic outer", kCubicForm, {2.5, 1.0, 1.7}},
        {"cubic inner up", kCubicForm, {0.3, 0.2, 1.2}},
        {"cubic inner down", kCubicForm, {-0.3, 0.2, -1.5}},
        {"cubic split up", kCubicForm, {0.5, 0.4, 3.0}},
        {"cubic split down", kCubicForm, {0.5, -0.4, -2.5}},
    };
}

double vqRelError(double value, double expected) {
    return std::fabs(value - expected) / std::max(1.0, std::fabs(expected));
}

// Quadrature is exact to about 1e-12 here; the closed forms are double precision throughout.
constexpr double kVqQuadratureTol = 1e-9;

TEST(DensityKernels, IntegralsMatchQuadratureOfTheRadialTerm) {
    for (const KernelCase& c : kernelCases()) {
        auto phi = [&](double s) { return vqkernelbasis(c.form, {c.offset.dx, c.offset.dy, s}); };
        const double Z = c.offset.dz;
        const double g = vqQuadrature(phi, 0.0, Z);
        // F(Z) = integral of G = integral from 0 to Z of (Z - s) phi(s).
        const double f = vqQuadrature([&](double s) { return (Z - s) * phi(s); }, 0.0, Z);
        EXPECT_LT(vqRelError(vqkernelsingle(c.form, c.offset), g), kVqQuadratureTol)
            << c.name << ": G " << vqkernelsingle(c.form, c.offset) << " vs " << g;
        EXPECT_LT(vqRelError(vqkerneldouble(c.form, c.offset), f), kVqQuadratureTol)
            << c.name << ": F " << vqkerneldouble(c.form, c.offset) << " vs " << f;
    }
}

// Central differences with step h have an error of order h^2 times the third derivative.
constexpr double kVqStep = 1e-4;
constexpr double kVqDifferenceTol = 1e-6;

TEST(DensityKernels, GradientFactorsMatchCentralDifferences) {
    for (const KernelCase& c : kernelCases()) {
        for (int axis = 0; axis < 2; ++axis) {
            auto shifted = [&](double by) {
                VqOffset o = c.offset;
                (axis == 0 ? o.dx : o.dy) += by;
                return o;
            };
            const double along = axis == 0 ? c.offset.dx : c.offset.dy;
            const double dG = (vqkernelsingle(c.form, shifted(kVqStep)) -
                               vqkernelsingle(c.form, shifted(-kVqStep))) /
                              (2.0 * kVqStep);
            const double dF = (vqkerneldouble(c.form, shifted(kVqStep)) -
                               vqkerneldouble(c.form, shifted(-kVqStep))) /
                              (2.0 * kVqStep);
            EXPECT_LT(vqRelError(along * vqkernelgradsingle(c.form, c.offset), dG),
                      kVqDifferenceTol)
                << c.name << " axis " << axis << ": dG "
                << along * vqkernelgradsingle(c.form, c.offset) << " vs " << dG;
            EXPECT_LT(vqRelError(along * vqkernelgraddouble(c.form, c.offset), dF),
                      kVqDifferenceTol)
                << c.name << " axis " << axis << ": dF "
                << along * vqkernelgraddouble(c.form, c.offset) << " vs " << dF;
        }
    }
}

TEST(DensityKernels, LaplacianMatchesSecondDifferences) {
    constexpr double h = 1e-3;
    for (const KernelCase& c : kernelCases()) {
        auto F = [&](double ddx, double ddy) {
            return vqkerneldouble(c.form, {c.offset.dx + ddx, c.offset.dy + ddy, c.offset.dz});
        };
        const double numeric = (F(h, 0) + F(-h, 0) + F(0, h) + F(0, -h) - 4.0 * F(0, 0)) / (h * h);
        EXPECT_LT(vqRelError(vqkernellapdouble(c.form, c.offset), numeric), 1e-5)
            << c.name << ": " << vqkernellapdouble(c.form, c.offset) << " vs " << numeric;
    }
}

TEST(DensityKernels, CubicCoreJoinsTheDistanceWithValueAndSlope) {
    const VqForm& f = kCubicForm;
    // On the core's boundary r = d = 2 (horizontal distance 0.8 scaled by 1.5 is 1.2,
    // vertical 1.6).
    const VqOffset onBoundary{0.8, 0.0, 1.6};
    EXPECT_NEAR(vqkernelbasis(f, onBoundary), f.d, 1e-12);
    constexpr double h = 1e-6;
    auto along = [&](double dz) { return vqkernelbasis(f, {0.8, 0.0, 1.6 + dz}); };
    const double inside = (along(0.0) - along(-h)) / h;
    const double outside = (along(h) - along(0.0)) / h;
    EXPECT_NEAR(inside, outside, 1e-5) << "the slope jumps at r = d";
    // At the centre only the clamp a >= 1e-5 separates phi from d/3.
    EXPECT_NEAR(vqkernelbasis(f, {0.0, 0.0, 0.0}), f.d / 3.0, 1e-5);
    // The linear form on the point's own vertical uses a = d2.
    EXPECT_NEAR(vqkernelbasis(kLinearForm, {0.0, 0.0, 0.0}), kLinearForm.d, 1e-12);
}

}  // namespace
}  // namespace zyfon::test
