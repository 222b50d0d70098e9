#include "gui/families/edit_tool.h"

#include "gui/families/array_container.h"
#include "gui/families/container_families.h"
#include "gui/model/family_id.h"
#include "gui/model/model_values.h"
#include "gui/tools/family_tools.h"

namespace aem {

namespace {

// The edit tool picks with 8 pixels, a little less than the other tools.
constexpr int kEditPickPixels = 8;

}  // namespace

EditTool_c::EditTool_c(Toolkit_c* toolkit, ArrayContainer_c& container)
    : Tool_c("E", "edit", toolkit), m_container(container) {
    m_tooltip = "Edit the properties of objects";
}

// The walk over the families, each doing its part (FamilyTools): the selected objects first, the
// first one hit ending the press: given and head wells, VARELs, aquitard points, String Data
// (selected strings open too), inhomogeneities, density points and doublets of the current layer,
// highlighted polygons. Then every hit object of the current layer: wells, VARELs, aquitard
// points, String Data or else strings, reference points, inhomogeneities, density points and
// doublets, polygons; the layer's global aquifer only when nothing was hit and no given well with
// a well-area sequence is under the cursor (such a well shows its element and polygon of the
// current boundary instead).
bool EditTool_c::MouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kEditPickPixels);
    const EditPress press{.point = {x, y},
                          .tolerance = m_hitTolerance,
                          .layer = m_container.GetValues()->Layer(),
                          .shown = m_tempRedObjects};
    for (FamilyId id : orders::kEditSelected) {
        if (familyOf(id).tools->editSelected.run(m_container.PartOf(id), press)) return true;
    }
    bool found = false;
    for (FamilyId id : orders::kEditAt) {
        found = familyOf(id).tools->editAt.run(m_container.PartOf(id), press) || found;
    }
    if (found) return true;
    for (FamilyId id : orders::kEditNothingHit) {
        if (familyOf(id).tools->editNothingHit.run(m_container.PartOf(id), press)) break;
    }
    return true;
}

bool EditTool_c::MouseUp(float, float) {
    for (AEMObject_c* object : m_tempRedObjects) m_container.RemoveFromErrorSet(object);
    m_tempRedObjects.clear();
    return true;
}

}  // namespace aem
