// The model container's density points: the read-back that mirrors the engine's points in its
// order (layer 1 first), the push, drawing, selection, deletion and the "vdens" blocks. The
// engine's own density settings go into the script with the first layer's aquifers.
#include <cstdio>
#include <new>
#include <vector>

#include "gui/density/density_container.h"

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/density_routines.h"
#include "gui/bridge/external.h"
#include "gui/density/density_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"

namespace aem {

namespace {

int densityCurrentLayer(const FamilyHost& host) {
    const ModelValues* values = host.GetValues();
    return values != nullptr ? values->Layer() : 1;
}

}  // namespace

DensityContainer_c::DensityContainer_c(FamilyHost& host) : m_host(host) {}

DensityContainer_c::~DensityContainer_c() = default;

Density_c* DensityContainer_c::NewDensityPoint() {
    return m_densityPoints.AddNew(&m_host);
}

void DensityContainer_c::DeleteDensityPoint(Density_c* point) {
    m_densityPoints.Delete(point);
}

void DensityContainer_c::DensityPointsFromZYFON() {
    if (!ENGNvqgetsync()) return;
    // The points a MANU or CMAN put out of their layer stay in the engine's arrays, and in its
    // point count, but in no layer.
    const int n = ENGNvqnlisted();
    DeselectDensityPoints();
    for (int i = 0; i < n; ++i) {
        if (i >= m_densityPoints.GetCount()) NewDensityPoint();
        m_densityPoints[i]->ReadFromZYFON(i + 1);
    }
    for (int i = m_densityPoints.GetCount() - 1; i >= n; --i) {
        DeleteDensityPoint(m_densityPoints[i]);
    }
}

void DensityContainer_c::LeftOutDensityPoints(LeftOutPass& pass) {
    pass.List(m_densityPoints);
}

bool DensityContainer_c::PutDensityPoints() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->VqChanged() == 0) return false;
    // The engine's clear forgets each layer's scale, delta and reference density, which the
    // points do not carry: they are kept across it.
    const int layers = ENGNaqmaxlayers();
    std::vector<DensityLayerSettings> settings;
    for (int layer = 1; layer <= layers; ++layer) {
        settings.push_back(ENGNvqgetlayersettings(&layer));
    }
    ENGNvqclear();
    for (int layer = 1; layer <= layers; ++layer) {
        ENGNvqputlayersettings(&layer, &settings[static_cast<std::size_t>(layer - 1)]);
    }
    // In list order, as the read-back fills the list in the engine's order.
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        if (m_host.IsInErrorSet(m_densityPoints[i]) == 0) m_densityPoints[i]->PutInZYFON();
    }
    ENGNmnvardenswork();
    int off = 0;
    ENGNvqsetsync(&off);
    values->ClearChanged(kind::kDensity);
    return true;
}

void DensityContainer_c::DrawDensityPoints() {
    const int layer = densityCurrentLayer(m_host);
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        if (m_densityPoints[i]->GetLayer() == layer) m_densityPoints[i]->DrawWithStatusPen();
    }
}

void DensityContainer_c::DrawSelectedDensityPoints() {
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        if (m_densityPoints[i]->IsSelected() != 0) m_densityPoints[i]->DrawShape();
    }
}

int DensityContainer_c::HasDensityPoints() const {
    const ModelValues* values = m_host.GetValues();
    const int layers = values != nullptr ? values->INumOfLayers() : 0;
    for (int layer = 1; layer <= layers; ++layer) {
        if (HasDensityPointsOnLayer(layer) != 0) return 1;
    }
    return 0;
}

int DensityContainer_c::HasDensityPointsOnLayer(int layer) const {
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        if (m_densityPoints.At(i)->GetLayer() == layer) return 1;
    }
    return 0;
}

// The engine writes its lines through the model-line callback into the script being written.
void DensityContainer_c::WriteDensitySettings() {
    if (HasDensityPoints() != 0) ENGNvqwritescript();
}

void DensityContainer_c::WriteDensityPoints(std::FILE* file, int layer, bool selectedOnly) {
    // The engine's density settings give a hand-given layer its point; read as a data point it
    // would be fitted in place of the representation given.
    if (ENGNvqmanual(&layer)) return;
    std::vector<Density_c*> written;
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        Density_c* point = m_densityPoints[i];
        if (point->GetLayer() == layer && (!selectedOnly || point->IsSelected() != 0) &&
            !m_host.IsRefusedByEngine(point)) {
            written.push_back(point);
        }
    }
    if (written.empty()) return;
    std::fprintf(file, "vdens\n");
    std::fprintf(file, "  layer %d\n", layer);
    std::fprintf(file, "  input\n");
    for (Density_c* point : written) point->WriteInput(file);
    std::fprintf(file, "  return\n");
    m_host.NoteWritten(ReportLine::DensityPoints, static_cast<int>(written.size()));
}

int DensityContainer_c::NumSelectedDensityPoints() const {
    int selected = 0;
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        selected += m_densityPoints.At(i)->IsSelected() != 0 ? 1 : 0;
    }
    return selected;
}

void DensityContainer_c::DeselectDensityPoints() {
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        if (m_densityPoints[i]->IsSelected() != 0) m_densityPoints[i]->ToggleSelected();
    }
}

void DensityContainer_c::DeleteSelectedDensityPoints() {
    for (int i = m_densityPoints.GetCount() - 1; i >= 0; --i) {
        if (m_densityPoints[i]->IsSelected() != 0) DeleteDensityPoint(m_densityPoints[i]);
    }
}

bool DensityContainer_c::HoldsSelectedDensityPoints() {
    return m_densityPoints.AnySelected();
}

int DensityContainer_c::DeleteDensityHook(AEMObject_c* object) {
    for (int i = 0; i < m_densityPoints.GetCount(); ++i) {
        if (m_densityPoints[i] == object) {
            DeleteDensityPoint(m_densityPoints[i]);
            return 1;
        }
    }
    return 0;
}

void DensityContainer_c::WriteDensityBlock(std::FILE* file, ScriptBlock, int layer,
                                           bool selectedOnly) {
    WriteDensityPoints(file, layer, selectedOnly);
}

int DensityContainer_c::CountDensityPoints(ReportLine line, bool selectedOnly) {
    if (line != ReportLine::DensityPoints) return 0;
    return selectedOnly ? NumSelectedDensityPoints() : NumDensityPoints();
}

constexpr ScriptRow kDensityScript[] = {
    {.block = ScriptBlock::DensityPoints, .perLayer = true, .inSelected = true},
};

constexpr ReportRow kDensityReport[] = {
    {.line = ReportLine::DensityPoints,
     .all = "Wrote %d density points the file '%s'",
     .selected = "Wrote %d density points the file '%s'"},
};

constinit const ContainerFamily kDensityContainerFamily{
    .id = FamilyId::Density,
    .markers = {kMarker<ENGNvqgetsync, ENGNvqsetsync>},
    .readBackWith = {},
    .alsoMarks = {},
    .script = kDensityScript,
    .report = kDensityReport,
    .check = kNoHook,
    .put = hook<&DensityContainer_c::PutDensityPoints>,
    .pull = hook<&DensityContainer_c::DensityPointsFromZYFON>,
    .collect = kNoHook,
    .draw = hook<&DensityContainer_c::DrawDensityPoints>,
    .drawSelected = hook<&DensityContainer_c::DrawSelectedDensityPoints>,
    .clearSelection = hook<&DensityContainer_c::DeselectDensityPoints>,
    .deleteSelected = hook<&DensityContainer_c::DeleteSelectedDensityPoints>,
    .holdsSelected = hook<&DensityContainer_c::HoldsSelectedDensityPoints>,
    .selectContents = kNoHook,
    .deleteElement = hook<&DensityContainer_c::DeleteDensityHook>,
    .selectElement = kNoHook,
    .write = hook<&DensityContainer_c::WriteDensityBlock>,
    .count = hook<&DensityContainer_c::CountDensityPoints>,
    .snap = kNoHook,
    .resetDialogs = kNoHook,
    .leftOut = hook<&DensityContainer_c::LeftOutDensityPoints>,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
