// What the menus reach of windows and tools that register themselves when they are created: the
// solve, grid and plot dialogs' open flags, the add-well tool's options choice, the aquifer
// inhomogeneity settings window and the shortcuts window's re-centring. A menu item whose hook is
// unset is drawn disabled.
#pragma once

#include <functional>

namespace aem {

struct MenuHooks {
    bool* solveDialogOpen = nullptr;
    bool* gridDialogOpen = nullptr;
    bool* plotDialogOpen = nullptr;
    // "Show '+WL' Tool Dialog": the add-well tool opens its options when it becomes current.
    bool* showAddWellToolDialog = nullptr;
    // "Show '+S' Tool Dialog", "Show 'S' Tool Dialog", "Show '+SD' Tool Dialog": the same choice
    // for the curvilinear tools.
    bool* showNewCurviToolDialog = nullptr;
    bool* showMoveCurviToolDialog = nullptr;
    bool* showAddCUToolDialog = nullptr;
    // Opens the "Aquifer Inhomogeneity Settings" window.
    std::function<void()> openAquiferSettings;
    // The shortcuts window centres itself again on its next draw.
    std::function<void()> recentreShortcuts;
};

MenuHooks& GetMenuHooks();

}  // namespace aem
