// The model container's well-area sequences, kept by their given wells: every operation walks the
// given wells in their order and works on each well's sequence. The read-back builds the
// sequences from the engine's well-area elements, the check puts sequences with a gap or without
// the aquitard data they need into the error set, the push hands the others to the engine, and
// the writers give the "warel" blocks. A given well's operations on its sequence, the wells' own
// (WellSequences) among them, are the chain operations of its first element.
#include <algorithm>
#include <complex>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "gui/elements/wellarea/wellarea_container.h"

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// The format must hold exactly one %d. Text beyond 199 characters is cut off, not written past the
// buffer.
void warelCheckMessage(const char* format, int count) {
    char text[200];
    std::snprintf(text, sizeof text, format, count);
    UserMessage(text, "Error");
}

}  // namespace

// From here on the wells reach their sequences through this object, so it has to be destroyed
// before the wells' part, which its destructor still calls.
WellAreaContainer_c::WellAreaContainer_c(FamilyHost& host, PolygonContainer_c& polygons,
                                         WellContainer_c& wells)
    : m_host(host), m_polygons(polygons), m_wells(wells) {
    m_wells.SetSequences(this);
}

// The elements go while the sequences' links are there to take them out of; then the wells no
// longer reach the part.
WellAreaContainer_c::~WellAreaContainer_c() {
    m_warels.Clear();
    m_wells.SetSequences(nullptr);
}

// The element belongs to the caller until Adopt takes it. It gets its host and part here because
// LinkWell and PutWellInZYFON reach the container through the part. Null, after a message, when
// there is no memory.
Warel_c* WellAreaContainer_c::NewWarel() {
    auto* element = new (std::nothrow) Warel_c();
    if (element == nullptr) {
        UserMessage("No memory available to run command.", "Error");
        return nullptr;
    }
    element->TakeHost(&m_host);
    element->SetPart(this);
    return element;
}

// The search keeps a second call for the same element harmless: two unique_ptr on one pointer
// would delete it twice.
void WellAreaContainer_c::Adopt(Warel_c* element) {
    if (m_warels.Find(element) < 0) m_warels.Add(std::unique_ptr<Warel_c>(element));
}

// Looks up the bottom anew in each round, as the deletion shortens the chain: with A, B, C it
// deletes C, then B, then A. A null head does nothing.
void WellAreaContainer_c::DeleteSequence(Warel_c* head) {
    while (head != nullptr) {
        Warel_c* bottom = head->GetBottom();
        // The last round clears head before the element is freed, so the loop test does not go on
        // with a deleted pointer.
        if (bottom == head) head = nullptr;
        // Without this exit an element that could not be deleted would remain the bottom, and the
        // loop would not end.
        if (!m_warels.Delete(bottom)) return;
    }
}

// The chain is copied first because deletions change its links. With A, B, C and A and C selected,
// C goes first, then A, and B remains.
void WellAreaContainer_c::DeleteSelectedInChain(Warel_c* element) {
    std::vector<Warel_c*> chain;
    for (Warel_c* e = element; e != nullptr; e = e->GetBelow()) chain.push_back(e);
    // From the last element up, as each element unlinks itself.
    for (auto e = chain.rbegin(); e != chain.rend(); ++e) {
        if ((*e)->IsSelected() != 0) m_warels.Delete(*e);
    }
}

// Compares addresses only, so any object may be passed in; 0 says that it is not one of this
// container's elements.
int WellAreaContainer_c::DeleteWarelHook(AEMObject_c* object) {
    for (int i = 0; i < m_warels.GetCount(); ++i) {
        if (m_warels[i] == object) {
            m_warels.RemoveAt(i);
            return 1;
        }
    }
    return 0;
}

void WellAreaContainer_c::WarelsFromZYFON() {
    // One flag set is enough for a read-back; only when all four are clear does the call leave the
    // sequences as they are.
    if (!ENGNwagetsync() && !ENGNatgetsync() && !ENGNbngetsync() && !ENGNwlgetsync()) return;
    const auto& wells = m_wells.GivenWells();
    // The engine's elements are all there is: sequences it no longer holds go.
    for (int i = 0; i < wells.all.count; ++i) DeleteWarels(*wells.all[i]);
    const int elements = ENGNwanelements();
    // The engine counts from 1. A false from ReadWarelFromZYFON, like a missing element, means no
    // memory and ends the whole read-back before the check; other failures drop only what could
    // not be placed.
    for (int i = 1; i <= elements; ++i) {
        Warel_c* element = NewWarel();
        if (element == nullptr || !ReadWarelFromZYFON(element, i)) return;
    }
    CheckWarelSequences(1);
}

// The engine numbers the boundaries 1 to the number of layers + 1; the bottom of the lowest
// layer the front end can hold is kept as that layer's bottom side, so that every element lies
// on a side of an existing layer.
bool WellAreaContainer_c::ReadWarelFromZYFON(Warel_c* element, int i) {
    // Takes ownership at once, so the early returns below delete an element that found no well or
    // no polygon.
    std::unique_ptr<Warel_c> first(element);
    int ordinal = 1;
    int boundary = 0;
    int wellLayer = 0;
    std::complex<double> position;
    double strength = 0.0;
    double radius = 0.0;
    int polygonNumber = 0;
    // Captures by reference: each call asks for the element of the current ordinal and overwrites
    // boundary, well data and polygon number with the reply. Those variables are valid only after
    // it returned true.
    auto send = [&] {
        return ENGNwasend(&i, &ordinal, &boundary, &wellLayer, &position, &strength, &radius,
                          &polygonNumber);
    };
    // Places the element on the boundary and its polygon; false when the engine's polygon number
    // names no polygon of the container.
    auto place = [&](Warel_c* target) {
        Polygon_c* polygon = m_polygons.PolygonOfEngineNumber(polygonNumber);
        if (polygon == nullptr) return false;
        // With a maximum of 5 layers, boundary 3 becomes layer 3, top side, while boundary 6
        // becomes layer 5, bottom side.
        const bool lowest = boundary > ENGNaqmaxlayers();
        target->m_layer = lowest ? boundary - 1 : boundary;
        target->m_top = lowest ? 0 : 1;
        target->PutPolygon(polygon);
        return true;
    };
    // Reported but not fatal: true lets the caller go on with the next number.
    if (!send()) {
        char text[200];
        std::snprintf(text, sizeof text, "Could not retrieve warel %d", i);
        UserMessage(text, "Error");
        return true;
    }
    // The well is recognised by its layer, position, strength and radius, as the engine sends no
    // pointer to it. Without a match the element is dropped silently.
    GivenWell_c* well = m_wells.FindGivenWell(wellLayer, position, strength, radius);
    if (well == nullptr) return true;
    // A well that still holds a sequence gives it up for the one the engine holds.
    DeleteWarels(*well);
    // Comes before the element is linked to the well, so a failure deletes an element that nothing
    // refers to yet.
    if (!place(first.get())) return true;
    first->SetWell(well);
    // Ownership passes from the local pointer to the container; from here on only m_warels may
    // delete the element.
    Adopt(first.release());
    // Ordinal 1 was the first element; the loop asks for 2, 3 and so on until the engine has no
    // further one.
    for (ordinal = 2; send(); ++ordinal) {
        std::unique_ptr<Warel_c> next(NewWarel());
        if (next == nullptr) return false;
        if (!place(next.get())) return true;
        // A refused element is deleted by its unique_ptr. The rest of this sequence is then not
        // read, but what was attached so far stays.
        if (!AttachWarel(*well, next.get(), 1)) return true;
        // The sequence holds it now.
        next.release();
    }
    return true;
}

// The sequences a push left out (their well or their first element in error) are kept through a
// read-back: each leaves its well, and its polygons when the engine's polygons are read back,
// and afterwards joins the given well of the same layer and place again, in the polygons of the
// same keys. Without such a well, with a well the engine gave a sequence of its own, or without
// one of its polygons, the sequence goes with what the engine no longer holds.
void WellAreaContainer_c::LeftOutWarels(LeftOutPass& pass) {
    // Runs in steps chosen by the pass: Record notes the sequences with their error state, Take
    // detaches those left out, and the remaining step puts them back or deletes them. Take has to
    // come before the read-back and the return after it.
    const auto& wells = m_wells.GivenWells();
    if (pass.GetStep() == LeftOutPass::Step::Record) {
        for (int i = 0; i < wells.all.count; ++i) {
            GivenWell_c* well = wells.all[i];
            if (!HasWarels(*well)) continue;
            pass.Note(GetWarelSequence(*well),
                      m_host.IsInErrorSet(well) != 0 || HasWarelError(*well));
        }
        return;
    }
    if (pass.GetStep() == LeftOutPass::Step::Take) {
        for (int i = 0; i < wells.all.count; ++i) {
            GivenWell_c* well = wells.all[i];
            Warel_c* head = GetWarelSequence(*well);
            // One mark is enough: the sequence is taken when either its first element or its well
            // was left out.
            if (head == nullptr || (!m_host.IsLeftOut(head) && !m_host.IsLeftOut(well))) continue;
            // Layer and position are stored by value, so the well can be recognised later even if
            // the read-back has replaced it.
            pass.Carry({head, well, well->GetLayer(), well->GetPosition()});
            for (Warel_c* e = head; e != nullptr; e = e->GetBelow()) pass.TakeFromPolygon(e);
            // Once detached, the sequence is no longer found by its well, so the DeleteWarels
            // calls of the read-back pass it by. The elements themselves stay in m_warels.
            head->SetWell(nullptr);
            SetWarelSequence(*well, nullptr);
        }
        return;
    }
    for (const LeftOutPass::Carried& carried : pass.TakeCarried()) {
        auto* head = static_cast<Warel_c*>(carried.object);
        auto sameWell = [&](const GivenWell_c* well) {
            return well->GetLayer() == carried.layer && well->GetPosition() == carried.position;
        };
        // The first well of the same layer and place is taken, but the former owner wins if it
        // matches too. If the third and fifth wells match and the fifth was the owner, the loop
        // goes on to the fifth and stops. The old pointer is only compared, not followed.
        GivenWell_c* owner = nullptr;
        for (int i = 0; i < wells.all.count && owner != carried.owner; ++i) {
            GivenWell_c* well = wells.all[i];
            if (sameWell(well) && (owner == nullptr || well == carried.owner)) owner = well;
        }
        // A well that already got a sequence from the engine keeps that one. The loop below then
        // stops at the first element whose polygon cannot be found again.
        bool kept = owner != nullptr && GetWarelSequence(*owner) == nullptr;
        for (Warel_c* e = head; e != nullptr && kept; e = e->GetBelow()) {
            kept = pass.ReturnToPolygon(e);
        }
        if (!kept) {
            // The pass drops the pointer before DeleteSequence frees the element behind it.
            pass.Forget(head);
            DeleteSequence(head);
            continue;
        }
        // The link to the well is made only after all elements have their polygons back, so a
        // half-restored sequence does not reach a well.
        head->SetWell(owner);
        pass.ReturnElement(head);
    }
}

// Returns false when there was nothing to push: no model values, or no change since the last push.
bool WellAreaContainer_c::PutWarels() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->WaChanged() == 0) return false;
    // The check before the push has reported already.
    CheckWarelSequences(0);
    ENGNwaclear();
    const auto& wells = m_wells.GivenWells();
    for (int i = 0; i < wells.all.count; ++i) {
        GivenWell_c* well = wells.all[i];
        // Two filters work together: the well's own error is tested here, that of the first
        // element in PutWarelsInZYFON.
        if (m_host.IsInErrorSet(well) == 0 && HasWarels(*well)) PutWarelsInZYFON(*well);
    }
    ENGNmnwarelwork();
    ENGNmngridreaddefault();
    // The engine routine takes an address, hence the variable. With the flag cleared after the
    // push, the front end's own data does not by itself cause a read-back.
    int off = 0;
    ENGNwasetsync(&off);
    // Makes the next call return early until a well-area element changes again.
    values->ClearChanged(kind::kWellArea);
    return true;
}

// Updates the error marks in any case; report only decides about the messages. Gaps count once per
// well, missing aquitard data once per element: one well with 2 gaps and 3 missing, and another
// with 1 missing, give 1 + 4 = 5. A result of 0 means that no fault was found.
int WellAreaContainer_c::CheckWarelSequences(int report) {
    const auto& wells = m_wells.GivenWells();
    int wellsWithGaps = 0;
    int faults = 0;
    for (int i = 0; i < wells.all.count; ++i) {
        GivenWell_c* well = wells.all[i];
        const int gaps = CountWarelGaps(*well);
        const int missing = CountWarelAquitardFaults(*well);
        if (gaps > 0) {
            ++wellsWithGaps;
            MarkWarelErrors(*well);
        }
        if (missing > 0) {
            faults += missing;
            MarkWarelErrors(*well);
        }
        // A sequence the engine refused stays in error until an edit takes it out.
        if (gaps == 0 && missing == 0 && !m_host.IsRefusedByEngine(GetWarelSequence(*well))) {
            ClearWarelErrors(*well);
        }
    }
    if (report == 1) {
        if (wellsWithGaps > 0) {
            warelCheckMessage(
                "%d well(s) are missing well-area elements in their sequence - please check your "
                "model",
                wellsWithGaps);
        }
        if (faults > 0) {
            warelCheckMessage(
                "%d well-area element(s) do not have the proper AT elements present - please "
                "check your model",
                faults);
        }
    }
    return faults + wellsWithGaps;
}

// A given well of the layer whose sequence is written: it has one, its first element is out of
// the error set and, for the selected objects, the well is selected.
bool WellAreaContainer_c::WritesWarelsOf(GivenWell_c* well, int layer, bool selectedOnly) const {
    return well->GetLayer() == layer && HasWarels(*well) && !HasWarelError(*well) &&
           (!selectedOnly || well->IsSelected() != 0);
}

// Stops at the first match. WriteWarels uses the same test for its loop, so a block is opened only
// when at least one sequence follows.
int WellAreaContainer_c::HasWarelSequencesOnLayer(int layer, bool selectedOnly) const {
    const auto& wells = m_wells.GivenWells();
    for (int i = 0; i < wells.all.count; ++i) {
        if (WritesWarelsOf(wells.all[i], layer, selectedOnly)) return 1;
    }
    return 0;
}

void WellAreaContainer_c::WriteWarels(std::FILE* file, int layer, bool selectedOnly) {
    const auto& wells = m_wells.GivenWells();
    if (HasWarelSequencesOnLayer(layer, selectedOnly) != 0) {
        std::fprintf(file, "warel\n");
        for (int i = 0; i < wells.all.count; ++i) {
            GivenWell_c* well = wells.all[i];
            if (!WritesWarelsOf(well, layer, selectedOnly)) continue;
            WriteWarels(*well, file);
            m_host.NoteWritten(ReportLine::WarelSequences);
            // The elements are reported as a number per sequence, the sequences one by one in the
            // line above.
            m_host.NoteWritten(ReportLine::Warels, NumWarelsInSequence(*well));
        }
        std::fprintf(file, "  return\n");
    }
    // The messages below concern only the writing of selected objects, where the selection of a
    // well and that of its elements can differ.
    if (!selectedOnly) return;
    for (int i = 0; i < wells.all.count; ++i) {
        GivenWell_c* well = wells.all[i];
        if (well->GetLayer() != layer || !HasWarels(*well) || HasWarelError(*well)) continue;
        // The well's selection decides, not that of its elements: here elements are selected but
        // were not written, because their well is not. The next test is the opposite case, where
        // the whole sequence was written although only part of it, or nothing, is selected.
        if (well->IsSelected() == 0 && HasSelectedWarel(*well)) {
            UserMessage(
                "Only the well area-elements associated with selected (highlighted) wells "
                "have been written.",
                "Error");
        }
        if (well->IsSelected() != 0 && !AllWarelsSelected(*well)) {
            UserMessage(
                "The well area-elements associated with selected (highlighted) wells have "
                "been written.",
                "Error");
        }
    }
}

// Adds up NumWarelsInSequence, so sequences in error contribute 0.
int WellAreaContainer_c::NumWarels() {
    const auto& wells = m_wells.GivenWells();
    int count = 0;
    for (int i = 0; i < wells.all.count; ++i) {
        count += NumWarelsInSequence(*wells.all[i]);
    }
    return count;
}

int WellAreaContainer_c::NumWarelSequences(bool selectedOnly) const {
    const auto& wells = m_wells.GivenWells();
    int count = 0;
    for (int i = 0; i < wells.all.count; ++i) {
        const GivenWell_c* well = wells.all[i];
        if (HasWarels(*well) && !HasWarelError(*well) &&
            (!selectedOnly || well->IsSelected() != 0)) {
            ++count;
        }
    }
    return count;
}

void WellAreaContainer_c::DeleteSelectedWarels() {
    const auto& wells = m_wells.GivenWells();
    for (int i = 0; i < wells.all.count; ++i) DeleteSelectedWarels(*wells.all[i]);
}

bool WellAreaContainer_c::HoldsSelectedWarels() {
    return m_warels.AnySelected();
}

// Adapts WriteWarels to the signature of the family table. The block argument has no name because
// the family's script has a single block.
void WellAreaContainer_c::WriteWarelBlock(std::FILE* file, ScriptBlock, int layer,
                                          bool selectedOnly) {
    WriteWarels(file, layer, selectedOnly);
}

// The element count takes no notice of selectedOnly; its report row has no text for selected
// objects either. A line of another family gives 0.
int WellAreaContainer_c::CountWarels(ReportLine line, bool selectedOnly) {
    if (line == ReportLine::Warels) return NumWarels();
    if (line == ReportLine::WarelSequences) return NumWarelSequences(selectedOnly);
    return 0;
}

// A given well's sequence: the chain operations of its first element.

bool WellAreaContainer_c::HasWarels(const GivenWell_c& well) const {
    return GetWarelSequence(well) != nullptr;
}

// The map is keyed by the well's address and holds the first element of the chain. Its pointers do
// not own anything; m_warels does.
Warel_c* WellAreaContainer_c::GetWarelSequence(const GivenWell_c& well) const {
    const auto at = m_sequences.find(&well);
    return at != m_sequences.end() ? at->second : nullptr;
}

// Only changes the link: the former first element is not deleted. Setting the same element again
// returns early, so the well is not marked as modified without a change.
void WellAreaContainer_c::SetWarelSequence(GivenWell_c& well, Warel_c* element) {
    if (element == GetWarelSequence(well)) return;
    if (element != nullptr) {
        m_sequences[&well] = element;
    } else {
        // Null removes the entry instead of storing it, so the map holds only wells that have a
        // sequence.
        m_sequences.erase(&well);
    }
    well.SetModified(1);
}

// Takes ownership only when it returns true, through Adopt; on false the caller keeps the element.
bool WellAreaContainer_c::AttachWarel(GivenWell_c& well, Warel_c* element, int showMessages) {
    // AddBelow is tried only when AddAbove has refused the element. Both refusing means that it
    // fits at neither end of the chain.
    if (Warel_c* first = GetWarelSequence(well)) {
        if (first->AddAbove(element, showMessages) == 0 &&
            first->AddBelow(element, showMessages) == 0) {
            return false;
        }
        Adopt(element);
        return true;
    }
    const int boundary = element->GetBoundary();
    // A layer lies between the boundary of its own number and the next one: a well in layer 3 can
    // start its sequence at boundary 3 or 4, not at 2 or 5.
    if (boundary != well.GetLayer() && boundary != well.GetLayer() + 1) {
        if (showMessages == 1) {
            UserMessage(
                "Warels must be added to the boundary either above or below the well "
                "layer before they can be added to the current boundary.",
                "Error");
        }
        return false;
    }
    // The link is made in both directions, from well to element and back, before the region is
    // updated.
    SetWarelSequence(well, element);
    element->SetWell(&well);
    element->UpdateRegion();
    Adopt(element);
    return true;
}

// A sequence with its first element in error is left out as a whole; the call then does nothing.
void WellAreaContainer_c::PutWarelsInZYFON(GivenWell_c& well) {
    Warel_c* first = GetWarelSequence(well);
    if (first != nullptr && !first->HasError()) first->PutInZYFON();
}

// Sends the well together with the boundary at which its sequence starts. True without a sequence,
// as nothing had to be sent; otherwise the engine's answer.
bool WellAreaContainer_c::PutWarelWellInZYFON(GivenWell_c& well) {
    Warel_c* first = GetWarelSequence(well);
    if (first == nullptr) return true;
    // The values are copied into locals because the engine routine takes them by address. The
    // label gets a copy of its own for the same reason.
    int layer = well.GetLayer();
    int boundary = first->GetBoundary();
    // The engine is given -1 for true and 0 for false, not 1.
    int confined = first->IsConfined() != 0 ? -1 : 0;
    std::complex<double> position = well.GetPosition();
    double strength = well.GetStrength();
    double radius = well.GetRadius();
    int label[kLabelLength];
    std::copy(well.GetZYFONLabel(), well.GetZYFONLabel() + kLabelLength, label);
    return ENGNwaputwell(&layer, &boundary, &confined, &position, &strength, &radius, label);
}

// Needs a well that has a sequence; the block writer makes sure of that with WritesWarelsOf.
void WellAreaContainer_c::WriteWarels(GivenWell_c& well, std::FILE* file) {
    GetWarelSequence(well)->WriteInput(file);
}

// Looks at the first element only, which stands for the whole sequence.
bool WellAreaContainer_c::HasWarelError(const GivenWell_c& well) const {
    Warel_c* first = GetWarelSequence(well);
    return first != nullptr && first->HasError();
}

int WellAreaContainer_c::NumWarelsInSequence(GivenWell_c& well) {
    Warel_c* first = GetWarelSequence(well);
    if (first == nullptr || well.HasError() || first->HasError()) return 0;
    // Counts by boundaries instead of walking the chain: from boundary 2 to boundary 5 gives 5 - 2
    // + 1 = 4 elements. This holds for a sequence without gaps.
    return first->GetBottom()->GetBoundary() - first->GetBoundary() + 1;
}

bool WellAreaContainer_c::HasSelectedWarel(const GivenWell_c& well) const {
    const Warel_c* first = GetWarelSequence(well);
    return first != nullptr && first->IsAnySelectedInChain() != 0;
}

bool WellAreaContainer_c::AllWarelsSelected(const GivenWell_c& well) const {
    const Warel_c* first = GetWarelSequence(well);
    return first != nullptr && first->AreAllSelectedInChain() != 0;
}

Warel_c* WellAreaContainer_c::GetWarelAt(const GivenWell_c& well, int layer, int isTop) const {
    Warel_c* first = GetWarelSequence(well);
    return first != nullptr ? first->GetElementAtBoundary(layer, isTop) : nullptr;
}

Polygon_c* WellAreaContainer_c::GetWarelPolygonAt(const GivenWell_c& well, int layer,
                                                  int isTop) const {
    Warel_c* first = GetWarelSequence(well);
    return first != nullptr ? first->GetPolygonAtBoundary(layer, isTop) : nullptr;
}

void WellAreaContainer_c::MarkErrorWithWell(GivenWell_c& well) {
    // Turns the current side into the 1 or 0 the lookups expect. The layer is the well's own, not
    // the current one. If the sequence has no element on that boundary, both lookups find nothing
    // and no mark is set.
    const int top = m_host.GetValues()->LBoundaryTop() ? 1 : 0;
    if (Warel_c* element = GetWarelAt(well, well.GetLayer(), top)) m_host.AddToErrorSet(element);
    if (Polygon_c* polygon = GetWarelPolygonAt(well, well.GetLayer(), top)) {
        m_host.AddToErrorSet(polygon);
    }
}

// Undoes MarkErrorWithWell for the element and the polygon on the side that is current at the time
// of this call.
void WellAreaContainer_c::ClearErrorWithWell(GivenWell_c& well) {
    const int top = m_host.GetValues()->LBoundaryTop() ? 1 : 0;
    if (Warel_c* element = GetWarelAt(well, well.GetLayer(), top)) {
        m_host.RemoveFromErrorSet(element);
    }
    if (Polygon_c* polygon = GetWarelPolygonAt(well, well.GetLayer(), top)) {
        m_host.RemoveFromErrorSet(polygon);
    }
}

void WellAreaContainer_c::DrawWarelAt(GivenWell_c& well, int layer, int isTop) {
    if (Warel_c* first = GetWarelSequence(well)) first->DrawShapeAtBoundary(layer, isTop);
}

void WellAreaContainer_c::DrawWarelStatusAt(GivenWell_c& well, int layer, int isTop) {
    if (Warel_c* first = GetWarelSequence(well)) first->DrawStatusAtBoundary(layer, isTop);
}

void WellAreaContainer_c::ToggleWarelSelectionAt(GivenWell_c& well, int layer, int isTop) {
    if (Warel_c* first = GetWarelSequence(well)) first->ToggleSelectedAtBoundary(layer, isTop);
}

void WellAreaContainer_c::DrawSelectedWarels(GivenWell_c& well) {
    if (Warel_c* first = GetWarelSequence(well)) first->DrawSelectedInChain();
}

// Draws the new selection at once, between BeginObjectDraw and EndObjectDraw, which must stay
// paired. DeselectWarels below changes only the state and leaves the drawing to its caller.
void WellAreaContainer_c::SelectWarels(GivenWell_c& well) {
    Warel_c* first = GetWarelSequence(well);
    if (first == nullptr) return;
    first->SelectChain();
    Canvas* canvas = m_host.GetCanvas();
    canvas->BeginObjectDraw();
    first->DrawSelectedInChain();
    canvas->EndObjectDraw();
}

void WellAreaContainer_c::DeselectWarels(GivenWell_c& well) {
    if (Warel_c* first = GetWarelSequence(well)) first->DeselectChain();
}

// The first element may be among those deleted, so a pointer to it must not be used after this
// call.
void WellAreaContainer_c::DeleteSelectedWarels(GivenWell_c& well) {
    if (Warel_c* first = GetWarelSequence(well)) DeleteSelectedInChain(first);
}

void WellAreaContainer_c::MarkWarelErrors(GivenWell_c& well) {
    if (Warel_c* first = GetWarelSequence(well)) first->MarkChainError();
}

void WellAreaContainer_c::ClearWarelErrors(GivenWell_c& well) {
    if (Warel_c* first = GetWarelSequence(well)) first->ClearChainError();
}

// 0 for a well without a sequence, so the check finds no fault there.
int WellAreaContainer_c::CountWarelGaps(GivenWell_c& well) {
    Warel_c* first = GetWarelSequence(well);
    return first != nullptr ? first->CountSequenceGaps() : 0;
}

// Counted separately from the gaps because CheckWarelSequences adds these up per element and
// reports them in a message of their own.
int WellAreaContainer_c::CountWarelAquitardFaults(GivenWell_c& well) {
    Warel_c* first = GetWarelSequence(well);
    return first != nullptr ? first->CountMissingAquitardData() : 0;
}

void WellAreaContainer_c::DeleteWarels(GivenWell_c& well) {
    DeleteSequence(GetWarelSequence(well));
}

// An element's links to its well, through the part that made it; an element of no part reaches
// neither.

void Warel_c::LinkWell(GivenWell_c& well, Warel_c* first) {
    if (m_part != nullptr) m_part->SetWarelSequence(well, first);
}

// Without a part the answer is true, the same as for a well that has no sequence.
bool Warel_c::PutWellInZYFON(GivenWell_c& well) {
    return m_part == nullptr || m_part->PutWarelWellInZYFON(well);
}

// One block, written layer by layer and also when only selected objects are written; this is where
// WriteWarelBlock gets its layer and its flag from.
constexpr ScriptRow kWellAreaScript[] = {
    {.block = ScriptBlock::WellAreas, .perLayer = true, .inSelected = true},
};

// The order puts the elements before the sequences. Only the sequences have a text for a selected
// write.
constexpr ReportRow kWellAreaReport[] = {
    {.line = ReportLine::Warels, .all = "Wrote %d Warels to the file '%s'", .selected = nullptr},
    {.line = ReportLine::WarelSequences,
     .all = "Wrote %d warel sequences to the file '%s'",
     .selected = "Wrote %d warel sequences to the file '%s'"},
};

using Wa = WellAreaContainer_c;
// Ties the family to the model's passes. The drawing and selection hooks stay empty because the
// wells' part handles these for the sequences through WellSequences. The read-back is tied to the
// aquitards, polygons and wells, on which the sequences depend. The cast picks the
// DeleteSelectedWarels without parameters, as there is another one for a single well.
constinit const ContainerFamily kWellAreaContainerFamily{
    .id = FamilyId::WellAreas,
    .markers = {kMarker<ENGNwagetsync, ENGNwasetsync>},
    .readBackWith = {FamilyId::Aquitards, FamilyId::Polygons, FamilyId::Wells},
    .alsoMarks = {},
    .script = kWellAreaScript,
    .report = kWellAreaReport,
    .check = hook<&Wa::CheckWarelSequences>,
    .put = hook<&Wa::PutWarels>,
    .pull = hook<&Wa::WarelsFromZYFON>,
    .collect = kNoHook,
    .draw = kNoHook,
    .drawSelected = kNoHook,
    .clearSelection = kNoHook,
    .deleteSelected = hook<static_cast<void (Wa::*)()>(&Wa::DeleteSelectedWarels)>,
    .holdsSelected = hook<&Wa::HoldsSelectedWarels>,
    .selectContents = kNoHook,
    .deleteElement = hook<&Wa::DeleteWarelHook>,
    .selectElement = kNoHook,
    .write = hook<&Wa::WriteWarelBlock>,
    .count = hook<&Wa::CountWarels>,
    .snap = kNoHook,
    .resetDialogs = kNoHook,
    .leftOut = hook<&Wa::LeftOutWarels>,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
