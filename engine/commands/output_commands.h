// The main-menu commands of the plot, grid and grid-file modules, as entries of the module table
// (engine/command/modules.cpp). Each runs on the grid view of the engine's work storage with its
// side 1769.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

MenuStep grgridcommand(MainContext& context);      // GRID
MenuStep grplotcommand(MainContext& context);      // PLOT: levels, display, contours, pens
MenuStep grwindowcommand(MainContext& context);    // WIND
MenuStep grviewportcommand(MainContext& context);  // VIEW
MenuStep grtitlecommand(MainContext& context);     // TITL: store or show the title
MenuStep grlayoutcommand(MainContext& context);    // LAYO: base map and layouts, then a line
MenuStep dwpagecommand(MainContext& context);      // PAGE
MenuStep fiplotcommand(MainContext& context);      // FIPL
MenuStep mapcommand(MainContext& context);         // MAP
MenuStep drawsetcommand(MainContext& context);     // PSET
MenuStep grfitcommand(MainContext& context);       // FITW [ON|OFF]
MenuStep grsetupcommand(MainContext& context);     // set-up pass: title and grid quantity
MenuStep fiplotstopcommand(MainContext& context);  // STOP, DUMP: end a plot recording
MenuStep iosavecommand(MainContext& context);      // SAVE
MenuStep ioreadcommand(MainContext& context);      // READ

}  // namespace zyfon
