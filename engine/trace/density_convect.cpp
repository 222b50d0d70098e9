/*
 * Moves the density points of a layer along pathlines of the general tracer and stores where they
 * arrive. The tracer's settings are shared state, so vqconvect saves them, leaves only the time
 * limit on, follows each point that is not lost, and puts the settings back at the end. The menu
 * reaches it as a callback handed to vqinput.
 */
#include "engine/trace/density_convect.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "engine/model/density_menu.h"
#include "engine/model/density_record.h"
#include "engine/model/mainstate.h"
#include "engine/trace/trace_checks.h"
#include "engine/trace/trace_draw.h"
#include "engine/trace/trace_integrator.h"
#include "engine/trace/trace_lists.h"
#include "engine/trace/trace_passage.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_velocity.h"

namespace zyfon {
namespace {

// The tracer's terminations while a convection runs.
struct VqTermination {
    std::array<Logical, 4> switches{};  // velocity, distance, time, head
    std::array<float, 4> values{};
};
// There is one slot, so saves do not nest: a second vqsavetrace before the restore would overwrite
// the user's settings with the cleared ones.
VqTermination vqsavedTermination;

// Codes that end a convection pathline with the point lost.
bool vqlosescode(std::int32_t code) {
    return code == kStepLeavesAquifer || code == kStepLayerChange || code == kStepPointElement ||
           code == kStepCurvilinear;
}

std::string vqtracefield(float value) {
    return format::exponent(value, 13, 5, {'E', 1});
}

// Where a point's pathline ended.
struct VqArrival {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool lost = false;
};

// Follows one point from time start until the time limit stops it, it is lost, or the step cap
// is reached (it then stays where it got to).
VqArrival vqfollow(float x, float y, float z, float start) {
    trpassagereset();
    tmsettimesp(start);
    PathState p{x, y, z, 0.0f, 0.0f, start, 0.0f};
    std::int32_t code = kStepNothing;
    // A stop at the start is final only when the point is lost or the velocity code is given,
    // where the point stays in place and is kept. With another code the stepping below still
    // begins.
    if (isTrue(vqtracestart(x, y, z, 0.0f, 0.0f, start, code))) {
        if (vqlosescode(code)) return {x, y, z, true};
        if (code == kStepVelocity) return {x, y, z, false};
    }
    for (std::int32_t steps = 1;; ++steps) {
        Logical stop = kFalse;
        trstep(toLogical(steps == 1), p, stop, code);
        // A lost point reports its starting position, not the place in p where the trace broke
        // off.
        if (vqlosescode(code)) return {x, y, z, true};
        // The loop goes by the code alone and does not read stop, so a step that ends with a code
        // not tested here is followed by another.
        if (code == kStepTime) break;
        if (steps == kTraceMaxSteps) {
            trtermmessage(kStepCapped);
            break;
        }
    }
    return {p.x, p.y, p.z, false};
}

}  // namespace

void vqsavetrace() {
    TraceSettings& s = QvTr.settings;
    vqsavedTermination = {{s.stopvelocity, s.stopdistance, s.stoptime, s.stophead},
                          {s.minvelocity, s.maxdistance, s.maxtime, s.minhead}};
    // The copy above must be taken first, as this clears the same fields. With all four switches
    // off, the caller turns on just the limit it wants.
    s.stopvelocity = s.stopdistance = s.stoptime = s.stophead = kFalse;
    s.minvelocity = s.maxdistance = s.maxtime = s.minhead = 0.0f;
}

void vqrestoretrace() {
    TraceSettings& s = QvTr.settings;
    const VqTermination& t = vqsavedTermination;
    s.stopvelocity = t.switches[0];
    s.stopdistance = t.switches[1];
    s.stoptime = t.switches[2];
    s.stophead = t.switches[3];
    s.minvelocity = t.values[0];
    s.maxdistance = t.values[1];
    s.maxtime = t.values[2];
    s.minhead = t.values[3];
}

Logical vqtracestart(float x, float y, float z, float s, float s3d, float t, std::int32_t& code) {
    return trstartstops({x, y, z}, s, s3d, t, code);
}

void vqwritetrace(int layer, std::int32_t unit, float time) {
    std::vector<std::string> lines{
        "      TIME          X            Y            Z           DENS"};
    for (int k = 1; k <= QvVq.count[vqindex(layer)]; ++k) {
        const std::size_t i = vqindex(vqpoint(layer, k));
        if (isTrue(QvVq.lost[i])) continue;
        lines.push_back(vqtracefield(time) + vqtracefield(static_cast<float>(QvVq.x[i])) +
                        vqtracefield(static_cast<float>(QvVq.y[i])) +
                        vqtracefield(static_cast<float>(QvVq.z[i])) +
                        vqtracefield(static_cast<float>(QvVq.density[i])));
    }
    lines.emplace_back(" ");
    for (const std::string& line : lines) {
        // Console output goes through the message writer; other units are written directly, and
        // the first failed write ends the listing without a message.
        if (isTrue(lfluconsole(unit))) {
            luwriteline(kMessages, unit, line, kLineLength);
        } else if (unitio::writeLine(unit, line) != 0) {
            return;
        }
    }
}

void vqconvect(int layer, float start, float end, std::int32_t unit) {
    TraceSettings& s = QvTr.settings;
    std::int32_t filled = kTraceListsFilled;
    TRFILL(filled);
    // Returns before anything is saved or changed, so there is nothing to restore, and the layer
    // is not marked as changed.
    if (filled != kTraceListsFilled) {
        if (filled == kTraceListsTooLarge) trstoragemessage();
        return;
    }
    vqsavetrace();
    // Kept apart because vqsavetrace covers the terminations but not the direction.
    const Logical forward = s.forward;
    s.forward = kTrue;
    trscalesteps();
    s.stoptime = kTrue;
    s.maxtime = end - start;
    // Arrivals are collected first and stored after the last trace, so QvVq holds the old
    // positions while every point is followed and the result does not depend on their order. The
    // index goes with each arrival because lost points are skipped: if the second of three is
    // lost, the second arrival belongs to the third point.
    std::vector<std::pair<std::size_t, VqArrival>> arrivals;
    for (int k = 1; k <= QvVq.count[vqindex(layer)]; ++k) {
        const std::size_t i = vqindex(vqpoint(layer, k));
        if (isTrue(QvVq.lost[i])) continue;
        arrivals.emplace_back(i,
                              vqfollow(static_cast<float>(QvVq.x[i]), static_cast<float>(QvVq.y[i]),
                                       static_cast<float>(QvVq.z[i]), start));
    }
    for (const auto& [i, arrival] : arrivals) {
        if (arrival.lost) {
            // The stored coordinates stay as they were; the flag keeps the point out of later
            // convections and listings.
            QvVq.lost[i] = kTrue;
            continue;
        }
        QvVq.x[i] = arrival.x;
        QvVq.y[i] = arrival.y;
        QvVq.z[i] = arrival.z;
    }
    // A unit of -1 means no listing. Written after the update, it shows the new positions under
    // the end time and omits points lost in this run.
    if (unit != -1) vqwritetrace(layer, unit, end);
    s.forward = forward;
    vqrestoretrace();
    // Each vqfollow set the time back to start, so it is moved to the end of the interval here.
    tmsettimesp(end);
    QvVqMn.changed[vqindex(layer)] = true;
}

MenuStep vqinputmodule(MainContext& context) {
    return vqinput(context, vqconvect);
}

}  // namespace zyfon
