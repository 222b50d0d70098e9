/*
 * Turns the pen moves of the engine and the model objects into coloured line segments and keeps
 * the world window shown in step with the engine's plot window. MoveTo stores a start point and
 * DrawTo adds a segment to the container picked by the recording flags, falling back to the main
 * lines. Draw empties those main lines each frame, lets the objects and tools refill them and
 * draws them after the recorded sets. Windows from the engine enter through SetByZYFON and the
 * canvas's own through Set; the sending and set-by-engine flags stop a window from bouncing
 * between the two.
 */
#include "gui/shell/graphics_window.h"

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include "sre/Log.h"

#include "gui/bridge/draw_routines.h"
#include "gui/bridge/external.h"
#include "gui/dialogs/gui.h"
#include "gui/families/array_container.h"
#include "gui/shell/shell_host.h"
#include "gui/widgets/console_port.h"
#include "gui/widgets/misc.h"
#include "gui/widgets/view_port.h"
#include "sre/RenderPass.h"

namespace aem {

// Null at start. OpenModelFile dereferences it unchecked, so it has to be set before a model is
// opened.
GraphicsWindow* g_graphicsWindow = nullptr;

namespace {

// One row of the palette: RGB parts in 0..255 and the engine colour number reported for the row.
struct PaletteEntry {
    int r, g, b, engineColor;
};

constexpr std::array<PaletteEntry, RGB_Color::kPaletteSize> kPalette = {{
    {0, 0, 0, 0},
    {255, 255, 255, 6},
    {170, 170, 170, 8},
    {150, 150, 150, 17},
    {100, 100, 100, 9},
    {255, 0, 0, 12},
    {100, 20, 20, 21},
    {20, 100, 20, 10},
    {10, 50, 10, 19},
    {40, 40, 200, 1},
    {20, 20, 100, 18},
    {255, 0, 255, 5},
    {130, 0, 130, 22},
    {255, 255, 0, 7},
    {130, 130, 0, 23},
    {0, 130, 130, 3},
    {0, 65, 65, 20},
}};

// Palette index of engine colour numbers 0..23.
constexpr std::array<int, 24> kEngineColorIndex = {0, 9,  9,  15, 14, 11, 1,  13, 2,  4, 7,  13,
                                                   5, 11, 13, 1,  0,  3,  10, 8,  16, 6, 12, 14};

// Depth of drawn points by depth level 0..9.
constexpr std::array<float, 10> kDepth = {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f,
                                          0.3f,  0.4f,  0.5f, 0.6f, 0.7f};

}  // namespace

// An index outside 0..16 falls back to entry 0, black.
RGB_Color::RGB_Color(int paletteIndex) {
    if (paletteIndex < 0 || paletteIndex >= kPaletteSize) paletteIndex = 0;
    const PaletteEntry& entry = kPalette[static_cast<std::size_t>(paletteIndex)];
    m_r = entry.r;
    m_g = entry.g;
    m_b = entry.b;
    m_index = paletteIndex;
    m_iColor = entry.engineColor;
}

// Several engine numbers share a palette entry, so the mapping does not always reverse: engine
// colour 2 gives index 9, whose own engine number is 1. Numbers outside 0..23 give index 0.
int RGB_Color::PaletteIndexOfEngineColor(int engineColor) {
    if (engineColor < 0 || engineColor >= static_cast<int>(kEngineColorIndex.size())) return 0;
    return kEngineColorIndex[static_cast<std::size_t>(engineColor)];
}

RGB_Color RGB_Color::FromEngine(int engineColor) {
    return RGB_Color(PaletteIndexOfEngineColor(engineColor));
}

// The index alone decides; the other members are copied from the same palette row, and the
// assertions check that they still agree.
bool RGB_Color::operator==(const RGB_Color& rgb) const {
    if (m_index != rgb.m_index) return false;
    SRE_LOG_ASSERT(m_iColor == rgb.m_iColor);
    SRE_LOG_ASSERT(m_r == rgb.m_r);
    SRE_LOG_ASSERT(m_g == rgb.m_g);
    SRE_LOG_ASSERT(m_b == rgb.m_b);
    return true;
}

sre::Color RGB_Color::ToRGBA() const {
    return sre::Color(m_r / 255.0f, m_g / 255.0f, m_b / 255.0f, 1.0f);
}

int Pen::LineWidth() const {
    // Widths 2..6 give 1..5 pixels and any other width gives 2. The default pen, width 3 with
    // modifier 3, comes to 2 + 1 = 3 pixels.
    const int base = (m_width >= 2 && m_width <= 6 && m_width != 3) ? m_width - 1 : 2;
    return base + ModifierExtra();
}

// Modifiers 3..6 add 1..4 pixels; others add nothing.
int Pen::ModifierExtra() const {
    return (m_widthModifier >= 3 && m_widthModifier <= 6) ? m_widthModifier - 2 : 0;
}

// Level 0 gives -0.2, still above the basemap's quad at -0.3. A level outside 0..9 gives 0, the
// same depth as level 2.
float Pen::DepthZ() const {
    if (m_depthLevel < 0 || m_depthLevel >= static_cast<int>(kDepth.size())) return 0.0f;
    return kDepth[static_cast<std::size_t>(m_depthLevel)];
}

// CanvasCoordinates.

void CanvasCoordinates::SetByZYFON(float x1, float y1, float x2, float y2) {
    // SendToEngine is running, so a window reported back now would only echo the canvas's own.
    if (m_sending) return;
    // Written as a negated test so that a NaN corner is refused too.
    if (!(x1 < x2 && y1 < y2)) {
        UserMessage("The engine's window (" + std::to_string(x1) + ", " + std::to_string(y1) +
                        ") - (" + std::to_string(x2) + ", " + std::to_string(y2) +
                        ") has no extent; the canvas keeps its window.",
                    "Error", false, false, true, nullptr);
        return;
    }
    // Raised before Set, which then stores the window without sending it back. It stays raised
    // until SendToEngine or SetSetByEngine lowers it.
    m_setByEngine = true;
    Set(x1, y1, x2, y2);
    SRE_LOG_ASSERT(gui().shell != nullptr);
    gui().shell->RefitCamera();
}

bool CanvasCoordinates::Set(float x1, float y1, float x2, float y2) {
    if (!(x1 < x2 && y1 < y2)) return false;
    m_xLL = x1;
    m_yLL = y1;
    m_xUR = x2;
    m_yUR = y2;
    // The window is stored either way; true means accepted, not that the engine received it.
    if (m_setByEngine || EngineWindowFixed()) return true;
    SendToEngine();
    return true;
}

// Reading has a side effect in section mode: the first call returns the window widened by a
// margin, later calls the stored one, until a call outside section mode rearms it. The stored
// corners do not change.
void CanvasCoordinates::GetWindow(float& x1, float& y1, float& x2, float& y2) {
    x1 = m_xLL;
    y1 = m_yLL;
    x2 = m_xUR;
    y2 = m_yUR;
    const bool sectionMode = gui().console != nullptr && gui().console->InSectionMode();
    if (!sectionMode) {
        m_sectionMarginApplied = false;
        return;
    }
    if (m_sectionMarginApplied) return;
    // The margin is 5 percent of the width on all four sides: (0, 0) - (100, 50) is returned as
    // (-5, -5) - (105, 55).
    const float a = 0.05f * (m_xUR - m_xLL);
    x1 -= a;
    y1 -= a;
    x2 += a;
    y2 += a;
    m_sectionMarginApplied = true;
}

void CanvasCoordinates::SendToEngine() {
    m_sending = true;
    ENGNgrputwindow(&m_xLL, &m_yLL, &m_xUR, &m_yUR);
    ENGNDRAWIN();
    ENGNdwresetpens();
    m_sending = false;
    // Lowered so that the next Set from the canvas reaches the engine again.
    m_setByEngine = false;
}

void CanvasCoordinates::ReadEngineWindow() {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    ENGNgrgetwindow(&x1, &y1, &x2, &y2);
    SetByZYFON(x1, y1, x2, y2);
}

void CanvasCoordinates::SyncWithEngine() {
    ReadEngineWindow();
    ENGNDRAWIN();
    ENGNdwresetpens();
}

void CanvasCoordinates::SaveWindow() {
    m_savedWindow[0] = m_xLL;
    m_savedWindow[1] = m_yLL;
    m_savedWindow[2] = m_xUR;
    m_savedWindow[3] = m_yUR;
    m_windowSaved = true;
}

// A saved window is good for one restore. It goes back through SetByZYFON, so the camera is
// refitted but the engine is not sent the window.
void CanvasCoordinates::RestoreWindow() {
    if (!m_windowSaved) return;
    m_windowSaved = false;
    SetByZYFON(m_savedWindow[0], m_savedWindow[1], m_savedWindow[2], m_savedWindow[3]);
}

void CanvasCoordinates::SaveSectionWindow() {
    m_sectionWindow[0] = m_xLL;
    m_sectionWindow[1] = m_yLL;
    m_sectionWindow[2] = m_xUR;
    m_sectionWindow[3] = m_yUR;
    m_sectionWindowSaved = true;
}

void CanvasCoordinates::RestoreSectionWindow() {
    if (!m_sectionWindowSaved) return;
    m_sectionWindowSaved = false;
    SetByZYFON(m_sectionWindow[0], m_sectionWindow[1], m_sectionWindow[2], m_sectionWindow[3]);
}

double CanvasCoordinates::HalfDiagonal() const {
    // Widened to double before subtracting, which keeps precision for large coordinates close
    // together.
    return 0.5 * std::hypot(double{m_xUR} - m_xLL, double{m_yUR} - m_yLL);
}

bool CanvasCoordinates::EngineWindowFixed() {
    return !ENGNlfgrfitcanvas();
}

// GraphicsWindow.

GraphicsWindow::GraphicsWindow() {
    // The list must never be empty: DrawTo and CurrentContourSet take its last set unchecked.
    m_contourSets.push_back(std::make_shared<sre::LineContainer>());
}

void GraphicsWindow::SetBackgroundColor(int code) {
    const RGB_Color wanted(code == 0 ? 0 : (code == 1 ? 1 : 3));
    if (m_background == wanted) return;
    m_background = wanted;
    // White on the black background, black on the white and grey ones; the pen follows at once.
    m_foreground = RGB_Color(code == 0 ? 1 : 0);
    m_pen.m_color = m_foreground;
    m_backgroundChanged = true;
}

bool GraphicsWindow::Drawing() const {
    return m_renderPass != nullptr || m_recordingContours || m_recordingTraces ||
           m_recordingSection || m_recordingLayout;
}

void GraphicsWindow::MoveTo(std::complex<double> point) {
    if (!Drawing()) return;
    m_currentPoint[0] = static_cast<float>(point.real());
    m_currentPoint[1] = static_cast<float>(point.imag());
    m_currentPoint[2] = m_pen.DepthZ();
}

// Adds a segment from the current point and moves there. Each end has the depth level of its own
// call, so changing the level between MoveTo and DrawTo slants the segment in depth.
void GraphicsWindow::DrawTo(std::complex<double> point) {
    if (!Drawing()) return;
    const glm::vec3 p(static_cast<float>(point.real()), static_cast<float>(point.imag()),
                      m_pen.DepthZ());
    sre::LineContainer* target = &m_mainLines;
    // The recording flags are independent; if several are up, layout wins over contours, then
    // traces, then section lines.
    if (m_recordingLayout) {
        target = &m_layoutLines;
    } else if (m_recordingContours) {
        target = m_contourSets.back().get();
    } else if (m_recordingTraces) {
        target = &m_traceLines;
    } else if (m_recordingSection) {
        target = &m_sectionLines;
    }
    target->add({glm::vec3(m_currentPoint[0], m_currentPoint[1], m_currentPoint[2]), p},
                m_pen.ColorRGBA(), static_cast<float>(m_pen.LineWidth()) * m_lineScale,
                sre::MeshTopology::Lines);
    m_currentPoint[0] = p.x;
    m_currentPoint[1] = p.y;
    m_currentPoint[2] = p.z;
}

// Lines go into the last contour set. The style becomes the pen's depth level, and EndContourLines
// does not put the old level back.
void GraphicsWindow::BeginContourLines(int style) {
    m_recordingContours = true;
    m_pen.m_depthLevel = style;
}

void GraphicsWindow::ClearContours(bool force) {
    // Without force, contours are kept while a calculation runs.
    if (!force && gui().shell != nullptr && gui().shell->IsCalculating()) return;
    m_contourSets.clear();
    m_contourSets.push_back(std::make_shared<sre::LineContainer>());
}

void GraphicsWindow::AddContourSet(std::shared_ptr<sre::LineContainer> set) {
    if (ENGNlfdwmouse()) m_contourSets.clear();
    // A null set becomes an empty one, so the last set can be dereferenced.
    m_contourSets.push_back(set ? std::move(set) : std::make_shared<sre::LineContainer>());
}

void GraphicsWindow::BeginLayoutLines() {
    // Unlike the other recordings, which append, each layout recording starts afresh.
    m_layoutLines.clear();
    m_recordingLayout = true;
}

void GraphicsWindow::BeginTraceLines(int style) {
    m_recordingTraces = true;
    m_pen.m_depthLevel = style;
}

void GraphicsWindow::BeginSectionLines(int style) {
    m_recordingSection = true;
    m_pen.m_depthLevel = style;
}

void GraphicsWindow::Draw(sre::RenderPass& renderPass) {
    // With a pass set, Drawing() is true and the pen calls below are accepted.
    SetRenderPass(&renderPass);
    m_mainLines.clear();
    // Layout lines have to be asked for again in each frame, through ShowLayoutLines, before the
    // check further down.
    m_showLayoutLines = false;
    m_pen.m_width = 2;
    const bool sectionMode = gui().console != nullptr && gui().console->InSectionMode();
    if (!sectionMode) {
        m_pen.m_depthLevel = 2;
        if (gui().arrays != nullptr) gui().arrays->Draw();
        if (m_showContours) {
            for (const std::shared_ptr<sre::LineContainer>& set : m_contourSets) {
                set->draw(renderPass);
            }
        }
        if (m_showTraces) m_traceLines.draw(renderPass);
    }
    if (gui().viewPort != nullptr && gui().viewPort->IsResultsMode())
        m_sectionLines.draw(renderPass);
    // The tool overlay is drawn at the highest level, z 0.7, above the model's lines at level 2.
    m_pen.m_depthLevel = 9;
    if (gui().shell != nullptr) gui().shell->DrawToolOverlay();
    m_pen.m_depthLevel = 2;
    if (m_showLayoutLines) m_layoutLines.draw(renderPass);
    // Drawn last because the objects and the overlay have only now finished filling it.
    m_mainLines.draw(renderPass);
}

void GraphicsWindow::SetUnitsPerPixel(double unitsPerPixel) {
    SRE_LOG_ASSERT(unitsPerPixel != 0.0);
    m_unitsPerPixel = unitsPerPixel;
}

}  // namespace aem
