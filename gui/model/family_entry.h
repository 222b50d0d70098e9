// The contract between the model container and its families: the numbering of the families, the
// blocks of a model script, the lines of its console report and the passes of the snap, and one
// family's entry in the container's family table (gui/families/container_families.h), whose
// slots call the family's part of the container. Each family defines its entry beside its part.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdio>
#include <type_traits>

namespace aem {

class AEMObject_c;
class ArrayContainer_c;
class LeftOutPass;

// The container's families, each with the change flag of ModelValues its push clears.
enum class FamilyId {
    BoundingPolygon,
    Polygons,
    Wells,
    Aquitards,
    WellAreas,
    Varels,
    Curvilinear,
    Aquifers,
    Doublets,
    Density,
    ReferencePoints,
    LineSinks,
};
inline constexpr int kNumFamilies = 12;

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

// The passes of IsNearGeometry, in their order.
enum class SnapPass {
    HighlightedNodes,
    HighlightedSides,
    SelectedDoubletEnds,
    DoubletEnds,
    Nodes,
    Sides,
};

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

// One family's entry: what each of the container's operations does for it.
struct ContainerFamily {
    FamilyId id;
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
