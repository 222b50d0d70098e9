/*
 * Builds a vertical section along a picked pathline, lets the user adjust its window in a submenu,
 * and draws its layer curves. trsectionmenu fills Grid and QvSec through trsectionfill when
 * freshentry is set, then runs the menu, whose commands change Grid or viewSettings until PLOT or
 * RETURN finishes the view. The menu's handlers take no context, so they report their outcome
 * through viewCall, which trsectionmenu clears before the run and copies out after it. The fill
 * overwrites the map track it reads, so the track must be back in Grid.SEC before a call that
 * builds again.
 */
#include "engine/trace/trace_section_view.h"

#include <algorithm>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/draw/drawset.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/range.h"
#include "engine/draw/window.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/trace/section_command.h"
#include "engine/trace/section_record.h"
#include "engine/trace/trace_format.h"

namespace zyfon {

namespace {

// Settings of the submenu, kept for the whole run.
struct SectionViewSettings {
    Logical lowerboundaries = kTrue;  // LOWB: the secbase curves are drawn
    Logical freshentry = kTrue;       // build and announce the section at the next call
    // A count of 0 tells VFAC to take the present y range as its base; later commands scale that
    // base.
    std::int32_t wcount = 0;          // VFAC ... W commands so far
    float wy1 = 0.0f;                 // y1 and y2 at the first VFAC ... W
    float wy2 = 0.0f;
};
SectionViewSettings viewSettings;

// The outcome of one call of the submenu.
struct SectionViewCall {
    bool firstPrompt = true;
    // Compared with the console's mode after the read, to notice a switch made during it.
    bool followedPath = false;  // the console fed a path before the last read
    Logical plotted = kFalse;
    Logical returned = kFalse;
};
SectionViewCall viewCall;

std::span<const float> curve(const std::array<float, kSectionMaxPoints>& a) {
    return {a.data(), a.size()};
}

// Layers count from 1 and the arrays from 0, so the layer must have passed validLayer or an equal
// test before this call.
std::span<float, kSectionMaxPoints> layerCurve(
    std::array<std::array<float, kSectionMaxPoints>, kMaxLayers>& curves, std::int32_t layer) {
    return curves[static_cast<std::size_t>(layer - 1)];
}

// The front end's view of a section being shown (PLOT and RETURN).
void enterSectionMode() {
    SHOWGUICONTOURS(kFalse);
    SHOWGUITRACES(kFalse);
    RESETGUITOOL();
    CLEARGUISECTION();
    SETGUISECTIONMODE(kTrue);
}

// Common end of PLOT and RETURN. Setting freshentry makes the next trsectionmenu build a section
// again, where a menu left halfway goes on with the one it has.
void finishView() {
    Grid.NSEC2 = Grid.NSEC1;
    Grid.NSEC3 = Grid.NSEC1;
    viewCall.plotted = kTrue;
    viewSettings.freshentry = kTrue;
}

MenuStep viewVfacCommand() {
    if (!matchhasword(2)) {
        luwrite(kOutput, {"CURRENT VALUE OF VFAC IS: " + format::e13(Grid.VFAC)});
        return MenuStep::Stay;
    }
    const float factor = matchreal(2);
    // The check comes before the store, so an unreadable factor leaves VFAC as it was.
    if (trwordsfailed()) return MenuStep::Stay;
    Grid.VFAC = factor;
    // A missing third word counts as W. Another letter changes VFAC alone and leaves the window's
    // y range.
    const char letter = matchhasword(3) ? matchword(3).front() : 'W';
    if (letter != 'W' && letter != 'w') return MenuStep::Stay;
    SectionViewSettings& v = viewSettings;
    if (v.wcount == 0) {
        v.wy1 = Grid.Y1;
        v.wy2 = Grid.Y2;
    }
    ++v.wcount;
    // The factor applies to the remembered base, not to the last result: from a base of 10 to 20,
    // VFAC 2 gives 20 to 40 and a following VFAC 3 gives 30 to 60, not 60 to 120.
    Grid.Y1 = v.wy1 * factor;
    Grid.Y2 = v.wy2 * factor;
    return MenuStep::Stay;
}

MenuStep viewLowbCommand() {
    if (!matchhasword(2)) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    std::int32_t result = 0;
    viewSettings.lowerboundaries = lfmatchon(result, 2);
    return MenuStep::Stay;
}

MenuStep viewPlotCommand() {
    enterSectionMode();
    SAVEGUISECTIONWINDOW();
    // trsectionfill and VFAC only store limits in Grid, so the window has to be set from them
    // before the first curve is drawn.
    grsetwindow();
    DRAWIN();
    dwlinecolor(1);
    dwlinetype(1);
    dwmarkertype(1);
    dwmarkersize(1);
    BEGINGUISECTION(0);
    const QvSecRecord& s = QvSec;
    // LOWB governs the secbase curves alone; the secvalue curves are drawn in any case.
    secdrawlayers(s.seclayerstart, s.seclayerend, s.secflip, viewSettings.lowerboundaries, kTrue);
    ENDGUISECTION();
    dwsetpen(kPenColourAndLineType);
    finishView();
    return MenuStep::Leave;
}

MenuStep viewReturnCommand() {
    // While the front end feeds a path, RETURN leaves without finishing the view: plotted and
    // returned stay false and freshentry is not set, so the section is kept for the next call.
    if (isTrue(GUIFOLLOWSPATH())) return MenuStep::Leave;
    enterSectionMode();
    SAVEGUISECTIONWINDOW();
    finishView();
    viewCall.returned = kTrue;
    return MenuStep::Leave;
}

void sectionViewHeader() {
    luwrite(kMessages,
            {"\\\\\\  Module=TRACE               Level=2    Routine=SECTION INPUT     ///",
             "<LOWBOUN>[<ON>/<OFF>]<WINDOW>[RX1,RY1,RX2,RY2]<VFAC>[FAC][<W>]<PLOT>",
             "<HELP><VIEWPORT>(FACTOR)[X1,Y1]<RETURN>"});
}

// Built once and kept. The handlers capture nothing and work on viewCall, viewSettings and Grid,
// which is why one menu can serve successive calls.
const Menu& sectionViewMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("SECTION"),
        .keepsParentPath = true,
        .beforePass = [] { viewCall.followedPath = isTrue(GUIFOLLOWSPATH()); },
        .header =
            [] {
                // The first pass prints no header because a fresh entry has just shown it in
                // trsectionmenu.
                if (!viewCall.firstPrompt) sectionViewHeader();
                viewCall.firstPrompt = false;
            },
        // A change of the console's path mode across the read hands control back.
        .afterRead = [] { return viewCall.followedPath != isTrue(GUIFOLLOWSPATH()); },
        .commands = {{"WIND", stay<grwindow>},
                     {"VFAC", viewVfacCommand},
                     {"PLOT", viewPlotCommand},
                     {"HELP", [] { return showHelp("SecTr.hlp"); }},
                     {"VIEW", stay<grviewport>},
                     {"LOWB", viewLowbCommand},
                     {"RETU", viewReturnCommand}},
    });
    return menu;
}

}  // namespace

void secdrawlayers(std::int32_t start, std::int32_t end, Logical flip, Logical drawbases,
                   Logical drawvalues) {
    const std::int32_t count = Grid.NSEC1;
    const auto abscissae = curve(Grid.SEC[0]);
    // The curves are stored without the vertical factor, which is handed over at drawing time, so
    // a VFAC typed before PLOT needs no new fill.
    secdrawcurve(count, abscissae, curve(Grid.SEC[1]), Grid.VFAC, Grid.X2, flip);
    // The range may come in either order: 1 to 3 and 3 to 1 both draw layers 3, 2, 1. Numbers that
    // are not valid layers are passed over.
    for (std::int32_t layer = std::max(start, end); layer >= std::min(start, end); --layer) {
        if (!validLayer(layer)) continue;
        if (isTrue(drawvalues)) {
            secdrawcurve(count, abscissae, layerCurve(QvSec.secvalue, layer), Grid.VFAC, Grid.X2,
                         flip);
        }
        if (isTrue(drawbases)) {
            secdrawcurve(count, abscissae, layerCurve(QvSec.secbase, layer), Grid.VFAC, Grid.X2,
                         flip);
        }
    }
}

void trsectionfill(std::int32_t start, std::int32_t end, float& max, float& min) {
    // The extremes start reversed so that the first point's values replace both.
    min = rhuge();
    max = -rhuge();
    auto& first = Grid.SEC[0];
    auto& second = Grid.SEC[1];
    const auto& distances = Grid.SEC[2];
    const std::int32_t count = Grid.NSEC1;
    Grid.X1 = distances[0];
    // The loop below includes end in both directions: from 3 to 1 the step is -1 and the loop
    // stops on reaching 0.
    const std::int32_t step = end >= start ? 1 : -1;
    for (std::int32_t k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The map point must be copied before the next two lines overwrite its coordinates with
        // the distance and the bottom elevation; the layer loop still needs it.
        const ComplexF p(first[i], second[i]);
        first[i] = distances[i];
        second[i] = aqbasesp(end, p);
        for (std::int32_t layer = start; layer != end + step; layer += step) {
            if (!validLayer(layer)) continue;
            float& top = layerCurve(QvSec.secvalue, layer)[i];
            float& base = layerCurve(QvSec.secbase, layer)[i];
            top = mnsurfacesp(layer, p);
            base = aqbase2sp(layer, p);
            min = std::min({min, second[i], base});
            max = std::max({max, second[i], top});
        }
    }
    Grid.X2 = count > 0 ? distances[static_cast<std::size_t>(count - 1)] : Grid.X1;
    // The margin is taken before the factor: elevations from 0 to 100 with a VFAC of 2 give a y
    // range of -2 to 202.
    Grid.Y1 = Grid.VFAC * (min - 0.01f * (max - min));
    Grid.Y2 = Grid.VFAC * (max + 0.01f * (max - min));
}

void trsectionmenu(std::int32_t lmin, std::int32_t lmax, Logical flip, Logical& plotted,
                   Logical& returned) {
    viewCall = {};
    QvSec.seclayerstart = lmin;
    QvSec.seclayerend = lmax;
    QvSec.secflip = flip;
    if (isTrue(viewSettings.freshentry)) {
        float max = 0.0f;
        float min = 0.0f;
        trsectionfill(lmin, lmax, max, min);
        luwrite(kOutput, {"MIN VAL AND MAX VAL : " + format::exponent(min, 14, 6) +
                              format::exponent(max, 14, 6),
                          "YOU MAY ENTER WINDOW AND/OR VFAC PRIOR TO PLOTTING"});
        sectionViewHeader();
        // Cleared once the section stands, because a second fill would read distances and
        // elevations as map coordinates.
        viewSettings.freshentry = kFalse;
    }
    // Flags left over from an earlier command must not count against the first line of this menu.
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    sectionViewMenu().run();
    plotted = viewCall.plotted;
    returned = viewCall.returned;
}

void trsectionnewview() {
    viewSettings.freshentry = kTrue;
}

// Also clears wcount, so the next VFAC with W takes its base anew.
void trsectionstartstate() {
    viewSettings = {};
    viewCall = {};
}

}  // namespace zyfon
