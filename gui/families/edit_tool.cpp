#include "gui/families/edit_tool.h"

#include <complex>
#include <vector>

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/gui.h"
#include "gui/density/density_objects.h"
#include "gui/elements/curvilinear/curvilinear_objects.h"
#include "gui/elements/curvilinear/curvilinear_string.h"
#include "gui/elements/doublet/doublet_objects.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/families/array_container.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_objects.h"

namespace aem {

namespace {

// The edit tool picks with 8 pixels, a little less than the other tools.
constexpr int kEditPickPixels = 8;

// The dialog of the first listed well (or element) near the point; whether there was one.
template <typename List>
bool openFirstWellNear(const List& list, std::complex<double> p, double tolerance) {
    auto* well = list.FirstNear(p, tolerance);
    if (well != nullptr) well->OpenDialog();
    return well != nullptr;
}

// The dialogs of every listed well (or element) near the point; whether there was one.
template <typename List>
bool openEveryWellNear(const List& list, std::complex<double> p, double tolerance) {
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
    const bool given = openEveryWellNear(gui().arrays->Wells().GivenWells().layer, p, tolerance);
    const bool head = openEveryWellNear(gui().arrays->Wells().HeadWells().layer, p, tolerance);
    return given || head ||
           gui().arrays->Wells().TheissWells().layer.FirstNear(p, tolerance) != nullptr;
}

// The selected VARELs with a dialog: the first one near the point opens it.
bool openSelectedVarelAt(std::complex<double> p, double tolerance) {
    return openFirstWellNear(gui().arrays->Varels().ResistanceVAs().selected, p, tolerance) ||
           openFirstWellNear(gui().arrays->Varels().LeakyVAs().selected, p, tolerance) ||
           openFirstWellNear(gui().arrays->Varels().GivenVAs().selected, p, tolerance);
}

// The current layer side's VARELs near the point open their dialogs; whether an element of the
// side is near. Multi-resistance and phreatic-storage elements have no dialog and are not queued.
bool openCurrentLayerVarelsAt(std::complex<double> p, double tolerance) {
    const bool resistance =
        openEveryWellNear(gui().arrays->Varels().ResistanceVAs().layer, p, tolerance);
    const bool leaky = openEveryWellNear(gui().arrays->Varels().LeakyVAs().layer, p, tolerance);
    const bool given = openEveryWellNear(gui().arrays->Varels().GivenVAs().layer, p, tolerance);
    return resistance || leaky || given ||
           gui().arrays->Varels().MResVAs().layer.FirstNear(p, tolerance) != nullptr ||
           gui().arrays->Varels().PhreaticVAs().layer.FirstNear(p, tolerance) != nullptr;
}

// The first selected aquitard point near the point opens its dialog; whether there was one. The
// multi kinds have no dialog: they are not queued, so that the queue holds no entry that never
// closes.
bool openFirstSelectedAtardNear(std::complex<double> p, double tolerance) {
    return openFirstWellNear(gui().arrays->Aquitards().ResistanceATs().selected, p, tolerance) ||
           openFirstWellNear(gui().arrays->Aquitards().HeadATs().selected, p, tolerance) ||
           openFirstWellNear(gui().arrays->Aquitards().LeakyATs().selected, p, tolerance) ||
           gui().arrays->Aquitards().MResATs().selected.FirstNear(p, tolerance) != nullptr ||
           gui().arrays->Aquitards().MHeadATs().selected.FirstNear(p, tolerance) != nullptr;
}

// The current layer's aquitard points near the point open their dialogs; whether a point of the
// layer, a multi point included, is near.
bool openCurrentLayerAtardsAt(std::complex<double> p, double tolerance) {
    const bool resistance =
        openEveryWellNear(gui().arrays->Aquitards().ResistanceATs().layer, p, tolerance);
    const bool head = openEveryWellNear(gui().arrays->Aquitards().HeadATs().layer, p, tolerance);
    const bool leaky = openEveryWellNear(gui().arrays->Aquitards().LeakyATs().layer, p, tolerance);
    return resistance || head || leaky ||
           gui().arrays->Aquitards().MResATs().layer.FirstNear(p, tolerance) != nullptr ||
           gui().arrays->Aquitards().MHeadATs().layer.FirstNear(p, tolerance) != nullptr;
}

// Whether a density point or a doublet of the layer (only a selected one when asked) lies near the
// point. Neither has a dialog: a hit only counts, as for Theis wells.
bool isMirrorNear(std::complex<double> p, double tolerance, int layer, bool selectedOnly) {
    auto hit = [&](Element_c* object) {
        return object->GetLayer() == layer && object->IsNear(p, tolerance) != 0 &&
               (!selectedOnly || object->IsSelected() != 0);
    };
    for (int i = 0; i < gui().arrays->DensityPoints().NumDensityPoints(); ++i) {
        if (hit(gui().arrays->DensityPoints().GetDensityPoint(i))) return true;
    }
    for (int i = 0; i < gui().arrays->Doublets().NumDoublets(); ++i) {
        if (hit(gui().arrays->Doublets().GetDoublet(i))) return true;
    }
    return false;
}

// The selected String Data and strings at the point: the first selected point opens its dialog,
// else every point near on a selected element; true when one opened and the press ends. Every
// selected string near the point opens its dialog as well, without ending the press.
bool openSelectedCurviAt(std::complex<double> p, double tolerance) {
    for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
        const std::vector<CU_c*> found =
            gui().arrays->Curvilinear().GetCurviString(i)->CollectSelectedStringDataAt(p,
                                                                                       tolerance);
        if (!found.empty()) {
            found.front()->OpenDialog();
            return true;
        }
    }
    for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
        if (gui().arrays->Curvilinear().GetCurviString(i)->OpenSelectedStringDataDialogsAt(
                p, tolerance) != 0) {
            return true;
        }
    }
    std::complex<double> nearest;
    for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
        CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(i);
        if (s->IsSelected() != 0 && s->IsNear(p, &nearest, tolerance) != 0) s->OpenDialog();
    }
    return false;
}

// The String Data of the current layer at the point open their dialogs; without any, the strings
// near the point open theirs. Whether an element is near.
bool openCurviAt(std::complex<double> p, double tolerance) {
    bool opened = false;
    for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
        for (CU_c* cu :
             gui().arrays->Curvilinear().GetCurviString(i)->CollectStringDataAt(p, tolerance)) {
            cu->OpenDialog();
            opened = true;
        }
    }
    if (opened) return true;
    std::complex<double> nearest;
    bool found = false;
    for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
        CurviString_c* s = gui().arrays->Curvilinear().GetCurviString(i);
        if (s->IsNear(p, &nearest, tolerance) != 0) s->OpenDialog();
    }
    for (int i = 0; i < gui().arrays->Curvilinear().NumCurviStrings(); ++i) {
        if (gui().arrays->Curvilinear().GetCurviString(i)->TouchElementsAt(p, tolerance) != 0)
            found = true;
    }
    return found;
}

}  // namespace

EditTool_c::EditTool_c(Toolkit_c* toolkit) : Tool_c("E", "edit", toolkit) {
    m_tooltip = "Edit the properties of objects";
}

// The walk over the families that exist. The selected objects first, the first one hit ending
// the press: given and head wells, VARELs, aquitard points, String Data (selected strings open
// too), inhomogeneities, density points and doublets of the current layer, highlighted polygons.
// Then every hit object of the current layer: wells, VARELs, aquitard points, String Data or else
// strings, reference points, inhomogeneities, density points and doublets, polygons; the layer's
// global aquifer only when nothing was hit and no given well with a well-area sequence is under
// the cursor (such a well shows its element and polygon of the current boundary instead).
bool EditTool_c::MouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kEditPickPixels);
    const std::complex<double> p(x, y);
    const int layer = gui().values->Layer();
    auto polygonHit = [&](const Polygon_c* polygon) {
        return polygon->IsNearSide(p, m_hitTolerance) || polygon->IsNearNode(p, m_hitTolerance);
    };
    auto aquiferHit = [&](PolyAquifer_c* aquifer) {
        return aquifer->IsNear(p, m_hitTolerance) != 0 && aquifer->GetLayer() == layer;
    };
    if (openFirstWellNear(gui().arrays->Wells().GivenWells().selected, p, m_hitTolerance) ||
        openFirstWellNear(gui().arrays->Wells().HeadWells().selected, p, m_hitTolerance) ||
        openSelectedVarelAt(p, m_hitTolerance) || openFirstSelectedAtardNear(p, m_hitTolerance)) {
        return true;
    }
    if (openSelectedCurviAt(p, m_hitTolerance)) return true;
    for (int i = 0; i < gui().arrays->Aquifers().NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(i);
        if (aquiferHit(aquifer) && aquifer->IsSelected() != 0) {
            aquifer->OpenDialog();
            return true;
        }
    }
    if (isMirrorNear(p, m_hitTolerance, layer, true)) return true;
    for (int i = 0; i < gui().arrays->Polygons().NumHighlightedPolygons(); ++i) {
        Polygon_c* polygon = gui().arrays->Polygons().GetHighlightedPolygon(i);
        if (polygonHit(polygon)) {
            polygon->OpenDialog();
            return true;
        }
    }
    bool found = openCurrentLayerWellsAt(p, m_hitTolerance);
    found = openCurrentLayerVarelsAt(p, m_hitTolerance) || found;
    found = openCurrentLayerAtardsAt(p, m_hitTolerance) || found;
    found = openCurviAt(p, m_hitTolerance) || found;
    for (int i = 0; i < gui().arrays->ReferencePoints().NumReferencePoints(); ++i) {
        ReferencePoint* point = gui().arrays->ReferencePoints().GetReferencePoint(i);
        // A layer's point that was never set is not drawn, and no click finds it.
        if (point->IsInitialized() != 0 && point->IsNear(p, m_hitTolerance) != 0 &&
            point->GetLayer() == layer) {
            point->OpenDialog();
            found = true;
        }
    }
    for (int i = 0; i < gui().arrays->Aquifers().NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = gui().arrays->Aquifers().GetPolyAquifer(i);
        if (aquiferHit(aquifer)) {
            aquifer->OpenDialog();
            found = true;
        }
    }
    found = isMirrorNear(p, m_hitTolerance, layer, false) || found;
    for (int i = 0; i < gui().arrays->Polygons().NumPolygons(); ++i) {
        Polygon_c* polygon = gui().arrays->Polygons().GetPolygon(i);
        if (polygonHit(polygon)) {
            polygon->OpenDialog();
            found = true;
        }
    }
    if (found) return true;
    found = showWarelsOfGivenWellsAt(p);
    if (found) return true;
    for (int i = 0; i < gui().arrays->Aquifers().NumInfAquifers(); ++i) {
        InfAquifer_c* aquifer = gui().arrays->Aquifers().GetInfAquifer(i);
        if (aquifer->GetLayer() == layer) aquifer->OpenDialog();
    }
    return true;
}

// Every given well near the point that has a well-area sequence, whatever its layer, counts as
// hit: its element on the current layer and boundary and that element's polygon go into the
// error set until the button is released (those already there stay as they are).
bool EditTool_c::showWarelsOfGivenWellsAt(std::complex<double> p) {
    const int layer = gui().values->Layer();
    const int top = gui().values->LBoundaryTop() ? 1 : 0;
    bool found = false;
    const auto& wells = gui().arrays->Wells().GivenWells().all;
    for (int i = 0; i < wells.count; ++i) {
        GivenWell_c* well = wells[i];
        if (well->IsNear(p, m_hitTolerance) == 0 || !well->HasWarels()) continue;
        found = true;
        Warel_c* element = well->GetWarelAt(layer, top);
        AEMObject_c* polygon = element != nullptr ? element->GetPolygon() : nullptr;
        for (AEMObject_c* object : {static_cast<AEMObject_c*>(element), polygon}) {
            if (object == nullptr || gui().arrays->IsInErrorSet(object) != 0) continue;
            m_tempRedObjects.push_back(object);
            gui().arrays->AddToErrorSet(object);
        }
    }
    return found;
}

bool EditTool_c::MouseUp(float, float) {
    for (AEMObject_c* object : m_tempRedObjects) gui().arrays->RemoveFromErrorSet(object);
    m_tempRedObjects.clear();
    return true;
}

}  // namespace aem
