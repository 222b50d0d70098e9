/*
 * Implements one element of a well-area sequence: a chain linked through m_above and m_below, one
 * element per layer boundary, with boundary numbers growing downwards. The first element alone
 * holds the well; the others find it by climbing to the top, so each change of the first element
 * must hand the well on. AddAbove and AddBelow grow the chain under the engine's size limit, and
 * the destructor closes it again, which can leave a gap. Chain walks run downwards from the
 * element they are called on, so the whole sequence is covered only from its first element.
 * PutInZYFON passes the boundaries and then the well to the engine and turns a refusal into error
 * marks.
 */
#include "gui/elements/wellarea/wellarea_objects.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/elements/well/well_objects.h"
#include "gui/model/engine_answer.h"
#include "gui/model/family_host.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

constexpr int kWarelPen = 10;
constexpr const char* kWarelGapText =
    "New warels must be added to either the boundary above the top warel or the boundary below "
    "the bottom warel.";

int maxWarelsInSystem() {
    return ENGNwamaxsystem();
}

// A confined system may hold one element fewer than the engine's limit: with a limit of 10 the
// texts name 9 for confined and 10 for semi-confined systems. Stays silent unless report is 1.
void warelLimitMessage(int report, bool confined) {
    if (report != 1) return;
    char text[200];
    if (confined) {
        std::snprintf(text, sizeof text,
                      "Each confined system of well-area elements may have only %d warels.",
                      maxWarelsInSystem() - 1);
    } else {
        std::snprintf(text, sizeof text,
                      "Each semi-confined system of well-area elements may have only %d warels.",
                      maxWarelsInSystem());
    }
    UserMessage(text, "Error");
}

void warelGapMessage(int report) {
    if (report == 1) UserMessage(kWarelGapText, "Error");
}

// The separating bed of a layer side, as the aquitard points name it.
int warelSeparatingBed(int isTop, int layer) {
    return ModelValues::SBed(isTop != 0, layer);
}

}  // namespace

Warel_c::Warel_c() {
    m_layer = 0;
}

// Takes the element out of its sequence, its polygon and the error set. Deleting boundary 4 out of
// 3, 4, 5 links 3 to 5, which CountSequenceGaps then counts as one gap.
Warel_c::~Warel_c() {
    // Read before the links are cut, and set for the first element only: deleting a lower one
    // neither relinks the well nor calls its LeaveRegion.
    GivenWell_c* well = m_above == nullptr ? m_well : nullptr;
    if (m_above != nullptr) m_above->m_below = m_below;
    if (m_below != nullptr) {
        m_below->m_above = m_above;
        if (m_above == nullptr) {
            // The well passes to the next element, which is the top by now because its m_above was
            // just cleared; SetWell therefore stores the well there and links it to the new first
            // element.
            m_well = nullptr;
            m_below->SetWell(well);
        }
    } else if (m_above == nullptr && well != nullptr) {
        // The last element of the sequence is going, so the well must not keep a pointer to it.
        LinkWell(*well, nullptr);
    }
    m_above = nullptr;
    m_below = nullptr;
    m_well = nullptr;
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) {
        m_host->RemoveFromErrorSet(this);
    }
    if (m_polygon != nullptr) m_polygon->DetachElement(this);
    SetChanged();
    if (well != nullptr) well->LeaveRegion();
}

// The layer, polygon and well lines come from the first element only; the loop then writes every
// boundary from this element down, so the first element's polygon appears twice. Each element
// written needs a polygon, as its key is read unchecked.
void Warel_c::WriteInput(std::FILE* file) {
    if (m_above == nullptr) {
        GivenWell_c* well = GetWell();
        std::fprintf(file, "  layer %d\n", well != nullptr ? well->GetLayer() : m_layer);
        std::fprintf(file, "  polygon %s\n", m_polygon->GetKey());
        std::fprintf(file, "  well\n");
        if (well != nullptr) well->WriteInput(file);
    }
    for (Warel_c* element = this; element != nullptr; element = element->m_below) {
        std::fprintf(file, "    polygon %s\n", element->m_polygon->GetKey());
        WriteLine(file, lines::kWarelBoundary, {static_cast<double>(element->GetBoundary())});
    }
    std::fprintf(file, "    return\n");
}

void Warel_c::DrawShape() {
    if (GetWell() != nullptr) DrawCircleMarker6(DrawCanvas(), WellPosition());
}

void Warel_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void Warel_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

// The error colour wins over the selection colour. Does not bracket the drawing with
// BeginObjectDraw and EndObjectDraw, as DrawStatus does.
void Warel_c::DrawWithStatusPen() {
    int colour = kWarelPen;
    if (HasError()) {
        colour = pen::kError;
    } else if (IsSelected() != 0) {
        colour = pen::kSelected;
    }
    DrawCanvas().SetPenColor(colour);
    DrawShape();
}

void Warel_c::UpdateRegion() {
    if (GivenWell_c* well = GetWell()) well->UpdateRegion();
}

void Warel_c::LeaveRegion() {
    if (GivenWell_c* well = GetWell()) well->LeaveRegion();
}

int Warel_c::IsInside(PolygonBase_c* polygon) {
    for (Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->PolyElement_c::IsInside(polygon) == 0) return 0;
    }
    return 1;
}

// Asks for every element from this one down to be partly inside; a single one wholly outside gives
// 0.
int Warel_c::IsPartlyInside(PolygonBase_c* polygon) {
    for (Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->PolyElement_c::IsPartlyInside(polygon) == 0) return 0;
    }
    return 1;
}

int Warel_c::IsOnLayer(int layer, int isTop) const {
    return BoundaryOf(layer, isTop) == GetBoundary() ? 1 : 0;
}

// Meant for the first element, since the walk only goes down. The first refusal ends the walk, and
// the well is passed on only after all boundaries were stored.
void Warel_c::PutInZYFON() {
    const EngineAnswer answer(m_host);
    const bool wasRefused = m_host != nullptr && m_host->IsRefusedByEngine(this);
    bool stored = true;
    for (Warel_c* element = this; element != nullptr && stored; element = element->m_below) {
        stored = element->PutBoundaryInZYFON();
    }
    if (stored) {
        if (GivenWell_c* well = GetWell()) stored = PutWellInZYFON(*well);
    }
    answer.Take(this, stored);
    if (!stored) {
        MarkChainError();
    } else if (wasRefused) {
        // Marks are cleared only if the engine had refused this element before. A chain marked
        // just for a gap or missing aquitard data keeps its marks even though the engine takes it.
        ClearChainError();
    }
}

bool Warel_c::PutBoundaryInZYFON() {
    int polygon = EnginePolygonNumber();
    int head = m_above == nullptr ? 1 : 0;
    int boundary = GetBoundary();
    std::complex<double> position = WellPosition();
    double passed = 0.0;
    double resistance = 0.0;
    // Only the first element of a semi-confined system uses the resistance at its own layer; lower
    // elements, and the first one of a confined system, use the leaky resistance at the boundary.
    if (head == 0 || IsConfined() != 0) {
        resistance = ENGNatleakyresistivitys(&boundary, &boundary, &position, &passed);
    } else {
        int layer = m_layer;
        resistance = ENGNatresistivitys(&layer, &boundary, &position, &passed);
    }
    m_modified = 0;
    return ENGNwaput(&head, &boundary, &polygon, &resistance);
}

// The old polygon is detached before the new one is attached, so that at most one polygon lists
// the element. Null just detaches.
void Warel_c::PutPolygon(Polygon_c* polygon) {
    if (polygon == m_polygon) return;
    if (m_polygon != nullptr) m_polygon->DetachElement(this);
    m_polygon = polygon;
    if (polygon != nullptr) polygon->AttachElement(this);
    SetChanged();
}

void Warel_c::SetTop(int isTop) {
    if (isTop == m_top) return;
    m_top = isTop;
    SetChanged();
}

// Sets both ends of the link, but leaves the former neighbour's pointer as it was. Null clears
// this end only; the caller has to take care of the other.
void Warel_c::SetAbove(Warel_c* element) {
    if (element == m_above) return;
    m_above = element;
    if (element != nullptr) element->m_below = this;
    SetChanged();
}

void Warel_c::SetBelow(Warel_c* element) {
    if (element == m_below) return;
    m_below = element;
    if (element != nullptr) element->m_above = this;
    SetChanged();
}

Warel_c* Warel_c::GetTop() {
    Warel_c* element = this;
    while (element->m_above != nullptr) element = element->m_above;
    return element;
}

Warel_c* Warel_c::GetBottom() {
    Warel_c* element = this;
    while (element->m_below != nullptr) element = element->m_below;
    return element;
}

GivenWell_c* Warel_c::GetWell() {
    return GetTop()->m_well;
}

// Works on the first element whichever element it is called on. A null well clears the pointer
// here without telling the well, which is why the destructor calls LinkWell itself.
void Warel_c::SetWell(GivenWell_c* well) {
    Warel_c* first = GetTop();
    if (well == first->m_well) return;
    first->m_well = well;
    if (well != nullptr) LinkWell(*well, first);
    first->SetChanged();
}

// Compares boundary numbers, not layer and side, so any pair that BoundaryOf maps to the same
// number finds the element. Searches from this element down.
Warel_c* Warel_c::GetElementAtBoundary(int layer, int isTop) {
    const int boundary = BoundaryOf(layer, isTop);
    for (Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->GetBoundary() == boundary) return element;
    }
    return nullptr;
}

Polygon_c* Warel_c::GetPolygonAtBoundary(int layer, int isTop) {
    const Warel_c* element = GetElementAtBoundary(layer, isTop);
    return element != nullptr ? element->m_polygon : nullptr;
}

void Warel_c::DrawShapeAtBoundary(int layer, int isTop) {
    if (Warel_c* element = GetElementAtBoundary(layer, isTop)) element->DrawShape();
}

void Warel_c::DrawStatusAtBoundary(int layer, int isTop) {
    if (Warel_c* element = GetElementAtBoundary(layer, isTop)) element->DrawWithStatusPen();
}

void Warel_c::ToggleSelectedAtBoundary(int layer, int isTop) {
    if (Warel_c* element = GetElementAtBoundary(layer, isTop)) element->ToggleSelected();
}

// Toggles only the elements not yet selected, the lowest first, so a partly selected chain ends up
// fully selected.
void Warel_c::SelectChain() {
    if (m_below != nullptr) m_below->SelectChain();
    if (IsSelected() == 0) ToggleSelected();
}

void Warel_c::DeselectChain() {
    if (m_below != nullptr) m_below->DeselectChain();
    if (IsSelected() != 0) ToggleSelected();
}

int Warel_c::IsAnySelectedInChain() const {
    for (const Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->IsSelected() != 0) return 1;
    }
    return 0;
}

int Warel_c::AreAllSelectedInChain() const {
    for (const Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->IsSelected() == 0) return 0;
    }
    return 1;
}

void Warel_c::DrawSelectedInChain() {
    if (m_below != nullptr) m_below->DrawSelectedInChain();
    if (IsSelected() != 0) DrawShape();
}

void Warel_c::MarkChainError() {
    if (m_below != nullptr) m_below->MarkChainError();
    if (m_host != nullptr) m_host->AddToErrorSet(this);
}

void Warel_c::ClearChainError() {
    if (m_below != nullptr) m_below->ClearChainError();
    if (m_host != nullptr) m_host->RemoveFromErrorSet(this);
}

// Call it on the first element: the new one must lie exactly one boundary higher. A boundary
// further up gets the gap message; one at or below this element returns 0 silently, which leaves
// the caller free to try AddBelow.
int Warel_c::AddAbove(Warel_c* element, int report) {
    const int boundary = GetBoundary();
    const int added = element->GetBoundary();
    if (added != boundary - 1) {
        if (added < boundary - 1) warelGapMessage(report);
        return 0;
    }
    // Counts the boundaries spanned, gaps included: from 3 down to 5 gives 3. With a limit of 4 a
    // semi-confined element may still join, but a confined one is refused, as 3 + 1 reaches the
    // limit.
    int span = GetBottom()->GetBoundary() - boundary + 1;
    if (span >= maxWarelsInSystem()) {
        warelLimitMessage(report, false);
        return 0;
    }
    GivenWell_c* well = m_well != nullptr ? m_well : element->m_well;
    const std::complex<double> position = well != nullptr ? well->GetPosition() : m_position;
    // The new element is asked, not this one, because it becomes the top and the top decides
    // whether the system is confined.
    if (element->IsConfinedAt(position) != 0 && span + 1 >= maxWarelsInSystem()) {
        warelLimitMessage(report, true);
        return 0;
    }
    // This element is about to lose its place as the first, so it is tested with head 0:
    // resistance and head points no longer do, it needs a leaky one.
    if (well != nullptr && HasAquitardDataAt(position, m_layer, m_top, 0) == 0) {
        if (report == 1) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "The top well-area element attached to this well uses resistance AT for "
                          "resistance elements.\n%s",
                          "Please add a resistance AT for leaky elements to the boundary below the "
                          "current boundary.");
            UserMessage(text, "Error");
        }
        return 0;
    }
    // The well moves up with the first place; left here, GetWell would miss it, as it reads the
    // top's m_well only.
    if (m_well != nullptr) {
        GivenWell_c* held = m_well;
        m_well = nullptr;
        element->SetWell(held);
    }
    SetAbove(element);
    return 1;
}

// Walks down recursively to the element directly above the new boundary. Adding 6 to 3, 4 stops at
// 4 with the gap message; adding 5 to 3, 5 returns 0 silently.
int Warel_c::AddBelow(Warel_c* element, int report) {
    const int boundary = GetBoundary();
    const int added = element->GetBoundary();
    if (added != boundary + 1) {
        if (m_below != nullptr) {
            return m_below->GetBoundary() < added ? m_below->AddBelow(element, report) : 0;
        }
        if (added > boundary + 1) warelGapMessage(report);
        return 0;
    }
    if (m_below != nullptr) {
        // Into a gap below this element, without a limit check; a boundary the sequence holds
        // already is refused.
        if (m_below->GetBoundary() <= added) return 0;
        // The lower neighbour is linked first, because SetBelow overwrites m_below and the rest of
        // the chain would be lost. With 3, 5 and a new 4, this ties 4 to 5, then 3 to 4.
        m_below->SetAbove(element);
        SetBelow(element);
        return 1;
    }
    Warel_c* first = GetTop();
    const int span = boundary - first->GetBoundary() + 1;
    if (span >= maxWarelsInSystem()) {
        warelLimitMessage(report, false);
        return 0;
    }
    if (IsConfinedAt(WellPosition()) != 0 && span + 1 >= maxWarelsInSystem()) {
        warelLimitMessage(report, true);
        return 0;
    }
    SetBelow(element);
    return 1;
}

int Warel_c::IsConfined() {
    return IsConfinedAt(WellPosition());
}

// The first element answers for the whole sequence: a resistance above zero at its layer and
// boundary means semi-confined, anything else confined.
int Warel_c::IsConfinedAt(std::complex<double> point) {
    if (m_above != nullptr) return GetTop()->IsConfinedAt(point);
    int layer = m_layer;
    int boundary = GetBoundary();
    double passed = 0.0;
    return ENGNatresistivitys(&layer, &boundary, &point, &passed) > 0.0 ? 0 : 1;
}

int Warel_c::HasAquitardData() {
    if (GetWell() == nullptr) return 0;
    return HasAquitardDataAt(WellPosition(), m_layer, m_top, m_above == nullptr ? 1 : 0);
}

// A leaky point on the separating bed is enough for any element. Failing that, only a first
// element at a layer's top passes, and it needs both a resistance and a head point there.
int Warel_c::HasAquitardDataAt(std::complex<double> point, int layer, int isTop, int head) {
    if (m_host == nullptr) return 0;
    const int bed = warelSeparatingBed(isTop, layer);
    if (m_host->Polygons().HasElementOfKindAt("Leaky AT", point, bed, 0) != 0) return 1;
    if (head == 0 || isTop != 1) return 0;
    if (m_host->Polygons().HasElementOfKindAt("Resistance AT", point, layer, isTop) == 0) return 0;
    return m_host->Polygons().HasElementOfKindAt("Head AT", point, layer, isTop);
}

// Counts the breaks, not the boundaries missing: 3, 6 is one gap. Marks the chain only when called
// on the first element, and never clears earlier marks.
int Warel_c::CountSequenceGaps() {
    int gaps = 0;
    for (Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->m_above != nullptr &&
            element->m_above->GetBoundary() + 1 != element->GetBoundary()) {
            ++gaps;
        }
    }
    if (gaps > 0 && m_above == nullptr) MarkChainError();
    return gaps;
}

int Warel_c::CountMissingAquitardData() {
    int missing = 0;
    for (Warel_c* element = this; element != nullptr; element = element->m_below) {
        if (element->HasAquitardData() == 0) ++missing;
    }
    if (missing > 0 && m_above == nullptr) MarkChainError();
    return missing;
}

std::complex<double> Warel_c::WellPosition() {
    GivenWell_c* well = GetWell();
    return well != nullptr ? well->GetPosition() : m_position;
}

int Warel_c::EnginePolygonNumber() const {
    return m_host != nullptr && m_polygon != nullptr
               ? m_host->Polygons().EnginePolygonNumber(m_polygon)
               : 0;
}

}  // namespace aem
