// The curvilinear strings' part of the model container: the strings in order of creation (owned),
// the engine's five limits, the push and the read-back, drawing, the "string" and "curel" blocks,
// the hit tests of the curvilinear tools and the string keys. It hands itself to the strings it
// makes. The container holds it (ArrayContainer_c::Curvilinear()) and its family table reaches it
// through kCurvilinearContainerFamily.
#pragma once

#include <complex>
#include <cstdio>
#include <string>

#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class CU_c;
class CurviElement_c;
class CurviString_c;
class LeftOutPass;
class PolygonContainer_c;
struct ContainerFamily;

class CurvilinearContainer_c : public FamilyPart {
  public:
    CurvilinearContainer_c(FamilyHost& host, PolygonContainer_c& polygons);
    FamilyHost& Host() const { return m_host; }
    PolygonContainer_c& Polygons() const { return m_polygons; }
    // Deletes the objects of the part.
    ~CurvilinearContainer_c();
    CurvilinearContainer_c(const CurvilinearContainer_c&) = delete;
    CurvilinearContainer_c& operator=(const CurvilinearContainer_c&) = delete;

    int NumCurviStrings() const { return m_curviStrings.GetCount(); }
    CurviString_c* GetCurviString(int i) const { return m_curviStrings.At(i); }
    int NumCurviStringsOnLayer(int layer) const;
    int NumSelectedCurviStrings() const;
    int NumSelectedCurviStringsOnLayer(int layer) const;
    int HasCurviStrings() const { return NumCurviStrings() > 0 ? 1 : 0; }
    CurviString_c* CreateCurviString();
    CurviString_c* NewCurviString();
    void DeleteCurviString(CurviString_c* s);
    void DeleteEmptyCurviStrings();
    void DeleteSelectedCurviElements();
    void DeleteSelectedStringData();
    bool PutCurviStrings();
    // One push of the strings that are not in the error set; false when the engine refused one
    // (the push stops there).
    bool PushCurviStrings();
    void CurviStringsFromZYFON();
    int CheckCurviLimits(int showMessage);
    int DrawCurviStrings();
    int DrawSelectedCurviStrings();
    // The "string" block of the strings' geometries and a layer's "curel" block of their String
    // Data (of the selected ones only); nothing when none is written.
    void WriteStringGeometries(std::FILE* file, bool selectedOnly);
    void WriteCurviStrings(std::FILE* file, int layer, bool selectedOnly);
    int ToggleCurviElementAt(std::complex<double> point, double tol);
    int ToggleStringDataAt(std::complex<double> point, double tol);
    int FindCurviNodeAt(std::complex<double> point, std::complex<double>* node, double tol);
    int FindStringDataAt(CU_c** found, std::complex<double> point, double tol);
    int FindCurviElementForTool(CurviElement_c** found, std::complex<double> point, double tol,
                                int kind, int layer, int showMessage);
    std::string NewStringKey();
    std::string MakeUniqueStringKey(const std::string& key);
    std::string MergedStringKey(const std::string& key1, const std::string& key2);
    bool IsStringKeyUnique(const std::string& key) const;
    // The key is upper-cased in place; on refusal the reason goes to message.
    int ValidateStringKey(std::string* key, const CurviString_c* s, std::string* message);
    // The element the "+S" tool is drawing, drawn with the model while "+S" is current.
    void SetNewCurviString(CurviElement_c* element) { m_newCurviElement = element; }
    CurviElement_c* GetNewCurviString() const { return m_newCurviElement; }

    // The family's hooks.
    int CheckCurviLimitsHook(int report) { return CheckCurviLimits(report); }
    void DrawCurviStringsHook();
    void DrawSelectedCurviStringsHook() { DrawSelectedCurviStrings(); }
    void DeselectCurviStrings();
    void DeleteSelectedCurviHook();
    // Whether an element or a String Data point is selected.
    bool HoldsSelectedCurvi();
    int DeleteCurviStringHook(AEMObject_c* object);
    void WriteCurviBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountCurviStrings(ReportLine line, bool selectedOnly);
    void ResetCurviDialogs();
    void LeftOutCurviStrings(LeftOutPass& pass);

  private:
    template <typename Takes, typename Write>
    int WriteStringBlock(std::FILE* file, const char* keyword, Takes takes, Write write);

    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    // The strings in order of creation; the element "+S" is drawing, which the tool owns.
    OwnedArray<CurviString_c> m_curviStrings;
    CurviElement_c* m_newCurviElement = nullptr;
};

// The curvilinear strings' entry in the container's family table.
extern const ContainerFamily kCurvilinearContainerFamily;
// The curvilinear elements' places in the container's walks.
inline constexpr FamilyWalks kCurvilinearWalks{.push = 60,
                                               .draw = 60,
                                               .drawSelection = 50,
                                               .clearSelection = 50,
                                               .deleteSelected = 80,
                                               .resetDialogs = 40,
                                               .readBack = 70};

}  // namespace aem
