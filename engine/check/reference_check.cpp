/*
 * Runs the reference menu and writes its two reports to the output stream. Both reports walk the
 * layers from 1 to aqnlayers() and use the layer number directly as an index into the arrays of
 * QvRf, so entry 0 is not read here. The control report asks mnheadsp for the head at each point,
 * while the constants are printed as they are stored.
 */
#include "engine/check/reference_check.h"

#include <cstddef>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"
#include "engine/model/reference.h"

namespace zyfon {
namespace {

MenuStep constants() {
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const float constant = QvRf.constant[static_cast<std::size_t>(layer)];
        luwrite(kOutput, {"LAYER" + fieldI(layer, 4) + "      CONSTANT" + fieldE(constant, 14, 6)});
    }
    return MenuStep::Stay;
}

// A function-local static: the menu is built on the first call, and later visits run the same
// object.
const Menu& referenceCheckMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("REFERENCE CHECK"),
        .entryPath = "check#reference#",
        .header =
            [] {
                luwrite(
                    kMessages,
                    {"\\\\\\  Module=CHECK               Level=2    Routine=REFERENCE CHECK   ///",
                     "<CONTROL><CONSTANTS><RETURN>"});
            },
        .commands = {{"CONT", stay<rfcheckcontrol>}, {"CONS", constants}, {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

// Both flags are cleared before the menu runs, so an error left by an earlier command does not
// carry into it.
void rfcheck() {
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    referenceCheckMenu().run();
}

void rfcheckcontrol() {
    luwrite(kOutput,
            {"REFERENCE CONTROL:", "LAYER       X           Y         CALC.HEAD    MEAS.HEAD"});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        const ComplexF point = QvRf.point[l];
        const float head = mnheadsp(layer, point);
        luwrite(kOutput, {fieldI(layer, 4) + blanks(2) + fieldXY(point) + fieldE(head) +
                          fieldE(QvRf.head[l])});
    }
}

}  // namespace zyfon
