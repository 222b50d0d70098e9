// What the menus reach of windows and tools that register themselves when they are created: the
// solve, grid and plot dialogs' open flags, the aquifer inhomogeneity settings window (the
// aquifers' Settings item and the Testing menu open it) and the shortcuts window's re-centring. A
// menu item whose hook is unset is drawn disabled.
#pragma once

#include <functional>

namespace aem {

struct MenuHooks {
    bool* solveDialogOpen = nullptr;
    bool* gridDialogOpen = nullptr;
    bool* plotDialogOpen = nullptr;
    // Opens the "Aquifer Inhomogeneity Settings" window.
    std::function<void()> openAquiferSettings;
    // The shortcuts window centres itself again on its next draw.
    std::function<void()> recentreShortcuts;
};

MenuHooks& GetMenuHooks();

}  // namespace aem
