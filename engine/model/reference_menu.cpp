#include <cstdint>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"
#include "engine/model/reference.h"

namespace zyfon {
namespace {

// The layer the next point line goes to; set to the active layer at every entry.
int referenceMenuLayer = 1;
// A line that is no REFERENCE command left the menu for the main menu.
bool handedBack = false;

MenuStep referenceLayerCommand() {
    // A word that is no number would read as layer 0: the menu layer stays as it is.
    std::int32_t layer = referenceMenuLayer;
    matchsetint(layer, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    referenceMenuLayer = aqchecklayer(layer);
    mnsetlayer(referenceMenuLayer);
    return MenuStep::Stay;
}

// A point line: x y head for the menu layer, which then moves on to the next layer.
MenuStep pointLine() {
    const ComplexF point = matchpoint(1);
    const float head = matchreal(3);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (!BoundsCheck().point(point).value(kHeadBound, head).passed()) return MenuStep::Stay;
    if (referenceMenuLayer > aqnlayers()) referenceMenuLayer = aqchecklayer(referenceMenuLayer);
    const auto l = static_cast<std::size_t>(referenceMenuLayer);
    QvRf.point[l] = point;
    QvRf.head[l] = head;
    QvRf.constant[l] = 0.0f;
    QvRf.set[l] = kTrue;
    QvRf.sync = kTrue;
    if (referenceMenuLayer < kMaxLayers) ++referenceMenuLayer;
    referenceMenuLayer = aqchecklayeronly(referenceMenuLayer);
    somodelchanged();
    mnmodeledited();
    return MenuStep::Stay;
}

const Menu& referenceMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("REFERENCE"),
        .entryPath = "reference#",
        .header =
            [] {
                luwrite(kMessages, {"\\\\\\  Module=REFERENCE;      Layer=  " +
                                        format::integer(referenceMenuLayer, 4) +
                                        "  Level=1    Routine=INPUT        ///",
                                    "(XREF,YREF,HEADREF)<HELP><LAYER>(I)"});
            },
        .dataLine = pointLine,
        .noMatch =
            [] {
                Match.LERROR = kFalse;
                handedBack = true;
                return MenuStep::Leave;
            },
        .commands = {{"LAYE", referenceLayerCommand}, {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void rfinput(Logical& handBack) {
    handedBack = false;
    referenceMenuLayer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    referenceMenu().run();
    handBack = toLogical(handedBack);
}

}  // namespace zyfon
