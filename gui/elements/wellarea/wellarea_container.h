// The well areas' part of the model container: the well-area sequences of the given wells, kept by
// the well in the part's own map. The part is built with the wells' part and hands itself to it as
// the wells' sequences (WellSequences): what the wells' drawing, selection, error marks and
// deletion need of a sequence comes here. It walks the given wells in their order for the
// read-back, the check, the push, deletion and the "warel" blocks of a model script. It hands
// itself to the elements it makes. The container holds it (ArrayContainer_c::WellAreas()) and its
// family table reaches it through kWellAreaContainerFamily.
#pragma once

#include <cstdio>
#include <unordered_map>

#include "gui/elements/well/well_sequences.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class GivenWell_c;
class LeftOutPass;
class Polygon_c;
class PolygonContainer_c;
class Warel_c;
class WellContainer_c;
struct ContainerFamily;

class WellAreaContainer_c : public FamilyPart, public WellSequences {
  public:
    WellAreaContainer_c(FamilyHost& host, PolygonContainer_c& polygons, WellContainer_c& wells);
    // Deletes every sequence, then the wells' part no longer reaches the part.
    ~WellAreaContainer_c();
    WellAreaContainer_c(const WellAreaContainer_c&) = delete;
    WellAreaContainer_c& operator=(const WellAreaContainer_c&) = delete;

    FamilyHost& Host() const { return m_host; }
    PolygonContainer_c& Polygons() const { return m_polygons; }
    WellContainer_c& Wells() const { return m_wells; }

    // A detached element of this part, the caller's until a well takes it into its sequence
    // (AttachWarel); null (with a message) when there is no memory.
    Warel_c* NewWarel();
    void WarelsFromZYFON();
    // Builds engine well-area element i (from 1) from the new element, which it takes: the
    // element finds its well, takes the first boundary, and the further boundaries become new
    // elements the well takes in. Returns false when the read-back has to stop (no memory).
    bool ReadWarelFromZYFON(Warel_c* element, int i);
    bool PutWarels();
    // Puts sequences with a gap or without their aquitard data into the error set and the others
    // out of it; with report 1 the counts are shown. Faulty elements plus wells with gaps.
    int CheckWarelSequences(int report);
    // The layer's "warel" block; for the selected objects, the messages about elements left
    // out.
    void WriteWarels(std::FILE* file, int layer, bool selectedOnly = false);
    int HasWarelSequencesOnLayer(int layer, bool selectedOnly = false) const;
    int NumWarels();
    int NumWarelSequences(bool selectedOnly = false) const;
    void DeleteSelectedWarels();
    bool HoldsSelectedWarels();
    // The selected elements of the chain from the element down, the last first.
    void DeleteSelectedInChain(Warel_c* element);

    // A given well's sequence, kept by the well: the first element or null, and the link set to
    // an element (or null), which marks the well modified when it changes.
    Warel_c* GetWarelSequence(const GivenWell_c& well) const;
    void SetWarelSequence(GivenWell_c& well, Warel_c* element);
    // Takes the element into the well's sequence (above the first, else below), or as the first
    // element when it lies on a boundary of the well's layer; with showMessages 1 a refusal says
    // why.
    bool AttachWarel(GivenWell_c& well, Warel_c* element, int showMessages);
    // The sequence, unless its first element is in the error set; it ends with the well.
    void PutWarelsInZYFON(GivenWell_c& well);
    // The well as the well of its well-area system; false when the engine refused it.
    bool PutWarelWellInZYFON(GivenWell_c& well);
    void WriteWarels(GivenWell_c& well, std::FILE* file);
    bool HasWarelError(const GivenWell_c& well) const;
    // The boundaries the sequence spans; 0 for a sequence or well in the error set.
    int NumWarelsInSequence(GivenWell_c& well);
    bool HasSelectedWarel(const GivenWell_c& well) const;
    bool AllWarelsSelected(const GivenWell_c& well) const;
    Warel_c* GetWarelAt(const GivenWell_c& well, int layer, int isTop) const;
    Polygon_c* GetWarelPolygonAt(const GivenWell_c& well, int layer, int isTop) const;
    void SelectWarels(GivenWell_c& well);
    void DeleteSelectedWarels(GivenWell_c& well);
    void MarkWarelErrors(GivenWell_c& well);
    void ClearWarelErrors(GivenWell_c& well);
    int CountWarelGaps(GivenWell_c& well);
    int CountWarelAquitardFaults(GivenWell_c& well);

    // What the wells need of a given well's sequence (WellSequences).
    bool HasWarels(const GivenWell_c& well) const override;
    void DrawWarelAt(GivenWell_c& well, int layer, int isTop) override;
    void DrawWarelStatusAt(GivenWell_c& well, int layer, int isTop) override;
    void ToggleWarelSelectionAt(GivenWell_c& well, int layer, int isTop) override;
    void DrawSelectedWarels(GivenWell_c& well) override;
    void DeselectWarels(GivenWell_c& well) override;
    void MarkErrorWithWell(GivenWell_c& well) override;
    void ClearErrorWithWell(GivenWell_c& well) override;
    void DeleteWarels(GivenWell_c& well) override;

    // The family's hooks.
    int DeleteWarelHook(AEMObject_c* object);
    void WriteWarelBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountWarels(ReportLine line, bool selectedOnly);
    void LeftOutWarels(LeftOutPass& pass);

  private:
    bool WritesWarelsOf(GivenWell_c* well, int layer, bool selectedOnly) const;
    // The part holds the element, which a sequence took.
    void Adopt(Warel_c* element);
    // Deletes the sequence from its head, the last element first.
    void DeleteSequence(Warel_c* head);

    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    WellContainer_c& m_wells;
    // The first element of each given well's sequence, by the well.
    std::unordered_map<const GivenWell_c*, Warel_c*> m_sequences;
    // Every element of the sequences (and of those a read-back carries), after the links: they
    // are deleted first.
    OwnedArray<Warel_c> m_warels;
};

// The well areas' entry in the container's family table.
extern const ContainerFamily kWellAreaContainerFamily;
// The edits after which the sequences are checked again: a well moved, an aquitard point added
// (silently), a polygon's node moved (with its messages).
inline constexpr RecheckRow kWellAreaRechecks[] = {
    {FamilyId::Polygons, 1}, {FamilyId::Wells, 0}, {FamilyId::Aquitards, 0}};
// The well areas' places in the container's walks.
inline constexpr FamilyWalks kWellAreaWalks{.push = 40,
                                            .deleteSelected = 20,
                                            .readBack = 20,
                                            .recheck = 30,
                                            .recheckAfter = kWellAreaRechecks,
                                            .commandCheck = 20};

}  // namespace aem
