#include "gui/EditTool.h"

#include <complex>
#include <vector>

#include "gui/AquiferElement.h"
#include "gui/ArrayContainer.h"
#include "gui/CurvilinearObjects.h"
#include "gui/CurvilinearString.h"
#include "gui/Polygons.h"
#include "gui/RefPoint.h"
#include "gui/Wells.h"
#include "gui/ZyfonValues.h"
#include "gui/ZyfonView.h"

namespace aem {

namespace {

// The edit tool picks with 8 pixels, a little less than the other tools.
constexpr int kEditPickPixels = 8;

// The dialog of the first listed well near the point; whether there was one.
template <typename T>
bool openFirstWellNear(const WellList<T>& list, std::complex<double> p, double tolerance) {
    T* well = list.FirstNear(p, tolerance);
    if (well != nullptr) well->OpenDialog();
    return well != nullptr;
}

// The dialogs of every listed well near the point; whether there was one.
template <typename T>
bool openEveryWellNear(const WellList<T>& list, std::complex<double> p, double tolerance) {
    bool found = false;
    for (int i = 0; i < list.count; ++i) {
        if (list[i]->IsNear(p, tolerance) != 0) {
            list[i]->OpenDialog();
            found = true;
        }
    }
    return found;
}

// The current layer's given and head wells near the point open their dialogs; whether a well of
// the layer, a Theis well included, is near. Theis wells have no dialog: they are not queued, so
// that the queue holds no entry that never closes.
bool openCurrentLayerWellsAt(std::complex<double> p, double tolerance) {
    const bool given = openEveryWellNear(g_arrays->GivenWells().layer, p, tolerance);
    const bool head = openEveryWellNear(g_arrays->HeadWells().layer, p, tolerance);
    return given || head || g_arrays->TheissWells().layer.FirstNear(p, tolerance) != nullptr;
}

// The selected String Data and strings at the point: the first selected point opens its dialog,
// else every point near on a selected element; true when one opened and the press ends. Every
// selected string near the point opens its dialog as well, without ending the press.
bool openSelectedCurviAt(std::complex<double> p, double tolerance) {
    for (int i = 0; i < g_arrays->NumCurviStrings(); ++i) {
        const std::vector<CU_c*> found =
            g_arrays->GetCurviString(i)->CollectSelectedStringDataAt(p, tolerance);
        if (!found.empty()) {
            found.front()->OpenDialog();
            return true;
        }
    }
    for (int i = 0; i < g_arrays->NumCurviStrings(); ++i) {
        if (g_arrays->GetCurviString(i)->OpenSelectedStringDataDialogsAt(p, tolerance) != 0) {
            return true;
        }
    }
    std::complex<double> nearest;
    for (int i = 0; i < g_arrays->NumCurviStrings(); ++i) {
        CurviString_c* s = g_arrays->GetCurviString(i);
        if (s->IsSelected() != 0 && s->IsNear(p, &nearest, tolerance) != 0) s->OpenDialog();
    }
    return false;
}

// The String Data of the current layer at the point open their dialogs; without any, the strings
// near the point open theirs. Whether an element is near.
bool openCurviAt(std::complex<double> p, double tolerance) {
    bool opened = false;
    for (int i = 0; i < g_arrays->NumCurviStrings(); ++i) {
        for (CU_c* cu : g_arrays->GetCurviString(i)->CollectStringDataAt(p, tolerance)) {
            cu->OpenDialog();
            opened = true;
        }
    }
    if (opened) return true;
    std::complex<double> nearest;
    bool found = false;
    for (int i = 0; i < g_arrays->NumCurviStrings(); ++i) {
        CurviString_c* s = g_arrays->GetCurviString(i);
        if (s->IsNear(p, &nearest, tolerance) != 0) s->OpenDialog();
    }
    for (int i = 0; i < g_arrays->NumCurviStrings(); ++i) {
        if (g_arrays->GetCurviString(i)->TouchElementsAt(p, tolerance) != 0) found = true;
    }
    return found;
}

}  // namespace

EditTool_c::EditTool_c(Toolkit_c* toolkit) : Tool_c("E", "edit", toolkit) {
    m_tooltip = "Edit the properties of objects";
}

// The walk over the families that exist. The selected objects first, the first one hit ending
// the press: given and head wells, String Data (selected strings open too), inhomogeneities of
// the current layer, highlighted polygons. Then every hit object of the current layer: wells,
// String Data or else strings, reference points, inhomogeneities, polygons; the layer's global
// aquifer only when nothing was hit. The families still to come add their passes at their places,
// and the well-area display of a given well.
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
    if (openFirstWellNear(g_arrays->GivenWells().selected, p, m_hitTolerance) ||
        openFirstWellNear(g_arrays->HeadWells().selected, p, m_hitTolerance)) {
        return true;
    }
    if (openSelectedCurviAt(p, m_hitTolerance)) return true;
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
    bool found = openCurrentLayerWellsAt(p, m_hitTolerance);
    found = openCurviAt(p, m_hitTolerance) || found;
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
