// Wells against closed forms: the logarithmic point sink, the Theis solution with the exponential
// integral, discharges as numerical gradients of the potential, and the per-layer sums.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/elements/well/well_influence.h"
#include "engine/elements/well/well_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon {
namespace {

using test::near;

class WellInfluence : public test::ElementTest {
  protected:
    static int store(WellKind kind, int layer, Complex z, float radius, float value,
                     int nlayers = 1) {
        WellInput in;
        in.kind = kind;
        in.layer = layer;
        in.nlayers = nlayers;
        in.z = ComplexF(z);
        in.radius = radius;
        in.value = value;
        return wlstore(in).slot;
    }

    // A transient well with the given S/(4kH), whatever the aquifer would give.
    static int storeTransient(Complex z, float radius, float q, float t0, double storageFactor,
                              double storage = 0.0, int layer = 1) {
        WellInput in;
        in.kind = WellKind::kTransient;
        in.layer = layer;
        in.z = ComplexF(z);
        in.radius = radius;
        in.value = q;
        in.startTime = t0;
        in.storage = storage;
        const int slot = wlstore(in).slot;
        QvWl.s4t[slot] = storageFactor;
        return slot;
    }

    // The unit Theis potential and discharge at model time t.
    static float theisPhi(ComplexF z, int slot, double t) {
        tmsettime(t);
        return wltheispotential(z, slot);
    }
    static ComplexF theisW(ComplexF z, int slot, double t) {
        tmsettime(t);
        return wltheisdischarge(z, slot);
    }
};

// E1 by the standard library: Ei(-u) = -E1(u).
double exactE1(double u) {
    return -std::expint(-u);
}

TEST_F(WellInfluence, SteadyUnitWellIsTheLogarithmicSink) {
    const Complex zw(100.0, -50.0);
    const float rw = 0.3f;
    const int slot = store(WellKind::kGiven, 1, zw, rw, 1.0f);
    // Phi = ln(r/rw)/2pi, Psi = arg(dz)/2pi, W = -(1/2pi)/dz, dz from the single-precision
    // point the well sees.
    for (const Complex offset : {Complex(10.0, 0.0), Complex(0.0, 3.0), Complex(-7.0, 2.0),
                                 Complex(-2.0, -5.0), Complex(250.0, 40.0), Complex(0.31, 0.0)}) {
        const Complex z = test::single(zw + offset);
        const Complex dz = z - zw;
        const Complex omega(wlpotentialunit(ComplexF(z), slot));
        const Complex expected = std::log(dz / static_cast<double>(rw)) / (2.0 * std::numbers::pi);
        EXPECT_TRUE(near("Omega" + test::at(z), omega, expected, 2e-6));
        const Complex w(wldischargeunit(ComplexF(z), QvWl.zw[slot], rw));
        EXPECT_TRUE(near("W" + test::at(z), w, -1.0 / (2.0 * std::numbers::pi * dz), 2e-6));
    }
    // The oracle of a unit well at 10 from a 0.3 m well.
    EXPECT_TRUE(
        near("Phi at r = 10", wlpotentialunit(ComplexF(zw + 10.0), slot).real(), 0.558086, 1e-6));
}

TEST_F(WellInfluence, InsideAndOnTheRadius) {
    const ComplexF zw(5.0f, 5.0f);
    const float rw = 0.5f;
    const int slot = store(WellKind::kGiven, 1, Complex(zw), rw, 1.0f);
    // Inside or on the radius the potential is 0; strictly inside the discharge is 0; on the
    // radius the discharge is that of the sink.
    const ComplexF onRadius = zw + ComplexF(rw, 0.0f);
    EXPECT_EQ(wlpotentialunit(onRadius, slot), ComplexF());
    EXPECT_EQ(wlpotentialunit(zw, slot), ComplexF());
    EXPECT_EQ(wlpotentialunit(zw + ComplexF(0.2f, 0.1f), slot), ComplexF());
    EXPECT_EQ(wldischargeunit(zw + ComplexF(0.2f, 0.1f), zw, rw), ComplexF());
    EXPECT_TRUE(near("W on the radius", Complex(wldischargeunit(onRadius, zw, rw)),
                     -1.0 / (2.0 * std::numbers::pi * rw), 1e-6));
}

TEST_F(WellInfluence, SteadyDischargeIsMinusTheDerivativeOfThePotential) {
    store(WellKind::kGiven, 1, {0.0, 0.0}, 0.3f, 250.0f);
    store(WellKind::kGiven, 1, {40.0, 10.0}, 0.2f, -80.0f);
    store(WellKind::kHead, 1, {-30.0, 25.0}, 0.3f, 10.0f);
    QvWl.qw[3] = 120.0f;  // as a solution would store it
    const auto omegaAll = [](Complex z) {
        return Complex(wlpotentiallayer(1, ComplexF(z))) + Complex(wlpotential(1, ComplexF(z)));
    };
    // Points off the wells and away from the branch cuts (rays towards -x from each well).
    for (const Complex z :
         {Complex(12.0, 7.0), Complex(55.0, -20.0), Complex(-10.0, -15.0), Complex(20.0, 40.0)}) {
        const Complex w =
            Complex(wldischargelayer(1, ComplexF(z))) + Complex(wldischarge(1, ComplexF(z)));
        const double h = 0.05;
        const auto phi = [&](Complex p) { return omegaAll(p).real(); };
        const auto psi = [&](Complex p) { return omegaAll(p).imag(); };
        EXPECT_TRUE(
            near("W = -grad Phi" + test::at(z), w, test::gradientDischarge(phi, z, h), 1e-3, 0.1));
        // Harmonic: dOmega/dz = dOmega/dx, so W = -(dPhi/dx + i dPsi/dx).
        const Complex fromPsi(-test::derivative(phi, z, 1.0, h), -test::derivative(psi, z, 1.0, h));
        EXPECT_TRUE(near("W = -dOmega/dz" + test::at(z), w, fromPsi, 1e-3, 0.1));
    }
}

TEST_F(WellInfluence, ExponentialIntegralWithinItsApproximationError) {
    // 5.1.53 has an absolute error below 2e-7 on u <= 1; 5.1.56 a relative one below 5e-5.
    struct Case {
        double u;
        double tolerance;
        double scale;
    };
    for (const Case c : {Case{1e-8, 2e-7, 1.0}, Case{0.0125, 2e-7, 1.0}, Case{0.3, 2e-7, 1.0},
                         Case{1.0, 2e-7, 1.0}, Case{1.5, 5e-5, 0.0}, Case{4.0, 5e-5, 0.0},
                         Case{20.0, 5e-5, 0.0}, Case{49.9, 5e-5, 0.0}}) {
        double u = c.u;
        EXPECT_TRUE(near("E1(" + std::to_string(c.u) + ")", wlexpint(u), exactE1(c.u), c.tolerance,
                         c.scale));
    }
    double u = 0.0125;
    EXPECT_TRUE(near("E1(0.0125)", wlexpint(u), 3.81727, 2e-6));
    double beyond = 50.5;
    EXPECT_EQ(wlexpint(beyond), 0.0);
    double zero = 0.0;
    EXPECT_TRUE(near("E1(0)", wlexpint(zero), 114.55, 1e-4));
    EXPECT_EQ(zero, 1e-50);  // the replacement is written back into the argument
}

TEST_F(WellInfluence, TheisPotentialFollowsTheExponentialIntegral) {
    // s4t = S/(4kH) with S = 0.2, k = 10, H = 20: 2.5e-4. Start at t0 = 2.
    const double s4t = 2.5e-4;
    const int slot = storeTransient({0.0, 0.0}, 0.3f, 1.0f, 2.0f, s4t, 0.2);
    for (const double r : {0.3, 5.0, 20.0, 100.0, 400.0}) {
        for (const double t : {2.5, 3.0, 12.0, 1000.0}) {
            const double u = s4t * r * r / (t - 2.0);
            const double phi = theisPhi(ComplexF(static_cast<float>(r), 0.0f), slot, t);
            const double expected = u > 50.0 ? 0.0 : -exactE1(u) / (4.0 * std::numbers::pi);
            const double tolerance = u <= 1.0 ? 2e-7 / (4.0 * std::numbers::pi) + 1e-7 : 5e-5;
            EXPECT_TRUE(near("Theis Phi r=" + std::to_string(r) + " t=" + std::to_string(t), phi,
                             expected, tolerance, u <= 1.0 ? 1.0 : 0.0));
        }
    }
    // The known argument: u = 0.0125 gives Phi = -0.303769 per unit discharge.
    const double r = std::sqrt(0.0125 * 10.0 / s4t);
    EXPECT_TRUE(near("Phi at u = 0.0125",
                     theisPhi(ComplexF(static_cast<float>(r), 0.0f), slot, 12.0), -0.303769, 2e-6));
}

TEST_F(WellInfluence, TheisLimits) {
    const int slot = storeTransient({10.0, 10.0}, 0.3f, 1.0f, 5.0f, 1e-3, 0.1);
    const ComplexF z(30.0f, 10.0f);
    // Nothing at or before the start time.
    EXPECT_EQ(theisPhi(z, slot, 5.0), 0.0f);
    EXPECT_EQ(theisPhi(z, slot, 4.0), 0.0f);
    EXPECT_EQ(theisW(z, slot, 5.0), ComplexF());
    EXPECT_EQ(wltheisdpotdt(Complex(z), 5.0, slot), 0.0);
    // u > 50: s4t r^2/dt = 1e-3 x 400/dt > 50 for dt < 0.008.
    EXPECT_EQ(theisPhi(z, slot, 5.005), 0.0f);
    EXPECT_EQ(theisW(z, slot, 5.005), ComplexF());
    EXPECT_EQ(wltheisdpotdt(Complex(z), 5.005, slot), 0.0);
    // Storage 0: u = 0 is evaluated as E1(1e-50), about -9.116 per unit discharge.
    const int noStorage = storeTransient({0.0, 0.0}, 0.3f, 1.0f, 0.0f, 0.0);
    EXPECT_TRUE(near("S = 0", theisPhi(ComplexF(50.0f, 0.0f), noStorage, 1.0), -9.116, 1e-4));
}

TEST_F(WellInfluence, TheisDischargeIsMinusTheGradient) {
    const int slot = storeTransient({0.0, 0.0}, 0.3f, 1.0f, 0.0f, 2e-3, 0.1);
    const double t = 3.0;
    const auto phi = [&](Complex p) { return static_cast<double>(theisPhi(ComplexF(p), slot, t)); };
    for (const Complex z : {Complex(10.0, 0.0), Complex(-20.0, 15.0), Complex(3.0, -40.0)}) {
        const Complex w(theisW(ComplexF(z), slot, t));
        EXPECT_TRUE(
            near("Theis W" + test::at(z), w, test::gradientDischarge(phi, z, 0.5), 2e-3, 1e-3));
    }
    // Inside the radius r is clipped: the magnitude falls linearly to 0 at the centre, the
    // direction still follows dz.
    const ComplexF half(0.15f, 0.0f);
    const ComplexF onRadius(0.3f, 0.0f);
    const Complex wHalf(theisW(half, slot, t));
    const Complex wRadius(theisW(onRadius, slot, t));
    EXPECT_TRUE(near("half radius", wHalf, 0.5 * wRadius, 1e-6));
    EXPECT_LT(wRadius.real(), 0.0);  // extraction: flow towards the well
    EXPECT_EQ(theisW(ComplexF(), slot, t), ComplexF());
}

TEST_F(WellInfluence, StorageTermIsTheTimeDerivativeOfThePotential) {
    const double s4t = 5e-4;
    const double storage = 0.15;
    const int slot = storeTransient({0.0, 0.0}, 0.3f, 1.0f, 1.0f, s4t, storage);
    QvWl.qw[slot] = 300.0f;
    for (const double r : {2.0, 30.0, 120.0}) {
        for (const double t : {1.5, 4.0, 50.0}) {
            const auto phi = [&](Complex time) {
                return -exactE1(s4t * r * r / (time.real() - 1.0)) / (4.0 * std::numbers::pi);
            };
            const double expected = storage * test::derivative(phi, t, 1.0, 1e-4 * (t - 1.0));
            EXPECT_TRUE(near("S dPhi/dt", wltheisdpotdt({r, 0.0}, t, slot), expected, 1e-6, 1e-9));
            EXPECT_TRUE(
                near("layer sum", wldpotentialdt(1, {0.0, r}, t), 300.0 * expected, 1e-6, 1e-9));
        }
    }
}

TEST_F(WellInfluence, LayerSumsSeparateKnownAndSolvedDischarges) {
    const ComplexF z(20.0f, 5.0f);
    const int given = store(WellKind::kGiven, 2, {0.0, 0.0}, 0.3f, 100.0f);
    const int head = store(WellKind::kHead, 2, {10.0, -10.0}, 0.3f, 12.0f);
    const int multi = store(WellKind::kMultiAquifer, 1, {-5.0, 0.0}, 0.2f, 500.0f, 3);
    const int trans = storeTransient({5.0, 5.0}, 0.3f, 50.0f, 0.0f, 1e-4, 0.1, 2);
    QvWl.qw[head] = 40.0f;
    QvWl.qw[multi + 1] = 200.0f;  // the part in layer 2
    const double t = 10.0;

    const Complex known =
        100.0 * Complex(wlpotentialunit(z, given)) + Complex(50.0 * theisPhi(z, trans, t), 0.0);
    EXPECT_TRUE(near("known, layer 2", Complex(wlpotentiallayer(2, z)), known, 1e-6));
    const Complex solved =
        40.0 * Complex(wlpotentialunit(z, head)) + 200.0 * Complex(wlpotentialunit(z, multi + 1));
    EXPECT_TRUE(near("solved, layer 2", Complex(wlpotential(2, z)), solved, 1e-6));
    // Layer 1 holds only the top part of the multi-aquifer well, with no discharge yet.
    EXPECT_EQ(wlpotentiallayer(1, z), ComplexF());
    EXPECT_EQ(wlpotential(1, z), ComplexF());
    EXPECT_EQ(wldischarge(4, z), ComplexF());
}

// The per-layer sums take the logarithms of many wells together; each sum is still, bit for bit,
// the terms of the wells one at a time added in list order: over more than one chunk, with points
// at a centre, inside and on a radius, near it and far away.
TEST_F(WellInfluence, ChunkedLayerSumsAreTheTermsOneAtATimeInListOrder) {
    for (int k = 0; k < 150; ++k) {
        const WellKind kind = k % 4 == 0 ? WellKind::kHead : WellKind::kGiven;
        const int slot =
            store(kind, 1, {9.0 * (k % 13), 7.0 * (k / 13)}, 0.1f + 0.01f * k, 20.0f + k);
        if (kind == WellKind::kHead) QvWl.qw[slot] = -3.0f + 0.1f * k;
    }
    std::vector<ComplexF> points = {QvWl.zw[1],
                                    QvWl.zw[2] + ComplexF(QvWl.rw[2], 0.0f),
                                    QvWl.zw[3] + ComplexF(0.5f * QvWl.rw[3], 0.0f),
                                    QvWl.zw[4] + ComplexF(0.0f, 1.5f * QvWl.rw[4]),
                                    ComplexF(-900.0f, 40.0f),
                                    ComplexF(2e5f, 1e5f)};
    for (int i = 0; i < 60; ++i) points.emplace_back(-5.0f + 2.17f * i, -2.0f + 1.37f * (i % 29));
    const auto oneAtATime = [](int layer, ComplexF z, const QvWlRecord::SlotList& list,
                               const QvWlRecord::PerLayer<int>& count, ComplexF sum) {
        for (int k = 1; k <= count[layer]; ++k) {
            const int slot = list[layer][k];
            sum += QvWl.qw[slot] * wlpotentialunit(z, slot);
        }
        return sum;
    };
    for (const ComplexF& z : points) {
        SCOPED_TRACE(testing::Message() << "z = " << z);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(wlpotentiallayer(1, z)),
                  std::bit_cast<std::uint64_t>(oneAtATime(1, z, QvWl.lstgiven, QvWl.ngiven, {})));
        const ComplexF solved = oneAtATime(1, z, QvWl.lstmpart, QvWl.nmpart,
                                           oneAtATime(1, z, QvWl.lsthead, QvWl.nhead, {}));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(wlpotential(1, z)),
                  std::bit_cast<std::uint64_t>(solved));
    }
}

}  // namespace
}  // namespace zyfon
