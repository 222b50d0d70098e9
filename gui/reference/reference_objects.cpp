#include "gui/reference/reference_objects.h"
#include "gui/model/family_host.h"

#include <imgui.h>

#include "engine/bridge/numbers.h"
#include "gui/bridge/reference_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/error_set.h"
#include "gui/model/line_kind.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {
constexpr int kReferenceMarkerPixels = 5;
constexpr int kReferencePen = 6;
constexpr int kReferenceAfterPen = 0;
constexpr const char* kReferenceDialogTitle = "Reference Point";
}  // namespace

bool ReferencePoint::s_recentreDialog = false;

ReferencePoint::~ReferencePoint() {
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) {
        m_host->RemoveFromErrorSet(this);
    }
    SetChanged();
    LeaveRegion();
}

std::complex<double>* ReferencePoint::DialogPositionField() {
    return &m_position;
}

void ReferencePoint::WriteInput(std::FILE* file) {
    std::fprintf(file, "reference\n");
    std::fprintf(file, "  layer %d\n", m_layer);
    WriteLine(file, lines::kReferencePoint,
              {m_position.real(), m_position.imag(), m_referenceHead});
    std::fprintf(file, "  return\n");
}

bool ReferencePoint::IsRefusedByEngine() const {
    return m_host != nullptr && m_host->IsRefusedByEngine(this);
}

void ReferencePoint::DrawShape() {
    int layer = m_layer;
    if (ENGNLfRfSet(&layer) || IsRefusedByEngine()) {
        DrawReferenceMarker(DrawCanvas(), m_position, kReferenceMarkerPixels);
    }
}

void ReferencePoint::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void ReferencePoint::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

void ReferencePoint::DrawWithStatusPen() {
    if (IsSelected() != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
        DrawShape();
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
        DrawShape();
    } else {
        DrawCanvas().SetPenColor(kReferencePen);
        DrawShape();
        DrawCanvas().SetPenColor(kReferenceAfterPen);
    }
}

void ReferencePoint::PutInZYFON() {
    int layer = m_layer;
    double head = m_referenceHead;
    std::complex<double> position = m_position;
    int initialized = m_initialized;
    const EngineAnswer answer(m_host);
    ENGNrfput(&layer, &head, &position, &initialized);
    if (!answer.Take(this)) {
        // The engine kept the point it had: it holds none for the layer now, as the map and a
        // saved file have none.
        double noHead = 0.0;
        std::complex<double> origin{0.0, 0.0};
        int unset = 0;
        ENGNrfput(&layer, &noHead, &origin, &unset);
    }
    m_modified = 0;
}

void ReferencePoint::SetReferenceHead(double head) {
    if (zyfon::sameTo5Digits(head, m_referenceHead)) return;
    m_referenceHead = head;
    m_modified = 1;
}

void ReferencePoint::SetInitialized(int initialized) {
    if (initialized == m_initialized) return;
    m_initialized = initialized;
    m_modified = 1;
}

void ReferencePoint::FromZYFON(int layer) {
    m_layer = layer;
    int flag = 0;
    ENGNrfsend(&layer, &m_referenceHead, &m_position, &flag);
    // The engine's logical is -1 for true; the flag must compare equal to the engine's answer of
    // IsReferencePointInitialized, which is 1.
    m_initialized = flag != 0 ? 1 : 0;
    UpdateRegion();
    m_modified = 0;
}

void ReferencePoint::EditDialogFields(std::complex<double> position, double head) {
    *DialogPositionField() = position;
    m_dialogHead = head;
}

void ReferencePoint::PressDialogOk() {
    // The fields edited the position itself: it goes back to where the dialog found it and moves
    // to the edited place through Move, so that the move counts as an edit.
    std::swap(m_position, m_dialogPosition);
    Move(m_dialogPosition);
    SetReferenceHead(m_dialogHead);
    SetInitialized(1);
    NotifyIfChanged();
    ClearError();
    UpdateRegion();
    m_dialogOpen = false;
}

bool ReferencePoint::IsReferencePointInitialized() const {
    if (IsRefusedByEngine()) return m_initialized != 0;
    int layer = m_layer;
    const int lInitializedReferencePoint = ENGNLfRfSet(&layer) ? 1 : 0;
    // Source and line as this check's reports have always named them, wherever it sits now.
    Check(m_initialized == lInitializedReferencePoint, "initialized == lInitializedReferencePoint",
          "IsReferencePointInitialized", "RefPoint", 47);
    return lInitializedReferencePoint != 0;
}

void ReferencePoint::PopupModal() {
    if (m_openPopup) {
        m_openPopup = false;
        MarkError();
        int layer = m_layer;
        int set = 1;
        ENGNPutRfSet(&layer, &set);
        m_dialogPosition = m_position;
        m_dialogHead = m_referenceHead;
        ImGui::OpenPopup(kReferenceDialogTitle);
    }
    // Another modal (a message) closes the popup under it: it opens again when it is served next.
    if (m_dialogOpen && !ImGui::IsPopupOpen(kReferenceDialogTitle)) {
        ImGui::OpenPopup(kReferenceDialogTitle);
    }
    CenterNextWindow(&s_recentreDialog);
    if (!ImGui::BeginPopupModal(kReferenceDialogTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    if (!m_dialogOpen) {
        // Closed by PressDialogOk outside the button.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    CenteredLabelWithInt("Layer ", m_layer);
    InputCoordinates(DialogPositionField(), "Coordinates:");
    ImGui::Separator();
    FocusFirstFieldOnAppear();
    ImGui::SetNextItemWidth(InputFieldWidth());
    InputDoubleField("Reference Head", &m_dialogHead, "%.3f", 0,
                     lines::kReferencePoint.Field("HEADREF").kept);
    ImGui::Separator();
    const float width = ImGui::CalcTextSize("Reference Head").x + ImGui::GetStyle().ItemSpacing.x +
                        InputFieldWidth();
    if (ImGui::Button("OK", ImGuiButtonSize(1, width))) {
        PressDialogOk();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace aem
