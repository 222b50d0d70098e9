/*
 * Empties the aquitard record, counts and draws its points, and carries points between the record
 * and the front end. The front end numbers the points of a kind in one run through the lists, and
 * atFind turns such a number into a list and a position. Points arrive singly with their label and
 * table, or as a series of calls in which a first call opens the series and a last call fits it.
 * Everything works on the shared record QvAt; the series also keeps two variables between calls,
 * so two series must not be interleaved.
 */
#include "engine/elements/aquitard/aquitard_exchange.h"

#include <string_view>

#include "engine/base/fresh_record.h"
#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/command/workspace.h"
#include "engine/draw/pens.h"
#include "engine/elements/aquitard/aquitard_equations.h"
#include "engine/elements/aquitard/aquitard_record.h"
#include "engine/elements/common/label_codes.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

// The settings are copied out first because freshRecord wipes the whole record. The draw switches
// survive in both cases; the tolerance and the other switches only with keepSettings.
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

// Leaky points have one list per boundary, the other kinds one per layer and side; running over
// sides for leaky would count each list twice. All layers the record can hold are counted, not
// only those in use.
int atCountLists(AquitardKind kind) {
    int n = 0;
    if (kind == AquitardKind::kLeaky) {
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
    for (const AquitardKind kind : kAtKinds) {
        for (int side = 1; side <= 2; ++side) {
            if (!isTrue(atdrawswitch(kind, side))) continue;
            int index = 0;
            if (kind == AquitardKind::kLeaky) {
                // A layer touches two boundaries: layer 3 has boundary 2 for side 1 and boundary 3
                // for side 2. Side 1 of layer 1 would give boundary 0 and is skipped.
                const int b = side == 1 ? layer - 1 : layer;
                if (b < 1 || b > QvAtRecord::kBoundaries) continue;
                index = atlistindex(kind, b, b);
            } else {
                index = atlistindex(kind, layer, side);
            }
            // Starts anew for each list, so a polygon is announced again in the next list. Within
            // a list only a change counts: polygons 2, 2, 5, 2 give true, false, true, true.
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

// Differs from atreset in keeping the tolerance, latlkup, lattop and latsync as they are.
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
    return atCountLists(AquitardKind::kResistance);
}

int atnleaky() {
    return atCountLists(AquitardKind::kLeaky);
}

int atnhead() {
    return atCountLists(AquitardKind::kFixedHead);
}

int atnmres() {
    return atCountLists(AquitardKind::kMultiResistance);
}

int atnmhead() {
    return atCountLists(AquitardKind::kMultiHead);
}

Logical atgetsync() {
    return QvAt.latsync;
}

// Returns the number of points, not the previous flag.
int atsetsync(Logical flag) {
    QvAt.latsync = flag;
    return QvAt.nat;
}

void atdraw(int layer) {
    dwmarkertype(4);
    atForDrawn(layer, [](int i, AquitardKind, bool newPolygon) {
        // The outline is drawn once ahead of each run of points in the same polygon, through the
        // polygon's number in the polygon store.
        if (newPolygon) bndrawpoly(QvAt.jatpolybn[QvAt.jatpointpoly[i]], dwplot);
        dwplot(QvAt.zatpoints[i], -1);
    });
}

// Each point gives two lines, its kind and its coordinates, preceded by the polygon's own records
// whenever the polygon changes. Order and selection are those of atdraw.
std::vector<std::string> atlayoutlines(int layer) {
    static constexpr AtByKind<std::string_view> kAtKindLines{
        {AquitardKind::kResistance, "\"aquitard point\" \"resistance\" 1"},
        {AquitardKind::kLeaky, "\"aquitard point\" \"leakage\" 1"},
        {AquitardKind::kMultiResistance, "\"aquitard point\" \"multi-resistance\" 1"},
        {AquitardKind::kFixedHead, "\"aquitard point\" \"head\" 1"},
        {AquitardKind::kMultiHead, "\"aquitard point\" \"multi-head\" 1"},
    };
    std::vector<std::string> lines;
    atForDrawn(layer, [&](int i, AquitardKind kind, bool newPolygon) {
        if (newPolygon) {
            bnlayoutrecord(QvAt.jatpolybn[QvAt.jatpointpoly[i]],
                           [&](std::string_view line) { lines.emplace_back(line); });
        }
        lines.emplace_back(kAtKindLines[kind]);
        // Takes zatpointd, the coordinates used in the fits, where atdraw plots zatpoints.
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
    in.kind = atkindof(kind);  // a number that is no kind is refused by atstorepoint
    in.layer = layer;
    in.sideOrBoundary = in.kind == AquitardKind::kLeaky ? boundary : side;
    in.polygon = polygon;
    in.z = z;
    in.delta = delta;
    in.value = value;
    // Checked for every kind before a column is read. Longer columns are allowed: rows = 3 with
    // five entries uses the first three.
    if (rows < 0 || static_cast<std::size_t>(rows) > column1.size() ||
        static_cast<std::size_t>(rows) > column2.size()) {
        return false;
    }
    // For the single-valued kinds the table columns are ignored.
    if (in.kind == AquitardKind::kMultiResistance || in.kind == AquitardKind::kMultiHead) {
        for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r) {
            in.rows.push_back({column1[r], column2[r]});
        }
    }
    if (!atwithinbounds(in)) return false;
    const LabelText text = labelfromcodes(label);
    return atstorepoint(in, &text) != 0;
}

namespace {

// The list and position of the n-th point of a kind in the front end's numbering; false when n
// lies outside 1 .. the count.
bool atFind(AquitardKind kind, int n, int& list, int& position, int& layer, int& sideOrBoundary) {
    // n is lowered by the size of each list passed. With 2 points on side 1 and 3 on side 2 of
    // layer 1, n = 4 becomes 2 and is found on side 2 at position 2. Positions count from 1.
    if (n < 1) return false;
    const bool leaky = kind == AquitardKind::kLeaky;
    for (int l = 1; l <= (leaky ? QvAtRecord::kBoundaries : QvAtRecord::kLayers); ++l) {
        for (int side = 1; side <= (leaky ? 1 : 2); ++side) {
            const int index = atlistindex(kind, l, leaky ? l : side);
            const int count = static_cast<int>(QvAt.lists[static_cast<std::size_t>(index)].size());
            if (n <= count) {
                list = index;
                position = n;
                layer = l;
                sideOrBoundary = leaky ? l : side;
                return true;
            }
            n -= count;
        }
    }
    return false;
}

// Returns 0 when there is no such point, which is free as a signal because points are numbered
// from 1.
int atPointOf(AquitardKind kind, int n) {
    int list = 0, position = 0, layer = 0, side = 0;
    if (!atFind(kind, n, list, position, layer, side)) return 0;
    return QvAt.lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(position - 1)];
}

// The series bookkeeping of atputdatapoint.
int atSeriesStart = 1;
// The front end's polygon number from the previous call, by which a change of polygon is noticed;
// 0 means none yet.
int atSeriesPolygon = 0;

}  // namespace

// out.n goes in as the number within the kind and comes back as the position within its list. A
// number that is no kind is read as resistance. On false, `out` is unchanged.
bool atsend(int kind, AquitardSent& out) {
    const AquitardKind k = isatkind(kind) ? atkindof(kind) : AquitardKind::kResistance;
    int list = 0, position = 0, layer = 0, side = 0;
    if (!atFind(k, out.n, list, position, layer, side)) return false;
    const QvAtRecord& r = QvAt;
    const auto i = static_cast<std::size_t>(
        r.lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(position - 1)]);
    out.layer = layer;
    // For a leaky point this carries the boundary number; for the others 1 stands for side 1 and 0
    // for side 2.
    out.upper = k == AquitardKind::kLeaky ? side : (side == 1 ? 1 : 0);
    out.n = position;
    out.z = r.zatpointd[i];
    out.delta = r.atdelta[i];
    // Only the fields of the point's kind are filled; value or rows and columns of the other kinds
    // keep what the caller had in them.
    if (k == AquitardKind::kResistance || k == AquitardKind::kLeaky) out.value = r.atvalue[i][0];
    if (k == AquitardKind::kFixedHead) out.value = r.atfhead[i];
    if (k == AquitardKind::kMultiResistance || k == AquitardKind::kMultiHead) {
        const bool mres = k == AquitardKind::kMultiResistance;
        // The rows lie in one block of the shared table: start 11 with 3 rows reads entries 11, 12
        // and 13.
        const int start = mres ? r.jatmresstart[i] : r.jatmheadstart[i];
        out.rows = mres ? r.natmrespairs[i] : r.natmheadpairs[i];
        out.column1.clear();
        out.column2.clear();
        for (int row = start; row < start + out.rows; ++row) {
            const auto at = static_cast<std::size_t>(row);
            out.column1.push_back(mres ? r.atmresval[at] : r.atmheadval[at]);
            out.column2.push_back(mres ? r.atmressep[at] : r.atmheadsep[at]);
        }
    }
    out.polygon = r.jatpolybn[static_cast<std::size_t>(r.jatpointpoly[i])];
    labeltocodes(r.atlabel[i], out.label);
    out.labelLength = 16;
    return true;
}

// 0 means either no such point or a point without rows.
int atmrespairs(int n) {
    const int i = atPointOf(AquitardKind::kMultiResistance, n);
    return i == 0 ? 0 : QvAt.natmrespairs[static_cast<std::size_t>(i)];
}

int atmheadpairs(int n) {
    const int i = atPointOf(AquitardKind::kMultiHead, n);
    return i == 0 ? 0 : QvAt.natmheadpairs[static_cast<std::size_t>(i)];
}

// Codes below 1 take points away, the others add them. The points of one polygon must come one
// after another, since only a change from the previous call's polygon is seen: 4, 7, 4 counts as
// three polygons.
void atputdatapoint(Complex z, double value, int layer, int sideOrBoundary, int polygon,
                    AtDataPointCode code, bool first, bool last) {
    QvAtRecord& r = QvAt;
    using Code = AtDataPointCode;
    const bool leaky = code == Code::kLeaky || code == Code::kRemoveLeaky;
    const AquitardKind kind = leaky ? AquitardKind::kLeaky : AquitardKind::kResistance;
    if (static_cast<std::int32_t>(code) < 1) {
        if (last) return;
        if (first) atSeriesPolygon = 0;
        // Lowers the polygon count once per run of calls with the same polygon, not once per
        // point.
        if (polygon != atSeriesPolygon) {
            if (r.natpoly > 0) --r.natpoly;
            mnmodeledited();
            atSeriesPolygon = polygon;
        }
        if (code != Code::kRemoveResistance && code != Code::kRemoveLeaky) return;
        auto& list = r.lists[static_cast<std::size_t>(
            atlistindex(kind, leaky ? sideOrBoundary : layer, sideOrBoundary))];
        if (list.empty() || r.nat == 0) return;
        // Takes the last point of the list without looking at z or value, so points have to be
        // removed in the reverse order of adding; only then does lowering nat drop the same point.
        list.pop_back();
        --r.nat;
        mnmodeledited();
        --atkindtotal(kind);
        return;
    }
    if (last) {
        // The last call stores no point. Lists without a point of this series are left alone, and
        // the push to the front end follows the fit so that it comes after the new coefficients.
        atsolve(atSeriesStart, kMaxEquations, false);
        PUSHGUIATARDS();
        r.latsync = kTrue;
        return;
    }
    if (first) {
        // Noted before anything is stored: with 12 points present the series starts at 13.
        atSeriesStart = r.nat + 1;
        atSeriesPolygon = 0;
    }
    if (polygon != atSeriesPolygon) {
        // After a refusal atSeriesPolygon stays as it was, so the next point of that polygon tries
        // again.
        if (atputpolygon(layer, polygon) == 0) return;
        r.atpolycoef[static_cast<std::size_t>(r.natpoly)] = 0.0;
        atSeriesPolygon = polygon;
    }
    // Any other positive code only enters the polygon.
    if (code != Code::kResistance && code != Code::kLeaky) return;
    AquitardPointInput in;
    in.kind = kind;
    in.layer = layer;
    in.sideOrBoundary = sideOrBoundary;
    // The record's own number of the polygon entered last, not the front end's number in
    // `polygon`.
    in.polygon = r.natpoly;
    in.z = z;
    in.value = value;
    atstorepoint(in, nullptr);
}

}  // namespace zyfon
