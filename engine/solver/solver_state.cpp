/*
 * Keeps the solver's one shared state record and resets it in nested steps: the whole-model reset
 * runs the invalidation, which runs the counter reset.
 */
#include "engine/solver/solver_state.h"

#include "engine/model/aquifer.h"
#include "engine/model/registry.h"

namespace zyfon {

QvSoRecord QvSo;

void soinvalidate() {
    QvSo.rCoinFactor = kDefaultCoinFactor;
    QvSo.lCoinFound = kFalse;
    QvMn.modelChanged = kTrue;
    QvSo.iIteration = 0;
    soiterreset();
    aqresetstrengths();
    mnmodeledited();
}

void soreset() {
    soinvalidate();
    QvSo.rCoinTol = kCoinTolUnset;
    QvSo.lSoFirst = kTrue;
    mnsolutionreset();
}

// Leaves iIteration as it is, so soinvalidate has to clear that separately.
void soiterreset() {
    QvSo.rAccuracy = kDefaultAccuracy;
    QvSo.nSolutions = 0;
    QvSo.nSolMax = -1;
}

std::int32_t soiteration() {
    return QvSo.iIteration;
}

std::int32_t sonunknowns() {
    std::int32_t total = 0;
    forEachFamily(orders::kUnknownLimit, [&](const FamilyEntry& entry) {
        // A family without this hook adds nothing to the total.
        if (entry.equations.unknowns.present()) total += entry.equations.unknowns();
    });
    return total;
}

void socoinon() {
    QvSo.lCoinCheck = kTrue;
}

// No reset above assigns this flag itself.
void socoinoff() {
    QvSo.lCoinCheck = kFalse;
}

Logical lfsocoin() {
    return QvSo.lCoinCheck;
}

}  // namespace zyfon
