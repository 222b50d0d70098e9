// Where a family takes part in the model container's ordered walks (the push, the drawing, the
// selection's operations, the read-back, the rechecks after another family's edit, the snap). Each
// family states its places beside its part of the container, as constants the compiler reads: the
// container derives each walk's order from the places of the families of its family list
// (gui/families/container_families.h), so that no walk lists the families by hand.
#pragma once

#include <span>

#include "gui/model/family_id.h"

namespace aem {

// The passes of IsNearGeometry, in their order.
enum class SnapPass {
    HighlightedNodes,
    HighlightedSides,
    // The ends of the selected elements of the current layer that have two ends, then of every
    // such element of the current layer.
    SelectedElementEnds,
    ElementEnds,
    Nodes,
    Sides,
    // The number of passes, no pass: a new pass goes before it.
    Count,
};
inline constexpr int kNumSnapPasses = static_cast<int>(SnapPass::Count);

// A pass of IsNearGeometry that a family runs, and whether it runs after an earlier pass caught the
// point.
struct SnapRow {
    SnapPass pass;
    bool always;
};

// An edit of another family after which the family's check runs again, and the check's report
// flag then: a lower family's edit reaches a higher family's rule this way.
struct RecheckRow {
    FamilyId edited;
    int report;
};

// A family's rank in each walk: the walk takes the families in rising rank, and leaves out those
// of rank 0. The ranks of one walk are distinct; they run in tens, so that a new family finds a
// place between two others.
struct FamilyWalks {
    // The push to the engine, each family's check just before its push, and the read-back of what
    // the engine holds, in the same order.
    int push = 0;
    // The current-layer lists.
    int collect = 0;
    int draw = 0;
    // The selection drawn on top.
    int drawSelection = 0;
    int clearSelection = 0;
    int deleteSelected = 0;
    // Extending the selection to what selected objects carry.
    int selectContents = 0;
    // The object dialogs that open centred again after a view reset.
    int resetDialogs = 0;
    // The read-back's clearing of the engine's markers.
    int readBack = 0;
    // The family's check (ContainerFamily::check) run again after the edits of other families.
    int recheck = 0;
    std::span<const RecheckRow> recheckAfter = {};
    // The family's check run silently (report 0) before each command typed in the console, so
    // that what the command may act on is in the error set.
    int commandCheck = 0;
    // The family's test of the polygons' nodes (ContainerFamily::polygonNodes) after a node was
    // added to a polygon.
    int polygonNodes = 0;
    // The passes of IsNearGeometry the family runs.
    std::span<const SnapRow> snap = {};
};

}  // namespace aem
