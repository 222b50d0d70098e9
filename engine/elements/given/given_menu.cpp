/*
 * Reads the given-flow commands and writes their values into the shared record QvGv: uniform flow
 * for the menu's layer, one rain, and a list of circular ponds. gvinput sets the layer, clears the
 * parser flags and runs the menu, whose table sends each command word to its handler. A handler
 * reads its words first, then tests the flags and the bounds, and stores only when both pass, so a
 * refused command leaves QvGv as it was. After storing it calls mnmodeledited, because the model
 * has changed.
 */
#include "engine/elements/given/given_menu.h"

#include <complex>
#include <optional>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/elements/common/element_menu.h"
#include "engine/elements/given/given_record.h"
#include "engine/model/aquifer.h"
#include "engine/model/input_bounds.h"
#include "engine/model/mainstate.h"

namespace zyfon {

namespace {

int givenMenuLayer = 1;  // the menu layer

void givenMainHeader() {
    luwrite(kMessages,
            {"\\\\\\  Module=GIVEN; Layer=" + format::integer(givenMenuLayer, 4) +
                 "   Level=1    Routine=INPUT             ///",
             "<LAYER><UNIFLOW>(Q0)[ANG]<RAIN>(N,XC,YC,A,B)[ANG]<HELP><POND><RESET>", "<RETURN>"});
}

// An angle in degrees from word n, 0 when the word is absent.
float angleWord(int n) {
    return matchhasword(n) ? matchreal(n) : 0.0f;
}

// Sets the flow of the menu's layer only; a second UNIF for the same layer replaces the first.
MenuStep uniform() {
    const float rate = matchreal(2);
    const float angle = angleWord(3);
    if (matchflagged()) return MenuStep::Stay;
    if (!BoundsCheck().value(kRateBound, rate).passed()) return MenuStep::Stay;
    QvGv.unirate[givenMenuLayer] = rate;
    QvGv.uniangle[givenMenuLayer] = angle;
    // The angle is kept twice, in degrees in uniangle and here as a unit direction, so both must
    // change together. ANG 90 gives about -i.
    QvGv.unidir[givenMenuLayer] = std::exp(ComplexF(0.0f, -angle * QvGvRecord::kDegree));
    mnmodeledited();
    return MenuStep::Stay;
}

// RAIN N XC YC A B [ANG]; an ellipse with A = B = 0 has no shape and is refused.
MenuStep rain() {
    const float rate = matchreal(2);
    const ComplexF centre = matchpoint(3);
    // The centre takes words 3 and 4, so A starts at word 5.
    const float a = matchreal(5);
    const float b = matchreal(6);
    const float angle = angleWord(7);
    if (matchflagged()) return MenuStep::Stay;
    if (a * a + b * b == 0.0f) {
        matchrefuse();
        return MenuStep::Stay;
    }
    if (!BoundsCheck()
             .value(kRateBound, rate)
             .point(centre)
             .value(kLengthBound, a)
             .value(kLengthBound, b)
             .passed()) {
        return MenuStep::Stay;
    }
    QvGv.rainrate = rate;
    QvGv.raincentre = centre;
    QvGv.rainasq = a * a;
    QvGv.rainbsq = b * b;
    // Unlike uniangle this angle is stored in radians: ANG 30 is kept as about 0.5236.
    QvGv.rainangle = angle * QvGvRecord::kDegree;
    mnmodeledited();
    return MenuStep::Stay;
}

// One pond line: XC YC RAD RATE. A refused line leaves the flags set for the GIVEN prompt, as
// the parser set them (a radius not above 0, which no flag marks, as a missing value). A pond
// has an extent: a negative radius would turn it into a point sink.
void gvpondinput() {
    const ComplexF centre = matchpoint(1);
    const float radius = matchreal(3);
    const float rate = matchreal(4);
    // The negated comparison also refuses a NaN radius, which a test for radius <= 0 would let
    // through.
    if (matchflagged() || !(radius > 0.0f)) {
        luwrite(kErrors, {"+++ILLEGAL OR MISSING PARAMETERS IN POND+++"});
        // Flags the parser has already set stay as they are; only a bad radius needs one set here.
        if (!matchflagged()) matchrefuse();
        return;
    }
    if (!BoundsCheck().point(centre).value(kRadiusBound, radius).value(kRateBound, rate).passed()) {
        return;
    }
    // Tested before the count moves: with 20 ponds stored, npond stays 20 and nothing is written
    // beyond the last entry.
    if (QvGv.npond >= QvGvRecord::kMaxPonds) {
        luwrite(kErrors, {"+++MAX. NUMBER OF PONDS, " + format::integer(QvGvRecord::kMaxPonds, 4) +
                          " EXCEEDED+++"});
        return;
    }
    // Ponds are numbered from 1, so the count is raised first and then serves as the index: the
    // first pond goes to entry 1.
    const int p = ++QvGv.npond;
    QvGv.pondcentre[p] = centre;
    QvGv.pondradius[p] = radius;
    QvGv.pondrate[p] = rate;
    mnmodeledited();
}

MenuStep ponds() {
    return dataLineLoop(
        [] {
            luwrite(kMessages,
                    {"\\\\\\  Module=GIVEN               Level=1    Routine=GIVEN POND        ///",
                     "(XC,YC,RAD,EXTRACTION RATE)"});
            lureadcommand(kSitePondLines);
            matchsplit();
        },
        []() -> LoopEnd {
            // An empty line is passed over here, as gvpondinput would refuse it for its missing
            // words.
            if (isTrue(Match.LEMPTY)) return std::nullopt;
            gvpondinput();
            if (isTrue(Match.LERROR)) return MenuStep::Stay;
            return std::nullopt;
        });
}

const Menu& givenMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("GIVEN"),
        .entryPath = "given#",
        .header = givenMainHeader,
        .commands = {{"POND", ponds},
                     {"UNIF", uniform},
                     {"RAIN", rain},
                     {"HELP", [] { return showHelp("QvGvIn.hlp"); }},
                     {"LAYE",
                      [] {
                          elementmenulayer(givenMenuLayer);
                          return MenuStep::Stay;
                      }},
                     {"RETU", leaveMenu},
                     {"RESE",
                      [] {
                          if (isTrue(lfmatchyes(kSiteGivenReset))) gvreset();
                          return MenuStep::Stay;
                      }}},
    });
    return menu;
}

}  // namespace

MenuStep gvinput(MainContext&) {
    // Each entry starts again from the model's layer, whatever LAYER chose on the last visit.
    givenMenuLayer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    givenMenu().run();
    return MenuStep::Stay;
}

}  // namespace zyfon
