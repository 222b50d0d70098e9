/*
 * Defines the tracing record QvTr, state shared by the tracing code, with small functions that
 * reset its settings, fit its lengths to the window and read single values from it or from the
 * grid record.
 */
#include "engine/trace/trace_record.h"

#include "engine/base/fresh_record.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"

namespace zyfon {

constinit QvTrRecord QvTr;

void trreset() {
    TraceSettings& s = QvTr.settings;
    // The lengths outlive the reset so that they hold their values until the next trscalesteps,
    // which refills them from the default fractions because the reset also clears the given flags.
    const float maxstep = s.maxstep;
    const float minstep = s.minstep;
    const float neighborhood = s.neighborhood;
    const float loopdistance = s.loopdistance;
    freshRecord(s);
    s.maxstep = maxstep;
    s.minstep = minstep;
    s.neighborhood = neighborhood;
    s.loopdistance = loopdistance;
}

void trscalesteps() {
    TraceSettings& s = QvTr.settings;
    auto scale = [](float& length, float fraction, Logical given) {
        // With a window diagonal of 1000 the default fractions make maxstep 8 and minstep 1.5.
        if (!isTrue(given)) length = grdiagfrac(fraction);
    };
    scale(s.maxstep, s.maxstepfactor, s.maxstepgiven);
    scale(s.minstep, s.minstepfactor, s.minstepgiven);
    scale(s.neighborhood, s.neighborhoodfactor, s.neighborhoodgiven);
    scale(s.loopdistance, s.loopfactor, s.loopgiven);
}

Logical lftrforward() {
    return QvTr.settings.forward;
}

float trsmallstep() {
    return 0.01f * QvTr.settings.minstep;
}

void trlinetype(std::int32_t layer) {
    constexpr std::array<std::int32_t, 5> kTypes{1, 4, 5, 6, 2};
    // The range test guards the index: layer 0 and negative layers take type 1.
    dwlinetype(layer >= 1 && layer <= 4 ? kTypes[static_cast<std::size_t>(layer)] : 1);
}

Logical lftrsection() {
    return Grid.LTRACE;
}

float trvfac() {
    return Grid.VFAC;
}

float trwindowright() {
    return Grid.X2;
}

}  // namespace zyfon
