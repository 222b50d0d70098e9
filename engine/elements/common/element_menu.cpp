/*
 * Helpers that the element menus call while they read a command line. Results travel through the
 * shared Match flags: the readers raise them on a bad word, and these functions test, raise or
 * clear them, which decides what the menu's prompt reports next.
 */
#include "engine/elements/common/element_menu.h"

#include <cstddef>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/numerics/single_precision.h"

namespace zyfon {

bool matchflagged() {
    return isTrue(Match.LMISSING) || isTrue(Match.LERROR);
}

void matchrefuse() {
    Match.LMISSING = kTrue;
    Match.LERROR = kTrue;
}

void elementrefuseline(std::string_view message) {
    luwrite(kErrors, {message});
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
}

// Compares each pair, not just neighbours, since a first and a last corner can merge too. Fewer
// than two points give nullopt.
std::optional<ComplexF> singleprecisionmerge(std::span<const Complex> typed) {
    for (std::size_t i = 0; i < typed.size(); ++i) {
        for (std::size_t j = i + 1; j < typed.size(); ++j) {
            if (lfsinglecoincide(typed[i], typed[j])) return ComplexF(typed[i]);
        }
    }
    return std::nullopt;
}

void elementsingleprecisionline(ComplexF at) {
    const double x = at.real();
    const double y = at.imag();
    luwrite(kErrors,
            {"+++THE ELEMENT'S ENDS OR CORNERS BECOME ONE POINT IN SINGLE PRECISION, IN",
             "   WHICH IT IS KEPT: AT" + format::e13(x) + format::e13(y) + " THE SPACING IS" +
                 format::e13(floatspacing(largestcoordinate({x, y}))) + ";",
             "   SHIFT THE MODEL TO A LOCAL ORIGIN+++"});
}

void elementmenulayer(int& menuLayer) {
    const std::int32_t layer = matchint(2);
    // The flags must be tested before the assignment, or the value of an unreadable word would
    // become the layer.
    if (matchflagged()) return;
    menuLayer = aqchecklayer(layer);
    mnsetlayer(menuLayer);
}

void elementleakup(Logical& upper, std::string_view lead) {
    if (matchhasword(2)) {
        // Without a second word the setting stays and the line merely reports it.
        std::int32_t result = 0;
        upper = lfmatchon(result, 2);
    }
    luwrite(kMessages, {std::string(lead) + (isTrue(upper) ? " UPPER" : " LOWER") +
                        " BOUNDARY OF THE AQUIFER"});
}

void elementleakywarnings(int layer, int layers, Logical upper, bool& warnedTop,
                          bool& warnedBottom) {
    // In a one-layer aquifer both layer tests hold, so `upper` alone decides: the top gives the
    // first warning, the bottom the second.
    if (layer == 1 && isTrue(upper)) {
        if (!warnedTop) {
            luwrite(kErrors, {"+++THE CURRENT LAYER NUMBER IS 1; LEAKY ELEMENTS CAN BE ONLY AT "
                              "THE BOTTOM",
                              "   ELEMENTS WILL BE ENTERED AT THE BOTTOM+++"});
        }
        warnedTop = true;
    } else if (layer == layers && !isTrue(upper)) {
        if (!warnedBottom) {
            luwrite(kErrors, {"+++THE CURRENT LAYER NUMBER IS " + format::integer(layers, 4) +
                                  "; LEAKY ELEMENTS CAN BE ONLY AT THE TOP",
                              "   ELEMENTS WILL BE ENTERED AT THE TOP+++"});
        }
        warnedBottom = true;
    }
}

}  // namespace zyfon
