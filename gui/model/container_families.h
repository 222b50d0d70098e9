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

#include "gui/model/array_container.h"
#include "gui/model/family_id.h"
#include "gui/model/model_values.h"

namespace aem {

// The explicit "nothing to do" of a family's slot.
struct NoHook {
    explicit constexpr NoHook() = default;
};
inline constexpr NoHook kNoHook{};

// A slot of a family's entry: a function that takes the container, or kNoHook. There is no third
// state: a slot has neither a default constructor nor one from nullptr, so an entry that forgets a
// slot, or names nullptr, does not compile. The walks skip a family whose slot is kNoHook.
template <class Fn>
class Slot;

template <class R, class... Args>
class Slot<R (*)(ArrayContainer_c&, Args...)> {
  public:
    using Function = R (*)(ArrayContainer_c&, Args...);

    Slot() = delete;
    Slot(std::nullptr_t) = delete;
    consteval Slot(NoHook) {}
    consteval Slot(Function f) : m_function(f), m_present(true) {}

    constexpr bool present() const { return m_present; }
    // Only for a present slot.
    R operator()(ArrayContainer_c& container, Args... args) const {
        return m_function(container, args...);
    }

  private:
    Function m_function = nullptr;
    bool m_present = false;
};

// The function a slot holds for a member function of the container or of a family's part of it
// (Part::Of finds the part).
template <auto Member>
struct MemberHook;
template <class Part, class R, class... Args, R (Part::*Member)(Args...)>
struct MemberHook<Member> {
    static R call(ArrayContainer_c& container, Args... args) {
        if constexpr (std::is_same_v<Part, ArrayContainer_c>) {
            return (container.*Member)(args...);
        } else {
            return (Part::Of(container).*Member)(args...);
        }
    }
};
template <auto Member>
inline constexpr auto hook = &MemberHook<Member>::call;

// One of the engine's markers of a family: whether the family changed in the engine since the
// window read it back, and its clearing.
struct SyncMarker {
    bool (*changed)() = nullptr;
    void (*clear)() = nullptr;
};
template <auto Set>
void clearMarker() {
    int off = 0;
    Set(&off);
}
template <bool (*Get)(), auto Set>
inline constexpr SyncMarker kMarker{Get, &clearMarker<Set>};

// A set of families.
class FamilySet {
  public:
    constexpr FamilySet() = default;
    constexpr FamilySet(std::initializer_list<FamilyId> ids) {
        for (FamilyId id : ids) m_bits |= 1u << ChangeKind(id);
    }
    constexpr bool Has(FamilyId id) const { return (m_bits >> ChangeKind(id) & 1u) != 0; }

  private:
    unsigned m_bits = 0;
};

// One block of the model script that a family writes: whether it is written per layer and whether
// the selected-objects script has it.
struct ScriptRow {
    ScriptBlock block;
    bool perLayer;
    bool inSelected;
};

// One line of the console report that a family counts: its text after a full and after a selected
// script (null when the selected report leaves it out).
struct ReportRow {
    ReportLine line;
    const char* all;
    const char* selected;
};

// One family's entry.
struct ContainerFamily {
    FamilyId id;
    // The engine's markers of the family (the curvilinear elements and their strings keep one
    // each and are read back together); none for a family the engine does not mark.
    std::array<SyncMarker, 2> markers;
    // The other families whose engine markers, when set after a read-back, mean that this family
    // was read back as well: its marker and its change flag are then cleared.
    FamilySet readBackWith;
    // The other families whose change flags a change of this family's objects raises: their
    // engine data depend on this family's.
    FamilySet alsoMarks;
    std::span<const ScriptRow> script;
    std::span<const ReportRow> report;
    // The display names of the objects the family deletes or selects one by one.
    std::span<const char* const> holders;
    // Before the push: puts the offenders in the error set; the count in error.
    Slot<int (*)(ArrayContainer_c&, int report)> check;
    Slot<void (*)(ArrayContainer_c&)> put;
    Slot<void (*)(ArrayContainer_c&)> pull;
    // The current-layer lists.
    Slot<void (*)(ArrayContainer_c&)> collect;
    Slot<void (*)(ArrayContainer_c&)> draw;
    Slot<void (*)(ArrayContainer_c&)> drawSelected;
    Slot<void (*)(ArrayContainer_c&)> clearSelection;
    Slot<void (*)(ArrayContainer_c&)> deleteSelected;
    Slot<void (*)(ArrayContainer_c&)> selectContents;
    // 1 when the family held the object.
    Slot<int (*)(ArrayContainer_c&, AEMObject_c* object)> deleteElement;
    Slot<void (*)(ArrayContainer_c&, AEMObject_c* object)> selectElement;
    Slot<void (*)(ArrayContainer_c&, std::FILE* file, ScriptBlock block, int layer,
                  bool selectedOnly)>
        write;
    Slot<int (*)(ArrayContainer_c&, ReportLine line, bool selectedOnly)> count;
    Slot<int (*)(ArrayContainer_c&, SnapPass pass, std::complex<double>* point, double tolerance)>
        snap;
    // The object dialogs that open centred again after a view reset.
    Slot<void (*)(ArrayContainer_c&)> resetDialogs;
    // The objects a push can leave out, for the pass that records them after a push and keeps
    // them through a read-back.
    Slot<void (*)(ArrayContainer_c&, LeftOutPass& pass)> leftOut;
};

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
