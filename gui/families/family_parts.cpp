// Each family's part of the model container as the family and its entry reach it: the part's
// Of() is declared with the part and defined here, where the container is known.
#include "gui/families/array_container.h"

#include "gui/aquifer/aquifer_container.h"
#include "gui/density/density_container.h"
#include "gui/elements/aquitard/aquitard_container.h"
#include "gui/elements/areasink/areasink_container.h"
#include "gui/elements/curvilinear/curvilinear_container.h"
#include "gui/elements/doublet/doublet_container.h"
#include "gui/elements/linesink/linesink_container.h"
#include "gui/elements/varel/varel_container.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/wellarea/wellarea_container.h"
#include "gui/polygon/polygon_container.h"
#include "gui/reference/reference_container.h"

namespace aem {

// Leads from the whole container to the one part a family's code works on, by handing on the
// reference the container's accessor returns. The container holds its parts by value and needs
// their full types, while these bodies need the full container; defining them outside the part
// headers breaks that circle. Nothing is created or copied, so a reference lives no longer than
// its container. Arels goes sideways instead, from one part through its container to another.
AquiferContainer_c& AquiferContainer_c::Of(ArrayContainer_c& container) {
    return container.Aquifers();
}

DensityContainer_c& DensityContainer_c::Of(ArrayContainer_c& container) {
    return container.DensityPoints();
}

AquitardContainer_c& AquitardContainer_c::Of(ArrayContainer_c& container) {
    return container.Aquitards();
}

CurvilinearContainer_c& CurvilinearContainer_c::Of(ArrayContainer_c& container) {
    return container.Curvilinear();
}

DoubletContainer_c& DoubletContainer_c::Of(ArrayContainer_c& container) {
    return container.Doublets();
}

LineSinkContainer_c& LineSinkContainer_c::Of(ArrayContainer_c& container) {
    return container.LineSinks();
}

VarelContainer_c& VarelContainer_c::Of(ArrayContainer_c& container) {
    return container.Varels();
}

WellContainer_c& WellContainer_c::Of(ArrayContainer_c& container) {
    return container.Wells();
}

WellAreaContainer_c& WellAreaContainer_c::Of(ArrayContainer_c& container) {
    return container.WellAreas();
}

PolygonContainer_c& PolygonContainer_c::Of(ArrayContainer_c& container) {
    return container.Polygons();
}

ReferenceContainer_c& ReferenceContainer_c::Of(ArrayContainer_c& container) {
    return container.ReferencePoints();
}

// The container declares the varels before the area sinks, so the area sinks are built later and
// destroyed earlier. Call this only while the whole container exists, not from the varel part's
// constructor or destructor.
ArelPart& VarelContainer_c::Arels() {
    return m_container.AreaSinks();
}

}  // namespace aem
