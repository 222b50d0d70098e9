/*
 * Answers whether an edit press hits a doublet, with one linear search that both entry points
 * share and that changes no doublet.
 */
#include "gui/elements/doublet/doublet_tools.h"

#include "gui/elements/doublet/doublet_container.h"
#include "gui/elements/doublet/doublet_objects.h"

namespace aem {

namespace {

bool isDoubletNear(const DoubletContainer_c& doublets, const EditPress& press, bool selectedOnly) {
    for (int i = 0; i < doublets.NumDoublets(); ++i) {
        Doublet_c* doublet = doublets.GetDoublet(i);
        // The layer is compared first, so the geometric test runs only for doublets of the pressed
        // layer.
        if (doublet->GetLayer() == press.layer &&
            doublet->IsNear(press.point, press.tolerance) != 0 &&
            (!selectedOnly || doublet->IsSelected() != 0)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool EditSelectedDoublets(DoubletContainer_c& doublets, const EditPress& press) {
    return isDoubletNear(doublets, press, true);
}

bool EditDoubletsAt(DoubletContainer_c& doublets, const EditPress& press) {
    return isDoubletNear(doublets, press, false);
}

}  // namespace aem
