/*
 * Places, drags and opens the reference point of the current layer. The container owns the points;
 * the tools only look them up, move them or open their dialog. Adding keeps to one point per
 * layer, while dragging and editing need a hit within the tolerance on that layer.
 */
#include "gui/reference/reference_tools.h"

#include <complex>
#include <sstream>

#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/reference/reference_objects.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

int referenceToolLayer(const ReferenceContainer_c& points) {
    return points.Host().GetValues()->Layer();
}

}  // namespace

AddRPTool_c::AddRPTool_c(Toolkit_c* toolkit, ReferenceContainer_c& points)
    : AddTool_c("+RF", "addrf", toolkit), m_points(points) {
    m_tooltip = "Add reference point (required)";
}

// An unset point already on the layer is moved to the click and reused, so no second one arises. A
// set point stays where it is and is only reported. The result is true in all three cases.
bool AddRPTool_c::Add(std::complex<double> z) {
    const int layer = referenceToolLayer(m_points);
    ReferencePoint* point = m_points.GetReferencePointOfLayer(layer);
    if (point == nullptr) {
        point = m_points.NewReferencePoint();
        point->Move(z);
        // The dialog shows this layer and marks its point as set in the engine, so the layer must
        // be right before the dialog is served.
        point->SetLayer(layer);
        point->OpenDialog();
    } else if (point->IsReferencePointInitialized()) {
        // Where it lies: a point the engine refused for its coordinates may lie far off the map.
        const std::complex<double> at = point->GetPosition();
        std::ostringstream where;
        where << "(" << at.real() << ", " << at.imag() << ")";
        UserMessage(
            "Only one reference point can be added per layer.\n\nView or modify the "
            "existing point, at " +
                where.str() + ", with the Edit tool.",
            "Error");
    } else {
        point->Move(z);
        point->OpenDialog();
    }
    return true;
}

MoveRPTool_c::MoveRPTool_c(Toolkit_c* toolkit, ReferenceContainer_c& points)
    : DragTool_c("RF", "circle", toolkit), m_points(points) {
    m_tooltip = "Move reference point";
}

void MoveRPTool_c::Pick(std::complex<double> point) {
    const int layer = referenceToolLayer(m_points);
    for (int i = 0; i < m_points.NumReferencePoints(); ++i) {
        ReferencePoint* reference = m_points.GetReferencePoint(i);
        // The first match wins; without one nothing is held.
        if (reference->IsNear(point, m_hitTolerance) != 0 && reference->GetLayer() == layer) {
            Hold(reference);
            return;
        }
    }
}

// The point follows the pointer wherever it goes.
bool MoveRPTool_c::Drag(std::complex<double> point) {
    // Relies on Pick having held a point.
    Held<ReferencePoint>()->Move(point);
    return true;
}

bool EditReferencePointsAt(ReferenceContainer_c& points, const EditPress& press) {
    bool found = false;
    // Tests the point's own flag, where Add asks the engine through IsReferencePointInitialized.
    // The loop goes on after a hit.
    for (int i = 0; i < points.NumReferencePoints(); ++i) {
        ReferencePoint* point = points.GetReferencePoint(i);
        // A layer's point that was never set is not drawn, and no click finds it.
        if (point->IsInitialized() != 0 && point->IsNear(press.point, press.tolerance) != 0 &&
            point->GetLayer() == press.layer) {
            point->OpenDialog();
            found = true;
        }
    }
    return found;
}

}  // namespace aem
