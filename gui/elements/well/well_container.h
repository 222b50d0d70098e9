// The wells' part of the model container: the four kinds' lists, the numbering of new wells, the
// limit test before a tool adds one, removal, selection, the push and the read-back, drawing and
// the "well" blocks of a model script. It hands itself to the wells it makes; the given wells
// reach their well-area sequences through it. The container holds it (ArrayContainer_c::Wells())
// and its family table reaches it through kWellContainerFamily.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/elements/well/well_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/kind_set.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class LeftOutPass;
class PolygonContainer_c;
class WellSequences;
struct ContainerFamily;

class WellContainer_c : public FamilyPart {
  public:
    WellContainer_c(FamilyHost& host, PolygonContainer_c& polygons)
        : m_host(host), m_polygons(polygons) {}
    FamilyHost& Host() const { return m_host; }
    PolygonContainer_c& Polygons() const { return m_polygons; }
    // The well-area sequences of the given wells, kept by the family above; null while there is
    // no such family.
    WellSequences* Sequences() const { return m_sequences; }
    void SetSequences(WellSequences* sequences) { m_sequences = sequences; }
    WellContainer_c(const WellContainer_c&) = delete;
    WellContainer_c& operator=(const WellContainer_c&) = delete;

    WellKind<HeadWell_c>& HeadWells() { return m_headWells; }
    WellKind<GivenWell_c>& GivenWells() { return m_givenWells; }
    WellKind<TheissWell_c>& TheissWells() { return m_theissWells; }
    WellKind<MWell_c>& MultiWells() { return m_multiWells; }
    const WellKind<HeadWell_c>& HeadWells() const { return m_headWells; }
    const WellKind<GivenWell_c>& GivenWells() const { return m_givenWells; }
    const WellKind<TheissWell_c>& TheissWells() const { return m_theissWells; }
    const WellKind<MWell_c>& MultiWells() const { return m_multiWells; }
    int& WellLabelCounter() { return m_wellLabelCounter; }
    bool AllocateHeadWells(int first, int last);
    bool AllocateGivenWells(int first, int last);
    bool AllocateTheissWells(int first, int last);
    bool AllocateMultiWells(int first, int last);
    // "The maximum number of Wells (%d) has been exceeded." when one more is too many.
    bool CanAddWell();
    void DeleteHeadWell(HeadWell_c* well);
    void DeleteGivenWell(GivenWell_c* well);
    void DeleteTheissWell(TheissWell_c* well);
    void DeleteMultiWell(MWell_c* well);
    void DeleteSelectedWells();
    bool HoldsSelectedWells() { return Kinds::AnySelected(*this); }
    bool ToggleGivenWellSelection(GivenWell_c* well);
    void ToggleHeadWellSelection(HeadWell_c* well);
    void ToggleTheissWellSelection(TheissWell_c* well);
    // The right click of the well tools: toggles the selection of the well near the point.
    bool ToggleWellSelectionAt(std::complex<double> point, double tolerance);
    bool PutWells();
    void WellsFromZYFON();
    void ResetWellsForRead();
    void DrawWells();
    void DrawSelectedWells();
    bool HasGivenWells(int layer, bool selectedOnly = false) const;
    bool HasHeadWells(int layer, bool selectedOnly = false) const;
    bool HasTheissWells(int layer, bool selectedOnly = false) const;
    bool HasMultiWells(int layer, bool selectedOnly = false) const;
    void WriteGivenWells(std::FILE* file, int layer, bool selectedOnly = false);
    void WriteHeadWells(std::FILE* file, int layer, bool selectedOnly = false);
    void WriteTheissWells(std::FILE* file, int layer, bool selectedOnly = false);
    void WriteMultiWells(std::FILE* file, int layer, bool selectedOnly = false);
    GivenWell_c* FindGivenWell(int layer, std::complex<double> point, double strength,
                               double radius) const;

    // The family's hooks.
    void CollectCurrentLayerWells();
    void ClearWellSelection();
    int DeleteWellHook(AEMObject_c* object);
    void WriteWellBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountWells(ReportLine line, bool selectedOnly);
    void ResetWellDialogs();
    void LeftOutWells(LeftOutPass& pass);

  private:
    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    WellSequences* m_sequences = nullptr;
    int m_wellLabelCounter = 0;
    WellKind<HeadWell_c> m_headWells;
    WellKind<GivenWell_c> m_givenWells;
    WellKind<TheissWell_c> m_theissWells;
    WellKind<MWell_c> m_multiWells;

    // The kinds, in the order of the push: given, head, Theis, multi-aquifer.
    using Kinds = KindSet<&WellContainer_c::m_givenWells, &WellContainer_c::m_headWells,
                          &WellContainer_c::m_theissWells, &WellContainer_c::m_multiWells>;
};

// The wells' entry in the container's family table.
extern const ContainerFamily kWellContainerFamily;
// The wells' places in the container's walks.
inline constexpr FamilyWalks kWellWalks{.push = 20,
                                        .collect = 10,
                                        .draw = 30,
                                        .drawSelection = 20,
                                        .clearSelection = 20,
                                        .deleteSelected = 10,
                                        .resetDialogs = 30,
                                        .readBack = 80};

}  // namespace aem
