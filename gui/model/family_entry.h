// The contract between the model container and its families: the blocks of a model script, the
// lines of its console report and the passes of the snap, and one family's entry in the container's
// family table (gui/families/container_families.h), whose slots call the family's part of the
// container. Each family defines its entry beside its part.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "gui/model/family_id.h"
#include "gui/model/family_walks.h"

namespace aem {

class AEMObject_c;
class ArrayContainer_c;
class LeftOutPass;

// The blocks of a model script, in the order they are written.
enum class ScriptBlock {
    BoundingPolygon,
    Aquifers,
    ReferencePoints,
    Polygons,
    PolyAquifers,
    Wells,
    Aquitards,
    Varels,
    Arels,
    LineSinks,
    StringGeometries,
    CurviStrings,
    Doublets,
    DensityPoints,
    WellAreas,
};
inline constexpr int kNumScriptBlocks = 15;

// The lines of the console report after a script was written, in their order.
enum class ReportLine {
    GlobalAquifers,
    ReferencePoints,
    Polygons,
    PolyAquifers,
    GivenWells,
    Warels,
    HeadWells,
    TheissWells,
    MultiWells,
    ResistanceAtards,
    HeadAtards,
    LeakyAtards,
    MResAtards,
    MHeadAtards,
    ResistanceVarels,
    LeakyVarels,
    GivenVarels,
    MResVarels,
    PhreaticVarels,
    ResistanceArels,
    LeakyArels,
    GivenArels,
    MResArels,
    LineSinks,
    StringGeometries,
    CurviStrings,
    Doublets,
    DensityPoints,
    WarelSequences,
};
inline constexpr int kNumReportLines = 29;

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
}  // namespace aem
