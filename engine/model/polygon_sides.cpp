#include "engine/model/polygon_sides.h"

#include <algorithm>

#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {
PolygonSideTable& table() {
    return qvbn().sides;
}
}  // namespace

void bninitsides(int n) {
    PolygonSideTable& sides = table();
    sides.listCount = std::clamp(n, 0, kMaxSideLists);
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

void bnsidedoublets(int k, int layer, int u, int v, const DoubletStore& store) {
    const int n = bnnsides(k);
    for (int j = 1; j <= n; ++j) store(bnnode(j, k), bnnode(j + 1, k), layer, u, v, u * v);
}

}  // namespace zyfon
