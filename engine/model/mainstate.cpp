#include "engine/model/mainstate.h"

#include <string_view>

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"

namespace zyfon {

QvMnRecord QvMn;
QvMnTmRecord QvMnTm;

namespace {
constexpr std::string_view kDefaultTimeName = "dflttmfn";
}

std::int32_t mngetlayer() {
    return QvMn.activeLayer;
}

Logical lfmnleakupper() {
    return QvMn.leakUpper;
}

std::int32_t mnleaklayer() {
    return isTrue(QvMn.leakUpper) ? QvMn.activeLayer : QvMn.activeLayer + 1;
}

void mnsetleakboundary(Logical upper) {
    mnputleakboundary(upper, kTrue);
}

void mnputleakboundary(Logical upper, Logical updateGui) {
    if (isTrue(Match.LERROR)) return;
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

Logical lfmncommasep() {
    return QvMn.commaSeparates;
}

void mnsetcommasep(Logical on) {
    QvMn.commaSeparates = toLogical(isTrue(on));
}

void mnsetuserlevel(float level, Logical atTop, Logical atBase) {
    QvMn.userLevelSet = kTrue;
    QvMn.userLevel = level;
    QvMn.userLevelAtTop = atTop;
    QvMn.userLevelAtBase = atBase;
}

void tmsettime(double t) {
    QvMnTm.previousTime = QvMnTm.time;
    QvMnTm.time = t;
}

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
void tmsetnsteps(std::int32_t n) {
    QvMnTm.numberOfSteps = n;
}
std::int32_t tmgetstep() {
    return QvMnTm.currentStep;
}
void tmsetstep(std::int32_t n) {
    QvMnTm.currentStep = n;
}

void tmsetname(std::int32_t n, std::string_view name) {
    if (n < 0) n = 0;
    if (n > kTimeNameLength) n = kTimeNameLength;
    QvMnTm.defaultNameInUse = kFalse;
    auto count =
        static_cast<std::size_t>(n) < name.size() ? static_cast<std::size_t>(n) : name.size();
    QvMnTm.name.assign(name.substr(0, count));
    QvMnTm.nameLength = n;
}

void tmgetname(std::int32_t& length, std::span<char> name) {
    length = QvMnTm.nameLength;
    if (isTrue(QvMnTm.defaultNameInUse)) QvMnTm.name.assign(kDefaultTimeName);
    for (std::int32_t i = 0; i < length && static_cast<std::size_t>(i) < name.size(); ++i) {
        name[static_cast<std::size_t>(i)] = QvMnTm.name[static_cast<std::size_t>(i)];
    }
}

}  // namespace zyfon
