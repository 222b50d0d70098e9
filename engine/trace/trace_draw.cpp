/*
 * Turns successive pathline points into plotted segments, marker ticks, saved records and listing
 * lines, and keeps the plan and section windows in two slots. A pathline starts with a mode 0 call
 * to trplotpoint, which seeds the plot memory; the mode 1 calls after it work from the previous
 * point held there. trprintpoint keeps its own next distance and starts a listing when first is
 * true. This state is shared by all callers, so two pathlines cannot be plotted interleaved.
 */
#include "engine/trace/trace_draw.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/range.h"
#include "engine/draw/window.h"
#include "engine/model/mainstate.h"
#include "engine/trace/trace_format.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_recording.h"

namespace zyfon {

namespace {

struct PlotMemory {
    std::int32_t layer = 0;
    ComplexF plotted{};
    PathState previous{};
    // Tick direction, kept through a step that has no length on the plot; this upright value
    // serves until some step has one.
    ComplexF normal{0.0f, 1.0f};
    float nextTime = 0.0f;
    float nextConcentration = 0.0f;
};
PlotMemory plotMemory;
float nextPrintDistance = 0.0f;

// Corners in the order X1, Y1, X2, Y2; restoring a slot that was never saved sets all four to
// zero.
std::array<std::array<float, 4>, 2> windowSlots{};

void saveWindowSlot(std::size_t slot) {
    windowSlots[slot] = {Grid.X1, Grid.Y1, Grid.X2, Grid.Y2};
}
void restoreWindowSlot(std::size_t slot) {
    const auto& w = windowSlots[slot];
    Grid.X1 = w[0];
    Grid.Y1 = w[1];
    Grid.X2 = w[2];
    Grid.Y2 = w[3];
}

ComplexF plotPosition(const PathState& p) {
    if (!isTrue(lftrsection())) return {p.x, p.y};
    // With the right edge at 100, a backward point at s = 30 is plotted at 70.
    const float h = isTrue(QvTr.settings.forward) ? p.s : trwindowright() - p.s;
    return {h, p.z * trvfac()};
}

// Draws the tick of a marker at M across the plotted step.
void drawTick(ComplexF marker, ComplexF normal, std::int32_t layer) {
    const float w = grdiagfrac(QvTr.settings.markersize);
    // The line must reach the marker before the line type changes for the tick; the closing move
    // puts the pen back here so the step continues without a gap.
    dwplot(marker, kPenLine);
    dwlinetype(1);
    dwplot(marker - 0.5f * w * normal, kPenMove);
    dwplot(marker + 0.5f * w * normal, kPenLine);
    trlinetype(layer);
    dwplot(marker, kPenMove);
}

// The marker value after `value`: value + step. Where the step is below the resolution of a
// single-precision value of that size the sum would not move and the marker search would never
// end: the next marker then lies just beyond `reached`, the value of the point.
float nextMarkerValue(float value, float step, float reached) {
    // For example 1e8 + 1 is still 1e8 in single precision, where neighbouring values lie 8 apart.
    const float next = value + step;
    if (next != value) return next;
    return std::nextafter(reached, step > 0.0f ? rhuge() : -rhuge());
}

// The next marker between the previous point and p, if any (time first, then concentration).
bool nextMarker(const PathState& p, PathState& marker) {
    const TraceSettings& s = QvTr.settings;
    PlotMemory& m = plotMemory;
    const bool forward = isTrue(s.forward);
    const PathState& q = m.previous;
    auto between = [&](float f) {
        return PathState{q.x + f * (p.x - q.x), q.y + f * (p.y - q.y),       q.z + f * (p.z - q.z),
                         q.s + f * (p.s - q.s), q.s3d + f * (p.s3d - q.s3d), q.t + f * (p.t - q.t),
                         q.c + f * (p.c - q.c)};
    };
    // Each call yields one marker and moves the threshold on. From t = 8 to 14 with the threshold
    // at 10 and an interval of 5, the marker lies 1/3 along the step; the threshold becomes 15 and
    // the next call finds no time marker.
    if (isTrue(s.timemarkers) && (forward ? p.t >= m.nextTime : p.t <= m.nextTime)) {
        marker = between((m.nextTime - q.t) / (p.t - q.t));
        // Set exactly, since interpolation may be off by rounding.
        marker.t = m.nextTime;
        m.nextTime =
            nextMarkerValue(m.nextTime, forward ? s.markerinterval : -s.markerinterval, p.t);
        return true;
    }
    // Concentration is expected to fall going forward and to rise going backward, hence the
    // reversed comparisons and steps.
    if (isTrue(s.concmarkers) &&
        (forward ? p.c <= m.nextConcentration : p.c >= m.nextConcentration)) {
        marker = between((q.c - m.nextConcentration) / (q.c - p.c));
        marker.c = m.nextConcentration;
        m.nextConcentration = nextMarkerValue(m.nextConcentration,
                                              forward ? -s.markerinterval : s.markerinterval, p.c);
        return true;
    }
    return false;
}

}  // namespace

void trplotpoint(std::int32_t mode, std::int32_t layer, const PathState& p) {
    const TraceSettings& s = QvTr.settings;
    PlotMemory& m = plotMemory;
    const ComplexF position = plotPosition(p);
    const bool forward = isTrue(s.forward);
    if (mode == 0) {
        trlinetype(layer);
        m.layer = layer;
        // Markers count from the start value: a start at 3 with interval 5 gives 8, then 13.
        if (isTrue(s.timemarkers))
            m.nextTime = forward ? p.t + s.markerinterval : p.t - s.markerinterval;
        if (isTrue(s.concmarkers)) {
            m.nextConcentration = forward ? p.c - s.markerinterval : p.c + s.markerinterval;
        }
    } else {
        const ComplexF d = position - m.plotted;
        // The step turned a quarter circle and scaled to length 1: (3, 4) gives (-0.8, 0.6).
        if (std::abs(d) > 0.0f) m.normal = ComplexF(-d.imag(), d.real()) / std::abs(d);
        PathState marker;
        // Markers are saved before the point that ends the step, and the loop leaves both
        // thresholds beyond p for the next call.
        while (nextMarker(p, marker)) {
            trsavepoint(3, {marker.x, marker.y}, layer, marker.z, marker.s, marker.t, marker.c);
            drawTick(plotPosition(marker), m.normal, layer);
        }
    }
    dwplot(position, mode == 0 ? kPenMove : kPenLine);
    trsavepoint(mode, {p.x, p.y}, layer, p.z, p.s, p.t, p.c);
    // Not reached by a start point, whose layer was stored above. Layer 0 on either side gets no
    // circle.
    if (layer != m.layer) {
        trlinetype(layer);
        if (!isTrue(lftrsection()) && m.layer != 0 && layer != 0) {
            dwcircle(position, grdiagfrac(0.005f));
        }
    }
    m.layer = layer;
    m.plotted = position;
    m.previous = p;
}

void trprintpoint(Logical first, std::int32_t layer, const PathState& p) {
    const TraceSettings& s = QvTr.settings;
    if (!isTrue(s.writepoints)) return;
    if (isTrue(first)) {
        // Makes the first point pass the distance test below, so it is listed.
        nextPrintDistance = p.s3d;
        std::string header = format::text("LAYER", 13) + "X" + std::string(13, ' ') + "Y" +
                             std::string(13, ' ') + "Z";
        const bool backward = !isTrue(s.forward);
        if (!isTrue(s.decay)) {
            header += std::string(13, ' ') + "S" +
                      (backward ? std::string(6, ' ') + "T [BACK]" : std::string(13, ' ') + "T");
        } else {
            header +=
                std::string(1, ' ') + "CONCENTRATION" +
                (backward ? std::string(3, ' ') + "TIME [BACK]" : std::string(10, ' ') + "TIME");
        }
        luwrite(kOutput, {header});
    }
    if (nextPrintDistance > p.s3d) return;
    luwrite(kOutput, {format::integer(layer, 3) + "  " + format::e13(p.x) + format::e13(p.y) +
                      format::e13(p.z) + format::e13(isTrue(s.decay) ? p.c : p.s) +
                      format::e13(tmtimevalue(p.t))});
    // A long step gives one line, not one per interval: from 0 with interval 10, a point at 35
    // moves the next distance to 40.
    do {
        nextPrintDistance = nextMarkerValue(nextPrintDistance, s.writeinterval, p.s3d);
    } while (nextPrintDistance < p.s3d);
}

// Saving overwrites the slot, and restoring changes just the corners in Grid; the caller applies
// them with grsetwindow where the display must follow.
void trsaveplanwindow() {
    saveWindowSlot(0);
}
void trrestoreplanwindow() {
    restoreWindowSlot(0);
}
void trsavesectionwindow() {
    saveWindowSlot(1);
}
void trrestoresectionwindow() {
    restoreWindowSlot(1);
}

void trmarker(std::int32_t n, ComplexF point) {
    dwmarkertype(n);
    dwmarkersize(n);
    dwplot(point, kPenMarker);
}

// Colour and type n stay set afterwards, with the pen at p2.
void trline(std::int32_t n, ComplexF p1, ComplexF p2) {
    dwlinecolor(n);
    dwlinetype(n);
    dwplot(p1, kPenMove);
    dwplot(p2, kPenLine);
}

Logical lftrcursoron() {
    return QvTr.cursoron;
}

}  // namespace zyfon
