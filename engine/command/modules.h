// The modules the main menu hands commands to, and what stands in for a module not built yet.
//
// Every main-menu command that belongs to another subsystem (a family's menu such as WELL, a
// command such as GRID, WIND or SOLV, an internal step of the set-up pass or of STOP) goes through
// runModule(). The module table (engine/families/module_table.cpp) has one row per module: its
// name, how its input lines look, and either its entry or the family whose menu it is; a family's
// menu is the `menu` hook of its registry entry. No dispatcher lists modules anywhere else.
//
// While a module is not built (a family absent from the family table, a command row kNoHook),
// runModule() writes one message on the ERROR stream,
//     +++MODULE AREA ELEMENT IS NOT AVAILABLE; INPUT SKIPPED TO RETURN+++
// and passes over the input lines the module would have read, so they do not fall into the
// main menu: a menu's lines up to its RETURN (the end of an input file counts as RETURN), a
// question's answer, and so on. Internal steps (set-up, STOP) are silent.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The input lines that belong to a module beyond the command line itself.
enum class ModuleInput {
    None,             // none
    OneLine,          // one line (PLOT's levels)
    GoAhead,          // a go-ahead, read only at the console (LAYO waits for Enter)
    LineUnlessWord2,  // one line when the command has no second word (ITER asks for accuracy)
    Answer,           // a one-letter answer and, unless it is R, a file name (SAVE, READ)
    Menu,             // a menu: lines up to its RETURN
    MenuUnlessWord2,  // a menu, unless the command has a second word (GRID 20 computes at once)
    HandBack,         // REFERENCE: lines up to RETURN; a line whose first word is not one of its
                      // keywords goes back to the main menu
    Silent,           // an internal step with nothing to report
};

enum class ModuleId {
    Aquifer,       // AQUI: AQUIFER menu
    Given,         // GIVE: GIVEN menu
    Well,          // WELL: WELL menu
    AreaSink,      // AREL: AREA ELEMENT menu
    Save,          // SAVE: IO command, writing
    Read,          // READ: IO command, reading
    Window,        // WIND: window command
    Grid,          // GRID: GRID menu
    Plot,          // PLOT: contour levels and contour plot
    Solve,         // SOLV: the solve sequence, three iterations
    Iterate,       // ITER, REIT, ZSOL, TSOL: the solve sequence with the accuracy words
    Viewport,      // VIEW: viewport command
    Layout,        // LAYO: base map and element layouts (then a line is read)
    Check,         // CHEC: CHECK menu
    Reference,     // REFE: REFERENCE menu
    Title,         // TITL: store the title in AFILE (context titleLength > 0) or print it
    LineSink,      // LINE: LINE-SINK menu
    Page,          // PAGE: new plot page
    Fiplot,        // FIPL: plot-recording menu
    Trace,         // CURS, TRAC, RESU: TRACE menu
    Map,           // MAP: MAP menu
    Layer,         // LAYE: make the context's layerNumber the active layer
    DoubleRoot,    // DROO: DOUBLE-ROOT menu
    Doublet,       // DOUB: DOUBLET menu
    PlotSettings,  // PSET: plot settings menu
    Section,       // SEC: SECTION menu
    Coincide,      // COIN: coinciding control points
    Reset,         // RESE (after the confirmation): reset the model and the plot window
    Curvilinear,   // CURE, SD: curvilinear-element menu
    WellArea,      // WARE: WELL-AREL menu
    Superblock,    // SUPE: SUPERBLOCK menu
    Boxes,         // BOXS: rebuild the superblock boxes
    Varel,         // QVAR, VARE: VAREL ELEMENT menu
    Polygon,       // POLY: POLYGON menu
    Aquitard,      // ATAR: AQUITARD menu
    String,        // STRI: STRING menu
    Vardens,       // VDEN: VARDENS menu
    FitWindow,     // FITW: fit the window to the canvas
    GridSetup,     // set-up pass: grid title from AFILE ("UNNAMED"), grid quantity 1
    ModelSetup,    // set-up pass: layer elevations of the aquifer model
    StringSetup,   // set-up pass: string tolerance made positive
    PlotStop,      // STOP and DUMP: end a plot recording
    Count
};

using ModuleEntry = MenuStep (*)(MainContext&);

// Runs the module's entry, or stands in for it while it is not built (see above). Returns what
// the main menu does next (Rematch when REFERENCE hands a line back). Defined with the module
// table, in the wiring on top of the engine.
MenuStep runModule(ModuleId id, MainContext& context);

// Stands in for a module that is not built, as runModule() does for an empty entry: the
// not-available message naming the module, then the module's input lines passed over. Menus of
// other subsystems use it for their own submenus that are not built yet.
MenuStep moduleNotAvailable(std::string_view name, ModuleInput input);

}  // namespace zyfon
