#include "engine/elements/aquitard/aquitard_exchange.h"

#include <string_view>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/common/label_codes.h"
#include "engine/model/dispatchers.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

void atEmpty(bool keepSettings) {
    QvAtRecord& s = QvAt;
    const auto draw = s.latdraw;
    const double tol = s.attolnode;
    const Logical lkup = s.latlkup;
    const Logical top = s.lattop;
    const Logical sync = s.latsync;
    freshRecord(s);
    s.latdraw = draw;
    s.jatpointpoly.fill(1);
    if (keepSettings) {
        s.attolnode = tol;
        s.latlkup = lkup;
        s.lattop = top;
        s.latsync = sync;
    } else {
        s.latsync = kTrue;
    }
}

int atCountLists(int kind) {
    int n = 0;
    if (kind == static_cast<int>(AquitardKind::kLeaky)) {
        for (int b = 1; b <= QvAtRecord::kBoundaries; ++b) {
            n += static_cast<int>(
                QvAt.lists[static_cast<std::size_t>(atlistindex(kind, b, b))].size());
        }
        return n;
    }
    for (int layer = 1; layer <= QvAtRecord::kLayers; ++layer) {
        for (int side = 1; side <= 2; ++side) {
            n += static_cast<int>(
                QvAt.lists[static_cast<std::size_t>(atlistindex(kind, layer, side))].size());
        }
    }
    return n;
}

// Calls f(point, kind, newPolygon) for the points atdraw shows in the layer, in its order.
template <typename F>
void atForDrawn(int layer, F f) {
    const QvAtRecord& s = QvAt;
    if (layer < 1 || layer > QvAtRecord::kLayers) return;
    for (int kind = 1; kind <= 5; ++kind) {
        for (int side = 1; side <= 2; ++side) {
            if (!isTrue(
                    s.latdraw[static_cast<std::size_t>(side)][static_cast<std::size_t>(kind)])) {
                continue;
            }
            int index = 0;
            if (kind == static_cast<int>(AquitardKind::kLeaky)) {
                const int b = side == 1 ? layer - 1 : layer;
                if (b < 1 || b > QvAtRecord::kBoundaries) continue;
                index = atlistindex(kind, b, b);
            } else {
                index = atlistindex(kind, layer, side);
            }
            int previous = 0;
            for (const int i : s.lists[static_cast<std::size_t>(index)]) {
                const int k = s.jatpointpoly[i];
                f(i, kind, k != previous);
                previous = k;
            }
        }
    }
}

}  // namespace

void atreset() {
    atEmpty(false);
    mninvalidate();
}

void atclear() {
    atEmpty(true);
    mninvalidate();
}

int atmaxpoints() {
    return QvAtRecord::kMaxPoints;
}

int atmaxpolygons() {
    return QvAtRecord::kMaxPolygons;
}

int atmaxnodes() {
    return QvAtRecord::kMaxNodes;
}

int atnresistance() {
    return atCountLists(static_cast<int>(AquitardKind::kResistance));
}

int atnleaky() {
    return atCountLists(static_cast<int>(AquitardKind::kLeaky));
}

int atnhead() {
    return atCountLists(static_cast<int>(AquitardKind::kFixedHead));
}

int atnmres() {
    return atCountLists(static_cast<int>(AquitardKind::kMultiResistance));
}

int atnmhead() {
    return atCountLists(static_cast<int>(AquitardKind::kMultiHead));
}

Logical atgetsync() {
    return QvAt.latsync;
}

int atsetsync(Logical flag) {
    QvAt.latsync = flag;
    return QvAt.nat;
}

void atdraw(int layer) {
    dwmarkertype(4);
    atForDrawn(layer, [](int i, int, bool newPolygon) {
        if (newPolygon) bndrawpoly(QvAt.jatpolybn[QvAt.jatpointpoly[i]], dwplot);
        dwplot(QvAt.zatpoints[i], -1);
    });
}

std::vector<std::string> atlayoutlines(int layer) {
    static constexpr std::array<std::string_view, 5> kAtKindLines = {
        "\"aquitard point\" \"resistance\" 1", "\"aquitard point\" \"leakage\" 1",
        "\"aquitard point\" \"multi-resistance\" 1", "\"aquitard point\" \"head\" 1",
        "\"aquitard point\" \"multi-head\" 1"};
    std::vector<std::string> lines;
    atForDrawn(layer, [&](int i, int kind, bool newPolygon) {
        if (newPolygon) {
            bnlayoutrecord(QvAt.jatpolybn[QvAt.jatpointpoly[i]],
                           [&](std::string_view line) { lines.emplace_back(line); });
        }
        lines.emplace_back(kAtKindLines[static_cast<std::size_t>(kind - 1)]);
        const Complex z = QvAt.zatpointd[i];
        lines.push_back(format::exponent(z.real(), 23, 15, {'D', 1}) +
                        format::exponent(z.imag(), 23, 15, {'D', 1}));
    });
    return lines;
}

void atlayout(int layer, int unit) {
    for (const std::string& line : atlayoutlines(layer)) unitio::writeLine(unit, line);
}

bool atput(int kind, int layer, int side, int boundary, int polygon, Complex z, double delta,
           double value, std::span<const double> column1, std::span<const double> column2, int rows,
           std::span<const std::int32_t, 16> label) {
    AquitardPointInput in;
    in.kind = kind;
    in.layer = layer;
    in.sideOrBoundary = kind == static_cast<int>(AquitardKind::kLeaky) ? boundary : side;
    in.polygon = polygon;
    in.z = z;
    in.delta = delta;
    in.value = value;
    if (rows < 0 || static_cast<std::size_t>(rows) > column1.size() ||
        static_cast<std::size_t>(rows) > column2.size()) {
        return false;
    }
    if (kind == static_cast<int>(AquitardKind::kMultiResistance) ||
        kind == static_cast<int>(AquitardKind::kMultiHead)) {
        for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
            in.rows.push_back({column1[r], column2[r]});
        }
    }
    const LabelText text = labelfromcodes(label);
    return atstorepoint(in, &text) != 0;
}

}  // namespace zyfon
