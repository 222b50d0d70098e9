#include "gui/aquifer/aquifer_tools.h"

#include <imgui.h>

#include <complex>

#include "gui/aquifer/aquifer_container.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/gui.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/reference/reference_container.h"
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
    if (AquiferContainer_c::Of(*gui().arrays).SelectPolyAquiferAt(z, tolerance) == 0)
        gui().familyHost->Polygons().HighlightPolygonAt(z);
    return true;
}

// Whether z lies inside the inhomogeneity's polygon.
bool insideOwnPolygon(PolyAquifer_c* aquifer, std::complex<double> z) {
    return aquifer->GetPolygon() != nullptr && aquifer->GetPolygon()->IsPointInside(z);
}

}  // namespace

AddPolyAQTool_c::AddPolyAQTool_c(Toolkit_c* toolkit) : AddTool_c("+AQ", "addaq", toolkit) {
    m_tooltip =
        "Set Global Aquifer Properties (required) or\nAdd Polygon-Aquifer (Inhomogeneity) "
        "element";
    GetMenuHooks().openAquiferSettings = OpenInhomogeneitySettingsDialog;
}

bool AddPolyAQTool_c::Add(std::complex<double> z) {
    m_hitTolerance = PixelsToUnits(kRPPickPixels);
    int layer = rpToolLayer();
    Polygon_c* polygon = nullptr;
    if (!gui().familyHost->Polygons().FindPolygonForNewElement(&polygon, z, 1, 0) ||
        polygon == nullptr) {
        InfAquifer_c* aquifer = AquiferContainer_c::Of(*gui().arrays).GetInfAquiferOfLayer(&layer);
        if (aquifer == nullptr) {
            aquifer = AquiferContainer_c::Of(*gui().arrays).NewInfAquifer();
            aquifer->SetLayer(layer);
        }
        aquifer->OpenDialog();
        return true;
    }
    if (AquiferContainer_c::Of(*gui().arrays).IsAquiferPropertyLimitReached(1) == 1 ||
        AquiferContainer_c::Of(*gui().arrays).IsAquiferPolygonLimitReached(1) == 1) {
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
    PolyAquifer_c* aquifer = AquiferContainer_c::Of(*gui().arrays).NewPolyAquifer();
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
    gui().familyHost->CheckOrphanDoublets(0);
    return true;
}

bool AddPolyAQTool_c::RightMouseDown(float x, float y) {
    return selectPolyAquiferOrHighlight({x, y});
}

MovePolyAQTool_c::MovePolyAQTool_c(Toolkit_c* toolkit) : DragTool_c("AQ", "circle", toolkit) {
    m_tooltip = "Move a Polygon-Aquifer (Inhomogeneity) element";
}

bool MovePolyAQTool_c::GainCurToolFocus() {
    // Source and line as this check's reports have always named them, wherever it sits now.
    Check(Held<PolyAquifer_c>() == nullptr, "m_polyAquifer == nullptr", "GainCurToolFocus",
          "gui\\AquiferTool", 244);
    return true;
}

void MovePolyAQTool_c::Pick(std::complex<double> point) {
    PolyAquifer_c* aquifer = nullptr;
    if (AquiferContainer_c::Of(*gui().arrays)
            .FindPolyAquiferAt(&aquifer, point, m_hitTolerance, rpToolLayer()) != 0) {
        Hold(aquifer);
    }
}

// Outside its polygon the inhomogeneity stays where it last was.
bool MovePolyAQTool_c::Drag(std::complex<double> point) {
    PolyAquifer_c* aquifer = Held<PolyAquifer_c>();
    if (insideOwnPolygon(aquifer, point)) aquifer->Move(point);
    return true;
}

bool MovePolyAQTool_c::RightMouseDown(float x, float y) {
    return selectPolyAquiferOrHighlight({x, y});
}

AddRPTool_c::AddRPTool_c(Toolkit_c* toolkit) : AddTool_c("+RF", "addrf", toolkit) {
    m_tooltip = "Add reference point (required)";
}

bool AddRPTool_c::Add(std::complex<double> z) {
    ReferencePoint* point =
        ReferenceContainer_c::Of(*gui().arrays).GetReferencePointOfLayer(rpToolLayer());
    if (point == nullptr) {
        point = ReferenceContainer_c::Of(*gui().arrays).NewReferencePoint();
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

MoveRPTool_c::MoveRPTool_c(Toolkit_c* toolkit) : DragTool_c("RF", "circle", toolkit) {
    m_tooltip = "Move reference point";
}

void MoveRPTool_c::Pick(std::complex<double> point) {
    for (int i = 0; i < ReferenceContainer_c::Of(*gui().arrays).NumReferencePoints(); ++i) {
        ReferencePoint* reference = ReferenceContainer_c::Of(*gui().arrays).GetReferencePoint(i);
        if (reference->IsNear(point, m_hitTolerance) != 0 &&
            reference->GetLayer() == rpToolLayer()) {
            Hold(reference);
            return;
        }
    }
}

// The point follows the pointer wherever it goes.
bool MoveRPTool_c::Drag(std::complex<double> point) {
    Held<ReferencePoint>()->Move(point);
    return true;
}

void ShowAquiferToolSettings() {
    const MenuHooks& hooks = GetMenuHooks();
    if (ImGui::MenuItem("Aquifer Inhomogeneity", nullptr, false,
                        static_cast<bool>(hooks.openAquiferSettings))) {
        hooks.openAquiferSettings();
    }
}

namespace {

// An inhomogeneity of the current layer near the point.
bool isAquiferHit(PolyAquifer_c* aquifer, const EditPress& press) {
    return aquifer->IsNear(press.point, press.tolerance) != 0 && aquifer->GetLayer() == press.layer;
}

}  // namespace

bool EditSelectedAquifers(const EditPress& press) {
    AquiferContainer_c& aquifers = AquiferContainer_c::Of(*gui().arrays);
    for (int i = 0; i < aquifers.NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = aquifers.GetPolyAquifer(i);
        if (isAquiferHit(aquifer, press) && aquifer->IsSelected() != 0) {
            aquifer->OpenDialog();
            return true;
        }
    }
    return false;
}

bool EditAquifersAt(const EditPress& press) {
    AquiferContainer_c& aquifers = AquiferContainer_c::Of(*gui().arrays);
    bool found = false;
    for (int i = 0; i < aquifers.NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = aquifers.GetPolyAquifer(i);
        if (isAquiferHit(aquifer, press)) {
            aquifer->OpenDialog();
            found = true;
        }
    }
    return found;
}

bool EditGlobalAquifer(const EditPress& press) {
    AquiferContainer_c& aquifers = AquiferContainer_c::Of(*gui().arrays);
    for (int i = 0; i < aquifers.NumInfAquifers(); ++i) {
        InfAquifer_c* aquifer = aquifers.GetInfAquifer(i);
        if (aquifer->GetLayer() == press.layer) aquifer->OpenDialog();
    }
    return true;
}

bool EditReferencePointsAt(const EditPress& press) {
    ReferenceContainer_c& points = ReferenceContainer_c::Of(*gui().arrays);
    bool found = false;
    for (int i = 0; i < points.NumReferencePoints(); ++i) {
        ReferencePoint* point = points.GetReferencePoint(i);
        // A layer's point that was never set is not drawn, and no click finds it.
        if (point->IsInitialized() != 0 && point->IsNear(press.point, press.tolerance) != 0 &&
            point->GetLayer() == press.layer) {
            point->OpenDialog();
            found = true;
        }
    }
    return found;
}

}  // namespace aem
