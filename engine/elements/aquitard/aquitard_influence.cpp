/*
 * Evaluates the aquitard quantities at a point from the multiquadric surfaces held in QvAt. The
 * public functions turn a layer pair into a kind and a list, by layer and side or by boundary for
 * leaky data, and give 0 for a layer or boundary out of range. atInterpolate then picks the
 * polygon and sums over its points. The record is only read here, so coefficients and list
 * constants must be fitted beforehand.
 */
#include "engine/elements/aquitard/aquitard_influence.h"

#include <cmath>

#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

// The interpolant of a list at z.
double atInterpolate(AquitardKind kind, int layer, int sideOrBoundary, Complex z) {
    const QvAtRecord& s = QvAt;
    const auto index = static_cast<std::size_t>(atlistindex(kind, layer, sideOrBoundary));
    const std::vector<int>& list = s.lists[index];
    int best = 0;
    double bestArea = 0.0;
    int previous = 0;
    for (const int i : list) {
        const int k = s.jatpointpoly[i];
        // Neighbouring points of one polygon cost a single inside test: points 4, 5 and 6 of
        // polygon 2 call lfatinside once.
        if (k == previous || k == best) continue;
        previous = k;
        if (!lfatinside(z, k)) continue;
        const double area = std::abs(bnarea(s.jatpolybn[k]));
        // On equal areas the polygon met first in the list stays.
        if (best == 0 || area < bestArea) {
            best = k;
            bestArea = area;
        }
    }
    if (best == 0) return 0.0;
    // The constant belongs to this list and polygon together, so points of a larger polygon around
    // z add nothing.
    double sum = s.listconst[index][best];
    for (const int i : list) {
        if (s.jatpointpoly[i] == best) sum += s.atcoef[i] * atmultiquadric(z, i);
    }
    return sum;
}

int atSide(int layer, int layer2) {
    return layer2 == layer ? 1 : 2;
}

bool atLayerOk(int layer) {
    return layer >= 1 && layer <= QvAtRecord::kLayers;
}

}  // namespace

double atresistivity(int layer, int layer2, Complex z) {
    if (!atLayerOk(layer)) return 0.0;
    return atInterpolate(AquitardKind::kResistance, layer, atSide(layer, layer2), z);
}

double atleakyresistivity(int, int layer2, Complex z) {
    const int b = layer2 - 1;
    // layer2 = 3 reads boundary 2; layer2 = 1 gives 0, which is no boundary.
    if (b < 1 || b > aqnboundaries() || b > QvAtRecord::kBoundaries) return 0.0;
    return atInterpolate(AquitardKind::kLeaky, b, b, z);
}

double atfixedhead(int layer, int layer2, Complex z) {
    if (!atLayerOk(layer)) return 0.0;
    return atInterpolate(AquitardKind::kFixedHead, layer, atSide(layer, layer2), z);
}

double atmresistivity(int layer, int layer2, Complex z, float) {
    if (!atLayerOk(layer)) return 0.0;
    return atInterpolate(AquitardKind::kMultiResistance, layer, atSide(layer, layer2), z);
}

double atmreshead(int layer, int layer2, Complex z, float) {
    if (!atLayerOk(layer)) return 0.0;
    return atInterpolate(AquitardKind::kMultiHead, layer, atSide(layer, layer2), z);
}

float atresistivitys(int layer, int layer2, ComplexF z, float) {
    if (QvAt.nat == 0) return 0.0f;
    return static_cast<float>(atresistivity(layer, layer2, Complex(z)));
}

float atleakyresistivitys(int layer, int layer2, ComplexF z, float) {
    if (QvAt.nat == 0) return 0.0f;
    return static_cast<float>(atleakyresistivity(layer, layer2, Complex(z)));
}

float atfixedheads(int layer, int layer2, ComplexF z, float) {
    if (QvAt.nat == 0) return 0.0f;
    return static_cast<float>(atfixedhead(layer, layer2, Complex(z)));
}

}  // namespace zyfon
