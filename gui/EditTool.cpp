#include "gui/EditTool.h"

#include <complex>

#include "gui/ArrayContainer.h"
#include "gui/RefPoint.h"
#include "gui/Wells.h"
#include "gui/ZyfonValues.h"
#include "gui/ZyfonView.h"

namespace aem {

namespace {

// The edit tool picks with 8 pixels, a little less than the other tools.
constexpr int kEditPickPixels = 8;

template <typename T>
bool openFirstNear(const WellList<T>& list, std::complex<double> p, double tolerance) {
    for (int i = 0; i < list.count; ++i) {
        if (list[i]->IsNear(p, tolerance) != 0) {
            list[i]->OpenDialog();
            return true;
        }
    }
    return false;
}

template <typename T>
void openEveryNear(const WellList<T>& list, std::complex<double> p, double tolerance) {
    for (int i = 0; i < list.count; ++i) {
        if (list[i]->IsNear(p, tolerance) != 0) list[i]->OpenDialog();
    }
}

}  // namespace

EditTool_c::EditTool_c(Toolkit_c* toolkit) : Tool_c("E", "edit", toolkit) {
    m_tooltip = "Edit the properties of objects";
}

// The walk over the families that exist: the selected given and head wells first, the first one
// hit ending the press; then every hit object of the current layer: wells, then reference points.
// The families still to come add their passes at their places: the selected objects first, the
// objects of the current layer, the well-area display of a given well and the layer's global
// aquifer.
bool EditTool_c::MouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kEditPickPixels);
    const std::complex<double> p(x, y);
    const int layer = g_view->Values()->Layer();
    if (openFirstNear(g_arrays->GivenWells().selected, p, m_hitTolerance) ||
        openFirstNear(g_arrays->HeadWells().selected, p, m_hitTolerance)) {
        return true;
    }
    openEveryNear(g_arrays->GivenWells().layer, p, m_hitTolerance);
    openEveryNear(g_arrays->HeadWells().layer, p, m_hitTolerance);
    // Theis wells have no dialog: they are not queued, so that the queue holds no entry that
    // never closes.
    for (int i = 0; i < g_arrays->NumReferencePoints(); ++i) {
        ReferencePoint* point = g_arrays->GetReferencePoint(i);
        if (point->IsNear(p, m_hitTolerance) != 0 && point->GetLayer() == layer) {
            point->OpenDialog();
        }
    }
    return true;
}

}  // namespace aem
