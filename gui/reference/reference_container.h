// The reference points' part of the model container: one point per layer in use, pulled from the
// engine, pushed back when one changed, drawn on its layer and written into model scripts. The
// container holds it (ArrayContainer_c::ReferencePoints()) and its family table reaches it
// through kReferenceContainerFamily.
#pragma once

#include <cstdio>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class ReferencePoint;
struct ContainerFamily;

class ReferenceContainer_c : public FamilyPart {
  public:
    explicit ReferenceContainer_c(FamilyHost& host);
    FamilyHost& Host() const { return m_host; }
    // Deletes the objects of the part.
    ~ReferenceContainer_c();
    ReferenceContainer_c(const ReferenceContainer_c&) = delete;
    ReferenceContainer_c& operator=(const ReferenceContainer_c&) = delete;

    ReferencePoint* NewReferencePoint();
    int NumReferencePoints() const { return m_referencePoints.GetCount(); }
    ReferencePoint* GetReferencePoint(int i) const { return m_referencePoints.At(i); }
    // The point leaves the part and is the caller's; the count left.
    int RemoveReferencePoint(ReferencePoint* point);
    void DeleteReferencePoint(ReferencePoint* point);
    ReferencePoint* GetReferencePointOfLayer(int layer) const;
    bool HasReferencePointOnLayer(int layer) const;
    void ReferencePointsFromZYFON();
    bool PutReferencePoints();
    int DrawReferencePoints();
    void WriteReferencePoints(std::FILE* file, int layer);

    // The family's hooks.
    int DeleteReferencePointHook(AEMObject_c* object);
    void WriteReferencePointBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountReferencePoints(ReportLine line, bool selectedOnly);
    void ResetReferencePointDialog();
    void DrawReferencePointsHook() { DrawReferencePoints(); }

  private:
    FamilyHost& m_host;
    OwnedArray<ReferencePoint> m_referencePoints;
};

// The reference points' entry in the container's family table.
extern const ContainerFamily kReferenceContainerFamily;
// The reference points' places in the container's walks.
inline constexpr FamilyWalks kReferenceWalks{
    .push = 100, .draw = 100, .resetDialogs = 50, .readBack = 100};

}  // namespace aem
