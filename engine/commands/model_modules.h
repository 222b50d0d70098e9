// The aquifer model's entries in the main menu's module table, and the strings' set-up step.
#pragma once

#include "engine/command/menu.h"

namespace zyfon {

struct MainContext;

// The whole-model reset (RESE): the front end's model, layer 1 and the upper leakage boundary,
// the plot window's grid and base map, then every family's reset hook.
void mnresetall();

MenuStep aqmodule(MainContext& context);       // AQUI: the AQUIFER menu
MenuStep rfmodule(MainContext& context);       // REFE: the REFERENCE menu (may hand a line back)
MenuStep mnlayermodule(MainContext& context);  // LAYE: the last layer number made active
MenuStep mnresetmodule(MainContext& context);  // RESE: the whole-model reset
MenuStep sbmodule(MainContext& context);       // SUPE: the SUPERBLOCK menu
MenuStep sbboxesmodule(MainContext& context);  // BOXS: rebuild the superblock series
MenuStep aqsetupmodule(MainContext& context);  // set-up pass: the lower layers' bases
MenuStep stsetupmodule(MainContext& context);  // set-up pass: the string tolerance taken up

}  // namespace zyfon
