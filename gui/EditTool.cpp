#include "gui/EditTool.h"

#include <complex>

#include "gui/AquiferElement.h"
#include "gui/ArrayContainer.h"
#include "gui/Polygons.h"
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

// Whether it opened one.
template <typename T>
bool openEveryNear(const WellList<T>& list, std::complex<double> p, double tolerance) {
    bool opened = false;
    for (int i = 0; i < list.count; ++i) {
        if (list[i]->IsNear(p, tolerance) == 0) continue;
        list[i]->OpenDialog();
        opened = true;
    }
    return opened;
}

}  // namespace

EditTool_c::EditTool_c(Toolkit_c* toolkit) : Tool_c("E", "edit", toolkit) {
    m_tooltip = "Edit the properties of objects";
}

// The walk over the families that exist. The selected objects first, the first one hit ending
// the press: given and head wells, inhomogeneities of the current layer, highlighted polygons.
// Then every hit object of the current layer: wells, reference points, inhomogeneities,
// polygons; the layer's global aquifer only when nothing was hit. The families still to come add
// their passes at their places, and the well-area display of a given well.
bool EditTool_c::MouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kEditPickPixels);
    const std::complex<double> p(x, y);
    const int layer = g_view->Values()->Layer();
    auto polygonHit = [&](const Polygon_c* polygon) {
        return polygon->IsNearSide(p, m_hitTolerance) || polygon->IsNearNode(p, m_hitTolerance);
    };
    auto aquiferHit = [&](PolyAquifer_c* aquifer) {
        return aquifer->IsNear(p, m_hitTolerance) != 0 && aquifer->GetLayer() == layer;
    };
    if (openFirstNear(g_arrays->GivenWells().selected, p, m_hitTolerance) ||
        openFirstNear(g_arrays->HeadWells().selected, p, m_hitTolerance)) {
        return true;
    }
    for (int i = 0; i < g_arrays->NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = g_arrays->GetPolyAquifer(i);
        if (aquiferHit(aquifer) && aquifer->IsSelected() != 0) {
            aquifer->OpenDialog();
            return true;
        }
    }
    for (int i = 0; i < g_arrays->NumHighlightedPolygons(); ++i) {
        Polygon_c* polygon = g_arrays->GetHighlightedPolygon(i);
        if (polygonHit(polygon)) {
            polygon->OpenDialog();
            return true;
        }
    }
    // Theis wells have no dialog: they are not queued, so that the queue holds no entry that
    // never closes.
    bool found = openEveryNear(g_arrays->GivenWells().layer, p, m_hitTolerance);
    found = openEveryNear(g_arrays->HeadWells().layer, p, m_hitTolerance) || found;
    for (int i = 0; i < g_arrays->NumReferencePoints(); ++i) {
        ReferencePoint* point = g_arrays->GetReferencePoint(i);
        if (point->IsNear(p, m_hitTolerance) != 0 && point->GetLayer() == layer) {
            point->OpenDialog();
            found = true;
        }
    }
    for (int i = 0; i < g_arrays->NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = g_arrays->GetPolyAquifer(i);
        if (aquiferHit(aquifer)) {
            aquifer->OpenDialog();
            found = true;
        }
    }
    for (int i = 0; i < g_arrays->NumPolygons(); ++i) {
        Polygon_c* polygon = g_arrays->GetPolygon(i);
        if (polygonHit(polygon)) {
            polygon->OpenDialog();
            found = true;
        }
    }
    if (found) return true;
    for (int i = 0; i < g_arrays->NumInfAquifers(); ++i) {
        InfAquifer_c* aquifer = g_arrays->GetInfAquifer(i);
        if (aquifer->GetLayer() == layer) aquifer->OpenDialog();
    }
    return true;
}

}  // namespace aem
