// What the wells need of the given wells' well-area sequences. A sequence belongs to the well-area
// family, above the wells: its part keeps each given well's sequence by the well, implements this
// interface and hands itself to the wells' part (WellContainer_c::SetSequences). The wells' part
// asks it when it draws, selects and deselects the given wells, and a given well when its error
// mark changes and when it goes; everything else about a sequence is the well-area part's own.
// Without a well-area part a well has no sequence.
#pragma once

namespace aem {

class GivenWell_c;

class WellSequences {
  public:
    virtual bool HasWarels(const GivenWell_c& well) const = 0;
    // The sequence's element on the pair's boundary: its shape, its status, its selection.
    virtual void DrawWarelAt(GivenWell_c& well, int layer, int isTop) = 0;
    virtual void DrawWarelStatusAt(GivenWell_c& well, int layer, int isTop) = 0;
    virtual void ToggleWarelSelectionAt(GivenWell_c& well, int layer, int isTop) = 0;
    virtual void DrawSelectedWarels(GivenWell_c& well) = 0;
    virtual void DeselectWarels(GivenWell_c& well) = 0;
    // The well's error mark set or cleared: its sequence's element on its layer and the current
    // side, and that element's polygon, go with it.
    virtual void MarkErrorWithWell(GivenWell_c& well) = 0;
    virtual void ClearErrorWithWell(GivenWell_c& well) = 0;
    // Deletes the sequence, its last element first.
    virtual void DeleteWarels(GivenWell_c& well) = 0;

  protected:
    ~WellSequences() = default;
};

}  // namespace aem
