// The variable-strength area elements' part of the model container: five kinds' lists of at most
// 4001 objects together, VARELs and ARELs of a kind in one list (an AREL is the element of a
// polygon keyed "AREL"); the numbering of new ones, the limits, the push and the read-back,
// drawing, selection and the "varel" blocks of a model script. The area sinks' part
// (areasink_container.h) works on the same lists through the same walk over the kinds. The
// container holds it (ArrayContainer_c::Varels()) and its family table reaches it through
// kVarelContainerFamily, whose script writer also gives the area sinks' "arel" blocks.
#pragma once

#include <complex>
#include <cstdio>

#include "gui/elements/varel/varel_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_walks.h"
#include "gui/model/kind_set.h"
#include "gui/model/object_lists.h"

namespace aem {

class AEMObject_c;
class FamilyHost;
class LeftOutPass;
class Polygon_c;
class PolygonContainer_c;
struct ContainerFamily;

// What the varels' push, read-back, limits, counts and script ask of the area sinks among their
// elements: the area sinks' part (elements/areasink) implements it and hands itself to the
// varels' part (VarelContainer_c::SetArels).
class ArelPart {
  public:
    virtual void PutArels() = 0;
    virtual void ArelsFromZYFON() = 0;
    virtual int NumArels() const = 0;
    virtual void WriteArels(std::FILE* file, int layer, bool selectedOnly) = 0;
    // The ARELs a report line counts; 0 for a line of no kind of ARELs.
    virtual int CountArels(ReportLine line, bool selectedOnly) const = 0;

    // The ARELs among the objects of a varels' kind, or among its selected ones.
    template <typename Kind>
    static int CountArelsOf(const Kind& kind, bool selectedOnly) {
        int n = 0;
        for (int i = 0; i < kind.all.count; ++i) {
            const auto* e = kind.all[i];
            if (e->IsAREL() && (!selectedOnly || e->IsSelected() != 0)) ++n;
        }
        return n;
    }

  protected:
    ~ArelPart() = default;
};

class VarelContainer_c : public FamilyPart {
  public:
    static constexpr int kMaxVarels = 4001;
    template <typename T>
    using VarelKind = KindLists<T, kMaxVarels>;

    VarelContainer_c(FamilyHost& host, PolygonContainer_c& polygons)
        : m_host(host), m_polygons(polygons) {}
    FamilyHost& Host() const { return m_host; }
    PolygonContainer_c& Polygons() const { return m_polygons; }
    // The area sinks among the elements: their part hands itself to the varels' part.
    void SetArels(ArelPart* arels) { m_arels = arels; }
    VarelContainer_c(const VarelContainer_c&) = delete;
    VarelContainer_c& operator=(const VarelContainer_c&) = delete;

    VarelKind<QVRes_c>& ResistanceVAs() { return m_resistanceVAs; }
    VarelKind<QVLeaky_c>& LeakyVAs() { return m_leakyVAs; }
    VarelKind<QVGiven_c>& GivenVAs() { return m_givenVAs; }
    VarelKind<QVMRes_c>& MResVAs() { return m_mResVAs; }
    VarelKind<QVPhreaticStorage_c>& PhreaticVAs() { return m_phreaticVAs; }
    const VarelKind<QVPhreaticStorage_c>& PhreaticVAs() const { return m_phreaticVAs; }
    int& VarelLabelCounter() { return m_varelLabelCounter; }
    int NumVarels() const;
    bool AllocateResistanceVAs(int first, int last);
    bool AllocateLeakyVAs(int first, int last);
    bool AllocateGivenVAs(int first, int last);
    bool AllocateMResVAs(int first, int last);
    bool AllocatePhreaticVAs(int first, int last);
    void DeleteResistanceVA(QVRes_c* element);
    void DeleteLeakyVA(QVLeaky_c* element);
    void DeleteGivenVA(QVGiven_c* element);
    void DeleteMResVA(QVMRes_c* element);
    void DeletePhreaticVA(QVPhreaticStorage_c* element);
    bool SelectResistanceVAAt(std::complex<double> point, double tolerance);
    bool SelectLeakyVAAt(std::complex<double> point, double tolerance);
    bool SelectGivenVAAt(std::complex<double> point, double tolerance);
    bool SelectMResVAAt(std::complex<double> point, double tolerance);
    bool SelectPhreaticVAAt(std::complex<double> point, double tolerance);
    void DeleteSelectedVarels();
    bool HoldsSelectedVarels() { return Kinds::AnySelected(*this); }
    bool IsGivenVA(const AEMObject_c* object) const;
    bool PutVarels();
    void VarelsFromZYFON();
    void DrawVarels();
    void DrawSelectedVarels();
    // Whether one more element of the kind ("Resistance VA", "Leaky VA", "Given VA",
    // "M-Resistance VA") on the polygon fits the engine's limits (adding 1), or whether the
    // present model does (no polygon, adding 0); a refusal shows the limit's message.
    bool CanAddVarel(const char* kind, Polygon_c* polygon, int adding);
    bool CanAddVarelToPolygon(Polygon_c* polygon, int adding);
    // The varels as the engine keeps them per polygon: the levels of the polygons that carry
    // resistance, leaky, given or multi-resistance varels, one engine polygon each, the sides of
    // those levels and the sides of all their polygons' levels less the constant given varels'.
    void CountVarelPolygons(int* polygons, int* nodes, int* sides) const;
    // The constant given varels (a given varel alone on its polygon's level): their number, one
    // engine polygon each, and the nodes of their polygons.
    void CountConstVarelPolygons(int* polygons, int* nodes) const;
    // After a node was added to a polygon (ContainerFamily::polygonNodes): the polygon has few
    // enough nodes for varels, or, given none, every varel kind still fits (CanAddVarel); false
    // after the refusal's message.
    bool VarelPolygonNodesFit(const Polygon_c* polygon);
    // Puts the elements whose aquitard settings cannot be met into the error set and takes the
    // others out; the number in error (report 1: a message when there are any).
    int CheckVarelAquitardDefaults(int report);
    void WriteVarels(std::FILE* file, int layer, bool selectedOnly);

    // The family's hooks.
    void CollectCurrentLayerVarels();
    void ClearVarelSelection();
    int DeleteVarelHook(AEMObject_c* object);
    void SelectVarelHook(AEMObject_c* object);
    void WriteVarelBlock(std::FILE* file, ScriptBlock block, int layer, bool selectedOnly);
    int CountVarels(ReportLine line, bool selectedOnly);
    void LeftOutVarels(LeftOutPass& pass);

  private:
    // The area sinks' part reads back, pushes, counts and writes the ARELs of these lists.
    friend class AreaSinkContainer_c;

    template <typename T>
    void WriteVarelKind(std::FILE* file, const VarelKind<T>& kind, ReportLine line, int layer,
                        int top, bool selectedOnly);
    // New objects in the kind's slots first .. last within the varels' total; GrowVarelKind: up
    // to n objects, a refusal ends the program.
    template <typename T>
    bool AllocateVarels(VarelKind<T>& kind, int first, int last);
    template <typename T>
    void GrowVarelKind(VarelKind<T>& kind, int n);
    // Grows each kind the engine holds, in the order of the walk, to its count.
    void GrowEngineVarelKinds(const int (&counts)[4]);

    // The area sinks' part, which every push, read-back, limit, count and script of the varels
    // takes along.
    ArelPart& Arels() const { return *m_arels; }

    FamilyHost& m_host;
    PolygonContainer_c& m_polygons;
    ArelPart* m_arels = nullptr;  // the area sinks' part
    int m_varelLabelCounter = 0;
    VarelKind<QVRes_c> m_resistanceVAs;
    VarelKind<QVLeaky_c> m_leakyVAs;
    VarelKind<QVGiven_c> m_givenVAs;
    VarelKind<QVMRes_c> m_mResVAs;
    VarelKind<QVPhreaticStorage_c> m_phreaticVAs;

    // The kinds the engine holds: resistance, leaky, given, multi-resistance; and every kind,
    // which adds the phreatic-storage elements the engine never sees.
    using EngineKinds = KindSet<&VarelContainer_c::m_resistanceVAs, &VarelContainer_c::m_leakyVAs,
                                &VarelContainer_c::m_givenVAs, &VarelContainer_c::m_mResVAs>;
    using Kinds = KindSet<&VarelContainer_c::m_resistanceVAs, &VarelContainer_c::m_leakyVAs,
                          &VarelContainer_c::m_givenVAs, &VarelContainer_c::m_mResVAs,
                          &VarelContainer_c::m_phreaticVAs>;
};

// The varels' entry in the container's family table.
extern const ContainerFamily kVarelContainerFamily;
// The edit after which the aquitard defaults are checked again (silently): an aquitard point
// added.
inline constexpr RecheckRow kVarelRechecks[] = {{FamilyId::Aquitards, 0}};
// The VARELs' places in the container's walks.
inline constexpr FamilyWalks kVarelWalks{.push = 50,
                                         .collect = 20,
                                         .draw = 40,
                                         .drawSelection = 30,
                                         .clearSelection = 30,
                                         .deleteSelected = 30,
                                         .readBack = 10,
                                         .recheck = 10,
                                         .recheckAfter = kVarelRechecks,
                                         .polygonNodes = 10};

}  // namespace aem
