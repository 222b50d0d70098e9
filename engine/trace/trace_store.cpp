/*
 * Replays a pathline held as one flat run of REAL values into the section view and answers
 * questions about it. trdrawstoredpath walks the points in order, passes each to trdrawpoint and
 * notes in QvTr.block2 where the layer changes. trsectionstart goes the other way, from a distance
 * in the section back to a point on the map.
 */
#include "engine/trace/trace_store.h"

#include <cmath>
#include <complex>

#include "engine/command/linegate.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/range.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

// Carries over from one pathline to the next, so a pathline should open with a move: a mark takes
// its direction from this point.
ComplexF previousDrawn{};  // the point trdrawpoint drew last

}  // namespace

PathlineStore& trpathstore() {
    static PathlineStore store{
        std::vector<float>(static_cast<std::size_t>(kStoreSide) * kStoreSide),
        std::vector<float>(kWorkLength), std::vector<float>(kWorkLength), kStoreSide};
    return store;
}

void trdrawpoint(ComplexF p, std::int32_t pen, float size) {
    if (pen == kPathPenMark) {
        const float length = size * (Grid.X2 - Grid.X1);
        const std::complex<double> step(static_cast<double>(p.real() - previousDrawn.real()),
                                        static_cast<double>(p.imag() - previousDrawn.imag()));
        const auto d = static_cast<float>(std::abs(step));
        // The direction of the last segment turned to the left; upright without a segment.
        const ComplexF u =
            d > 0.0f ? ComplexF(0.0f, 1.0f) * (p - previousDrawn) / d : ComplexF(0.0f, 1.0f);
        dwplot(p, kPenLine);
        // The mark in line type 1, then the pathline goes on in the line type it had.
        dwlinetype(-1);
        // Half the length goes to each side of p. For a last segment of (3, 4), d is 5 and u is
        // (-0.8, 0.6), at right angles to it.
        dwplot(p - 0.5f * length * u, kPenMove);
        dwplot(p + 0.5f * length * u, kPenLine);
        dwsetpen(-kPenLineType);
        // The mark ended half a length away from p; without this move the next segment would start
        // there.
        dwplot(p, kPenMove);
    } else {
        dwplot(p, pen <= kPathPenDraw ? pen : kPenMove);
    }
    previousDrawn = p;
}

void trdrawstoredpath(std::span<const float> s, std::int32_t count, Logical flip) {
    TraceRecording& b = QvTr.block2;
    const float size = QvTr.settings.markersize;
    // First position of the last point: 17 for three points, -7 for none, which skips the loop.
    const std::int32_t last = kStorePointValues * (count - 1) + 1;
    for (std::int32_t layer = 1; layer <= aqnlayers(); ++layer) {
        b.sectionhigh[static_cast<std::size_t>(layer)] = rhuge();
        b.sectionlow[static_cast<std::size_t>(layer)] = 0.0f;
    }
    std::int32_t current = count > 0 ? dwround(storeAt(s, kStoreLayer + 1)) : 0;
    dwlinecolor(2);
    dwlinetype(2);
    for (std::int32_t p = 1; p <= last; p += kStorePointValues) {
        const std::int32_t pen = dwround(storeAt(s, p + kStorePen));
        const float h = storeAt(s, p + kStoreS);
        const float v = storeAt(s, p + kStoreZ) * Grid.VFAC;
        const ComplexF drawn = isTrue(flip) ? ComplexF(Grid.X2 - h, v) : ComplexF(h, v);
        const std::int32_t layer = dwround(storeAt(s, p + kStoreLayer));
        trlinetype(layer);
        trdrawpoint(drawn, pen, size);
        // Points without a positive layer leave current alone. Layers 1, 1, 2 at s = 0, 10, 20 set
        // sectionhigh of 1 and sectionlow of 2 to 20, unmirrored even when flip is true.
        if (layer != current && layer > 0) {
            if (current >= 1 && current <= kMaxLayers) {
                b.sectionhigh[static_cast<std::size_t>(current)] = h;
            }
            if (layer <= kMaxLayers) b.sectionlow[static_cast<std::size_t>(layer)] = h;
            current = layer;
        }
    }
}

void trlayerrange(std::span<const float> s, std::int32_t count, std::int32_t& lmin,
                  std::int32_t& lmax) {
    lmin = 0;
    lmax = 0;
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::int32_t layer = dwround(storeAt(s, kStorePointValues * k));
        if (layer <= 0) continue;
        if (lmin == 0 || layer < lmin) lmin = layer;
        if (layer > lmax) lmax = layer;
    }
}

void trsectionstart(ComplexF& p, std::span<const float> xs, std::span<const float> ys,
                    std::int32_t m, float s, float& sused, std::int32_t& error) {
    p = {0.0f, 0.0f};
    error = 0;
    const auto& abscissae = Grid.SEC[0];
    for (std::int32_t k = 1; k <= Grid.NSEC1; ++k) {
        if (k > m) {
            luwrite(kErrors, {"+++STARTING POINT OUT OF RANGE; MOVE FIRST POINT FORWARD+++"});
            error = -1;
            return;
        }
        const auto i = static_cast<std::size_t>(k - 1);
        const float sk = abscissae[i];
        if (sk < s) continue;
        // A distance before the first abscissa is moved up to it, and sused reports the change.
        if (k == 1) {
            p = {xs[0], ys[0]};
            sused = abscissae[0];
            return;
        }
        // With abscissae in ascending order the previous one lies below s, so the divisor is
        // positive. Between 10 and 20, s = 14 gives f = 0.4.
        const float f = (s - abscissae[i - 1]) / (sk - abscissae[i - 1]);
        const ComplexF before(xs[i - 1], ys[i - 1]);
        p = before + f * (ComplexF(xs[i], ys[i]) - before);
        sused = s;
        return;
    }
    error = -1;
    luwrite(kErrors, {"+++STARTING POINT NOT FOUND+++"});
}

void trstorestartstate() {
    previousDrawn = {};
}

}  // namespace zyfon
