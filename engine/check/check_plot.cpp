#include "engine/check/check_plot.h"

#include "engine/command/modules.h"

namespace zyfon {

// FIXME(output): open the plot (DRAWIN), draw with the family's draw hook, read the go-ahead
// line and reset the pens (dwresetpens), or start a page (dwnewpage), once the plot layer
// exists. Until then these commands answer as the main menu's LAYOUT and PAGE do, and the
// go-ahead line a drawing would wait for is passed over.
MenuStep checklayout(FamilyId, int, bool anyElement) {
    if (!anyElement) return checkpage();
    return moduleNotAvailable("LAYOUT", ModuleInput::OneLine);
}

MenuStep checkpage() {
    return moduleNotAvailable("PAGE", ModuleInput::None);
}

}  // namespace zyfon
