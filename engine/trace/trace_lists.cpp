/*
 * Copies the model's wells, lines and curves into the flat lists in QvTr that tracing reads.
 * TRFILL first compares the model's counts with the list limits, then has gather fill the lists
 * one after another through the family hooks and checks each total with reportMismatch. It reports
 * its outcome in ierr, which must be read before the lists are used.
 */
#include "engine/trace/trace_lists.h"

#include <span>
#include <string_view>

#include "engine/command/linegate.h"
#include "engine/model/dispatchers.h"
#include "engine/model/registry.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

// The list's entries 1.. (index 0 of its arrays is unused).
template <class T, std::size_t N>
std::span<T> entries(std::array<T, N>& a) {
    // Position 0 of the span is entry 1 of the array, so hooks see one entry fewer than the array
    // holds.
    return std::span<T>(a).subspan(1);
}

// The order is positional: exchanging two spans of the same type would compile and silently mix up
// coordinates.
TracePointArrays pointArrays(TracePointList& p) {
    return {entries(p.pointx),    entries(p.pointy),     entries(p.pointtop),
            entries(p.pointkind), entries(p.pointlayer), entries(p.pointradius)};
}

TraceLineArrays lineArrays(TraceLineList& l) {
    return {entries(l.linex1),    entries(l.liney1),      entries(l.linex2),
            entries(l.liney2),    entries(l.linetop),     entries(l.linekind),
            entries(l.linelayer), entries(l.linelength),  entries(l.lineangle),
            entries(l.linewidth), entries(l.lineporosity)};
}

TraceCurveArrays curveArrays(TraceCurveList& c) {
    return {entries(c.curvx1),    entries(c.curvy1),      entries(c.curvx2),
            entries(c.curvy2),    entries(c.curvkind),    entries(c.curvlayer),
            entries(c.curvbigg),  entries(c.curvmaxy),    entries(c.curvendslope),
            entries(c.curvshape), entries(c.curvlength),  entries(c.curvslope),
            entries(c.curvwidth), entries(c.curvporosity)};
}

// Empties one list and lets every family of the tracer's order append to it through its hook.
template <class Hook, class Arrays>
void gather(Hook TraceHooks::*hook, std::int32_t& count, const Arrays& arrays) {
    // All families share this one count, so the order of the families fixes the entry numbers.
    count = 0;
    forEachFamily(orders::kTraceElements, [&](const FamilyEntry& f) {
        if ((f.trace.*hook).present()) (f.trace.*hook)(count, arrays);
    });
}

// Returns true on a difference in either direction, after writing the text.
bool reportMismatch(int gathered, int expected, std::string_view text) {
    if (gathered == expected) return false;
    luwrite(kErrors, {text});
    return true;
}

}  // namespace

void TRFILL(std::int32_t& ierr) {
    ierr = kTraceListsFilled;
    trpassagereset();
    const int np = mnnpointelements();
    const int nl = mnnlineelements();
    const int nc = mnncurvelements();
    // A count equal to its limit still fits. All three are tested before any list is emptied.
    if (np > kTraceMaxPoints || nl > kTraceMaxLines || nc > kTraceMaxCurves) {
        ierr = kTraceListsTooLarge;
        return;
    }
    TracePointList& p = QvTr.points;
    gather(&TraceHooks::points, p.npointel, pointArrays(p));
    // A mismatch ends the filling here: this list keeps what was delivered, and the lists after it
    // keep their earlier contents.
    if (reportMismatch(p.npointel, np, "TRFILL: ERROR IN READING POINT ELEMENTS")) {
        ierr = kTraceListsMismatch;
        return;
    }
    TraceLineList& l = QvTr.lines;
    gather(&TraceHooks::lines, l.nlineel, lineArrays(l));
    if (reportMismatch(l.nlineel, nl, "TRFILL: ERROR IN READING LINE ELEMENTS")) {
        ierr = kTraceListsMismatch;
        return;
    }
    TraceCurveList& c = QvTr.curves;
    gather(&TraceHooks::curves, c.ncurvel, curveArrays(c));
    if (reportMismatch(c.ncurvel, nc, "TRFILL: ERROR IN READING CURVILINEAR ELEMENTS")) {
        ierr = kTraceListsMismatch;
    }
}

// TRFILL does not write this itself; its caller does on kTraceListsTooLarge.
void trstoragemessage() {
    luwrite(kErrors, {"+++THERE IS NOT ENOUGH STORAGE AVAILBLE FOR PATHLINES FOR THIS PROBLEM;",
                      "A LARGER VERSION OF THE PROGRAM MUST BE USED+++"});
}

}  // namespace zyfon
