/*
 * Lists stored polygons and their totals through a small command menu. bncheck notes the layer and
 * level for the header, clears the matcher's flags and runs the menu; POLY then settles a range of
 * polygon numbers and passes each one to listPolygon, which reads the nodes from the polygon
 * store. The range and the header values are kept in variables of this file between commands.
 * bnchecksummary uses none of them, so it also works outside the menu.
 */
#include "engine/check/polygon_check.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/model/mainstate.h"
#include "engine/model/polygon_store.h"

namespace zyfon {
namespace {

// The menu object is built once, so its header cannot hold these values itself; it reads them
// here, and bncheck must set both before it runs the menu.
int polygonCheckLayer = 1;
int menuLevel = 2;
// The polygons of the last POLYGON line, kept between commands.
std::int32_t firstPolygon = 0;
std::int32_t lastPolygon = 0;

void listPolygon(int k) {
    // The number of sides serves as the number of nodes, since a closed polygon has as many of one
    // as of the other. Polygons and nodes are both numbered from 1.
    const int nodes = bnnsides(k);
    int length = 0;
    std::string key;
    bngetkey(kMaxPolygonKeyLength, length, key, k);
    luwrite(kOutput, {"POLYGON NUMBER: " + fieldI(k, 6) + " WITH " + fieldI(nodes, 6) +
                      " NODES, KEY " + key});
    for (int j = 1; j <= nodes; ++j) {
        const ComplexF node(bnnode(j, k));
        const PolygonLabel label = bnnodelabel(j, k);
        luwrite(kOutput, {"NODE " + fieldI(j, 6) + " X= " + fieldE(node.real()) +
                          " Y= " + fieldE(node.imag()) + blanks(2) +
                          std::string(label.begin(), label.end())});
        // Degrees in single precision, to the digits the listing shows.
        const auto alpha = static_cast<float>(bnnodeangle(j, k));
        // The store gives radians: an angle of 1.5708 is listed as about 90 degrees.
        const float degrees = alpha * 180.0f / std::numbers::pi_v<float>;
        luwrite(kOutput, {"NODE " + fieldI(j, 6) + " ALPHA " + fieldE(alpha) + " IN DEGREES " +
                          fieldE(degrees)});
    }
}

MenuStep polygonCheckCommand() {
    matchsetint(firstPolygon, 2);
    if (matchhasword(3)) {
        matchsetint(lastPolygon, 3);
    } else {
        // One number means one polygon: POLY 4 lists polygon 4 alone, whatever end number an
        // earlier line left behind.
        lastPolygon = firstPolygon;
    }
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    const int n = bnnpolygons();
    // A range that does not fit is refused whole, not cut down, and only the first failing test is
    // reported. With 5 polygons, 7 to 9 gives the start message, 2 to 9 the end message and 4 to 2
    // the negative range message. With no polygons, any start of 1 or more is refused here.
    if (firstPolygon > n) {
        luwrite(kErrors, {"+++START NUMBER OUT OF RANGE; THERE ARE ONLY ",
                          "   " + fieldI(n, 6) + " POLYGONS+++"});
    } else if (lastPolygon > n) {
        luwrite(kErrors, {"+++END NUMBER OUT OF RANGE, THERE ARE ONLY ",
                          "   " + fieldI(n, 6) + " POLYGONS+++"});
    } else if (firstPolygon > lastPolygon) {
        luwrite(kErrors, {"+++NEGATIVE RANGE; THE SECOND NUMBER MUST BE LARGER THAN THE FIRST+++"});
    } else {
        // Numbers below 1 name no polygon: the listing starts at the first one.
        for (int k = std::max(firstPolygon, 1); k <= lastPolygon; ++k) listPolygon(k);
    }
    return MenuStep::Stay;
}

const Menu& polygonCheckMenu() {
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN POLYGON-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN POLYGON-CHECK+++"},
        .entryPath = "check#poly#",
        .header =
            [] {
                luwrite(kMessages,
                        {"\\\\\\  Module=CHECK; Layer=" + fieldI(polygonCheckLayer, 4) +
                             "  Level= " + fieldI(menuLevel, 4) + " Routine=POLYGGON CHECK   ///",
                         "<SUMMARY><POLYGON>(NR1)[NR2]<HELP><RETURN>"});
            },
        .commands = {{"SUMM", stay<bnchecksummary>},
                     {"POLY", polygonCheckCommand},
                     {"HELP", [] { return showHelp("QvBnChck.hlp"); }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

// Takes the active layer for the header only; the polygons listed do not depend on it. The cleared
// flags keep an error of the calling line out of this menu.
void bncheck(int level) {
    polygonCheckLayer = mngetlayer();
    menuLevel = level;
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    polygonCheckMenu().run();
}

void bnchecksummary() {
    luwrite(kOutput, {"NUMBER OF POLYGONS ENTERED             : " + fieldI(bnnpolygons(), 6)});
    // The pool holds the nodes of all polygons together, so its count is compared with the pool
    // limit below, and the last line gives the separate limit for a single polygon.
    luwrite(kOutput, {"TOTAL NUMBER OF SIDES ENTERED          : " + fieldI(qvbn().poolCount, 6)});
    luwrite(kOutput, {"MAXIMUM NUMBER OF POLYGONS SUPPORTED   : " + fieldI(kMaxPolygons, 6)});
    luwrite(kOutput,
            {"MAXIMUM NUMBER OF SIDES SUPPORTED      : " + fieldI(kMaxPolygonPoolNodes, 6)});
    luwrite(kOutput, {"MAXIMUM NUMBER OF SIDES PER POLYGON    : " + fieldI(kMaxPolygonNodes, 6)});
}

}  // namespace zyfon
