#include "gui/aquifer/aquifer_tools.h"

#include <complex>

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/engine_routines.h"
#include "gui/bridge/gui.h"
#include "gui/model/array_container.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_objects.h"
#include "gui/tools/menu_hooks.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

constexpr int kRPPickPixels = 10;

int rpToolLayer() {
    return gui().values->Layer();
}

// The right click of both inhomogeneity tools.
bool selectPolyAquiferOrHighlight(std::complex<double> z) {
    const double tolerance = PixelsToUnits(kRPPickPixels);
    if (gui().arrays->SelectPolyAquiferAt(z, tolerance) == 0) gui().arrays->HighlightPolygonAt(z);
    return true;
}

// Whether z lies inside the inhomogeneity's polygon.
bool insideOwnPolygon(PolyAquifer_c* aquifer, std::complex<double> z) {
    return aquifer->GetPolygon() != nullptr && aquifer->GetPolygon()->IsPointInside(z);
}

}  // namespace

AddPolyAQTool_c::AddPolyAQTool_c(Toolkit_c* toolkit) : Tool_c("+AQ", "addaq", toolkit) {
    m_tooltip =
        "Set Global Aquifer Properties (required) or\nAdd Polygon-Aquifer (Inhomogeneity) "
        "element";
    GetMenuHooks().openAquiferSettings = OpenInhomogeneitySettingsDialog;
}

bool AddPolyAQTool_c::MouseDown(float x, float y) {
    m_hitTolerance = PixelsToUnits(kRPPickPixels);
    std::complex<double> z(x, y);
    int layer = rpToolLayer();
    Polygon_c* polygon = nullptr;
    if (!gui().arrays->FindPolygonForNewElement(&polygon, z, 1, 0) || polygon == nullptr) {
        InfAquifer_c* aquifer = gui().arrays->GetInfAquiferOfLayer(&layer);
        if (aquifer == nullptr) {
            aquifer = gui().arrays->NewInfAquifer();
            aquifer->SetLayer(layer);
        }
        aquifer->OpenDialog();
        return true;
    }
    if (gui().arrays->IsAquiferPropertyLimitReached(1) == 1 ||
        gui().arrays->IsAquiferPolygonLimitReached(1) == 1) {
        return false;
    }
    if (polygon->IsAREL()) {
        UserMessage("AREL polygons may not contain Polygon-Aquifer points.", "Information");
        return false;
    }
    if (polygon->CountElements(kinds::kPolyAquifer.name, layer, 0) >= 1) {
        UserMessage("Only one AQ element may be added per polygon per layer", "Information");
        return false;
    }
    PolyAquifer_c* aquifer = gui().arrays->NewPolyAquifer();
    double permeability = 0.0;
    double thickness = 0.0;
    double base = 0.0;
    double porosity = 0.0;
    ENGNaqproperties(&layer, &z, &permeability, &thickness, &base, &porosity);
    aquifer->SetPermeabilityGiven(0);
    aquifer->SetThicknessGiven(0);
    aquifer->SetBaseGiven(0);
    aquifer->SetPorosityGiven(0);
    aquifer->SetPermeability(permeability);
    aquifer->SetThickness(thickness);
    aquifer->SetBase(base);
    aquifer->SetPorosity(porosity);
    aquifer->PutPolygon(polygon);
    aquifer->Move(z);
    aquifer->OpenDialog();
    gui().arrays->CheckOrphanDoublets(0);
    return true;
}

bool AddPolyAQTool_c::RightMouseDown(float x, float y) {
    return selectPolyAquiferOrHighlight({x, y});
}

MovePolyAQTool_c::MovePolyAQTool_c(Toolkit_c* toolkit) : Tool_c("AQ", "circle", toolkit) {
    m_tooltip = "Move a Polygon-Aquifer (Inhomogeneity) element";
}

bool MovePolyAQTool_c::GainCurToolFocus() {
    Check(m_polyAquifer == nullptr, "m_polyAquifer == nullptr", "GainCurToolFocus",
          "gui\\AquiferTool", 244);
    m_moving = 0;
    return true;
}

bool MovePolyAQTool_c::LoseCurToolFocus() {
    EndDrag();
    return true;
}

bool MovePolyAQTool_c::MouseDown(float x, float y) {
    // A drag whose release did not reach the tool ends here.
    EndDrag();
    m_hitTolerance = PixelsToUnits(kRPPickPixels);
    if (gui().arrays->FindPolyAquiferAt(&m_polyAquifer, {x, y}, m_hitTolerance, rpToolLayer()) !=
        0) {
        m_moving = 1;
        m_polyAquifer->MarkError();
    }
    return true;
}

bool MovePolyAQTool_c::MouseMoved(float x, float y, bool) {
    const std::complex<double> z(x, y);
    if (m_moving != 0 && insideOwnPolygon(m_polyAquifer, z)) m_polyAquifer->Move(z);
    return true;
}

bool MovePolyAQTool_c::MouseUp(float x, float y) {
    const std::complex<double> z(x, y);
    if (m_moving != 0 && insideOwnPolygon(m_polyAquifer, z)) m_polyAquifer->Move(z);
    EndDrag();
    return true;
}

bool MovePolyAQTool_c::RightMouseDown(float x, float y) {
    return selectPolyAquiferOrHighlight({x, y});
}

void MovePolyAQTool_c::EndDrag() {
    if (m_moving != 0) {
        m_polyAquifer->NotifyIfChanged();
        m_polyAquifer->ClearError();
        m_polyAquifer = nullptr;
    }
    m_moving = 0;
}

AddRPTool_c::AddRPTool_c(Toolkit_c* toolkit) : Tool_c("+RF", "addrf", toolkit) {
    m_tooltip = "Add reference point (required)";
}

bool AddRPTool_c::MouseDown(float x, float y) {
    const std::complex<double> z(x, y);
    ReferencePoint* point = gui().arrays->GetReferencePointOfLayer(rpToolLayer());
    if (point == nullptr) {
        point = gui().arrays->NewReferencePoint();
        point->Move(z);
        point->SetLayer(rpToolLayer());
        point->OpenDialog();
    } else if (point->IsReferencePointInitialized()) {
        UserMessage(
            "Only one reference point can be added per layer.\n\nView or modify the existing "
            "point with the Edit tool.",
            "Error");
    } else {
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
    for (int i = 0; i < gui().arrays->NumReferencePoints(); ++i) {
        ReferencePoint* point = gui().arrays->GetReferencePoint(i);
        if (point->IsNear(z, m_hitTolerance) != 0 && point->GetLayer() == rpToolLayer()) {
            m_referencePoint = point;
            m_referencePoint->MarkError();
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
    if (m_referencePoint != nullptr) m_referencePoint->Move({x, y});
    EndDrag();
    return true;
}

void MoveRPTool_c::EndDrag() {
    if (m_referencePoint == nullptr) return;
    m_referencePoint->NotifyIfChanged();
    m_referencePoint->ClearError();
    m_referencePoint = nullptr;
}

}  // namespace aem
