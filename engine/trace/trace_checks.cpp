/*
 * Judges one trial step of a pathline: it moves the end point to where the particle can be and
 * reports a step code with a stop flag. trcheckstep wraps its arguments in a Check, whose run()
 * takes the stages in a fixed order, each working on the end point the last one left. A stage that
 * returns true ends the run; otherwise a later code replaces an earlier one. trstartstops sends a
 * single point through the same stages.
 */
#include "engine/trace/trace_checks.h"

#include <cmath>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/trace/trace_curves.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_velocity.h"

namespace zyfon {

namespace {

// The passage routines of one element list and the step code they report.
struct PassageKind {
    Logical (*near)(Logical, const TracePoint&, const TracePoint&, std::int32_t&, Logical&);
    Logical (*pass)(int, const TracePoint&, TracePoint&);
    bool (*move)(int, const TracePoint&, TracePoint&);
    std::int32_t code;
};
constexpr PassageKind kLinePassage{lftrnearline, lftrlinepass, TRLINEMOVE, kStepLineElement};
constexpr PassageKind kCurvePassage{lftrnearcurv, lftrcupass, TRCUMOVE, kStepCurvilinear};

// 1e-5 times the thickness of layer n at z: the offset by which a point is placed beside a layer
// boundary.
float offsetOf(int n, ComplexF z) {
    return 1.0e-5f * aqlayerthicknesssp(n, z);
}
float topOf(int n, ComplexF z) {
    return aqtopsp(n, z);
}
// The second layer number picks the side: n with n is the top of layer n, n with n + 1 its bottom.
float leakTop(int n, const TracePoint& p) {
    return mnleakagesp(n, n, p.xy(), p.z);
}
float leakBottom(int n, const TracePoint& p) {
    return mnleakagesp(n, n + 1, p.xy(), p.z);
}
// Flow leaves upward (up true) or downward in the tracing direction.
bool flowsOut(float leakage, bool up) {
    // Positive leakage is upward flow. Traced forward, a leakage of +0.01 leaves through the top
    // and not the bottom; traced backward it is the reverse. Zero leaves through neither.
    const bool forward = isTrue(QvTr.settings.forward);
    return up ? (forward ? leakage > 0.0f : leakage < 0.0f)
              : (forward ? leakage < 0.0f : leakage > 0.0f);
}

// The state of one call. p1 and out refer to the caller's objects, so changes are seen there at
// once; in initial mode p1 is not read. A layer number n above 0 is layer n, -b is the separating
// boundary between layers b and b + 1, and 0 is outside the system.
struct Check {
    bool initial;
    const TracePoint& p0;
    TracePoint& p1;
    const StepTrack& track;
    StepOutcome& out;
    int l0 = 0;
    int l1 = 0;

    bool stopWith(std::int32_t code) {
        out.stop = kTrue;
        out.code = code;
        return true;
    }
    // Needed after a change of p1.z, because layerChange and elements decide by comparing l0 with
    // l1.
    void relocate() { l1 = trlayerof(p1); }

    // Step 2: the end point placed inside the saturated aquifer system. True when it stops.
    bool verticalStep() {
        const ComplexF xy0 = p0.xy();
        const ComplexF xy1 = p1.xy();
        // Still in the layer but above its head: the point is lowered to the head, though not
        // below the base. The leakage is read at the trial elevation, before the move.
        if (l0 == l1 && l1 > 0) {
            const float h = mnheadsp(l1, xy1);
            if (h < p1.z) {
                const float n = leakTop(l1, p1);
                p1.z = std::max(h, aqbasesp(l1, xy1));
                relocate();
                if (flowsOut(n, true)) return stopWith(kStepLeavesAquifer);
            }
        } else if (l0 != l1 && l0 < 1) {
            if (l0 == 0) return stopWith(kStepLeavesAquifer);
            // From boundary -b a descent leads to layer b + 1 and a rise to layer b: with l0 = -2
            // these are 3 and 2. The elevation is provisional, taken at the start's x and y;
            // layerChange sets it again at the end point.
            if (p1.z <= p0.z) {
                l1 = 1 - l0;
                p1.z = topOf(l1, xy0) - offsetOf(l1, xy0);
            } else {
                l1 = -l0;
                p1.z = aqbasesp(l1, xy0) + offsetOf(l1, xy0);
            }
        } else if (l0 != l1 && l0 > 0) {
            const float surface = aqsurfacesp(l0, xy1);
            const float base = aqbasesp(l0, xy1);
            const float offset = offsetOf(l0, xy1);
            if (p1.z <= surface && p1.z < base) {
                // Below the base, the leakage decides whether the crossing is real. Outward flow
                // puts the point just under the base, or stops it just above the base of the
                // lowest layer; other flow returns it to the layer.
                if (flowsOut(leakBottom(l0, p1), false)) {
                    if (l0 == aqnlayers()) {
                        p1.z = base + offset;
                        relocate();
                        return stopWith(kStepLeavesAquifer);
                    }
                    p1.z = base - offset;
                } else {
                    p1.z = base + offset;
                }
            } else if (p1.z > surface) {
                if (flowsOut(leakTop(l0, p1), true)) {
                    if (l0 == 1) {
                        p1.z = surface;
                        relocate();
                        return stopWith(kStepLeavesAquifer);
                    }
                    p1.z = topOf(l0, xy1) + offset;
                } else {
                    p1.z = surface;
                }
            }
            relocate();
        }
        return false;
    }

    // Step 3: the start point lies in the saturated aquifer system, where water moves.
    bool verticalStart() {
        if (l0 == 0) return stopWith(kStepLeavesAquifer);
        if (l0 < 0) {
            const int b = -l0;
            if ((leakBottom(b, p0) + leakTop(b + 1, p0)) / 2.0f == 0.0f) {
                return stopWith(kStepLeavesAquifer);
            }
            return false;
        }
        if (mnheadsp(l0, p0.xy()) < p0.z) return stopWith(kStepLeavesAquifer);
        return false;
    }

    bool window() {
        const TracePoint& p = initial ? p0 : p1;
        const ComplexF tested = isTrue(lftrsection()) ? ComplexF(track.s1, p.z * trvfac()) : p.xy();
        if (!isTrue(lfgrinwindow(tested))) return stopWith(kStepOutsideWindow);
        return false;
    }

    // Puts a point that changed layers just beyond the boundary it crossed, with elevations taken
    // at the end point's own x and y. A base at 10 under a layer 20 thick gives an offset of
    // 0.0002, so a fall through it ends at 9.9998.
    void layerChange() {
        if (initial || l0 == l1) return;
        const ComplexF xy0 = p0.xy();
        const ComplexF xy1 = p1.xy();
        if (l0 < 0) {
            const int b = -l0;
            p1.z = p1.z <= p0.z ? topOf(b + 1, xy1) - offsetOf(b + 1, xy1)
                                : aqbasesp(b, xy1) + offsetOf(b, xy1);
        } else if (l0 > 0) {
            if (p0.z > aqbasesp(l0, xy0) && p1.z < aqbasesp(l0, xy1)) {
                p1.z = aqbasesp(l0, xy1) - offsetOf(l0, xy1);
            } else if (p0.z < topOf(l0, xy0) && p1.z > topOf(l0, xy1)) {
                p1.z = topOf(l0, xy1) + offsetOf(l0, xy1);
            }
        }
        out.code = kStepLayerChange;
        relocate();
    }

    // A step that ends in a well, or passes through its circle where the water runs into it,
    // ends in the well.
    bool pointElements() {
        std::int32_t element = 0;
        Logical sink = kFalse;
        if (!isTrue(lftrnearpoint(initial ? p0 : p1, element, sink))) {
            // Neither end need lie near the well if the segment between them crosses it. Such a
            // crossing counts as a sink; an initial check has no segment to test.
            if (initial || !isTrue(lftrpointcrossed(p0, p1, element))) return false;
            sink = kTrue;
        }
        if (!initial) {
            trpointmove(element, p0, p1);
            relocate();
        }
        if (isTrue(sink)) return stopWith(kStepPointElement);
        out.code = kStepPointElement;
        return false;
    }

    // The step from P0 to P1 near an element of `kind`: passed through, or shortened at its
    // band. True when the check ends here.
    bool elementStep(const PassageKind& kind) {
        std::int32_t element = 0;
        Logical sink = kFalse;
        if (!isTrue(kind.near(kFalse, p0, p1, element, sink))) return false;
        const Logical passed = kind.pass(element, p0, p1);
        // Asked again because pass may have moved p1; the element and sink used below must belong
        // to the point as it now stands.
        kind.near(kFalse, p0, p1, element, sink);
        if (!isTrue(passed) && !kind.move(element, p0, p1)) {
            out.unplaceable = true;
            return stopWith(kind.code);
        }
        relocate();
        if (isTrue(passed)) out.passed = kTrue;
        if (isTrue(sink)) return stopWith(kind.code);
        out.code = kind.code;
        // A passed element ends the run without a stop, so the later stages do not look at this
        // step; a shortened step goes on to them.
        return isTrue(passed);
    }

    bool elementAt(const PassageKind& kind, const TracePoint& p) {
        std::int32_t element = 0;
        Logical sink = kFalse;
        if (!isTrue(kind.near(kTrue, p, TracePoint{}, element, sink))) return false;
        if (isTrue(sink)) return stopWith(kind.code);
        out.code = kind.code;
        return false;
    }

    bool elements(const PassageKind& kind) {
        if (initial) return elementAt(kind, p0);
        if (l0 == l1) return elementStep(kind);
        if (l0 < 1) return elementAt(kind, p1);
        // The step left layer l0, so its end is first drawn back to that layer's top or base: with
        // the layer between 10 and 20, an end at 9.9998 is tested as 10. If an element is met
        // there, the step is treated as one within the layer; if not, the end keeps its place in
        // the new layer.
        const ComplexF xy1 = p1.xy();
        float zc = p1.z;
        if (p1.z > topOf(l0, xy1)) {
            zc = topOf(l0, xy1);
        } else if (p1.z < aqbasesp(l0, xy1)) {
            zc = aqbasesp(l0, xy1);
        }
        std::int32_t element = 0;
        Logical sink = kFalse;
        if (!isTrue(kind.near(kFalse, p0, TracePoint{p1.x, p1.y, zc}, element, sink))) {
            return false;
        }
        p1.z = zc;
        relocate();
        return elementStep(kind);
    }

    bool sectionBounds() {
        if (!isTrue(lftrsection()) || !isTrue(QvTr.block2.sectiontracing)) return false;
        if (l0 < 1) {
            p1 = p0;
            return stopWith(kStepSectionBound);
        }
        const auto layer = static_cast<std::size_t>(l0);
        const float low = QvTr.block2.sectionlow[layer];
        const float high = QvTr.block2.sectionhigh[layer];
        const float bound = track.s1 < low ? low : track.s1 > high ? high : track.s1;
        if (bound == track.s1) return false;
        if (!initial) {
            // The overshoot becomes a fraction of the horizontal step, applied to x, y and z
            // alike. With s1 = 105, a high bound of 100 and a step 20 long, f is 0.25.
            const float h = std::hypot(p1.x - p0.x, p1.y - p0.y);
            const float f = (track.s1 - bound) / h;
            p1 = {p1.x - (p1.x - p0.x) * f, p1.y - (p1.y - p0.y) * f, p1.z - (p1.z - p0.z) * f};
        }
        return stopWith(kStepSectionBound);
    }

    bool velocity() {
        const TraceSettings& s = QvTr.settings;
        // Written as not greater than zero, the second test also catches a speed that is not a
        // number; for the first, isfinite below does that.
        const bool tooSmall =
            isTrue(s.stopvelocity) ? track.speed < s.minvelocity : !(track.speed > 0.0f);
        if (tooSmall || !std::isfinite(track.speed)) return stopWith(kStepVelocity);
        return false;
    }

    // The head at a point for the HEAD termination; across a separating boundary it is
    // interpolated between the heads of the layers on either side.
    static float headAt(const TracePoint& p) {
        // Must not be called for a point outside the system, where n = 0 would ask for the head of
        // layer 0. With a boundary from 10 down to 8 and heads of 50 above and 40 below, z = 9
        // gives (50 * 1 + 40 * 1) / 2 = 45.
        const int n = trlayerof(p);
        if (n > 0) return mnheadsp(n, p.xy());
        const int b = -n;
        const float hb = mnheadsp(b, p.xy());
        const float hn = mnheadsp(b + 1, p.xy());
        const float base = aqbasesp(b, p.xy());
        const float top = topOf(b + 1, p.xy());
        return (hb * (p.z - top) + hn * (base - p.z)) / (base - top);
    }

    // At most one limit applies, tried in the order distance, time, head. The first two also draw
    // the end back to where the limit was reached.
    void limits() {
        const TraceSettings& s = QvTr.settings;
        const float travelled = track.s3d1 - track.s3d0;
        const float elapsed = std::abs(track.t1 - track.t0);
        auto pullBack = [&](float excess) {
            if (initial) return;
            const float dx = p1.x - p0.x;
            const float dy = p1.y - p0.y;
            const float dz = p1.z - p0.z;
            const float f = excess / std::sqrt(dx * dx + dy * dy + dz * dz);
            p1 = {p1.x - dx * f, p1.y - dy * f, p1.z - dz * f};
        };
        if (isTrue(s.stopdistance) && travelled > s.maxdistance) {
            pullBack(travelled - s.maxdistance);
            stopWith(kStepDistance);
        } else if (isTrue(s.stoptime) && elapsed > s.maxtime) {
            // Excess time is turned into length by the step's speed: 2 units too long at speed 3
            // pulls the end back by 6.
            pullBack((elapsed - s.maxtime) * track.speed);
            stopWith(kStepTime);
        } else if (isTrue(s.stophead) && trlayerof(initial ? p0 : p1) != 0 &&
                   headAt(initial ? p0 : p1) < s.minhead) {
            stopWith(kStepHead);
        }
    }

    // Layers are settled before the elements are tested, since elements() chooses its test from
    // them, and the limits come last so that they cut back the final end point.
    void run() {
        out.stop = kFalse;
        out.code = kStepNothing;
        out.unplaceable = false;
        l0 = trlayerof(p0);
        l1 = initial ? l0 : trlayerof(p1);
        if (initial ? verticalStart() : verticalStep()) return;
        if (window()) return;
        layerChange();
        if (pointElements() || elements(kLinePassage) || elements(kCurvePassage) ||
            sectionBounds() || velocity()) {
            return;
        }
        limits();
    }
};

}  // namespace

void trcheckstep(Logical initial, const TracePoint& p0, TracePoint& p1, const StepTrack& track,
                 StepOutcome& outcome) {
    Check{isTrue(initial), p0, p1, track, outcome}.run();
}

Logical trstartstops(const TracePoint& p, float s, float s3d, float t, std::int32_t& code) {
    float vx = 0.0f;
    float vy = 0.0f;
    float vz = 0.0f;
    trvelocity(p.x, p.y, p.z, vx, vy, vz);
    // Start and current values are the same, so distance travelled and time elapsed are zero and
    // the tests that count are those of position, speed and head.
    const StepTrack track{s, s3d, s3d, t, t, std::sqrt(vx * vx + vy * vy + vz * vz)};
    TracePoint unused;
    StepOutcome outcome;
    trcheckstep(kTrue, p, unused, track, outcome);
    code = outcome.code;
    return outcome.stop;
}

Logical lftrbadstart(const TracePoint& p, float s, float s3d, float t, std::int32_t& code) {
    if (!isTrue(trstartstops(p, s, s3d, t, code))) return kFalse;
    luwrite(kOutput, {"PATHLINE NOT CREATED DUE TO INCORRECT CONDITIONS AT INITIAL POINT",
                      "CODE = " + format::integer(code, 6)});
    return kTrue;
}

void trtermmessage(std::int32_t code) {
    const char* text = nullptr;
    switch (code) {
        case kStepLeavesAquifer:
            text = "PATHLINE TERMINATES OUTSIDE THE SATURATED AQUIFER";
            break;
        case kStepVelocity:
            text = "VELOCITY TOO SMALL TO CONTINUE";
            break;
        case kStepDistance:
            text = "DISTANCE TRAVELED ALONG TRAVELED REACHED GIVEN VALUE";
            break;
        case kStepTime:
            text = "TIME TRAVELED ALONG PATHLINE REACHED GIVEN VALUE";
            break;
        case kStepHead:
            text = "HEAD AT PATHLINE REACHED SPECIFIED VALUE";
            break;
        case kStepLooping:
            text = "PATHLINE TERMINATED DUE TO LOOPING ACROSS AN ELEMENT";
            break;
        case kStepCapped:
            text = "+++PATHLINE STOPPED AFTER 100000 STEPS+++";
            break;
        default:
            return;
    }
    luwrite(kOutput, {text});
}

}  // namespace zyfon
