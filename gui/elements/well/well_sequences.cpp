// A given well's operations on its well-area sequence: the well-area part keeps the sequence by
// the well, and the well reaches it through the wells' part that made it (WellSequences).
#include "gui/elements/well/well_sequences.h"

#include <cstdio>

#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"

namespace aem {

// Null in two cases: the well has no part yet, or no well-area part has handed itself to the
// wells' part, which is also the state after WellAreaContainer_c is destroyed. The forwarding
// methods below test for null and then fall back to the answer of a well without a sequence.
WellSequences* GivenWell_c::Sequences() const {
    return m_part != nullptr ? m_part->Sequences() : nullptr;
}

Warel_c* GivenWell_c::GetWarelSequence() const {
    WellSequences* sequences = Sequences();
    return sequences != nullptr ? sequences->GetWarelSequence(*this) : nullptr;
}

// Without a well-area part the call does nothing and the element stays with the caller.
void GivenWell_c::SetWarelSequence(Warel_c* element) {
    if (WellSequences* sequences = Sequences()) sequences->SetWarelSequence(*this, element);
}

// On true the well-area part has taken the element over; on false, also when there is no such
// part, the caller still owns it and has to dispose of it.
bool GivenWell_c::AttachWarel(Warel_c* element, int showMessages) {
    WellSequences* sequences = Sequences();
    return sequences != nullptr && sequences->AttachWarel(*this, element, showMessages);
}

void GivenWell_c::PutWarelsInZYFON() {
    if (WellSequences* sequences = Sequences()) sequences->PutWarelsInZYFON(*this);
}

// Unlike the other bool queries here, a missing part gives true: there is no sequence whose well
// would have to be sent, so nothing has failed.
bool GivenWell_c::PutWarelWellInZYFON() {
    WellSequences* sequences = Sequences();
    return sequences == nullptr || sequences->PutWarelWellInZYFON(*this);
}

void GivenWell_c::WriteWarels(std::FILE* file) {
    if (WellSequences* sequences = Sequences()) sequences->WriteWarels(*this, file);
}

bool GivenWell_c::HasWarelError() const {
    WellSequences* sequences = Sequences();
    return sequences != nullptr && sequences->HasWarelError(*this);
}

// A sequence in error, or one whose well is in error, also gives 0, so 0 does not prove that the
// well has no sequence.
int GivenWell_c::NumWarelsInSequence() {
    WellSequences* sequences = Sequences();
    return sequences != nullptr ? sequences->NumWarelsInSequence(*this) : 0;
}

bool GivenWell_c::HasSelectedWarel() const {
    WellSequences* sequences = Sequences();
    return sequences != nullptr && sequences->HasSelectedWarel(*this);
}

// False for a well without a sequence, so an empty sequence does not count as fully selected.
bool GivenWell_c::AllWarelsSelected() const {
    WellSequences* sequences = Sequences();
    return sequences != nullptr && sequences->AllWarelsSelected(*this);
}

// The pair names a boundary as a layer and its side, isTop being 1 for the top and 0 for the
// bottom. Null stands for no sequence as well as for no element found there.
Warel_c* GivenWell_c::GetWarelAt(int layer, int isTop) const {
    WellSequences* sequences = Sequences();
    return sequences != nullptr ? sequences->GetWarelAt(*this, layer, isTop) : nullptr;
}

Polygon_c* GivenWell_c::GetWarelPolygonAt(int layer, int isTop) const {
    WellSequences* sequences = Sequences();
    return sequences != nullptr ? sequences->GetWarelPolygonAt(*this, layer, isTop) : nullptr;
}

// The well's own mark is set by the base class first; then the sequence's element on the well's
// layer, and its polygon, follow it. An override without the base call would leave the well itself
// unmarked.
void GivenWell_c::MarkError() {
    Kind<Well_c, kinds::kGivenWell>::MarkError();
    if (WellSequences* sequences = Sequences()) sequences->MarkErrorWithWell(*this);
}

// Mirrors MarkError step by step, so that a well and its element do not end up with different
// marks.
void GivenWell_c::ClearError() {
    Kind<Well_c, kinds::kGivenWell>::ClearError();
    if (WellSequences* sequences = Sequences()) sequences->ClearErrorWithWell(*this);
}

void GivenWell_c::DrawWarelAt(int layer, int isTop) {
    if (WellSequences* sequences = Sequences()) sequences->DrawWarelAt(*this, layer, isTop);
}

void GivenWell_c::DrawWarelStatusAt(int layer, int isTop) {
    if (WellSequences* sequences = Sequences()) sequences->DrawWarelStatusAt(*this, layer, isTop);
}

void GivenWell_c::ToggleWarelSelectionAt(int layer, int isTop) {
    if (WellSequences* sequences = Sequences()) {
        sequences->ToggleWarelSelectionAt(*this, layer, isTop);
    }
}

void GivenWell_c::DrawSelectedWarels() {
    if (WellSequences* sequences = Sequences()) sequences->DrawSelectedWarels(*this);
}

void GivenWell_c::SelectWarels() {
    if (WellSequences* sequences = Sequences()) sequences->SelectWarels(*this);
}

void GivenWell_c::DeselectWarels() {
    if (WellSequences* sequences = Sequences()) sequences->DeselectWarels(*this);
}

void GivenWell_c::DeleteSelectedWarels() {
    if (WellSequences* sequences = Sequences()) sequences->DeleteSelectedWarels(*this);
}

void GivenWell_c::MarkWarelErrors() {
    if (WellSequences* sequences = Sequences()) sequences->MarkWarelErrors(*this);
}

void GivenWell_c::ClearWarelErrors() {
    if (WellSequences* sequences = Sequences()) sequences->ClearWarelErrors(*this);
}

int GivenWell_c::CountWarelGaps() {
    WellSequences* sequences = Sequences();
    return sequences != nullptr ? sequences->CountWarelGaps(*this) : 0;
}

int GivenWell_c::CountWarelAquitardFaults() {
    WellSequences* sequences = Sequences();
    return sequences != nullptr ? sequences->CountWarelAquitardFaults(*this) : 0;
}

// Ends up in DeleteSequence, which works from the last element up and accepts a well that has no
// sequence.
void GivenWell_c::DeleteWarels() {
    if (WellSequences* sequences = Sequences()) sequences->DeleteWarels(*this);
}

}  // namespace aem
