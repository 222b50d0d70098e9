/*
 * Keeps sides of polygons in numbered lists inside the shared polygon record and cuts polygon
 * outlines into doublets. An added side goes under a global number, and each list maps its own
 * numbering to it, so reading, drawing and layout output go from list and position through that
 * number to the end points. bnsidedoublets leaves the lists alone: it walks one stored polygon and
 * hands every piece to the caller's store.
 */
#include "engine/model/polygon_sides.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/numerics/polynomial.h"

namespace zyfon {

namespace {
PolygonSideTable& table() {
    return qvbn().sides;
}
}  // namespace

void bninitsides(int n) {
    PolygonSideTable& sides = table();
    sides.listCount = std::clamp(n, 0, kMaxSideLists);
    // Only the counts are zeroed; old end points and indices remain in the arrays but no longer
    // count.
    for (int g = 1; g <= sides.listCount; ++g) sides.count[g] = 0;
}

void bnaddside(const Complex& start, const Complex& end, Logical& added, int& number, int g) {
    PolygonSideTable& sides = table();
    for (int j = 1; j <= sides.count[g]; ++j) {
        const int i = sides.index[g][j];
        if (sides.start[i] == start && sides.end[i] == end) {
            added = kFalse;
            number = j;
            return;
        }
    }
    // One more than the sides in lists 1 to g: with 4 in list 1 and 2 in list 2, the next side of
    // list 2 becomes 7. A side added to list 1 after that would get 5 and overwrite the first side
    // of list 2.
    int total = 1;
    for (int list = 1; list <= g; ++list) total += sides.count[list];
    if (total > kMaxPolygonSides) {
        // Refused with a message: the engine does not end on user data.
        luwrite(kErrors, {"+++maximum number of sides " + format::integer(kMaxPolygonSides, 6) +
                          " exceeded in bn module+++"});
        added = kFalse;
        number = 0;
        return;
    }
    added = kTrue;
    number = ++sides.count[g];
    sides.total = total;
    sides.index[g][number] = total;
    sides.start[total] = start;
    sides.end[total] = end;
}

Complex bnsidestart(int j, int g) {
    return table().start[table().index[g][j]];
}

Complex bnsideend(int j, int g) {
    return table().end[table().index[g][j]];
}

int bnsideindex(int j, int g) {
    return table().index[g][j];
}

int bnnsidesall() {
    int all = 0;
    for (int g = 1; g <= table().listCount; ++g) all += table().count[g];
    return all;
}

void bndrawside(int j, int g, const PlotPen& pen) {
    pen(ComplexF(bnsidestart(j, g)), 0);
    pen(ComplexF(bnsideend(j, g)), 1);
}

void bnsiderecord(int j, int g, const LayoutWriter& write) {
    write("\"side\" \"\" " + format::integer(2, 8));
    write(bnlayoutpoint(bnsidestart(j, g)));
    write(bnlayoutpoint(bnsideend(j, g)));
}

void bnsidedoublets(int k, int layer, int u, int v, const DoubletStore& store,
                    std::span<const Complex> cuts) {
    const double t = qvbnstate().tolerance;
    const int n = bnnsides(k);
    for (int j = 1; j <= n; ++j) {
        const Complex a = bnnode(j, k);
        const Complex b = bnnode(j + 1, k);
        // The cuts on the side between its ends, by their local coordinate along it.
        std::vector<std::pair<double, Complex>> on;
        for (const Complex& c : cuts) {
            const Complex Z = zlocal(c, a, b);
            if (std::abs(Z.imag()) <= t && std::abs(Z.real()) < 1.0 - t)
                on.emplace_back(Z.real(), c);
        }
        std::ranges::sort(on, {}, &std::pair<double, Complex>::first);
        Complex from = a;
        double at = -1.0;
        // Sorted cuts at 0.5 and -0.2 give the pieces a to -0.2, -0.2 to 0.5 and 0.5 to b. A cut
        // within the tolerance of the last kept one is dropped.
        for (const auto& [x, c] : on) {
            if (x - at <= t) continue;  // the same point once
            store(from, c, layer, u, v, u * v);
            from = c;
            at = x;
        }
        store(from, b, layer, u, v, u * v);
    }
}

}  // namespace zyfon
