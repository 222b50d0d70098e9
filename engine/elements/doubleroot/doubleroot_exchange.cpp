/*
 * Passes the stored double-root elements on to the drawing, the layout file, the precision advice
 * and the tracer, and resets the record. All of it works on QvDr, and apart from drreset nothing
 * here changes it. Drawing and layout go through the slots in order and pick out one layer, while
 * drtrsend goes by layer and kind through the group tables, so those tables must be up to date
 * before it runs.
 */
#include "engine/elements/doubleroot/doubleroot_exchange.h"

#include <algorithm>
#include <array>
#include <complex>

#include "engine/base/fresh_record.h"
#include "engine/command/format.h"
#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
#include "engine/elements/doubleroot/doubleroot_influence.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/model/aquifer.h"
#include "engine/numerics/single_precision.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

bool showsPoles(int i) {
    return QvDr.element[i].poles > 0 && isTrue(QvDr.drawPoles);
}

// Calls f(pole point, image point) for each pole of element i.
template <class F>
void forPoles(int i, F f) {
    // drzfromzeta gives the same point for zeta and R^2/zeta, so a pole inside the circle still
    // gets a place in the plane. The conjugate lands at its mirror point across the line through
    // the element; for the first and last poles the two markers coincide up to rounding.
    for (int j = 1; j <= QvDr.element[i].poles; ++j) {
        const ComplexF zeta = CFDRDL(i, j);
        f(drzfromzeta(i, zeta), drzfromzeta(i, std::conj(zeta)));
    }
}

// Tracing kind of each double-root kind.
constexpr DrByKind<int> kDoubleRootTraceKind{
    {DoubleRootKind::kCrack, kTraceCrack},
    {DoubleRootKind::kCanal, kTraceExtracting},
    {DoubleRootKind::kLeakyWall, kTracePermeable},
    {DoubleRootKind::kDrain, kTraceDrain},
    {DoubleRootKind::kImpermeableWall, kTraceImpermeable},
};

}  // namespace

void drdraw(int layer) {
    for (int i = 1; i <= QvDr.count; ++i) {
        const DoubleRootElement& e = QvDr.element[i];
        if (e.layer != layer) continue;
        dwplot(e.ends[0], kPenMove);
        dwplot(e.ends[1], kPenLine);
        if (!showsPoles(i)) continue;
        forPoles(i, [](ComplexF pole, ComplexF image) {
            dwplot(pole, kPenMarker);
            dwplot(image, kPenMarker);
        });
    }
}

std::vector<std::string> drlayoutlines(int layer) {
    std::vector<std::string> lines;
    const auto point = [](ComplexF z) {
        return format::exponent(z.real(), 13, 5, {'E', 1}) +
               format::exponent(z.imag(), 13, 5, {'E', 1});
    };
    // Each element gives 3 lines, plus 4 for each pole when poles are shown: with 3 poles, 15
    // lines.
    for (int i = 1; i <= QvDr.count; ++i) {
        const DoubleRootElement& e = QvDr.element[i];
        if (e.layer != layer) continue;
        lines.push_back("\"double-root element\" \"\" -2");
        lines.push_back(point(e.ends[0]));
        lines.push_back(point(e.ends[1]));
        if (!showsPoles(i)) continue;
        forPoles(i, [&](ComplexF pole, ComplexF image) {
            lines.push_back("\"double-root pole\" \"\" 1");
            lines.push_back(point(pole));
            lines.push_back("\"double-root image pole\" \"\" 1");
            lines.push_back(point(image));
        });
    }
    return lines;
}

void drlayout(int layer, int unit) {
    for (const std::string& line : drlayoutlines(layer)) unitio::writeLine(unit, line);
}

// The record must be fresh before drgroups runs, since the group starts are derived from its
// counts.
void drreset() {
    freshRecord(QvDr);
    // The starts and totals of the empty table, the group starts included, so that a solution
    // file written now reads back to the same record.
    drgroups();
    soinvalidate();
}

void drprecisionsites(const PrecisionSiteVisitor& visit) {
    const QvDrRecord& s = QvDr;
    for (int i = 1; i <= s.count; ++i) {
        const DoubleRootElement& e = s.element[i];
        const Complex z1(e.ends[0]);
        const Complex z2(e.ends[1]);
        // What matters is the length against the size of the coordinates. Near 100000
        // single-precision numbers are 1/128 apart, so an element of length 1 there spans only 128
        // steps.
        visit({"DROOT", i, e.label.view(), std::max(largestcoordinate(z1), largestcoordinate(z2)),
               std::abs(z2 - z1), "LENGTH"});
    }
}

void drtrsend(int& n, const TraceLineArrays& arrays) {
    if (QvDr.count == 0) return;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        for (const DoubleRootKind kind : kDrKinds) {
            drforgroup(kind, layer, [&](int slot) {
                const DoubleRootElement& e = QvDr.element[slot];
                // The other kinds send zeros explicitly, because their slots still hold the
                // default width 1 and porosity 0.3.
                const bool own =
                    kind == DoubleRootKind::kCrack || kind == DoubleRootKind::kLeakyWall;
                traddline(n, arrays, e.ends[0], e.ends[1], kDoubleRootTraceKind[kind], layer,
                          own ? e.width : 0.0f, own ? e.porosity : 0.0f);
            });
        }
    }
}

}  // namespace zyfon
