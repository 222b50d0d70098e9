// The aquifers' part of the model container: the global aquifer of each layer and the
// inhomogeneities, each bound to a polygon and a layer. They are pushed to the engine together,
// read back from the engine's layers and aquifer points, drawn, selected and written as
// "aquifer" blocks. The container holds the part (ArrayContainer_c::Aquifers()) and its family
// table reaches it through kAquiferContainerFamily.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class InfAquifer_c;
class LeftOutPass;
class PolyAquifer_c;
class PolygonContainer_c;
struct ContainerFamily;

class AquiferContainer_c : public FamilyPart {
  public:
    AquiferContainer_c(FamilyHost& host, PolygonContainer_c& polygons);
    FamilyHost& Host() const { return m_host; }
    PolygonContainer_c& Polygons() const { return m_polygons; }
    // Deletes the objects of the part.
    ~AquiferContainer_c();
    AquiferContainer_c(const AquiferContainer_c&) = delete;
    AquiferContainer_c& operator=(const AquiferContainer_c&) = delete;

    int NumInfAquifers() const { return m_infAquifers.GetCount(); }
    InfAquifer_c* GetInfAquifer(int i) const { return m_infAquifers.At(i); }
    InfAquifer_c* NewInfAquifer();
    InfAquifer_c* GetInfAquiferOfLayer(const int* layer) const;
    void PutInfAquifers();
    void InfAquifersFromZYFON();
    void WriteAquifers(std::FILE* file, int layer);
    int NumPolyAquifers() const { return m_polyAquifers.GetCount(); }
    PolyAquifer_c* GetPolyAquifer(int i) const { return m_polyAquifers.At(i); }
    int NumSelectedPolyAquifers() const;
    PolyAquifer_c* NewPolyAquifer();
    void DeletePolyAquifer(PolyAquifer_c* aquifer);
    void DeleteSelectedPolyAquifers();
    bool HoldsSelectedPolyAquifers();
    int FindPolyAquiferAt(PolyAquifer_c** found, std::complex<double> point, double tolerance,
                          int layer) const;
    int SelectPolyAquiferAt(std::complex<double> point, double tolerance);
    // The engine's limits (4000 properties, 300 inhomogeneities); with report 1 an "Error"
    // message says which was reached.
    int IsAquiferPropertyLimitReached(int report) const;
    int IsAquiferPolygonLimitReached(int report) const;
    // Pushes every aquifer object when the aquifer flag is set; false when the engine found the
    // layer system inconsistent.
    bool PutAquifers();
    void PutPolyAquiferPolygons();
    void ResetAquifersInZYFON();
    bool CheckAquiferLayersInZYFON();
    void ClearAquiferSync();
    void PolyAquifersFromZYFON();
    void DrawPolyAquifers();
    void DrawSelectedPolyAquifers();

    // The family's hooks.
    // The push of the walk: whether the aquifers' change flag called for one.
    bool PutAquifersHook();
    void AquifersFromZYFON();
    void DeselectPolyAquifers();
    int DeletePolyAquiferHook(AEMObject_c* object);
    void SelectPolyAquiferHook(AEMObject_c* object);
    void WriteAquiferBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountAquifers(ReportLine line, bool selectedOnly);
    void ResetAquiferDialogs();
    void LeftOutPolyAquifers(LeftOutPass& pass);

  private:
    // The layer's inhomogeneity block: "aquifer", the automatic-doublet setting (not in a
    // block of selected ones), per polygon of the layer's inhomogeneities its key and their
    // lines, "  return"; nothing when no inhomogeneity of the layer is written.
    void WritePolyAquiferBlock(std::FILE* file, int layer, bool selectedOnly);

    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    OwnedArray<InfAquifer_c> m_infAquifers;
    OwnedArray<PolyAquifer_c> m_polyAquifers;
};

// The aquifers' entry in the container's family table.
extern const ContainerFamily kAquiferContainerFamily;
// The aquifers' places in the container's walks.
inline constexpr FamilyWalks kAquiferWalks{.push = 70,
                                           .draw = 80,
                                           .drawSelection = 70,
                                           .clearSelection = 70,
                                           .deleteSelected = 50,
                                           .resetDialogs = 10,
                                           .readBack = 50};

}  // namespace aem
