#include "engine/elements/well/well_menu.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/well/well_exchange.h"
#include "engine/elements/well/well_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

namespace {

constexpr std::string_view kWellParameterMessage = "+++ILLEGAL OR MISSING PARAMETERS IN WELL+++";
constexpr std::string_view kWellHelpFile = "QvWlIn.hlp";

// How an element line of a sub-mode is read.
enum class EntryKind {
    kGiven,              // XW YW Q [RADIUS] [[LABEL]]
    kHead,               // XW YW HEAD RADIUS [[LABEL]]
    kTransient,          // XW YW [[LABEL]], then the parameter line
    kTransientPrevious,  // / [[LABEL]]: at the previous slot's position, then the parameter line
    kMultiAquifer,       // XW YW QTOTAL RADIUS [[LABEL]]
};

// State of the menu between element lines.
struct WellMenuState {
    int layer = 1;       // the menu layer
    int nlayers = 0;     // layers of the next multi-aquifer wells (MULT)
    float sbfar = 0.0f;  // the SBFA value last given
};
WellMenuState wellMenuState;

std::string wellHeaderStart() {
    return "\\\\\\  Module=WELL; Layer=  " + format::integer(wellMenuState.layer, 4) + "  Level=1";
}

void wellMainHeader() {
    luwrite(kMessages, {wellHeaderStart() + "    Routine=INPUT             ///",
                        "<HELP><LAYER>(I)<GIVEN><HEAD><MULTI>(nlayers)<TWELL><SYIELD>(SY)",
                        "<DRAW>(<ON>/<OFF>)<RETURN><RESET><FACTOR>(F)<SBFAR>(R)"});
}

void subHeader(EntryKind kind) {
    switch (kind) {
        case EntryKind::kGiven:
            luwrite(kMessages, {wellHeaderStart() + "    Routine=WELL GIVEN        ///",
                                "(XW,YW,Q),[RADIUS][[LABEL]]<COMMAND>"});
            break;
        case EntryKind::kHead:
            luwrite(kMessages, {wellHeaderStart() + "    Routine=WELL HEAD         ///",
                                "(XW,YW,HEAD,RADIUS)[[LABEL]]<COMMAND>"});
            break;
        case EntryKind::kMultiAquifer:
            luwrite(kMessages, {wellHeaderStart() + "   Routine=WELL MULTI-AQUIFER///",
                                "(XW,YW,Q,RADIUS)[[LABEL]]<COMMAND>"});
            break;
        case EntryKind::kTransient:
        case EntryKind::kTransientPrevious:
            luwrite(kMessages, {wellHeaderStart() + "    Routine=WELL TRANSIENT    ///",
                                "(XW,YW[[LABEL]] OR </><COMMAND>"});
            break;
    }
}

// Parses the current line as one well and stores it in the menu layer.
void wlelementinput(EntryKind kind) {
    if (isTrue(Match.LEMPTY)) return;
    const bool transient = kind == EntryKind::kTransient || kind == EntryKind::kTransientPrevious;
    int w = kind == EntryKind::kTransientPrevious ? 2 : 1;
    WellInput in;
    in.layer = wellMenuState.layer;
    in.radius = QvWl.rwdefault;
    if (kind != EntryKind::kTransientPrevious) {
        in.z = matchpoint(w);
        w += 2;
    }
    Logical found = kFalse;
    LabelText label;
    PackedLabel packed{};
    if (transient) {
        matchlabel(found, label, packed);
    } else {
        in.value = matchreal(w++);
    }
    if (kind == EntryKind::kGiven && !matchflagged() && matchhasword(w)) {
        const float radius = matchreal(w);
        if (!matchflagged()) {
            in.radius = radius;
            if (matchnwords() > w) matchlabel(found, label, packed);
        } else {
            // Not a number: the word must be the label.
            Match.LMISSING = kFalse;
            Match.LERROR = kFalse;
            matchlabel(found, label, packed);
            if (!isTrue(found) || !matchislabel(w)) matchrefuse();
        }
    } else if (kind == EntryKind::kHead || kind == EntryKind::kMultiAquifer) {
        in.radius = matchreal(w++);
        if (matchnwords() >= w) matchlabel(found, label, packed);
    } else if (transient) {
        luwrite(kMessages, {"(DISCHARGE,RADIUS,STARTING TIME, SPECIFIC YIELD)"});
        do {
            lureaddue(kSiteTransientWellDischarge, "THE DISCHARGE LINE OF A TRANSIENT WELL");
            matchsplit();
        } while (dataLineAside(kWellHelpFile));
        in.value = matchreal(1);
        in.radius = matchreal(2);
        in.startTime = matchreal(3);
        in.storage = matchhasword(4) ? matchdouble(4) : QvWl.swdefault;
    }
    // A radius of 0 or below puts the well's logarithm at infinity: the heads would be no
    // numbers. The "/" line's radius is read but the previous slot's is used. A storage
    // coefficient not above 0 is refused where every road stores a well.
    const bool radiusUsed = kind != EntryKind::kTransientPrevious;
    if (matchflagged() || (radiusUsed && !(in.radius > 0.0f))) {
        elementrefuseline(kWellParameterMessage);
        return;
    }
    switch (kind) {
        case EntryKind::kGiven:
            in.kind = WellKind::kGiven;
            break;
        case EntryKind::kHead:
            in.kind = WellKind::kHead;
            break;
        case EntryKind::kMultiAquifer:
            in.kind = WellKind::kMultiAquifer;
            in.nlayers = wellMenuState.nlayers;
            break;
        case EntryKind::kTransientPrevious:
            // At the previous slot, whose radius stands for the one on the parameter line.
            if (QvWl.nwl == 0) {
                elementrefuseline(kWellParameterMessage);
                return;
            }
            in.z = QvWl.zw[QvWl.nwl];
            in.radius = QvWl.rw[QvWl.nwl];
            [[fallthrough]];
        case EntryKind::kTransient:
            in.kind = WellKind::kTransient;
            break;
    }
    if (wlstore(in, label).status != WellStoreStatus::kStored) return;
    wlsetsync(kTrue);
}

// A sub-mode: element lines until a line that begins with a letter, which the main menu then
// carries out. In the transient mode a line with "/" in its first column places the well at the
// previous slot.
MenuStep elementMode(EntryKind kind) {
    bool previous = false;
    return dataLineLoop(
        [kind, &previous] {
            subHeader(kind);
            lureadcommand(kSiteWellLines);
            previous = kind == EntryKind::kTransient && Match.ALINE[0] == '/';
            matchsplit();
        },
        [kind, &previous] { wlelementinput(previous ? EntryKind::kTransientPrevious : kind); });
}

MenuStep multiAquifer() {
    const std::int32_t n = matchint(2);
    if (matchflagged()) return MenuStep::Stay;
    if (n < 1) {
        refusesetting("THE NUMBER OF LAYERS", "BE AT LEAST 1", "NO WELLS FOLLOW");
        return MenuStep::Stay;
    }
    const int last = wellMenuState.layer + n - 1;
    if (last > aqnlayers()) {
        wllayermessage(last, aqnlayers());
        return MenuStep::Stay;
    }
    wellMenuState.nlayers = n;
    return elementMode(EntryKind::kMultiAquifer);
}

// SBFA R: the superblock factor 0.5 R x 400; without a number it is refused and stays. An R whose
// factor single precision cannot hold is refused with the limit, and the factor stays (shown as the
// R that gives it).
MenuStep wellSuperblockFactor() {
    const float r = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    const float half = 0.5f * QvWl.sbbase;
    if (!std::isfinite(half * r)) {
        refusesetting("SBFAR", magnituderange(kSingleLimit / half),
                      "SBFAR STAYS" + format::e13(QvWl.sbfactor / half));
        return MenuStep::Stay;
    }
    wellMenuState.sbfar = r;
    QvWl.sbfactor = half * wellMenuState.sbfar;
    return MenuStep::Stay;
}

// FACT F: the factor of the discharges entered later. The front end reads a given discharge
// back divided by it, so 0 is no factor: it is refused, and the factor stays.
MenuStep dischargeFactor() {
    const float factor = matchreal(2);
    if (matchflagged()) return MenuStep::Stay;
    if (factor == 0.0f) {
        refusesetting("FACTOR", "NOT BE 0", "FACTOR STAYS" + format::e13(QvWl.wlfactor));
        return MenuStep::Stay;
    }
    QvWl.wlfactor = factor;
    return MenuStep::Stay;
}

// SYIE SY: the default storage of transient wells; a negative one is refused and the default
// stays.
MenuStep specificYield() {
    double storage = QvWl.swdefault;
    matchsetdouble(storage, 2);
    if (!(storage >= 0.0)) {
        refusesetting("SYIELD", "BE AT LEAST 0", "SYIELD STAYS" + format::e13(QvWl.swdefault));
        return MenuStep::Stay;
    }
    QvWl.swdefault = storage;
    return MenuStep::Stay;
}

MenuStep draw() {
    std::int32_t which = 0;
    const Logical on = lfmatchon(which, 2);
    if (!matchflagged()) QvWl.wldrawon = on;
    return MenuStep::Stay;
}

const Menu& wellMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("WELL"),
        .entryPath = "well#",
        .header = wellMainHeader,
        .commands = {{"GIVE", [] { return elementMode(EntryKind::kGiven); }},
                     {"HEAD", [] { return elementMode(EntryKind::kHead); }},
                     {"HELP", [] { return showHelp(kWellHelpFile); }},
                     {"FACT", dischargeFactor},
                     {"LAYE",
                      [] {
                          elementmenulayer(wellMenuState.layer);
                          return MenuStep::Stay;
                      }},
                     {"COMM", commentCommand},
                     {"RETU",
                      [] {
                          somodelchanged();
                          return MenuStep::Leave;
                      }},
                     {"SBFA", wellSuperblockFactor},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteWellReset))) wlreset();
                          return MenuStep::Stay;
                      }},
                     {"MULT", multiAquifer},
                     {"DRAW", draw},
                     {"TWEL", [] { return elementMode(EntryKind::kTransient); }},
                     {"SYIE", specificYield}},
    });
    return menu;
}

}  // namespace

std::vector<std::string> wlsettings() {
    std::vector<format::Setting> given;
    if (QvWl.wlfactor != QvWlRecord::kNoFactor) {
        given.push_back({"factor", {format::setting(QvWl.wlfactor, KeptAs::kSingle)}});
    }
    return format::settingsblock("well", given);
}

MenuStep wlinput(MainContext&) {
    wellMenuState.layer = mngetlayer();
    wellMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
