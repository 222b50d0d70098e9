/*
 * Keeps the single set of menu hooks, built on first use.
 */
#include "gui/tools/menu_hooks.h"

namespace aem {

MenuHooks& GetMenuHooks() {
    static MenuHooks hooks;
    return hooks;
}

}  // namespace aem
