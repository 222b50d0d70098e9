// A given well's link to its well-area sequence: the well-area part keeps the sequence by the well,
// and the well reaches it through the wells' part that made it (WellSequences) when its error mark
// changes and when it goes.
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/well/well_sequences.h"

namespace aem {

WellSequences* GivenWell_c::Sequences() const {
    return m_part != nullptr ? m_part->Sequences() : nullptr;
}

void GivenWell_c::MarkError() {
    Kind<Well_c, kinds::kGivenWell>::MarkError();
    if (WellSequences* sequences = Sequences()) sequences->MarkErrorWithWell(*this);
}

void GivenWell_c::ClearError() {
    Kind<Well_c, kinds::kGivenWell>::ClearError();
    if (WellSequences* sequences = Sequences()) sequences->ClearErrorWithWell(*this);
}

void GivenWell_c::DeleteWarelSequence() {
    if (WellSequences* sequences = Sequences()) sequences->DeleteWarels(*this);
}

}  // namespace aem
