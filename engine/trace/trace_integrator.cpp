/*
 * Follows a particle through the flow field step by step and records its line. trstartpathline
 * runs the loop: it calls trstep, prints and plots the new point, and ends on a stop, a stuck
 * particle or the step limit; trwellpaths calls it for each start point of a ring. trstep keeps
 * its step length, start values and last event code in one shared stepMemory, so pathlines cannot
 * be interleaved and the first step of each must pass first as true. Velocities are taken at the
 * current model time, which trstep shifts within a step and leaves at the particle's time.
 */
#include "engine/trace/trace_integrator.h"

#include <array>
#include <cmath>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/model/mainstate.h"
#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_format.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_velocity.h"

namespace zyfon {

namespace {

using Vec = std::array<float, 3>;

// What one trstep call leaves for the next; the first step of a pathline overwrites all of it.
struct StepMemory {
    // Length last travelled, from which the next step grows.
    float ds = 0.0f;
    // Path length at the pathline's start; with t0 it goes to every step check, and decay is
    // computed from t0 and c0.
    float s3d0 = 0.0f;
    float t0 = 0.0f;
    float c0 = 0.0f;
    // Any code but 0 makes the next step start at the minimum length, even if the pathline goes
    // on.
    std::int32_t previousCode = 0;
};
StepMemory stepMemory;

Vec velocityAt(const TracePoint& p) {
    Vec v{};
    trvelocity(p.x, p.y, p.z, v[0], v[1], v[2]);
    return v;
}
float norm(const Vec& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}
float normh(const Vec& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}
// Rejects zero, NaN and infinity alike; trstep tests each speed here before dividing by it.
bool moves(float speed) {
    return speed > 0.0f && std::isfinite(speed);
}
// A negative length walks against v, which is how backward tracing moves. The norm of v must not
// be zero.
TracePoint advance(const TracePoint& p, const Vec& v, float length) {
    const float f = length / norm(v);
    return {p.x + f * v[0], p.y + f * v[1], p.z + f * v[2]};
}

}  // namespace

// Works from the pathline's start values, so rounding does not build up over the steps. With rate
// 0.1, t0 = 0 and t = 10 the exponent is -1 and about 0.37 c0 remains; going backward to t = -10
// gives 2.72 c0.
float trdecay(float c0, float t, float t0) {
    const float rate = QvTr.settings.decayrate;
    float e = (t0 - t) * rate;
    if (e > 40.0f) {
        luwrite(kErrors,
                {"THE DECAY RATE IS TOO HIGH; YOUR FACTOR IS " + format::e13(rate),
                 "THE EXPONENT IN THE DECAY EQ. IS SET TO A MAX OF " + format::e13(40.0f)});
        // Only growth is limited, since a large positive exponent would overflow a float; a large
        // negative one just tends to zero.
        e = 40.0f;
    }
    return c0 * std::exp(e);
}

// Both side velocities are taken at the model time the caller has set. A dot product of exactly
// zero does not count as a reversal.
void trreversal(const float p0[3], const float v0[3], const float p1[3], float v1[3],
                Logical& reversed, Logical& stop) {
    reversed = toLogical(v0[0] * v1[0] + v0[1] * v1[1] < 0.0f);
    stop = kFalse;
    if (!isTrue(reversed)) return;
    const float d = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
    const float a = std::atan2(p1[1] - p0[1], p1[0] - p0[0]);
    const float h0 = std::hypot(v0[0], v0[1]);
    // Linear estimate of where the velocity vanishes between the points: speeds 3 and 1 give w =
    // 0.75, nearer the slower end.
    const float w = h0 / (h0 + std::hypot(v1[0], v1[1]));
    const float cx = p0[0] + w * (p1[0] - p0[0]);
    const float cy = p0[1] + w * (p1[1] - p0[1]);
    constexpr float kHalfPi = 1.5707964f;
    const float z = 0.5f * (p0[2] + p1[2]);
    const TracePoint pa{cx + 0.5f * d * std::cos(a + kHalfPi),
                        cy + 0.5f * d * std::sin(a + kHalfPi), z};
    const TracePoint pb{cx + 0.5f * d * std::cos(a - kHalfPi),
                        cy + 0.5f * d * std::sin(a - kHalfPi), z};
    const Vec va = velocityAt(pa);
    const Vec vb = velocityAt(pb);
    // Positive when the flow at pa heads towards pb, that is, towards the line of the step.
    // Forward tracing is then trapped; backward tracing is trapped by the opposite sign.
    const float e = va[0] * (pb.x - pa.x) + va[1] * (pb.y - pa.y);
    stop = toLogical(isTrue(QvTr.settings.forward) ? e > 0.0f : e < 0.0f);
    if (isTrue(stop)) return;
    // The flow parts here, so the faster side velocity replaces v1 and bends the step sideways; on
    // a tie vb is taken.
    const Vec& chosen = norm(va) > norm(vb) ? va : vb;
    for (int k = 0; k < 3; ++k) v1[k] = chosen[k];
}

void trstep(Logical first, PathState& p, Logical& stop, std::int32_t& code) {
    const TraceSettings& s = QvTr.settings;
    StepMemory& m = stepMemory;
    if (isTrue(first)) {
        // Code 0 lets the growth rule below apply at once: with minimum 1 and increase factor 1.5
        // the first step tried is 1.5, not 1.
        m = {s.minstep, p.s3d, p.t, p.c, 0};
    }
    const float sgn = isTrue(s.forward) ? 1.0f : -1.0f;
    const TracePoint p0{p.x, p.y, p.z};
    if (m.previousCode == 0) {
        // The outer maximum also lifts a remembered length that was cut short back to the minimum.
        m.ds = std::max(std::min(m.ds * s.increasefactor, s.maxstep), s.minstep);
    } else {
        m.ds = s.minstep;
    }
    float& ds = m.ds;
    TracePoint p1 = p0;
    StepOutcome outcome;
    float speed = 0.0f;  // of the velocity that produced P1
    // The state p stays at the start of the step until the loop ends, so dh, d3 and dt are totals
    // from there, not from the point checked last.
    const auto check = [&](const TracePoint& from, TracePoint& to, float dh, float d3, float dt,
                           float v, StepOutcome& result) {
        // The passed flag belongs to the trial it is checked with: a pass in a discarded
        // predictor or look-ahead step does not take away the travel time of the accepted step.
        result.passed = kFalse;
        trcheckstep(kFalse, from, to, {p.s + dh, p.s3d + d3, m.s3d0, p.t + dt, m.t0, v}, result);
    };
    const auto standStill = [&](std::int32_t code) {
        p1 = p0;
        outcome = {kFalse, kTrue, code};
    };
    // A step of the minimum length whose velocity reverses beside a well: the flow converges on
    // the well, and the straight step passed it only because the pathline bends into it within
    // the step. The particle goes to the well's centre and the step check ends it in the well.
    const auto enteredWell = [&] {
        // Results go into p1 and outcome only on success, so a failed attempt leaves the caller
        // free to end the pathline at p0.
        TracePoint centre;
        if (!isTrue(lftrpointbeside(p0, p1, centre))) return false;
        const float length = std::hypot(centre.x - p0.x, centre.y - p0.y);
        StepOutcome entered;
        check(p0, centre, length, length, sgn * length / speed, speed, entered);
        if (!isTrue(entered.stop)) return false;
        p1 = centre;
        outcome = entered;
        return true;
    };
    // Each retry starts again from p0 with a shorter ds. Comparing ds with the minimum by equality
    // works because ds is assigned that very value.
    for (;;) {
        const Vec v0 = velocityAt(p0);
        const float sp0 = norm(v0);
        if (!moves(sp0)) {
            standStill(kStepVelocity);
            break;
        }
        const float dt1 = sgn * ds / sp0;
        const float dh1 = ds * normh(v0) / sp0;
        p1 = advance(p0, v0, sgn * ds);
        speed = sp0;
        check(p0, p1, dh1, ds, dt1, sp0, outcome);
        if (outcome.unplaceable) {
            standStill(kStepLineElement);
            break;
        }
        if (outcome.code != kStepNothing) {
            // At the minimum length the event is accepted and the predictor step stands, without a
            // corrector.
            if (ds == s.minstep) break;
            ds = s.minstep;
            continue;
        }
        // The corrector velocity belongs to the predicted arrival time; the time is set back below
        // because a retry evaluates V0 at p.t.
        tmsettimesp(p.t + dt1);
        Vec v1 = velocityAt(p1);
        Logical reversed = kFalse;
        Logical reversalStop = kFalse;
        const float a0[3]{p0.x, p0.y, p0.z};
        const float a1[3]{p1.x, p1.y, p1.z};
        trreversal(a0, v0.data(), a1, v1.data(), reversed, reversalStop);
        tmsettimesp(p.t);
        if (isTrue(reversed)) {
            if (ds != s.minstep) {
                ds = s.minstep;
                continue;
            }
            if (isTrue(reversalStop) && enteredWell()) break;
            if (isTrue(reversalStop)) {
                luwrite(kOutput, {"VELOCITY CHANGED DIRECTIONS AT X,Y,Z: " + format::e13(p0.x) +
                                      format::e13(p0.y) + format::e13(p0.z),
                                  "PATHLINE TERMINATED"});
                p1 = p0;
                outcome = {kFalse, kTrue, kStepNothing};
                break;
            }
        }
        const float sp1 = norm(v1);
        if (!moves(sp1)) {
            standStill(kStepVelocity);
            break;
        }
        TracePoint p2 = advance(p1, v1, sgn * ds);
        StepOutcome ahead;
        // Distances and time cover both steps, hence twice ds. Only the event code and
        // placeability count; p2 itself is dropped.
        check(p1, p2, dh1 + ds * normh(v1) / sp1, 2.0f * ds, dt1 + sgn * ds / sp1, sp1, ahead);
        if (ahead.unplaceable) {
            standStill(kStepLineElement);
            break;
        }
        if (ahead.code != kStepNothing && ds != s.minstep) {
            // With minimum 1 and decrease factor 0.5, a step of 3 is retried at 1.5 and then at 1,
            // where an event ahead no longer matters.
            const float reduced = ds * s.decreasefactor;
            ds = reduced > s.minstep ? reduced : s.minstep;
            continue;
        }
        const Vec va{0.5f * (v0[0] + v1[0]), 0.5f * (v0[1] + v1[1]), 0.5f * (v0[2] + v1[2])};
        const float spa = norm(va);
        // V0 and V1 can cancel each other even though both passed the test.
        if (!moves(spa)) {
            standStill(kStepVelocity);
            break;
        }
        p1 = advance(p0, va, sgn * ds);
        speed = spa;
        check(p0, p1, ds * normh(va) / spa, ds, sgn * ds / spa, spa, outcome);
        if (outcome.unplaceable) {
            standStill(kStepLineElement);
            break;
        }
        if (outcome.code != kStepNothing && ds != s.minstep) {
            ds = s.minstep;
            continue;
        }
        break;
    }
    p.x = p1.x;
    p.y = p1.y;
    p.z = p1.z;
    p.s += std::hypot(p1.x - p0.x, p1.y - p0.y);
    const float dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    const float dz = p1.z - p0.z;
    // Replaces the planned length by the distance covered, as p1 may not lie at the full step; it
    // also writes the shared memory through the reference.
    ds = std::sqrt(dx * dx + dy * dy + dz * dz);
    p.s3d += ds;
    // A passed step moves the particle without adding travel time.
    if (!isTrue(outcome.passed) && speed > 0.0f) p.t += sgn * ds / speed;
    tmsettimesp(p.t);
    p.c = trdecay(m.c0, p.t, m.t0);
    m.previousCode = outcome.code;
    stop = outcome.stop;
    code = outcome.code;
}

std::int32_t trstartpathline(PathState& p) {
    const TraceSettings& s = QvTr.settings;
    const bool section = isTrue(lftrsection());
    if (section) trrestoresectionwindow();
    trscalesteps();
    trpassagereset();
    const float startTime = p.t;
    tmsettimesp(startTime);
    std::int32_t code = kStepNothing;
    const TracePoint start{p.x, p.y, p.z};
    // A refused start prints and plots no point; its code goes straight to the closing message.
    if (!isTrue(lftrbadstart(start, p.s, p.s3d, p.t, code))) {
        int layer = trlayerof(start);
        trprintpoint(kTrue, layer, p);
        trplotpoint(0, layer, p);
        int referenceLayer = layer;
        int count = 0;
        TracePoint reference = start;
        for (int steps = 1;; ++steps) {
            Logical stop = kFalse;
            trstep(toLogical(steps == 1), p, stop, code);
            const TracePoint here{p.x, p.y, p.z};
            layer = trlayerof(here);
            trprintpoint(kFalse, layer, p);
            trplotpoint(1, layer, p);
            if (isTrue(stop)) break;
            bool resetReference = layer != referenceLayer;
            // With loopsteps 50 and loopdistance 1, fifty steps within one layer that end 0.8 from
            // the reference point count as looping. Otherwise the reference moves here; a change
            // of layer also restarts the count.
            if (!resetReference && ++count == s.loopsteps) {
                const float dx = here.x - reference.x;
                const float dy = here.y - reference.y;
                const float dz = here.z - reference.z;
                if (std::sqrt(dx * dx + dy * dy + dz * dz) <= s.loopdistance) {
                    code = kStepLooping;
                    break;
                }
                resetReference = true;
            }
            if (resetReference) {
                referenceLayer = layer;
                count = 0;
                reference = here;
            }
            if (steps == kTraceMaxSteps) {
                code = kStepCapped;
                break;
            }
        }
    }
    trtermmessage(code);
    if (section) trrestoreplanwindow();
    tmsettimesp(startTime);
    return code;
}

void trwellpaths(float x0, float y0, float z0, float t0, float r, std::int32_t n) {
    TraceSettings& s = QvTr.settings;
    const Logical forward = s.forward;
    // The direction is a shared setting, so it is switched for the whole ring and put back after
    // the last pathline.
    s.forward = kFalse;
    for (std::int32_t k = 1; k <= n; ++k) {
        tmsettimesp(t0);
        // Angles run counterclockwise from the x direction: n = 4 gives 0, 90, 180 and 270
        // degrees.
        const float a = 2.0f * static_cast<float>(k - 1) * 3.1415927f / static_cast<float>(n);
        const float distance = r + s.maxstep;
        PathState p{x0 + distance * std::cos(a),
                    y0 + distance * std::sin(a),
                    z0,
                    0.0f,
                    0.0f,
                    t0,
                    s.concentration0};
        trstartpathline(p);
        trendpath(kPathSeparator);
    }
    s.forward = forward;
}

}  // namespace zyfon
