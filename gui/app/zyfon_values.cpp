/*
 * Answers questions about layers and the leaky boundary by asking the engine at each call, so the
 * replies follow changes the engine makes itself. The change flags are kept here, one per family:
 * SetChanged raises them, and the view's PushModelChanges reads them through Changed to decide
 * whether the model goes to the engine. Changes the user makes during a run wait in m_heldKinds
 * until ReleaseHeldChanges passes them through SetChanged again.
 */
#include "gui/app/zyfon_values.h"

#include <algorithm>
#include <utility>

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/dialogs/gui.h"
#include "gui/families/container_families.h"
#include "gui/shell/shell_host.h"
#include "gui/shell/zyfon_console.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {
// The source a failed check's report names, with the line given at each check: a fixed name for
// the check, not where its code sits, so that a report of one check reads the same through any
// move or edit of the code and can be matched with earlier ones.
constexpr const char* kSource = "gui/ZyfonValues";
}  // namespace

int Values_c::Layer() const {
    return ENGNmngetlayer();
}

int Values_c::INumOfLayers() const {
    return ENGNaqnlayers();
}

int Values_c::IMaxNumOfLayers() const {
    return ENGNaqmaxlayers();
}

void Values_c::PutILayer(int iLayerIn) {
    // The engine gets the address of iLayerIn and can write another layer back; the copy lets the
    // check below see that.
    const int iNewLayer = iLayerIn;
    if (iLayerIn == Layer()) return;
    ENGNmnputlayer(&iLayerIn, false, false);
    Check(iNewLayer == iLayerIn, "iNewLayer == iLayerIn", "Values_c::PutILayer", kSource, 87);
    if (gui().shell != nullptr && gui().shell->Console() != nullptr) {
        gui().shell->Console()->DisplayCommandPrompt();
    }
}

int Values_c::Boundary() const {
    return ENGNmnleaklayer();
}

bool Values_c::LBoundaryTop() const {
    return ENGNlfmnleakupper();
}

void Values_c::PutLTop(bool top) {
    if (top == LBoundaryTop()) return;
    int upper = top ? 1 : 0;
    ENGNmnputleakboundary(&upper, false);
}

void Values_c::PutBoundary(int newBoundary) {
    Check(newBoundary != 0 && newBoundary <= INumOfLayers() + 1,
          "newBoundary != 0 && newBoundary <= INumOfLayers() + 1", "Values_c::PutBoundary", kSource,
          100);
    Check(newBoundary == Layer() || newBoundary == Layer() + 1,
          "newBoundary == Layer() || newBoundary == Layer() + 1", "Values_c::PutBoundary", kSource,
          101);
    // Layer n lies between boundary n, its top, and boundary n + 1, its bottom. With layer 2
    // current, 2 selects the top and 3 the bottom; the checks above refuse other numbers.
    PutLTop(newBoundary == Layer());
}

int Values_c::CurrentSBed() {
    m_iSBed = SBed(LBoundaryTop(), Layer());
    return m_iSBed;
}

void Values_c::SetChanged(int kind) {
    if (kind == 0) return;
    if (gui().shell != nullptr && gui().shell->Console() != nullptr &&
        gui().shell->Console()->insideEngine) {
        // HandlesUserInput tells the user's change from one made by the engine's own work, and the
        // search keeps a kind from being queued twice.
        const bool held =
            std::find(m_heldKinds.begin(), m_heldKinds.end(), kind) != m_heldKinds.end();
        if (gui().shell->HandlesUserInput() && !held) m_heldKinds.push_back(kind);
        return;
    }
    const ContainerFamily* family = entryOf(static_cast<FamilyId>(kind));
    if (family == nullptr || !HasChangeFlag(family->id)) return;
    m_changed[Index(family->id)] = 1;
    // The marking goes one level deep: families named in alsoMarks are flagged, but their own
    // alsoMarks are not followed.
    FamilyTable::forEach([&](const ContainerFamily& other) {
        if (family->alsoMarks.Has(other.id)) m_changed[Index(other.id)] = 1;
    });
}

void Values_c::ReleaseHeldChanges() {
    if (gui().shell != nullptr && gui().shell->Console() != nullptr &&
        gui().shell->Console()->insideEngine) {
        return;
    }
    // The list is emptied before the replay, because SetChanged may itself add to m_heldKinds.
    for (int kind : std::exchange(m_heldKinds, {})) SetChanged(kind);
}

void Values_c::ClearChanged(int kind) {
    const ContainerFamily* family = entryOf(static_cast<FamilyId>(kind));
    // Lowers this family's flag alone; those raised with it through alsoMarks stay up.
    if (family != nullptr && HasChangeFlag(family->id)) m_changed[Index(family->id)] = 0;
}

bool Values_c::Changed() const {
    return std::any_of(m_changed.begin(), m_changed.end(), [](int flag) { return flag != 0; });
}

}  // namespace aem
