// The model container's family table and the order in which each of its operations walks the
// families. A family that is built has one entry naming every slot (kNoHook where it has nothing
// to do); a family that is not built has no entry and is skipped by every walk. Only the
// container's own sources include this header.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdio>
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
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/reference/reference_container.h"

namespace aem {

struct FamilyTable {
    using A = ArrayContainer_c;
    using F = ContainerFamily;

    // The table: one line per family that is built; each family keeps its entry with its part of
    // the container.
    static constexpr const F* kEntries[] = {
        &kBoundingPolygonContainerFamily, &kPolygonContainerFamily, &kReferenceContainerFamily,
        &kAquiferContainerFamily,         &kWellContainerFamily,    &kAquitardContainerFamily,
        &kWellAreaContainerFamily,        &kVarelContainerFamily,   &kCurvilinearContainerFamily,
        &kDoubletContainerFamily,         &kDensityContainerFamily, &kLineSinkContainerFamily,
    };

    static const F* find(FamilyId id) {
        for (const F* f : kEntries) {
            if (f->id == id) return f;
        }
        return nullptr;
    }

    // Calls the slot of the family when it has an entry and the slot is present; else the
    // result is that of nothing done (0).
    template <class S, class... Args>
    static auto call(A& container, FamilyId id, S F::*slot, Args&&... args) {
        const F* f = find(id);
        using R = decltype((f->*slot)(container, std::forward<Args>(args)...));
        if (f == nullptr || !(f->*slot).present()) return R();
        return (f->*slot)(container, std::forward<Args>(args)...);
    }

    // Calls the slot of every family of the order that has an entry.
    template <class S, class... Args>
    static void run(A& container, std::span<const FamilyId> order, S F::*slot, Args&... args) {
        for (FamilyId id : order) call(container, id, slot, args...);
    }
};

// No entry is listed twice.
consteval bool oncePerFamily() {
    for (const ContainerFamily* f : FamilyTable::kEntries) {
        int entries = 0;
        for (const ContainerFamily* g : FamilyTable::kEntries) entries += g == f ? 1 : 0;
        if (entries != 1) return false;
    }
    return true;
}
static_assert(oncePerFamily(), "a family is listed twice");

// The change kind whose flag a family's push tests and clears, and the flag's getter.
struct FamilyFlag {
    FamilyId id;
    int kind;
    int (ModelValues::*changed)() const;
};
inline constexpr FamilyFlag kFamilyFlags[] = {
    {FamilyId::Polygons, kind::kPolygon, &ModelValues::BnChanged},
    {FamilyId::Wells, kind::kWell, &ModelValues::WlChanged},
    {FamilyId::Aquitards, kind::kAquitard, &ModelValues::AtChanged},
    {FamilyId::WellAreas, kind::kWellArea, &ModelValues::WaChanged},
    {FamilyId::Varels, kind::kVarel, &ModelValues::QvChanged},
    {FamilyId::Curvilinear, kind::kCurvilinear, &ModelValues::CuChanged},
    {FamilyId::Aquifers, kind::kAquifer, &ModelValues::AqChanged},
    {FamilyId::Doublets, kind::kDoublet, &ModelValues::DbChanged},
    {FamilyId::Density, kind::kDensity, &ModelValues::VqChanged},
    {FamilyId::ReferencePoints, kind::kReference, &ModelValues::RpChanged},
};

// The change kind of the family (0 for the bounding polygon and the line sinks, which have none).
constexpr int FlagKindOf(FamilyId id) {
    for (const FamilyFlag& f : kFamilyFlags) {
        if (f.id == id) return f.kind;
    }
    return 0;
}

// Whether the family's flag is set: its push then runs.
inline bool FamilyChanged(const ModelValues& v, FamilyId id) {
    for (const FamilyFlag& f : kFamilyFlags) {
        if (f.id == id) return (v.*f.changed)() != 0;
    }
    return false;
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

// One block of the model script: its owner, whether it is written per layer and whether the
// selected-objects script has it.
struct Block {
    ScriptBlock block;
    FamilyId family;
    bool perLayer;
    bool inSelected;
};
inline constexpr Block kScript[] = {
    {ScriptBlock::BoundingPolygon, BoundingPolygon, false, false},
    {ScriptBlock::Aquifers, Aquifers, true, true},
    {ScriptBlock::ReferencePoints, ReferencePoints, true, true},
    {ScriptBlock::Polygons, Polygons, false, true},
    {ScriptBlock::PolyAquifers, Aquifers, true, true},
    {ScriptBlock::Wells, Wells, true, true},
    {ScriptBlock::Aquitards, Aquitards, true, true},
    {ScriptBlock::Varels, Varels, true, true},
    {ScriptBlock::Arels, Varels, true, true},
    // Line sinks live in the engine only: nothing of theirs can be selected.
    {ScriptBlock::LineSinks, LineSinks, false, false},
    {ScriptBlock::StringGeometries, Curvilinear, false, true},
    {ScriptBlock::CurviStrings, Curvilinear, true, true},
    {ScriptBlock::Doublets, Doublets, true, true},
    {ScriptBlock::DensityPoints, Density, true, true},
    {ScriptBlock::WellAreas, WellAreas, true, true},
};

// One line of the console report: its text after a full and after a selected script (null when
// the selected report leaves it out) and the family that counts.
struct Report {
    ReportLine line;
    const char* all;
    const char* selected;
    FamilyId family;
};
inline constexpr Report kReport[] = {
    {ReportLine::GlobalAquifers, "Wrote %d global aquifers the file '%s'",
     "Wrote %d global aquifers the file '%s'", Aquifers},
    {ReportLine::ReferencePoints, "Wrote %d reference points the file '%s'",
     "Wrote %d reference points to the file '%s'", ReferencePoints},
    {ReportLine::Polygons, "Wrote %d polygons to the file '%s'",
     "Wrote %d polygons to the file '%s'", Polygons},
    {ReportLine::PolyAquifers, "Wrote %d poly-aquifers the file '%s'",
     "Wrote %d poly-aquifers the file '%s'", Aquifers},
    {ReportLine::GivenWells, "Wrote %d Given Wells to the file '%s'",
     "Wrote %d Given Wells to the file '%s'", Wells},
    {ReportLine::Warels, "Wrote %d Warels to the file '%s'", nullptr, WellAreas},
    {ReportLine::HeadWells, "Wrote %d Head Specified Wells to the file '%s'",
     "Wrote %d Head Specified Wells to the file '%s'", Wells},
    {ReportLine::TheissWells, "Wrote %d Theiss Wells to the file '%s'",
     "Wrote %d Theiss Wells to the file '%s'", Wells},
    {ReportLine::MultiWells, "Wrote %d Multi-Aquifer Wells to the file '%s'",
     "Wrote %d Multi-Aquifer Wells to the file '%s'", Wells},
    {ReportLine::ResistanceAtards, "Wrote %d Resistance atards to the file '%s'",
     "Wrote %d Resistance atards to the file '%s'", Aquitards},
    {ReportLine::HeadAtards, "Wrote %d Head atards to the file '%s'",
     "Wrote %d Head atards to the file '%s'", Aquitards},
    {ReportLine::LeakyAtards, "Wrote %d Leaky atards to the file '%s'",
     "Wrote %d Leaky atards to the file '%s'", Aquitards},
    {ReportLine::MResAtards, "Wrote %d Multi-Resistance atards to the file '%s'",
     "Wrote %d Multi-Resistance atards to the file '%s'", Aquitards},
    {ReportLine::MHeadAtards, "Wrote %d Multi-Head atards to the file '%s'",
     "Wrote %d Multi-Head atards to the file '%s'", Aquitards},
    {ReportLine::ResistanceVarels, "Wrote %d Resistance varels to the file '%s'",
     "Wrote %d Resistance varels to the file '%s'", Varels},
    {ReportLine::LeakyVarels, "Wrote %d Leaky varels to the file '%s'",
     "Wrote %d Leaky varels to the file '%s'", Varels},
    {ReportLine::GivenVarels, "Wrote %d Given varels to the file '%s'",
     "Wrote %d Given varels to the file '%s'", Varels},
    {ReportLine::MResVarels, "Wrote %d Multi-Resistance varels to the file '%s'",
     "Wrote %d Multi-Resistance varels to the file '%s'", Varels},
    {ReportLine::PhreaticVarels, "Wrote %d Phreatic Storage varels to the file '%s'",
     "Wrote %d Phreatic Storage varels to the file '%s'", Varels},
    {ReportLine::ResistanceArels, "Wrote %d Resistance arels to the file '%s'",
     "Wrote %d Resistance arels to the file '%s'", Varels},
    {ReportLine::LeakyArels, "Wrote %d Leaky arels to the file '%s'",
     "Wrote %d Leaky arels to the file '%s'", Varels},
    {ReportLine::GivenArels, "Wrote %d Given arels to the file '%s'",
     "Wrote %d Given arels to the file '%s'", Varels},
    {ReportLine::MResArels, "Wrote %d Multi-Resistance arels to the file '%s'",
     "Wrote %d Multi-Resistance arels to the file '%s'", Varels},
    {ReportLine::LineSinks, "Wrote %d linesinks to the file '%s'", nullptr, LineSinks},
    {ReportLine::StringGeometries, "Wrote %d string geometries the file '%s'",
     "Wrote %d string geometries the file '%s'", Curvilinear},
    {ReportLine::CurviStrings, "Wrote %d curvilinear strings the file '%s'",
     "Wrote %d curvilinear strings the file '%s'", Curvilinear},
    {ReportLine::Doublets, "Wrote %d doublets the file '%s'", "Wrote %d doublets the file '%s'",
     Doublets},
    {ReportLine::DensityPoints, "Wrote %d density points the file '%s'",
     "Wrote %d density points the file '%s'", Density},
    {ReportLine::WarelSequences, "Wrote %d warel sequences to the file '%s'",
     "Wrote %d warel sequences to the file '%s'", WellAreas},
};
static_assert(std::size(kReport) == kNumReportLines);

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

// The family that holds the objects of a display name, for deleting or selecting one object.
struct Holder {
    const char* name;
    FamilyId family;
};
inline constexpr Holder kHolders[] = {
    {"polygon", Polygons},
    {"Head Well", Wells},
    {"Given Well", Wells},
    {"Theiss Well", Wells},
    {"Multi Aquifer Well", Wells},
    {"Resistance VA", Varels},
    {"Leaky VA", Varels},
    {"M-Resistance VA", Varels},
    {"Phreatic VA", Varels},
    {"Given VA", Varels},
    {"Given Const VA", Varels},
    {"Resistance AT", Aquitards},
    {"Head AT", Aquitards},
    {"Leaky AT", Aquitards},
    {"Multi-Resistance AT", Aquitards},
    {"Multi-Head AT", Aquitards},
    {"string", Curvilinear},
    {"doublet", Doublets},
    {"AQ Inhomogeneity", Aquifers},
    {"Density", Density},
    {"Reference Point", ReferencePoints},
};
}  // namespace orders

}  // namespace aem
