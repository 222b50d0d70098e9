#include "engine/model/density_crossing.h"

#include <algorithm>
#include <cmath>

#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/evaluation.h"
#include "engine/numerics/newton.h"

namespace zyfon {
namespace {

// Qn = nx Qx + ny Qy of the layer's discharge W = Qx - i Qy.
double vqnormal(Complex w, double nx, double ny) {
    return nx * w.real() - ny * w.imag();
}

// One side of the boundary: base, thickness and the normal discharge.
struct VqSide {
    double base, thickness, qn;
    // Normal discharge below z.
    double below(double z) const { return z > base ? qn * (z - base) / thickness : 0.0; }
};

}  // namespace

void vqcrosselev(int layer, double xIn, double yIn, double zIn, double xOut, double yOut,
                 double& zOut, double& nx, double& ny, double, double, double bIn, double tIn,
                 double bOut, double tOut, Logical& turned, Logical& lost) {
    const double accuracy = QvVq.accuracy;
    const int maxit = QvVq.maxit;
    const Complex in(xIn, yIn);
    const Complex out(xOut, yOut);
    const double hIn = tIn - bIn;
    const double hOut = tOut - bOut;
    // 1. The normal points along the flow on the in side.
    const Complex wIn = mndischarge(layer, in);
    const Complex wOut = mndischarge(layer, out);
    double v = vqnormal(wIn, nx, ny) / hIn;
    if (v < 0.0) {
        nx = -nx;
        ny = -ny;
        v = -v;
    }
    const double qIn = vqnormal(wIn, nx, ny) / hIn;
    const double qOut = vqnormal(wOut, nx, ny) / hOut;
    // 2. The normal discharges from the single-precision evaluation.
    const VqSide sideIn{bIn, hIn, vqnormal(Complex(mndischargesp(layer, ComplexF(in))), nx, ny)};
    const VqSide sideOut{bOut, hOut,
                         vqnormal(Complex(mndischargesp(layer, ComplexF(out))), nx, ny)};
    // 3, 4. The target and on which side of z_in the streamline leaves.
    const double target = sideIn.below(zIn);
    double d = target - sideOut.below(zIn);
    const bool below = d < 1.0e-4 * sideIn.qn;
    if (d == 0.0) {
        if (std::fabs(zIn - tIn) < accuracy) {
            d = sideIn.below(zIn - accuracy) - sideOut.below(zIn - accuracy);
        } else if (std::fabs(zIn - bIn) < accuracy) {
            d = sideIn.below(zIn + accuracy) - sideOut.below(zIn + accuracy);
        }
    }
    // 5, 6. Bracket and start.
    turned = kFalse;
    lost = kFalse;
    const bool up = d >= 0.0;
    double lo = 0.0, hi = 0.0, z0 = 0.0;
    if (!up) {
        hi = std::min(zIn, tOut);
        lo = bOut;
        z0 = hi - accuracy;
        if (z0 < bOut && vqsamesign(qOut, v)) {
            zOut = bOut;
            return;
        }
    } else {
        lo = std::max(zIn, bOut);
        hi = tOut;
        z0 = lo + accuracy;
        if (tOut <= z0) {
            if (!below) {
                lost = kTrue;
                return;
            }
            if (vqsamesign(qOut, v)) {
                zOut = tOut;
                return;
            }
        }
    }
    // 7, 8. Away from a reversal of the out side's normal discharge.
    const double c0 = sideOut.qn * (z0 - bOut) / hOut;
    const bool reversed = bOut <= zIn && !vqsamesign(qOut, v);
    bool failed = false;
    if (c0 < 0.0 || reversed) {
        const double root =
            newtonraphson([&](double) { return qOut; }, bOut, tOut, accuracy, z0, 0, maxit, failed);
        if (!failed)
            z0 = up ? std::max(z0, root + 10.0 * accuracy) : std::min(z0, root - 10.0 * accuracy);
    }
    // 9. The streamline on the out side.
    zOut = newtonraphson([&](double z) { return target - sideOut.below(z); }, lo, hi, accuracy, z0,
                         0, maxit, failed);
    if (!failed && vqsamesign(qOut, v)) return;
    // 10. Back on the in side.
    if (up) {
        hi = tIn;
        lo = zIn;
    } else {
        hi = zIn;
        lo = bIn;
    }
    const double root =
        newtonraphson([&](double) { return qIn; }, lo, hi, accuracy, z0, 0, maxit, failed);
    if (failed) {
        lost = kTrue;
        return;
    }
    z0 = 2.0 * root - zIn;
    (up ? lo : hi) = root;
    zOut = newtonraphson([&](double z) { return target - sideIn.below(z); }, lo, hi, accuracy, z0,
                         0, maxit, failed);
    (failed ? lost : turned) = kTrue;
}

void vqcrossstream(int layer, float xIn, float yIn, float zIn, float xOut, float yOut, float& zOut,
                   float nx, float ny, float bIn, float bOut, float hIn, float hOut, float kappaIn,
                   float kappaOut, Logical& turned, Logical& lost) {
    double normalX = nx;
    double normalY = ny;
    double z = zOut;
    vqcrosselev(layer, xIn, yIn, zIn, xOut, yOut, z, normalX, normalY, kappaIn, kappaOut, bIn,
                bIn + hIn, bOut, bOut + hOut, turned, lost);
    zOut = static_cast<float>(z);
}

void vqstreamlinejump(int layer, float x, float y, float zIn, float& zOut, float nx, float ny,
                      float bIn, float bOut, float hIn, float hOut, float kappaIn, float kappaOut,
                      Logical& turned, Logical& lost) {
    vqcrossstream(layer, x, y, zIn, x, y, zOut, nx, ny, bIn, bOut, hIn, hOut, kappaIn, kappaOut,
                  turned, lost);
}

}  // namespace zyfon
