// The model container's well-area sequences: they have no array of their own; every operation
// walks the given wells in their order and works on each well's sequence. The read-back builds
// the sequences from the engine's well-area elements, the check puts sequences with a gap or
// without the aquitard data they need into the error set, the push hands the others to the
// engine, and the writers give the "warel" blocks.
#include <complex>
#include <cstdio>
#include <new>

#include "gui/elements/wellarea/wellarea_container.h"

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/aquitard_routines.h"
#include "gui/bridge/gui.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/bridge/well_routines.h"
#include "gui/bridge/wellarea_routines.h"
#include "gui/elements/well/well_container.h"
#include "gui/elements/well/well_objects.h"
#include "gui/elements/wellarea/wellarea_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

ModelValues* warelValues() {
    return gui().values;
}

void warelCheckMessage(const char* format, int count) {
    char text[200];
    std::snprintf(text, sizeof text, format, count);
    UserMessage(text, "Error");
}

}  // namespace

Warel_c* WellAreaContainer_c::NewWarel() {
    auto* element = new (std::nothrow) Warel_c();
    if (element == nullptr) UserMessage("No memory available to run command.", "Error");
    return element;
}

void WellAreaContainer_c::WarelsFromZYFON() {
    if (!ENGNwagetsync() && !ENGNatgetsync() && !ENGNbngetsync() && !ENGNwlgetsync()) return;
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    // The engine's elements are all there is: sequences it no longer holds go.
    for (int i = 0; i < wells.all.count; ++i) wells.all[i]->DeleteWarels();
    const int elements = ENGNwanelements();
    for (int i = 1; i <= elements; ++i) {
        Warel_c* element = NewWarel();
        if (element == nullptr || !Warel_c::ReadFromZYFON(element, i)) return;
    }
    CheckWarelSequences(1);
}

// The engine numbers the boundaries 1 to the number of layers + 1; the bottom of the lowest
// layer the front end can hold is kept as that layer's bottom side, so that every element lies
// on a side of an existing layer.
bool Warel_c::ReadFromZYFON(Warel_c* element, int i) {
    int ordinal = 1;
    int boundary = 0;
    int wellLayer = 0;
    std::complex<double> position;
    double strength = 0.0;
    double radius = 0.0;
    int polygonNumber = 0;
    auto send = [&] {
        return ENGNwasend(&i, &ordinal, &boundary, &wellLayer, &position, &strength, &radius,
                          &polygonNumber);
    };
    // Places the element on the boundary and its polygon; false (element deleted) when the
    // engine's polygon number names no polygon of the container.
    auto place = [&](Warel_c* target) {
        Polygon_c* polygon = gui().familyHost->Polygons().PolygonOfEngineNumber(polygonNumber);
        if (polygon == nullptr) {
            delete target;
            return false;
        }
        const bool lowest = boundary > ENGNaqmaxlayers();
        target->m_layer = lowest ? boundary - 1 : boundary;
        target->m_top = lowest ? 0 : 1;
        target->PutPolygon(polygon);
        return true;
    };
    if (!send()) {
        char text[200];
        std::snprintf(text, sizeof text, "Could not retrieve warel %d", i);
        UserMessage(text, "Error");
        delete element;
        return true;
    }
    GivenWell_c* well =
        WellContainer_c::Of(*gui().arrays).FindGivenWell(wellLayer, position, strength, radius);
    if (well == nullptr) {
        delete element;
        return true;
    }
    // A well that still holds a sequence gives it up for the one the engine holds.
    well->DeleteWarels();
    if (!place(element)) return true;
    element->SetWell(well);
    for (ordinal = 2; send(); ++ordinal) {
        Warel_c* next = WellAreaContainer_c::Of(*gui().arrays).NewWarel();
        if (next == nullptr) return false;
        if (!place(next)) return true;
        if (!well->AttachWarel(next, 1)) {
            delete next;
            return true;
        }
    }
    return true;
}

namespace {

void deleteSequence(Warel_c* head) {
    while (head != nullptr) {
        Warel_c* bottom = head->GetBottom();
        if (bottom == head) head = nullptr;
        delete bottom;
    }
}

}  // namespace

// The sequences a push left out (their well or their first element in error) are kept through a
// read-back: each leaves its well, and its polygons when the engine's polygons are read back,
// and afterwards joins the given well of the same layer and place again, in the polygons of the
// same keys. Without such a well, with a well the engine gave a sequence of its own, or without
// one of its polygons, the sequence goes with what the engine no longer holds.
void WellAreaContainer_c::LeftOutWarels(LeftOutPass& pass) {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    if (pass.GetStep() == LeftOutPass::Step::Record) {
        for (int i = 0; i < wells.all.count; ++i) {
            GivenWell_c* well = wells.all[i];
            if (!well->HasWarels()) continue;
            pass.Note(well->GetWarelSequence(),
                      gui().errorSet->IsInErrorSet(well) != 0 || well->HasWarelError());
        }
        return;
    }
    if (pass.GetStep() == LeftOutPass::Step::Take) {
        for (int i = 0; i < wells.all.count; ++i) {
            GivenWell_c* well = wells.all[i];
            Warel_c* head = well->GetWarelSequence();
            if (head == nullptr ||
                (!gui().errorSet->IsLeftOut(head) && !gui().errorSet->IsLeftOut(well)))
                continue;
            pass.Carry({head, well, well->GetLayer(), well->GetPosition()});
            for (Warel_c* e = head; e != nullptr; e = e->GetBelow()) pass.TakeFromPolygon(e);
            head->SetWell(nullptr);
            well->SetWarelSequence(nullptr);
        }
        return;
    }
    for (const LeftOutPass::Carried& carried : pass.TakeCarried()) {
        auto* head = static_cast<Warel_c*>(carried.object);
        auto sameWell = [&](const GivenWell_c* well) {
            return well->GetLayer() == carried.layer && well->GetPosition() == carried.position;
        };
        GivenWell_c* owner = nullptr;
        for (int i = 0; i < wells.all.count && owner != carried.owner; ++i) {
            GivenWell_c* well = wells.all[i];
            if (sameWell(well) && (owner == nullptr || well == carried.owner)) owner = well;
        }
        bool kept = owner != nullptr && owner->GetWarelSequence() == nullptr;
        for (Warel_c* e = head; e != nullptr && kept; e = e->GetBelow()) {
            kept = pass.ReturnToPolygon(e);
        }
        if (!kept) {
            pass.Forget(head);
            deleteSequence(head);
            continue;
        }
        head->SetWell(owner);
        pass.ReturnElement(head);
    }
}

void WellAreaContainer_c::PutWarels() {
    ModelValues* values = warelValues();
    if (values == nullptr || values->WaChanged() == 0) return;
    // The check before the push has reported already.
    CheckWarelSequences(0);
    ENGNwaclear();
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    for (int i = 0; i < wells.all.count; ++i) {
        GivenWell_c* well = wells.all[i];
        if (gui().errorSet->IsInErrorSet(well) == 0 && well->HasWarels()) well->PutWarelsInZYFON();
    }
    ENGNmnwarelwork();
    ENGNmngridreaddefault();
    int off = 0;
    ENGNwasetsync(&off);
    values->ClearChanged(kind::kWellArea);
}

int WellAreaContainer_c::CheckWarelSequences(int report) {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    int wellsWithGaps = 0;
    int faults = 0;
    for (int i = 0; i < wells.all.count; ++i) {
        GivenWell_c* well = wells.all[i];
        const int gaps = well->CountWarelGaps();
        const int missing = well->CountWarelAquitardFaults();
        if (gaps > 0) {
            ++wellsWithGaps;
            well->MarkWarelErrors();
        }
        if (missing > 0) {
            faults += missing;
            well->MarkWarelErrors();
        }
        // A sequence the engine refused stays in error until an edit takes it out.
        if (gaps == 0 && missing == 0 &&
            !gui().errorSet->IsRefusedByEngine(well->GetWarelSequence())) {
            well->ClearWarelErrors();
        }
    }
    if (report == 1) {
        if (wellsWithGaps > 0) {
            warelCheckMessage(
                "%d well(s) are missing well-area elements in their sequence - please check your "
                "model",
                wellsWithGaps);
        }
        if (faults > 0) {
            warelCheckMessage(
                "%d well-area element(s) do not have the proper AT elements present - please "
                "check your model",
                faults);
        }
    }
    return faults + wellsWithGaps;
}

// A given well of the layer whose sequence is written: it has one, its first element is out of
// the error set and, for the selected objects, the well is selected.
bool WellAreaContainer_c::WritesWarelsOf(GivenWell_c* well, int layer, bool selectedOnly) const {
    return well->GetLayer() == layer && well->HasWarels() && !well->HasWarelError() &&
           (!selectedOnly || well->IsSelected() != 0);
}

int WellAreaContainer_c::HasWarelSequencesOnLayer(int layer, bool selectedOnly) const {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    for (int i = 0; i < wells.all.count; ++i) {
        if (WritesWarelsOf(wells.all[i], layer, selectedOnly)) return 1;
    }
    return 0;
}

void WellAreaContainer_c::WriteWarels(std::FILE* file, int layer, bool selectedOnly) {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    if (HasWarelSequencesOnLayer(layer, selectedOnly) != 0) {
        std::fprintf(file, "warel\n");
        for (int i = 0; i < wells.all.count; ++i) {
            GivenWell_c* well = wells.all[i];
            if (!WritesWarelsOf(well, layer, selectedOnly)) continue;
            well->WriteWarels(file);
            gui().familyHost->NoteWritten(ReportLine::WarelSequences);
            gui().familyHost->NoteWritten(ReportLine::Warels, well->NumWarelsInSequence());
        }
        std::fprintf(file, "  return\n");
    }
    if (!selectedOnly) return;
    for (int i = 0; i < wells.all.count; ++i) {
        GivenWell_c* well = wells.all[i];
        if (well->GetLayer() != layer || !well->HasWarels() || well->HasWarelError()) continue;
        if (well->IsSelected() == 0 && well->HasSelectedWarel()) {
            UserMessage(
                "Only the well area-elements associated with selected (highlighted) wells "
                "have been written.",
                "Error");
        }
        if (well->IsSelected() != 0 && !well->AllWarelsSelected()) {
            UserMessage(
                "The well area-elements associated with selected (highlighted) wells have "
                "been written.",
                "Error");
        }
    }
}

int WellAreaContainer_c::NumWarels() {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    int count = 0;
    for (int i = 0; i < wells.all.count; ++i) {
        count += wells.all[i]->NumWarelsInSequence();
    }
    return count;
}

int WellAreaContainer_c::NumWarelSequences(bool selectedOnly) const {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    int count = 0;
    for (int i = 0; i < wells.all.count; ++i) {
        const GivenWell_c* well = wells.all[i];
        if (well->HasWarels() && !well->HasWarelError() &&
            (!selectedOnly || well->IsSelected() != 0)) {
            ++count;
        }
    }
    return count;
}

void WellAreaContainer_c::DeleteSelectedWarels() {
    const auto& wells = WellContainer_c::Of(m_container).GivenWells();
    for (int i = 0; i < wells.all.count; ++i) wells.all[i]->DeleteSelectedWarels();
}

void WellAreaContainer_c::WriteWarelBlock(std::FILE* file, ScriptBlock, int layer,
                                          bool selectedOnly) {
    WriteWarels(file, layer, selectedOnly);
}

int WellAreaContainer_c::CountWarels(ReportLine line, bool selectedOnly) {
    if (line == ReportLine::Warels) return NumWarels();
    if (line == ReportLine::WarelSequences) return NumWarelSequences(selectedOnly);
    return 0;
}

constexpr ScriptRow kWellAreaScript[] = {
    {.block = ScriptBlock::WellAreas, .perLayer = true, .inSelected = true},
};

constexpr ReportRow kWellAreaReport[] = {
    {.line = ReportLine::Warels, .all = "Wrote %d Warels to the file '%s'", .selected = nullptr},
    {.line = ReportLine::WarelSequences,
     .all = "Wrote %d warel sequences to the file '%s'",
     .selected = "Wrote %d warel sequences to the file '%s'"},
};

using Wa = WellAreaContainer_c;
constinit const ContainerFamily kWellAreaContainerFamily{
    .id = FamilyId::WellAreas,
    .markers = {kMarker<ENGNwagetsync, ENGNwasetsync>},
    .readBackWith = {FamilyId::Aquitards, FamilyId::Polygons, FamilyId::Wells},
    .alsoMarks = {},
    .script = kWellAreaScript,
    .report = kWellAreaReport,
    .holders = {},
    .check = hook<&Wa::CheckWarelSequences>,
    .put = hook<&Wa::PutWarels>,
    .pull = hook<&Wa::WarelsFromZYFON>,
    .collect = kNoHook,
    .draw = kNoHook,
    .drawSelected = kNoHook,
    .clearSelection = kNoHook,
    .deleteSelected = hook<&Wa::DeleteSelectedWarels>,
    .selectContents = kNoHook,
    .deleteElement = kNoHook,
    .selectElement = kNoHook,
    .write = hook<&Wa::WriteWarelBlock>,
    .count = hook<&Wa::CountWarels>,
    .snap = kNoHook,
    .resetDialogs = kNoHook,
    .leftOut = hook<&Wa::LeftOutWarels>,
};

}  // namespace aem
