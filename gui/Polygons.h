// Polygons: PolygonBase_c holds what the model's polygons and the bounding polygon share (the
// node list, the closed flag and the engine's node buffer, point tests and drawing); Polygon_c is
// the model's polygon, kind 33, to which area elements are attached.
//
// This base carries what the bounding polygon and the element classes need; the node storages,
// attachments, segment tests and node editing come with the polygon family, which also makes
// Polygon_c concrete.
#pragma once

#include <complex>

#include "gui/Geometry.h"
#include "gui/InfArray.h"

namespace aem {

// The engine takes polygons of at most this many nodes.
inline constexpr int kMaxPolygonNodes = 100;

class PolygonBase_c : public Geometry_c {
  public:
    PolygonBase_c();
    // A closed polygon of these nodes, its key from the engine's characters.
    PolygonBase_c(const std::complex<double>* nodes, int count, const int* key, int keyLength);
    ~PolygonBase_c() override;
    PolygonBase_c(const PolygonBase_c&) = delete;
    PolygonBase_c& operator=(const PolygonBase_c&) = delete;

    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    void DrawWithStatusPen() override;
    void UpdateRegion() override {}
    void LeaveRegion() override {}
    void* GetRegion() const override { return nullptr; }
    // Tested by the nodes alone: every node inside the other polygon, some node inside it (the
    // polygon family's sampled side tests take their place).
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override;
    int IsOnLayer(int, int) const override { return 1; }
    // A 6-pixel bold circle at each node.
    void DrawNodes() override;
    void Reset() override { m_numNodes = 0; }
    // Slot 25.
    virtual void DrawSides();

    int GetNumNodes() const { return m_numNodes; }
    int IsClosed() const { return m_closed; }
    // Node i, (0, 0) outside the nodes.
    std::complex<double> GetNode(int i) const;
    bool IsPointInside(std::complex<double> z);

  protected:
    int m_closed = 0;  // a side runs from the last node to the first
    InfArray<std::complex<double>> m_nodes{100, {0.0, 0.0}};
    std::complex<double> m_zyfonNodes[kMaxPolygonNodes]{};  // contiguous nodes for the engine
    int m_numNodes = 0;
};

// The model's polygon. Abstract until the polygon family supplies its dialog, its script block
// and its attachments.
class Polygon_c : public Kind<PolygonBase_c, kinds::kPolygon> {
  public:
    using Kind::Kind;
};

}  // namespace aem
