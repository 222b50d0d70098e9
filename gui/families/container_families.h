// The model container's family table and the order in which each of its operations walks the
// families. Every family (FamilyId) has one entry, kept with its part of the container: what each
// of the container's operations does for it (kNoHook where it has nothing to do), the engine's
// markers that tell a read-back is due, the families whose change flags its changes raise, its
// blocks of the model script, its lines of the console report and the display names of the objects
// it holds. The family list (entryOf) names each entry once; the compiler warns of a family left
// out of it, and a walk that names such a family does not compile. The container's own sources and
// the view's change flags include this header.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <type_traits>
#include <utility>

#include "gui/aquifer/aquifer_container.h"
#include "gui/density/density_container.h"
#include "gui/elements/aquitard/aquitard_container.h"
#include "gui/elements/curvilinear/curvilinear_container.h"
#include "gui/elements/doublet/doublet_container.h"
#include "gui/elements/linesink/linesink_container.h"
#include "gui/elements/varel/varel_container.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_id.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/reference/reference_container.h"

namespace aem {

// The family list: each family's entry, once. A family without an entry has no case here, of which
// the compiler warns (-Wswitch), and a walk that names it does not compile (below).
constexpr const ContainerFamily* entryOf(FamilyId id) {
    switch (id) {
        case FamilyId::LineSinks:
            return &kLineSinkContainerFamily;
        case FamilyId::BoundingPolygon:
            return &kBoundingPolygonContainerFamily;
        case FamilyId::Polygons:
            return &kPolygonContainerFamily;
        case FamilyId::Wells:
            return &kWellContainerFamily;
        case FamilyId::Varels:
            return &kVarelContainerFamily;
        case FamilyId::Aquitards:
            return &kAquitardContainerFamily;
        case FamilyId::Curvilinear:
            return &kCurvilinearContainerFamily;
        case FamilyId::Doublets:
            return &kDoubletContainerFamily;
        case FamilyId::Aquifers:
            return &kAquiferContainerFamily;
        case FamilyId::Density:
            return &kDensityContainerFamily;
        case FamilyId::WellAreas:
            return &kWellAreaContainerFamily;
        case FamilyId::ReferencePoints:
            return &kReferenceContainerFamily;
    }
    // A number that names no family (a change kind of no group).
    return nullptr;
}

struct FamilyTable {
    using A = ArrayContainer_c;
    using F = ContainerFamily;

    // Every family's entry, in the order of the family numbers.
    template <class Visit>
    static void forEach(Visit&& visit) {
        for (int n = 0; n < kFamilyIdLimit; ++n) {
            if (const F* f = entryOf(static_cast<FamilyId>(n))) visit(*f);
        }
    }

    // The families' script rows in the order of their blocks, each with its family.
    template <class Visit>
    static void forEachScriptRow(Visit&& visit) {
        for (int block = 0; block < kNumScriptBlocks; ++block) {
            forEach([&](const F& f) {
                for (const ScriptRow& row : f.script) {
                    if (static_cast<int>(row.block) == block) visit(f.id, row);
                }
            });
        }
    }

    // The families' report rows in the order of their lines, each with its family.
    template <class Visit>
    static void forEachReportRow(Visit&& visit) {
        for (int line = 0; line < kNumReportLines; ++line) {
            forEach([&](const F& f) {
                for (const ReportRow& row : f.report) {
                    if (static_cast<int>(row.line) == line) visit(f.id, row);
                }
            });
        }
    }

    // Calls the slot of the family when it is present; else the result is that of nothing done
    // (0).
    template <class S, class... Args>
    static auto call(A& container, FamilyId id, S F::*slot, Args&&... args) {
        const F& f = *entryOf(id);
        using R = decltype((f.*slot)(container, std::forward<Args>(args)...));
        if (!(f.*slot).present()) return R();
        return (f.*slot)(container, std::forward<Args>(args)...);
    }

    // Calls the slot of every family of the order.
    template <class S, class... Args>
    static void run(A& container, std::span<const FamilyId> order, S F::*slot, Args&... args) {
        for (FamilyId id : order) call(container, id, slot, args...);
    }
};

// Whether the family's flag is set: its push then runs.
inline bool FamilyChanged(const ModelValues& v, FamilyId id) {
    return v.FlagOf(id) != 0;
}

namespace orders {
using enum FamilyId;
// Push: polygons first, for every family's elements refer to them; reference points last. A
// family's check runs just before its push, so the push leaves out what the check put in error.
inline constexpr FamilyId kPush[] = {Polygons,    Wells,    Aquitards, WellAreas, Varels,
                                     Curvilinear, Aquifers, Doublets,  Density,   ReferencePoints};
// Pull: the same order; the aquifer family reads the global aquifers, then the inhomogeneities.
inline constexpr FamilyId kPull[] = {Polygons,    Wells,    Aquitards, WellAreas, Varels,
                                     Curvilinear, Aquifers, Doublets,  Density,   ReferencePoints};
// The current-layer lists.
inline constexpr FamilyId kCollect[] = {Wells, Varels, Aquitards};
// Drawing: polygons under everything; the bounding polygon right after them.
inline constexpr FamilyId kDraw[] = {Polygons,  BoundingPolygon, Wells,    Varels,
                                     Aquitards, Curvilinear,     Doublets, Aquifers,
                                     Density,   ReferencePoints};
// The selection drawn on top: highlighted polygons first.
inline constexpr FamilyId kDrawSelection[] = {Polygons,    Wells,    Varels,   Aquitards,
                                              Curvilinear, Doublets, Aquifers, Density};
// Deselecting: the highlight, the wells and their well areas, then the lists and flags.
inline constexpr FamilyId kClearSelection[] = {Polygons,    Wells,    Varels,   Aquitards,
                                               Curvilinear, Doublets, Aquifers, Density};
// Deleting the selection: attached elements before the polygons that carry them.
inline constexpr FamilyId kDeleteSelected[] = {
    Wells, WellAreas, Varels, Aquitards, Aquifers, Doublets, Polygons, Curvilinear, Density};
// Extending the selection to what selected objects carry.
inline constexpr FamilyId kSelectContents[] = {Polygons, Wells};
// The object dialogs that open centred again after a view reset.
inline constexpr FamilyId kResetDialogs[] = {Aquifers,    Polygons,        Wells,
                                             Curvilinear, ReferencePoints, Aquitards};
// The read-back's clearing of the engine's markers: each family's test sees the markers as the
// families before it left them, so a family comes before those whose markers it tests.
inline constexpr FamilyId kReadBack[] = {Varels,   WellAreas,      Aquitards,   Doublets,
                                         Aquifers, Polygons,       Curvilinear, Wells,
                                         Density,  ReferencePoints};

// The passes of IsNearGeometry: the owner and whether the pass runs after an earlier catch.
struct Snap {
    SnapPass pass;
    FamilyId family;
    bool always;
};
inline constexpr Snap kSnap[] = {
    {SnapPass::HighlightedNodes, Polygons, false},
    {SnapPass::HighlightedSides, Polygons, false},
    {SnapPass::SelectedDoubletEnds, Doublets, true},
    {SnapPass::DoubletEnds, Doublets, false},
    {SnapPass::Nodes, Polygons, false},
    {SnapPass::Sides, Polygons, false},
};

// Every family a walk names has an entry.
consteval bool hasEntries(std::span<const FamilyId> order) {
    for (FamilyId id : order) {
        if (entryOf(id) == nullptr) return false;
    }
    return true;
}
consteval bool snapPassesHaveEntries() {
    for (const Snap& pass : kSnap) {
        if (entryOf(pass.family) == nullptr) return false;
    }
    return true;
}
static_assert(hasEntries(kPush) && hasEntries(kPull) && hasEntries(kCollect) && hasEntries(kDraw) &&
                  hasEntries(kDrawSelection) && hasEntries(kClearSelection) &&
                  hasEntries(kDeleteSelected) && hasEntries(kSelectContents) &&
                  hasEntries(kResetDialogs) && hasEntries(kReadBack) && snapPassesHaveEntries(),
              "a walk names a family without an entry");
}  // namespace orders

}  // namespace aem
