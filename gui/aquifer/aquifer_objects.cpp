/*
 * Holds the values of a layer's global aquifer and of the inhomogeneities bound to polygons, runs
 * their edit dialogs, and moves them between the dialogs, the engine and the script. An edit goes
 * from static dialog fields through a check against the engine's limits into the object's setters,
 * which mark it modified so that the container pushes the whole layer system again. The global
 * dialog pushes at once and undoes a refused edit, while the inhomogeneity dialog only announces
 * the change. The dialog fields and the automatic-doublet settings are file-wide statics shared by
 * all objects, so only one dialog of a kind can be edited at a time.
 */
#include "gui/aquifer/aquifer_objects.h"

#include <imgui.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/bridge/numbers.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/family_host.h"
#include "gui/model/line_kind.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

constexpr int kAquiferMarkerPixels = 6;
constexpr int kAquiferPlainPen = 0;
constexpr const char* kGlobalDialogTitle = "Global Aquifer Properties";
constexpr const char* kGlobalErrorTitle = "Global Aquifer Error";
constexpr const char* kInhomogeneityTitle = "Aquifer Inhomogeneity";
constexpr const char* kInhomogeneityErrorTitle = "Aquifer Inhomogeneity Error";
constexpr const char* kInhomogeneityErrorText = "At least one aquifer property must be selected.";
constexpr const char* kSettingsTitle = "Aquifer Inhomogeneity Settings";
constexpr float kInhomogeneityDialogChars = 32.6f;
constexpr float kSettingsDialogChars = 33.2f;
constexpr float kSettingsFieldChars = 10.1f;
constexpr int kSettingsFastStep = 100;
// The global dialog's field of the hydraulic conductivity.
constexpr const char* kConductivityField = "Hydraulic Cond.";
// The inhomogeneity dialog's rows: the labels of their check boxes.
constexpr const char* kPropertyLabels[PolyAquifer_c::kNumRows] = {"Permeability", "Base",
                                                                  "Thickness", "Porosity"};

// The automatic doublets' settings.
bool s_autoDoublets = true;
// The starting values multiply to 6 * 4 = 24, exactly the most control points that
// doubletSettingsError accepts, so raising the overspecification means lowering the order first.
int s_doubletOrder = 6;
int s_doubletOverspec = 4;

// The global dialog's state.
InfAquifer_c::DialogFields s_globalFields;
std::string s_globalErrorText;
bool s_recentreGlobalDialog = false;

// The inhomogeneity dialog's state.
PolyAquifer_c::DialogFields s_polyFields;
// The position the inhomogeneity had when its dialog opened; PressDialogOk needs it to move the
// object from its old place to the typed one.
std::complex<double> s_savedPosition{0.0, 0.0};
// Set when unticking a property has cleared the error mark, so that the next frame of PopupModal
// puts it back.
bool s_remarkPolyAquifer = false;
std::string s_polyErrorText;
bool s_recentrePolyDialog = false;

// The settings dialog's state.
bool s_settingsAuto = true;
// Working copies: what is typed reaches s_doubletOrder and its companions only when OK accepts it.
int s_settingsOrder = 6;
int s_settingsOverspec = 4;
bool s_openSettings = false;
bool s_recentreSettings = false;
std::string s_settingsErrorText;
constexpr const char* kSettingsErrorTitle = "Aquifer Inhomogeneity Settings Error";

// A value of a dialog: whether it is given, its property (the engine's kind of aquifer point,
// kPointConductivity .. kPointPorosity), the value and the label of its field.
struct AquiferValue {
    // A value that is not given is skipped by both checks, whatever number it holds.
    bool given;
    int code;
    double value;
    const char* field;
};

// The engine's AQUIFER menu refuses a hydraulic conductivity or a thickness that is not greater
// than 0, and then any value outside its input bound, for a layer and for a point of an
// inhomogeneity alike; the dialogs refuse the same (a refused value the push left out gave the
// layer the values of its clear, or the zone those of its parent). The reason with the refused
// field named, empty when the values may stand.
std::string aquiferValueError(std::initializer_list<AquiferValue> values) {
    // Signs are checked for all values before any bound is, so a thickness of 0 is reported ahead
    // of a conductivity beyond its bound, even though the conductivity comes first in the list. A
    // base or a porosity passes this loop whatever its sign and is judged by the engine's bounds
    // alone.
    for (const AquiferValue& v : values) {
        if (!v.given || v.value > 0.0) continue;
        if (v.code == zyfon::kPointConductivity) {
            return RefusedFieldsText("The hydraulic conductivity must be greater than 0.",
                                     {v.field});
        }
        if (v.code == zyfon::kPointThickness) {
            return RefusedFieldsText("The thickness must be greater than 0.", {v.field});
        }
    }
    for (const AquiferValue& v : values) {
        if (!v.given) continue;
        int code = v.code;
        double value = v.value;
        // The engine's routine takes pointers, hence the local copies of the constant entry. The
        // first refusal ends the search, so one message names one field.
        std::string refusal = ENGNaqboundrefusal(&code, &value);
        if (!refusal.empty()) return RefusedFieldsText(refusal, {v.field});
    }
    return {};
}

// The doublets placed along an inhomogeneity hold at most 6 strengths and 24 control points, as
// the AQUIFER menu's ORDER and OVERSPEC check.
constexpr int kMaxDoubletOrder = 6;
constexpr int kMaxDoubletControlPoints = 24;

std::string doubletSettingsError(int order, int overspecification) {
    // Order 6 with overspecification 4 gives 24 and passes, as does 4 with 6; 6 with 5 gives 30
    // and is refused although each number alone would do.
    if (order < 1 || order > kMaxDoubletOrder || overspecification < 1 ||
        order * overspecification > kMaxDoubletControlPoints) {
        return "The polynomial order must lie between 1 and " + std::to_string(kMaxDoubletOrder) +
               ", and the order times the overspecification may not exceed " +
               std::to_string(kMaxDoubletControlPoints) + ".";
    }
    return {};
}

// The doublet settings belong to no single aquifer object, so a change to them raises the aquifer
// flag directly. Without that flag the container's PutAquifers returns before pushing anything.
void reportAquiferChange(ModelValues* values) {
    if (values != nullptr) values->SetChanged(kind::kAquifer);
}

int aquiferDialogLayer(const ModelValues* values) {
    return values != nullptr ? values->Layer() : 1;
}

// A modal popup that another modal (a message) closed under it opens again while its dialog is
// up; then its window begins. Whether it is open.
bool BeginAquiferPopup(const char* title, bool dialogOpen) {
    // The popup has to be opened before BeginPopupModal in the same frame, or the dialog would be
    // missing for a frame. On true the caller owes an EndPopup, also when its dialog has been
    // closed meanwhile and it only wants to shut the window.
    if (dialogOpen && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    return ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

}  // namespace

// Aquifer_c.

Aquifer_c::~Aquifer_c() {
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) ClearError();
    // A deletion is a change too: the next push clears the engine's aquifers and sends those that
    // remain, which drops this one there as well.
    SetChanged();
    LeaveRegion();
}

// Sets no pen, so the shape takes whatever colour the canvas has at the moment; DrawStatus is the
// variant that chooses one.
void Aquifer_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void Aquifer_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// Opens no object drawing of its own, so the container can call it for one inhomogeneity after
// another; DrawStatus adds the bracket for a single object. Selection wins over error: a selected
// object in error shows the selection colour until it is deselected.
void Aquifer_c::DrawWithStatusPen() {
    if (IsSelected() != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
    } else {
        DrawCanvas().SetPenColor(kAquiferPlainPen);
    }
    DrawShape();
}

void Aquifer_c::SetValue(double* member, double value) {
    // A value that agrees to 5 digits is dropped, not stored: the member keeps its old number and
    // no push is caused. Code that must restore an exact value therefore has to assign the member
    // itself, as the refusal branch of InfAquifer_c::PressDialogOk does.
    if (zyfon::sameTo5Digits(*member, value)) return;
    *member = value;
    SetModified(1);
}

void Aquifer_c::SetBase(double value) {
    SetValue(&m_base, value);
}

void Aquifer_c::SetPermeability(double value) {
    SetValue(&m_permeability, value);
}

void Aquifer_c::SetThickness(double value) {
    SetValue(&m_thickness, value);
}

void Aquifer_c::SetPorosity(double value) {
    SetValue(&m_porosity, value);
}

// InfAquifer_c.

void InfAquifer_c::WriteInput(std::FILE* file) {
    // The caller has already written the "aquifer" and "layer" lines; "global" and "ret" enclose
    // the four values. All four are written without a test here, because WriteAquifers skips a
    // layer that was never defined.
    std::fprintf(file, "  global\n");
    WriteLine(file, lines::kGlobalBase, {m_base});
    WriteLine(file, lines::kGlobalPermeability, {m_permeability});
    WriteLine(file, lines::kGlobalThickness, {m_thickness});
    WriteLine(file, lines::kGlobalPorosity, {m_porosity});
    std::fprintf(file, "  ret\n");
}

void InfAquifer_c::PutInZYFON() {
    int layer = m_layer;
    double base = m_base;
    double permeability = m_permeability;
    double thickness = m_thickness;
    double porosity = m_porosity;
    int defined = m_defined;
    // Must be constructed before the engine call and taken after it, so that it spans the call
    // whose outcome is recorded for this object.
    const EngineAnswer answer(m_host);
    ENGNaqputlayer(&layer, &base, &permeability, &thickness, &porosity, &defined);
    answer.Take(this);
    // The flag falls whatever the engine answered: it says that the values were sent, not that
    // they were accepted.
    m_modified = 0;
}

// A global aquifer belongs to a whole layer and has no place to move to, so a call ends in a
// failing check and changes no member.
void InfAquifer_c::Move(std::complex<double>) {
    // Source and line as this check's reports have always named them, wherever it sits now.
    Check(false, "false && \"Cannot move InfAquifer_c\"", "Move", "gui\\AquiferElement", 206);
}

void InfAquifer_c::PutPolygon(Polygon_c*) {
    // Source and line as this check's reports have always named them, wherever it sits now.
    Check(false, "false && \"Cannot add a polygon to InfAquifer_c\"", "PutPolygon",
          "gui\\AquiferElement", 200);
}

// Whether the layer's properties were ever given. An undefined layer is still pushed, with this
// flag beside its values, but gets no script block.
void InfAquifer_c::SetDefined(const int* defined) {
    if (*defined == m_defined) return;
    m_defined = *defined;
    m_modified = 1;
}

// Layers count from 1 while the container's list counts from 0, so the object at index 0 is filled
// with layer 1. The object now equals the engine's layer, and clearing m_modified last keeps the
// read-back from looking like an edit.
void InfAquifer_c::FromZYFON(int layer) {
    m_layer = layer;
    ENGNaqgetlayer(&layer, &m_base, &m_permeability, &m_thickness, &m_porosity, &m_defined);
    UpdateRegion();
    m_modified = 0;
}

InfAquifer_c::DialogFields& InfAquifer_c::Fields() {
    return s_globalFields;
}

const std::string& InfAquifer_c::ErrorText() {
    return s_globalErrorText;
}

void InfAquifer_c::RecentreDialog() {
    s_recentreGlobalDialog = true;
}

void InfAquifer_c::LoadDialogFields() {
    s_globalFields.base = m_base;
    s_globalFields.porosity = m_porosity;
    s_globalFields.thickness = m_thickness;
    s_globalFields.permeability = m_permeability;
}

// The edit is pushed at once: the engine checks the layer system. When it refuses, the object
// takes back what it held and is pushed again, so that neither the object nor the engine keeps
// a layer system the engine found inconsistent; the fields keep what was typed.
bool InfAquifer_c::PressDialogOk() {
    s_globalErrorText = aquiferValueError(
        {{true, zyfon::kPointConductivity, s_globalFields.permeability, kConductivityField},
         {true, zyfon::kPointThickness, s_globalFields.thickness, "Thickness"},
         {true, zyfon::kPointBase, s_globalFields.base, "Base"},
         {true, zyfon::kPointPorosity, s_globalFields.porosity, "Porosity"}});
    // Refused before any member is touched, so nothing has to be undone on this path.
    if (!s_globalErrorText.empty()) return false;
    // Kept for the undo. The defined flag is among them: a layer that was undefined before a
    // refused edit must become undefined again, or WriteAquifers would write a block for it.
    const double base = m_base;
    const double porosity = m_porosity;
    const double thickness = m_thickness;
    const double permeability = m_permeability;
    const int defined = m_defined;
    SetBase(s_globalFields.base);
    SetPorosity(s_globalFields.porosity);
    SetThickness(s_globalFields.thickness);
    SetPermeability(s_globalFields.permeability);
    const int given = 1;
    SetDefined(&given);
    // Has to come before the push: PutAquifers answers true without doing anything while the
    // aquifer flag is down, and the edit would then count as accepted without the engine having
    // seen it.
    NotifyIfChanged();

    zyfon::frontend::ConsoleProtocol& console = m_host->GetConsole()->Protocol();
    // The engine's messages are held back from the console and collected for the popup instead.
    // Clearing them first leaves only the lines of this push.
    console.setSuppressErrorOutput(true);
    console.clearErrorLines();
    const bool accepted = PutAquifers();
    if (accepted) {
        UpdateRegion();
        m_dialogOpen = false;
    } else {
        // The lines are copied before the second push, which may add messages of its own.
        s_globalErrorText.clear();
        for (const std::string& line : console.errorLines()) s_globalErrorText += line + "\n";
        // Assigned directly and not through the setters, which would ignore a difference beyond 5
        // digits and so could leave part of the refused edit in place.
        m_base = base;
        m_porosity = porosity;
        m_thickness = thickness;
        m_permeability = permeability;
        m_defined = defined;
        // The refused push has already cleared the change flag in ClearAquiferSync. Without
        // raising it again the next PutAquifers would return at once and the engine would keep the
        // refused layer.
        SetChanged();
        PutAquifers();
    }
    console.clearErrorLines();
    // Both ways out pass here, so the console speaks again after a refusal as well as after
    // success.
    console.setSuppressErrorOutput(false);
    return accepted;
}

void InfAquifer_c::PressDialogCancel() {
    // No values need restoring: typing changes only s_globalFields, and the members stay as they
    // were until OK.
    if (m_defined != 0) UpdateRegion();
    m_dialogOpen = false;
}

void InfAquifer_c::PopupModal() {
    // The fields are loaded only in the frame that opens the dialog; loading them in each frame
    // would overwrite what the user is typing.
    if (m_openPopup) {
        m_openPopup = false;
        LoadDialogFields();
        s_globalErrorText.clear();
        ImGui::OpenPopup(kGlobalDialogTitle);
    }
    CenterNextWindow(&s_recentreGlobalDialog);
    if (!BeginAquiferPopup(kGlobalDialogTitle, m_dialogOpen)) return;
    // The dialog was closed from outside the buttons while ImGui still holds its popup open: the
    // popup is shut here, and EndPopup is still owed because the window has begun.
    if (!m_dialogOpen) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const float width = ImGui::CalcTextSize(kConductivityField).x +
                        ImGui::GetStyle().ItemInnerSpacing.x + InputFieldWidth();
    CenteredLabelWithInt("Layer ", m_layer);
    ImGui::Separator();
    FocusFirstFieldOnAppear();
    ImGui::PushItemWidth(InputFieldWidth());
    InputDoubleField("Base", &s_globalFields.base, "%.3f", 0, lines::kGlobalBase.fields[0].kept);
    InputDoubleField("Porosity", &s_globalFields.porosity, "%.3f", 0,
                     lines::kGlobalPorosity.fields[0].kept);
    InputDoubleField("Thickness", &s_globalFields.thickness, "%.3f", 0,
                     lines::kGlobalThickness.fields[0].kept);
    InputDoubleField(kConductivityField, &s_globalFields.permeability, "%.3f", 0,
                     lines::kGlobalPermeability.fields[0].kept);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Hydraulic Conductivity");
    ImGui::PopItemWidth();
    ImGui::Separator();
    const ImVec2 button = ImGuiButtonSize(2, width);
    if (ImGui::Button("OK", button)) {
        if (PressDialogOk()) {
            ImGui::CloseCurrentPopup();
        } else {
            ImGui::OpenPopup(kGlobalErrorTitle);
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", button)) {
        PressDialogCancel();
        ImGui::CloseCurrentPopup();
    }
    // Drawn inside the dialog's own popup, at the same level as the OpenPopup call above: ImGui
    // derives a popup's identity from the window and ID stack it is opened in.
    ShowOkPopup(kGlobalErrorTitle, s_globalErrorText);
    ImGui::EndPopup();
}

// PolyAquifer_c.

PolyAquifer_c::~PolyAquifer_c() {
    // The base destructor makes the same test, but by then the object is no longer a PolyAquifer_c
    // and virtual calls would not reach this class.
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) ClearError();
    // The polygon lists its area elements, so it has to let go of this one before the object is
    // gone.
    if (m_polygon != nullptr) m_polygon->DetachAreaElement(this);
    m_polygon = nullptr;
}

// Writes one line per given property, each with the same x and y, so an inhomogeneity with base
// and thickness given yields two lines. Properties that are not given are left out, and the zone
// takes them from its surroundings.
void PolyAquifer_c::WriteInput(std::FILE* file) {
    const double x = m_position.real();
    const double y = m_position.imag();
    if (m_baseGiven != 0) WriteLine(file, lines::kZoneBase, {x, y, m_base});
    if (m_permeabilityGiven != 0) WriteLine(file, lines::kZonePermeability, {x, y, m_permeability});
    if (m_thicknessGiven != 0) WriteLine(file, lines::kZoneThickness, {x, y, m_thickness});
    if (m_porosityGiven != 0) WriteLine(file, lines::kZonePorosity, {x, y, m_porosity});
}

void PolyAquifer_c::DrawShape() {
    DrawFilledSquareMarker(DrawCanvas(), m_position, kAquiferMarkerPixels);
}

void PolyAquifer_c::PutPolygon(Polygon_c* polygon) {
    // Returning early for the same polygon keeps the element from being attached twice, and
    // matters in FromZYFON, which calls this for each point of one inhomogeneity.
    if (polygon == m_polygon) return;
    // An inhomogeneity belongs to one polygon: given another, it leaves the one it had.
    if (m_polygon != nullptr) m_polygon->DetachAreaElement(this);
    m_polygon = polygon;
    if (polygon != nullptr) polygon->AttachAreaElement(this);
    m_modified = 1;
}

int PolyAquifer_c::PutPolygonInZYFON(int layer, int polygonNumber, int, int) {
    // The number arrives counted from 0 and the engine counts from 1: the container passes engine
    // number 3 on as 2, and it becomes 3 again here.
    int engineNumber = polygonNumber + 1;
    return ENGNaqaddpolygon(&layer, &engineNumber);
}

// Adds one engine point per given property, all at m_position and under m_zyfonPolygonIndex, which
// must be set by then. One EngineAnswer spans all the points, so the refusal of a single property
// counts against the whole inhomogeneity, and the container then pushes the layers again without
// it.
void PolyAquifer_c::PutInZYFON() {
    struct Given {
        int given;
        int code;
        double value;
    };
    const Given properties[] = {{m_baseGiven, zyfon::kPointBase, m_base},
                                {m_permeabilityGiven, zyfon::kPointConductivity, m_permeability},
                                {m_thicknessGiven, zyfon::kPointThickness, m_thickness},
                                {m_porosityGiven, zyfon::kPointPorosity, m_porosity}};
    // The engine answers each property by its messages alone.
    const EngineAnswer answer(m_host);
    for (const Given& property : properties) {
        if (property.given == 0) continue;
        int code = property.code;
        int layer = m_layer;
        int entry = m_zyfonPolygonIndex;
        double value = property.value;
        std::complex<double> position = m_position;
        ENGNaqaddpoint(&code, &layer, &entry, &value, &position);
    }
    answer.Take(this);
    m_modified = 0;
}

void PolyAquifer_c::SetGiven(int* member, int given) {
    // Only the flag changes. The number stays in its member when a property is withdrawn, so the
    // value must not be read without testing its flag.
    if (*member == given) return;
    *member = given;
    m_modified = 1;
}

void PolyAquifer_c::SetBaseGiven(int given) {
    SetGiven(&m_baseGiven, given);
}

void PolyAquifer_c::SetPermeabilityGiven(int given) {
    SetGiven(&m_permeabilityGiven, given);
}

void PolyAquifer_c::SetThicknessGiven(int given) {
    SetGiven(&m_thicknessGiven, given);
}

void PolyAquifer_c::SetPorosityGiven(int given) {
    SetGiven(&m_porosityGiven, given);
}

// This equals the number of engine points that PutInZYFON sends; the container adds these counts
// up to test the engine's limit.
int PolyAquifer_c::NumGivenProperties() const {
    return (m_baseGiven != 0 ? 1 : 0) + (m_permeabilityGiven != 0 ? 1 : 0) +
           (m_thicknessGiven != 0 ? 1 : 0) + (m_porosityGiven != 0 ? 1 : 0);
}

// Takes in the engine's point n, counted from 1, which carries a single property; the container
// calls this once for each point of the same polygon and layer. If point 1 gives the base and
// point 2 the thickness, both flags end up set and m_position is that of point 2. Flags are only
// set here, never lowered, so a reused object must pass through ClearForReadBack first.
void PolyAquifer_c::FromZYFON(int n) {
    int code = 0;
    int polygonNumber = 0;
    double value = 0.0;
    ENGNaqgetpoint(&code, &m_layer, &polygonNumber, &n, &value, &m_position);
    switch (code) {
        case zyfon::kPointConductivity:
            m_permeability = value;
            m_permeabilityGiven = 1;
            break;
        case zyfon::kPointThickness:
            m_thickness = value;
            m_thicknessGiven = 1;
            break;
        case zyfon::kPointBase:
            m_base = value;
            m_baseGiven = 1;
            break;
        case zyfon::kPointPorosity:
            m_porosity = value;
            m_porosityGiven = 1;
            break;
        default:
            break;
    }
    PutPolygon(m_host->Polygons().PolygonOfEngineNumber(polygonNumber));
    UpdateRegion();
    // PutPolygon sets the flag when the polygon changes, so it can be cleared only after that
    // call.
    m_modified = 0;
}

void PolyAquifer_c::ClearForReadBack() {
    m_baseGiven = 0;
    m_permeabilityGiven = 0;
    m_thicknessGiven = 0;
    m_porosityGiven = 0;
    if (m_polygon != nullptr) m_polygon->DetachAreaElement(this);
    // With the old pointer left in place, PutPolygon would take the same polygon for no change and
    // return without attaching the element again.
    m_polygon = nullptr;
}

PolyAquifer_c::DialogFields& PolyAquifer_c::Fields() {
    return s_polyFields;
}

const std::string& PolyAquifer_c::ErrorText() {
    return s_polyErrorText;
}

void PolyAquifer_c::RecentreDialog() {
    s_recentrePolyDialog = true;
}

void PolyAquifer_c::LoadDialogFields() {
    // Taken before the user can edit the coordinates, which change m_position while the dialog is
    // up.
    s_savedPosition = m_position;
    s_polyFields.given[kPermeabilityRow] = m_permeabilityGiven != 0;
    s_polyFields.given[kBaseRow] = m_baseGiven != 0;
    s_polyFields.given[kThicknessRow] = m_thicknessGiven != 0;
    s_polyFields.given[kPorosityRow] = m_porosityGiven != 0;
    s_polyFields.value[kPermeabilityRow] = m_permeability;
    s_polyFields.value[kBaseRow] = m_base;
    s_polyFields.value[kThicknessRow] = m_thickness;
    s_polyFields.value[kPorosityRow] = m_porosity;
}

void PolyAquifer_c::ApplyDialogValues() {
    const bool* given = s_polyFields.given;
    const double* value = s_polyFields.value;
    SetPermeabilityGiven(given[kPermeabilityRow] ? 1 : 0);
    // The value is copied only for a ticked row: for the others the field holds the inherited
    // number from ShowInheritedValues, which is not this object's own.
    if (given[kPermeabilityRow]) SetPermeability(value[kPermeabilityRow]);
    SetBaseGiven(given[kBaseRow] ? 1 : 0);
    if (given[kBaseRow]) SetBase(value[kBaseRow]);
    SetThicknessGiven(given[kThicknessRow] ? 1 : 0);
    if (given[kThicknessRow]) SetThickness(value[kThicknessRow]);
    SetPorosityGiven(given[kPorosityRow] ? 1 : 0);
    if (given[kPorosityRow]) SetPorosity(value[kPorosityRow]);
    NotifyIfChanged();
}

void PolyAquifer_c::ToggleDialogProperty(Property row) {
    // The check box has already flipped the flag, so true means the property was just ticked. Its
    // value is still to be typed and waits for OK, while unticking is applied at once, along with
    // the values typed in the other rows.
    if (s_polyFields.given[row]) return;
    // Values the engine would refuse wait for OK, which refuses them with the reason.
    if (!DialogValueError().empty()) return;
    ApplyDialogValues();
    ClearError();
    s_remarkPolyAquifer = true;
}

std::string PolyAquifer_c::DialogValueError() {
    const auto value = [](Property row, int code) {
        return AquiferValue{s_polyFields.given[row], code, s_polyFields.value[row],
                            kPropertyLabels[row]};
    };
    return aquiferValueError({value(kPermeabilityRow, zyfon::kPointConductivity),
                              value(kThicknessRow, zyfon::kPointThickness),
                              value(kBaseRow, zyfon::kPointBase),
                              value(kPorosityRow, zyfon::kPointPorosity)});
}

bool PolyAquifer_c::PressDialogOk() {
    // An inhomogeneity without properties would send no point to the engine, and the next
    // read-back, which builds the objects from points, would drop it.
    const bool anyGiven = std::any_of(std::begin(s_polyFields.given), std::end(s_polyFields.given),
                                      [](bool given) { return given; });
    s_polyErrorText = anyGiven ? DialogValueError() : kInhomogeneityErrorText;
    if (!s_polyErrorText.empty()) return false;
    ClearError();
    // m_position holds the typed coordinates by now. Opened at (0, 0) and edited to (10, 5), the
    // swap puts (0, 0) back into m_position and leaves (10, 5) in s_savedPosition, so that Move
    // starts from where the object really was.
    std::swap(m_position, s_savedPosition);
    Move(s_savedPosition);
    ApplyDialogValues();
    m_dialogOpen = false;
    UpdateRegion();
    return true;
}

void PolyAquifer_c::ShowInheritedValues() {
    int layer = m_layer;
    std::complex<double> position = m_position;
    double permeability = 0.0;
    double thickness = 0.0;
    double base = 0.0;
    double porosity = 0.0;
    ENGNaqproperties(&layer, &position, &permeability, &thickness, &base, &porosity);
    // The engine answers in the order permeability, thickness, base, porosity, whereas the rows
    // run permeability, base, thickness, porosity; the array puts them in row order.
    const double engine[kNumRows] = {permeability, base, thickness, porosity};
    for (int row = 0; row < kNumRows; ++row) {
        // Ticked rows keep what was typed. An unticked row follows the engine's value at the
        // current position in each frame, so ticking it later starts the field from the inherited
        // number.
        if (!s_polyFields.given[row]) s_polyFields.value[row] = engine[row];
    }
}

void PolyAquifer_c::PopupModal() {
    if (m_openPopup) {
        m_openPopup = false;
        ImGui::OpenPopup(kInhomogeneityTitle);
        // The error mark stays on while the dialog is up and is taken off by OK, or by unticking a
        // property until the next frame.
        MarkError();
        LoadDialogFields();
    }
    const float width = CharsToPixelsX(kInhomogeneityDialogChars);
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0.0f), ImVec2(width, FLT_MAX));
    CenterNextWindow(&s_recentrePolyDialog);
    if (!BeginAquiferPopup(kInhomogeneityTitle, m_dialogOpen)) return;
    if (!m_dialogOpen) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    if (s_remarkPolyAquifer) {
        MarkError();
        s_remarkPolyAquifer = false;
    }
    CenteredLabelWithInt("Layer ", aquiferDialogLayer(Values()));
    InputCoordinates(DialogPositionField(), "");
    ImGui::Separator();
    FocusFirstFieldOnAppear();
    static const char* const kFieldIds[kNumRows] = {"##Perm", "##Base", "##Thick", "##Por"};
    for (int row = 0; row < kNumRows; ++row) {
        if (ImGui::Checkbox(kPropertyLabels[row], &s_polyFields.given[row])) {
            ToggleDialogProperty(static_cast<Property>(row));
            // Aims at the next widget, which is the input field that appears beside a box just
            // ticked.
            if (s_polyFields.given[row]) ImGui::SetKeyboardFocusHere();
        }
        ImGui::SameLine();
        if (s_polyFields.given[row]) {
            ImGui::SetNextItemWidth(InputFieldWidth());
            InputDoubleField(kFieldIds[row], &s_polyFields.value[row], "%.3f", 0,
                             lines::kZoneBase.Field("B").kept);
        } else {
            ImGui::TextUnformatted(
                zyfon::scriptNumber(s_polyFields.value[row], "%f", zyfon::KeptAs::kDouble).c_str());
        }
    }
    ImGui::Separator();
    bool closed = false;
    if (ImGui::Button("OK", ImGuiButtonSize(1))) {
        closed = PressDialogOk();
        if (closed) {
            ImGui::CloseCurrentPopup();
        } else {
            ImGui::OpenPopup(kInhomogeneityErrorTitle);
        }
    }
    // After an accepted OK the fields are finished with, so the engine is asked only while the
    // dialog stays open.
    if (!closed) ShowInheritedValues();
    bool showOk = true;
    ShowMessagePopup(kInhomogeneityErrorTitle, s_polyErrorText.c_str(), &showOk, nullptr);
    ImGui::EndPopup();
}

// The automatic doublets' settings.

bool IsAutoDoublets() {
    return s_autoDoublets;
}

int GetDoubletOrder() {
    return s_doubletOrder;
}

int GetDoubletOverspecification() {
    return s_doubletOverspec;
}

// The setting changes even when values is null; only the report to the container is then left out.
void SetAutoDoublets(ModelValues* values, const bool* automatic) {
    if (*automatic == s_autoDoublets) return;
    s_autoDoublets = *automatic;
    reportAquiferChange(values);
}

void SetDoubletOrder(ModelValues* values, const int* order) {
    if (*order == s_doubletOrder) return;
    s_doubletOrder = *order;
    reportAquiferChange(values);
}

void SetDoubletOverspecification(ModelValues* values, const int* overspecification) {
    if (*overspecification == s_doubletOverspec) return;
    s_doubletOverspec = *overspecification;
    reportAquiferChange(values);
}

void OpenInhomogeneitySettingsDialog() {
    // Only a request: the popup must be opened from ShowInhomogeneitySettingsDialog, in the ID
    // scope where it is begun.
    s_openSettings = true;
}

void RecentreInhomogeneitySettingsDialog() {
    s_recentreSettings = true;
}

const std::string& InhomogeneitySettingsErrorText() {
    return s_settingsErrorText;
}

void ShowInhomogeneitySettingsDialog(ModelValues* values) {
    if (s_openSettings) {
        s_openSettings = false;
        s_settingsAuto = s_autoDoublets;
        s_settingsOrder = s_doubletOrder;
        s_settingsOverspec = s_doubletOverspec;
        ImGui::OpenPopup(kSettingsTitle);
    }
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f),
                                        ImVec2(CharsToPixelsX(kSettingsDialogChars), FLT_MAX));
    CenterNextWindow(&s_recentreSettings);
    if (!ImGui::BeginPopupModal(kSettingsTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    if (ImGui::RadioButton("Auto-Generate Doublets", s_settingsAuto)) s_settingsAuto = true;
    ImGui::Indent();
    ImGui::PushItemWidth(CharsToPixelsX(kSettingsFieldChars));
    // Editing either number switches back to automatic doublets, since the numbers have a meaning
    // only there.
    if (InputIntField("Polynomial Order", &s_settingsOrder, 1, kSettingsFastStep)) {
        s_settingsAuto = true;
    }
    // Holds the field at 1 or more in each frame, so from this dialog only the upper limits can
    // lead to a refusal.
    s_settingsOrder = std::max(s_settingsOrder, 1);
    if (InputIntField("Overspecification", &s_settingsOverspec, 1, kSettingsFastStep)) {
        s_settingsAuto = true;
    }
    s_settingsOverspec = std::max(s_settingsOverspec, 1);
    ImGui::PopItemWidth();
    ImGui::Unindent();
    if (ImGui::RadioButton("Manually Enter Doublets", !s_settingsAuto)) s_settingsAuto = false;
    ImGui::Separator();
    if (ImGui::Button("OK", ImGuiButtonSize(1))) {
        s_settingsErrorText = doubletSettingsError(s_settingsOrder, s_settingsOverspec);
        if (s_settingsErrorText.empty()) {
            // Each setter compares before it stores, so pressing OK on unchanged settings causes
            // no new push.
            SetAutoDoublets(values, &s_settingsAuto);
            SetDoubletOrder(values, &s_settingsOrder);
            SetDoubletOverspecification(values, &s_settingsOverspec);
            ImGui::CloseCurrentPopup();
        } else {
            ImGui::OpenPopup(kSettingsErrorTitle);
        }
    }
    ShowOkPopup(kSettingsErrorTitle, s_settingsErrorText);
    ImGui::EndPopup();
}

}  // namespace aem
