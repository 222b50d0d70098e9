#include "gui/density/density_tools.h"

#include "gui/bridge/gui.h"
#include "gui/density/density_container.h"
#include "gui/density/density_objects.h"

namespace aem {

namespace {

bool isDensityPointNear(const EditPress& press, bool selectedOnly) {
    DensityContainer_c& points = DensityContainer_c::Of(*gui().arrays);
    for (int i = 0; i < points.NumDensityPoints(); ++i) {
        Density_c* point = points.GetDensityPoint(i);
        if (point->GetLayer() == press.layer && point->IsNear(press.point, press.tolerance) != 0 &&
            (!selectedOnly || point->IsSelected() != 0)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool EditSelectedDensityPoints(const EditPress& press) {
    return isDensityPointNear(press, true);
}

bool EditDensityPointsAt(const EditPress& press) {
    return isDensityPointNear(press, false);
}

}  // namespace aem
