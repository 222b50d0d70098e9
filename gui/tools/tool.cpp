/*
 * Passes mouse events, drawing and coordinate requests from a palette to its current tool, and
 * runs the press, move and release cycle that the drag tools share. A tool registers itself in its
 * constructor; the palette then makes it current through SetCurrentTool and drops it through
 * ClearCurrentTool, which also ends a drag in progress. A drag holds its objects from the press to
 * EndDrag, and a snapshot of the error set taken at the first hold decides what is put back or
 * asked again.
 */
#include "gui/tools/tool.h"

#include <imgui.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/model/element_classes.h"
#include "gui/model/error_set.h"
#include "gui/model/family_host.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/hover_tooltip.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/ImGuiAddOn.h"

namespace aem {

namespace {

constexpr std::size_t kToolNameLength = 64;
// The drag tools pick within 10 pixels.
constexpr int kDragPickPixels = 10;

const char* kNoToolCoordinateMessage =
    "This command requires a coordinate. Please select a tool, for example the 'CR' (Cross) tool, "
    "and use it to select a point.";
const char* kToolWithoutCoordinateMessage =
    "ZYFON requested a coordinate but current tool does not provide coordinates -- please select, "
    "for example, the 'CR' (Cross) tool.";

std::string cutToolName(const char* text) {
    return std::string(text).substr(0, kToolNameLength);
}

}  // namespace

double PixelsToUnits(const Canvas& canvas, int pixels) {
    return pixels * canvas.GetUnitsPerPixel();
}

const WindowParts& Tool_c::Parts() const {
    return m_toolkit->Parts();
}

double Tool_c::PixelsToUnits(int pixels) const {
    return aem::PixelsToUnits(*Parts().canvas, pixels);
}

Tool_c::Tool_c(const char* label, const char*, Toolkit_c* toolkit)
    : m_label(cutToolName(label)), m_toolkit(toolkit) {
    // The derived part of the tool does not exist yet, so the palette may only store the pointer
    // here, not call the tool. It never drops the pointer again, so the tool must last as long as
    // the palette is used.
    m_toolkit->AddTool(this);
}

std::complex<double> Tool_c::GetCoordinate() {
    UserMessage(kToolWithoutCoordinateMessage, "Error");
    return {0.0, 0.0};
}

// The objects stay where the last move put them: Drop runs only on a release.
bool DragTool_c::LoseCurToolFocus() {
    EndDrag();
    return true;
}

bool DragTool_c::MouseDown(float x, float y) {
    // A drag whose release was lost (taken by the view's Ctrl panning) ends here.
    EndDrag();
    // Worked out anew at each press because the zoom may have changed: at 2 units per pixel the
    // tolerance is 20 units. It is set before Pick so that the picking can use it.
    m_hitTolerance = PixelsToUnits(kDragPickPixels);
    m_pressPoint = {x, y};
    m_dragged = false;
    Pick({x, y});
    return true;
}

bool DragTool_c::MouseMoved(float x, float y, bool leftButtonDown) {
    if (m_held.empty() || !leftButtonDown) return true;
    const std::complex<double> point{x, y};
    // Only the first step away from the press point starts a drag. Once it has started, a move
    // back onto that point is passed on like any other.
    if (!m_dragged && point == m_pressPoint) return true;
    m_dragged = true;
    return Drag(point);
}

bool DragTool_c::MouseUp(float x, float y) {
    // Read before EndDrag empties the held list, so that Released learns whether this release
    // ended a drag.
    const bool dragging = !m_held.empty();
    const std::complex<double> point{x, y};
    if (dragging && (m_dragged || point != m_pressPoint)) {
        // A release away from the press point counts as a drag even when no move came before it.
        // Without the flag EndDrag would treat it as a click.
        m_dragged = true;
        Drop(point);
    }
    EndDrag();
    return Released(dragging);
}

void DragTool_c::Hold(AEMObject_c* object) {
    // The snapshot is taken once per press and before MarkError. Taken later, it would contain the
    // tool's own marks, and RestoreErrorSet would leave them in place.
    if (m_held.empty()) {
        const ErrorSet* errors = object->Host();
        m_errorsBefore =
            errors != nullptr ? errors->ErrorSetMembers() : std::vector<AEMObject_c*>{};
    }
    object->MarkError();
    m_held.push_back(object);
}

// Reaches the error set through the first held object, so it must run before the held list is
// emptied.
void DragTool_c::RestoreErrorSet() const {
    if (m_held.empty()) return;
    ErrorSet* errors = m_held.front()->Host();
    if (errors == nullptr) return;
    for (AEMObject_c* member : errors->ErrorSetMembers()) {
        if (std::find(m_errorsBefore.begin(), m_errorsBefore.end(), member) ==
            m_errorsBefore.end()) {
            errors->RemoveFromErrorSet(member);
        }
    }
}

// With nothing held any more, the remaining moves of the press do nothing and its release calls
// Released with false. DragEnded is not called.
void DragTool_c::LetGo() {
    RestoreErrorSet();
    m_held.clear();
    m_errorsBefore.clear();
}

void DragTool_c::EndDrag() {
    if (m_held.empty()) return;
    if (!m_dragged) {
        // A click: nothing moved, so nothing changed, the error state included.
        RestoreErrorSet();
        // The list is emptied before DragEnded runs, so an EndDrag reached from there finds
        // nothing held and returns.
        const std::vector<AEMObject_c*> held = std::exchange(m_held, {});
        m_errorsBefore.clear();
        DragEnded(held);
        return;
    }
    const std::vector<AEMObject_c*> held = std::exchange(m_held, {});
    ErrorSet* errors = held.front()->Host();
    for (AEMObject_c* object : held) {
        object->NotifyIfChanged();
        object->ClearError();
    }
    // An object taken out of the error set by the drag is only in error no more once the engine
    // takes it: the push that follows asks the engine.
    const bool clearedEarlier =
        errors != nullptr &&
        std::any_of(m_errorsBefore.begin(), m_errorsBefore.end(),
                    [&](const AEMObject_c* member) { return errors->IsInErrorSet(member) == 0; });
    if (clearedEarlier) {
        for (AEMObject_c* object : held) object->SetChanged();
    }
    m_errorsBefore.clear();
    DragEnded(held);
}

Toolkit_c::Toolkit_c(const char* name, const WindowParts& parts)
    : m_name(cutToolName(name)), m_parts(parts) {}

// A refusal leaves the palette without a current tool, since the old one has already gone. Passing
// the current tool makes it lose the focus and gain it again.
void Toolkit_c::SetCurrentTool(Tool_c* tool) {
    ClearCurrentTool();
    if (tool->GainCurToolFocus()) m_currentTool = tool;
}

void Toolkit_c::ClearCurrentTool() {
    // The tool is still the current one while it gives up the focus, and its answer is ignored: it
    // cannot refuse.
    if (m_currentTool != nullptr) m_currentTool->LoseCurToolFocus();
    m_currentTool = nullptr;
}

bool Toolkit_c::SelectToolByLabel(const std::string& label) {
    Tool_c* found = nullptr;
    for (Tool_c* tool : m_tools) {
        if (tool->Label() == label) found = tool;
    }
    // An unknown label leaves the current tool as it was.
    if (found == nullptr) return false;
    ClearCurrentTool();
    SetCurrentTool(found);
    return true;
}

void Toolkit_c::ShowPalette(bool* open) {
    PlaceNextWindowOnce(ImVec2(0.0f, m_parts.viewPort->MenuBarHeight()), &m_resetPosition,
                        ImVec2(0, 0));
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize;
    // While the user types in the console, a palette that appears must not take the keyboard from
    // it.
    if (m_parts.console->HasFocus()) flags |= ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, CharsToPixels(ImVec2(0.6f, 0.3f)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, CharsToPixels(ImVec2(0.7f, 0.3f)));
    ImGui::Begin(m_name.c_str(), open, flags);
    const float border = SeparatorTextBorderSize();
    ImVec2 size = CharsToPixels(ImVec2(4.44f, 1.54f));
    size.x += 2.0f * border;
    size.y += 2.0f * border;
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        Tool_c* tool = m_tools[i];
        // A copy made from m_currentTool every frame, so a tool that refused the focus shows as
        // not selected on the next draw.
        bool selected = tool == m_currentTool;
        if (ToggleButton(tool->Label(), &selected, size)) {
            if (selected && tool != m_currentTool) {
                ClearCurrentTool();
                SetCurrentTool(tool);
            } else if (!selected && tool == m_currentTool) {
                ClearCurrentTool();
            }
        }
        TooltipAfterDelay(m_name + "/" + tool->Label(), tool->Tooltip());
        if (tool == m_currentTool && ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
            tool->ShowOptions() = true;
        }
        // Two buttons to a row: with five tools the rows are 0 and 1, 2 and 3, then 4 alone.
        if (i % 2 == 0) ImGui::SameLine();
    }
    if (m_parts.viewPort->EscapePressed()) {
        // The first Escape cancels and drops the tool and is used up by that, so the palette stays
        // open. It takes another Escape, with no tool current, to reach the closing. Cancel comes
        // first, while the tool still has the focus.
        if (HasCurrentTool()) {
            m_currentTool->Cancel();
            ClearCurrentTool();
            m_parts.viewPort->SetEscapePressed(false);
        } else {
            CloseOnEscape(open);
        }
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void Toolkit_c::DrawCurrentTool() {
    if (m_currentTool != nullptr) m_currentTool->DrawOverlay();
}

void Toolkit_c::ShowOptionsDialog() {
    // The flag belongs to the tool, so an options window left open disappears when another tool
    // becomes current and can return with its own.
    if (m_currentTool != nullptr && m_currentTool->ShowOptions()) {
        m_currentTool->ShowOptionsDialog();
    }
}

bool Toolkit_c::MouseDown(float x, float y) {
    // False without a current tool, as in the other mouse methods below.
    return m_currentTool != nullptr && m_currentTool->MouseDown(x, y);
}

bool Toolkit_c::MouseMoved(float x, float y, bool leftButtonDown) {
    return m_currentTool != nullptr && m_currentTool->MouseMoved(x, y, leftButtonDown);
}

bool Toolkit_c::MouseUp(float x, float y) {
    return m_currentTool != nullptr && m_currentTool->MouseUp(x, y);
}

bool Toolkit_c::RightMouseDown(float x, float y) {
    return m_currentTool != nullptr && m_currentTool->RightMouseDown(x, y);
}

bool Toolkit_c::RightMouseUp(float x, float y) {
    return m_currentTool != nullptr && m_currentTool->RightMouseUp(x, y);
}

std::complex<double> Toolkit_c::GetCoordinate() {
    if (m_currentTool != nullptr) return m_currentTool->GetCoordinate();
    UserMessage(kNoToolCoordinateMessage, "Error");
    return {0.0, 0.0};
}

bool Toolkit_c::HasCoordinate() {
    return m_currentTool != nullptr && m_currentTool->HasCoordinate();
}

bool Toolkit_c::SetHasCoordinate(bool has) {
    return m_currentTool != nullptr && m_currentTool->SetHasCoordinate(has);
}

void Toolkit_c::MarkAllTools() {
    m_resetPosition = true;
    // Marks the tools that are not current as well, because their options windows may be opened
    // later.
    for (Tool_c* tool : m_tools) tool->MarkRecenterOptions();
}

}  // namespace aem
