// The model container's selection: extending it to what selected objects carry, deleting and
// clearing it, drawing it, and deleting or selecting one object by its display name. Each family
// keeps its own selection; these walk the families in their orders.
#include <string_view>

#include "gui/app/zyfon_view.h"
#include "gui/model/container_families.h"
#include "gui/widgets/canvas.h"

namespace aem {

namespace {

// The family holding objects of the object's display name, or null.
const ArrayContainer_c::Family* holderOf(const AEMObject_c* object) {
    if (object == nullptr) return nullptr;
    const std::string_view name = object->GetName();
    for (const orders::Holder& holder : orders::kHolders) {
        if (name == holder.name) return FamilyTable::find(holder.family);
    }
    return nullptr;
}

}  // namespace

int ArrayContainer_c::SelectContents() {
    FamilyTable::run(*this, orders::kSelectContents, &Family::selectContents);
    return 0;
}

void ArrayContainer_c::DeleteSelected() {
    if (g_view != nullptr) g_view->BeginUpdate();
    FamilyTable::run(*this, orders::kDeleteSelected, &Family::deleteSelected);
    if (g_view != nullptr) g_view->EndUpdate();
}

void ArrayContainer_c::ClearSelection() {
    FamilyTable::run(*this, orders::kClearSelection, &Family::clearSelection);
    g_canvas->ClearCanvas();
    Draw();
}

int ArrayContainer_c::DeleteElement(AEMObject_c* object) {
    const Family* family = holderOf(object);
    return family != nullptr ? (this->*family->deleteElement)(object) : 0;
}

void ArrayContainer_c::SelectElement(AEMObject_c* object) {
    if (const Family* family = holderOf(object)) (this->*family->selectElement)(object);
}

void ArrayContainer_c::DrawSelection() {
    FamilyTable::run(*this, orders::kDrawSelection, &Family::drawSelected);
}

int ArrayContainer_c::IsNearGeometry(std::complex<double>* point, double tolerance) {
    int caught = 0;
    for (const orders::Snap& pass : orders::kSnap) {
        if (caught != 0 && !pass.always) continue;
        if (const Family* family = FamilyTable::find(pass.family)) {
            caught |= (this->*family->snap)(pass.pass, point, tolerance);
        }
    }
    return caught;
}

}  // namespace aem
