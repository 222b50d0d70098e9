// The well-area sequences of the given wells as the wells reach them. A sequence belongs to the
// well-area family, above the wells: its part keeps each given well's sequence by the well,
// implements this interface and hands itself to the wells' part (WellContainer_c::SetSequences).
// A given well's operations on its sequence forward here through the part that made the well;
// without a well-area part, or for a well of no part, a well has no sequence.
#pragma once

#include <cstdio>

namespace aem {

class GivenWell_c;
class Polygon_c;
class Warel_c;

class WellSequences {
  public:
    // The first element of the well's sequence, or null; and the link set to an element (or
    // null), which marks the well modified when it changes.
    virtual Warel_c* GetWarelSequence(const GivenWell_c& well) const = 0;
    virtual void SetWarelSequence(GivenWell_c& well, Warel_c* element) = 0;
    // Takes the element into the sequence (above the first, else below), or as the first element
    // when it lies on a boundary of the well's layer; with showMessages 1 a refusal says why.
    virtual bool AttachWarel(GivenWell_c& well, Warel_c* element, int showMessages) = 0;
    // The sequence, unless its first element is in the error set; it ends with the well.
    virtual void PutWarelsInZYFON(GivenWell_c& well) = 0;
    // The well as the well of its well-area system; false when the engine refused it.
    virtual bool PutWarelWellInZYFON(GivenWell_c& well) = 0;
    virtual void WriteWarels(GivenWell_c& well, std::FILE* file) = 0;
    virtual bool HasWarelError(const GivenWell_c& well) const = 0;
    // The boundaries the sequence spans; 0 for a sequence or well in the error set.
    virtual int NumWarelsInSequence(GivenWell_c& well) = 0;
    virtual bool HasSelectedWarel(const GivenWell_c& well) const = 0;
    virtual bool AllWarelsSelected(const GivenWell_c& well) const = 0;
    virtual Warel_c* GetWarelAt(const GivenWell_c& well, int layer, int isTop) const = 0;
    virtual Polygon_c* GetWarelPolygonAt(const GivenWell_c& well, int layer, int isTop) const = 0;
    // The well's error mark set or cleared: its sequence's element on its layer and the current
    // side, and that element's polygon, go with it.
    virtual void MarkErrorWithWell(GivenWell_c& well) = 0;
    virtual void ClearErrorWithWell(GivenWell_c& well) = 0;
    virtual void DrawWarelAt(GivenWell_c& well, int layer, int isTop) = 0;
    virtual void DrawWarelStatusAt(GivenWell_c& well, int layer, int isTop) = 0;
    virtual void ToggleWarelSelectionAt(GivenWell_c& well, int layer, int isTop) = 0;
    virtual void DrawSelectedWarels(GivenWell_c& well) = 0;
    virtual void SelectWarels(GivenWell_c& well) = 0;
    virtual void DeselectWarels(GivenWell_c& well) = 0;
    virtual void DeleteSelectedWarels(GivenWell_c& well) = 0;
    virtual void MarkWarelErrors(GivenWell_c& well) = 0;
    virtual void ClearWarelErrors(GivenWell_c& well) = 0;
    virtual int CountWarelGaps(GivenWell_c& well) = 0;
    virtual int CountWarelAquitardFaults(GivenWell_c& well) = 0;
    // Deletes the sequence, its last element first.
    virtual void DeleteWarels(GivenWell_c& well) = 0;

  protected:
    ~WellSequences() = default;
};

}  // namespace aem
