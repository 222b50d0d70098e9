/*
 * Keeps the program-wide state in two global records that the functions here read and write
 * directly. Input changes clear the solution state through mnmodeledited, the outcome of a solve
 * sets it again, and mnresultnote turns the flags into warnings ahead of results. Layer requests
 * pass through mnputlayer, which may ask the user and have the layer system checked before the
 * active layer moves. The time functions keep one earlier time, so a temporary change of time can
 * be undone once.
 */
#include "engine/model/mainstate.h"

#include <string_view>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/model/aquifer.h"
#include "engine/model/layer_check.h"

namespace zyfon {

QvMnRecord QvMn;
QvMnTmRecord QvMnTm;

namespace {
// Eight characters, in step with the initial nameLength of 8 that tmgetname reports until a name
// is set.
constexpr std::string_view kDefaultTimeName = "dflttmfn";
}

std::int32_t mngetlayer() {
    return QvMn.activeLayer;
}

// The parameter is a local copy, so a clamped or refused layer number does not reach the caller;
// mngetlayer tells which layer became active.
void mnsetlayer(std::int32_t layer) {
    mnputlayer(layer, kTrue, kTrue);
}

// The reference is both request and answer. With three layers in use and layer 2 active, a refused
// request for layer 4 hands back 2, and the final comparison then finds no change and notifies
// nobody.
void mnputlayer(std::int32_t& layer, Logical engageUser, Logical updateGui) {
    if (layer == QvMn.activeLayer) return;
    if (layer > aqnlayers()) {
        bool cancelled = false;
        if (isTrue(engageUser)) {
            luwrite(kMessages, {"YOU ARE ATTEMPTING TO ADD A NEW LAYER (NUMBER " +
                                format::integer(layer, 2) + ") TO THE MODEL..."});
            if (isTrue(lfmatchyes(kSiteNewLayer))) {
                luwrite(kMessages, {"LAYER CHANGED TO " + format::integer(layer, 2) +
                                        "; PLEASE SPECIFY PROPERTIES FOR THIS NEW LAYER IN THE ",
                                    "AQUIFER AND REFERENCE MODULES"});
            } else {
                cancelled = true;
                luwrite(kMessages, {"LAYER CHANGE CANCELLED, ACTIVE AQUIFER RESTORED TO LAYER " +
                                    format::integer(QvMn.activeLayer, 2)});
            }
        }
        if (cancelled) {
            layer = QvMn.activeLayer;
        } else {
            layer = aqchecklayer(layer);
            // Called for its effect of bringing beds and derived data up to date with the added
            // layer. Both flags are false, so a negative bed writes no message, and the result
            // does not stop the layer change.
            lfaqlayersok(kFalse, kFalse);
        }
    } else if (layer < 1) {
        layer = aqchecklayer(layer);
    }
    if (layer != QvMn.activeLayer) {
        QvMn.activeLayer = layer;
        if (isTrue(updateGui)) NOTIFYGUILAYER();
    }
}

void somodelchanged() {
    QvMn.modelChanged = kTrue;
}

// Clearing noted as well lets mnresultnote write its changed-model note once more after each new
// edit. The failed and unconverged flags are left alone.
void mnmodeledited() {
    QvMn.solution.current = kFalse;
    QvMn.solution.noted = kFalse;
}

void mnsolutionsolved() {
    // Assigning a whole new record resets the flags not named here, so an earlier failure or
    // unconverged state is dropped together with the note.
    QvMn.solution = SolutionState{.current = kTrue};
}

void mnsolutionunconverged() {
    QvMn.solution = SolutionState{.current = kTrue, .unconverged = kTrue};
}

void mnsolutionfailed() {
    // Drops current but keeps an earlier unconverged flag; mnresultnote tests failed first, so the
    // failure message takes precedence.
    mnmodeledited();
    QvMn.solution.failed = kTrue;
}

void mnsolutionreset() {
    mnmodeledited();
    QvMn.solution.failed = kFalse;
    QvMn.solution.unconverged = kFalse;
}

Logical lfmnsolutioncurrent() {
    return QvMn.solution.current;
}

Logical lfmnsolutionfailed() {
    return QvMn.solution.failed;
}

Logical lfmnsolutionunconverged() {
    return QvMn.solution.unconverged;
}

void mnresultnote() {
    SolutionState& s = QvMn.solution;
    if (isTrue(s.failed)) {
        luwrite(kOutput, {"+++THE LAST SOLVE FAILED; RESULTS ARE NOT A SOLUTION OF THE MODEL+++"});
        return;
    }
    if (isTrue(s.unconverged)) {
        luwrite(kOutput,
                {"+++THE LAST SOLVE DID NOT CONVERGE; ITERATE CONTINUES THE ITERATION+++"});
    }
    // A solve that stopped short also sets current, so its warning appears without the
    // changed-model note until an input is edited; after that both can appear.
    if (isTrue(s.current) || isTrue(s.noted)) return;
    luwrite(kOutput, {"+++THE MODEL HAS CHANGED SINCE THE LAST SOLVE+++"});
    s.noted = kTrue;
}

Logical lfmnleakupper() {
    return QvMn.leakUpper;
}

std::int32_t mnleaklayer() {
    // With layer 2 active, the lower boundary gives 3, because the bottom of one layer is
    // addressed as the upper boundary of the next. The result can therefore exceed the valid layer
    // range.
    return isTrue(QvMn.leakUpper) ? QvMn.activeLayer : QvMn.activeLayer + 1;
}

void mnsetleakboundary(Logical upper) {
    mnputleakboundary(upper, kTrue);
}

void mnputleakboundary(Logical upper, Logical updateGui) {
    if (isTrue(Match.LERROR)) return;
    // Compared as truth values, and stored below through toLogical, so differing representations
    // of true do not count as a change.
    if (isTrue(upper) == isTrue(QvMn.leakUpper)) {
        luwrite(kMessages, {isTrue(QvMn.leakUpper)
                                ? "UPPER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION"
                                : "LOWER BOUNDARY OF AQUIFER ALREADY SET FOR LEAKAGE COMPUTATION"});
        return;
    }
    QvMn.leakUpper = toLogical(isTrue(upper));
    luwrite(kMessages, {isTrue(upper) ? "UPPER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"
                                      : "LOWER BOUNDARY OF AQUIFER SET FOR LEAKAGE COMPUTATION"});
    if (isTrue(updateGui)) NOTIFYGUILAYER();
}

void mnsetuserlevel(float level, Logical atTop, Logical atBase) {
    QvMn.userLevelSet = kTrue;
    QvMn.userLevel = level;
    QvMn.userLevelAtTop = atTop;
    QvMn.userLevelAtBase = atBase;
}

Logical lfmnuserlevel(float& level, Logical& atTop, Logical& atBase) {
    if (isTrue(QvMn.userLevelSet)) {
        level = QvMn.userLevel;
        atTop = QvMn.userLevelAtTop;
        atBase = QvMn.userLevelAtBase;
        return kTrue;
    }
    const auto layer = static_cast<std::size_t>(QvMn.activeLayer);
    // The fallback is the top of the active layer: a base of 5 and a thickness of 10 give 15. It
    // is computed on each call, so it follows changes of layer or geometry.
    level = static_cast<float>(QvAq.base[layer] + QvAq.thickness[layer]);
    atTop = kTrue;
    atBase = kFalse;
    return kFalse;
}

// Only one earlier time is kept: a second call overwrites what the first one saved.
void tmsettime(double t) {
    QvMnTm.previousTime = QvMnTm.time;
    QvMnTm.time = t;
}

// The saved time is left in place, so calling this twice gives the same time, not a swap.
double tmrestoretime() {
    QvMnTm.time = QvMnTm.previousTime;
    return QvMnTm.time;
}

double tmgettime() {
    return QvMnTm.time;
}
float tmgettimesp() {
    return static_cast<float>(QvMnTm.time);
}
float tmgettimesp2() {
    return tmgettimesp();
}
void tmsettimesp(float t) {
    tmsettime(static_cast<double>(t));
}
void tmsetstarttime(float t) {
    tmsettimesp(t);
}
float tmtimevalue(float t) {
    return t;
}
float tmgettimescale() {
    return static_cast<float>(QvMnTm.timeScale);
}

// Time grows by one timeStep whatever step number is passed; step is just recorded. previousTime
// is untouched: from time 5, tmsettime(10) and one advance of 2 give 12, and tmrestoretime returns
// to 5.
double tmadvance(std::int32_t step) {
    QvMnTm.currentStep = step;
    QvMnTm.time += QvMnTm.timeStep;
    QvMnTm.timeAdvanced = kTrue;
    return QvMnTm.time;
}

Logical lftmadvanced() {
    return QvMnTm.timeAdvanced;
}
double tmgetdelta() {
    return QvMnTm.timeStep;
}
void tmsetdelta(double dt) {
    QvMnTm.timeStep = dt;
}
std::int32_t tmgetnsteps() {
    return QvMnTm.numberOfSteps;
}
Logical lftmnosteps() {
    // Zero and negative counts both mean that there are no steps.
    if (tmgetnsteps() > 0) return kFalse;
    luwrite(kErrors,
            {"+++THE NUMBER OF TIMESTEPS NEEDS TO BE ENTERED FROM THE MAIN MENU FIRST+++"});
    return kTrue;
}
void tmsetnsteps(std::int32_t n) {
    QvMnTm.numberOfSteps = n;
}
std::int32_t tmgetstep() {
    return QvMnTm.currentStep;
}
void tmsetstep(std::int32_t n) {
    QvMnTm.currentStep = n;
}

// n is held to 0..256 and becomes the reported length even when the view is shorter: n = 10 with a
// four-character name copies 4 characters and stores length 10.
void tmsetname(std::int32_t n, std::string_view name) {
    if (n < 0) n = 0;
    if (n > kTimeNameLength) n = kTimeNameLength;
    QvMnTm.defaultNameInUse = kFalse;
    auto count =
        static_cast<std::size_t>(n) < name.size() ? static_cast<std::size_t>(n) : name.size();
    QvMnTm.name.assign(name.substr(0, count));
    QvMnTm.nameLength = n;
}

// The full stored length is reported even when the span is smaller; the copy stops at whichever
// ends first, so a caller must compare length with its own buffer size.
void tmgetname(std::int32_t& length, std::span<char> name) {
    length = QvMnTm.nameLength;
    if (isTrue(QvMnTm.defaultNameInUse)) QvMnTm.name.assign(kDefaultTimeName);
    for (std::int32_t i = 0; i < length && static_cast<std::size_t>(i) < name.size(); ++i) {
        name[static_cast<std::size_t>(i)] = QvMnTm.name[static_cast<std::size_t>(i)];
    }
}

}  // namespace zyfon
