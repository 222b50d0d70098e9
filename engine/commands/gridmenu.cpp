/*
 * Selects what to grid, computes the grid and writes it to text files. grinput keeps its caller's
 * arguments in one shared record, because the menu handlers take none, and then either computes
 * straight from the module line or runs the menu. The quantity commands only select a code;
 * grcompute later asks which codes are flagged and fills the storage from the matching functions.
 * The listing and both submenus send their output through writeTextFile, so they treat units and
 * failures alike.
 */
#include "engine/commands/gridmenu.h"

#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/pool.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "engine/command/warnings.h"
#include "engine/draw/drawset.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/gridfile.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/output/exports.h"

namespace zyfon {

namespace {

// The arguments of the running GRID command.
struct GridCall {
    // A view of the caller's storage, not a copy: the computation writes into it and the file
    // writers read from it.
    std::span<float> values;
    std::int32_t* nxout = nullptr;
    std::int32_t m = 0;
    const GridFunctions* functions = nullptr;
};
// Filled by grinput at each entry. It refers to the caller's storage and variables, so handlers
// may use it only while grinput is running.
GridCall call;

using TextWriter = std::int32_t (*)(std::span<const float> values, std::int32_t nxout,
                                    std::int32_t unit);

// A pool unit, a formatted file named by the user, the writer, the unit back. The file is written
// to a temporary beside it and takes its name only when it is complete, so that a failed write
// keeps the file that was there; nor is anything opened when mayWrite, asked once the name is
// read, refuses. Leave when no pool unit is free.
template <typename Writer>
MenuStep writeTextFile(Writer&& write, Logical (*mayWrite)() = nullptr) {
    std::int32_t error = 0;
    // From here on the unit is held, so each later way out passes through luabandonfile or
    // lucommitfile. A new early return needs one of them too.
    std::int32_t unit = lugetunit(1, error);
    if (error != 0) return MenuStep::Leave;
    ReplacingFile file;
    // A refusal by mayWrite and a failure to open both arrive here as a nonzero error, and the
    // command ends without calling the writer.
    lucreatereplacing(unit, 2, error, kPrefixSave, file, mayWrite);
    if (error != 0) {
        luabandonfile(unit, file);
        return MenuStep::Stay;
    }
    // The writer returns 0 for success; any other value is the error number shown to the user, and
    // the file is then abandoned instead of committed.
    std::int32_t written = write(unit);
    if (written != 0) {
        iofilemessage(" IN WRITING FILE ", written);
        luabandonfile(unit, file);
        return MenuStep::Stay;
    }
    // Kept apart from the write error, since a file written without trouble can still fail when it
    // is closed and takes its name.
    std::int32_t closing = 0;
    lucommitfile(unit, file, closing);
    if (closing != 0) iofilemessage(" IN CLOSING FILE ", closing);
    return MenuStep::Stay;
}

MenuStep writeGrid(TextWriter writer, Logical (*mayWrite)() = lfgrwritable) {
    // The count is read through the pointer when the writer runs, so the file gets the size of the
    // grid as it stands then.
    return writeTextFile(
        [writer](std::int32_t unit) { return writer(call.values, *call.nxout, unit); }, mayWrite);
}

MenuStep title() {
    luask({"ENTER TITLE OF LESS THAN 17 CHARACTERS, INCLUDING BLANKS",
           "PRESS ENTER FOR DISPLAY OF CURRENT TITLE"});
    lureaddue(kSiteGridTitle, "THE GRID TITLE");
    // A command file that ends here gives no title (its "RET" is none).
    if (lulastreadendedfile()) return MenuStep::Stay;
    std::int32_t n = matchlentrimb(kLineLength, Match.ALINE.view());
    // An empty line asks for the current title. It does not clear it.
    if (n == 0) {
        grprinttitle(1);
        return MenuStep::Stay;
    }
    if (n > kGridTitleLength) {
        luwarning(Warning::kTitleTruncated);
        n = kGridTitleLength;
    }
    grsettitle(Match.ALINE.view().substr(0, static_cast<std::size_t>(n)));
    return MenuStep::Stay;
}

MenuStep elevation() {
    // Without a second word the command changes nothing and only reports the elevation in force.
    if (!matchhasword(2)) {
        std::string text = "ELEVATION FOR GRID IS NOT SET";
        if (isTrue(QvMn.userLevelSet)) {
            if (isTrue(QvMn.userLevelAtTop)) {
                text = "ELEVATION FOR GRID IS SET TO THE TOP OF THE LAYER";
            } else if (isTrue(QvMn.userLevelAtBase)) {
                text = "ELEVATION FOR GRID IS SET TO THE BASE OF THE LAYER";
            } else {
                text = "ELEVATION FOR GRID IS SET TO:" + format::e13(QvMn.userLevel);
            }
        }
        luwrite(kOutput, {text});
        return MenuStep::Stay;
    }
    // The first letter decides how the word is read: "top" goes to the keyword match, gives choice
    // 1 and sets the level flag for the top, while "12.5" starts with neither T nor B and is read
    // as a number. A misspelt word starting with T or B is therefore never tried as a number.
    char first = matchupchar(matchword(2)[0]);
    if (first == 'T' || first == 'B') {
        std::int32_t choice = 0;
        matchkey("TOP BASE $", 2, choice);
        if (!isTrue(Match.LERROR))
            mnsetuserlevel(0.0f, toLogical(choice == 1), toLogical(choice == 2));
        return MenuStep::Stay;
    }
    float level = matchreal(2);
    // The number and the two flags are passed together, so a numeric level also switches off an
    // earlier TOP or BASE choice.
    if (!isTrue(Match.LERROR)) mnsetuserlevel(level, kFalse, kFalse);
    return MenuStep::Stay;
}

MenuStep compute() {
    // A computed grid ends the module; after a refusal the menu stays open so that the user can
    // correct the window, the layer or the number and try again.
    return grcompute(call.values, *call.nxout, call.m, *call.functions) ? MenuStep::Leave
                                                                        : MenuStep::Stay;
}

std::string submenuHeader(std::string_view routine) {
    return "\\\\\\  Module=GRID         Level=2  Routine=" + std::string(routine) + "       ///";
}

// Built once, at the first use, and kept for later runs. The handlers capture no grid data, so the
// same menu serves each new call of grinput.
const Menu& surferMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("GRID"),
        .keepsParentPath = true,
        .header =
            [] {
                luwrite(kMessages,
                        {submenuHeader("SURFER INPUT        "), "<LAYOUT><GRID><RETURN>"});
            },
        .commands = {{"LAYO",
                      [] {
                          // The layer is fixed before the file name is asked for. The writer's own
                          // outcome is then taken from the unit's error state.
                          std::int32_t layer = mngetlayer();
                          return writeTextFile(
                              [layer](std::int32_t unit) {
                                  grwritelayout(layer, unit);
                                  return unitio::writeError(unit);
                              },
                              lfgrlayoutwritable);
                      }},
                     {"GRID", [] { return writeGrid(grwritesurfer); }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// GRID passes its own permission check here, in place of the default one that writeGrid uses for
// the other formats.
const Menu& arcinfoMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("GRID"),
        .keepsParentPath = true,
        .header =
            [] {
                luwrite(kMessages, {submenuHeader("ARCINFO INPUT       "), "<GRID><RETURN>"});
            },
        .commands = {{"LAYO", [] { return MenuStep::Stay; }},
                     {"GRID", [] { return writeGrid(grwritearcinfo, lfgrarcinfowritable); }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

// Codes count from 1 while the function table counts from 0: DENS selects code 13, which grcompute
// looks up as functions[12]. The codes do not follow the order of the commands, so a command can
// be moved but its code cannot be changed alone.
MenuStep kind(std::int32_t code) {
    grsetkind(code);
    return MenuStep::Stay;
}

const Menu& gridMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("GRID"),
        .entryPath = "grid#",
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  Module=GRID                Level=1    Routine=INPUT      "
                         "       ///",
                         "<HEAD><POTENTIAL><PSI><LEAKAGE><SURFACE><ERLEAK><RRESISTIVITY>"
                         "<LRESISTIVITY>",
                         "<FHEAD><FWHEAD><DENSITY><GRID>(NX)<ELEVATION>(Z)<MHEAD><ERHEAD>",
                         "<MRES><MFHEAD><SXDISCHARGE><SYDISCHARGE><SZDISCHARGE>",
                         "<TITLE><WINDOW>[X1,Y1,X2,Y2]<HELP><WRITE><SWRITE><AWRITE><RETURN>"});
            },
        .commands =
            {
                {"TITL", title},
                {"HEAD", [] { return kind(1); }},
                {"POTE", [] { return kind(2); }},
                {"PSI", [] { return kind(3); }},
                {"SURF", [] { return kind(4); }},
                {"BOTT", [] { return kind(5); }},
                {"WIND",
                 [] {
                     grwindow();
                     return MenuStep::Stay;
                 }},
                {"GRID", compute},
                {"HELP", [] { return showHelp("GridCn.hlp"); }},
                {"WRIT",
                 [] {
                     mnrefresh();
                     return writeGrid(grwriteascii);
                 }},
                {"SWRI",
                 [] {
                     mnrefresh();
                     // The submenu runs to its own RETURN inside this handler, after which the
                     // user is back in the GRID menu.
                     surferMenu().run();
                     return MenuStep::Stay;
                 }},
                {"LEAK", [] { return kind(6); }},
                {"RRES", [] { return kind(7); }},
                {"LRES", [] { return kind(8); }},
                {"FHEA", [] { return kind(9); }},
                {"DENS", [] { return kind(13); }},
                {"FWHE", [] { return kind(14); }},
                {"ELEV", elevation},
                {"ERLE", [] { return kind(10); }},
                {"MHEA", [] { return kind(11); }},
                {"ERHE", [] { return kind(12); }},
                {"SXDI", [] { return kind(15); }},
                {"SYDI", [] { return kind(16); }},
                {"SZDI", [] { return kind(17); }},
                {"MRES", [] { return kind(18); }},
                {"MFHE", [] { return kind(19); }},
                {"AWRI",
                 [] {
                     mnrefresh();
                     arcinfoMenu().run();
                     return MenuStep::Stay;
                 }},
                {"RETU", leaveMenu},
            },
    });
    return menu;
}

}  // namespace

void grinput(std::span<float> values, std::int32_t& nxout, std::int32_t m,
             const GridFunctions& functions) {
    // This has to come before the menu runs, because its handlers reach the storage and the
    // functions only through this record.
    call = {values, &nxout, m, &functions};
    nxout = Grid.NX;
    // Cleared so that an error left by an earlier line is not taken for a fault in this one.
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
    // Only a successful computation returns here. With no second word, or when grcompute refuses,
    // the menu opens instead.
    if (matchhasword(2) && grcompute(values, nxout, m, functions)) return;
    gridMenu().run();
    // Read again because commands in the menu may have changed the grid size since the first
    // assignment.
    nxout = Grid.NX;
}

bool grcompute(std::span<float> values, std::int32_t& nxout, std::int32_t m,
               const GridFunctions& functions) {
    // Written as a negated comparison so that zero, negative and NaN scales are all refused.
    if (!(Grid.SCALE > 0.0f)) {
        luwrite(kErrors, {"+++MISSING WINDOW PARAMETERS+++"});
        return false;
    }
    // The quantities are computed in the active layer: a result of the solution needs it ready
    // for a solve, the model's data its properties.
    LayerValue value = LayerValue::kData;
    // One selected quantity that comes from the solution is enough to ask for the stricter check,
    // even when the others are model data.
    for (std::int32_t k = 1; k <= kGridKinds; ++k) {
        if (isTrue(grkindflag(k)) && grkindfromsolution(k)) value = LayerValue::kResult;
    }
    if (!isTrue(lfmnlayerevaluable(mngetlayer(), value))) return false;
    std::int32_t n = matchint(2);
    if (isTrue(Match.LERROR)) return false;
    // All selected quantities are checked before the storage is touched, so a missing function
    // leaves the previous grid as it was.
    for (std::int32_t k = 1; k <= kGridKinds; ++k) {
        if (isTrue(grkindflag(k)) && functions[static_cast<std::size_t>(k - 1)] == nullptr) {
            luwrite(kErrors, {"+++GRIDS OF " + std::string(grkindname(k)) +
                              " ARE NOT AVAILABLE YET; NO GRID COMPUTED+++"});
            return false;
        }
    }
    // The last refusal is behind this point. No return stands between the begin and end calls
    // below, which keeps them paired; a new check that can fail belongs above them.
    mnresultnote();
    BEGINGUICALCULATION();
    // The user gives increments, the grid counts points: n = 40 makes NX 41. From kGridMaxSide
    // upward the count is held at kGridMaxSide + 1.
    Grid.NX = n < kGridMaxSide ? n + 1 : kGridMaxSide + 1;
    grsetup(values, nxout, m);
    for (std::int32_t k = 1; k <= kGridKinds; ++k) {
        if (isTrue(grkindflag(k)))
            grfill(values, nxout, functions[static_cast<std::size_t>(k - 1)]);
    }
    // The extremes are taken once all selected quantities have been filled in, and before the
    // default grid is saved and the front end is told.
    grminmax(values, nxout);
    mngridsavedefault();
    SETGUIGRIDSIZE(n);
    // Old contours go before the front end hears of the new grid.
    if (isTrue(lfdwautoclear())) CLEARGUICONTOURS();
    GUIGRIDCHANGED();
    lubeep();
    ENDGUICALCULATION();
    return true;
}

}  // namespace zyfon
