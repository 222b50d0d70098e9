// The contract between the model container and its families: the blocks of a model script, the
// lines of its console report and the passes of the snap, the base of each family's part of the
// container, and one family's entry in the container's family table
// (gui/families/container_families.h), whose slots call the family's part. Each family defines its
// entry beside its part.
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
class LeftOutPass;
class Polygon_c;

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
    // The number of blocks, no block: a new block goes before it.
    Count,
};
inline constexpr int kNumScriptBlocks = static_cast<int>(ScriptBlock::Count);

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
    // The number of lines, no line: a new line goes before it.
    Count,
};
inline constexpr int kNumReportLines = static_cast<int>(ReportLine::Count);

// The explicit "nothing to do" of a family's slot.
struct NoHook {
    explicit constexpr NoHook() = default;
};
inline constexpr NoHook kNoHook{};

// The base of every family's part of the model container. The container hands each walk the part
// of the family whose slot it calls; the slot takes the part as its family's own class.
class FamilyPart {
  protected:
    FamilyPart() = default;
    ~FamilyPart() = default;
    FamilyPart(const FamilyPart&) = default;
    FamilyPart& operator=(const FamilyPart&) = default;
};

// A slot of a family's entry: a function that takes the family's part, or kNoHook. There is no
// third state: a slot has neither a default constructor nor one from nullptr, so an entry that
// forgets a slot, or names nullptr, does not compile. The walks skip a family whose slot is
// kNoHook.
template <class Fn>
class Slot;

template <class R, class... Args>
class Slot<R (*)(FamilyPart&, Args...)> {
  public:
    using Function = R (*)(FamilyPart&, Args...);

    Slot() = delete;
    Slot(std::nullptr_t) = delete;
    consteval Slot(NoHook) {}
    consteval Slot(Function f) : m_function(f), m_present(true) {}

    constexpr bool present() const { return m_present; }
    // Only for a present slot.
    R operator()(FamilyPart& part, Args... args) const { return m_function(part, args...); }

  private:
    Function m_function = nullptr;
    bool m_present = false;
};

// The function a slot holds for a member function of a family's part.
template <auto Member>
struct MemberHook;
template <class Part, class R, class... Args, R (Part::*Member)(Args...)>
struct MemberHook<Member> {
    static_assert(std::is_base_of_v<FamilyPart, Part>, "a slot calls a family's part");
    static R call(FamilyPart& part, Args... args) {
        return (static_cast<Part&>(part).*Member)(args...);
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
    // Before the push: puts the offenders in the error set; the count in error.
    Slot<int (*)(FamilyPart&, int report)> check;
    // Pushes the family when its change flag is set, and lowers the flag; whether it pushed.
    Slot<bool (*)(FamilyPart&)> put;
    Slot<void (*)(FamilyPart&)> pull;
    // The current-layer lists.
    Slot<void (*)(FamilyPart&)> collect;
    Slot<void (*)(FamilyPart&)> draw;
    Slot<void (*)(FamilyPart&)> drawSelected;
    Slot<void (*)(FamilyPart&)> clearSelection;
    Slot<void (*)(FamilyPart&)> deleteSelected;
    // Whether the family holds a selected object that deleteSelected deletes.
    Slot<bool (*)(FamilyPart&)> holdsSelected;
    Slot<void (*)(FamilyPart&)> selectContents;
    // An object of the family's kinds (the family its change kind names) deleted or selected one
    // by one; 1 when the family held the object.
    Slot<int (*)(FamilyPart&, AEMObject_c* object)> deleteElement;
    Slot<void (*)(FamilyPart&, AEMObject_c* object)> selectElement;
    Slot<void (*)(FamilyPart&, std::FILE* file, ScriptBlock block, int layer, bool selectedOnly)>
        write;
    Slot<int (*)(FamilyPart&, ReportLine line, bool selectedOnly)> count;
    Slot<int (*)(FamilyPart&, SnapPass pass, std::complex<double>* point, double tolerance)> snap;
    // The object dialogs that open centred again after a view reset.
    Slot<void (*)(FamilyPart&)> resetDialogs;
    // The objects a push can leave out, for the pass that records them after a push and keeps
    // them through a read-back.
    Slot<void (*)(FamilyPart&, LeftOutPass& pass)> leftOut;
    // Whether one more object of the kind (a display name of the family's kind rows) fits in the
    // family's and the engine's limits, on the polygon when one is given; adding 0 tests what the
    // family holds. A refusal is shown to the user. A family without limits to test names
    // kNoHook: everything fits.
    Slot<bool (*)(FamilyPart&, const char* kind, Polygon_c* polygon, int adding)> canAdd;
    // After a node was added to a polygon, for a family whose elements lie in polygons: given a
    // polygon, whether it has few enough nodes for the family's elements it carries; given none
    // (once every polygon passed), whether what the family holds still fits the family's and the
    // engine's limits. A refusal is shown to the user.
    Slot<bool (*)(FamilyPart&, const Polygon_c* polygon)> polygonNodes;
};
}  // namespace aem
