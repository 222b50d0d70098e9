/*
 * Steers each call of the front end into set-up or the main menu, and ends or clears what outlives
 * a call. The storage reaches the modules through the shared context, not as arguments.
 */
#include "engine/commands/entry.h"

#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/progress.h"
#include "engine/command/switch.h"
#include "engine/command/unitio.h"
#include "engine/commands/mainmenu.h"
#include "engine/draw/fiplot.h"
#include "engine/model/density_menu.h"
#include "engine/trace/trace_module.h"

namespace zyfon {

void mnmainloop(Workspace& workspace, std::int32_t mode) {
    // Stored on each call, before the mode is looked at, because mnmainreset clears the context
    // and this pointer with it.
    mainContext().workspace = &workspace;
    if (mode == 1) {
        mnsetupmain();
        return;
    }
    if (mode == 2) {
        FITGUIWINDOW();
        lucallfile("Initaem.dat");
    }
    mnrunmainmenu();
}

void guisetup(std::int32_t mode) {
    mnmainloop(mnworkspace(), mode);
}

void guiend() {
    fiplotstop();
    trfinishfiles();
    vqfinishtrace();
    luremovetemporaries();
}

std::int32_t mnmaxequations() {
    return kMatrixSide;
}

void mnresumenone() {}

void resetCommandLanguage() {
    unitio::closeAll();
    Match = MatchRecord{};
    LuSys = LuSysRecord{};
    luswitchreset();
    lulinegatereset();
    luprogressreset();
    mnmainreset();
}

}  // namespace zyfon
