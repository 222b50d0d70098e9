/*
 * Prints the given flow held in QvGv, by a menu or by the summary alone, and changes none of it.
 * gvcheck notes the current layer, clears the match flags and runs the menu until RETU. The layer
 * appears only in the menu's header: the tables list all ponds or all layers in use whichever
 * layer is current.
 */
#include "engine/elements/given/given_check.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/check/check_actions.h"
#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/elements/given/given_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

// Kept outside the functions because the menu is built once and its header function captures
// nothing; gvcheck sets it before each run.
int givenCheckLayer = 1;

MenuStep pondsCommand() {
    luwrite(kOutput, {"NUMBER OF PONDS" + fieldI(QvGv.npond, 4),
                      " I        XC" + blanks(11) + " YC        RADIUS    EXTRACTION RATE"});
    // Ponds are numbered from 1, so the printed number is also the array index. Without ponds only
    // the headings appear.
    for (int p = 1; p <= QvGv.npond; ++p) {
        const auto i = static_cast<std::size_t>(p);
        luwrite(kOutput, {fieldI(p, 3) + fieldXY(QvGv.pondcentre[i]) + fieldE(QvGv.pondradius[i]) +
                          fieldE(QvGv.pondrate[i])});
    }
    return MenuStep::Stay;
}

MenuStep uniformCommand() {
    luwrite(kOutput, {"LAYER         Q0         ANGLE"});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = static_cast<std::size_t>(layer);
        // The uniform-flow angle is printed as stored, in degrees, unlike the rain's angle, which
        // needs converting.
        luwrite(kOutput, {fieldI(layer, 3) + blanks(3) + fieldE(QvGv.unirate[l]) +
                          fieldE(QvGv.uniangle[l])});
    }
    return MenuStep::Stay;
}

MenuStep rainCommand() {
    // The record keeps the squares of the semi-axes, so a stored 9 prints as 3. The angle is kept
    // in radians for the cosine and sine, and a quarter turn prints as 90.
    const float a = std::sqrt(QvGv.rainasq);
    const float b = std::sqrt(QvGv.rainbsq);
    const float angle = QvGv.rainangle / QvGvRecord::kDegree;
    luwrite(kOutput,
            {"INFILTRATION" + fieldE(QvGv.rainrate) + "    XC,YC" + fieldXY(QvGv.raincentre),
             " A,B,ANG" + fieldE(a) + fieldE(b) + fieldE(angle)});
    return MenuStep::Stay;
}

const Menu& givenCheckMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("GIVEN CHECK"),
        .entryPath = "check#given#",
        .header =
            [] {
                luwrite(kMessages, {"\\\\\\  Module=CHECK; Layer=" + fieldI(givenCheckLayer, 4) +
                                        "   Level=2    Routine=GIVEN CHECK'       ///",
                                    "<SUMMARY><UNIFLO><RAIN><POND><RETURN>"});
            },
        .commands = {{"SUMM", stay<gvchecksummary>},
                     {"POND", pondsCommand},
                     {"UNIF", uniformCommand},
                     {"RAIN", rainCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void gvcheck() {
    givenCheckLayer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    givenCheckMenu().run();
}

void gvchecksummary() {
    luwrite(kOutput, {"GIVEN SUMMARY"});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        // The test is for exactly zero, so a negative rate also counts as added.
        const bool added = QvGv.unirate[static_cast<std::size_t>(layer)] != 0.0f;
        luwrite(kOutput, {"UNIFORM FLOW ADDED IN AQUIFER  " + fieldI(layer, 4) +
                          (added ? "      : YES" : "      :  NO")});
    }
    luwrite(kOutput, {QvGv.rainrate != 0.0f ? "RAINFALL ADDED                             : YES"
                                            : "RAINFALL ADDED                           :  NO"});
    luwrite(kOutput,
            {"TOTAL NUMBER OF CIRCULAR PONDS           : " + fieldI(QvGv.npond, 3),
             "MAXIMUM NUMBER OF CIRCULAR PONDS         : " + fieldI(QvGvRecord::kMaxPonds, 3)});
}

}  // namespace zyfon
