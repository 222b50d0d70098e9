/*
 * Adapts the modules' entry routines to the form the main menu calls: a function that takes the
 * MainContext, runs its module and returns the MenuStep the menu acts on. Only rfmodule can answer
 * Rematch; the others return Stay.
 */
#include "engine/model/model_modules.h"

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/mainmenu.h"
#include "engine/command/workspace.h"
#include "engine/model/aquifer.h"
#include "engine/model/aquifer_menu.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"
#include "engine/model/superblock.h"
#include "engine/output/window.h"

namespace zyfon {

MenuStep aqmodule(MainContext& context) {
    Workspace& workspace = *context.workspace;
    aqinput(workspace.elimination, kMatrixSide, workspace.work);
    return MenuStep::Stay;
}

MenuStep rfmodule(MainContext&) {
    // Starts false, so Rematch is returned only when rfinput sets it.
    Logical handBack = kFalse;
    rfinput(handBack);
    return isTrue(handBack) ? MenuStep::Rematch : MenuStep::Stay;
}

MenuStep mnlayermodule(MainContext& context) {
    mnsetlayer(context.layerNumber);
    return MenuStep::Stay;
}

MenuStep mnresetmodule(MainContext&) {
    mnresetall();
    grsetwindow();
    return MenuStep::Stay;
}

MenuStep sbmodule(MainContext&) {
    sbinput();
    return MenuStep::Stay;
}

MenuStep sbboxesmodule(MainContext&) {
    // The test comes before BEGINGUICALCULATION, so a refused command never opens a calculation
    // that ENDGUICALCULATION would have to close.
    if (!isTrue(lfsbactive())) {
        luwrite(kErrors,
                {"+++YOU MUST ENTER THE BOX PARAMETERS PRIOR TO ENTERING THIS COMMAND+++"});
        return MenuStep::Stay;
    }
    BEGINGUICALCULATION();
    sbboxing();
    ENDGUICALCULATION();
    return MenuStep::Stay;
}

MenuStep aqsetupmodule(MainContext&) {
    aqderivebases();
    return MenuStep::Stay;
}

}  // namespace zyfon
