/*
 * Answers the edit tool's question whether a press hits a density point. Both entry points run the
 * same search and differ only in whether the point must be selected; neither changes a point.
 */
#include "gui/density/density_tools.h"

#include "gui/density/density_container.h"
#include "gui/density/density_objects.h"

namespace aem {

namespace {

// Stops at the first point that meets the layer, distance and selection tests, so list order does
// not affect the answer. An empty list gives false.
bool isDensityPointNear(const DensityContainer_c& points, const EditPress& press,
                        bool selectedOnly) {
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

bool EditSelectedDensityPoints(DensityContainer_c& points, const EditPress& press) {
    return isDensityPointNear(points, press, true);
}

bool EditDensityPointsAt(DensityContainer_c& points, const EditPress& press) {
    return isDensityPointNear(points, press, false);
}

}  // namespace aem
