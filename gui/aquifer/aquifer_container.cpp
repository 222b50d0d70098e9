// The model container's aquifers: the global aquifer of each layer and the inhomogeneities. They
// are pushed to the engine together (the engine checks the whole layer system), read back from
// the engine's layers and aquifer points, drawn, selected and written as "aquifer" blocks.
//
// Inhomogeneities name their polygon to the engine by the number the polygon got at the
// polygons' last push or read-back, and a read-back binds an aquifer point to the polygon that
// holds its number: the container's list position is not the engine's number when "AREL"
// polygons (which the engine keeps elsewhere) come first.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "gui/aquifer/aquifer_container.h"

#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/model_routines.h"
#include "gui/bridge/polygon_routines.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

int aquiferCurrentLayer(const FamilyHost& host) {
    const ModelValues* values = host.GetValues();
    return values != nullptr ? values->Layer() : 1;
}

const char* kInhomogeneityName = kinds::kPolyAquifer.name;

}  // namespace

// Global aquifers.

AquiferContainer_c::AquiferContainer_c(FamilyHost& host, PolygonContainer_c& polygons)
    : m_host(host), m_polygons(polygons) {}

AquiferContainer_c::~AquiferContainer_c() = default;

InfAquifer_c* AquiferContainer_c::NewInfAquifer() {
    InfAquifer_c* aquifer = m_infAquifers.AddNew(&m_host);
    aquifer->SetPart(this);
    return aquifer;
}

InfAquifer_c* AquiferContainer_c::GetInfAquiferOfLayer(const int* layer) const {
    for (int i = 0; i < m_infAquifers.GetCount(); ++i) {
        if (m_infAquifers.At(i)->GetLayer() == *layer) return m_infAquifers.At(i);
    }
    return nullptr;
}

void AquiferContainer_c::PutInfAquifers() {
    for (int i = m_infAquifers.GetCount() - 1; i >= 0; --i) m_infAquifers[i]->PutInZYFON();
}

void AquiferContainer_c::InfAquifersFromZYFON() {
    if (!ENGNaqgetsync()) return;
    const int layers = ENGNaqnlayers();
    for (int i = 0; i < layers; ++i) {
        if (i >= m_infAquifers.GetCount()) NewInfAquifer();
        m_infAquifers[i]->FromZYFON(i + 1);
    }
    for (int i = m_infAquifers.GetCount() - 1; i >= layers; --i) m_infAquifers.RemoveAt(i);
}

void AquiferContainer_c::WriteAquifers(std::FILE* file, int layer) {
    for (int i = 0; i < m_infAquifers.GetCount(); ++i) {
        InfAquifer_c* aquifer = m_infAquifers[i];
        // A layer whose properties were never given gets no block: the engine's AQUIFER menu
        // would give the layer its defaults, and the engine solves what it refused to solve.
        if (aquifer->GetLayer() != layer || aquifer->IsDefined() == 0 ||
            m_host.IsRefusedByEngine(aquifer)) {
            continue;
        }
        std::fprintf(file, "aquifer\n");
        std::fprintf(file, "  layer %d\n", layer);
        aquifer->WriteInput(file);
        m_host.NoteWritten(ReportLine::GlobalAquifers);
    }
}

// Inhomogeneities.

int AquiferContainer_c::NumSelectedPolyAquifers() const {
    int selected = 0;
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        selected += m_polyAquifers.At(i)->IsSelected() != 0 ? 1 : 0;
    }
    return selected;
}

PolyAquifer_c* AquiferContainer_c::NewPolyAquifer() {
    return m_polyAquifers.AddNew(&m_host);
}

void AquiferContainer_c::DeletePolyAquifer(PolyAquifer_c* aquifer) {
    m_polyAquifers.Delete(aquifer);
}

void AquiferContainer_c::DeleteSelectedPolyAquifers() {
    for (int i = m_polyAquifers.GetCount() - 1; i >= 0; --i) {
        if (m_polyAquifers[i]->IsSelected() != 0) DeletePolyAquifer(m_polyAquifers[i]);
    }
}

bool AquiferContainer_c::HoldsSelectedPolyAquifers() {
    return m_polyAquifers.AnySelected();
}

int AquiferContainer_c::FindPolyAquiferAt(PolyAquifer_c** found, std::complex<double> point,
                                          double tolerance, int layer) const {
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        PolyAquifer_c* aquifer = m_polyAquifers.At(i);
        if (aquifer->GetLayer() == layer && aquifer->IsNear(point, tolerance) != 0) {
            *found = aquifer;
            return 1;
        }
    }
    *found = nullptr;
    return 0;
}

int AquiferContainer_c::SelectPolyAquiferAt(std::complex<double> point, double tolerance) {
    PolyAquifer_c* aquifer = nullptr;
    if (FindPolyAquiferAt(&aquifer, point, tolerance, aquiferCurrentLayer(m_host)) == 0) return 0;
    aquifer->ToggleSelected();
    aquifer->DrawStatus();
    return 1;
}

int AquiferContainer_c::IsAquiferPropertyLimitReached(int report) const {
    int properties = 0;
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        properties += m_polyAquifers.At(i)->NumGivenProperties();
    }
    if (properties < ENGNaqmaxpoints()) return 0;
    if (report == 1)
        UserMessage("The maximum number of aquifer properties has been reached.", "Error");
    return 1;
}

int AquiferContainer_c::IsAquiferPolygonLimitReached(int report) const {
    if (m_polyAquifers.GetCount() < ENGNaqmaxpolygons()) return 0;
    if (report == 1)
        UserMessage("The maximum number of aquifer polygons has been reached.", "Error");
    return 1;
}

// Push and read-back.

bool AquiferContainer_c::PutAquifers() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->AqChanged() == 0) return true;
    std::cout << "     arrays->PutAquifers()" << std::endl;
    const auto refusedInhomogeneities = [this] {
        std::vector<const PolyAquifer_c*> refused;
        for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
            if (m_host.IsRefusedByEngine(m_polyAquifers[i])) refused.push_back(m_polyAquifers[i]);
        }
        return refused;
    };
    const std::vector<const PolyAquifer_c*> refusedBefore = refusedInhomogeneities();
    ResetAquifersInZYFON();
    PutInfAquifers();
    PutPolyAquiferPolygons();
    // The engine may have taken some properties of an inhomogeneity it refused: the layers are
    // pushed again without it, so that the engine holds none of it.
    if (refusedInhomogeneities() != refusedBefore) {
        ResetAquifersInZYFON();
        PutInfAquifers();
        PutPolyAquiferPolygons();
    }
    const bool consistent = CheckAquiferLayersInZYFON();
    ClearAquiferSync();
    return consistent;
}

bool AquiferContainer_c::PutAquifersHook() {
    const ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->AqChanged() == 0) return false;
    PutAquifers();
    return true;
}

void AquiferContainer_c::ResetAquifersInZYFON() {
    ENGNsoreset();
    ENGNaqclear();
}

void AquiferContainer_c::PutPolyAquiferPolygons() {
    for (int i = 0; i < m_polygons.NumPolygons(); ++i) {
        Polygon_c* polygon = m_polygons.GetPolygon(i);
        const int number = m_polygons.EnginePolygonNumber(polygon);
        if (polygon->IsAREL() || number <= 0) continue;
        polygon->RegisterElementsInZYFON(kInhomogeneityName, number - 1);
        polygon->PutElementsInZYFON(kInhomogeneityName);
    }
}

bool AquiferContainer_c::CheckAquiferLayersInZYFON() {
    int initialise = 0;
    int mixedCase = 1;
    return ENGNlfaqlayersok(&initialise, &mixedCase);
}

void AquiferContainer_c::ClearAquiferSync() {
    int off = 0;
    ENGNaqsetsync(&off);
    ModelValues* values = m_host.GetValues();
    if (values != nullptr) values->ClearChanged(kind::kAquifer);
    if (!IsAutoDoublets()) return;
    ENGNdbsetsync(&off);
    if (values != nullptr) values->ClearChanged(kind::kDoublet);
}

// Each engine aquifer point is one given property; the points of one polygon and layer make one
// inhomogeneity, filled in the engine's order into the existing objects, which are reused in
// array order. A reused object first forgets the properties and the polygon it held: what it
// gave before must not reach the engine again with the next push.
void AquiferContainer_c::PolyAquifersFromZYFON() {
    if (!ENGNaqgetsync() && !ENGNbngetsync()) return;
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        if (m_polyAquifers[i]->IsSelected() != 0) m_polyAquifers[i]->ToggleSelected();
    }
    const int points = ENGNaqnpoints();
    int merged = 0;
    for (int p = 1; p <= points; ++p) {
        const Polygon_c* polygon = m_polygons.PolygonOfEngineNumber(ENGNaqpointpolygon(&p));
        const int layer = ENGNaqpointlayer(&p);
        // A point of a polygon the container does not hold (the polygons' read-back dropped it)
        // has nothing to belong to: no inhomogeneity without a polygon is kept.
        if (polygon == nullptr) {
            ++merged;
            continue;
        }
        const int filled = p - 1 - merged;
        bool joined = false;
        for (int j = 0; j < filled; ++j) {
            PolyAquifer_c* aquifer = m_polyAquifers[j];
            if (aquifer->GetPolygon() == polygon && aquifer->GetLayer() == layer) {
                aquifer->FromZYFON(p);
                ++merged;
                joined = true;
                break;
            }
        }
        if (joined) continue;
        if (filled >= m_polyAquifers.GetCount()) NewPolyAquifer();
        m_polyAquifers[filled]->ClearForReadBack();
        m_polyAquifers[filled]->FromZYFON(p);
    }
    for (int i = m_polyAquifers.GetCount() - 1; i >= points - merged; --i) {
        m_polyAquifers.RemoveAt(i);
    }
}

// The global aquifers are pushed in the error set or not; the inhomogeneities are left out.
void AquiferContainer_c::LeftOutPolyAquifers(LeftOutPass& pass) {
    pass.List(m_polyAquifers);
}

void AquiferContainer_c::AquifersFromZYFON() {
    InfAquifersFromZYFON();
    PolyAquifersFromZYFON();
}

// Script blocks.

void AquiferContainer_c::WritePolyAquiferBlock(std::FILE* file, int layer, bool selectedOnly) {
    std::vector<PolyElement_c*> listed;
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        PolyAquifer_c* aquifer = m_polyAquifers[i];
        if (!selectedOnly || aquifer->IsSelected() != 0) listed.push_back(aquifer);
    }
    // A block of selected inhomogeneities carries no automatic-doublet setting.
    std::string head;
    if (!selectedOnly && IsAutoDoublets()) {
        head = "  order " + std::to_string(GetDoubletOrder()) + "\n  overspec " +
               std::to_string(GetDoubletOverspecification()) + "\n";
    } else if (!selectedOnly) {
        head = "  auto off\n";
    }
    m_polygons.WriteElementBlock(file, "aquifer", head, ReportLine::PolyAquifers, layer, 0, listed,
                                 selectedOnly);
}

void AquiferContainer_c::WriteAquiferBlock(std::FILE* file, ScriptBlock block, int layer,
                                           bool selectedOnly) {
    if (block == ScriptBlock::Aquifers) {
        WriteAquifers(file, layer);
    } else {
        WritePolyAquiferBlock(file, layer, selectedOnly);
    }
}

int AquiferContainer_c::CountAquifers(ReportLine line, bool selectedOnly) {
    if (line == ReportLine::GlobalAquifers) return NumInfAquifers();
    if (line != ReportLine::PolyAquifers) return 0;
    return selectedOnly ? NumSelectedPolyAquifers() : NumPolyAquifers();
}

// Drawing and selection.

void AquiferContainer_c::DrawPolyAquifers() {
    const int layer = aquiferCurrentLayer(m_host);
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        if (m_polyAquifers[i]->GetLayer() == layer) m_polyAquifers[i]->DrawWithStatusPen();
    }
}

void AquiferContainer_c::DrawSelectedPolyAquifers() {
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        if (m_polyAquifers[i]->IsSelected() != 0) m_polyAquifers[i]->DrawShape();
    }
}

void AquiferContainer_c::DeselectPolyAquifers() {
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        if (m_polyAquifers[i]->IsSelected() != 0) m_polyAquifers[i]->ToggleSelected();
    }
}

int AquiferContainer_c::DeletePolyAquiferHook(AEMObject_c* object) {
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        if (m_polyAquifers[i] == object) {
            DeletePolyAquifer(m_polyAquifers[i]);
            return 1;
        }
    }
    return 0;
}

// Selects the inhomogeneity when it is on the current layer and not selected yet.
void AquiferContainer_c::SelectPolyAquiferHook(AEMObject_c* object) {
    const int layer = aquiferCurrentLayer(m_host);
    for (int i = 0; i < m_polyAquifers.GetCount(); ++i) {
        PolyAquifer_c* aquifer = m_polyAquifers[i];
        if (aquifer != object || aquifer->GetLayer() != layer) continue;
        // The object itself: another inhomogeneity may lie at the same point.
        if (aquifer->IsSelected() == 0) {
            aquifer->ToggleSelected();
            aquifer->DrawStatus();
        }
        return;
    }
}

void AquiferContainer_c::ResetAquiferDialogs() {
    RecentreInhomogeneitySettingsDialog();
    PolyAquifer_c::RecentreDialog();
    InfAquifer_c::RecentreDialog();
}

// The global aquifer dialog pushes the layer system through the part.

bool InfAquifer_c::PutAquifers() {
    return m_part != nullptr && m_part->PutAquifers();
}

constexpr ScriptRow kAquiferScript[] = {
    {.block = ScriptBlock::Aquifers, .perLayer = true, .inSelected = true},
    {.block = ScriptBlock::PolyAquifers, .perLayer = true, .inSelected = true},
};

constexpr ReportRow kAquiferReport[] = {
    {.line = ReportLine::GlobalAquifers,
     .all = "Wrote %d global aquifers the file '%s'",
     .selected = "Wrote %d global aquifers the file '%s'"},
    {.line = ReportLine::PolyAquifers,
     .all = "Wrote %d poly-aquifers the file '%s'",
     .selected = "Wrote %d poly-aquifers the file '%s'"},
};

constinit const ContainerFamily kAquiferContainerFamily{
    .id = FamilyId::Aquifers,
    .markers = {kMarker<ENGNaqgetsync, ENGNaqsetsync>},
    .readBackWith = {FamilyId::Polygons},
    .alsoMarks = {FamilyId::Doublets},
    .script = kAquiferScript,
    .report = kAquiferReport,
    .check = kNoHook,
    .put = hook<&AquiferContainer_c::PutAquifersHook>,
    .pull = hook<&AquiferContainer_c::AquifersFromZYFON>,
    .collect = kNoHook,
    .draw = hook<&AquiferContainer_c::DrawPolyAquifers>,
    .drawSelected = hook<&AquiferContainer_c::DrawSelectedPolyAquifers>,
    .clearSelection = hook<&AquiferContainer_c::DeselectPolyAquifers>,
    .deleteSelected = hook<&AquiferContainer_c::DeleteSelectedPolyAquifers>,
    .holdsSelected = hook<&AquiferContainer_c::HoldsSelectedPolyAquifers>,
    .selectContents = kNoHook,
    .deleteElement = hook<&AquiferContainer_c::DeletePolyAquiferHook>,
    .selectElement = hook<&AquiferContainer_c::SelectPolyAquiferHook>,
    .write = hook<&AquiferContainer_c::WriteAquiferBlock>,
    .count = hook<&AquiferContainer_c::CountAquifers>,
    .snap = kNoHook,
    .resetDialogs = hook<&AquiferContainer_c::ResetAquiferDialogs>,
    .leftOut = hook<&AquiferContainer_c::LeftOutPolyAquifers>,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
