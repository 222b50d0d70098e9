#include "gui/elements/wellarea/wellarea_tools.h"

#include <initializer_list>

#include "gui/bridge/gui.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/model/error_set.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_objects.h"

namespace aem {

bool ShowWarelsOfGivenWellsAt(const EditPress& press) {
    const int top = gui().values->LBoundaryTop() ? 1 : 0;
    bool found = false;
    const auto& wells = WellContainer_c::Of(*gui().arrays).GivenWells().all;
    for (int i = 0; i < wells.count; ++i) {
        GivenWell_c* well = wells[i];
        if (well->IsNear(press.point, press.tolerance) == 0 || !well->HasWarels()) continue;
        found = true;
        Warel_c* element = well->GetWarelAt(press.layer, top);
        AEMObject_c* polygon = element != nullptr ? element->GetPolygon() : nullptr;
        for (AEMObject_c* object : {static_cast<AEMObject_c*>(element), polygon}) {
            if (object == nullptr || gui().errorSet->IsInErrorSet(object) != 0) continue;
            press.shown.push_back(object);
            gui().errorSet->AddToErrorSet(object);
        }
    }
    return found;
}

}  // namespace aem
