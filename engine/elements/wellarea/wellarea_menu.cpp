#include "engine/elements/wellarea/wellarea_menu.h"

#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/workspace.h"
#include "engine/elements/besselwell/besselwell_functions.h"
#include "engine/elements/besselwell/besselwell_menu.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/wellarea/wellarea_exchange.h"
#include "engine/elements/wellarea/wellarea_record.h"
#include "engine/elements/wellarea/wellarea_setup.h"
#include "engine/elements/wellarea/wellarea_system.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_menu.h"
#include "engine/model/polygon_store.h"

namespace zyfon {

namespace {

// Module state kept between visits.
struct WellAreaMenuState {
    int walayer = 1;
    int wapolycur = 0;
    bool lwapolycur = false;
    bool lwachanged = false;
};
WellAreaMenuState state;

std::string waHeaderStart() {
    return "\\\\\\MODULE=WELL-AREL       LAYER= " + format::integer(state.walayer, 4) +
           " LEVEL=1, ROUT";
}

void waHeader() {
    luwrite(kMessages, {waHeaderStart() + "INE=INPUT         ///",
                        "<POLYGON>(/KEY)<LAYER><WELL><TERMS>(N)<FAR>(R)<FTERMS>(N)<APPROXIMATE>",
                        "<EXACT><CIRCLEDRAW>(<ON>/<OFF>)<DRAW>[<TOP>/<BOTTOM>](<ON>/<OFF>)",
                        "<OVERFAC>(F)<HELP><MANUAL><R0>(R0)<POWERHALF>(m,n)<RESET><RETURN>"});
}

// A number from word 2 of at least lowest (above it when strict) into value; anything else is
// refused with the range, under the setting's name, and the value stays.
MenuStep bounded(double& value, double lowest, bool strict, bool changes, std::string_view name) {
    const double v = matchdouble(2);
    if (matchflagged()) return MenuStep::Stay;
    if (!(strict ? v > lowest : v >= lowest)) {
        refusesetting(
            name,
            (strict ? "LIE ABOVE " : "BE AT LEAST ") + format::setting(lowest, KeptAs::kDouble),
            std::string(name) + " STAYS" + format::e13(value));
        return MenuStep::Stay;
    }
    value = v;
    if (changes) state.lwachanged = true;
    return MenuStep::Stay;
}

// R0: the cut-off argument, above 0 and at most the largest argument the Bessel polynomials
// serve, and one that keeps the wells entered clear of their sides; anything else is refused
// with the range (or the well) and R0 stays.
MenuStep waCutoffCommand() {
    const double r0 = matchdouble(2);
    if (matchflagged()) return MenuStep::Stay;
    if (bwcutoffrefused(r0, QvWa.war0)) return MenuStep::Stay;
    // A wider circle of influence cuts longer parts of the sides near the wells entered.
    if (!waexistingwellsclear(QvWa.waorder, r0, "R0 STAYS" + format::e13(QvWa.war0))) {
        return MenuStep::Stay;
    }
    QvWa.war0 = r0;
    state.lwachanged = true;
    return MenuStep::Stay;
}

MenuStep waPowersCommand() {
    std::int32_t m = QvWa.wampower;
    std::int32_t n = QvWa.wanpower;
    if (!bwreadpowers(m, n)) return MenuStep::Stay;
    QvWa.wampower = m;
    QvWa.wanpower = n;
    state.lwachanged = true;
    return MenuStep::Stay;
}

MenuStep terms() {
    const std::int32_t n = matchint(2);
    if (matchflagged()) return MenuStep::Stay;
    const int order = n - 1 == 0 ? 1 : n - 1;
    // A side holds at most 26 coefficients.
    if (order < 1 || order > kMaxWellAreaOrder) {
        refusesetting("TERMS", "LIE BETWEEN 1 AND " + std::to_string(kMaxWellAreaOrder + 1),
                      "TERMS STAYS" + format::integer(QvWa.waorder + 1, 4));
        return MenuStep::Stay;
    }
    // Fits of a lower order need more room between the wells entered and their sides.
    if (!waexistingwellsclear(order, QvWa.war0,
                              "THE NUMBER OF TERMS STAYS" + format::integer(QvWa.waorder + 1, 4))) {
        return MenuStep::Stay;
    }
    QvWa.waorder = order;
    state.lwachanged = true;
    return MenuStep::Stay;
}

MenuStep waFarTermsCommand() {
    state.lwachanged = true;
    std::int32_t n = matchint(2);
    if (matchflagged()) return MenuStep::Stay;
    if (n < 1) {
        refusesetting("FTERMS", "BE AT LEAST 1", "FTERMS STAYS" + format::integer(QvWa.wanfar, 4));
        return MenuStep::Stay;
    }
    if (n > kMaxWellAreaFarTerms) {
        luwrite(kErrors,
                {"+++YOU ATTEMPTED TO SET THE NUMBER OF TERMS FOR THE FAR-FIELD TO " +
                     format::integer(n, 4),
                 "WHICH IS GREATER THAN THE MAXIMUM OF " +
                     format::integer(kMaxWellAreaFarTerms, 4) + " THE NUMBER HAS BEEN SET TO ",
                 "THE MAXIMUM : " + format::integer(kMaxWellAreaFarTerms, 4) + " +++"});
        n = kMaxWellAreaFarTerms;
    }
    QvWa.wanfar = n;
    return MenuStep::Stay;
}

MenuStep waLayerCommand() {
    state.walayer = matchint(2);
    if (matchflagged()) return MenuStep::Stay;
    state.walayer = aqchecklayer(state.walayer);
    mnsetlayer(state.walayer);
    return MenuStep::Stay;
}

MenuStep selectPolygon() {
    int polygon = 0;
    if (matchhasword(2)) {
        bnfindkey(2, polygon);
        if (isTrue(Match.LERROR) || polygon <= 0) {
            bnkeynotfound(2);
            Match.LERROR = kFalse;
            return MenuStep::Stay;
        }
    } else {
        Logical none = kTrue;
        POLYGON(2, 0, none, polygon, kMaxWellAreaSides);
        if (isTrue(none) || polygon <= 0) return MenuStep::Stay;
    }
    if (bnnsides(polygon) > kMaxWellAreaSides) {
        luwrite(kErrors,
                {"+++THE MAXIMUM NUMBER OF SIDES, " + format::integer(kMaxWellAreaSides, 4) +
                 " HAS BEEN EXCEEDED; THE " + "ENTRY IS VOID+++"});
        return MenuStep::Stay;
    }
    state.wapolycur = polygon;
    state.lwapolycur = true;
    return MenuStep::Stay;
}

// ON/OFF of word n into flag; no word leaves it and is reported as missing.
void waOnOff(Logical& flag, int n) {
    if (!matchhasword(n)) {
        Match.LMISSING = kTrue;
        return;
    }
    std::int32_t which = 0;
    flag = lfmatchon(which, n);
}

MenuStep waDrawCommand() {
    QvWaRecord& w = QvWa;
    if (matchhasword(2)) {
        std::int32_t k = 0;
        matchkey("TOP BOTT ON OFF $", 2, k);
        if (k == 0) return MenuStep::Stay;
        if (k == 1) waOnOff(w.lwadrawtop, 3);
        if (k == 2) waOnOff(w.lwadrawbottom, 3);
        if (k == 3 || k == 4) {
            w.lwadrawtop = toLogical(k == 3);
            w.lwadrawbottom = toLogical(k == 3);
        }
    }
    w.lwadraw = toLogical(isTrue(w.lwadrawtop) || isTrue(w.lwadrawbottom));
    if (isTrue(w.lwadrawtop)) luwrite(kOutput, {"Drawing of WARELS at the top enabled"});
    if (isTrue(w.lwadrawbottom)) luwrite(kOutput, {"Drawing of WARELS at the bottom enabled"});
    if (!isTrue(w.lwadraw)) luwrite(kOutput, {"Drawing of WARELS disabled"});
    return MenuStep::Stay;
}

MenuStep waWellsCommand() {
    // A system entered here stays marked changed until the front end has read it back.
    bool entered = false;
    for (;;) {
        luwrite(kMessages, {waHeaderStart() + "INE=WELL INPUT    ///",
                            "(X,Y,Q)[RADIUS][LABEL]<COMMAND><RETURN>"});
        lureadcommand(kSiteSystemWellLines);
        matchsplit();
        PUSHGUIWARELS();
        wasetsync(toLogical(entered));
        if (isTrue(lfmatchletter(matchchar(1)))) return MenuStep::Rematch;
        // A selection whose polygon has gone with a reset of the model selects nothing.
        if (!state.lwapolycur || state.wapolycur > bnnpolygons()) {
            luwrite(kErrors, {"+++YOU MUST SET THE BOUNDING POLYGON OF THE ELEMENT FIRST+++"});
            return MenuStep::Stay;
        }
        const int before = QvWa.nwawells;
        waboundary(state.walayer, state.wapolycur);
        entered = entered || QvWa.nwawells != before;
        state.lwachanged = true;
    }
}

const Menu& wellAreaMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("WAREL"),
        .entryPath = "warel#",
        .header = waHeader,
        .commands = {{"WELL", waWellsCommand},
                     {"R0", waCutoffCommand},
                     {"POWE", waPowersCommand},
                     {"POLY", selectPolygon},
                     {"TERM", terms},
                     // The far-field radius of the kernel, not of the set-up.
                     {"FAR",
                      mnsolvesetting([] { return bounded(QvWa.warfar, 0.0, true, false, "FAR"); },
                                     QvWa.warfar)},
                     {"FTER", waFarTermsCommand},
                     {"LAYE", waLayerCommand},
                     {"COMM", commentCommand},
                     {"DRAW", waDrawCommand},
                     {"RETU",
                      [] {
                          if (state.lwachanged) wasetupwork();
                          return MenuStep::Leave;
                      }},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteWellAreaReset))) wareset();
                          state.lwachanged = false;
                          return MenuStep::Stay;
                      }},
                     {"APPR",
                      [] {
                          QvWa.lwaexact = kFalse;
                          return MenuStep::Stay;
                      }},
                     {"EXAC",
                      [] {
                          QvWa.lwaexact = kTrue;
                          return MenuStep::Stay;
                      }},
                     {"MANU",
                      [] {
                          bwinput(waautomatic);
                          return MenuStep::Stay;
                      }},
                     {"HELP", [] { return showHelp("QvWaIn.hlp"); }},
                     {"CIRC",
                      [] {
                          waOnOff(QvWa.lwadrawcircles, 2);
                          return MenuStep::Stay;
                      }},
                     {"OVER",
                      // Fewer fitting points than terms would leave the side fits undone.
                      [] { return bounded(QvWa.waoverspec, 1.0, false, false, "OVERFAC"); }}},
    });
    return menu;
}

}  // namespace

void wasetupwork() {
    int error = 0;
    wasetup(mnworkspace().elimination, kMatrixSide, error);
    somodelchanged();
    // The side fits, and with R0 or POWE the kernel of every well, are new: the strengths no
    // longer solve the model.
    mnmodeledited();
}

MenuStep wainput(MainContext&) {
    state.lwachanged = false;
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    state.walayer = mngetlayer();
    wellAreaMenu().run();
    return MenuStep::Stay;
}

std::vector<std::string> wasettings() {
    using format::setting;
    using R = QvWaRecord;
    const QvWaRecord& w = QvWa;
    std::vector<format::Setting> given;
    // TERMS N gives sides of order N - 1.
    if (w.waorder != R::kOrderAtStart) given.push_back({"terms", {std::to_string(w.waorder + 1)}});
    if (w.wanfar != R::kFarTermsAtStart) given.push_back({"fterms", {std::to_string(w.wanfar)}});
    if (w.warfar != R::kFarRadiusAtStart) {
        given.push_back({"far", {setting(w.warfar, KeptAs::kDouble)}});
    }
    if (w.waoverspec != R::kOverspecAtStart) {
        given.push_back({"overfac", {setting(w.waoverspec, KeptAs::kDouble)}});
    }
    if (isTrue(w.lwaexact)) given.push_back({"exact", {}});
    if (w.war0 != R::kCutoffAtStart) given.push_back({"r0", {setting(w.war0, KeptAs::kDouble)}});
    if (w.wampower != R::kFirstPowerAtStart || w.wanpower != R::kSecondPowerAtStart) {
        given.push_back({"powerhalf", {std::to_string(w.wampower), std::to_string(w.wanpower)}});
    }
    return format::settingsblock("warel", given);
}

void waautomatic() {
    // The visit that entered the manual level keeps what it has changed for its own RETURN.
    const bool outerChanged = state.lwachanged;
    MainContext context;
    wainput(context);
    state.lwachanged = outerChanged;
}

}  // namespace zyfon
