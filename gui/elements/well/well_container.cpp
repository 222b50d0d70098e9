// The model container's wells: the four kinds' lists, creation and the limit, removal and
// deletion, selection, the push to the engine and the read-back, drawing and the "well" blocks of
// a model script. The engine holds the wells of each kind layer by layer in the order the push
// hands them over; after a read-back slot i of a kind array holds the kind's (i + 1)-th well.
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>

#include "gui/bridge/model_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_sequences.h"

#include "engine/bridge/numbers.h"
#include "gui/bridge/external.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// The part hands itself to the wells it makes.
template <typename T>
bool allocateWellSlots(WellContainer_c& part, WellKind<T>& kind, int first, int last) {
    // The range includes both ends, so equal first and last fill one slot.
    kind.all.Fill(first, last, &part.Host());
    // A given well finds its well-area sequence through this pointer; without it
    // GivenWell_c::Sequences returns null and changes of the error mark never reach the sequence.
    for (int i = first; i <= last; ++i) kind.all[i]->SetPart(&part);
    return true;
}

// The well leaves its region and the kind's lists and is handed over; its selected flag stays.
template <typename T>
std::unique_ptr<T> releaseWell(WellKind<T>& kind, T* well) {
    // The well leaves its region while the kind still owns it. The caller then gets the only
    // ownership, and one that ignores the result destroys the well at the end of its statement.
    well->LeaveRegion();
    return kind.Release(well);
}

// Each release also takes the well out of the selected list, so entry 0 is a new well every round
// and the loop ends when the list is empty. An index that moved forward would skip wells.
template <typename T>
void deleteSelectedWellsOf(WellKind<T>& kind) {
    while (kind.selected.count > 0) releaseWell(kind, kind.selected[0]);
}

// Wells in the error set are held back and take no engine number: of three wells with the second
// in the set, the first and third become the engine's wells 1 and 2. Slot index and engine number
// therefore agree only after a read-back.
template <typename T>
void pushWellKind(const ErrorSet& errorSet, const WellKind<T>& kind) {
    for (int i = 0; i < kind.all.count; ++i) {
        if (errorSet.IsInErrorSet(kind.all[i]) == 0) kind.all[i]->PutInZYFON();
    }
}

// New objects for the slots from the count up to the engine's count.
template <typename T>
void growWellKind(WellContainer_c& part, WellKind<T>& kind, int engineCount) {
    // With 2 wells in the list and 5 in the engine, slots 2 to 4 are filled. When the engine has
    // the same number or fewer, nothing is made, and readWellKind cuts the list later.
    if (engineCount > kind.all.count &&
        !allocateWellSlots(part, kind, kind.all.count, engineCount - 1)) {
        eDumpModelAndStop("Could not Allocate Well.");
    }
}

// Slot i reads the engine's (i + 1)-th well of the kind; the wells beyond the engine's count
// are deleted.
template <typename T>
void readWellKind(WellKind<T>& kind, int engineCount) {
    // Needs growWellKind first, since every slot below the engine's count is used without a null
    // test. The engine counts from 1, hence i + 1.
    for (int i = 0; i < engineCount; ++i) kind.all[i]->ReadWellFromZYFON(i + 1);
    kind.all.SetCount(engineCount);
}

template <typename T>
void resetWellKind(WellKind<T>& kind) {
    for (int i = 0; i < kind.all.count; ++i) kind.all[i]->ResetForRead();
}

template <typename T>
void collectWellKind(WellKind<T>& kind, int layer) {
    // The list is rebuilt from nothing; without the clearing, each new collection would list the
    // same wells again.
    kind.layer.Clear();
    for (int i = 0; i < kind.all.count; ++i) {
        T* well = kind.all[i];
        bool shown = false;
        // A multi-aquifer well is shown on each layer it screens, the other kinds on their one
        // layer. The constexpr test keeps the ScreensLayer call out of the code made for the other
        // types.
        if constexpr (std::is_same_v<T, MWell_c>) {
            shown = well->ScreensLayer(layer);
        } else {
            shown = well->GetLayer() == layer;
        }
        if (shown) kind.layer.Append(well);
    }
}

template <typename T>
void drawWellShapes(const ObjectList<T, kMaxWellSlots>& list) {
    for (int i = 0; i < list.count; ++i) list[i]->DrawShape();
}

// Whether a script of the layer (of its selected objects only) writes the well: not when the
// engine refused it, since the engine's model does not hold it.
bool writesWell(const ErrorSet& errorSet, const Well_c* well, int layer, bool selectedOnly) {
    // Multi-aquifer wells are tested by GetLayer too, not by the layers they screen, so such a
    // well is written in the block of one layer although it is drawn on several.
    return well->GetLayer() == layer && (!selectedOnly || well->IsSelected() != 0) &&
           !errorSet.IsRefusedByEngine(well);
}

template <typename T>
bool hasWellsOnLayer(const ErrorSet& errorSet, const WellKind<T>& kind, int layer,
                     bool selectedOnly) {
    // Uses the same test as the writing loop in writeWellKindBlock, so a block's heading is never
    // written without at least one well under it.
    for (int i = 0; i < kind.all.count; ++i) {
        if (writesWell(errorSet, kind.all[i], layer, selectedOnly)) return true;
    }
    return false;
}

// "well", "  layer n", the kind line (none for multi-aquifer wells), the wells' lines and
// "  return"; nothing when the layer has no well of the kind to write.
template <typename T>
void writeWellKindBlock(FamilyHost& host, std::FILE* file, const WellKind<T>& kind, ReportLine line,
                        int layer, bool selectedOnly, const char* kindLine) {
    if (!hasWellsOnLayer(host, kind, layer, selectedOnly)) return;
    std::fprintf(file, "well\n");
    std::fprintf(file, "  layer %d\n", layer);
    if (kindLine != nullptr) std::fprintf(file, "  %s\n", kindLine);
    for (int i = 0; i < kind.all.count; ++i) {
        T* well = kind.all[i];
        if (!writesWell(host, well, layer, selectedOnly)) continue;
        well->WriteInput(file);
        // Noted once per well written, so wells that are skipped do not enter the tally.
        host.NoteWritten(line);
    }
    std::fprintf(file, "  return\n");
}

}  // namespace

bool WellContainer_c::AllocateHeadWells(int first, int last) {
    return allocateWellSlots(*this, m_headWells, first, last);
}

bool WellContainer_c::AllocateGivenWells(int first, int last) {
    return allocateWellSlots(*this, m_givenWells, first, last);
}

bool WellContainer_c::AllocateTheissWells(int first, int last) {
    return allocateWellSlots(*this, m_theissWells, first, last);
}

bool WellContainer_c::AllocateMultiWells(int first, int last) {
    return allocateWellSlots(*this, m_multiWells, first, last);
}

// The limits apply to all four kinds together, not to each. With an engine maximum of 100, the
// 100th well is allowed (99 + 1) and the 101st refused, and the message names the limit that was
// hit. The slot limit is tested first; as it bounds the sum, it bounds each kind's list as well.
bool WellContainer_c::CanAddWell() {
    int total = 0;
    Kinds::ForEach(*this, [&total](const auto& kind) { total += kind.all.count; });
    int limit = 0;
    if (total + 1 > kMaxWellSlots) {
        limit = kMaxWellSlots;
    } else if (ENGNwlmaxcount() < total + 1) {
        limit = ENGNwlmaxcount();
    } else {
        return true;
    }
    char text[200];
    std::snprintf(text, sizeof text, "The maximum number of Wells (%d) has been exceeded.", limit);
    UserMessage(text, "Error");
    return false;
}

void WellContainer_c::DeleteHeadWell(HeadWell_c* well) {
    // The returned owner is dropped here, which destroys the well: the caller's pointer is dead
    // afterwards. The other three delete methods work the same way.
    releaseWell(m_headWells, well);
}

void WellContainer_c::DeleteGivenWell(GivenWell_c* well) {
    releaseWell(m_givenWells, well);
}

void WellContainer_c::DeleteTheissWell(TheissWell_c* well) {
    releaseWell(m_theissWells, well);
}

void WellContainer_c::DeleteMultiWell(MWell_c* well) {
    releaseWell(m_multiWells, well);
}

void WellContainer_c::DeleteSelectedWells() {
    Kinds::ForEach(*this, [](auto& kind) { deleteSelectedWellsOf(kind); });
}

// A click selects an unselected well of the current layer; on a selected one, or on a well of
// another layer with a well-area sequence, it also toggles the sequence's element on the current
// boundary.
bool WellContainer_c::ToggleGivenWellSelection(GivenWell_c* well) {
    // The result tells ToggleWellSelectionAt whether the click was used; on false it goes on to
    // the next well near the point.
    const int layer = m_host.GetValues()->Layer();
    const bool onLayer = well->GetLayer() == layer;
    if (onLayer && well->IsSelected() == 0) {
        m_givenWells.ToggleSelection(well);
        return true;
    }
    if (onLayer) {
        // The well was selected, so this deselects it, and the code below goes on to its
        // sequence's element on the same click.
        m_givenWells.ToggleSelection(well);
    } else if (m_sequences == nullptr || !m_sequences->HasWarels(*well)) {
        return false;
    }
    // Without a well-area part there is no element to toggle.
    if (m_sequences == nullptr) return true;
    const int top = m_host.GetValues()->LBoundaryTop() ? 1 : 0;
    m_sequences->ToggleWarelSelectionAt(*well, layer, top);
    // Drawn after the toggle so that the canvas shows the element's new state.
    m_host.GetCanvas()->BeginObjectDraw();
    m_sequences->DrawWarelStatusAt(*well, layer, top);
    m_host.GetCanvas()->EndObjectDraw();
    return true;
}

void WellContainer_c::ToggleHeadWellSelection(HeadWell_c* well) {
    m_headWells.ToggleSelection(well);
}

void WellContainer_c::ToggleTheissWellSelection(TheissWell_c* well) {
    m_theissWells.ToggleSelection(well);
}

bool WellContainer_c::ToggleWellSelectionAt(std::complex<double> point, double tolerance) {
    // Given wells are searched on every layer, since one on another layer may have a sequence
    // element on the current boundary. The head and Theiss wells below can only be hit on the
    // current layer, so their layer lists are enough. Where wells overlap, a given well goes
    // first.
    for (int i = 0; i < m_givenWells.all.count; ++i) {
        GivenWell_c* well = m_givenWells.all[i];
        if (well->IsNear(point, tolerance) != 0 && ToggleGivenWellSelection(well)) return true;
    }
    if (HeadWell_c* well = m_headWells.layer.FirstNear(point, tolerance)) {
        ToggleHeadWellSelection(well);
        return true;
    }
    if (TheissWell_c* well = m_theissWells.layer.FirstNear(point, tolerance)) {
        ToggleTheissWellSelection(well);
        return true;
    }
    return false;
}

// Rebuilds the engine's wells as a whole; there is no push of a single well. Returns false, with
// the engine untouched, when there are no values or no well has changed since the last push.
bool WellContainer_c::PutWells() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->WlChanged() == 0) return false;
    ENGNsoreset();
    // The old wells have to go before the push, or the engine would hold them beside the new ones.
    ENGNwlclear();
    Kinds::ForEach(*this, [this](const auto& kind) { pushWellKind(m_host, kind); });
    // The engine call takes an address, so the zero needs a variable. With the flag off,
    // WellsFromZYFON returns at once and does not read back what was just pushed.
    int off = 0;
    ENGNwlsetsync(&off);
    // Comes after the push, and makes the next call return early until a well changes again.
    values->ClearChanged(kind::kWell);
    return true;
}

void WellContainer_c::WellsFromZYFON() {
    if (!ENGNwlgetsync()) return;
    // The engine's counts in the order of the walk over the kinds.
    const int engineCounts[] = {ENGNwlngiven(), ENGNwlnhead(), ENGNwlntransient(), ENGNwlnmulti()};
    // Index into engineCounts, moved on by one for each kind visited. The array has to keep the
    // order given, head, Theiss, multi-aquifer, or a kind would be grown and cut to another kind's
    // count.
    int k = 0;
    Kinds::ForEach(*this, [this, &engineCounts, &k](auto& kind) {
        growWellKind(*this, kind, engineCounts[k++]);
    });
    // Counts of 2, 1, 0 and 3 set the counter to 6, the number of wells the engine holds, whatever
    // it was before.
    m_wellLabelCounter = 0;
    for (int count : engineCounts) m_wellLabelCounter += count;
    // The slots are about to take other wells and those past the engine's count are deleted, so no
    // selected list may go on pointing to them.
    Kinds::ForEach(*this, [](auto& kind) { kind.Deselect(); });
    ResetWellsForRead();
    // The second walk starts again at the first kind; without this the index would run past the
    // four counts.
    k = 0;
    Kinds::ForEach(*this,
                   [&engineCounts, &k](auto& kind) { readWellKind(kind, engineCounts[k++]); });
}

void WellContainer_c::LeftOutWells(LeftOutPass& pass) {
    Kinds::ForEach(*this, [&pass](auto& kind) { pass.List(kind); });
}

void WellContainer_c::ResetWellsForRead() {
    Kinds::ForEach(*this, [](auto& kind) { resetWellKind(kind); });
}

void WellContainer_c::CollectCurrentLayerWells() {
    // The layer lists are a snapshot for this layer. Drawing and the hit tests for head and Theiss
    // wells read them, so they have to be collected again after the layer or the wells change.
    const int layer = m_host.GetValues()->Layer();
    Kinds::ForEach(*this, [layer](auto& kind) { collectWellKind(kind, layer); });
}

void WellContainer_c::DrawWells() {
    Canvas& canvas = *m_host.GetCanvas();
    canvas.SetPenColor(kGivenWellPen);
    drawWellShapes(m_givenWells.layer);
    drawWellShapes(m_theissWells.layer);
    drawWellShapes(m_multiWells.layer);
    // Head wells are drawn last because they need a pen of their own; the common pen is set again
    // afterwards for the well-area elements.
    SetHeadWellPen(canvas);
    drawWellShapes(m_headWells.layer);
    canvas.SetPenColor(kGivenWellPen);
    const int layer = m_host.GetValues()->Layer();
    const int top = m_host.GetValues()->LBoundaryTop() ? 1 : 0;
    if (m_sequences == nullptr) return;
    // Walks all given wells, not the layer list: a sequence may have an element on this layer and
    // side while its well lies on another layer.
    for (int i = 0; i < m_givenWells.all.count; ++i) {
        m_sequences->DrawWarelAt(*m_givenWells.all[i], layer, top);
    }
}

void WellContainer_c::DrawSelectedWells() {
    Kinds::ForEach(*this, [](const auto& kind) { drawWellShapes(kind.selected); });
    if (m_sequences == nullptr) return;
    // The selected wells' list is not enough here, as an element can be selected while its well is
    // not.
    for (int i = 0; i < m_givenWells.all.count; ++i) {
        m_sequences->DrawSelectedWarels(*m_givenWells.all[i]);
    }
}

// Elements of a sequence have a selection apart from their well's: a click on a well of another
// layer toggles only the element. So every given well's sequence is deselected, not just those of
// selected wells.
void WellContainer_c::ClearWellSelection() {
    if (m_sequences != nullptr) {
        for (int i = 0; i < m_givenWells.all.count; ++i) {
            m_sequences->DeselectWarels(*m_givenWells.all[i]);
        }
    }
    Kinds::ForEach(*this, [](auto& kind) { kind.Deselect(); });
}

bool WellContainer_c::HasGivenWells(int layer, bool selectedOnly) const {
    return hasWellsOnLayer(m_host, m_givenWells, layer, selectedOnly);
}

bool WellContainer_c::HasHeadWells(int layer, bool selectedOnly) const {
    return hasWellsOnLayer(m_host, m_headWells, layer, selectedOnly);
}

bool WellContainer_c::HasTheissWells(int layer, bool selectedOnly) const {
    return hasWellsOnLayer(m_host, m_theissWells, layer, selectedOnly);
}

bool WellContainer_c::HasMultiWells(int layer, bool selectedOnly) const {
    return hasWellsOnLayer(m_host, m_multiWells, layer, selectedOnly);
}

void WellContainer_c::WriteGivenWells(std::FILE* file, int layer, bool selectedOnly) {
    writeWellKindBlock(m_host, file, m_givenWells, ReportLine::GivenWells, layer, selectedOnly,
                       "given");
}

void WellContainer_c::WriteHeadWells(std::FILE* file, int layer, bool selectedOnly) {
    writeWellKindBlock(m_host, file, m_headWells, ReportLine::HeadWells, layer, selectedOnly,
                       "head");
}

void WellContainer_c::WriteTheissWells(std::FILE* file, int layer, bool selectedOnly) {
    writeWellKindBlock(m_host, file, m_theissWells, ReportLine::TheissWells, layer, selectedOnly,
                       "twell");
}

void WellContainer_c::WriteMultiWells(std::FILE* file, int layer, bool selectedOnly) {
    writeWellKindBlock(m_host, file, m_multiWells, ReportLine::MultiWells, layer, selectedOnly,
                       nullptr);
}

// The layer has to match exactly, while both coordinates, the strength and the radius are compared
// to five digits. The first match in list order is returned, or null if there is none.
GivenWell_c* WellContainer_c::FindGivenWell(int layer, std::complex<double> point, double strength,
                                            double radius) const {
    for (int i = 0; i < m_givenWells.all.count; ++i) {
        GivenWell_c* well = m_givenWells.all[i];
        const std::complex<double> z = well->GetPosition();
        if (well->GetLayer() == layer && zyfon::sameTo5Digits(z.real(), point.real()) &&
            zyfon::sameTo5Digits(z.imag(), point.imag()) &&
            zyfon::sameTo5Digits(well->GetStrength(), strength) &&
            zyfon::sameTo5Digits(well->GetRadius(), radius)) {
            return well;
        }
    }
    return nullptr;
}

int WellContainer_c::DeleteWellHook(AEMObject_c* object) {
    // The kind number decides the cast, so each pointer is cast only to the type it really has. An
    // object of another kind is left alone and gives 0; after a 1 the object no longer exists.
    const int kind = object->GetKind();
    if (kind == kinds::kHeadWell.kind) {
        DeleteHeadWell(static_cast<HeadWell_c*>(object));
    } else if (kind == kinds::kGivenWell.kind) {
        DeleteGivenWell(static_cast<GivenWell_c*>(object));
    } else if (kind == kinds::kTheissWell.kind) {
        DeleteTheissWell(static_cast<TheissWell_c*>(object));
    } else if (kind == kinds::kMultiWell.kind) {
        DeleteMultiWell(static_cast<MWell_c*>(object));
    } else {
        return 0;
    }
    return 1;
}

// The block argument has no name because the family has only one script block. Each call writes
// nothing when the layer has no well of its kind, so an empty layer adds no lines.
void WellContainer_c::WriteWellBlock(std::FILE* file, ScriptBlock, int layer, bool selectedOnly) {
    WriteGivenWells(file, layer, selectedOnly);
    WriteHeadWells(file, layer, selectedOnly);
    WriteTheissWells(file, layer, selectedOnly);
    WriteMultiWells(file, layer, selectedOnly);
}

// The report lines of the kinds, in the order of the walk.
constexpr ReportLine kWellLines[] = {ReportLine::GivenWells, ReportLine::HeadWells,
                                     ReportLine::TheissWells, ReportLine::MultiWells};

int WellContainer_c::CountWells(ReportLine line, bool selectedOnly) {
    // The position in kWellLines links a report line to its kind, so that array has to follow the
    // same order as the walk over the kinds.
    return Kinds::Count(*this, line, kWellLines, kListed(selectedOnly));
}

void WellContainer_c::ResetWellDialogs() {
    // Static calls: they work on the dialogs of the class and need no well to exist.
    GivenWell_c::RecentreDialog();
    HeadWell_c::RecentreDialog();
}

// The block is written per layer, which fits WriteWellBlock: it takes one layer and writes only
// the wells that belong to it.
constexpr ScriptRow kWellScript[] = {
    {.block = ScriptBlock::Wells, .perLayer = true, .inSelected = true},
};

// Each text takes the count first and the file name second; a changed text has to keep %d before
// %s.
constexpr ReportRow kWellReport[] = {
    {.line = ReportLine::GivenWells,
     .all = "Wrote %d Given Wells to the file '%s'",
     .selected = "Wrote %d Given Wells to the file '%s'"},
    {.line = ReportLine::HeadWells,
     .all = "Wrote %d Head Specified Wells to the file '%s'",
     .selected = "Wrote %d Head Specified Wells to the file '%s'"},
    {.line = ReportLine::TheissWells,
     .all = "Wrote %d Theiss Wells to the file '%s'",
     .selected = "Wrote %d Theiss Wells to the file '%s'"},
    {.line = ReportLine::MultiWells,
     .all = "Wrote %d Multi-Aquifer Wells to the file '%s'",
     .selected = "Wrote %d Multi-Aquifer Wells to the file '%s'"},
};

using W = WellContainer_c;
// Being constinit, the table is complete before any code runs, so its use does not depend on the
// order in which source files are initialised. The designated members must stay in the order of
// their declaration. kNoHook marks the operations for which wells supply no method.
constinit const ContainerFamily kWellContainerFamily{
    .id = FamilyId::Wells,
    .markers = {kMarker<ENGNwlgetsync, ENGNwlsetsync>},
    .readBackWith = {},
    .alsoMarks = {FamilyId::WellAreas},
    .script = kWellScript,
    .report = kWellReport,
    .check = kNoHook,
    .put = hook<&W::PutWells>,
    .pull = hook<&W::WellsFromZYFON>,
    .collect = hook<&W::CollectCurrentLayerWells>,
    .draw = hook<&W::DrawWells>,
    .drawSelected = hook<&W::DrawSelectedWells>,
    .clearSelection = hook<&W::ClearWellSelection>,
    .deleteSelected = hook<&W::DeleteSelectedWells>,
    .holdsSelected = hook<&W::HoldsSelectedWells>,
    .selectContents = kNoHook,
    .deleteElement = hook<&W::DeleteWellHook>,
    .selectElement = kNoHook,
    .write = hook<&W::WriteWellBlock>,
    .count = hook<&W::CountWells>,
    .snap = kNoHook,
    .resetDialogs = hook<&W::ResetWellDialogs>,
    .leftOut = hook<&W::LeftOutWells>,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
