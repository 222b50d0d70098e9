// The well-area elements: each ties one aquifer boundary of a given well's well-area system to a
// polygon. The elements of one well form its sequence, one element per boundary from the
// uppermost down, linked both ways; the first element holds the well and the well holds the
// first element. Elements come only from the engine's read-back; no tool creates them. A
// sequence is confined when the engine finds no positive aquitard resistance for its first
// boundary under the well; the engine then takes one element fewer.
//
// Boundaries: the top of layer k is boundary k, its bottom boundary k + 1. An element read back
// from the engine lies on the top side of the layer numbered as its boundary.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/model/element_classes.h"
#include "gui/model/family_id.h"
#include "gui/model/line_kind.h"

namespace aem {

// The kind row of the well area-elements.
namespace kinds {
inline constexpr KindInfo kWarel{.className = "Warel_c",
                                 .name = "Well Area-Element",
                                 .kind = 32,
                                 .groupName = "Well Area-Element",
                                 .zyfonType = 0,
                                 .family = FamilyId::WellAreas,
                                 .baseName = "Warel_c"};
}  // namespace kinds
// Its row in the list of every kind row.
inline constexpr KindRow kWellAreaKinds[] = {{&kinds::kWarel, 330}};

// The line of an element's boundary in its well's "warel" sequence.
namespace lines {
inline constexpr LineKind kWarelBoundary{
    .name = "well area-element's boundary", .lead = "    boundary ", .fields = {{{"N", "%d"}}}};
}  // namespace lines
inline constexpr const LineKind* kWellAreaLineKinds[] = {&lines::kWarelBoundary};

class GivenWell_c;
class WellAreaContainer_c;

class Warel_c : public Kind<PolyElement_c, kinds::kWarel> {
  public:
    // Detached: layer 0, bottom side, no polygon, no links.
    Warel_c();
    // Unlinks itself, handing the well on to the element below when it was the first.
    ~Warel_c() override;
    Warel_c(const Warel_c&) = delete;
    Warel_c& operator=(const Warel_c&) = delete;

    // The sequence's lines of a "warel" block from this element down; the first element writes
    // the head with the well's line.
    void WriteInput(std::FILE* file) override;
    // A 6-pixel circle at the well, when the sequence has one.
    void DrawShape() override;
    void Draw() override;
    void DrawStatus() override;
    // In the error set: colour 12; only selected: 5; else 10.
    void DrawWithStatusPen() override;
    void UpdateRegion() override;
    void LeaveRegion() override;
    // The polygons of this element and of every element below it lie (partly) inside.
    int IsInside(PolygonBase_c* polygon) override;
    int IsPartlyInside(PolygonBase_c* polygon) override;
    // Whether the pair's boundary is the element's boundary.
    int IsOnLayer(int layer, int isTop) const override;
    // Hands this element and the ones below it, then the well, to the engine. When the engine
    // refuses any of them, the sequence is refused whole (the engine then holds no system of the
    // well, or a system it set up from boundaries that were not all given).
    void PutInZYFON() override;
    void RefreshOnLayer(int, int) override { DrawStatus(); }
    int GetLayerPlacement() const override { return 0; }
    const char* GetKeyword() const override { return "warel"; }
    void PutPolygon(Polygon_c* polygon) override;
    int PutPolygonInZYFON(int, int, int, int) override { return 0; }
    int IsTop() const override { return m_top; }

    static int BoundaryOf(int layer, int isTop) { return layer + 1 - isTop; }
    void SetTop(int isTop);
    Warel_c* GetAbove() const { return m_above; }
    Warel_c* GetBelow() const { return m_below; }
    void SetAbove(Warel_c* element);
    void SetBelow(Warel_c* element);
    // The first and the last element of the sequence.
    Warel_c* GetTop();
    Warel_c* GetBottom();
    // The first element's well.
    GivenWell_c* GetWell();
    // The first element of the sequence takes the well, and the well's link points to it.
    void SetWell(GivenWell_c* well);
    // The well areas' part hands itself to the elements it makes: it keeps the wells' links to
    // their sequences and hands a sequence's well to the engine.
    void SetPart(WellAreaContainer_c* part) { m_part = part; }

    // The element (or its polygon) on the pair's boundary, from this element down; null when
    // none.
    Warel_c* GetElementAtBoundary(int layer, int isTop);
    Polygon_c* GetPolygonAtBoundary(int layer, int isTop);
    void DrawShapeAtBoundary(int layer, int isTop);
    void DrawStatusAtBoundary(int layer, int isTop);
    void ToggleSelectedAtBoundary(int layer, int isTop);

    // Chain operations, from the last element up to this one.
    void SelectChain();
    void DeselectChain();
    int IsAnySelectedInChain() const;
    int AreAllSelectedInChain() const;
    void DrawSelectedInChain();
    void MarkChainError();
    void ClearChainError();

    // Links a new element above the first (called on the first element) or below the last (called
    // on the first and passed down); 1 when added, 0 when refused. With report 1 a refusal shows
    // its message.
    int AddAbove(Warel_c* element, int report);
    int AddBelow(Warel_c* element, int report);

    // Whether the sequence is confined at the well, or at a point.
    int IsConfined();
    int IsConfinedAt(std::complex<double> point);
    // Whether the aquitard data the element needs are there at the well.
    int HasAquitardData();
    int HasAquitardDataAt(std::complex<double> point, int layer, int isTop, int head);
    // Counted from this element down; a positive count puts the whole sequence into the error
    // set.
    int CountSequenceGaps();
    int CountMissingAquitardData();

  private:
    // The part's read-back places an element on its boundary.
    friend class WellAreaContainer_c;

    // The first element's well, when the sequence has one.
    std::complex<double> WellPosition();
    // The polygon's number as the engine knows it, 0 when none.
    int EnginePolygonNumber() const;

    int m_top = 0;  // 1: on the top boundary of its layer
    // This element's boundary of the system; false when the engine refused it.
    bool PutBoundaryInZYFON();
    // The well's link to its sequence set to the first element (or null), through the part.
    void LinkWell(GivenWell_c& well, Warel_c* first);
    // The sequence's well as the well of its well-area system, through the part; false when the
    // engine refused it.
    bool PutWellInZYFON(GivenWell_c& well);

    Warel_c* m_above = nullptr;             // next element up; null for the first
    Warel_c* m_below = nullptr;             // next element down; null for the last
    GivenWell_c* m_well = nullptr;          // the sequence's well, held by the first element only
    WellAreaContainer_c* m_part = nullptr;  // the part that made the element
};

}  // namespace aem
