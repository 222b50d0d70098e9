/*
 * Builds, draws and tests polygons kept as a node list with a closed flag. Drawing goes to the
 * canvas between BeginObjectDraw and EndObjectDraw, while containment is decided by the engine,
 * one node at a time, through IsPointInside.
 */
#include "gui/Polygons.h"

#include "gui/ArrayContainer.h"
#include "gui/DrawPrimitives.h"
#include "gui/EngineRoutines.h"
#include "gui/GraphicsWindow.h"

namespace aem {

namespace {
constexpr int kNodeMarkerPixels = 6;
}  // namespace

PolygonBase_c::PolygonBase_c() = default;

PolygonBase_c::PolygonBase_c(const std::complex<double>* nodes, int count, const int* key,
                             int keyLength) {
    m_numNodes = count;
    for (int i = 0; i < count; ++i) m_nodes[i] = nodes[i];
    m_closed = 1;
    SetKeyFromZYFON(key, keyLength);
}

PolygonBase_c::~PolygonBase_c() {
    // The error set holds pointers, so a destroyed polygon must not stay in it.
    if (g_arrays != nullptr) g_arrays->RemoveFromErrorSet(this);
}

std::complex<double> PolygonBase_c::GetNode(int i) const {
    return i >= 0 && i < m_numNodes ? m_nodes.At(i) : std::complex<double>{0.0, 0.0};
}

bool PolygonBase_c::IsPointInside(std::complex<double> z) {
    // The engine reads one contiguous array, so the nodes are copied out on every call and later
    // node changes are picked up. The node count must stay within kMaxPolygonNodes, the size of
    // that buffer.
    for (int i = 0; i < m_numNodes; ++i) m_zyfonNodes[i] = m_nodes[i];
    int count = m_numNodes;
    return ENGNlfbninsidelist(&z, &count, m_zyfonNodes);
}

void PolygonBase_c::DrawSides() {
    if (m_numNodes < 2) return;
    g_graphicsWindow->MoveTo(m_nodes[0]);
    for (int i = 1; i < m_numNodes; ++i) g_graphicsWindow->DrawTo(m_nodes[i]);
    if (m_closed != 0) g_graphicsWindow->DrawTo(m_nodes[0]);
}

void PolygonBase_c::DrawNodes() {
    for (int i = 0; i < m_numNodes; ++i) DrawBoldCircleMarker(m_nodes[i], kNodeMarkerPixels);
}

void PolygonBase_c::DrawShape() {
    DrawSides();
    DrawNodes();
}

void PolygonBase_c::Draw() {
    g_graphicsWindow->BeginObjectDraw();
    DrawShape();
    g_graphicsWindow->EndObjectDraw();
}

void PolygonBase_c::DrawStatus() {
    g_graphicsWindow->BeginObjectDraw();
    DrawWithStatusPen();
    g_graphicsWindow->EndObjectDraw();
}

void PolygonBase_c::DrawWithStatusPen() {
    // Selection is tested first, so a selected polygon with an error shows the selected colour.
    if (IsSelected() != 0) {
        g_graphicsWindow->SetPenColor(pen::kSelected);
    } else if (HasError()) {
        g_graphicsWindow->SetPenColor(pen::kError);
    } else {
        g_graphicsWindow->SetPenColor(pen::kDefault);
    }
    DrawShape();
}

int PolygonBase_c::IsInside(PolygonBase_c* polygon) {
    // Without the node count test an empty polygon would pass the loop untested and count as
    // inside.
    if (polygon == nullptr || m_numNodes == 0) return 0;
    for (int i = 0; i < m_numNodes; ++i) {
        if (!polygon->IsPointInside(m_nodes[i])) return 0;
    }
    return 1;
}

int PolygonBase_c::IsPartlyInside(PolygonBase_c* polygon) {
    if (polygon == nullptr) return 0;
    for (int i = 0; i < m_numNodes; ++i) {
        if (polygon->IsPointInside(m_nodes[i])) return 1;
    }
    return 0;
}

}  // namespace aem
