#include "engine/elements/doubleroot/doubleroot_record.h"

#include <algorithm>

namespace zyfon {

QvDrRecord QvDr;

long long drpoleunknowns(int poles, int poleOrder) {
    if (poles <= 0) return 0;
    return 2LL * poleOrder * (poles - 1LL);
}

int drpolynomialused() {
    int used = 0;
    for (int i = 1; i <= QvDr.count; ++i) used += QvDr.element[i].polynomialOrder;
    return used;
}

int drpoleused() {
    int used = 0;
    for (int i = 1; i <= QvDr.count; ++i) {
        used += QvDr.element[i].poles * QvDr.element[i].poleOrder;
    }
    return used;
}

void drgroups() {
    QvDrRecord& s = QvDr;
    // Groups run layer by layer and, within a layer, kind by kind; every layer gets its starts,
    // so that a group of a layer not (yet) in use never points outside the table.
    int next = 1;
    for (int layer = 1; layer <= kMaxLayers; ++layer) {
        for (const DoubleRootKind kind : kDrKinds) {
            drgroupfirst(kind, layer) = next;
            next += drgroupcount(kind, layer);
        }
    }
    s.polynomialStart[1] = 1;
    s.poleStart[1] = 1;
    for (int i = 2; i <= s.count; ++i) {
        const DoubleRootElement& before = s.element[i - 1];
        s.polynomialStart[i] = s.polynomialStart[i - 1] + before.polynomialOrder;
        s.poleStart[i] = s.poleStart[i - 1] + before.poles * before.poleOrder;
    }
    if (s.count == 0) {
        s.polynomialTotal = 0;
        s.poleTotal = 0;
        return;
    }
    const DoubleRootElement& last = s.element[s.count];
    s.polynomialTotal = s.polynomialStart[s.count] + last.polynomialOrder - 1;
    s.poleTotal = s.poleStart[s.count] + last.poles * last.poleOrder - 1;
}

void drsort() {
    QvDrRecord& s = QvDr;
    if (s.count == 0) return;
    // Two bubble passes (by layer, then by kind within a layer) leave the table stably sorted by
    // layer and kind; the stable sort gives that order directly.
    std::stable_sort(s.element.begin() + 1, s.element.begin() + 1 + s.count,
                     [](const DoubleRootElement& a, const DoubleRootElement& b) {
                         return a.layer != b.layer ? a.layer < b.layer : a.kind < b.kind;
                     });
    drgroups();
    std::fill(s.polynomial.begin(), s.polynomial.end(), 0.0f);
    std::fill(s.pole.begin(), s.pole.end(), ComplexF{});
}

}  // namespace zyfon
