// The model container's selection: extending it to what selected objects carry, deleting and
// clearing it, drawing it, and deleting or selecting one object by its family. Each family
// keeps its own selection; these walk the families in their orders.
#include <optional>

#include "gui/families/array_container.h"
#include "gui/families/container_families.h"
#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/view_port.h"

namespace aem {

namespace {

// The family of the object: the one its change kind names.
std::optional<FamilyId> holderOf(const AEMObject_c* object) {
    if (object == nullptr) return std::nullopt;
    const int kind = object->GetChangeKind();
    // Checked before the cast, so that a kind outside the family range never becomes a FamilyId.
    if (kind < 0 || kind >= kFamilyIdLimit) return std::nullopt;
    const auto family = static_cast<FamilyId>(kind);
    // A number within the range can still lack a table entry; DeleteElement then returns 0 and
    // SelectElement does nothing.
    if (entryOf(family) == nullptr) return std::nullopt;
    return family;
}

}  // namespace

// The result is 0 whatever was selected, so it tells the caller nothing.
int ArrayContainer_c::SelectContents() {
    FamilyTable::run(*this, orders::kSelectContents, &ContainerFamily::selectContents);
    return 0;
}

bool ArrayContainer_c::HoldsSelection() {
    bool holds = false;
    FamilyTable::forEach([&](const ContainerFamily& family) {
        // The walk can't stop early, but once one family holds a selection the || skips the calls
        // to the rest.
        holds = holds || FamilyTable::call(*this, family.id, &ContainerFamily::holdsSelected);
    });
    return holds;
}

void ArrayContainer_c::DeleteSelected() {
    // Brackets the deletions of all families in one view update; each BeginUpdate needs its
    // EndUpdate below.
    if (m_window.viewPort != nullptr) m_window.viewPort->BeginUpdate();
    FamilyTable::run(*this, orders::kDeleteSelected, &ContainerFamily::deleteSelected);
    if (m_window.viewPort != nullptr) m_window.viewPort->EndUpdate();
}

// The families drop their selections first, so the full redraw on the cleared canvas no longer
// finds them.
void ArrayContainer_c::ClearSelection() {
    FamilyTable::run(*this, orders::kClearSelection, &ContainerFamily::clearSelection);
    m_window.canvas->ClearCanvas();
    Draw();
}

int ArrayContainer_c::DeleteElement(AEMObject_c* object) {
    const std::optional<FamilyId> family = holderOf(object);
    return family ? FamilyTable::call(*this, *family, &ContainerFamily::deleteElement, object) : 0;
}

void ArrayContainer_c::SelectElement(AEMObject_c* object) {
    if (const std::optional<FamilyId> family = holderOf(object)) {
        FamilyTable::call(*this, *family, &ContainerFamily::selectElement, object);
    }
}

void ArrayContainer_c::DrawSelection() {
    FamilyTable::run(*this, orders::kDrawSelection, &ContainerFamily::drawSelected);
}

// Runs the first entry of the snap order that has this pass, whether or not it is marked always; a
// pass without an entry catches nothing and gives 0.
int ArrayContainer_c::SnapTo(SnapPass pass, std::complex<double>* point, double tolerance) {
    for (const orders::Snap& snap : orders::kSnap) {
        if (snap.pass == pass) {
            return FamilyTable::call(*this, snap.family, &ContainerFamily::snap, pass, point,
                                     tolerance);
        }
    }
    return 0;
}

int ArrayContainer_c::IsNearGeometry(std::complex<double>* point, double tolerance) {
    int caught = 0;
    for (const orders::Snap& pass : orders::kSnap) {
        // After a catch only the passes marked always still run.
        if (caught != 0 && !pass.always) continue;
        // The |= keeps an earlier catch: if one pass returns 1 and a later always pass 0, the
        // result stays 1. The passes share one point, so their order matters.
        caught |= FamilyTable::call(*this, pass.family, &ContainerFamily::snap, pass.pass, point,
                                    tolerance);
    }
    return caught;
}

}  // namespace aem
