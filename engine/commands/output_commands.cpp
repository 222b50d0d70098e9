/*
 * Connects main-menu commands to the plot, grid, map and grid-file modules, passing on what the
 * matcher and the context hold. The grid commands work on one shared storage: GRID computes into
 * it, PLOT draws contours from it, and SAVE and READ hand it to IO with opposite directions.
 * Because other set-ups may overwrite that storage, PLOT reloads the values before using them.
 * Words of the line arrive through Match and the context, and an optional word that is absent
 * shows up as an error flag the command has to clear.
 */
#include "engine/commands/output_commands.h"

#include <array>

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/main_context.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/command/workspace.h"
#include "engine/commands/gridmenu.h"
#include "engine/draw/drawset.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/io.h"
#include "engine/model/dispatchers.h"
#include "engine/model/evaluation.h"
#include "engine/model/mainstate.h"
#include "engine/output/contour.h"
#include "engine/output/gridcompute.h"
#include "engine/output/map.h"

namespace zyfon {

namespace {

// Falls back to the engine's own workspace when the context carries none. The span is a view and
// owns nothing.
std::span<float> gridStorage(MainContext& context) {
    return context.workspace != nullptr ? context.workspace->grid : mnworkspace().grid;
}

// The value functions the main menu hands the GRID module for quantity codes 1 to 9.
constexpr std::array<GridValueFn, kCallerGridFunctions> kMainGridFunctions{
    mngridhead,    mngridphi,  mngridpsi,  mngridsurface, mngridbase,
    mngridleakage, mngridrres, mngridlres, mngridfhead};

}  // namespace

// The position in kMainGridFunctions decides the quantity: code 1 evaluates mngridhead and code 9
// mngridfhead, so reordering the array changes what a code computes.
MenuStep grgridcommand(MainContext& context) {
    grinput(gridStorage(context), context.workInteger, kGridSide, grfunctions(kMainGridFunctions));
    return MenuStep::Stay;
}

MenuStep grplotcommand(MainContext& context) {
    // The set-ups that share the grid's storage may have used it since the grid was computed: the
    // values come back before the level request looks at them.
    mngridreaddefault(gridStorage(context));
    grplotinput(gridStorage(context));
    DRAWIN();
    grcontour(gridStorage(context));
    dwresetpens();
    return MenuStep::Stay;
}

MenuStep grwindowcommand(MainContext&) {
    return stay<grwindow>();
}

MenuStep grviewportcommand(MainContext&) {
    return stay<grviewport>();
}

MenuStep grtitlecommand(MainContext& context) {
    // A length of 5 stores the first five characters of AFILE; 0 means no title was given, and the
    // stored one is printed.
    if (context.titleLength > 0) {
        grsettitle(Match.AFILE.view().substr(0, static_cast<std::size_t>(context.titleLength)));
    } else {
        grprinttitle(1);
    }
    return MenuStep::Stay;
}

MenuStep grlayoutcommand(MainContext&) {
    DRAWIN();
    mapdraw();
    mndrawall(mngetlayer());
    // Reading a line here holds the command until input arrives, before the pens are reset.
    lureadline(kSiteLayoutGoAhead);
    dwresetpens();
    return MenuStep::Stay;
}

MenuStep dwpagecommand(MainContext&) {
    return stay<dwnewpage>();
}

MenuStep fiplotcommand(MainContext&) {
    return stay<FIPLOT>();
}

MenuStep mapcommand(MainContext&) {
    return stay<mapinput>();
}

MenuStep drawsetcommand(MainContext&) {
    return stay<DRAWSET>();
}

MenuStep grfitcommand(MainContext& context) {
    // The result counts only once LERROR has been tested, since a missing word is reported through
    // that flag.
    Logical on = lfmatchon(context.onOffResult, 2);
    if (isTrue(Match.LERROR)) {
        // Without ON or OFF the window is taken from the canvas once and shown.
        Match.LERROR = kFalse;
        // Both flags go, because FITW alone is a valid command and must not end as a refused line.
        Match.LMISSING = kFalse;
        FITGUIWINDOW();
        grprintwindow();
        return MenuStep::Stay;
    }
    grfitwindow(on);
    return MenuStep::Stay;
}

MenuStep grsetupcommand(MainContext&) {
    // Unlike TITL, this takes all of AFILE without cutting it to titleLength.
    grsettitle(Match.AFILE.view());
    grsetkind(1);
    return MenuStep::Stay;
}

MenuStep fiplotstopcommand(MainContext&) {
    return stay<fiplotstop>();
}

MenuStep iosavecommand(MainContext& context) {
    IO(gridStorage(context), kGridSide, kIoWrite);
    return MenuStep::Stay;
}

MenuStep ioreadcommand(MainContext& context) {
    IO(gridStorage(context), kGridSide, kIoRead);
    return MenuStep::Stay;
}

}  // namespace zyfon
