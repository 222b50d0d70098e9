// The doublets' part of the model container: mirrors of the engine's doublets, the read-back in
// the engine's order, the orphan check against the inhomogeneities, the push, drawing, selection,
// deletion, snapping onto doublet ends and the "doublet" blocks. It is built with the aquifers'
// part and hands itself to the doublets it makes. The container holds it
// (ArrayContainer_c::Doublets()) and its family table reaches it through kDoubletContainerFamily.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class AquiferContainer_c;
class FamilyHost;
class Doublet_c;
class LeftOutPass;
class PolygonBase_c;
class Segment_c;
struct ContainerFamily;

class DoubletContainer_c : public FamilyPart {
  public:
    DoubletContainer_c(FamilyHost& host, AquiferContainer_c& aquifers);
    FamilyHost& Host() const { return m_host; }
    // Deletes the objects of the part.
    ~DoubletContainer_c();
    DoubletContainer_c(const DoubletContainer_c&) = delete;
    DoubletContainer_c& operator=(const DoubletContainer_c&) = delete;

    Doublet_c* NewDoublet();
    int NumDoublets() const { return m_doublets.GetCount(); }
    Doublet_c* GetDoublet(int i) const { return m_doublets.At(i); }
    void DeleteDoublet(Doublet_c* doublet);
    void DoubletsFromZYFON();
    bool PutDoublets();
    // Puts the doublets that lie on no inhomogeneity of their layer into the error set and the
    // others out of it; with report 1 a count above 0 is shown. The count.
    int CheckOrphanDoublets(int report);
    int IsDoubletInside(PolygonBase_c* polygon, const Segment_c& segment, int layer);
    int IsDoubletPartlyInside(PolygonBase_c* polygon, const Segment_c& segment, int layer);
    void DrawDoublets();
    void DrawSelectedDoublets();
    // The layer's "doublet" block (of its selected doublets only); nothing while the
    // inhomogeneities generate their doublets.
    void WriteDoublets(std::FILE* file, int layer, bool selectedOnly = false);
    int NumSelectedDoublets() const;
    void DeselectDoublets();
    void DeleteSelectedDoublets();
    bool HoldsSelectedDoublets();
    // Snaps the point to an end of a selected doublet of the current layer, else of any doublet
    // of the current layer; 1 when it snapped.
    int SnapToDoubletEnds(std::complex<double>* point, double tolerance);

    // The family's hooks.
    int DeleteDoubletHook(AEMObject_c* object);
    void WriteDoubletBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountDoublets(ReportLine line, bool selectedOnly);
    int SnapDoubletEnds(SnapPass pass, std::complex<double>* point, double tolerance);
    void LeftOutDoublets(LeftOutPass& pass);

  private:
    int IsDoubletWithin(PolygonBase_c* polygon, const Segment_c& segment, int layer, bool partly);
    FamilyHost& m_host;
    // The inhomogeneities, along whose polygons the doublets lie.
    AquiferContainer_c& m_aquifers;
    // After the error set: the doublets leave it when they are deleted.
    OwnedArray<Doublet_c> m_doublets;
};

// The doublets' entry in the container's family table.
extern const ContainerFamily kDoubletContainerFamily;
// The passes that catch a point on a doublet's ends: the selected doublets' even after an earlier
// catch.
inline constexpr SnapRow kDoubletSnap[] = {{SnapPass::SelectedElementEnds, true},
                                           {SnapPass::ElementEnds, false}};
// The edits after which the orphans are checked again (silently): a polygon's node moved, an
// inhomogeneity added.
inline constexpr RecheckRow kDoubletRechecks[] = {{FamilyId::Polygons, 0}, {FamilyId::Aquifers, 0}};
// The doublets' places in the container's walks.
inline constexpr FamilyWalks kDoubletWalks{.push = 80,
                                           .draw = 70,
                                           .drawSelection = 60,
                                           .clearSelection = 60,
                                           .deleteSelected = 60,
                                           .readBack = 40,
                                           .recheck = 20,
                                           .recheckAfter = kDoubletRechecks,
                                           .commandCheck = 10,
                                           .snap = kDoubletSnap};

}  // namespace aem
