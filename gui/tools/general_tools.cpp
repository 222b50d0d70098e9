/*
 * Gives the palette its zoom tool, its point-picking tools and a placeholder. The zoom tool pans
 * the camera while the mouse is dragged and zooms while a button of its options window is held.
 * The cross and trace tools share one path: a press is checked against the console and the engine,
 * the point is stored and its marker drawn, and then a TRACE command may go to the console. The
 * point has to be stored before the command is sent, because TRACE takes its points from the tool.
 */
#include "gui/tools/general_tools.h"

#include <imgui.h>

#include <cmath>
#include <sstream>

#include "gui/bridge/model_routines.h"
#include "gui/tools/tool_host.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/dialog_widgets.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"
#include "sre/ImGuiAddOn.h"
#include "sre/SDLRenderer.h"

namespace aem {

namespace {

// Holding a zoom button adds this per frame; a whole step zooms once (every third frame).
constexpr float kZoomPerFrame = 0.3334f;
// The zoom tools of both palettes share one count of the frames a button was held.
float s_zoomAccumulator = 0.0f;

constexpr int kPointMarkerPixels = 9;
// The marker is drawn twice at the same point with different pens: once among the traced lines,
// where it stays, and once in the overlay, where it lasts only while the tool holds a coordinate.
constexpr int kRecordedMarkerColor = 23;
constexpr int kOverlayMarkerColor = 12;
constexpr int kRecordedMarkerLevel = 5;
constexpr int kPointMarkerDefaultLevel = 2;

const char* kZoomTooltip =
    "Zoom and pan (mouse drag) map and model\n - Ctrl + =/- or two finger / mouse\n   wheel "
    "scrolling to zoom any time\n - Ctrl + left mouse drag to pan any time\n";
const char* kCursorOffMessage =
    "The cursor has been turned off in the TRACE module. Please turn it back on before using this "
    "tool.";

}  // namespace

ZoomTool::ZoomTool(Toolkit_c* toolkit) : Tool_c("Z", "zoom", toolkit) {
    m_tooltip = kZoomTooltip;
}

// Clearing the shared count drops any fraction left by an earlier hold, so the first zoom after
// the tool is chosen again takes the full three frames.
bool ZoomTool::GainCurToolFocus() {
    m_showOptions = true;
    s_zoomAccumulator = 0.0f;
    return true;
}

// The cursor shape begun here is ended in MouseUp; the two calls must stay paired.
bool ZoomTool::MouseDown(float, float) {
    sre::SDLRenderer::instance->Begin(sre::Cursor::SizeAll);
    return true;
}

bool ZoomTool::MouseMoved(float x, float y, bool leftButtonDown) {
    if (leftButtonDown) Parts().toolHost->PanCamera({x, y});
    return true;
}

bool ZoomTool::MouseUp(float, float) {
    sre::SDLRenderer::instance->End(sre::Cursor::SizeAll);
    return true;
}

// The sum must exceed 1, not just reach it: three frames of 0.3334 give 1.0002, which truncates to
// one step of 1. The sign carries the direction, and the remainder is dropped after a zoom. A
// button let go after two frames leaves 0.6668 for the next hold.
void ZoomTool::Step(float amount) {
    s_zoomAccumulator += amount;
    if (std::fabs(s_zoomAccumulator) > 1.0f) {
        Parts().toolHost->ZoomCamera(std::trunc(s_zoomAccumulator));
        s_zoomAccumulator = 0.0f;
    }
}

void ZoomTool::ShowOptionsDialog() {
    CenterNextWindow(&m_recenterOptions);
    if (ImGui::Begin("Zoom", &m_showOptions, ImGuiWindowFlags_AlwaysAutoResize)) {
        const float side = CharsToPixelsY(1.9f);
        ImGui::Button("-", ImVec2(side, side));
        // IsItemActive refers to the item drawn just before it, so it must directly follow its
        // button. It is true in every frame the button is held, whereas the button's own result
        // reports a single click.
        if (ImGui::IsItemActive()) Step(kZoomPerFrame);
        ImGui::SameLine();
        ImGui::Button("+", ImVec2(side, side));
        if (ImGui::IsItemActive()) Step(-kZoomPerFrame);
        CloseOnEscape(&m_showOptions);
    }
    // ImGui requires End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

PointTool_c::PointTool_c(const char* label, Toolkit_c* toolkit, const char* sectionInputMessage)
    : Tool_c(label, "cross", toolkit), m_sectionInputMessage(sectionInputMessage) {}

// Runs when the tool is chosen and again at each press, since lines typed in the console can
// change both conditions in between. Unfinished section input only refuses the press; a cursor
// turned off also clears the current tool.
bool PointTool_c::Checks() {
    if (Parts().console->InSectionInput()) {
        UserMessage(m_sectionInputMessage, "Error");
        return false;
    }
    if (!ENGNlftrcursoron()) {
        UserMessage(kCursorOffMessage, "Error");
        Parts().toolHost->GetToolkit()->ClearCurrentTool();
        return false;
    }
    return true;
}

bool PointTool_c::GainCurToolFocus() {
    return Checks();
}

bool PointTool_c::LoseCurToolFocus() {
    SetHasCoordinate(false);
    return true;
}

bool PointTool_c::Pick(float x, float y) {
    if (!Checks()) return false;
    m_point = {double(x), double(y)};
    SetHasCoordinate(true);
    return true;
}

// With true it draws at m_point, so the point must be set first. With false it only stops the
// overlay marker; the one already drawn among the lines is left alone.
bool PointTool_c::SetHasCoordinate(bool has) {
    m_hasCoordinate = has;
    if (!has) return true;
    // The marker stays with the traced lines.
    Canvas& canvas = *Parts().canvas;
    const bool section = Parts().console->InSectionMode();
    auto begin = [&](int level) {
        if (section) {
            canvas.BeginSectionLines(level);
        } else {
            canvas.BeginTraceLines(level);
        }
    };
    begin(kRecordedMarkerLevel);
    canvas.SetPenColor(kRecordedMarkerColor);
    DrawPlusMarker(canvas, m_point, kPointMarkerPixels);
    // Selects the default level again before the batch is closed. The End call must be of the same
    // kind, section or trace, as the Begin calls.
    begin(kPointMarkerDefaultLevel);
    if (section) {
        canvas.EndSectionLines();
    } else {
        canvas.EndTraceLines();
    }
    return true;
}

void PointTool_c::DrawOverlay() {
    if (!m_hasCoordinate) return;
    Canvas& canvas = *Parts().canvas;
    canvas.SetPenColor(kOverlayMarkerColor);
    DrawPlusMarker(canvas, m_point, kPointMarkerPixels);
}

CrossTool_c::CrossTool_c(Toolkit_c* toolkit)
    : PointTool_c("CR", toolkit,
                  "Please complete SECTION INPUT in the Command Console before using the Cross "
                  "Tool.") {
    m_tooltip = "Enter coordinates\nRepeat command (right click)";
}

bool CrossTool_c::MouseDown(float x, float y) {
    return Pick(x, y);
}

// The point is picked before the repeat is requested, so that the repeated command finds the new
// point.
bool CrossTool_c::RightMouseDown(float x, float y) {
    MouseDown(x, y);
    Parts().console->RepeatTraceCommand();
    return true;
}

TraceTool_c::TraceTool_c(Toolkit_c* toolkit)
    : PointTool_c("TR", toolkit,
                  "Please complete SECTION INPUT in the Command Console before using the Trace "
                  "Tool.") {
    m_tooltip = "Trace a particle from an elevation";
}

bool TraceTool_c::GainCurToolFocus() {
    if (!Checks()) return false;
    if (!Parts().console->InSectionMode()) m_showOptions = true;
    return true;
}

// Outside section mode the elevation is part of the command: 50 gives "trace 50". In section mode
// the command is the bare "trace".
bool TraceTool_c::MouseDown(float x, float y) {
    if (!Pick(x, y)) return false;
    std::ostringstream command;
    command << "trace";
    if (!Parts().console->InSectionMode()) command << ' ' << m_elevation;
    Parts().console->RunTraceCommand(command.str());
    return true;
}

void TraceTool_c::ShowOptionsDialog() {
    // Returning here leaves m_showOptions as it is, so a window that was open shows again once
    // section mode ends.
    if (Parts().console->InSectionInput() || Parts().console->InSectionMode()) return;
    CenterNextWindow(&m_recenterOptions);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin("Trace Elevation", &m_showOptions, flags)) {
        ImGui::SetNextItemWidth(1.5f * InputFieldWidth());
        FocusFirstFieldOnAppear();
        InputFloatField("##", &m_elevation, "%.0f");
        ImGui::Separator();
        if (ImGui::Button("Close", ImGuiButtonSize(1, 0.0f))) m_showOptions = false;
        CloseOnEscape(&m_showOptions);
    }
    ImGui::End();
}

BlankTool_c::BlankTool_c(const char* label, Toolkit_c* toolkit) : Tool_c(label, "blank", toolkit) {
    m_tooltip = "Placeholder Tool (under construction)";
}

}  // namespace aem
