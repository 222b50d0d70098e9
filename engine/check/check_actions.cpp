/*
 * Opens the plot before drawing and resets the pens only after the go-ahead line has been read.
 */
#include "engine/check/check_actions.h"

#include "engine/command/linegate.h"
#include "engine/command/reader_sites.h"
#include "engine/draw/drawset.h"
#include "engine/draw/pens.h"

namespace zyfon {

MenuStep checklayout(FamilyId id, int layer, bool anyElement) {
    if (!anyElement) return checkpage();
    DRAWIN();
    const FamilyEntry* entry = family(id);
    // An unknown family or one without a draw hook draws nothing, yet the line is still read.
    if (entry != nullptr && entry->model.draw.present()) entry->model.draw(layer);
    lureadline(kSiteCheckLayoutGoAhead);
    dwresetpens();
    return MenuStep::Stay;
}

MenuStep checkpage() {
    dwnewpage();
    return MenuStep::Stay;
}

}  // namespace zyfon
