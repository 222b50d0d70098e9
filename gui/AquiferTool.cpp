/*
 * Turns mouse presses into reference points on the layer the view currently shows. The adding tool
 * creates a point, repositions one that is not initialised yet, or refuses with a message. The
 * moving tool keeps the picked point from press to release, and both release and loss of focus
 * finish the drag through EndDrag().
 */
#include "gui/AquiferTool.h"

#include <complex>

#include "gui/ArrayContainer.h"
#include "gui/Misc.h"
#include "gui/RefPoint.h"
#include "gui/ZyfonValues.h"
#include "gui/ZyfonView.h"

namespace aem {

namespace {

constexpr int kRPPickPixels = 10;

int rpToolLayer() {
    return g_view->Values()->Layer();
}

}  // namespace

AddRPTool_c::AddRPTool_c(Toolkit_c* toolkit) : Tool_c("+RF", "addrf", toolkit) {
    m_tooltip = "Add reference point (required)";
}

bool AddRPTool_c::MouseDown(float x, float y) {
    const std::complex<double> z(x, y);
    ReferencePoint* point = g_arrays->GetReferencePointOfLayer(rpToolLayer());
    if (point == nullptr) {
        point = g_arrays->NewReferencePoint();
        point->Move(z);
        point->SetLayer(rpToolLayer());
        point->OpenDialog();
    } else if (point->IsReferencePointInitialized()) {
        UserMessage(
            "Only one reference point can be added per layer.\n\nView or modify the existing "
            "point with the Edit tool.",
            "Error");
    } else {
        // A point that was placed but not yet initialised is used again, so a second click does
        // not give the layer a second point.
        point->Move(z);
        point->OpenDialog();
    }
    return true;
}

MoveRPTool_c::MoveRPTool_c(Toolkit_c* toolkit) : Tool_c("RF", "circle", toolkit) {
    m_tooltip = "Move reference point";
}

bool MoveRPTool_c::LoseCurToolFocus() {
    EndDrag();
    return true;
}

bool MoveRPTool_c::MouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kRPPickPixels);
    const std::complex<double> z(x, y);
    for (int i = 0; i < g_arrays->NumReferencePoints(); ++i) {
        ReferencePoint* point = g_arrays->GetReferencePoint(i);
        if (point->IsNear(z, m_hitTolerance) != 0 && point->GetLayer() == rpToolLayer()) {
            m_referencePoint = point;
            m_referencePoint->MarkError();
            // A drag holds one point, so the first match in list order wins.
            break;
        }
    }
    return true;
}

bool MoveRPTool_c::MouseMoved(float x, float y, bool) {
    if (m_referencePoint != nullptr) m_referencePoint->Move({x, y});
    return true;
}

bool MoveRPTool_c::MouseUp(float x, float y) {
    // The release position is applied before EndDrag(), so that its change notice covers the final
    // place.
    if (m_referencePoint != nullptr) m_referencePoint->Move({x, y});
    EndDrag();
    return true;
}

void MoveRPTool_c::EndDrag() {
    // Losing the focus after a normal release gets here a second time; the null pointer then makes
    // it a no-op.
    if (m_referencePoint == nullptr) return;
    m_referencePoint->NotifyIfChanged();
    m_referencePoint->ClearError();
    m_referencePoint = nullptr;
}

}  // namespace aem
