/*
 * Searches the point and line lists in QvTr for the element that a pathline step meets, and
 * corrects the step's end point for it. A search returns the element's index, with 0 for none
 * because the lists are used from 1; the move functions then shorten the step and the pass
 * function carries its elevation over. Line tests work in chord-local units, so distances are
 * scaled by half the element's length before they are compared with widths. The last near-point
 * and near-line answers are kept between calls, so trpassagereset has to run before a search
 * whenever elements, widths or settings have changed.
 */
#include "engine/trace/trace_passage.h"

#include <cmath>

#include "engine/command/linegate.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/trace/trace_curves.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

ComplexF lineStart(int i) {
    return {QvTr.lines.linex1[static_cast<std::size_t>(i)],
            QvTr.lines.liney1[static_cast<std::size_t>(i)]};
}
ComplexF lineEnd(int i) {
    return {QvTr.lines.linex2[static_cast<std::size_t>(i)],
            QvTr.lines.liney2[static_cast<std::size_t>(i)]};
}
ComplexF chordOf(int i, const TracePoint& p) {
    return trchordlocal(p.xy(), lineStart(i), lineEnd(i));
}

// The band half-width of line element i.
float bandWidth(int i) {
    const float w = QvTr.lines.linewidth[static_cast<std::size_t>(i)];
    return w != 0.0f ? w : QvTr.settings.neighborhood;
}

// Crossing abscissa of the step in chord-local coordinates; 100 when the step does not change
// sides of the element's line.
float crossing(ComplexF z1, ComplexF z2) {
    const float y1 = z1.imag();
    const float y2 = z2.imag();
    // An end exactly on the line gives a product of 0 and counts as a change of sides, while a
    // step running along the line has y2 == y1 and does not. With y1 = 1 and y2 = -3 the crossing
    // lies at |1 / -4| = 0.25 of the step. The value 100 is far outside the segment's range of -1
    // to 1, so crosses() needs no separate flag.
    if (y2 == y1 || y1 * y2 > 0.0f) return 100.0f;
    return z1.real() + (z2.real() - z1.real()) * std::abs(y1 / (y2 - y1));
}

bool crosses(int i, const TracePoint& start, const TracePoint& end) {
    return std::abs(crossing(chordOf(i, start), chordOf(i, end))) <= 1.0f;
}

// Horizontal distance along the straight step z1 -> z2 at which it enters the circle of radius r
// around c, when both ends lie outside the circle and the step passes through it; -1 otherwise.
// In double precision: the test decides between capture and passage of a particle that skims a
// small well.
float circleEntry(ComplexF c, ComplexF z1, ComplexF z2, float r) {
    const Complex step = Complex(z2) - Complex(z1);
    const double s = std::abs(step);
    const Complex toCentre = Complex(c) - Complex(z1);
    const double radius = r;
    // An end on the circle itself counts as inside, and a step of no length is turned away before
    // the division by s.
    if (s == 0.0 || std::abs(toCentre) <= radius || std::abs(Complex(c) - Complex(z2)) <= radius) {
        return -1.0f;
    }
    const double a = (toCentre * std::conj(step)).real() / s;  // the closest point's distance
    const double miss = std::norm(toCentre) - a * a;           // its squared distance to c
    // With both ends outside, the step can only meet the circle if its closest point to c lies
    // between them. For a step from (0,0) to (10,0), c = (5,1) and r = 2, a is 5, miss is 26 - 25
    // = 1, and the entry is at 5 - sqrt(3), about 3.27.
    if (a <= 0.0 || a >= s || miss > radius * radius) return -1.0f;
    return static_cast<float>(a - std::sqrt(radius * radius - miss));
}

// The water at the circle of well k, on the side that faces `from`, runs into the well in the
// tracing direction: a pumping well traced forward, an injection well traced backward. Tested at
// twice the radius (or at `from` when that is nearer), where the well's own flow dominates.
bool flowsIntoWell(std::size_t k, const TracePoint& from) {
    const ComplexF c(QvTr.points.pointx[k], QvTr.points.pointy[k]);
    const ComplexF away = from.xy() - c;
    const float d = std::abs(away);
    // At the centre there is no direction to test, so the well is taken to draw the particle in.
    if (d == 0.0f) return true;
    const ComplexF u = away / d;
    const ComplexF w = mndischargesp(QvTr.points.pointlayer[k],
                                     c + std::min(2.0f * QvTr.points.pointradius[k], d) * u);
    // The discharge is projected on the direction from `from` to the well. With `from` due east, u
    // = 1, and w = -3 the water moves west and inflow is 3, which counts when tracing forward. An
    // inflow of exactly 0 counts in neither direction.
    const float inflow = -(w.real() * u.real() - w.imag() * u.imag());  // -(q . u), q = conj(w)
    return isTrue(QvTr.settings.forward) ? inflow > 0.0f : inflow < 0.0f;
}

TraceNearCache pointCache;
TraceNearCache lineCache;

// The point element of p's layer nearest to p among those within reach(j) of it, the first in
// list order of equals; 0 when none is within reach. Two wells a pick or a radius apart are told
// apart by where the point is, not by the order in which they were entered.
template <class Reach>
int nearestPoint(const TracePoint& p, Reach reach) {
    int nearest = 0;
    float best = 0.0f;
    for (int j = 1; j <= QvTr.points.npointel; ++j) {
        float d = 0.0f;
        // A point in another layer returns false with d = 0, so the result must be tested before
        // the distance. A distance equal to the reach still counts.
        if (!isTrue(lftrpointdist(j, p, d)) || d > reach(j)) continue;
        // The strict comparison keeps the earlier entry when two are equally near; testing nearest
        // == 0 first makes the starting value of best irrelevant.
        if (nearest == 0 || d < best) {
            nearest = j;
            best = d;
        }
    }
    return nearest;
}

}  // namespace

void trpassagereset() {
    trcurvepassagereset();
    // Clearing the flag is enough, because the lookups test it before the other fields and the
    // next scan overwrites the whole entry.
    pointCache.valid = false;
    lineCache.valid = false;
}

// Works from the end outside the circle: theta is the angle there between the step and the
// direction to c, a the distance to the point nearest c, and the square root the half chord. On
// leaving, that distance is measured back from z2 and subtracted from s. Entering head-on with d1
// = 10 and r = 2 gives 10 - 2 = 8, plus eps * r to land clear of the edge. The step must have
// length, since z2 - z1 is a divisor.
float trcirclecrossing(ComplexF c, ComplexF z1, ComplexF z2, float d1, float d2, float r, float s,
                       bool entering) {
    const float eps = trsmallstep();
    if (entering) {
        const ComplexF w(Complex(c - z1) / Complex(z2 - z1));
        const float theta = std::abs(std::atan2(w.imag(), w.real()));
        const float a = d1 * std::cos(theta);
        // For a step that just touches the circle, rounding can make this slightly negative; the
        // limit of 0 keeps the square root defined.
        const float q = std::max(a * a - d1 * d1 + r * r, 0.0f);
        return a - std::sqrt(q) + eps * r;
    }
    const ComplexF w(Complex(c - z2) / Complex(z1 - z2));
    const float theta = std::abs(std::atan2(w.imag(), w.real()));
    const float a = d2 * std::cos(theta);
    const float q = std::max(a * a - d2 * d2 + r * r, 0.0f);
    return s - (a - std::sqrt(q)) + eps * r;
}

// The elevation moves in the same proportion as x and y, so the shortened step keeps its slope. s
// must not be 0; trpointmove and TRLINEMOVE return before this call for a step without horizontal
// length.
void trmovealong(const TracePoint& start, TracePoint& end, float t, float s) {
    const float f = t / s;
    end.x = start.x + f * (end.x - start.x);
    end.y = start.y + f * (end.y - start.y);
    end.z = start.z + f * (end.z - start.z);
}

bool trfluxcaptures(float angle, const TracePoint& start, const TracePoint& end) {
    const int m = trlayerof(start);
    const float qn1 = trnormaldischarge(m, start.xy(), angle);
    const float qn2 = trnormaldischarge(m, end.xy(), angle);
    // Written as "not both of one sign" so that a zero discharge at either end also captures. Past
    // this line qn2 cannot be 0.
    if (!((qn1 > 0.0f && qn2 > 0.0f) || (qn1 < 0.0f && qn2 < 0.0f))) return true;
    const float h1 = aqsatthicknesssp(m, start.xy());
    const float h2 = aqsatthicknesssp(m, end.xy());
    const float b1 = aqbasesp(m, start.xy());
    const float b2 = aqbasesp(m, end.xy());
    // Keeps the flow below the particle equal on both sides: qn1 * (z - b1) / h1 = qn2 * (zc - b2)
    // / h2. With h1 = h2 = 10, bases 0, qn1 = 4 and qn2 = 2, a particle at 4 comes to 8 and passes
    // if the surface is at 10, while one at 6 comes to 12 and is captured.
    const float zc = h1 * qn2 != 0.0f ? (h2 * qn1) / (h1 * qn2) * (start.z - b1) + b2 : end.z;
    return zc < b2 || zc > aqsurfacesp(m, end.xy());
}

void trcarryelevation(int kind, float angle, const TracePoint& start, TracePoint& end) {
    const int l1 = trlayerof(start);
    // The end's layer follows from the elevation the step gave it, so it must be found before
    // end.z is replaced below.
    const int l2 = trlayerof(end);
    const float qn1 = trnormaldischarge(l1, start.xy(), angle);
    const float qn2 = trnormaldischarge(l2, end.xy(), angle);
    const float b1 = aqbasesp(l1, start.xy());
    const float b2 = aqbasesp(l2, end.xy());
    const float h1 = aqsatthicknesssp(l1, start.xy());
    const float h2 = aqsatthicknesssp(l2, end.xy());
    switch (kind) {
        case kTraceExtracting:
            // If the discharges differ in sign or the divisor is 0, there is no flux share to
            // carry and end.z stays as the step left it.
            if (((qn1 > 0.0f && qn2 > 0.0f) || (qn1 < 0.0f && qn2 < 0.0f)) && h1 * qn2 != 0.0f) {
                const float zc = (h2 * qn1) / (h1 * qn2) * (start.z - b1) + b2;
                // The base is applied last, so it wins if the surface lies below it.
                end.z = std::max(std::min(zc, aqsurfacesp(l2, end.xy())), aqbasesp(l2, end.xy()));
            }
            break;
        case kTracePermeable:
        case kTraceImpermeable:
            // With equal bases and thicknesses the step's own change in elevation is kept.
            // Otherwise h1 = 10, h2 = 5, b1 = 0, b2 = 1 and z = 4 give 0.5 * 4 + 1 = 3; a start
            // without saturated thickness puts the particle on the base b2.
            if (b1 != b2 || h1 != h2) end.z = h1 != 0.0f ? (h2 / h1) * (start.z - b1) + b2 : b2;
            break;
        default:
            break;
    }
}

int trlayerof(const TracePoint& p) {
    return aqfindlayer(p.x, p.y, p.z);
}

ComplexF trchordlocal(ComplexF z, ComplexF za, ComplexF zb) {
    const Complex a(za);
    const Complex b(zb);
    // For a segment from 0 to 10, the point 5 + 2i becomes (10 + 4i - 10) / 10 = 0.4i, and half
    // the length, 5, times 0.4 gives back the distance 2. The two ends must differ.
    return ComplexF((2.0 * Complex(z) - a - b) / (b - a));
}

float trnormaldischarge(int layer, ComplexF z, float angle) {
    const ComplexF w = mndischargesp(layer, z);
    // The imaginary part of w is -Qy, which is why the sum is negated. For angle 0 and w = -3i the
    // result is +3, flow towards the left side.
    return -(std::cos(angle) * w.imag() + w.real() * std::sin(angle));
}

Logical lftrpointdist(int i, const TracePoint& p, float& d) {
    const auto k = static_cast<std::size_t>(i);
    d = 0.0f;
    if (trlayerof(p) != QvTr.points.pointlayer[k]) return kFalse;
    d = std::abs(p.xy() - ComplexF(QvTr.points.pointx[k], QvTr.points.pointy[k]));
    return kTrue;
}

Logical lftrlinedist(int i, const TracePoint& p, float& d) {
    d = 0.0f;
    if (trlayerof(p) != QvTr.lines.linelayer[static_cast<std::size_t>(i)]) return kFalse;
    const ComplexF z = chordOf(i, p);
    const float half = 0.5f * QvTr.lines.linelength[static_cast<std::size_t>(i)];
    // Beyond an end the distance is taken to that end, which gives the band round caps. For length
    // 10, Z = 1.4 + 0.3i is 0.5 units from the end at 1, so d = 5 * 0.5 = 2.5.
    if (z.real() < -1.0f) {
        d = half * std::abs(z + 1.0f);
    } else if (z.real() > 1.0f) {
        d = half * std::abs(z - 1.0f);
    } else {
        d = half * std::abs(z.imag());
    }
    return kTrue;
}

Logical lftrnearpoint(const TracePoint& p, std::int32_t& i, Logical& sink) {
    TraceNearCache& cache = pointCache;
    const int n = QvTr.points.npointel;
    if (cache.valid && cache.start == p && cache.count == n) {
        i = cache.element;
        sink = cache.sink;
        return cache.result;
    }
    i = nearestPoint(p, [](int j) { return QvTr.points.pointradius[static_cast<std::size_t>(j)]; });
    sink = toLogical(i != 0);
    // The end point and the initial flag play no part in this search and are stored only as
    // defaults.
    cache = {true, p, {}, kFalse, n, toLogical(i != 0), i, sink};
    return cache.result;
}

Logical lftrpointwithin(const TracePoint& p, std::int32_t& i, float dmax) {
    i = nearestPoint(p, [dmax](int) { return dmax; });
    return toLogical(i != 0);
}

Logical lftrpointcrossed(const TracePoint& start, const TracePoint& end, std::int32_t& i) {
    i = 0;
    float first = 0.0f;
    const int layer = trlayerof(start);
    if (trlayerof(end) != layer) return kFalse;
    for (int j = 1; j <= QvTr.points.npointel; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (QvTr.points.pointlayer[k] != layer) continue;
        const float t = circleEntry({QvTr.points.pointx[k], QvTr.points.pointy[k]}, start.xy(),
                                    end.xy(), QvTr.points.pointradius[k]);
        // circleEntry's -1 is dropped first, and the discharge is evaluated last, only for a well
        // that would replace the current choice. A well the water does not enter therefore cannot
        // hide one farther along the step.
        if (t >= 0.0f && (i == 0 || t < first) && flowsIntoWell(k, start)) {
            i = j;
            first = t;
        }
    }
    return toLogical(i != 0);
}

Logical lftrpointbeside(const TracePoint& start, const TracePoint& end, TracePoint& centre) {
    const Complex step = Complex(end.xy()) - Complex(start.xy());
    const double s = std::abs(step);
    const int layer = trlayerof(start);
    if (s == 0.0 || trlayerof(end) != layer) return kFalse;
    std::size_t found = 0;
    double nearest = 0.0;
    for (int j = 1; j <= QvTr.points.npointel; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (QvTr.points.pointlayer[k] != layer) continue;
        // The centre in the step's frame: `along` the step from its start, `off` its line.
        const Complex frame =
            (Complex(QvTr.points.pointx[k], QvTr.points.pointy[k]) - Complex(start.xy())) *
            std::conj(step) / s;
        // The rotation keeps world lengths. For a step from 0 to 10i and a well at -3 + 6i, the
        // frame value is 6 + 3i: along is 6, off is 3, and since 3 <= 5 the well is a candidate.
        const double along = frame.real();
        const double off = std::abs(frame.imag());
        if (along < 0.0 || along > s || off > 0.5 * s) continue;
        if ((found == 0 || off < nearest) && flowsIntoWell(k, start)) {
            found = k;
            nearest = off;
        }
    }
    if (found == 0) return kFalse;
    centre = {QvTr.points.pointx[found], QvTr.points.pointy[found], start.z};
    return kTrue;
}

void trpointmove(int i, const TracePoint& start, TracePoint& end) {
    float d1 = 0.0f;
    float d2 = 0.0f;
    if (!isTrue(lftrpointdist(i, start, d1)) || !isTrue(lftrpointdist(i, end, d2))) return;
    const auto k = static_cast<std::size_t>(i);
    const float r = QvTr.points.pointradius[k];
    // Needs one end strictly outside and the other strictly inside; an end exactly on the circle
    // leaves the step as it is.
    const bool across = (d1 > r || d2 > r) && (d1 < r || d2 < r);
    const bool through = !across && circleEntry({QvTr.points.pointx[k], QvTr.points.pointy[k]},
                                                start.xy(), end.xy(), r) >= 0.0f;
    if (!across && !through) return;
    const float s = std::hypot(end.x - start.x, end.y - start.y);
    if (s == 0.0f) return;
    // From the centre each direction leaves the circle after exactly r, so no angle is needed. For
    // a step through the circle d1 > r holds too, so it is handled as an entry.
    const float t = d1 == 0.0f ? (1.0f + trsmallstep()) * r
                               : trcirclecrossing({QvTr.points.pointx[k], QvTr.points.pointy[k]},
                                                  start.xy(), end.xy(), d1, d2, r, s, d1 > r);
    trmovealong(start, end, t, s);
}

Logical trnearelement(TraceNearCache& cache, const TraceNearTests& tests, Logical initial,
                      const TracePoint& start, const TracePoint& end, std::int32_t& i,
                      Logical& sink) {
    const int n = tests.count;
    if (cache.valid && cache.start == start && cache.end == end && cache.initial == initial &&
        cache.count == n) {
        i = cache.element;
        sink = cache.sink;
        return cache.result;
    }
    const bool stepMode = !isTrue(initial);
    const TracePoint& p = stepMode ? end : start;
    const int layer = trlayerof(p);
    i = 0;
    float best = 0.0f;
    for (int j = 1; j <= n; ++j) {
        if (tests.layer(j) != layer) continue;
        // A crossing ends the scan and replaces a band match found earlier in the list, however
        // near that one was.
        if (stepMode && tests.crosses(j, start, end)) {
            i = j;
            break;
        }
        float d = 0.0f;
        if (tests.inBand(j, p, d) && (i == 0 || d < best)) {
            i = j;
            best = d;
        }
    }
    sink = kFalse;
    if (i != 0) {
        switch (tests.kind(i)) {
            case kTraceExtracting:
                // The crossing is tested again because i may have come from the band test. An
                // extracting element that is only near, or is met in initial mode, does not end
                // the pathline.
                sink = toLogical(stepMode && tests.crosses(i, start, end) &&
                                 tests.captures(i, start, end));
                break;
            case kTraceCrack:
            case kTraceDrain:
                sink = kTrue;
                break;
            default:
                break;
        }
    }
    cache = {true, start, end, initial, n, toLogical(i != 0), i, sink};
    return cache.result;
}

Logical lftrnearline(Logical initial, const TracePoint& start, const TracePoint& end,
                     std::int32_t& i, Logical& sink) {
    static constexpr TraceNearTests kLineTests{
        .count = 0,
        .layer = [](int j) { return QvTr.lines.linelayer[static_cast<std::size_t>(j)]; },
        .crosses = crosses,
        .inBand =
            [](int j, const TracePoint& p, float& d) {
                // The result can be ignored here: trnearelement compares the entry's layer with
                // that of the same point before it calls inBand.
                lftrlinedist(j, p, d);
                return d <= bandWidth(j);
            },
        .kind = [](int j) { return QvTr.lines.linekind[static_cast<std::size_t>(j)]; },
        .captures =
            [](int j, const TracePoint& start, const TracePoint& end) {
                return trfluxcaptures(QvTr.lines.lineangle[static_cast<std::size_t>(j)], start,
                                      end);
            },
    };
    // The count is known only at run time, so the constant table is copied and its count filled in
    // for this call.
    TraceNearTests tests = kLineTests;
    tests.count = QvTr.lines.nlineel;
    return trnearelement(lineCache, tests, initial, start, end, i, sink);
}

Logical lftrlinepass(int i, const TracePoint& start, TracePoint& end) {
    const auto k = static_cast<std::size_t>(i);
    const ComplexF za = lineStart(i);
    const ComplexF zb = lineEnd(i);
    const int l1 = trlayerof(start);
    const int l2 = trlayerof(end);
    const ComplexF z1 = chordOf(i, start);
    const ComplexF z2 = chordOf(i, end);
    const float xc =
        std::abs(z2.imag() - z1.imag()) <= 1.0e-20f
            ? std::min(z1.real(), z2.real())
            : z1.real() + (z2.real() - z1.real()) * std::abs(z1.imag() / (z2.imag() - z1.imag()));
    const TraceSettings& s = QvTr.settings;
    // The minimum step in chord-local units, to compare directly with the Y values: minstep 0.5 on
    // an element of length 10 gives 0.1.
    const float hm = s.minstep / (0.5f * QvTr.lines.linelength[k]);
    const float b1 = aqbasesp(l1, start.xy());
    const float b2 = aqbasesp(l2, end.xy());
    const float t1 = aqlayerthicknesssp(l1, start.xy());
    const float t2 = aqlayerthicknesssp(l2, end.xy());
    const int kind = QvTr.lines.linekind[k];
    const auto far = [&](ComplexF z) {
        return std::abs(z - za) > s.minstep && std::abs(z - zb) > s.minstep;
    };
    const bool missed =
        std::abs(xc) > 1.0f || (std::abs(z1.imag()) > hm && std::abs(z2.imag()) > hm);
    const bool farFromEnds = far(start.xy()) && far(end.xy());
    const bool sameProperties = kind != kTracePermeable || (b1 == b2 && t1 == t2);
    // The step is left alone only if all three hold. An end within minstep of either tip, or a
    // permeable element whose base or layer thickness differs between the ends, is enough to have
    // the elevation carried over.
    if (missed && farFromEnds && sameProperties) return kFalse;

    trcarryelevation(kind, QvTr.lines.lineangle[k], start, end);
    return kTrue;
}

bool TRLINEMOVE(int i, const TracePoint& start, TracePoint& end) {
    float d1 = 0.0f;
    float d2 = 0.0f;
    // True means that the pathline can go on, not that the end point was moved.
    if (!isTrue(lftrlinedist(i, start, d1)) || !isTrue(lftrlinedist(i, end, d2))) return true;
    const float w = bandWidth(i);
    // A distance equal to the width fits both cases, so below this line one end is strictly inside
    // the band and the other strictly outside.
    if ((d1 <= w && d2 <= w) || (d1 >= w && d2 >= w)) return true;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float s = std::hypot(dx, dy);
    if (s == 0.0f) return true;
    const float eps = trsmallstep();
    const bool entering = d1 > w;
    const auto k = static_cast<std::size_t>(i);
    float t = 0.0f;
    if (d1 == 0.0f) {
        t = (1.0f + eps) * w;
    } else {
        const float hl = 0.5f * QvTr.lines.linelength[k];
        const ComplexF z1 = chordOf(i, start);
        const ComplexF z2 = chordOf(i, end);
        const float y1 = hl * z1.imag();
        const float y2 = hl * z2.imag();
        const float dY = z2.imag() - z1.imag();
        // The target lies slightly past the edge, inside on entry and outside on exit, so that
        // rounding does not leave the particle on the edge itself.
        const float wp = entering ? (1.0f - eps) * w : (1.0f + eps) * w;
        // Larger than half the length, so a step parallel to the element (dY = 0) fails both edge
        // tests below.
        float xa = 100.0f * QvTr.lines.linelength[k];
        float xb = xa;
        if (dY != 0.0f) {
            // Where the step's line meets the left and right band edges, as world distances from
            // the element's midpoint. With hl = 5, wp = 1 and a step from Z = i to Z = 0.5, the
            // left edge is met at 5 * 0.5 * 0.8 = 2, within the element.
            xa = hl * (z1.real() + (z2.real() - z1.real()) * (wp / hl - z1.imag()) / dY);
            xb = hl * (z1.real() + (z2.real() - z1.real()) * (-wp / hl - z1.imag()) / dY);
        }
        const bool left = std::abs(xa) <= hl && ((d1 > w && y1 > w) || (d2 > w && y2 > w));
        const bool right =
            !left && std::abs(xb) <= hl && ((d1 > w && y1 < -w) || (d2 > w && y2 < -w));
        if (left || right) {
            // The sine of the angle between step and element turns a distance across the band into
            // one along the step, so it must not be 0 as a divisor.
            const float sn = std::sin(std::atan2(dy, dx) - QvTr.lines.lineangle[k]);
            if (sn == 0.0f) {
                luwrite(kErrors, {"INTERNAL ERROR: RSIN = 0 IN TRLINEMOVE IN TRACING"});
                return false;
            }
            const float side = left ? 1.0f : -1.0f;
            t = entering ? std::abs((y1 - side * (1.0f - eps) * w) / sn)
                         : std::abs((y2 - side * (1.0f + eps) * w) / sn);
        } else {
            // The straight edges were not met, so the step crosses a round cap. The end inside the
            // band shows which one: the cap at the element's start if it is within w of it,
            // otherwise the other.
            const TracePoint& inside = entering ? end : start;
            const ComplexF c =
                std::abs(inside.xy() - lineStart(i)) <= w ? lineStart(i) : lineEnd(i);
            t = trcirclecrossing(c, start.xy(), end.xy(), d1, d2, w, s, entering);
        }
    }
    // The move is held to minstep even when the edge is farther away: with t = 4.5 and minstep = 1
    // the end is placed 1 from the start.
    trmovealong(start, end, std::min(t, QvTr.settings.minstep), s);
    return true;
}

float trlineporosity(int i) {
    return QvTr.lines.lineporosity[static_cast<std::size_t>(i)];
}

}  // namespace zyfon
