/*
 * Answers a press by walking all given wells and putting the matching elements and their polygons
 * into the error set, noting each one in the press's shown list.
 */
#include "gui/elements/wellarea/wellarea_tools.h"

#include <initializer_list>

#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_objects.h"

namespace aem {

bool ShowWarelsOfGivenWellsAt(WellAreaContainer_c& wellAreas, const EditPress& press) {
    FamilyHost& host = wellAreas.Host();
    const int top = host.GetValues()->LBoundaryTop() ? 1 : 0;
    bool found = false;
    const auto& wells = wellAreas.Wells().GivenWells().all;
    for (int i = 0; i < wells.count; ++i) {
        GivenWell_c* well = wells[i];
        if (well->IsNear(press.point, press.tolerance) == 0 || !wellAreas.HasWarels(*well)) {
            continue;
        }
        // Set before the lookup, so a well whose sequence has no element on this boundary still
        // ends the press, with nothing shown.
        found = true;
        Warel_c* element = wellAreas.GetWarelAt(*well, press.layer, top);
        AEMObject_c* polygon = element != nullptr ? element->GetPolygon() : nullptr;
        for (AEMObject_c* object : {static_cast<AEMObject_c*>(element), polygon}) {
            // Only objects this press adds are noted as shown; a polygon shared by two wells'
            // elements is therefore noted once.
            if (object == nullptr || host.IsInErrorSet(object) != 0) continue;
            press.shown.push_back(object);
            host.AddToErrorSet(object);
        }
    }
    return found;
}

}  // namespace aem
