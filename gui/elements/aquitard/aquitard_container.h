// The aquitard points' part of the model container: the five kinds' lists, the numbering of new
// points, the limit test before the tool adds one, deletion, selection, the push (with the
// engine's fit of the interpolants) and the read-back, drawing and the "atard" blocks of a model
// script. The container holds it (ArrayContainer_c::Aquitards()) and its family table reaches it
// through kAquitardContainerFamily.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/elements/aquitard/aquitard_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/kind_set.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class LeftOutPass;
class Polygon_c;
class PolygonContainer_c;
struct ContainerFamily;

class AquitardContainer_c : public FamilyPart {
  public:
    AquitardContainer_c(FamilyHost& host, PolygonContainer_c& polygons)
        : m_host(host), m_polygons(polygons) {}
    FamilyHost& Host() const { return m_host; }
    PolygonContainer_c& Polygons() const { return m_polygons; }
    AquitardContainer_c(const AquitardContainer_c&) = delete;
    AquitardContainer_c& operator=(const AquitardContainer_c&) = delete;

    AtardKind<ATRes_c>& ResistanceATs() { return m_resistanceATs; }
    AtardKind<ATHead_c>& HeadATs() { return m_headATs; }
    AtardKind<ATLeaky_c>& LeakyATs() { return m_leakyATs; }
    AtardKind<ATMRes_c>& MResATs() { return m_mResATs; }
    AtardKind<ATMHead_c>& MHeadATs() { return m_mHeadATs; }
    int& AtardLabelCounter() { return m_numAtards; }
    int NumAtards() const;
    // New points with the defaults in slots first .. last; false (nothing made) when the slots
    // would take the five kinds beyond 4000 points.
    bool AllocateResistanceATs(int first, int last);
    bool AllocateHeadATs(int first, int last);
    bool AllocateLeakyATs(int first, int last);
    bool AllocateMResATs(int first, int last);
    bool AllocateMHeadATs(int first, int last);
    // Whether one more point (adding 1) of the kind in the polygon stays within the container's
    // and the engine's limits; a refusal says which in an "Error" message.
    bool CanAddAtard(const char* kindName, Polygon_c* polygon, int adding);
    // The levels of the polygons that carry resistance, leaky or head points, one engine polygon
    // each.
    int CountAtardPolygons() const;
    // After a node was added to a polygon (ContainerFamily::polygonNodes): whether the polygon
    // has few enough nodes for the aquitard points it carries; false after the refusal's message.
    // Given none, true.
    bool AtardPolygonNodesFit(const Polygon_c* polygon);
    void DeleteResistanceAT(ATRes_c* point);
    void DeleteHeadAT(ATHead_c* point);
    void DeleteLeakyAT(ATLeaky_c* point);
    void DeleteMResAT(ATMRes_c* point);
    void DeleteMHeadAT(ATMHead_c* point);
    void DeleteSelectedAtards();
    bool HoldsSelectedAtards() { return Kinds::AnySelected(*this); }
    // The first point of the kind's current-layer list near the point toggles its selection; 1
    // when there was one.
    int SelectResistanceATAt(std::complex<double> point, double tolerance);
    int SelectHeadATAt(std::complex<double> point, double tolerance);
    int SelectLeakyATAt(std::complex<double> point, double tolerance);
    int SelectMResATAt(std::complex<double> point, double tolerance);
    int SelectMHeadATAt(std::complex<double> point, double tolerance);
    // When the aquitard flag is set: the engine's aquitard data replaced by every point outside
    // the error set, the interpolants fitted.
    bool PutAtards();
    // The same on an engine module's request, the polygons first; only when resistance, head or
    // leaky points exist.
    void PutAtardsOnRequest();
    void AtardsFromZYFON();
    void DrawAtards();
    void DrawSelectedAtards();

    // The family's hooks.
    void CollectCurrentLayerAtards();
    void ClearAtardSelection();
    int DeleteAtardHook(AEMObject_c* object);
    void SelectAtardHook(AEMObject_c* object);
    void WriteAtardBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountAtards(ReportLine line, bool selectedOnly);
    void ResetAtardDialogs();
    void LeftOutAtards(LeftOutPass& pass);

  private:
    template <typename T>
    void WriteAtardKind(std::FILE* file, AtardKind<T>& kind, ReportLine line, int layer, int isTop,
                        bool selectedOnly);
    void PutAtardPoints();

    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    int m_numAtards = 0;  // the label number of the last point added
    AtardKind<ATRes_c> m_resistanceATs;
    AtardKind<ATHead_c> m_headATs;
    AtardKind<ATLeaky_c> m_leakyATs;
    AtardKind<ATMRes_c> m_mResATs;
    AtardKind<ATMHead_c> m_mHeadATs;

    // The kinds: resistance, head, leaky, multi-resistance, multi-head.
    using Kinds = KindSet<&AquitardContainer_c::m_resistanceATs, &AquitardContainer_c::m_headATs,
                          &AquitardContainer_c::m_leakyATs, &AquitardContainer_c::m_mResATs,
                          &AquitardContainer_c::m_mHeadATs>;
};

// The aquitard points' entry in the container's family table.
extern const ContainerFamily kAquitardContainerFamily;
// The aquitards' places in the container's walks.
inline constexpr FamilyWalks kAquitardWalks{.push = 30,
                                            .collect = 30,
                                            .draw = 50,
                                            .drawSelection = 40,
                                            .clearSelection = 40,
                                            .deleteSelected = 40,
                                            .resetDialogs = 60,
                                            .readBack = 30,
                                            .polygonNodes = 20};

}  // namespace aem
