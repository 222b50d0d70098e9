#include "engine/commands/model_modules.h"

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/main_context.h"
#include "engine/command/match.h"
#include "engine/command/workspace.h"
#include "engine/draw/grid.h"
#include "engine/draw/window.h"
#include "engine/elements/curvilinear/string_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/aquifer_menu.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"
#include "engine/model/superblock.h"
#include "engine/output/map.h"

namespace zyfon {

MenuStep aqmodule(MainContext& context) {
    Workspace& workspace = *context.workspace;
    aqinput(workspace.elimination, kMatrixSide, workspace.work);
    return MenuStep::Stay;
}

MenuStep rfmodule(MainContext&) {
    Logical handBack = kFalse;
    rfinput(handBack);
    return isTrue(handBack) ? MenuStep::Rematch : MenuStep::Stay;
}

MenuStep mnlayermodule(MainContext& context) {
    mnsetlayer(context.layerNumber);
    return MenuStep::Stay;
}

void mnresetall() {
    RESETGUIMODEL();
    mnsetlayer(1);
    // The setter ignores a call while the matcher's error flag is set (a bad ON/OFF word); the
    // reset reads no word, so a flag its caller's line left must not keep the lower boundary. The
    // flag stays for the caller to report.
    const Logical lineError = Match.LERROR;
    Match.LERROR = kFalse;
    mnsetleakboundary(kTrue);
    Match.LERROR = lineError;
    grreset();
    grresetstate();
    mnresetfamilies();
    aqmenureset();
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
    aqmenusetup();
    aqderivebases();
    return MenuStep::Stay;
}

// The store starts with the tolerance's negative default, under which no segment counts as
// straight: the engine takes it up before any string reaches it, whether from the STRING menu,
// which takes it up on entry, or from the window's push, which does not pass that menu.
MenuStep stsetupmodule(MainContext&) {
    stgettol();
    return MenuStep::Stay;
}

}  // namespace zyfon
