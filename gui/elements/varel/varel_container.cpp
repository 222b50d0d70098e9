// The model container's variable-strength area elements: the five kinds' lists (VARELs and ARELs
// of a kind together), creation under the limits, removal and deletion, selection, the push to
// the engine's varel module and the read-back, the aquitard-defaults check, drawing and the
// "varel" blocks. After a read-back a kind's list holds the engine's VARELs of the kind in the
// engine's order, then its ARELs.
#include <cstdio>
#include <iterator>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gui/elements/varel/varel_container.h"

#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/external.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/varel_routines.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// The display names whose elements the push registers and sends, in the push's order.
constexpr const char* kVarelPushNames[] = {"Given Const VA", "Resistance VA", "Leaky VA",
                                           "Given VA", "M-Resistance VA"};

template <typename T>
using VarelKindOf = VarelContainer_c::VarelKind<T>;

// Fills the slots with new objects when the five kinds stay within the total; the count is the
// caller's. Only the resistance and multi-resistance kinds tell the user of a refusal.
template <typename T>
bool allocateVarelSlots(FamilyHost& host, VarelKindOf<T>& kind, int othersCount, int first,
                        int last) {
    constexpr bool report = std::is_same_v<T, QVRes_c> || std::is_same_v<T, QVMRes_c>;
    // The last slot is an index, so the kind would end up with last + 1 elements. If the limit
    // were 100 and the other kinds held 10, last 89 would pass (99 in the sum) and give 100 in
    // total, while last 90 would be refused.
    if (last + othersCount > VarelContainer_c::kMaxVarels - 1) {
        if (report) UserMessage("The maximum number of varels has been exceeded.", "Error");
        return false;
    }
    kind.all.Fill(first, last, &host);
    return true;
}

// Searches the list that collectVarelKind filled, so an element outside the layer and side last
// collected cannot be hit. True means that an element was found, not that it is now selected,
// because a second press on it toggles the selection back.
template <typename T>
bool selectVarelAt(VarelKindOf<T>& kind, std::complex<double> point, double tolerance) {
    T* element = kind.layer.FirstNear(point, tolerance);
    if (element == nullptr) return false;
    kind.ToggleSelection(element);
    return true;
}

// Slot i reads the engine's (i + 1)-th VAREL of the kind; the objects beyond are deleted.
template <typename T>
void readVarelKind(VarelKindOf<T>& kind, int engineCount) {
    // The selection holds pointers to the kind's objects, so it is dropped before SetCount deletes
    // the surplus ones.
    kind.Deselect();
    // Needs the slots 0 to engineCount - 1 filled beforehand, which GrowEngineVarelKinds sees to.
    // The engine numbers from 1, so slot 0 reads VAREL 1.
    for (int i = 0; i < engineCount; ++i) kind.all[i]->ReadVarelFromZYFON(i + 1);
    // This also cuts off ARELs that stood behind the VARELs; ArelsFromZYFON has to run afterwards
    // to bring them back.
    kind.all.SetCount(engineCount);
}

// Rebuilds the kind's layer list from its full list by the caller's test. The layer list only
// borrows the pointers, and its order follows that of the full list.
template <typename T, typename OnLayer>
void collectVarelKind(VarelKindOf<T>& kind, OnLayer onLayer) {
    kind.layer.Clear();
    for (int i = 0; i < kind.all.count; ++i) {
        if (onLayer(*kind.all[i])) kind.layer.Append(kind.all[i]);
    }
}

// Sets no pen itself, so the caller chooses the colour first. It is a template because it draws
// the layer lists as well as the selected ones.
template <typename List>
void drawVarelShapes(const List& list) {
    for (int i = 0; i < list.count; ++i) list[i]->DrawShape();
}

// Sets the pen of a kind for the background: white 6, dark 9 and 17, else as it is.
void setVarelListPen(Canvas& canvas, int background, int onWhite, int onDark) {
    if (background == 6) {
        canvas.SetPenColor(onWhite);
    } else if (background == 9 || background == 17) {
        canvas.SetPenColor(onDark);
    }
}

// Asks each element of the kind whether its aquitard settings can be met; into the error set or
// out of it. The number in error.
template <typename T>
int checkVarelKindDefaults(ErrorSet& errorSet, VarelKindOf<T>& kind) {
    int wrong = 0;
    for (int i = kind.all.count - 1; i >= 0; --i) {
        T* element = kind.all[i];
        // An answer of 0 means that the settings cannot be met. Both branches act on the error
        // set, so an element put right since the last check leaves it again.
        if (element->CheckAquitardDefaults(0) == 0) {
            errorSet.AddToErrorSet(element);
            ++wrong;
        } else {
            errorSet.ReleaseFromCheck(element);
        }
    }
    return wrong;
}

// The varel kinds the engine keeps per polygon.
constexpr const char* kVarelPolygonKinds[] = {kinds::kQvRes.name, kinds::kQvLeaky.name,
                                              kinds::kQvGiven.name, kinds::kQvMRes.name};

// Whether the polygon carries an element of one of the kinds.
bool carriesVarels(const Polygon_c& polygon) {
    for (const char* kind : kVarelPolygonKinds) {
        if (polygon.CountElementsOfKind(kind) > 0) return true;
    }
    return false;
}

}  // namespace

// Counts the phreatic-storage elements and the ARELs too, since the ARELs share the lists of their
// kinds. Callers that need VARELs alone subtract the ARELs, as CanAddVarel does.
int VarelContainer_c::NumVarels() const {
    int total = 0;
    Kinds::ForEach(*this, [&total](const auto& kind) { total += kind.all.count; });
    return total;
}

// The others' count is the total less this kind's own, because the last slot already accounts for
// this kind. With 12 elements in total and 5 of this kind, 7 are passed on.
template <typename T>
bool VarelContainer_c::AllocateVarels(VarelKind<T>& kind, int first, int last) {
    return allocateVarelSlots(m_host, kind, NumVarels() - kind.all.count, first, last);
}

// Brings the list to at least n objects and never shrinks it. With 3 held and n = 5 it fills slots
// 3 and 4; with n = 2 it does nothing. A refusal stops the program, since the read-back would
// otherwise index slots that hold no object.
template <typename T>
void VarelContainer_c::GrowVarelKind(VarelKind<T>& kind, int n) {
    if (n > kind.all.count && !AllocateVarels(kind, kind.all.count, n - 1)) {
        eDumpModelAndStop("Could not Allocate varel.");
    }
}

// The counts must come in the order in which EngineKinds walks the kinds: resistance, leaky,
// given, multi-resistance. Only the running index k ties a count to its kind.
void VarelContainer_c::GrowEngineVarelKinds(const int (&counts)[4]) {
    int k = 0;
    EngineKinds::ForEach(*this,
                         [this, &counts, &k](auto& kind) { GrowVarelKind(kind, counts[k++]); });
}

// Both bounds are slot indices and are included, so one more element at the end means first and
// last both equal to the kind's present count.
bool VarelContainer_c::AllocateResistanceVAs(int first, int last) {
    return AllocateVarels(m_resistanceVAs, first, last);
}

bool VarelContainer_c::AllocateLeakyVAs(int first, int last) {
    return AllocateVarels(m_leakyVAs, first, last);
}

bool VarelContainer_c::AllocateGivenVAs(int first, int last) {
    return AllocateVarels(m_givenVAs, first, last);
}

bool VarelContainer_c::AllocateMResVAs(int first, int last) {
    return AllocateVarels(m_mResVAs, first, last);
}

bool VarelContainer_c::AllocatePhreaticVAs(int first, int last) {
    return AllocateVarels(m_phreaticVAs, first, last);
}

// The element may also stand in the kind's layer and selected lists, so the deletion goes through
// the kind and not straight to its full list.
void VarelContainer_c::DeleteResistanceVA(QVRes_c* element) {
    m_resistanceVAs.Delete(element);
}

void VarelContainer_c::DeleteLeakyVA(QVLeaky_c* element) {
    m_leakyVAs.Delete(element);
}

void VarelContainer_c::DeleteGivenVA(QVGiven_c* element) {
    m_givenVAs.Delete(element);
}

void VarelContainer_c::DeleteMResVA(QVMRes_c* element) {
    m_mResVAs.Delete(element);
}

void VarelContainer_c::DeletePhreaticVA(QVPhreaticStorage_c* element) {
    m_phreaticVAs.Delete(element);
}

bool VarelContainer_c::SelectResistanceVAAt(std::complex<double> point, double tolerance) {
    return selectVarelAt(m_resistanceVAs, point, tolerance);
}

bool VarelContainer_c::SelectLeakyVAAt(std::complex<double> point, double tolerance) {
    return selectVarelAt(m_leakyVAs, point, tolerance);
}

bool VarelContainer_c::SelectGivenVAAt(std::complex<double> point, double tolerance) {
    return selectVarelAt(m_givenVAs, point, tolerance);
}

bool VarelContainer_c::SelectMResVAAt(std::complex<double> point, double tolerance) {
    return selectVarelAt(m_mResVAs, point, tolerance);
}

bool VarelContainer_c::SelectPhreaticVAAt(std::complex<double> point, double tolerance) {
    return selectVarelAt(m_phreaticVAs, point, tolerance);
}

void VarelContainer_c::DeleteSelectedVarels() {
    Kinds::ForEach(*this, [](auto& kind) { kind.DeleteSelected(); });
}

// Compares addresses and reads nothing from the object, so an object of another family may be
// passed and simply gives false.
bool VarelContainer_c::IsGivenVA(const AEMObject_c* object) const {
    for (int i = 0; i < m_givenVAs.all.count; ++i) {
        if (m_givenVAs.all[i] == object) return true;
    }
    return false;
}

// Replaces the engine's varels as a whole instead of sending single changes: it clears them, sends
// the VARELs polygon by polygon and then the ARELs. False means that nothing was marked as changed
// and the engine was left alone.
bool VarelContainer_c::PutVarels() {
    if (m_host.GetValues() == nullptr || m_host.GetValues()->QvChanged() == 0) return false;
    // Both resets come before the first registration; done later they would wipe what the loop
    // below has sent.
    ENGNsoreset();
    ENGNqvclear();
    bool pushed = false;
    for (int i = 0; i < m_polygons.NumPolygons(); ++i) {
        Polygon_c* polygon = m_polygons.GetPolygon(i);
        // The polygon's number among those the engine took (AREL polygons and refused ones
        // have none).
        const int number = m_polygons.EnginePolygonNumber(polygon);
        // AREL polygons are passed over here because PutArels sends their elements below. Number 0
        // marks a polygon the engine does not have, and it would otherwise turn into index -1 in
        // the registration.
        if (polygon->IsAREL() || number == 0) continue;
        for (const char* name : kVarelPushNames) {
            // The registration counts polygons from 0, the engine number from 1: engine polygon 3
            // is passed as 2. Each name is registered before its elements are put.
            polygon->RegisterElementsInZYFON(name, number - 1);
            if (polygon->PutElementsInZYFON(name) != 0) pushed = true;
        }
    }
    // The engine's follow-up work runs once after the loop, and only when at least one element was
    // sent.
    if (pushed) {
        ENGNmnvarelwork();
        ENGNmngridreaddefault();
    }
    Arels().PutArels();
    // The window and the engine now agree, so the engine's marker is switched off. Left on, it
    // would make VarelsFromZYFON read everything back.
    int off = 0;
    ENGNqvsetsync(&off);
    // Cleared last, after the whole push; the test at the top relies on this mark to skip a push
    // without changes.
    m_host.GetValues()->ClearChanged(kind::kVarel);
    return true;
}

// ARELs are pushed in the error set or not, unless the engine refused them; the
// phreatic-storage elements are never pushed and never read back.
void VarelContainer_c::LeftOutVarels(LeftOutPass& pass) {
    auto arel = [this](const QV_c* element) {
        return element->IsAREL() && !m_host.IsRefusedByEngine(element);
    };
    // The walk covers just the kinds the engine holds, which keeps the phreatic-storage elements
    // out of the pass.
    EngineKinds::ForEach(*this, [&pass, &arel](auto& kind) { pass.List(kind, arel); });
}

void VarelContainer_c::VarelsFromZYFON() {
    // One marker that is on is enough for a full read-back; only with the three of them off is
    // there nothing to do.
    if (!ENGNqvgetsync() && !ENGNbngetsync() && !ENGNatgetsync()) return;
    // The engine's counts in the order of the walk over its kinds.
    const int engineCounts[] = {ENGNqvcountres(), ENGNqvcountleaky(),
                                ENGNqvcountgiven() + ENGNqvcountconst(), ENGNqvcountmres()};
    // The AREL polygons of this read-back's elements: those left without their element are
    // deleted once the engine's area sinks have been read.
    InfArray<Polygon_c*> arelPolygons(10, nullptr);
    // Collected before the read-back, while the polygons still carry their old elements.
    // Afterwards an AREL polygon that lost its element could not be told from one that never had
    // any.
    for (int i = 0; i < m_polygons.NumPolygons(); ++i) {
        Polygon_c* polygon = m_polygons.GetPolygon(i);
        if (polygon->IsAREL() && polygon->GetNumAreaElements() > 0) arelPolygons.Add(polygon);
    }
    // Must precede readVarelKind, which writes into slots without checking that they exist.
    GrowEngineVarelKinds(engineCounts);
    // The label counter restarts at the number of VARELs read: counts of 2, 1, 5 and 0 set it to
    // 8. ARELs are not in this sum.
    m_varelLabelCounter = 0;
    for (int count : engineCounts) m_varelLabelCounter += count;
    int k = 0;
    EngineKinds::ForEach(
        *this, [&engineCounts, &k](auto& kind) { readVarelKind(kind, engineCounts[k++]); });
    // Runs after the VARELs are in place, because the ARELs follow them in the lists.
    Arels().ArelsFromZYFON();
    for (int i = 0; i < arelPolygons.GetCount(); ++i) {
        Polygon_c* polygon = arelPolygons[i];
        // The index is looked up first because the polygon may have been deleted meanwhile; its
        // pointer is followed only while the container still lists it.
        if (m_polygons.GetPolygonIndex(polygon) >= 0 && polygon->GetNumAreaElements() == 0) {
            m_polygons.DeletePolygon(polygon);
        }
    }
    CheckVarelAquitardDefaults(1);
}

// Fills the layer lists that DrawVarels and the selection by point work on, so it has to run again
// when the layer, the side or the bed changes. Unlike PutVarels it expects the model values to
// exist.
void VarelContainer_c::CollectCurrentLayerVarels() {
    ModelValues* values = m_host.GetValues();
    const int layer = values->Layer();
    const int top = values->LBoundaryTop() ? 1 : 0;
    const int bed = values->CurrentSBed();
    const auto onSide = [layer, top](const QV_c& e) {
        return e.GetLayer() == layer && e.IsTop() == top;
    };
    collectVarelKind(m_resistanceVAs, onSide);
    // A leaky element belongs to a bed and not to one side of a layer, so it is matched by bed
    // number alone.
    collectVarelKind(m_leakyVAs, [bed](const QV_c& e) { return e.GetTopOrBoundary() == bed; });
    collectVarelKind(m_givenVAs, onSide);
    collectVarelKind(m_mResVAs, onSide);
    collectVarelKind(m_phreaticVAs, onSide);
}

// Draws from the layer lists, later groups over earlier ones. On a background that setVarelListPen
// does not know, the pen stays as it was, so there the order of the groups also affects their
// colour.
void VarelContainer_c::DrawVarels() {
    Canvas& canvas = *m_host.GetCanvas();
    const int background = canvas.GetBackgroundColor();
    setVarelListPen(canvas, background, 18, 1);
    drawVarelShapes(m_resistanceVAs.layer);
    drawVarelShapes(m_mResVAs.layer);
    setVarelListPen(canvas, background, 20, 3);
    drawVarelShapes(m_leakyVAs.layer);
    canvas.SetPenColor(10);
    drawVarelShapes(m_givenVAs.layer);
    setVarelListPen(canvas, background, 9, 0);
    drawVarelShapes(m_phreaticVAs.layer);
}

// Uses the pen the caller has set. The selected lists are not filtered by layer, so selected
// elements of other layers are drawn as well.
void VarelContainer_c::DrawSelectedVarels() {
    Kinds::ForEach(*this, [](const auto& kind) { drawVarelShapes(kind.selected); });
}

void VarelContainer_c::ClearVarelSelection() {
    Kinds::ForEach(*this, [](auto& kind) { kind.Deselect(); });
}

// The kind is tested before each cast, since the object may come from another family. The result 0
// means that it was not a varel and is untouched.
int VarelContainer_c::DeleteVarelHook(AEMObject_c* object) {
    const int kind = object->GetKind();
    if (kind == kinds::kQvRes.kind) {
        DeleteResistanceVA(static_cast<QVRes_c*>(object));
    } else if (kind == kinds::kQvLeaky.kind) {
        // Constant given elements live in the same list as the other given ones, so both kinds
        // take the same cast and deletion.
        DeleteLeakyVA(static_cast<QVLeaky_c*>(object));
    } else if (kind == kinds::kQvGiven.kind || kind == kinds::kQvGivenConst.kind) {
        DeleteGivenVA(static_cast<QVGiven_c*>(object));
    } else if (kind == kinds::kQvMRes.kind) {
        DeleteMResVA(static_cast<QVMRes_c*>(object));
    } else if (kind == kinds::kQvPhreatic.kind) {
        DeletePhreaticVA(static_cast<QVPhreaticStorage_c*>(object));
    } else {
        return 0;
    }
    return 1;
}

// Finds the object by address, so one that is no varel changes nothing.
void VarelContainer_c::SelectVarelHook(AEMObject_c* object) {
    auto select = [object](auto& kind) {
        for (int i = 0; i < kind.all.count; ++i) {
            auto* element = kind.all[i];
            // An element already selected is skipped; toggling would deselect it while its pointer
            // went into the selected list a second time.
            if (element != object || element->IsSelected() != 0) continue;
            // The element's own flag and the selected list must change together, because drawing
            // reads the list and other code here asks the element.
            element->ToggleSelected();
            kind.selected.Append(element);
        }
    };
    Kinds::ForEach(*this, select);
}

// Limits.

bool VarelContainer_c::CanAddVarel(const char* kind, Polygon_c* polygon, int adding) {
    const ArelPart& arels = Arels();
    // With adding 0 the comparisons test the model as it stands, otherwise with one more element.
    // At a limit of 200 with 200 held, 0 passes and 1 is refused.
    const int add = adding != 0 ? 1 : 0;
    const int nodes = polygon != nullptr ? polygon->GetNumNodes() : 0;
    const int addedNodes = add != 0 ? nodes : 0;
    char text[200];
    // Shows the message and returns false, so a limit is refused in one return statement. The
    // format must hold exactly one integer field.
    const auto refuse = [&text](const char* format, int limit) {
        std::snprintf(text, sizeof text, format, limit);
        UserMessage(text, "Error");
        return false;
    };
    // A new AREL is measured against the engine's AREL limit. The call with no polygon and nothing
    // added then tests the standing totals, and it cannot recurse again because its polygon is
    // null.
    if (polygon != nullptr && polygon->IsAREL() && add != 0) {
        if (arels.NumArels() + 1 <= ENGNarmaxcount()) return CanAddVarel(kind, nullptr, 0);
        return refuse("The maximum number of ARELs is %d", ENGNarmaxcount());
    }
    if (arels.NumArels() > ENGNarmaxcount())
        return refuse("The maximum number of ARELs is %d", ENGNarmaxcount());
    const std::string_view name = kind;
    // Given elements pass their own limits first; that check has already told the user when it
    // returns false.
    if (name == "Given VA" && !CanAddVarelToPolygon(polygon, adding)) return false;
    if (add + NumVarels() > kMaxVarels) {
        return refuse("The maximum number of varels is %d.", kMaxVarels);
    }
    int constContours = 0;
    int constNodes = 0;
    CountConstVarelPolygons(&constContours, &constNodes);
    // What remains are the VARELs that use up engine points: 30 elements with 6 ARELs and 4
    // constant ones leave 20.
    const int points = NumVarels() - arels.NumArels() - constContours;
    if (add + points > ENGNqvmaxpoints()) {
        return refuse("The maximum number of varels is %d.", ENGNqvmaxpoints());
    }
    // Without a polygon the node count is 0, so this test passes.
    if (nodes > ENGNqvmaxnodes()) {
        return refuse("The maximum number of nodes for polygons associated with varels is %d.",
                      ENGNqvmaxnodes());
    }
    int contours = 0;
    int totalSides = 0;
    int contourSides = 0;
    CountVarelPolygons(&contours, &totalSides, &contourSides);
    // CanAddVarelToPolygon compares the count without this addition.
    contours += constContours;
    // Leaky elements are kept under side 0 whatever side is shown, which matches how WriteVarels
    // writes them.
    const int side = name == "Leaky VA" ? 0 : (m_host.GetValues()->LBoundaryTop() ? 1 : 0);
    const bool newPolygon = polygon == nullptr || polygon->CanAddAreaElement(
                                                      kind, m_host.GetValues()->Layer(), side) != 0;
    // The limits on polygons and on total sides matter only when the element brings a further
    // contour. A call without a polygon tests them as well.
    if (newPolygon) {
        if (add + contours > ENGNqvmaxpolygons()) {
            return refuse(
                "The maximum number of polygons that can be associated with varels is %d.",
                ENGNqvmaxpolygons());
        }
        // A closed polygon has as many sides as nodes, so its node count stands for the sides it
        // would add.
        if (addedNodes + totalSides > ENGNqvmaxsides()) {
            return refuse("The maximum total number of varel polygon sides is %d.",
                          ENGNqvmaxsides());
        }
    }
    if (addedNodes + contourSides > ENGNqvmaxctrlsides()) {
        return refuse("The maximum number of varel sides is %d.", ENGNqvmaxctrlsides());
    }
    return true;
}

// Counts element by element, so a polygon counts once for each layer side on which it has a single
// given element. One with 5 nodes and such elements on two layers adds 2 polygons and 10 nodes.
void VarelContainer_c::CountConstVarelPolygons(int* polygons, int* nodes) const {
    *polygons = 0;
    *nodes = 0;
    for (int i = 0; i < m_polygons.NumPolygons(); ++i) {
        const Polygon_c* polygon = m_polygons.GetPolygon(i);
        for (int e = 0; e < polygon->GetNumAreaElements(); ++e) {
            const PolyElement_c* element = polygon->GetAreaElement(e);
            const std::string_view kind = element->GetName();
            if (kind != kinds::kQvGiven.name && kind != kinds::kQvGivenConst.name) continue;
            if (!polygon->HasSingleGivenVA(element->GetLayer(), element->IsTop())) continue;
            ++*polygons;
            *nodes += polygon->GetNumNodes();
        }
    }
}

// Only the side count is reduced by the constant elements' nodes: 40 sides with 10 constant nodes
// give 30. The other two results stay as CountLevelsOfKinds returns them.
void VarelContainer_c::CountVarelPolygons(int* polygons, int* nodes, int* sides) const {
    int constant = 0;
    int constantNodes = 0;
    CountConstVarelPolygons(&constant, &constantNodes);
    m_polygons.CountLevelsOfKinds(kVarelPolygonKinds, polygons, nodes, sides);
    *sides -= constantNodes;
}

bool VarelContainer_c::VarelPolygonNodesFit(const Polygon_c* polygon) {
    if (polygon == nullptr) {
        // With no polygon the standing totals are tested for each kind through the host, and the
        // first refusal ends the loop.
        for (const char* kind : kVarelPolygonKinds) {
            if (!m_host.CanAdd(kind, nullptr, 0)) return false;
        }
        return true;
    }
    const int varelMax = ENGNqvmaxnodes();
    // Polygons without elements of the listed kinds may have more nodes than the varel limit, so
    // the message appears only for one that carries them.
    if (polygon->GetNumNodes() <= varelMax || !carriesVarels(*polygon)) return true;
    char text[120];
    std::snprintf(text, sizeof text,
                  "The maximum number of nodes for polygons associated with varels is %d.",
                  varelMax);
    UserMessage(text, "Error");
    return false;
}

// The limits for given elements, which CanAddVarel asks before its general ones. Each refusal
// shows its own message, and the first one ends the check.
bool VarelContainer_c::CanAddVarelToPolygon(Polygon_c* polygon, int adding) {
    const int add = adding != 0 ? 1 : 0;
    char text[200];
    const auto refuse = [&text](const char* format, int limit) {
        std::snprintf(text, sizeof text, format, limit);
        UserMessage(text, "Error");
        return false;
    };
    if (add + NumVarels() > kMaxVarels) {
        return refuse("The maximum number of varels is %d.", kMaxVarels);
    }
    int contours = 0;
    int totalSides = 0;
    int contourSides = 0;
    CountVarelPolygons(&contours, &totalSides, &contourSides);
    if (polygon != nullptr) {
        const int top = m_host.GetValues()->LBoundaryTop() ? 1 : 0;
        // The polygon limit applies only if this polygon can still take a given element on the
        // current layer side; otherwise no further contour would arise.
        if (polygon->CanAddAreaElement("Given VA", m_host.GetValues()->Layer(), top) != 0 &&
            add + contours > ENGNqvmaxpolygons()) {
            return refuse("The maximum number of given varels is %d.", ENGNqvmaxpolygons());
        }
    } else if (add + contours > ENGNqvmaxpolygons()) {
        return refuse("The maximum number given varel polygons is %d.", ENGNqvmaxpolygons());
    }
    if (polygon != nullptr && polygon->GetNumNodes() > ENGNqvmaxnodes()) {
        return refuse("The maximum number of nodes for polygons associated with varels is %d.",
                      ENGNqvmaxnodes());
    }
    return true;
}

// Covers the resistance, leaky and multi-resistance kinds; given and phreatic-storage elements are
// not asked. The error set is updated whatever the report value, which decides only about the
// message.
int VarelContainer_c::CheckVarelAquitardDefaults(int report) {
    int wrong = checkVarelKindDefaults(m_host, m_resistanceVAs);
    wrong += checkVarelKindDefaults(m_host, m_leakyVAs);
    wrong += checkVarelKindDefaults(m_host, m_mResVAs);
    if (wrong > 0 && report == 1) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "The aquitard defaults for %d VAREL(s) are wrong.\n\nIncorrect varels are "
                      "shown in red on their respective aquifer boundaries. Use the layer and "
                      "edit tools to review.",
                      wrong);
        UserMessage(text, "Error");
    }
    return wrong;
}

// The script.

// One "varel" block: the kind's VARELs of the layer side (leaky: of the bed, side 0), by
// polygon; nothing when the group has none.
template <typename T>
void VarelContainer_c::WriteVarelKind(std::FILE* file, const VarelKind<T>& kind, ReportLine line,
                                      int layer, int top, bool selectedOnly) {
    // Gathers elements of every layer and side; the layer and the side go to WriteElementBlock
    // along with the list.
    std::vector<PolyElement_c*> listed;
    for (int i = 0; i < kind.all.count; ++i) {
        T* e = kind.all[i];
        // ARELs are left out because WriteArels writes them in a block of their own.
        if (!e->IsAREL() && (!selectedOnly || e->IsSelected() != 0)) listed.push_back(e);
    }
    m_polygons.WriteElementBlock(file, "varel", "", line, layer, top, listed, selectedOnly);
}

// Resistance, given and multi-resistance elements get one call for side 1 and one for side 0,
// leaky ones a single call with side 0. Constant given elements come along in the given list.
void VarelContainer_c::WriteVarels(std::FILE* file, int layer, bool selectedOnly) {
    using enum ReportLine;
    WriteVarelKind(file, m_resistanceVAs, ResistanceVarels, layer, 1, selectedOnly);
    WriteVarelKind(file, m_resistanceVAs, ResistanceVarels, layer, 0, selectedOnly);
    WriteVarelKind(file, m_leakyVAs, LeakyVarels, layer, 0, selectedOnly);
    WriteVarelKind(file, m_givenVAs, GivenVarels, layer, 1, selectedOnly);
    WriteVarelKind(file, m_givenVAs, GivenVarels, layer, 0, selectedOnly);
    WriteVarelKind(file, m_mResVAs, MResVarels, layer, 1, selectedOnly);
    WriteVarelKind(file, m_mResVAs, MResVarels, layer, 0, selectedOnly);
}

void VarelContainer_c::WriteVarelBlock(std::FILE* file, ScriptBlock block, int layer,
                                       bool selectedOnly) {
    // The script table below names two blocks, so whatever is not the varel block is taken as the
    // AREL one. A third row there would need a branch here.
    if (block == ScriptBlock::Varels) {
        WriteVarels(file, layer, selectedOnly);
    } else {
        Arels().WriteArels(file, layer, selectedOnly);
    }
}

// The report lines of the kinds the engine holds, in the order of the walk; the phreatic-storage
// elements are written without a count.
constexpr ReportLine kVarelLines[] = {ReportLine::ResistanceVarels, ReportLine::LeakyVarels,
                                      ReportLine::GivenVarels, ReportLine::MResVarels};

int VarelContainer_c::CountVarels(ReportLine line, bool selectedOnly) {
    // A kind's list holds its ARELs too, which the area sinks' lines count.
    const auto varels = [selectedOnly](const auto& kind) {
        // The ARELs are subtracted with the same selection setting as the list count: 9 listed
        // resistance elements with 2 ARELs among them give 7.
        return kListed(selectedOnly)(kind) - ArelPart::CountArelsOf(kind, selectedOnly);
    };
    return EngineKinds::Count(*this, line, kVarelLines, varels) +
           Arels().CountArels(line, selectedOnly);
}

// Both blocks are written layer by layer and also when only the selection is written;
// WriteVarelBlock tells them apart.
constexpr ScriptRow kVarelScript[] = {
    {.block = ScriptBlock::Varels, .perLayer = true, .inSelected = true},
    {.block = ScriptBlock::Arels, .perLayer = true, .inSelected = true},
};

// The texts take the count first and the file name second, so a changed wording must keep the two
// fields in this order.
constexpr ReportRow kVarelReport[] = {
    {.line = ReportLine::ResistanceVarels,
     .all = "Wrote %d Resistance varels to the file '%s'",
     .selected = "Wrote %d Resistance varels to the file '%s'"},
    {.line = ReportLine::LeakyVarels,
     .all = "Wrote %d Leaky varels to the file '%s'",
     .selected = "Wrote %d Leaky varels to the file '%s'"},
    {.line = ReportLine::GivenVarels,
     .all = "Wrote %d Given varels to the file '%s'",
     .selected = "Wrote %d Given varels to the file '%s'"},
    {.line = ReportLine::MResVarels,
     .all = "Wrote %d Multi-Resistance varels to the file '%s'",
     .selected = "Wrote %d Multi-Resistance varels to the file '%s'"},
    {.line = ReportLine::PhreaticVarels,
     .all = "Wrote %d Phreatic Storage varels to the file '%s'",
     .selected = "Wrote %d Phreatic Storage varels to the file '%s'"},
    {.line = ReportLine::ResistanceArels,
     .all = "Wrote %d Resistance arels to the file '%s'",
     .selected = "Wrote %d Resistance arels to the file '%s'"},
    {.line = ReportLine::LeakyArels,
     .all = "Wrote %d Leaky arels to the file '%s'",
     .selected = "Wrote %d Leaky arels to the file '%s'"},
    {.line = ReportLine::GivenArels,
     .all = "Wrote %d Given arels to the file '%s'",
     .selected = "Wrote %d Given arels to the file '%s'"},
    {.line = ReportLine::MResArels,
     .all = "Wrote %d Multi-Resistance arels to the file '%s'",
     .selected = "Wrote %d Multi-Resistance arels to the file '%s'"},
};

using Va = VarelContainer_c;
// Initialised at compile time, so the table is ready before dynamic initialisation starts
// elsewhere. Besides its own marker, the read-back depends on those of the two families named in
// readBackWith.
constinit const ContainerFamily kVarelContainerFamily{
    .id = FamilyId::Varels,
    .markers = {kMarker<ENGNqvgetsync, ENGNqvsetsync>},
    .readBackWith = {FamilyId::Aquitards, FamilyId::Polygons},
    .alsoMarks = {},
    .script = kVarelScript,
    .report = kVarelReport,
    .check = hook<&Va::CheckVarelAquitardDefaults>,
    .put = hook<&Va::PutVarels>,
    .pull = hook<&Va::VarelsFromZYFON>,
    .collect = hook<&Va::CollectCurrentLayerVarels>,
    .draw = hook<&Va::DrawVarels>,
    .drawSelected = hook<&Va::DrawSelectedVarels>,
    .clearSelection = hook<&Va::ClearVarelSelection>,
    .deleteSelected = hook<&Va::DeleteSelectedVarels>,
    .holdsSelected = hook<&Va::HoldsSelectedVarels>,
    .selectContents = kNoHook,
    .deleteElement = hook<&Va::DeleteVarelHook>,
    .selectElement = hook<&Va::SelectVarelHook>,
    .write = hook<&Va::WriteVarelBlock>,
    .count = hook<&Va::CountVarels>,
    .snap = kNoHook,
    .resetDialogs = kNoHook,
    .leftOut = hook<&Va::LeftOutVarels>,
    .canAdd = hook<&Va::CanAddVarel>,
    .polygonNodes = hook<&Va::VarelPolygonNodesFit>,
};

}  // namespace aem
