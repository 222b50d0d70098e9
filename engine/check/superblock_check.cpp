/*
 * Answers questions about the superblock boxes from a menu whose layer, box range and point are
 * kept in file-level variables. RANGE stores a range that CENTERS lists later, while BOX looks up
 * the box of a point at once. On entry sbcheck takes the layer afresh from mngetlayer and clears
 * the range's notice, but leaves the range and the point as the last visit left them; sbcheckreset
 * puts those two back.
 */
#include "engine/check/superblock_check.h"

#include <cstddef>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"
#include "engine/model/superblock.h"

namespace zyfon {
namespace {

// Set again by sbcheck at each entry, so a choice made with LAYER lasts for one visit. The header
// shows it; the box reports do not depend on it.
int superblockCheckLayer = 1;
// Boxes of the range; kept for the whole run, so CENT works at once on a later visit.
constexpr CheckRange kStartRange{.kind = 1, .first = 1, .last = 1, .set = false, .notice = {}};
CheckRange boxRange = kStartRange;
ComplexF boxPoint;

// Boxes and the outside pseudo-box.
int boxCount() {
    return sboutside();
}

// Without a second number the range is a single box: a start of 7 alone gives 7 to 7. The error
// flag is tested after both reads and before assign, so a refused number leaves the earlier range
// in place.
MenuStep rangeCommand() {
    const std::int32_t start = matchint(2);
    const std::int32_t end = matchhasword(3) ? matchint(3) : start;
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    boxRange.assign(1, start, end, boxCount(), " BLOCKS");
    return MenuStep::Stay;
}

MenuStep centresCommand() {
    if (!boxRange.listable()) return MenuStep::Stay;
    // The end is worked out at listing time from the present box count, because the range outlives
    // the visit and the count may have changed since RANGE was given.
    const int last = boxRange.listEnd(boxCount());
    for (int box = boxRange.first; box <= last; ++box) {
        luwrite(kOutput, {"BOX NUMBER: " + fieldI(box, 4) + " CENTER COORDINATES: " +
                          fieldXY(QvSb.centre[static_cast<std::size_t>(box)])});
    }
    return MenuStep::Stay;
}

MenuStep boxCommand() {
    matchsetpoint(boxPoint, 2);
    const int box = sbfindbox(boxPoint);
    luwrite(kOutput, {"X= " + fieldE(boxPoint.real()) + " Y= " + fieldE(boxPoint.imag()) +
                      " BOX NUMBER= " + fieldI(box, 6)});
    return MenuStep::Stay;
}

MenuStep superblockLayerCommand() {
    matchsetint(superblockCheckLayer, 2);
    // The layer goes through aqchecklayer only when the read raised no error, and the result of
    // that call, not the number typed, is what is kept.
    if (!isTrue(Match.LERROR)) superblockCheckLayer = aqchecklayer(superblockCheckLayer);
    return MenuStep::Stay;
}

// The header goes to the OUTPUT stream, so it shows also while the front end feeds a path.
void superblockCheckHeader() {
    // The range's notice is reported ahead of the menu lines. Since sbcheck clears it before the
    // menu runs, one left from an earlier visit is not shown.
    boxRange.notice.report();
    luwrite(kOutput, {"\\\\\\  Module=CHECK; Layer=" + fieldI(superblockCheckLayer, 4) +
                          " Level=2 Routine=SUPERBLOCK-CHECK       ///",
                      "<SUMMARY><RANGE>(START BOX NR)[END BOX NR]<CENTERS><BOX>(X,Y)<LAYER>(N)",
                      "<AQUIFER><RETURN>"});
}

const Menu& superblockCheckMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN SUPERBLOCK-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN SUPERBLOCK-CHECK+++"},
        .keepsParentPath = true,
        .header = superblockCheckHeader,
        .commands = {{"SUMM", stay<sbcheckboxes>},
                     {"RANG", rangeCommand},
                     {"CENT", centresCommand},
                     {"BOX", boxCommand},
                     {"AQUI", [] { return MenuStep::Stay; }},
                     {"LAYE", superblockLayerCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void sbcheck() {
    superblockCheckLayer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    boxRange.notice.clear();
    superblockCheckMenu().run();
}

// The total is taken from boxCount() rather than from nx times ny, because it also counts the
// pseudo-box outside the window.
void sbcheckboxes() {
    luwrite(kOutput, {"BOX COORDINATES; LOWER LEFT CORNER : ",
                      "X= " + fieldE(QvSb.x1) + " Y= " + fieldE(QvSb.y1),
                      "UPPER RIGHT CORNER :", "X= " + fieldE(QvSb.x2) + " Y= " + fieldE(QvSb.y2),
                      "NUMBER OF BOXES IN X-DIRECTION                = " + fieldI(QvSb.nx, 8),
                      "NUMBER OF BOXES IN Y-DIRECTION                = " + fieldI(QvSb.ny, 8),
                      "TOTAL NUMBER OF BOXES (INCLUDING INFINITY BOX)= " + fieldI(boxCount(), 8),
                      "BOX WIDTH                                     = " + fieldE(QvSb.w)});
    luwrite(kOutput, {"TOLERANCE                                     = " + fieldE(QvSb.tolerance)});
}

// The layer needs no reset here, since sbcheck sets it at each entry.
void sbcheckreset() {
    boxRange = kStartRange;
    boxPoint = {};
}

}  // namespace zyfon
