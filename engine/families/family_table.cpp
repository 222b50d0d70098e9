/*
 * Builds the lookup from a family's id to its entry at compile time and refuses to compile when
 * the entries contradict the dispatch orders. The entries of kBuiltFamilies are spread into an
 * array by familyIndex, and the static assertions then walk the same list for repeated ids, for
 * hooks that no order would reach and for tracer hooks that do not pair up. At run time lookups go
 * through one shared pointer, which starts at the built table and which a ScopedFamilyTable
 * redirects for its lifetime.
 */
#include "engine/families/family_table.h"

namespace zyfon {
namespace {

constexpr FamilyTable makeTable() {
    FamilyTable table{};
    // Slots start out null and stay so for a family that is not in the list. A second entry with
    // the same id would silently replace the first here, which is why oncePerFamily is asserted
    // below.
    for (const FamilyEntry* entry : kBuiltFamilies) table[familyIndex(entry->id)] = entry;
    return table;
}
constexpr FamilyTable kTable = makeTable();

// --- Compile-time checks of the table -----------------------------------------------------------

constexpr bool oncePerFamily() {
    for (std::size_t i = 0; i < kBuiltFamilies.size(); ++i) {
        // Starting at i + 1 compares each pair once and never an entry with itself: the 19 entries
        // give 19 * 18 / 2 = 171 comparisons.
        for (std::size_t j = i + 1; j < kBuiltFamilies.size(); ++j) {
            if (kBuiltFamilies[i]->id == kBuiltFamilies[j]->id) return false;
        }
    }
    return true;
}
static_assert(oncePerFamily(), "a family is entered twice");

template <std::size_t N>
constexpr bool listed(const std::array<FamilyId, N>& order, FamilyId id) {
    for (FamilyId f : order) {
        if (f == id) return true;
    }
    return false;
}
// Family and part must match in the same term. The boxed orders are searched for kL, kD and kB
// separately, so a family listed there with one part does not vouch for its hooks of another.
template <std::size_t N>
constexpr bool listed(const std::array<PointTerm, N>& terms, FamilyId id, PointPart part) {
    for (const PointTerm& t : terms) {
        if (t.family == id && t.part == part) return true;
    }
    return false;
}
constexpr bool drawn(FamilyId id) {
    for (const DrawStep& step : orders::kDrawSteps) {
        // Only the first familyCount places of a step count; an id standing beyond them does not
        // make a family drawn.
        for (int i = 0; i < step.familyCount; ++i) {
            if (step.families[static_cast<std::size_t>(i)] == id) return true;
        }
    }
    return false;
}

// A hook that no order of its slot names would never be called: refuse it.
constexpr bool everyHookDispatched(const FamilyEntry& e) {
    using namespace orders;
    const FamilyId id = e.id;
    // An implication: an absent hook passes whatever the orders say, and a present one passes only
    // if it is called. The reverse, an order naming a family without the hook, is not refused.
    auto ok = [](bool present, bool called) { return !present || called; };
    const PointHooks& p = e.point;
    // Slots are listed by hand, so a new hook slot needs its own clause here to be checked. Where
    // two orders can call a slot, either one suffices.
    return ok(p.potentialLayer.present(),
              listed(kPotentialLayer, id, kL) || listed(kPotentialBoxed, id, kL)) &&
           ok(p.dischargeLayer.present(),
              listed(kDischargeLayer, id, kL) || listed(kDischargeBoxed, id, kL)) &&
           ok(p.potentialDirect.present(),
              listed(kPotentialDirect, id, kD) || listed(kPotentialBoxed, id, kD)) &&
           ok(p.dischargeDirect.present(),
              listed(kDischargeDirect, id, kD) || listed(kDischargeBoxed, id, kD)) &&
           ok(p.potentialBox.present(), listed(kPotentialBoxed, id, kB)) &&
           ok(p.dischargeBox.present(), listed(kDischargeBoxed, id, kB)) &&
           ok(p.leakage.present(), listed(kLeakageKnown, id, kK)) &&
           ok(p.leakageHeadDependent.present(), listed(kLeakageHeadDependent, id, kR)) &&
           ok(e.boxes.prepare.present(), listed(kBoxPrepare, id)) &&
           ok(e.boxes.build.present(), listed(kBoxBuild, id)) &&
           ok(e.model.draw.present(), drawn(id)) &&
           ok(e.model.reset.present(), listed(kReset, id)) &&
           ok(e.model.invalidate.present(), listed(kInvalidate, id)) &&
           ok(e.model.setSync.present(), listed(kSync, id)) &&
           ok(e.model.zeroStrengths.present(), listed(kZeroStrengths, id)) &&
           ok(e.model.precisionSites.present(), listed(kPrecisionSites, id)) &&
           ok(e.model.solveAdvice.present(), listed(kSolveAdvice, id)) &&
           ok(e.model.wellBores.present(), listed(kWellBores, id)) &&
           ok(e.trace.count.present(), listed(kTraceElements, id)) &&
           ok(e.trace.points.present(), listed(kTraceElements, id)) &&
           ok(e.trace.lines.present(), listed(kTraceElements, id)) &&
           ok(e.trace.curves.present(), listed(kTraceElements, id)) &&
           ok(e.enclosure.walls.present(), listed(kWalls, id)) &&
           ok(e.enclosure.contents.present(), listed(kEnclosureContents, id)) &&
           ok(e.equations.count.present(), listed(kEquations, id)) &&
           ok(e.equations.known.present(), listed(kEquations, id)) &&
           ok(e.equations.row.present(), listed(kEquations, id)) &&
           ok(e.equations.store.present(), listed(kEquations, id)) &&
           ok(e.equations.accuracy.present(), listed(kAccuracy, id)) &&
           ok(e.equations.unknowns.present(),
              listed(kUnknownLimit, id) || listed(kUnknownReport, id)) &&
           ok(e.equations.prepass.present(), listed(kEquationPrepass, id)) &&
           ok(e.equations.refit.present(), listed(kRefit, id)) &&
           ok(e.equations.preliminary.present(), listed(kPreliminary, id)) &&
           ok(e.equations.nonFinite.present(), listed(kNonFinite, id)) &&
           ok(e.files.layout.present(), listed(kLayout, id)) &&
           ok(e.files.solution.present(), listed(kSolutionFile, id)) &&
           ok(e.files.layoutBlock.present(), listed(kLayoutFile, id)) &&
           ok(e.files.afterRead.present(), listed(kSolutionFile, id)) &&
           ok(e.files.checkRead.present(), listed(kSolutionFile, id)) &&
           ok(e.files.scriptSettings.present(),
              listed(kScriptSettings, id) || listed(kScriptSettingsOfDoublets, id)) &&
           ok(e.check.control.present(), listed(kCheckControl, id)) &&
           ok(e.check.summary.present(), listed(kCheckSummary, id)) &&
           ok(e.check.reset.present(), listed(kCheckReset, id)) &&
           ok(e.boundary.resistivity.present() || e.boundary.resistivitySp.present() ||
                  e.boundary.leakyResistivity.present() ||
                  e.boundary.leakyResistivitySp.present() || e.boundary.fixedHead.present() ||
                  e.boundary.fixedHeadSp.present() || e.boundary.multiResistivity.present() ||
                  e.boundary.multiHead.present(),
              listed(kBoundary, id)) &&
           ok(e.boundary.porosity.present(), listed(kBoundaryPorosity, id)) &&
           ok(e.boundaryDoublet.present(), listed(kBoundaryDoublets, id)) &&
           ok(e.boundaryDoubletsHeld.present(), listed(kBoundaryDoublets, id)) &&
           ok(e.boundaryDoubletsPrepared.present(), listed(kBoundaryDoublets, id));
}

constexpr bool allHooksDispatched() {
    for (const FamilyEntry* entry : kBuiltFamilies) {
        if (!everyHookDispatched(*entry)) return false;
    }
    return true;
}
static_assert(allHooksDispatched(), "a family names a hook that no dispatcher calls");

// TRFILL compares what the families gather with what they count: a family does both or neither.
constexpr bool tracedFamiliesGather() {
    for (const FamilyEntry* entry : kBuiltFamilies) {
        const TraceHooks& t = entry->trace;
        const bool gathers = t.points.present() || t.lines.present() || t.curves.present();
        // Any one of the three gathering hooks is enough: a count with only lines passes, while
        // curves without a count, or a count alone, fails.
        if (t.count.present() != gathers) return false;
    }
    return true;
}
static_assert(tracedFamiliesGather(), "a family counts tracer elements it does not gather");

// Initialised with a constant address, so lookups already work while other files' static objects
// are being constructed.
const FamilyTable* activeTable = &kTable;

}  // namespace

// Returns the built table even while a ScopedFamilyTable has another one active.
const FamilyTable& builtFamilyTable() {
    return kTable;
}

// The result is null for a family that the active table lacks, so callers test it before use.
const FamilyEntry* family(FamilyId id) {
    return (*activeTable)[familyIndex(id)];
}

// The initialiser saves the old pointer before the body replaces it. Only the address is kept, so
// the table must outlive this object.
ScopedFamilyTable::ScopedFamilyTable(const FamilyTable& table) : previous_(activeTable) {
    activeTable = &table;
}

// Scopes must end in reverse order of creation. With A and then B active, ending B brings back A
// and ending A the built table; ending A first would let B reinstate A's table afterwards.
ScopedFamilyTable::~ScopedFamilyTable() {
    activeTable = previous_;
}

}  // namespace zyfon
