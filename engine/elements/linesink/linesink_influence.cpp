#include "engine/elements/linesink/linesink_influence.h"

#include <cmath>
#include <complex>

#include "engine/elements/linesink/linesink_record.h"

namespace zyfon {

namespace {

constexpr float kEndDrop = 1e-4f;   // potential: drop the term of an end this close (local)
constexpr float kEndShift = 1e-5f;  // discharge: move a point this close to an end

double modulus(ComplexF z) {
    return std::hypot(static_cast<double>(z.real()), static_cast<double>(z.imag()));
}

// Term (Z + a) log(Z + a), or 0 close to the end where it vanishes.
ComplexF endTerm(ComplexF zplus) {
    if (modulus(zplus) > kEndDrop) return zplus * std::log(zplus);
    return {};
}

// The potential and discharge of a slot's line sink at z, times its strength. Each line sink
// sees the caller's point: a shift near one element's end stays with it.
ComplexF potentialOf(ComplexF z, int i) {
    return QvLs.qls[i] * lspotentialunit(z, QvLs.zls[i][0], QvLs.zls[i][1]);
}

ComplexF dischargeOf(ComplexF z, int i) {
    return QvLs.qls[i] * lsdischargeunit(z, QvLs.zls[i][0], QvLs.zls[i][1]);
}

template <typename F>
ComplexF sumSolved(int layer, F term) {
    const QvLsRecord& s = QvLs;
    ComplexF sum;
    s.addList(sum, s.lsthead, s.nhead, layer, term);
    s.addList(sum, s.lstres, s.nres, layer, term);
    s.addList(sum, s.lstmres, s.nmres, layer, term);
    return sum;
}

}  // namespace

ComplexF lspotentialunit(ComplexF z, ComplexF z1, ComplexF z2) {
    const ComplexF delta = z2 - z1;
    const double length = modulus(delta);
    if (length == 0.0) return {};
    const ComplexF zlocal(Complex(2.0f * z - (z1 + z2)) / Complex(delta));
    const ComplexF a = endTerm(zlocal + 1.0f);
    const ComplexF b = endTerm(zlocal - 1.0f);
    const ComplexF g = std::log(delta * 0.5f);
    const auto s = static_cast<float>(0.5 * static_cast<double>(QvLs.rtwopi) * length);
    return (a - b + 2.0f * g - 2.0f) * s;
}

ComplexF lsdischargeunit(ComplexF& z, ComplexF z1, ComplexF z2) {
    const ComplexF delta = z2 - z1;
    const double length = modulus(delta);
    if (length == 0.0) return {};
    const ComplexF c(1.0 / Complex(delta));
    if (modulus(z - z1) < kEndShift) z += kEndShift;
    if (modulus(z - z2) < kEndShift) z += kEndShift;
    const ComplexF zlocal = (2.0f * z - (z1 + z2)) * c;
    const auto s = static_cast<float>(static_cast<double>(QvLs.rtwopi) * length);
    return (std::log(zlocal - 1.0f) - std::log(zlocal + 1.0f)) * (s * c);
}

ComplexF lspotentiallayer(int layer, ComplexF z) {
    ComplexF sum;
    QvLs.addList(sum, QvLs.lstgiven, QvLs.ngiven, layer, [&](int i) { return potentialOf(z, i); });
    return sum;
}

ComplexF lsdischargelayer(int layer, ComplexF z) {
    ComplexF sum;
    QvLs.addList(sum, QvLs.lstgiven, QvLs.ngiven, layer, [&](int i) { return dischargeOf(z, i); });
    return sum;
}

ComplexF lspotential(int layer, ComplexF z) {
    return sumSolved(layer, [&](int i) { return potentialOf(z, i); });
}

ComplexF lsdischarge(int layer, ComplexF z) {
    return sumSolved(layer, [&](int i) { return dischargeOf(z, i); });
}

}  // namespace zyfon
