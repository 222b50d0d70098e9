/*
 * Runs the SET FACTORS and TRANSPORT submenus of TRACE and turns settings back into the commands
 * that would set them. The handlers read the words of the matched line, change QvTr.settings and
 * answer with the value now in force, or flag a refusal in Match for the menu to report. Most of
 * them test trwordsfailed before storing, so a bad line leaves the setting alone. TRANSPORT also
 * keeps its target layer or boundary and the last decay values in the transport state, since
 * RETARDATION and DECAY depend on earlier lines. trsettings writes its lines in an order that
 * these same handlers can replay.
 */
#include "engine/trace/trace_settings_menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/bridge/numbers.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/trace/trace_format.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

TraceSettings& settings() {
    return QvTr.settings;
}

// --- SET FACTORS ------------------------------------------------------------------------------

// INCR and DECR: the factor (stored even when unreadable, then 0) and its line.
MenuStep factorCommand(float& factor, const char* label) {
    // Without a second word the command only reports the factor.
    if (matchhasword(2)) factor = matchreal(2);
    luwrite(kMessages, {label + trfieldE146(factor)});
    return MenuStep::Stay;
}

// A length given as a length: fixed against later windows, its fraction of the diagonal kept.
void setLength(float& length, float& fraction, Logical& given, float value) {
    length = value;
    given = kTrue;
    fraction = grdiagratio(value);
}

// NEIG: a length given as a length, or the current one (an unreadable value stores 0).
MenuStep lengthCommand(float& length, float& fraction, Logical& given, const char* label) {
    if (matchhasword(2)) {
        length = matchreal(2);
        // Leaving here skips setLength, so the fraction and the given flag change only for a value
        // that could be read.
        if (trwordsfailed()) return MenuStep::Stay;
        setLength(length, fraction, given, length);
    }
    luwrite(kMessages, {label + trfieldE146(length)});
    return MenuStep::Stay;
}

// MINS: a minimum step of 0 or less steps nowhere or backwards, and every pathline traced with
// it is nonsense. It is refused with its range; RETURN tests it against the maximum step. An
// unreadable value would read as that 0: the step stays, and the menu reports the line.
MenuStep minstepCommand() {
    TraceSettings& s = settings();
    if (matchhasword(2)) {
        const float step = matchreal(2);
        if (trwordsfailed()) return MenuStep::Stay;
        // Written as a negation so that a NaN, which fails each comparison, is refused along with
        // 0 and negative steps.
        if (!(step > 0.0f)) {
            luwrite(kErrors, {"+++THE MINIMUM STEP MUST BE GREATER THAN 0 (AND BELOW THE MAXIMUM "
                              "STEP);",
                              "   MINSTEP=" + trfieldE146(step) + " IS REFUSED+++"});
        } else {
            setLength(s.minstep, s.minstepfactor, s.minstepgiven, step);
        }
    }
    // Reached after a refusal too, where it shows the step that stays in force.
    luwrite(kMessages, {"MINIMUM STEP :" + trfieldE146(s.minstep)});
    return MenuStep::Stay;
}

// MAXS: the other lengths scale with the ratio of the new maximum step to the old one, each
// fraction of the window's diagonal with it. Refused with the menu's message, everything kept:
// an unreadable value or a step of 0 or less, which leave nothing to scale by, and a step whose
// fraction or scaled lengths would leave the single precision's range: a fraction of 0 (or below
// the smallest normal float) made the next MAXS divide by it, and the minimum step NaN.
MenuStep maxstepCommand() {
    TraceSettings& s = settings();
    if (!matchhasword(2)) {
        luwrite(kMessages, {"MAXIMUM STEP :" + trfieldE146(s.maxstep)});
        return MenuStep::Stay;
    }
    const float step = matchreal(2);
    if (trwordsfailed()) return MenuStep::Stay;
    const float fraction = grdiagratio(step);
    // The ratio comes from the fractions rather than the lengths, because maxstep is 0 until the
    // first trscalesteps while its fraction starts at 0.008. With a diagonal of 1000 and the
    // default fractions, MAXS 4 gives a fraction of 0.004 and a ratio of 0.5: minstep goes from
    // 1.5 to 0.75, neighborhood from 5 to 2.5 and loopdistance from 4.5 to 2.25.
    const float ratio = fraction / s.maxstepfactor;
    // Lengths and fractions are scaled as pairs, so each fraction goes on describing its length.
    const std::array<float*, 6> scaled{&s.minstep,      &s.minstepfactor,
                                       &s.neighborhood, &s.neighborhoodfactor,
                                       &s.loopdistance, &s.loopfactor};
    const auto staysInRange = [&](const float* v) {
        const float w = *v * ratio;
        // A value of 0 stays 0 under any finite ratio and is let through, as isnormal would refuse
        // it. Other values must stay normal, which rules out a product that underflows to 0 or to
        // a subnormal number.
        return std::isfinite(w) && (*v == 0.0f || std::isnormal(w));
    };
    // isnormal is false for 0, subnormal numbers, infinity and NaN, so this one test covers both
    // ends of the range for the fraction and the ratio.
    if (!(step > 0.0f) || !std::isnormal(fraction) || !std::isnormal(ratio) ||
        !std::ranges::all_of(scaled, staysInRange)) {
        Match.LERROR = kTrue;
        return MenuStep::Stay;
    }
    s.maxstep = step;
    // All four lengths now count as given. Without the flags the next trscalesteps would work them
    // out again from the window of that moment, and the step the user typed would be lost.
    s.maxstepgiven = s.minstepgiven = s.neighborhoodgiven = s.loopgiven = kTrue;
    s.maxstepfactor = fraction;
    for (float* v : scaled) *v *= ratio;
    luwrite(kMessages,
            {"MAXIMUM STEP :" + trfieldE146(s.maxstep),
             "MINIMUM STEP HAS BEEN REDUCED PROPORTIONALLY:MINIMUM STEP= " + trfieldE146(s.minstep),
             "NEIGHBORHOOD HAS BEEN REDUCED PROPORTIONALLY:NEIGHBORHOOD= " +
                 trfieldE146(s.neighborhood),
             "LOOPING DISTANCE HAS BEEN REDUCED PROPORTIONALLY:DISTANCE= " +
                 trfieldE146(s.loopdistance)});
    return MenuStep::Stay;
}

// Writing is switched off first and on again only at the end, so a bare WRITE, an unreadable
// interval and an interval of 0 or less all leave it off. In these cases writeinterval keeps its
// former value.
MenuStep writeCommand() {
    TraceSettings& s = settings();
    s.writepoints = kFalse;
    if (!matchhasword(2)) {
        luwrite(kMessages, {"WRITING DISABLED"});
        return MenuStep::Stay;
    }
    const float interval = matchreal(2);
    if (trwordsfailed() || interval <= 0.0f) return MenuStep::Stay;
    s.writeinterval = interval;
    s.writepoints = kTrue;
    luwrite(kMessages, {"WRITING TO OUTPUT DEVICE AFTER INTERVAL" + trfieldE146(interval)});
    return MenuStep::Stay;
}

// Reports the marker setting in force; markerCommand calls it after a change as well as for a bare
// MARKER. A single markerinterval serves both kinds, so the flags decide whether it is read as a
// time or as a concentration.
void markerState() {
    const TraceSettings& s = settings();
    if (isTrue(s.timemarkers)) {
        luwrite(kMessages, {"MARKER ON PATHLINE FOR TIME INTERVAL",
                            "USER TIME: " + trfieldE146(tmtimevalue(s.markerinterval)) +
                                " TIME IN PROGRAM UNITS: " + trfieldE146(s.markerinterval)});
    } else if (isTrue(s.concmarkers)) {
        luwrite(kMessages,
                {"MARKER ON PATHLINE FOR CONCENTRATION INTERVAL" + trfieldE146(s.markerinterval)});
    } else {
        luwrite(kMessages, {"MARKER SWITCHED OFF"});
    }
}

MenuStep markerCommand() {
    TraceSettings& s = settings();
    if (!matchhasword(2)) {
        markerState();
        return MenuStep::Stay;
    }
    std::int32_t choice = 0;
    // The choice is the word's place in the list: 1 for OFF, 2 for TIME, 3 for CONC.
    matchkey("OFF TIME CONC $", 2, choice);
    if (trwordsfailed()) return MenuStep::Stay;
    if (choice == 1) {
        // The interval is kept when the markers go off, but switching them on again needs a new
        // one on the line.
        s.timemarkers = s.concmarkers = kFalse;
        markerState();
        return MenuStep::Stay;
    }
    // The interval (user time units are program units): a zero interval would give the marker
    // search no progress, so it is refused as an illegal command.
    const float interval = std::abs(matchreal(3));
    if (trwordsfailed()) return MenuStep::Stay;
    // The sign was dropped above, so -5 works as 5 and only 0 is left to refuse. The flags have
    // not been touched yet, so the former markers stay in force.
    if (interval == 0.0f) {
        Match.LERROR = kTrue;
        return MenuStep::Stay;
    }
    // Both flags follow from the one choice, so time and concentration markers exclude each other
    // and choosing one switches the other off.
    s.timemarkers = toLogical(choice == 2);
    s.concmarkers = toLogical(choice == 3);
    s.markerinterval = interval;
    markerState();
    return MenuStep::Stay;
}

MenuStep sizeCommand() {
    TraceSettings& s = settings();
    if (!matchhasword(2)) {
        luwrite(kMessages, {"CURRENT MARKER SIZE IS" + trfieldE146(s.markersize * grdiagonal())});
        return MenuStep::Stay;
    }
    const float size = matchreal(2);
    if (!trwordsfailed()) s.markersize = size / (Grid.X2 - Grid.X1);
    return MenuStep::Stay;
}

MenuStep backwardCommand() {
    TraceSettings& s = settings();
    if (matchhasword(2)) {
        std::int32_t choice = 0;
        matchkey("OF ON $", 2, choice);
        if (trwordsfailed()) return MenuStep::Stay;
        // The command asks about backward tracing but the record stores forward, so the sense
        // turns round: OF, the first word of the list, sets forward to true.
        s.forward = toLogical(choice == 1);
    }
    luwrite(kMessages, {isTrue(s.forward) ? "CURRENT TRACING DIRECTION SET TO:  FORWARD IN TIME"
                                          : "CURRENT TRACING DIRECTION SET TO: BACKWARD IN TIME"});
    return MenuStep::Stay;
}

// Numbers the criteria as terminateCommand does: 1 distance, 2 time, 3 head, 4 velocity. The loop
// test takes the default branch and has no on or off form, because it has no flag of its own.
std::string terminationLine(int which) {
    const TraceSettings& s = settings();
    switch (which) {
        case 1:
            return isTrue(s.stopdistance) ? "PATHLINE WILL BE STOPPED AT MAXIMUM DISTANCE: " +
                                                format::e13(s.maxdistance)
                                          : "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM DISTANCE";
        case 2:
            return isTrue(s.stoptime)
                       ? "PATHLINE WILL BE STOPPED AT MAXIMUM TIME:     " + format::e13(s.maxtime)
                       : "PATHLINE WILL NOT BE STOPPED DUE TO MAXIMUM TIME";
        case 3:
            return isTrue(s.stophead)
                       ? "PATHLINE WILL BE STOPPED AT MINIMUM HEAD:     " + format::e13(s.minhead)
                       : "PATHLINE WILL NOT BE STOPPED DUE TO MIMIMUM HEAD";
        case 4:
            return isTrue(s.stopvelocity) ? "PATHLINE WILL BE STOPPED AT MINIMUM VELOCITY: " +
                                                format::e13(s.minvelocity)
                                          : "PATHLINE WILL NOT BE STOPPED DUE TO MINIMUM VELOCITY";
        default:
            return "PATHLINE WILL BE STOPPED IF " + format::integer(s.loopsteps, 3) + " STEPS" +
                   " TRAVEL LESS THAN " + format::exponent(s.loopdistance, 13, 6, {'E', 1}) +
                   " DISTANCE";
    }
}

MenuStep terminateCommand() {
    TraceSettings& s = settings();
    if (!matchhasword(2)) {
        luwrite(kMessages, {terminationLine(1), terminationLine(2), terminationLine(3),
                            terminationLine(4), terminationLine(5)});
        return MenuStep::Stay;
    }
    std::int32_t choice = 0;
    matchkey("OFF DIST TIME HEAD VELO LOOP $", 2, choice);
    if (trwordsfailed()) return MenuStep::Stay;
    const std::array<std::pair<Logical*, float*>, 4> criteria{{{&s.stopdistance, &s.maxdistance},
                                                               {&s.stoptime, &s.maxtime},
                                                               {&s.stophead, &s.minhead},
                                                               {&s.stopvelocity, &s.minvelocity}}};
    // OFF clears the four flagged criteria with their limits; the loop test keeps its steps and
    // distance.
    if (choice == 1) {
        for (int k = 0; k < 4; ++k) {
            *criteria[static_cast<std::size_t>(k)].first = kFalse;
            *criteria[static_cast<std::size_t>(k)].second = 0.0f;
            luwrite(kMessages, {terminationLine(k + 1)});
        }
        return MenuStep::Stay;
    }
    if (choice == 6) {
        // LOOP without numbers only reports the present test.
        if (matchhasword(3)) {
            const std::int32_t steps = matchint(3);
            const float distance = matchreal(4);
            // One check follows both reads, so a bad step count or distance leaves both values as
            // they were.
            if (trwordsfailed()) return MenuStep::Stay;
            s.loopsteps = steps;
            s.loopgiven = kTrue;
            s.loopdistance = distance;
            // The fraction goes with the distance because a later MAXS scales the two together.
            s.loopfactor = grdiagratio(distance);
        }
        luwrite(kMessages, {terminationLine(5)});
        return MenuStep::Stay;
    }
    // Choices 2 to 5 are left here, which the subtraction turns into entries 0 to 3.
    const auto& [on, limit] = criteria[static_cast<std::size_t>(choice - 2)];
    // A criterion is switched on only together with a limit; its word alone prints the state and
    // changes nothing.
    if (matchhasword(3)) {
        const float value = matchreal(3);
        if (trwordsfailed()) return MenuStep::Stay;
        *on = kTrue;
        *limit = value;
    }
    luwrite(kMessages, {terminationLine(choice - 1)});
    return MenuStep::Stay;
}

// At the console the menu stays until the steps are mended. A command file's next lines are the
// commands its author wrote after the menu: there the refusal is the error the file reports, and
// the menu is left with the steps as they are (a pathline then steps by the minimum step), as it
// is when a smaller window brings the maximum step below a given minimum step.
MenuStep settingsReturnCommand() {
    const TraceSettings& s = settings();
    // The comparison is strict, so equal steps are refused as well.
    if (s.minstep < s.maxstep) return MenuStep::Leave;
    luwrite(kErrors, {"+++THE CONDITION MAXSTEP>MINSTEP IS NOT MET; PLEASE",
                      "ENTER NEW VALUE(S)+++. THE CURRENT VALUES ARE:",
                      "MAXSTEP=" + trfieldE146(s.maxstep) + ", MINSTEP=" + trfieldE146(s.minstep)});
    return luasksagain(kSiteTraceSettingsStay) ? MenuStep::Stay : MenuStep::Leave;
}

// Built at the first call and kept for the run. The handlers capture nothing and reach the record
// through settings(), so the kept menu works on the values of the moment.
const Menu& setFactorsMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN TRACE-FACTORS+++", ""},
        .entryPath = "trace#set#",
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  Module=TRACE               Level=2    Routine=SET FACTORS"
                         "       ///",
                         "<MAXSTEP>[DS]<MINSTEP>[DS]<INCREASE>[FAC]<DECREASE>[FAC]"
                         "<NEIGHBORHOOD>[DELTA]",
                         "<MARKER>[<OFF>/<TIME>/<CONC>,INTVL]<SIZEMARK>[SIZE]",
                         "<TERMINATE>[<OFF>/<DISTANCE>(S)/<TIME>(T)/<HEAD>(FI)/"
                         "<VELOCITY>(V)<LOOP>(N,S)]",
                         "<BACKWARD>[<ON>/<OFF>]<WRITE>[INTVL]<HELP><RETURN>"});
            },
        .commands =
            {{"INCR", [] { return factorCommand(settings().increasefactor, "INCREASE FACTOR :"); }},
             {"DECR", [] { return factorCommand(settings().decreasefactor, "DECREASE FACTOR :"); }},
             {"MAXS", maxstepCommand},
             {"MINS", minstepCommand},
             {"NEIG",
              [] {
                  TraceSettings& s = settings();
                  return lengthCommand(s.neighborhood, s.neighborhoodfactor, s.neighborhoodgiven,
                                       "NEIGHBORHOOD (DEFAULT ELEMENT WIDTH):");
              }},
             {"HELP", [] { return showHelp("QvTrSet.hlp"); }},
             {"WRIT", writeCommand},
             {"MARK", markerCommand},
             {"SIZE", sizeCommand},
             {"BACK", backwardCommand},
             {"TERM", terminateCommand},
             {"RETU", settingsReturnCommand}},
    });
    return menu;
}

// --- TRANSPORT --------------------------------------------------------------------------------

struct TransportState {
    bool boundaryTarget = false;  // RETARDATION sets boundary factors
    // Set to the current layer on each entry to the menu, and from then on by LAYER.
    std::int32_t layer = 1;       // header layer, target of layer factors
    // Set together with boundaryTarget, so the 0 is not used as a target before a BOUNDARY
    // command.
    std::int32_t boundary = 0;    // target of boundary factors
    // Both values outlast the menu: a DECAY line that leaves out a word takes the value typed
    // before.
    float concentration = 0.0f;   // last typed with DECAY
    float rate = 0.0f;
};
TransportState transport;

std::string layerLine(int layer) {
    return "LAYER               " + format::integer(layer, 2) + " TRACING WITH RETARDATION FACTOR" +
           format::e13(settings().layerretardation[static_cast<std::size_t>(layer)]);
}
std::string boundaryLine(int boundary) {
    return "SEPERATING BOUNDARY" + format::integer(boundary, 2) +
           " TRACING WITH RETARDATION FACTOR" +
           format::e13(settings().boundaryretardation[static_cast<std::size_t>(boundary)]);
}
// The mode picks the output channel, since DECAY answers as a message and VALUES as output.
void decayLines(std::int32_t mode) {
    const TraceSettings& s = settings();
    if (isTrue(s.decay)) {
        luwrite(mode, {"TRACING WITH INITIAL CONCENTRATION: " + format::e13(s.concentration0),
                       "             DECAY COEFFICIENT:     " + format::e13(s.decayrate)});
    } else {
        luwrite(mode, {"NO DECAY OF CONTAMINANT THAT WILL BE TRACED"});
    }
}

MenuStep retardationCommand() {
    const float factor = matchreal(2);
    if (trwordsfailed()) return MenuStep::Stay;
    // The velocity is divided by the factor: only a positive one makes sense.
    if (!(factor > 0.0f)) {
        // A factor that is 0, negative or NaN is flagged in the same way as an absent one, and no
        // factor is stored.
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    TraceSettings& s = settings();
    // A factor of 1 sets this flag too; VALUES works it out again from the factors themselves.
    s.retardation = kTrue;
    if (transport.boundaryTarget) {
        s.boundaryretardation[static_cast<std::size_t>(transport.boundary)] = factor;
        luwrite(kMessages, {boundaryLine(transport.boundary)});
    } else {
        s.layerretardation[static_cast<std::size_t>(transport.layer)] = factor;
        luwrite(kMessages, {layerLine(transport.layer)});
    }
    return MenuStep::Stay;
}

// Reads word n into value, which an absent word leaves as it is; false when the word does not
// read as a number (value is then 0).
bool readRemembered(float& value, std::int32_t n) {
    matchsetreal(value, n);
    // An absent word counts as read, because the remembered value then stands in for it. Only an
    // error without the missing flag means that the word was there but did not read as a number.
    const bool read = isTrue(Match.LMISSING) || !isTrue(Match.LERROR);
    // Cleared so that the result for one word does not colour the next, and so that the menu does
    // not complain about a word that may be left out.
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    return read;
}

MenuStep decayCommand() {
    // Each result gets its own variable, so the rate is read even when the concentration was bad;
    // calls joined in one condition would stop at the first failure.
    const bool concentrationRead = readRemembered(transport.concentration, 2);
    const bool rateRead = readRemembered(transport.rate, 3);
    if (!concentrationRead || !rateRead) {
        // readRemembered has cleared the error, so it must be set again for the menu to report the
        // line.
        Match.LERROR = kTrue;
        return MenuStep::Stay;
    }
    TraceSettings& s = settings();
    // A concentration of 0 is the way to switch decay off. The record's rate becomes 0 as well,
    // but a rate remembered in transport survives: DECAY 5 0.1, then DECAY 0, then DECAY 5 traces
    // with the rate 0.1 again.
    if (transport.concentration == 0.0f) {
        s.decay = kFalse;
        s.concentration0 = 0.0f;
        s.decayrate = 0.0f;
    } else {
        s.decay = kTrue;
        s.concentration0 = transport.concentration;
        s.decayrate = transport.rate;
    }
    decayLines(kMessages);
    return MenuStep::Stay;
}

// More than a report: it sets the retardation flag afresh from the factors of the layers and
// boundaries in use. If all of these are 1, the flag ends false.
MenuStep valuesCommand() {
    TraceSettings& s = settings();
    s.retardation = kFalse;
    const int layers = aqnlayers();
    for (int l = 1; l <= layers; ++l) {
        // The exact comparison holds because the factors start as exactly 1 and are stored as
        // typed, with no arithmetic between.
        if (s.layerretardation[static_cast<std::size_t>(l)] == 1.0f) continue;
        s.retardation = kTrue;
        luwrite(kOutput, {layerLine(l)});
    }
    // A boundary lies between two layers, so there is one fewer than there are layers: three
    // layers have boundaries 1 and 2, a single layer has none.
    for (int b = 1; b < layers; ++b) {
        if (s.boundaryretardation[static_cast<std::size_t>(b)] == 1.0f) continue;
        s.retardation = kTrue;
        luwrite(kOutput, {boundaryLine(b)});
    }
    if (!isTrue(s.retardation)) luwrite(kOutput, {"NO RETARDATION IN TRACING"});
    decayLines(kOutput);
    return MenuStep::Stay;
}

const Menu& transportMenu() {
    static const Menu menu({
        .messages = MenuMessages::spaced("TRANSPORT"),
        .entryPath = "trace#transport#",
        .header =
            [] {
                // The text is put together at each printing, so after LAYER 2 the next header
                // shows the layer then set.
                luwrite(kMessages,
                        {"\\\\\\  Module=TRACE; Layer=" + format::integer(transport.layer, 4) +
                             "   Level=2    Routine=INPUT TRANSPORT   ///",
                         "<LAYER>(NR)<BOUNDARY>(NR)<RETARDATION>[FACTOR]"
                         "<DECAY>(CONCENTRATION,DECAY)",
                         "<VALUES><HELP><RETURN>"});
            },
        .commands = {{"RETU", leaveMenu},
                     {"HELP", [] { return showHelp("QvTrInTr.hlp"); }},
                     {"LAYE",
                      [] {
                          const std::int32_t n = matchint(2);
                          // Tested before aqchecklayer, so a word that did not read as a number
                          // cannot pick a layer.
                          if (trwordsfailed()) return MenuStep::Stay;
                          transport.layer = aqchecklayer(n);
                          // LAYER and BOUNDARY each take the target over from the other;
                          // RETARDATION follows the latest of them.
                          transport.boundaryTarget = false;
                          return MenuStep::Stay;
                      }},
                     {"BOUN",
                      [] {
                          const std::int32_t n = matchint(2);
                          if (trwordsfailed()) return MenuStep::Stay;
                          transport.boundary = aqcheckboundary(n);
                          transport.boundaryTarget = true;
                          return MenuStep::Stay;
                      }},
                     {"RETA", retardationCommand},
                     {"DECA", decayCommand},
                     {"VALU", valuesCommand}},
    });
    return menu;
}

}  // namespace

void trsetfactors() {
    // Both flags are cleared so that an error from before the call is not blamed on the menu's
    // first line.
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    setFactorsMenu().run();
}

void trtransport() {
    // Entry starts from the program's current layer, whatever layer the last visit had chosen.
    transport.layer = mngetlayer();
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    transportMenu().run();
}

namespace {

std::string single(float value) {
    return format::setting(value, KeptAs::kSingle);
}

// Collects commands for settings that differ from a new session or were given by the user. The
// order matters when the lines are read back, because MAXSTEP rescales the other three lengths;
// their own lines come after it and put the kept values in place. With minstep first, a kept 1
// would be scaled along, to 0.5 at a ratio of 0.5.
std::vector<format::Setting> setFactorsGiven() {
    const TraceSettings& s = settings();
    // Default construction supplies the new session's values, so a changed default in
    // TraceSettings is followed here by itself.
    const TraceSettings fresh;
    std::vector<format::Setting> given;
    if (s.increasefactor != fresh.increasefactor) {
        given.push_back({"increase", {single(s.increasefactor)}});
    }
    if (s.decreasefactor != fresh.decreasefactor) {
        given.push_back({"decrease", {single(s.decreasefactor)}});
    }
    // A maximum step fixes every length at its proportion: the lengths follow as they are.
    if (isTrue(s.maxstepgiven)) given.push_back({"maxstep", {single(s.maxstep)}});
    if (isTrue(s.minstepgiven)) given.push_back({"minstep", {single(s.minstep)}});
    if (isTrue(s.neighborhoodgiven)) {
        given.push_back({"neighborhood", {single(s.neighborhood)}});
    }
    // MAXSTEP sets this flag as well, so the step count is then written out with the scaled
    // distance.
    if (isTrue(s.loopgiven)) {
        given.push_back(
            {"terminate", {"loop", std::to_string(s.loopsteps), single(s.loopdistance)}});
    }
    // Forward is the default and needs no line.
    if (!isTrue(s.forward)) given.push_back({"backward", {"on"}});
    // The words must stay ones that the TERMINATE command matches, since its handler reads these
    // lines back.
    const std::array<std::tuple<const char*, Logical, float>, 4> stops{{
        {"distance", s.stopdistance, s.maxdistance},
        {"time", s.stoptime, s.maxtime},
        {"head", s.stophead, s.minhead},
        {"velocity", s.stopvelocity, s.minvelocity},
    }};
    for (const auto& [word, on, limit] : stops) {
        // The limit of a criterion that is off is left out; the command that sets a limit would
        // also switch its criterion on.
        if (isTrue(on)) given.push_back({"terminate", {word, single(limit)}});
    }
    return given;
}

// The factors of the layers and separating boundaries in use: one beyond them changes no
// pathline, and its LAYER line would bring its layer into use.
std::vector<format::Setting> transportGiven() {
    const TraceSettings& s = settings();
    std::vector<format::Setting> given;
    const int layers = aqnlayers();
    for (int l = 1; l <= layers; ++l) {
        const float factor = s.layerretardation[static_cast<std::size_t>(l)];
        if (factor == 1.0f) continue;
        // The target line has to come directly before its factor, because RETARDATION writes to
        // whichever layer or boundary was named last.
        given.push_back({"layer", {std::to_string(l)}});
        given.push_back({"retardation", {single(factor)}});
    }
    for (int b = 1; b < layers; ++b) {
        const float factor = s.boundaryretardation[static_cast<std::size_t>(b)];
        if (factor == 1.0f) continue;
        given.push_back({"boundary", {std::to_string(b)}});
        given.push_back({"retardation", {single(factor)}});
    }
    // DECAY 0 leaves the initial concentration at 0 (not at the new session's 1).
    if (isTrue(s.decay)) {
        given.push_back({"decay", {single(s.concentration0), single(s.decayrate)}});
    } else if (s.concentration0 == 0.0f) {
        // Both words are written, so reading the line back takes no remembered rate from an
        // earlier DECAY.
        given.push_back({"decay", {"0", "0"}});
    }
    return given;
}

}  // namespace

// Joins the two submenus' blocks into one visit to TRACE: a trace line, the blocks indented by two
// spaces, and a return that leaves the menu. The set block comes first, then the transport block.
std::vector<std::string> trsettings() {
    std::vector<std::string> blocks = format::settingsblock("set", setFactorsGiven());
    for (std::string& line : format::settingsblock("transport", transportGiven())) {
        blocks.push_back(std::move(line));
    }
    // With nothing to set, no lines come back at all, rather than an empty visit to TRACE.
    if (blocks.empty()) return {};
    std::vector<std::string> lines{"trace"};
    for (const std::string& line : blocks) lines.push_back("  " + line);
    lines.emplace_back("  return");
    return lines;
}

}  // namespace zyfon
