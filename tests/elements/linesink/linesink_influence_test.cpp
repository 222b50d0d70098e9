// Line sinks against closed forms: the known values of the unit element, the potential and
// discharge as integrals of point sinks along the segment, discharges as numerical derivatives,
// the end points, the stream-function jumps and the per-layer sums; the element constants are
// prepared when the end points change, never by an evaluation, so that concurrent evaluations
// only read them.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/linesink/linesink_record.h"
#include "tests/elements/element_fixture.h"
#include "tests/elements/numeric_checks.h"

namespace zyfon {
namespace {

using test::near;

// Omega and W of a unit line sink as integrals of point sinks along the segment, by composite
// five-point Gauss-Legendre quadrature (for points off the element): the real part of
// (1/2pi) int log(z - t) ds, and W = -(1/2pi) int ds/(z - t).
struct Quadrature {
    double phi = 0.0;
    Complex w;
};

Quadrature integrate(Complex z, Complex z1, Complex z2) {
    constexpr std::array<double, 5> kNodes = {0.0, 0.5384693101056831, -0.5384693101056831,
                                              0.9061798459386640, -0.9061798459386640};
    constexpr std::array<double, 5> kWeights = {0.5688888888888889, 0.4786286704993665,
                                                0.4786286704993665, 0.2369268850561891,
                                                0.2369268850561891};
    constexpr int kPanels = 400;
    const double length = std::abs(z2 - z1);
    Quadrature q;
    for (int p = 0; p < kPanels; ++p) {
        for (std::size_t k = 0; k < kNodes.size(); ++k) {
            const double s = (p + 0.5 + 0.5 * kNodes[k]) / kPanels;
            const Complex t = z1 + s * (z2 - z1);
            const double ds = 0.5 * kWeights[k] * length / kPanels;
            q.phi += std::log(std::abs(z - t)) * ds / (2.0 * std::numbers::pi);
            q.w += -ds / (2.0 * std::numbers::pi * (z - t));
        }
    }
    return q;
}

Complex potential(Complex z, Complex z1, Complex z2) {
    return Complex(lspotentialunit(ComplexF(z), ComplexF(z1), ComplexF(z2)));
}

Complex discharge(Complex z, Complex z1, Complex z2) {
    ComplexF point(z);
    return Complex(lsdischargeunit(point, ComplexF(z1), ComplexF(z2)));
}

class LineSinkInfluence : public test::ElementTest {
  protected:
    static int store(LineSinkKind kind, int layer, Complex z1, Complex z2, float rate) {
        LineSinkInput in;
        in.kind = kind;
        in.layer = layer;
        in.z1 = ComplexF(z1);
        in.z2 = ComplexF(z2);
        in.rate = rate;
        return lsstore(in);
    }
};

TEST_F(LineSinkInfluence, KnownValuesOfTheUnitElement) {
    const Complex z1(-1.0, 0.0);
    const Complex z2(1.0, 0.0);
    EXPECT_TRUE(near("Omega(i)", potential({0.0, 1.0}, z1, z2), {0.0420079, 0.5}, 2e-6));
    EXPECT_TRUE(near("W(i)", discharge({0.0, 1.0}, z1, z2), {0.0, 0.25}, 2e-6));
    EXPECT_TRUE(near("Phi(3)", potential({3.0, 0.0}, z1, z2).real(), 0.3435969, 2e-6));
}

TEST_F(LineSinkInfluence, PotentialAndDischargeAreIntegralsOfPointSinks) {
    const Complex z1(10.0, 5.0);
    const Complex z2(40.0, -15.0);
    for (const Complex z : {Complex(25.0, 5.0), Complex(0.0, 0.0), Complex(60.0, -30.0),
                            Complex(30.0, -3.0), Complex(-200.0, 150.0), Complex(24.0, -3.0)}) {
        const Quadrature q = integrate(z, z1, z2);
        EXPECT_TRUE(near("Phi" + test::at(z), potential(z, z1, z2).real(), q.phi, 2e-6, 1.0));
        EXPECT_TRUE(near("W" + test::at(z), discharge(z, z1, z2), q.w, 2e-5, 0.01));
    }
}

TEST_F(LineSinkInfluence, DischargeIsMinusTheDerivativeOfThePotential) {
    const Complex z1(-20.0, 10.0);
    const Complex z2(15.0, 30.0);
    const auto phi = [&](Complex p) { return potential(p, z1, z2).real(); };
    const auto psi = [&](Complex p) { return potential(p, z1, z2).imag(); };
    // Away from the element and its cut beyond z1.
    for (const Complex z : {Complex(0.0, 0.0), Complex(40.0, 30.0), Complex(-5.0, 40.0)}) {
        const Complex w = discharge(z, z1, z2);
        EXPECT_TRUE(near("W = -grad Phi" + test::at(z), w, test::gradientDischarge(phi, z, 0.1),
                         2e-3, 0.01));
        const Complex fromOmega(-test::derivative(phi, z, 1.0, 0.1),
                                -test::derivative(psi, z, 1.0, 0.1));
        EXPECT_TRUE(near("W = -dOmega/dz" + test::at(z), w, fromOmega, 2e-3, 0.01));
    }
}

TEST_F(LineSinkInfluence, EndPointsStayFinite) {
    const Complex z1(3.0, 4.0);
    const Complex z2(3.0, 24.0);
    // Phi at an end: (1/2pi) int_0^L ln s ds = (L/2pi)(ln L - 1).
    const double endPhi = 20.0 / (2.0 * std::numbers::pi) * (std::log(20.0) - 1.0);
    EXPECT_TRUE(near("Phi(z1)", potential(z1, z1, z2).real(), endPhi, 2e-6));
    EXPECT_TRUE(near("Phi(z2)", potential(z2, z1, z2).real(), endPhi, 2e-6));
    // Just beyond the dropping distance on the extension: (1/2pi) int_d^(L+d) ln s ds.
    const double d = 0.002;
    const double beyond = ((20.0 + d) * (std::log(20.0 + d) - 1.0) - d * (std::log(d) - 1.0)) /
                          (2.0 * std::numbers::pi);
    EXPECT_TRUE(
        near("Phi beyond z2", potential(z2 + Complex(0.0, d), z1, z2).real(), beyond, 2e-6));
}

TEST_F(LineSinkInfluence, DischargeMovesAPointOffTheEnds) {
    const ComplexF z1(1.0f, 1.0f);
    const ComplexF z2(5.0f, 1.0f);
    ComplexF point = z1 + ComplexF(2e-6f, 0.0f);
    const ComplexF w = lsdischargeunit(point, z1, z2);
    EXPECT_FLOAT_EQ(point.real(), z1.real() + 2e-6f + 1e-5f);
    EXPECT_FLOAT_EQ(point.imag(), z1.imag());
    EXPECT_TRUE(std::isfinite(w.real()) && std::isfinite(w.imag()));
    ComplexF away = z1 + ComplexF(0.0f, 0.5f);
    lsdischargeunit(away, z1, z2);
    EXPECT_EQ(away, z1 + ComplexF(0.0f, 0.5f));
    // Both ends of a segment shorter than the shift: moved twice.
    const ComplexF b(1.0f + 5e-6f, 1.0f);
    ComplexF both = z1;
    lsdischargeunit(both, z1, b);
    EXPECT_FLOAT_EQ(both.real(), z1.real() + 2e-5f);
}

TEST_F(LineSinkInfluence, StreamFunctionJumpsOnTheElementAndBeyondItsStart) {
    const Complex z1(-2.0, 0.0);
    const Complex z2(2.0, 0.0);
    const double length = 4.0;
    const auto jump = [&](double x) {
        return potential({x, 1e-5}, z1, z2).imag() - potential({x, -1e-5}, z1, z2).imag();
    };
    for (const double x : {-1.5, 0.0, 1.0}) {
        const double local = x / 2.0;
        EXPECT_TRUE(near("jump on the element at x = " + std::to_string(x), jump(x),
                         length * (1.0 - local) / 2.0, 1e-5));
    }
    EXPECT_TRUE(near("jump beyond z1", jump(-5.0), length, 1e-5));
    EXPECT_TRUE(near("no jump beyond z2", jump(5.0), 0.0, 1e-5));
}

TEST_F(LineSinkInfluence, ZeroLengthExtractsNothing) {
    ComplexF z(5.0f, 0.0f);
    EXPECT_EQ(lspotentialunit(z, ComplexF(1.0f, 1.0f), ComplexF(1.0f, 1.0f)), ComplexF());
    EXPECT_EQ(lsdischargeunit(z, ComplexF(1.0f, 1.0f), ComplexF(1.0f, 1.0f)), ComplexF());
}

TEST_F(LineSinkInfluence, LayerSumsSeparateGivenAndSolvedStrengths) {
    const int given = store(LineSinkKind::kGiven, 2, {0.0, 0.0}, {10.0, 0.0}, 3.0f);
    const int head = store(LineSinkKind::kHead, 2, {0.0, 5.0}, {10.0, 5.0}, 0.0f);
    const int res = store(LineSinkKind::kResistance, 2, {0.0, -5.0}, {10.0, -5.0}, 0.0f);
    const int mres = store(LineSinkKind::kMultiResistance, 2, {-5.0, 0.0}, {-5.0, 10.0}, 0.0f);
    QvLs.qls[head] = 1.5f;
    QvLs.qls[res] = -0.5f;
    QvLs.qls[mres] = 2.0f;
    const Complex z(20.0, 20.0);
    const auto unit = [&](int i) {
        return potential(z, Complex(QvLs.zls[i][0]), Complex(QvLs.zls[i][1]));
    };
    EXPECT_TRUE(near("given", Complex(lspotentiallayer(2, ComplexF(z))), 3.0 * unit(given), 1e-6));
    EXPECT_TRUE(near("solved", Complex(lspotential(2, ComplexF(z))),
                     1.5 * unit(head) - 0.5 * unit(res) + 2.0 * unit(mres), 1e-6));
    const Complex wSolved =
        1.5 * discharge(z, Complex(QvLs.zls[head][0]), Complex(QvLs.zls[head][1])) -
        0.5 * discharge(z, Complex(QvLs.zls[res][0]), Complex(QvLs.zls[res][1])) +
        2.0 * discharge(z, Complex(QvLs.zls[mres][0]), Complex(QvLs.zls[mres][1]));
    EXPECT_TRUE(near("solved W", Complex(lsdischarge(2, ComplexF(z))), wSolved, 1e-6));
    EXPECT_EQ(lspotentiallayer(1, ComplexF(z)), ComplexF());
    EXPECT_EQ(lsdischarge(1, ComplexF(z)), ComplexF());
}

TEST_F(LineSinkInfluence, ShapesArePreparedWhenEndPointsChangeAndOnlyReadByEvaluations) {
    const int slot = store(LineSinkKind::kGiven, 1, {0.0, 0.0}, {10.0, 0.0}, 2.0f);
    LineSinkShape scratch;
    EXPECT_NE(&lsslotshape(slot, scratch), &scratch) << "storing prepares the shape";
    // End points written past the placing (as a file read does before it prepares): every
    // evaluation uses the new ones, and none of them prepares the shape behind the caller's back.
    QvLs.zls[slot][1] = ComplexF(0.0f, 10.0f);
    const ComplexF z(3.0f, 4.0f);
    const ComplexF expected = 2.0f * lspotentialunit(z, QvLs.zls[slot][0], QvLs.zls[slot][1]);
    EXPECT_EQ(lspotentiallayer(1, z), expected);
    EXPECT_EQ(&lsslotshape(slot, scratch), &scratch) << "an evaluation filled the shape table";
    lsprepareshape(slot);
    EXPECT_NE(&lsslotshape(slot, scratch), &scratch);
    EXPECT_EQ(lspotentiallayer(1, z), expected);
}

TEST_F(LineSinkInfluence, IndependentConcurrentCallersGetTheSerialValues) {
    for (int k = 0; k < 40; ++k) {
        store(LineSinkKind::kGiven, 1, {10.0 * k, 0.0}, {10.0 * k + 7.0, 3.0}, 1.0f + 0.1f * k);
    }
    // Half of the slots with end points changed behind the placing, half prepared.
    for (int slot = 1; slot <= QvLs.nls; slot += 2) QvLs.zls[slot][0] += ComplexF(0.5f, 0.0f);
    std::vector<ComplexF> points;
    for (int i = 0; i < 200; ++i) points.emplace_back(-20.0f + 2.3f * i, 1.0f + 0.7f * (i % 9));
    const auto evaluate = [&](std::vector<ComplexF>& out) {
        out.clear();
        for (const ComplexF& z : points) {
            out.push_back(lspotentiallayer(1, z));
            out.push_back(lsdischargelayer(1, z));
        }
    };
    std::vector<ComplexF> serial;
    evaluate(serial);
    std::vector<std::vector<ComplexF>> results(4);
    {
        std::vector<std::jthread> callers;
        for (auto& result : results) callers.emplace_back([&] { evaluate(result); });
    }
    for (const auto& result : results) EXPECT_EQ(result, serial);
}

// The per-layer sums take the logarithms of many line sinks together; each sum is still, bit for
// bit, the terms of the line sinks one at a time added in list order: over more than one chunk,
// with shapes prepared and not, a line sink of zero length, and points on an element, at and
// near its ends (terms dropped), near the unit circle of its local coordinates and far away.
TEST_F(LineSinkInfluence, ChunkedLayerSumsAreTheTermsOneAtATimeInListOrder) {
    for (int k = 0; k < 150; ++k) {
        const double x = 13.0 * (k % 12);
        const double y = 11.0 * (k / 12);
        const LineSinkKind kind = k % 3 == 0 ? LineSinkKind::kHead : LineSinkKind::kGiven;
        const Complex z2 = k == 40 ? Complex(x, y) : Complex(x + 7.0 + 0.1 * k, y + 2.5);
        const int slot = store(kind, 1, {x, y}, z2, 0.5f + 0.01f * k);
        if (kind == LineSinkKind::kHead) QvLs.qls[slot] = -1.0f + 0.02f * k;
    }
    // Some shapes not prepared: end points moved behind the placing.
    for (int slot = 5; slot <= QvLs.nls; slot += 7) QvLs.zls[slot][1] += ComplexF(0.25f, 0.0f);
    std::vector<ComplexF> points = {QvLs.zls[1][0],
                                    QvLs.zls[1][1],
                                    QvLs.zls[2][0] + 1e-6f,
                                    0.5f * (QvLs.zls[3][0] + QvLs.zls[3][1]),
                                    QvLs.zls[4][0] + ComplexF(0.0f, 0.3f),
                                    ComplexF(-500.0f, 800.0f),
                                    ComplexF(1e5f, -3e4f)};
    for (int i = 0; i < 60; ++i) points.emplace_back(-7.0f + 2.71f * i, -3.0f + 1.93f * (i % 31));
    const auto oneAtATime = [](int layer, ComplexF z, const QvLsRecord::SlotList& list,
                               const QvLsRecord::PerLayer<int>& count, ComplexF sum) {
        for (int k = 1; k <= count[layer]; ++k) {
            const int i = list[layer][k];
            sum += QvLs.qls[i] * lspotentialunit(z, QvLs.zls[i][0], QvLs.zls[i][1]);
        }
        return sum;
    };
    for (const ComplexF& z : points) {
        SCOPED_TRACE(testing::Message() << "z = " << z);
        const ComplexF given = oneAtATime(1, z, QvLs.lstgiven, QvLs.ngiven, {});
        EXPECT_EQ(std::bit_cast<std::uint64_t>(lspotentiallayer(1, z)),
                  std::bit_cast<std::uint64_t>(given));
        ComplexF solved = oneAtATime(1, z, QvLs.lsthead, QvLs.nhead, {});
        solved = oneAtATime(1, z, QvLs.lstres, QvLs.nres, solved);
        solved = oneAtATime(1, z, QvLs.lstmres, QvLs.nmres, solved);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(lspotential(1, z)),
                  std::bit_cast<std::uint64_t>(solved));
    }
}

}  // namespace
}  // namespace zyfon
