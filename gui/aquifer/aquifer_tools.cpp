/*
 * Handles mouse presses on the model's aquifer data: one tool adds global aquifers and
 * inhomogeneities, one drags an inhomogeneity, and three free functions open dialogs for an edit
 * press. Objects are found and made through the AquiferContainer_c that both tools hold by
 * reference, so it must outlive them. The current layer is read from the host's model values at
 * each press. The add tool's constructor also sets the menu hook on which ShowAquiferToolSettings
 * depends.
 */
#include "gui/aquifer/aquifer_tools.h"

#include <imgui.h>

#include <complex>

#include "gui/aquifer/aquifer_container.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/tools/menu_hooks.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// Kept in screen pixels and converted at each use, so the reach follows the canvas's current
// scale.
constexpr int kAquiferPickPixels = 10;

int aquiferToolLayer(const AquiferContainer_c& aquifers) {
    return aquifers.Host().GetValues()->Layer();
}

// The right click of both inhomogeneity tools.
bool selectPolyAquiferOrHighlight(AquiferContainer_c& aquifers, std::complex<double> z) {
    const double tolerance = PixelsToUnits(*aquifers.Host().GetCanvas(), kAquiferPickPixels);
    // The polygon is highlighted only when no inhomogeneity was selected at the point.
    if (aquifers.SelectPolyAquiferAt(z, tolerance) == 0) aquifers.Polygons().HighlightPolygonAt(z);
    return true;
}

// Whether z lies inside the inhomogeneity's polygon.
bool insideOwnPolygon(PolyAquifer_c* aquifer, std::complex<double> z) {
    // An inhomogeneity bound to no polygon counts as outside, so Drag leaves it in place.
    return aquifer->GetPolygon() != nullptr && aquifer->GetPolygon()->IsPointInside(z);
}

}  // namespace

AddPolyAQTool_c::AddPolyAQTool_c(Toolkit_c* toolkit, AquiferContainer_c& aquifers)
    : AddTool_c("+AQ", "addaq", toolkit), m_aquifers(aquifers) {
    m_tooltip =
        "Set Global Aquifer Properties (required) or\nAdd Polygon-Aquifer (Inhomogeneity) "
        "element";
    GetMenuHooks().openAquiferSettings = OpenInhomogeneitySettingsDialog;
}

bool AddPolyAQTool_c::Add(std::complex<double> z) {
    m_hitTolerance = PixelsToUnits(kAquiferPickPixels);
    int layer = aquiferToolLayer(m_aquifers);
    Polygon_c* polygon = nullptr;
    // A press outside any usable polygon means the layer's global aquifer. With layer 2 current
    // and no such aquifer yet, one is made and given layer 2; a later press finds that object and
    // reopens its dialog, so the layer gets no second one.
    if (!m_aquifers.Polygons().FindPolygonForNewElement(&polygon, z, 1, 0) || polygon == nullptr) {
        InfAquifer_c* aquifer = m_aquifers.GetInfAquiferOfLayer(&layer);
        if (aquifer == nullptr) {
            aquifer = m_aquifers.NewInfAquifer();
            aquifer->SetLayer(layer);
        }
        aquifer->OpenDialog();
        return true;
    }
    // The refusals come before NewPolyAquifer, so a refused press leaves no half-made element
    // behind.
    if (m_aquifers.IsAquiferPropertyLimitReached(1) == 1 ||
        m_aquifers.IsAquiferPolygonLimitReached(1) == 1) {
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
    PolyAquifer_c* aquifer = m_aquifers.NewPolyAquifer();
    double permeability = 0.0;
    double thickness = 0.0;
    double base = 0.0;
    double porosity = 0.0;
    // Filled with what the engine applies at the point, so the dialog starts from those values.
    // All four outputs are doubles: swapping two would still compile.
    ENGNaqproperties(&layer, &z, &permeability, &thickness, &base, &porosity);
    // The values are inherited, not given, so all four flags start at 0; the dialog's OK is
    // refused until at least one is given.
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
    m_aquifers.Host().RecheckAfterEdit(FamilyId::Aquifers);
    return true;
}

bool AddPolyAQTool_c::RightMouseDown(float x, float y) {
    return selectPolyAquiferOrHighlight(m_aquifers, {x, y});
}

MovePolyAQTool_c::MovePolyAQTool_c(Toolkit_c* toolkit, AquiferContainer_c& aquifers)
    : DragTool_c("AQ", "circle", toolkit), m_aquifers(aquifers) {
    m_tooltip = "Move a Polygon-Aquifer (Inhomogeneity) element";
}

// No element may still be held from an earlier drag when the tool becomes current.
bool MovePolyAQTool_c::GainCurToolFocus() {
    // Source and line as this check's reports have always named them, wherever it sits now.
    Check(Held<PolyAquifer_c>() == nullptr, "m_polyAquifer == nullptr", "GainCurToolFocus",
          "gui\\AquiferTool", 244);
    return true;
}

void MovePolyAQTool_c::Pick(std::complex<double> point) {
    PolyAquifer_c* aquifer = nullptr;
    if (m_aquifers.FindPolyAquiferAt(&aquifer, point, m_hitTolerance,
                                     aquiferToolLayer(m_aquifers)) != 0) {
        Hold(aquifer);
    }
}

// Outside its polygon the inhomogeneity stays where it last was.
bool MovePolyAQTool_c::Drag(std::complex<double> point) {
    PolyAquifer_c* aquifer = Held<PolyAquifer_c>();
    // Tests the target point, not the present position, so the element jumps to the pointer once
    // that is back inside. An element must be held.
    if (insideOwnPolygon(aquifer, point)) aquifer->Move(point);
    return true;
}

bool MovePolyAQTool_c::RightMouseDown(float x, float y) {
    return selectPolyAquiferOrHighlight(m_aquifers, {x, y});
}

void ShowAquiferToolSettings() {
    const MenuHooks& hooks = GetMenuHooks();
    // With an empty hook the entry is greyed out and MenuItem returns false, so the empty hook is
    // not called.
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

// Stops at the first selected hit in container order, so one press opens at most one dialog here.
bool EditSelectedAquifers(AquiferContainer_c& aquifers, const EditPress& press) {
    for (int i = 0; i < aquifers.NumPolyAquifers(); ++i) {
        PolyAquifer_c* aquifer = aquifers.GetPolyAquifer(i);
        if (isAquiferHit(aquifer, press) && aquifer->IsSelected() != 0) {
            aquifer->OpenDialog();
            return true;
        }
    }
    return false;
}

// Selection is ignored and the loop does not stop early: two inhomogeneities within tolerance both
// get OpenDialog.
bool EditAquifersAt(AquiferContainer_c& aquifers, const EditPress& press) {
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

// Only the press's layer counts, not its point. The result is true even when the layer has no
// global aquifer, and none is made here, unlike in Add.
bool EditGlobalAquifer(AquiferContainer_c& aquifers, const EditPress& press) {
    for (int i = 0; i < aquifers.NumInfAquifers(); ++i) {
        InfAquifer_c* aquifer = aquifers.GetInfAquifer(i);
        if (aquifer->GetLayer() == press.layer) aquifer->OpenDialog();
    }
    return true;
}

}  // namespace aem
