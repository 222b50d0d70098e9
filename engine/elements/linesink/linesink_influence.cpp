#include "engine/elements/linesink/linesink_influence.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "engine/elements/linesink/linesink_record.h"
#include "engine/numerics/complex_log.h"

namespace zyfon {

namespace {

constexpr float kEndDrop = 1e-4f;   // potential: drop the term of an end this close (local)
constexpr float kEndShift = 1e-5f;  // discharge: move a point this close to an end

// a times b, as the complex multiplication forms it (re a re b - im a im b, re a im b + im a re b)
// for finite operands, without its recovery of infinities.
[[gnu::always_inline]] inline ComplexF times(ComplexF a, ComplexF b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// The local point Z = x + iy of z for a line sink of nonzero length, and whether the terms
// (Z + 1) log(Z + 1) and (Z - 1) log(Z - 1) are kept: each is dropped (taken as 0) close to the
// end where it vanishes, and its logarithm is then not taken.
struct LocalPoint {
    float x, y;
    bool plusKept, minusKept;
};
[[gnu::always_inline]] inline LocalPoint localPoint(ComplexF z, const LineSinkShape& shape) {
    const Complex local = shape.toLocal.divide(
        {2.0f * z.real() - shape.sum.real(), 2.0f * z.imag() - shape.sum.imag()});
    const auto x = static_cast<float>(local.real());
    const auto y = static_cast<float>(local.imag());
    return {x, y, modulusAbove(ComplexF(x + 1.0f, y), kEndDrop),
            modulusAbove(ComplexF(x - 1.0f, y), kEndDrop)};
}

// Term (Z + a) log(Z + a) of the local point Z + a = x + iy, or 0 where it is dropped.
[[gnu::always_inline]] inline ComplexF endTerm(float x, float y, bool kept, ComplexF log) {
    return kept ? times(ComplexF(x, y), log) : ComplexF();
}

// The unit potential from the local point and the logarithms of Z + 1 and Z - 1.
[[gnu::always_inline]] inline ComplexF potentialFrom(LocalPoint p, ComplexF logPlus,
                                                     ComplexF logMinus,
                                                     const LineSinkShape& shape) {
    const ComplexF a = endTerm(p.x + 1.0f, p.y, p.plusKept, logPlus);
    const ComplexF b = endTerm(p.x - 1.0f, p.y, p.minusKept, logMinus);
    const float s = shape.potentialScale;
    return {(((a.real() - b.real()) + shape.twiceLogHalf.real()) - 2.0f) * s,
            ((a.imag() - b.imag()) + shape.twiceLogHalf.imag()) * s};
}

std::uint64_t bits(ComplexF z) {
    return std::bit_cast<std::uint64_t>(z);
}

// The shapes prepared for the slots, and the end points and 1/(2 pi) each was prepared for. Only
// lsprepareshape writes the table, when the model changes; the evaluation only reads it.
struct PreparedShape {
    std::uint64_t z1 = 0;
    std::uint64_t z2 = 0;
    std::uint32_t rtwopi = 0;
    bool ready = false;
    LineSinkShape shape;
};

std::vector<PreparedShape> preparedShapes(QvLsRecord::kMaxSlots + 1);

// The slot's prepared shape while its end points are those it was prepared for, else nullptr.
[[gnu::always_inline]] inline const LineSinkShape* preparedShape(int slot) {
    const PreparedShape& prepared = preparedShapes[static_cast<std::size_t>(slot)];
    const auto& ends = QvLs.zls[slot];
    if (prepared.ready && prepared.z1 == bits(ends[0]) && prepared.z2 == bits(ends[1]) &&
        prepared.rtwopi == std::bit_cast<std::uint32_t>(QvLs.rtwopi)) {
        return &prepared.shape;
    }
    return nullptr;
}

// f(the slot's shape), with a shape formed for the call when none is prepared.
template <typename F>
ComplexF withShape(int slot, F f) {
    if (const LineSinkShape* shape = preparedShape(slot)) return f(*shape);
    return f(lsshape(QvLs.zls[slot][0], QvLs.zls[slot][1]));
}

// The potential and discharge of a slot's line sink at z, times its strength. Each line sink
// sees the caller's point: a shift near one element's end stays with it.
ComplexF potentialOf(ComplexF z, int i) {
    return withShape(
        i, [&](const LineSinkShape& shape) { return QvLs.qls[i] * lspotentialunit(z, shape); });
}

ComplexF dischargeOf(ComplexF z, int i) {
    return withShape(
        i, [&](const LineSinkShape& shape) { return QvLs.qls[i] * lsdischargeunit(z, shape); });
}

// Adds qls times the unit potential of each line sink of a list in the layer, in list order, as
// sum += potentialOf(z, i) would: the logarithms of the two ends of a chunk of line sinks are taken
// together first. A line sink without a prepared shape, or of zero length, gives its term at once.
void addPotentials(ComplexF& sum, const QvLsRecord::SlotList& list,
                   const QvLsRecord::PerLayer<int>& count, int layer, ComplexF z) {
    constexpr int kEnds = 2 * kLogChunk;
    float x[kEnds];
    float y[kEnds];
    float re[kEnds];
    float im[kEnds];
    LocalPoint local[kLogChunk];
    const LineSinkShape* shapes[kLogChunk];
    ComplexF direct[kLogChunk];
    const int n = count[layer];
    for (int first = 1; first <= n; first += kLogChunk) {
        const int m = std::min(kLogChunk, n - first + 1);
        for (int j = 0; j < m; ++j) {
            const int i = list[layer][first + j];
            const LineSinkShape* shape = preparedShape(i);
            shapes[j] = shape != nullptr && !shape->empty ? shape : nullptr;
            if (shapes[j] == nullptr) {
                direct[j] = potentialOf(z, i);
                x[2 * j] = x[2 * j + 1] = 2.0f;
                y[2 * j] = y[2 * j + 1] = 0.0f;
                continue;
            }
            const LocalPoint p = localPoint(z, *shape);
            local[j] = p;
            // An end whose term is dropped takes a harmless operand; its logarithm is not used.
            x[2 * j] = p.plusKept ? p.x + 1.0f : 2.0f;
            y[2 * j] = p.plusKept ? p.y : 0.0f;
            x[2 * j + 1] = p.minusKept ? p.x - 1.0f : 2.0f;
            y[2 * j + 1] = p.minusKept ? p.y : 0.0f;
        }
        zlogschunk(x, y, re, im, 2 * m);
        for (int j = 0; j < m; ++j) {
            if (shapes[j] == nullptr) {
                sum += direct[j];
                continue;
            }
            const int i = list[layer][first + j];
            const ComplexF unit = potentialFrom(local[j], ComplexF(re[2 * j], im[2 * j]),
                                                ComplexF(re[2 * j + 1], im[2 * j + 1]), *shapes[j]);
            sum += QvLs.qls[i] * unit;
        }
    }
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

LineSinkShape lsshape(ComplexF z1, ComplexF z2) {
    LineSinkShape shape;
    shape.z1 = z1;
    shape.z2 = z2;
    const ComplexF delta = z2 - z1;
    const double length =
        std::hypot(static_cast<double>(delta.real()), static_cast<double>(delta.imag()));
    if (length == 0.0) return shape;
    shape.empty = false;
    shape.sum = z1 + z2;
    shape.toLocal = ComplexDivisor(Complex(delta));
    shape.twiceLogHalf = 2.0f * zlogs(delta * 0.5f);
    shape.potentialScale = static_cast<float>(0.5 * static_cast<double>(QvLs.rtwopi) * length);
    shape.inverse = ComplexF(1.0 / Complex(delta));
    const auto s = static_cast<float>(static_cast<double>(QvLs.rtwopi) * length);
    shape.dischargeScale = s * shape.inverse;
    return shape;
}

ComplexF lspotentialunit(ComplexF z, const LineSinkShape& shape) {
    if (shape.empty) return {};
    const LocalPoint p = localPoint(z, shape);
    const ComplexF logPlus = p.plusKept ? zlogs(ComplexF(p.x + 1.0f, p.y)) : ComplexF();
    const ComplexF logMinus = p.minusKept ? zlogs(ComplexF(p.x - 1.0f, p.y)) : ComplexF();
    return potentialFrom(p, logPlus, logMinus, shape);
}

ComplexF lsdischargeunit(ComplexF& z, const LineSinkShape& shape) {
    if (shape.empty) return {};
    if (modulusBelow(z - shape.z1, kEndShift)) z += kEndShift;
    if (modulusBelow(z - shape.z2, kEndShift)) z += kEndShift;
    const ComplexF u(2.0f * z.real() - shape.sum.real(), 2.0f * z.imag() - shape.sum.imag());
    const ComplexF zlocal = times(u, shape.inverse);
    return times(zlogs(zlocal - 1.0f) - zlogs(zlocal + 1.0f), shape.dischargeScale);
}

ComplexF lspotentialunit(ComplexF z, ComplexF z1, ComplexF z2) {
    return lspotentialunit(z, lsshape(z1, z2));
}

ComplexF lsdischargeunit(ComplexF& z, ComplexF z1, ComplexF z2) {
    return lsdischargeunit(z, lsshape(z1, z2));
}

void lsprepareshape(int slot) {
    const auto& ends = QvLs.zls[slot];
    preparedShapes[static_cast<std::size_t>(slot)] = {bits(ends[0]), bits(ends[1]),
                                                      std::bit_cast<std::uint32_t>(QvLs.rtwopi),
                                                      true, lsshape(ends[0], ends[1])};
}

void lsprepareshapes() {
    for (int slot = 1; slot <= QvLs.nls; ++slot) lsprepareshape(slot);
}

const LineSinkShape& lsslotshape(int slot, LineSinkShape& scratch) {
    if (const LineSinkShape* shape = preparedShape(slot)) return *shape;
    scratch = lsshape(QvLs.zls[slot][0], QvLs.zls[slot][1]);
    return scratch;
}

ComplexF lspotentiallayer(int layer, ComplexF z) {
    ComplexF sum;
    addPotentials(sum, QvLs.lstgiven, QvLs.ngiven, layer, z);
    return sum;
}

ComplexF lsdischargelayer(int layer, ComplexF z) {
    ComplexF sum;
    QvLs.addList(sum, QvLs.lstgiven, QvLs.ngiven, layer, [&](int i) { return dischargeOf(z, i); });
    return sum;
}

ComplexF lspotential(int layer, ComplexF z) {
    const QvLsRecord& s = QvLs;
    ComplexF sum;
    addPotentials(sum, s.lsthead, s.nhead, layer, z);
    addPotentials(sum, s.lstres, s.nres, layer, z);
    addPotentials(sum, s.lstmres, s.nmres, layer, z);
    return sum;
}

ComplexF lsdischarge(int layer, ComplexF z) {
    return sumSolved(layer, [&](int i) { return dischargeOf(z, i); });
}

}  // namespace zyfon
