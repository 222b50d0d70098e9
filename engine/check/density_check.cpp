/*
 * Runs the VARDENS command menu: vqcheck takes over the active layer, clears the matcher's flags
 * and hands control to the menu, whose commands read their words, evaluate and write their lines.
 * The commands share vqCk, which outlives the menu, so a point or a range from one command can
 * serve the next. CONT walks data points by their position in the check layer, while POTH, HTPO
 * and SDIS find the layer from the 3-D point itself. Bad or missing words are reported through the
 * flags in Match.
 */
#include "engine/check/density_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/model/aquifer.h"
#include "engine/model/density_crossing.h"
#include "engine/model/density_queries.h"
#include "engine/model/density_record.h"
#include "engine/model/dispatchers.h"
#include "engine/model/mainstate.h"

namespace zyfon {
namespace {

// What the menu keeps for the whole run.
struct VqCheckState {
    int layer = 1;
    std::int32_t first = 1;
    std::int32_t last = 1;
    // While this is false, CONT covers the whole layer and overwrites first and last itself.
    bool rangeSet = false;
    double x = 0.0, y = 0.0, z = 0.0;  // the 3-D point of CONT, POTH, HTPO and SDIS
    double given = 0.0;                // the potential or head of POTH and HTPO
    std::array<float, 10> jump{};      // the ten values of SJUM
};
VqCheckState vqCk;

// Raises both flags by hand, because vqreadwords clears LERROR as it goes and the menu must still
// learn that the line was incomplete.
void vqrefuse() {
    Match.LMISSING = kTrue;
    Match.LERROR = kTrue;
}

// Words first..first + values.size() - 1 as doubles: a missing word keeps its value (reported at
// the prompt, the command goes on); a word that does not convert changes nothing. False then.
template <std::size_t N>
bool vqreadwords(int first, std::array<double*, N> values) {
    std::array<double, N> read{};
    bool missing = false;
    for (std::size_t i = 0; i < N; ++i) {
        const auto word = static_cast<std::int32_t>(first + static_cast<int>(i));
        if (!matchhasword(word)) {
            missing = true;
            read[i] = *values[i];
            continue;
        }
        // Cleared so that the test below sees the conversion of this word alone. A missing word is
        // therefore remembered in a local and flagged after the loop; a flag raised inside it
        // would be wiped by the next word.
        Match.LERROR = kFalse;
        read[i] = matchdouble(word);
        if (isTrue(Match.LERROR)) {
            vqrefuse();
            return false;
        }
    }
    // Stored only after every word present has converted, so a bad third word cannot leave a new x
    // beside an old z. With just 10 and 20 on a POTH line, x and y become 10 and 20, z and the
    // given potential keep their values, the flags go up and the command still computes.
    for (std::size_t i = 0; i < N; ++i) *values[i] = read[i];
    if (missing) vqrefuse();
    return true;
}

// The layer of the 3-D point, or 0 after the message when the point lies in no layer or in one
// the value cannot come from.
int vqpointlayer(LayerValue value) {
    // The search takes single precision while the evaluations use the doubles, so a point within
    // rounding distance of a boundary may be placed on either side of it.
    const int layer = aqfindlayer(static_cast<float>(vqCk.x), static_cast<float>(vqCk.y),
                                  static_cast<float>(vqCk.z));
    if (layer <= 0) {
        luwrite(kErrors, {"+++POINT IS NOT INSIDE A LAYER+++"});
        return 0;
    }
    return isTrue(lfmnlayerevaluable(layer, value)) ? layer : 0;
}

std::string vqpointline(const std::string& label, int layer) {
    return label + fieldI(layer, 4) + blanks(2) + fieldD(vqCk.x) + fieldD(vqCk.y) + fieldD(vqCk.z);
}

MenuStep vqsummary() {
    const int active = vqnactiveall();
    // Stored points that are no longer active still use up room: with 10 stored and 8 active, the
    // maximum printed is kVqMaxPoints less 2.
    luwrite(kOutput, {"TOTAL   NUMBER OF DATA POINTS                : " + fieldI(active, 6),
                      "MAXIMUM NUMBER OF DATA POINTS                : " +
                          fieldI(kVqMaxPoints - (QvVq.npoints - active), 6)});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const auto l = vqindex(layer);
        luwrite(kOutput,
                {"LAYER NUMBER                             : " + blanks(3) + fieldI(layer, 3),
                 "SCALE FACTOR OF HORIZONTAL COORDINATES   : " + blanks(3) +
                     fieldE(static_cast<float>(QvVq.hscale[l])),
                 "DELTA                                    : " + blanks(3) +
                     fieldE(static_cast<float>(QvVq.delta[l])),
                 "NUMBER OF DATA POINTS                    : " + fieldI(vqnactivelayer(layer), 6)});
    }
    return MenuStep::Stay;
}

MenuStep vqchecklayer() {
    const std::int32_t layer = matchint(2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // The number aqchecklayer returns, not the word typed, is kept here and made the active layer,
    // so the choice outlasts this menu. A range set earlier stays in force; CONT cuts its end to
    // the new layer's count.
    vqCk.layer = aqchecklayer(layer);
    mnsetlayer(vqCk.layer);
    return MenuStep::Stay;
}

MenuStep vqrange() {
    std::int32_t first = matchint(2);
    const std::int32_t last = matchint(3);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    // The listing knows positions from 1 on.
    if (first < 1) first = 1;
    const int n = QvVq.count[vqindex(vqCk.layer)];
    vqCk.first = first;
    vqCk.last = last;
    // An address beyond the list is reported and then pulled back to the last point. With 5
    // points, the range 8 to 12 gives both messages and becomes 5 to 5.
    if (first > n) {
        luwrite(kErrors, {"+++STARTING ADDRESS (=" + fieldI(first, 4) +
                          ") OUT OF RANGE; THERE ARE " + fieldI(n, 4) + " MEASUREMENTS+++"});
        vqCk.first = n;
        // The first address is at least 1 here, so an empty layer always arrives at this test.
        // Dropping the range makes the next CONT start from the whole layer again.
        if (n == 0) {
            vqCk.rangeSet = false;
            return MenuStep::Stay;
        }
    }
    if (last > n) {
        luwrite(kErrors, {"+++END ADDRESS (=" + fieldI(last, 4) + " OUT OF RANGE; THERE ARE " +
                          fieldI(n, 4) + " MEASUREMENTS+++"});
        vqCk.last = n;
    }
    vqCk.rangeSet = true;
    return MenuStep::Stay;
}

MenuStep vqcontrol() {
    const auto l = vqindex(vqCk.layer);
    const int n = QvVq.count[l];
    if (!vqCk.rangeSet) {
        if (n == 0) {
            luwrite(kErrors,
                    {"+++THERE ARE NO MEASUREMENTS IN LAYER " + fieldI(vqCk.layer, 4) + " +++"});
            return MenuStep::Stay;
        }
        // The range flag stays false, so the next CONT works out the full range afresh, for
        // whichever layer is then chosen.
        vqCk.first = 1;
        vqCk.last = n;
    }
    luwrite(kOutput, {"VARDENS-CONTROL:",
                      std::string("     X            Y            Z           DENSITY  ") +
                          "MEASURED DENS."});
    // The count is applied again because the range may have been set for another layer or a longer
    // list. Positions start at 1; vqpoint turns a position in the layer into a point number, and
    // vqindex turns that into the array index.
    for (int i = vqCk.first; i <= std::min(vqCk.last, n); ++i) {
        const auto p = vqindex(vqpoint(vqCk.layer, i));
        if (isTrue(QvVq.lost[p])) continue;
        // The shared 3-D point is overwritten on purpose of the evaluation below, so after CONT a
        // POTH, HTPO or SDIS with missing coordinates uses the last point listed.
        vqCk.x = QvVq.x[p];
        vqCk.y = QvVq.y[p];
        vqCk.z = QvVq.z[p];
        const double density = vqdensity(vqCk.layer, vqCk.x, vqCk.y, vqCk.z);
        luwrite(kOutput, {fieldD(vqCk.x) + fieldD(vqCk.y) + fieldD(vqCk.z) + fieldD(density) +
                          fieldD(QvVq.density[p])});
    }
    return MenuStep::Stay;
}

// POTH (potential given) and HTPO (head given).
MenuStep vqconvert(bool potentialGiven) {
    if (!vqreadwords<4>(2, {&vqCk.x, &vqCk.y, &vqCk.z, &vqCk.given})) return MenuStep::Stay;
    // A conversion with the layer's properties and densities: no solution needed.
    const int layer = vqpointlayer(LayerValue::kData);
    if (layer <= 0) return MenuStep::Stay;
    double k = 0.0, thickness = 0.0, base = 0.0, porosity = 0.0;
    aqproperties(layer, Complex(vqCk.x, vqCk.y), k, thickness, base, porosity);
    // Both start from the given value and one is replaced below, so the output line has the same
    // order, head then potential, for either command.
    double head = vqCk.given;
    double potential = vqCk.given;
    if (potentialGiven) {
        head = vqheadfromphi(layer, vqCk.x, vqCk.y, vqCk.z, potential, k, thickness, base);
    } else {
        potential = vqphifromhead(layer, vqCk.x, vqCk.y, vqCk.z, head, k, thickness, base);
    }
    luwrite(kOutput, {vqpointline("LAYER, X,Y,Z        : ", layer),
                      "HEAD    , POTENTIAL : " + blanks(6) + fieldD(head) + fieldD(potential)});
    return MenuStep::Stay;
}

MenuStep vqsdischarge() {
    if (!vqreadwords<3>(2, {&vqCk.x, &vqCk.y, &vqCk.z})) return MenuStep::Stay;
    // The discharge needs the solved field, so the layer is tested for results here, where the
    // conversions ask for its data alone.
    const int layer = vqpointlayer(LayerValue::kResult);
    if (layer <= 0) return MenuStep::Stay;
    double qx = 0.0, qy = 0.0, qz = 0.0;
    vqdischarge3d(layer, vqCk.x, vqCk.y, vqCk.z, qx, qy, qz);
    luwrite(kOutput, {vqpointline("LAYER, X ,Y ,Z      : ", layer),
                      "       QX,QY,QZ     : " + blanks(4) + fieldD(qx) + fieldD(qy) + fieldD(qz)});
    return MenuStep::Stay;
}

MenuStep vqjump() {
    std::array<float, 10> v{};
    // Words 2 to 11 fill v in order, and one test after the loop covers them all. A failed line
    // leaves the stored values as they were.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = matchreal(static_cast<std::int32_t>(i) + 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    vqCk.jump = v;
    const float x = v[0], y = v[1], zIn = v[2], angle = v[3];
    const float kappaIn = v[4], baseIn = v[5], topIn = v[6];
    const float kappaOut = v[7], baseOut = v[8], topOut = v[9];
    // The angle is typed in degrees: 90 becomes about 1.5708, which gives a cosine near 0 and a
    // sine near 1 for the direction passed on.
    const float radians = angle * 3.14159265f / 180.0f;
    float zOut = zIn;
    Logical turned = kFalse;
    Logical lost = kFalse;
    // The line gives base and top elevations, but the call takes thicknesses: a base of 5 and a
    // top of 20 are passed as 5 and 15.
    vqstreamlinejump(vqCk.layer, x, y, zIn, zOut, std::cos(radians), std::sin(radians), baseIn,
                     baseOut, topIn - baseIn, topOut - baseOut, kappaIn, kappaOut, turned, lost);
    if (isTrue(turned)) luwrite(kOutput, {" STREAMLINE TURNS BACK ON ITSELF "});
    if (isTrue(lost)) luwrite(kOutput, {" COULD NOT FIND A ROOT; STREAMLINE TERMINATES "});
    luwrite(kOutput,
            {"X,Y,ZIN,ZOUT           : " + fieldE(x) + fieldE(y) + fieldE(zIn) + fieldE(zOut),
             "KAPPAIN ,BASEIN ,TOPIN : " + fieldE(kappaIn) + fieldE(baseIn) + fieldE(topIn),
             "KAPPAOUT,BASEOUT,TOPOUT: " + fieldE(kappaOut) + fieldE(baseOut) + fieldE(topOut)});
    return MenuStep::Stay;
}

const Menu& vqcheckmenu() {
    // Built on the first call and reused. The header reads vqCk.layer each time it is written, so
    // it follows a LAYE command.
    static const Menu menu({
        .messages = {"+++ILLEGAL COMMAND IN VARDENS-CHECK++",
                     "+++ILLEGAL OR MISSING PARAMETERS IN VARDENS-CHECK+++"},
        .entryPath = "check#vdens#",
        .header =
            [] {
                luwrite(kMessages, {"\\\\\\  Module=CHECK; Layer=" + fieldI(vqCk.layer, 4) +
                                        "   Level=2    Routine=VARDENS " + "CHECK     ///",
                                    "<SUMMARY><LAYER>(NR)<RANGE>(DATAPT1,DATAPT2)<CONTROL><RETURN>",
                                    "<HELP><HTPO>(X,Y,Z,HEAD)<POTH>(X,Y,Z,POTENTIAL)"});
            },
        .commands = {{"SUMM", vqsummary},
                     {"LAYE", vqchecklayer},
                     {"RANG", vqrange},
                     {"CONT", vqcontrol},
                     {"POTH", [] { return vqconvert(true); }},
                     {"HTPO", [] { return vqconvert(false); }},
                     {"SDIS", vqsdischarge},
                     {"SJUM", vqjump},
                     {"HELP", [] { return showHelp("QvVqChck.hlp"); }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void vqcheck() {
    // The layer is taken anew on each entry, while the range and the 3-D point remain from the
    // last visit. Clearing the flags keeps an error of an earlier line from being charged to this
    // menu.
    vqCk.layer = mngetlayer();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    vqcheckmenu().run();
}

// Puts back the range alone; the layer, the 3-D point and the SJUM values stay. With no range set,
// the next CONT lists the whole layer and not just point 1.
void vqcheckreset() {
    vqCk.first = 1;
    vqCk.last = 1;
    vqCk.rangeSet = false;
}

}  // namespace zyfon
