// The doublets: straight line elements of one layer on a side of an aquifer inhomogeneity, with a
// polynomial order and a number of control points per order. The front end mirrors the engine's
// doublets so that they are drawn, selected, deleted, tested against the inhomogeneities and
// written as "doublet" blocks; they come only from the engine's read-back, no tool creates them.
// While the inhomogeneities generate their doublets themselves, the engine owns them: the front
// end then neither pushes nor writes them.
#pragma once

#include <complex>
#include <cstdio>
#include <memory>

#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"
#include "gui/model/segment.h"

namespace aem {

class DoubletContainer_c;

// The kind row of the doublets.
namespace kinds {
inline constexpr KindInfo kDoublet{.className = "Doublet_c",
                                   .name = "doublet",
                                   .kind = 24,
                                   .groupName = "doublet",
                                   .zyfonType = 0,
                                   .family = FamilyId::Doublets,
                                   .baseName = "Doublet_c"};
}  // namespace kinds
// Its row in the list of every kind row.
inline constexpr KindRow kDoubletKinds[] = {{&kinds::kDoublet, 260}};

// The lines of a doublet in the "doublet" block. The DOUBLET menu carries its order,
// overspecification and control points from doublet to doublet.
namespace lines {
inline constexpr LineKind kDoubletOverspecification{
    .name = "doublet's overspecification",
    .lead = "  overspec ",
    .fields = {{{"M", "%d", kDouble, LeftOut::Carried, 4.0}}}};
inline constexpr LineKind kDoubletOrder{.name = "doublet's order",
                                        .lead = "  order ",
                                        .fields = {{{"N", "%d", kDouble, LeftOut::Carried, 6.0}}}};
// The order times the overspecification.
inline constexpr LineKind kDoubletControlPoints{
    .name = "doublet's control points", .lead = "  controlpoints ", .fields = {{{"C", "%d"}}}};
inline constexpr LineKind kDoubletEnd{
    .name = "doublet's end",
    .lead = "    ",
    .fields = {{{"X", "%.15le", kDouble}, {"Y", "%.15le", kDouble}}}};
}  // namespace lines
inline constexpr const LineKind* kDoubletLineKinds[] = {
    &lines::kDoubletOverspecification, &lines::kDoubletOrder, &lines::kDoubletControlPoints,
    &lines::kDoubletEnd};

class Doublet_c : public Kind<Element_c, kinds::kDoublet> {
  public:
    // The order and the control points per order from the view's defaults; no segment yet.
    Doublet_c();
    ~Doublet_c() override;
    Doublet_c(const Doublet_c&) = delete;
    Doublet_c& operator=(const Doublet_c&) = delete;

    // The doublet's lines as the first of its block: its order and overspecification, then
    // "  element" and both ends.
    void WriteInput(std::FILE* file) override;
    // The same after the doublet before it in the block (null for the first): the order and
    // overspecification only where they differ from that doublet's, which the menu carries.
    void WriteInput(std::FILE* file, const Doublet_c* before);
    // The segment with pen width 4.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    // Selected (also in the error set): colour 5; only in the error set: 12; else 0.
    void DrawWithStatusPen() override;
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override;
    int IsOnLayer(int layer, int) const override { return layer == m_layer ? 1 : 0; }
    void PutInZYFON() override;
    void RefreshOnLayer(int, int) override {}
    int IsNear(std::complex<double> z, double tolerance) override;
    int GetLayerPlacement() const override { return 0; }

    // Engine doublet i (from 1).
    void ReadFromZYFON(int i);
    const Segment_c* GetSegment() const { return m_segment.get(); }
    // The ends; the origin without a segment.
    std::complex<double> GetStart() const;
    std::complex<double> GetEnd() const;
    // Replaces the point by an end within the tolerance (the first end first); 1 when it did.
    int SnapToEnd(std::complex<double>* z, double tolerance) const;
    int GetOrder() const { return m_order; }
    int GetOverspecification() const { return m_overspecification; }
    // The doublets' part hands itself to the doublets it makes: the inside tests are its.
    void SetPart(DoubletContainer_c* part) { m_part = part; }

  private:
    DoubletContainer_c* m_part = nullptr;  // the part that made the doublet
    std::unique_ptr<Segment_c> m_segment;  // the two ends
    int m_order = 0;                       // polynomial order
    int m_overspecification = 0;           // control points per order
};

}  // namespace aem
