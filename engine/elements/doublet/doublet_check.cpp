/*
 * Runs an interactive menu that inspects the doublets held in QvDb. RANGE and LAYER write a
 * selection into checkState, which outlives a run of the menu; the property, node and control
 * commands then read it, so a range must have been given before they list anything. The control
 * command copies the selection into a separate window and gets its potentials and heads from
 * dbsides, the routine that dbaccuracy uses too. TEST is the command here that writes to QvDb: it
 * overwrites one strength and refreshes the expansions.
 */
#include "engine/elements/doublet/doublet_check.h"

#include <cstdint>
#include <string>

#include "engine/check/check_fields.h"
#include "engine/check/check_range.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/readers.h"
#include "engine/elements/doublet/doublet_equations.h"
#include "engine/elements/doublet/doublet_influence.h"
#include "engine/elements/doublet/doublet_record.h"
#include "engine/model/aquifer.h"

namespace zyfon {
namespace {

constexpr std::string_view kDbCheckParameters = "+++ILLEGAL OR MISSING PARAMETERS IN DBCHECK+++";
constexpr double kDbCheckWetMargin = 0.01;
constexpr double kDbCheckDryPotential = 1e-4;
constexpr int kDbCheckSlots = kDoubletMaxOrder * kDoubletMaxSlots;

// What the menu keeps for the whole run.
struct DoubletCheckState {
    std::int32_t layer = 1;
    std::int32_t first = 0;
    std::int32_t last = 0;
    // Turns true with the first RANGE and stays true until dbcheckreset. dbcheck does not clear
    // it, so a range carries over to the next visit to the menu.
    bool rangeSet = false;
    RangeNotice notice;
    std::int32_t testSlot = 0;
    double testValue = 0.0;
    // The control window (layer, first number, last number) and whether the report last ran
    // windowed.
    std::int32_t windowLayer = 1;
    // The window 0 to 0 selects nothing, because doublet numbers start at 1.
    std::int32_t windowFirst = 0;
    std::int32_t windowLast = 0;
    bool windowed = false;
};
DoubletCheckState checkState;

int doubletsInLayer(int layer) {
    int n = 0;
    for (int i = 1; i <= QvDb.count; ++i) n += QvDb.layer[i] == layer ? 1 : 0;
    return n;
}

// Calls f(i) for the doublets of the menu's layer whose number lies in the range.
template <class F>
void forRangeDoublets(F f) {
    // The number counts doublets of the layer, while f gets the index in QvDb. With layers 1, 2,
    // 1, 1, menu layer 1 and range 2 to 3, f is called with 3 and 4.
    int number = 0;
    for (int i = 1; i <= QvDb.count; ++i) {
        if (QvDb.layer[i] != checkState.layer) continue;
        ++number;
        if (number >= checkState.first && number <= checkState.last) f(i);
    }
}

std::string dbField(double v) {
    return fieldD(v);
}

MenuStep doubletRangeCommand() {
    checkState.rangeSet = true;
    // Both numbers are read into locals first, so a read error leaves the earlier range as it was.
    // A single number selects one doublet.
    const std::int32_t first = matchint(2);
    std::int32_t last = first;
    if (matchnwords() >= 3) last = matchint(3);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    checkState.first = first;
    checkState.last = last;
    // The range is already stored here, so these messages warn without rejecting it. With 5
    // doublets in the layer, a range of 4 to 9 reports the end address and still lists numbers 4
    // and 5.
    const int count = doubletsInLayer(checkState.layer);
    if (first > count) {
        luwrite(kErrors, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fieldI(count, 6) +
                          " SUCH DOMAINS+++"});
    } else if (last > count) {
        luwrite(kErrors, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fieldI(count, 6) +
                          " SUCH DOMAINS+++"});
    }
    return MenuStep::Stay;
}

MenuStep doubletLayerCommand() {
    // A local copy keeps the menu's layer unchanged when the word cannot be read. The stored range
    // is not touched: after a change of layer the same numbers count the doublets of the new
    // layer.
    std::int32_t layer = checkState.layer;
    matchsetint(layer, 2);
    if (!isTrue(Match.LERROR)) checkState.layer = aqchecklayer(layer);
    return MenuStep::Stay;
}

// PROP and NODE need a range; without one the notice follows at the next prompt.
bool rangeListable() {
    if (!checkState.rangeSet) checkState.notice.request();
    return checkState.rangeSet;
}

MenuStep propertiesCommand() {
    if (!rangeListable()) return MenuStep::Stay;
    forRangeDoublets([](int i) {
        const QvDbRecord& s = QvDb;
        luwrite(kOutput, {"k+,h+,b+: " + dbField(s.kLeft[i]) + dbField(s.thicknessLeft[i]) +
                              dbField(s.baseLeft[i]),
                          "k-,h-,b-: " + dbField(s.kRight[i]) + dbField(s.thicknessRight[i]) +
                              dbField(s.baseRight[i]),
                          "aq-jump : " + dbField(s.constantJump[i])});
    });
    return MenuStep::Stay;
}

MenuStep doubletNodesCommand() {
    if (!rangeListable()) return MenuStep::Stay;
    forRangeDoublets([](int i) {
        const Complex z1 = QvDb.ends[i][0];
        const Complex z2 = QvDb.ends[i][1];
        luwrite(kOutput, {"start node:" + dbField(z1.real()) + dbField(z1.imag()) +
                          " end node:" + dbField(z2.real()) + dbField(z2.imag())});
    });
    return MenuStep::Stay;
}

MenuStep doubletCheckControlCommand() {
    if (!checkState.rangeSet) {
        luwrite(kErrors, {kDbCheckParameters});
        return MenuStep::Stay;
    }
    // The window is a copy, so a later RANGE or LAYER does not move it until CONTROL is given
    // again. A call of dbcheckcontrol from elsewhere with a repeating mode still reports this
    // window.
    checkState.windowLayer = checkState.layer;
    checkState.windowFirst = checkState.first;
    checkState.windowLast = checkState.last;
    dbcheckcontrol(2);
    return MenuStep::Stay;
}

// TEST n v: coefficient slot n (term (n-1) mod 6 + 1 of doublet (n-1) div 6 + 1) := v. A slot
// outside the table is not written.
MenuStep doubletTestCommand() {
    matchsetint(checkState.testSlot, 2);
    matchsetdouble(checkState.testValue, 3);
    const int n = checkState.testSlot;
    if (n < 1 || n > kDbCheckSlots) {
        Match.LMISSING = kTrue;
        return MenuStep::Stay;
    }
    // Doublets are indexed from 1 and their terms from 0. With six terms per doublet, slot 8 gives
    // 7 / 6 + 1 = 2 and 7 % 6 = 1, the second term of doublet 2.
    QvDb.strength[(n - 1) / kDoubletMaxOrder + 1]
                 [static_cast<std::size_t>((n - 1) % kDoubletMaxOrder)] = checkState.testValue;
    // dbeqstore ends with the same call after writing strengths; code that changes a strength has
    // to follow it with this.
    dbexpansions();
    return MenuStep::Stay;
}

void doubletCheckHeader() {
    checkState.notice.report();
    luwrite(kMessages, {"\\\\\\  Module=CHECK; Layer=" + fieldI(checkState.layer, 4) +
                            "   Level=2    Routine=DOUBLET CHECK     ///",
                        "<SUMMARY><LAYER>(NR)<RANGE>(nr1)[nr2]<HELP><RETURN><PROPERTIES><NODES>",
                        "<CONTROL>"});
}

const Menu& doubletCheckMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("DBCHECK"),
        .entryPath = "check#doublet#",
        .header = doubletCheckHeader,
        .commands = {{"SUMM", stay<dbchecksummary>},
                     {"RANG", doubletRangeCommand},
                     {"LAYE", doubletLayerCommand},
                     {"HELP", [] { return showHelp("QvDbChck.hlp"); }},
                     {"PROP", propertiesCommand},
                     {"NODE", doubletNodesCommand},
                     {"CONT", doubletCheckControlCommand},
                     {"TEST", doubletTestCommand},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

void controlPoint(int layer, int i, Complex zc) {
    const QvDbRecord& s = QvDb;
    const auto [phiLeft, phiRight, headLeft, headRight] = dbsides(layer, i, zc);
    const double x = zc.real();
    const double y = zc.imag();
    const double m = kDbCheckWetMargin;
    // Each head must clear the bases of both sides, not just its own. With bases 0 and 5, a left
    // head of 4 is above its own base but below the right one, so the point does not count as wet.
    const bool wet = headLeft > s.baseLeft[i] + m && headRight > s.baseRight[i] + m &&
                     headLeft > s.baseRight[i] + m && headRight > s.baseLeft[i] + m;
    if (wet) {
        luwrite(kOutput, {"X,Y,HEAD+,HEAD-   " + dbField(x) + dbField(y) + dbField(headLeft) +
                          dbField(headRight)});
    } else if (phiLeft < kDbCheckDryPotential) {
        // The left side is tested first, so a point dry on both sides is reported once, as dry on
        // the left. A point that is not wet but has both potentials at or above the limit prints
        // nothing, and so does one whose values are NaN, since every comparison then fails.
        luwrite(kOutput, {"DRY:X,Y,HEAD+,BASE+" + dbField(x) + dbField(y) + dbField(headLeft) +
                              dbField(s.baseLeft[i]),
                          "        POT+ ,HEAD-" + dbField(phiLeft) + dbField(headRight)});
    } else if (phiRight < kDbCheckDryPotential) {
        luwrite(kOutput, {"DRY:X,Y,HEAD-,BASE-" + dbField(x) + dbField(y) + dbField(headRight) +
                              dbField(s.baseRight[i]),
                          "        POT- ,HEAD+" + dbField(phiRight) + dbField(headLeft)});
    }
}

}  // namespace

void dbcheck() {
    // The menu opens on the highest layer number, whatever layer was chosen last time.
    checkState.layer = aqnlayers();
    checkState.notice.clear();
    Match.LMISSING = kFalse;
    Match.LERROR = kFalse;
    doubletCheckMenu().run();
}

void dbcheckcontrol(int mode) {
    if (QvDb.count == 0) return;
    // The choice is kept in checkState, so a call with another mode, such as 1, reuses it.
    if (mode == 0) checkState.windowed = false;
    if (mode == 2) checkState.windowed = true;
    int count = 0;
    for (int i = 1; i <= QvDb.count; ++i) {
        const int layer = QvDb.layer[i];
        if (checkState.windowed) {
            if (layer != checkState.windowLayer) continue;
            // Counted before the range test, so the number is the doublet's place in its layer, as
            // in forRangeDoublets.
            ++count;
            if (count < checkState.windowFirst || count > checkState.windowLast) continue;
        }
        for (int j = 1; j <= QvDb.controlCount[i]; ++j) {
            controlPoint(layer, i, QvDb.controlPoints[i][j - 1]);
        }
    }
}

void dbchecksummary() {
    luwrite(kOutput, {"DOUBLET SUMMARY:", "TOTAL NUMBER OF ELEMENTS : " + fieldI(QvDb.count, 6)});
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        luwrite(kOutput, {"NUMBER OF ELEMENTS IN LAYER " + fieldI(layer, 4) + " EQUALS " +
                          fieldI(doubletsInLayer(layer), 6)});
    }
}

void dbcheckreset() {
    // Assigning a fresh object restores the initialisers given in the struct, so a field added
    // there is reset without a change here.
    checkState = DoubletCheckState{};
}

}  // namespace zyfon
