#include "engine/trace/trace_lists.h"

#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "engine/bridge/curvilinear_stubs.h"
#include "engine/command/linegate.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/doubleroot/doubleroot_record.h"
#include "engine/elements/linesink/linesink_exchange.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/dispatchers.h"
#include "engine/model/polygon_store.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

// Appends one line entry (nothing when the list is full; TRFILL has checked the counts).
void addLine(ComplexF z1, ComplexF z2, int kind, int layer, float width, float porosity) {
    TraceLineList& l = QvTr.lines;
    if (l.nlineel >= kTraceMaxLines) return;
    const auto i = static_cast<std::size_t>(++l.nlineel);
    l.linex1[i] = z1.real();
    l.liney1[i] = z1.imag();
    l.linex2[i] = z2.real();
    l.liney2[i] = z2.imag();
    l.linetop[i] = aqtopsp(layer, 0.5f * (z1 + z2));
    l.linekind[i] = kind;
    l.linelayer[i] = layer;
    const ComplexF d = z2 - z1;
    l.linelength[i] = std::abs(d);
    l.lineangle[i] = std::atan2(d.imag(), d.real());
    l.linewidth[i] = width;
    l.lineporosity[i] = porosity;
}

// Tracing kind of each double-root kind (crack, canal, leaky wall, drain, impermeable wall).
constexpr std::array<int, kDoubleRootKinds + 1> kDoubleRootTraceKind{
    0, kTraceCrack, kTraceExtracting, kTracePermeable, kTraceDrain, kTraceImpermeable};

// Tracing kind of each curvilinear string kind (leaky, impermeable, crack, drain, quick drain,
// head, given, left discharge, resistance, multi-resistance).
constexpr std::array<int, 11> kCurveTraceKind{0,
                                              kTracePermeable,
                                              kTraceImpermeable,
                                              kTraceCrack,
                                              kTraceDrain,
                                              kTraceCrack,
                                              kTraceExtracting,
                                              kTraceExtracting,
                                              kTraceExtracting,
                                              kTraceExtracting,
                                              kTraceExtracting};

float directionOf(Complex d) {
    return static_cast<float>(std::atan2(d.imag(), d.real()));
}

// Start, middle and end values of element e from the control points of string s that lie on
// it: the first, the middle one and the last; 0 when the element has none.
void curveControlValues(std::int32_t s, std::int32_t e, double (*value)(std::int32_t),
                        std::array<float, 4>& out) {
    std::vector<std::int32_t> on;
    const std::int32_t first = custgetstrcpptr(s);
    for (std::int32_t c = first; c < first + custgetstrncp(s); ++c) {
        if (custgetcpel(c) == e) on.push_back(c);
    }
    out = {};
    if (on.empty()) return;
    out[1] = static_cast<float>(value(on.front()));
    out[2] = static_cast<float>(value(on[(on.size() - 1) / 2]));
    out[3] = static_cast<float>(value(on.back()));
}

bool reportMismatch(int gathered, int expected, std::string_view text) {
    if (gathered == expected) return false;
    luwrite(kErrors, {text});
    return true;
}

}  // namespace

void wltrsend() {
    const QvWlRecord& w = QvWl;
    if (w.nwl == 0) return;
    TracePointList& p = QvTr.points;
    const std::array<std::pair<const QvWlRecord::SlotList*, const QvWlRecord::PerLayer<int>*>, 4>
        kinds{{{&w.lstgiven, &w.ngiven},
               {&w.lsthead, &w.nhead},
               {&w.lsttrans, &w.ntrans},
               {&w.lstmpart, &w.nmpart}}};
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        for (const auto& [list, count] : kinds) {
            for (int k = 1; k <= (*count)[layer]; ++k) {
                if (p.npointel >= kTraceMaxPoints) return;
                const int slot = (*list)[layer][k];
                const auto i = static_cast<std::size_t>(++p.npointel);
                p.pointx[i] = w.zw[slot].real();
                p.pointy[i] = w.zw[slot].imag();
                p.pointtop[i] = aqtopsp(layer, w.zw[slot]);
                p.pointkind[i] = kTraceWellKind;
                p.pointlayer[i] = layer;
                p.pointradius[i] = w.rw[slot];
            }
        }
    }
}

void drtrsend() {
    if (QvDr.count == 0) return;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        for (int kind = 1; kind <= kDoubleRootKinds; ++kind) {
            drforgroup(kind, layer, [&](int slot) {
                const DoubleRootElement& e = QvDr.element[slot];
                const bool own = kind == static_cast<int>(DoubleRootKind::kCrack) ||
                                 kind == static_cast<int>(DoubleRootKind::kLeakyWall);
                addLine(e.ends[0], e.ends[1], kDoubleRootTraceKind[kind], layer,
                        own ? e.width : 0.0f, own ? e.porosity : 0.0f);
            });
        }
    }
}

void aqtrsend() {
    for (int e = 1; e <= QvAq.entryCount; ++e) {
        const AquiferEntry& entry = QvAq.entries[e];
        const int n = bnnsides(entry.polygon);
        for (int j = 1; j <= n; ++j) {
            const ComplexF z1(bnnode(j, entry.polygon));
            const ComplexF z2(bnnode(j + 1, entry.polygon));
            addLine(z1, z2, kTracePermeable, entry.layer, 0.0f, 0.0f);
        }
    }
}

void cutrsend() {
    TraceCurveList& c = QvTr.curves;
    for (std::int32_t s = 1; s <= custgetnstr(); ++s) {
        const std::int32_t kind = custgetstrkind(s);
        for (std::int32_t j = 1; j <= custgetstrnel(s); ++j) {
            if (c.ncurvel >= kTraceMaxCurves) return;
            const std::int32_t e = custgetstrelptr(s) + j - 1;
            const auto i = static_cast<std::size_t>(++c.ncurvel);
            const Complex za = custgetelz(e);
            const Complex zb = custgetelz(e + 1);
            const bool straight = isTrue(custgetelstraight(e));
            c.curvx1[i] = static_cast<float>(za.real());
            c.curvy1[i] = static_cast<float>(za.imag());
            c.curvx2[i] = static_cast<float>(zb.real());
            c.curvy2[i] = static_cast<float>(zb.imag());
            c.curvkind[i] = kind >= 1 && kind <= 10
                                ? kCurveTraceKind[static_cast<std::size_t>(kind)]
                                : kTraceExtracting;
            c.curvlayer[i] = custgetstrlayer(s);
            c.curvbigg[i] = ComplexF(custgetelbigg(e));
            c.curvmaxy[i] = static_cast<float>(custgeteldymima(e));
            if (straight) {
                c.curvendslope[i] = {0.0f, directionOf(zb - za), directionOf(zb - za)};
            } else {
                const Complex anchor = custgetelanchor(e);
                c.curvendslope[i] = {0.0f, directionOf(anchor - za), directionOf(zb - anchor)};
            }
            c.curvshape[i] = straight ? kTraceCurveStraight : kTraceCurveArc;
            c.curvlength[i] = static_cast<float>(custgetelstraightlength(e));
            c.curvslope[i] = static_cast<float>(custgetelslope(e));
            curveControlValues(s, e, custgetcpwidth, c.curvwidth[i]);
            curveControlValues(s, e, custgetcpporosity, c.curvporosity[i]);
        }
    }
}

void TRFILL(std::int32_t& ierr) {
    ierr = kTraceListsFilled;
    trpassagereset();
    const int np = mnnpointelements();
    const int nl = mnnlineelements();
    const int nc = mnncurvelements();
    if (np > kTraceMaxPoints || nl > kTraceMaxLines || nc > kTraceMaxCurves) {
        ierr = kTraceListsTooLarge;
        return;
    }
    QvTr.points.npointel = 0;
    wltrsend();
    if (reportMismatch(QvTr.points.npointel, np, "TRFILL: ERROR IN READING POINT ELEMENTS")) {
        ierr = kTraceListsMismatch;
        return;
    }
    TraceLineList& l = QvTr.lines;
    l.nlineel = 0;
    auto tail = [](auto& a) { return std::span(a).subspan(1); };
    lssend(l.nlineel,
           TraceLineArrays{tail(l.linex1), tail(l.liney1), tail(l.linex2), tail(l.liney2),
                           tail(l.linetop), tail(l.linekind), tail(l.linelayer), tail(l.linelength),
                           tail(l.lineangle), tail(l.linewidth), tail(l.lineporosity)});
    drtrsend();
    aqtrsend();
    if (reportMismatch(l.nlineel, nl, "TRFILL: ERROR IN READING LINE ELEMENTS")) {
        ierr = kTraceListsMismatch;
        return;
    }
    QvTr.curves.ncurvel = 0;
    cutrsend();
    if (reportMismatch(QvTr.curves.ncurvel, nc, "TRFILL: ERROR IN READING CURVILINEAR ELEMENTS")) {
        ierr = kTraceListsMismatch;
    }
}

void trstoragemessage() {
    luwrite(kErrors, {"+++THERE IS NOT ENOUGH STORAGE AVAILBLE FOR PATHLINES FOR THIS PROBLEM;",
                      "A LARGER VERSION OF THE PROGRAM MUST BE USED+++"});
}

}  // namespace zyfon
