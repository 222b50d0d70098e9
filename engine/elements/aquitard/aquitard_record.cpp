/*
 * Keeps the one global record QvAt of aquitard polygons and data points, and answers the lookups
 * made on it. A polygon has to be added with atputpolygon before atstorepoint accepts points in
 * it, because a point names its polygon by number. Storing a point appends its number to the list
 * chosen by atlistindex and, for the two table kinds, copies its rows into columns shared by all
 * points of that kind. atmrestable and atmheadtable later read a point's slice of those columns,
 * and atmultiquadric reads its position and delta. atwithinbounds is a separate check that
 * atstorepoint does not make itself.
 */
#include "engine/elements/aquitard/aquitard_record.h"

#include <cmath>

#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

QvAtRecord QvAt;

namespace {

// Table value of rows start..start+n-1: linear between rows, constant beyond the first and last.
double atTableValue(const QvAtRecord::TableColumn& value, const QvAtRecord::TableColumn& sep,
                    int start, int n, double h) {
    if (n <= 0 || start < 1 || start + n - 1 > QvAtRecord::kMaxRows) return 0.0;
    const auto s = static_cast<std::size_t>(start);
    // The strict comparisons put h in sep[r-1] <= h < sep[r], so the divisor below is positive
    // even when two rows share a head. Such a pair acts as a step, and at the shared head the
    // later row counts. With rows (10, head 2) and (20, head 4), h = 3 gives 10 + 10/2 * 1 = 15.
    if (h < sep[s]) return value[s];
    for (auto r = s + 1; r < s + static_cast<std::size_t>(n); ++r) {
        if (h < sep[r]) {
            return value[r - 1] +
                   (value[r] - value[r - 1]) / (sep[r] - sep[r - 1]) * (h - sep[r - 1]);
        }
    }
    return value[s + static_cast<std::size_t>(n) - 1];
}

}  // namespace

// The side kinds fill indices 0 to 47 and the leaky boundaries 48 to 52. Fixed head is place 2
// among the side kinds, so layer 3, side 2 gives (2 * 6 + 2) * 2 + 1 = 29. Nothing is
// range-checked here; atstorepoint checks its arguments first.
int atlistindex(AquitardKind kind, int layer, int sideOrBoundary) {
    constexpr auto kSideKinds = static_cast<int>(kAtSideKinds.size());
    if (kind == AquitardKind::kLeaky) {
        return kSideKinds * QvAtRecord::kLayers * 2 + sideOrBoundary - 1;
    }
    int k = 0;  // the kind's place among the side kinds
    while (k < kSideKinds && kAtSideKinds[static_cast<std::size_t>(k)] != kind) ++k;
    return (k * QvAtRecord::kLayers + layer - 1) * 2 + sideOrBoundary - 1;
}

// Measures from the double-precision position zatpointd, not from the single-precision copy
// zatpoints.
double atmultiquadric(Complex z, int i) {
    const Complex d = z - QvAt.zatpointd[i];
    return std::sqrt(d.real() * d.real() + d.imag() * d.imag() + QvAt.atdelta[i]);
}

bool lfatinside(Complex z, int k) {
    return isTrue(lfbninsidepoly(z, QvAt.jatpolybn[k], QvAt.attolnode));
}

int atputpolygon(int layer, int polygon) {
    QvAtRecord& s = QvAt;
    if (s.natpoly >= QvAtRecord::kMaxPolygons) return 0;
    const int k = ++s.natpoly;
    s.jatpolylay[k] = layer;
    s.jatpolybn[k] = polygon;
    s.atpolycoef[k] = 0.0;
    // The constant is cleared in every list, since a polygon may hold points of several lists,
    // each with its own fit.
    for (auto& constants : s.listconst) constants[k] = 0.0;
    mnmodeledited();
    return k;
}

bool atwithinbounds(const AquitardPointInput& in) {
    const AquitardKind kind = in.kind;
    const bool heads = kind == AquitardKind::kFixedHead || kind == AquitardKind::kMultiHead;
    const InputBound& value = heads ? kHeadBound : kResistanceBound;
    BoundsCheck check;
    check.point(in.z);
    if (kind == AquitardKind::kMultiResistance || kind == AquitardKind::kMultiHead) {
        // The first column is a head or a resistivity depending on the kind; the second is a
        // separating head for both kinds.
        for (const auto& row : in.rows) check.value(value, row[0]).value(kHeadBound, row[1]);
    } else {
        check.value(value, in.value);
    }
    return check.passed();
}

int atstorepoint(const AquitardPointInput& in, const LabelText* label) {
    QvAtRecord& s = QvAt;
    const AquitardKind kind = in.kind;
    const bool leaky = kind == AquitardKind::kLeaky;
    const bool table = kind == AquitardKind::kMultiResistance || kind == AquitardKind::kMultiHead;
    // Every rejection comes before the first write, so a refused point leaves counters, lists and
    // table columns as they were.
    if (s.nat >= QvAtRecord::kMaxPoints || !isatkind(atkindnumber(kind)) || in.layer < 1 ||
        in.layer > QvAtRecord::kLayers || in.polygon < 1 || in.polygon > s.natpoly) {
        return 0;
    }
    if (leaky ? (in.sideOrBoundary < 1 || in.sideOrBoundary > QvAtRecord::kBoundaries)
              : (in.sideOrBoundary < 1 || in.sideOrBoundary > 2)) {
        return 0;
    }
    // A reference to the record's own counter, so advancing it while the rows are copied also
    // reserves them.
    int& next = kind == AquitardKind::kMultiHead ? s.natmheadnext : s.natmresnext;
    if (table) {
        // next - 1 rows are in use. With next = 4998, three more rows end exactly at 5000 and fit,
        // while four are refused.
        if (next - 1 + static_cast<int>(in.rows.size()) > QvAtRecord::kMaxRows) return 0;
        for (std::size_t r = 1; r < in.rows.size(); ++r) {
            // Equal heads pass. The negated comparison also refuses a head that is not a number,
            // which a plain "less than" test would let through.
            if (!(in.rows[r][1] >= in.rows[r - 1][1])) return 0;
        }
    }
    const int i = ++s.nat;
    ++atkindtotal(kind);
    s.lists[static_cast<std::size_t>(atlistindex(in.kind, in.layer, in.sideOrBoundary))].push_back(
        i);
    s.atdelta[i] = in.delta;
    s.jatpointpoly[i] = in.polygon;
    s.jatpointlay[i] = in.layer;
    s.jatpointkind[i] = atkindnumber(kind);
    s.jatpointside[i] = in.sideOrBoundary;
    s.zatpoints[i] = ComplexF(in.z);
    s.zatpointd[i] = in.z;
    s.atcoef[i] = 0.0;
    s.atvalue[i] = {0.0, 0.0};
    s.atfhead[i] = 0.0;
    // A single fixed head goes to atfhead and a single resistivity to atvalue; a table point
    // leaves both at zero.
    if (kind == AquitardKind::kFixedHead) {
        s.atfhead[i] = in.value;
    } else if (!table) {
        s.atvalue[i][0] = in.value;
    }
    // The start row is saved before next moves on. A table without rows is accepted with a count
    // of 0, and its lookup then returns 0.
    if (table) {
        auto& values = kind == AquitardKind::kMultiHead ? s.atmheadval : s.atmresval;
        auto& seps = kind == AquitardKind::kMultiHead ? s.atmheadsep : s.atmressep;
        (kind == AquitardKind::kMultiHead ? s.jatmheadstart : s.jatmresstart)[i] = next;
        (kind == AquitardKind::kMultiHead ? s.natmheadpairs : s.natmrespairs)[i] =
            static_cast<int>(in.rows.size());
        for (const auto& row : in.rows) {
            values[static_cast<std::size_t>(next)] = row[0];
            seps[static_cast<std::size_t>(next)] = row[1];
            ++next;
        }
    }
    // A leaky point on the boundary numbered like its own layer involves the layer below as well:
    // layer 2 with boundary 2 calls for layer 3. Boundaries end at 5, so the layer asked for is at
    // most 6.
    if (leaky && in.sideOrBoundary == in.layer && aqnlayers() < in.layer + 1) {
        aqchecklayer(in.layer + 1);
    }
    if (label != nullptr) s.atlabel[i] = *label;
    mnmodeledited();
    return i;
}

double atmrestable(int i, double h) {
    const QvAtRecord& s = QvAt;
    return atTableValue(s.atmresval, s.atmressep, s.jatmresstart[i], s.natmrespairs[i], h);
}

double atmheadtable(int i, double h) {
    const QvAtRecord& s = QvAt;
    return atTableValue(s.atmheadval, s.atmheadsep, s.jatmheadstart[i], s.natmheadpairs[i], h);
}

}  // namespace zyfon
