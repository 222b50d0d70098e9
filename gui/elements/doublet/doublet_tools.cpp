#include "gui/elements/doublet/doublet_tools.h"

#include "gui/bridge/gui.h"
#include "gui/elements/doublet/doublet_container.h"
#include "gui/elements/doublet/doublet_objects.h"

namespace aem {

namespace {

bool isDoubletNear(const EditPress& press, bool selectedOnly) {
    DoubletContainer_c& doublets = DoubletContainer_c::Of(*gui().arrays);
    for (int i = 0; i < doublets.NumDoublets(); ++i) {
        Doublet_c* doublet = doublets.GetDoublet(i);
        if (doublet->GetLayer() == press.layer &&
            doublet->IsNear(press.point, press.tolerance) != 0 &&
            (!selectedOnly || doublet->IsSelected() != 0)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool EditSelectedDoublets(const EditPress& press) {
    return isDoubletNear(press, true);
}

bool EditDoubletsAt(const EditPress& press) {
    return isDoubletNear(press, false);
}

}  // namespace aem
