// The density points' part of the model container: mirrors of the engine's variable-density
// points, the read-back in the engine's order, the push, drawing, selection, deletion and the
// "vdens" blocks. The container holds it (ArrayContainer_c::DensityPoints()) and its family table
// reaches it through kDensityContainerFamily.
#pragma once

#include <cstdio>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class Density_c;
class LeftOutPass;
struct ContainerFamily;

class DensityContainer_c : public FamilyPart {
  public:
    explicit DensityContainer_c(FamilyHost& host);
    FamilyHost& Host() const { return m_host; }
    // Deletes the objects of the part.
    ~DensityContainer_c();
    DensityContainer_c(const DensityContainer_c&) = delete;
    DensityContainer_c& operator=(const DensityContainer_c&) = delete;

    Density_c* NewDensityPoint();
    int NumDensityPoints() const { return m_densityPoints.GetCount(); }
    Density_c* GetDensityPoint(int i) const { return m_densityPoints.At(i); }
    void DeleteDensityPoint(Density_c* point);
    void DensityPointsFromZYFON();
    bool PutDensityPoints();
    void DrawDensityPoints();
    void DrawSelectedDensityPoints();
    int HasDensityPoints() const;
    int HasDensityPointsOnLayer(int layer) const;
    // The engine's density settings, when some layer has a point.
    void WriteDensitySettings();
    // The layer's "vdens" block (of its selected points only); nothing without such a point.
    void WriteDensityPoints(std::FILE* file, int layer, bool selectedOnly = false);
    int NumSelectedDensityPoints() const;
    void DeselectDensityPoints();
    void DeleteSelectedDensityPoints();
    bool HoldsSelectedDensityPoints();

    // The family's hooks.
    int DeleteDensityHook(AEMObject_c* object);
    void WriteDensityBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountDensityPoints(ReportLine line, bool selectedOnly);
    void LeftOutDensityPoints(LeftOutPass& pass);

  private:
    FamilyHost& m_host;
    // After the error set: the points leave it when they are deleted.
    OwnedArray<Density_c> m_densityPoints;
};

// The density points' entry in the container's family table.
extern const ContainerFamily kDensityContainerFamily;
// The density points' places in the container's walks.
inline constexpr FamilyWalks kDensityWalks{.push = 90,
                                           .draw = 90,
                                           .drawSelection = 80,
                                           .clearSelection = 80,
                                           .deleteSelected = 90,
                                           .readBack = 90};

}  // namespace aem
