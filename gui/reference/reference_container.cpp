// The model container's reference points: one per layer in use, pulled from the engine, pushed
// back when one changed, drawn on their layer and written into model scripts.
#include "gui/reference/reference_container.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"

#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/reference_routines.h"
#include "gui/model/model_values.h"
#include "gui/reference/reference_objects.h"
#include "gui/widgets/misc.h"

namespace aem {

ReferenceContainer_c::ReferenceContainer_c(FamilyHost& host) : m_host(host) {}

ReferenceContainer_c::~ReferenceContainer_c() = default;

ReferencePoint* ReferenceContainer_c::NewReferencePoint() {
    return m_referencePoints.AddNew(&m_host);
}

int ReferenceContainer_c::RemoveReferencePoint(ReferencePoint* point) {
    m_referencePoints.Release(point).release();
    return m_referencePoints.GetCount();
}

void ReferenceContainer_c::DeleteReferencePoint(ReferencePoint* point) {
    m_referencePoints.Delete(point);
}

ReferencePoint* ReferenceContainer_c::GetReferencePointOfLayer(int layer) const {
    for (int i = 0; i < m_referencePoints.GetCount(); ++i) {
        if (m_referencePoints.At(i)->GetLayer() == layer) return m_referencePoints.At(i);
    }
    return nullptr;
}

bool ReferenceContainer_c::HasReferencePointOnLayer(int layer) const {
    return GetReferencePointOfLayer(layer) != nullptr;
}

void ReferenceContainer_c::ReferencePointsFromZYFON() {
    if (!ENGNrfgetsync()) return;
    const int layers = ENGNaqnlayers();
    for (int k = 1; k <= layers; ++k) {
        if (m_referencePoints.GetCount() < k) NewReferencePoint();
        ReferencePoint* point = m_referencePoints[k - 1];
        // A point the engine refused stays as the user left it until it is mended, unless the
        // engine has a point of the layer again (typed in the console), which replaces it.
        if (m_host.IsRefusedByEngine(point)) {
            int layer = k;
            if (!ENGNLfRfSet(&layer)) continue;
            m_host.RemoveFromErrorSet(point);
        }
        point->FromZYFON(k);
    }
    while (m_referencePoints.GetCount() > layers) {
        m_referencePoints.RemoveAt(m_referencePoints.GetCount() - 1);
    }
}

bool ReferenceContainer_c::PutReferencePoints() {
    if (m_host.GetValues() == nullptr || m_host.GetValues()->RpChanged() == 0) return false;
    // A point in the error set (its dialog open, or held by the tool) keeps its edit for the push
    // after it leaves the set.
    for (int i = m_referencePoints.GetCount() - 1; i >= 0; --i) {
        if (m_host.IsInErrorSet(m_referencePoints[i]) == 0) m_referencePoints[i]->PutInZYFON();
    }
    int off = 0;
    ENGNrfsetsync(&off);
    m_host.GetValues()->ClearChanged(kind::kReference);
    return true;
}

int ReferenceContainer_c::DrawReferencePoints() {
    const int layer = m_host.GetValues()->Layer();
    for (int i = 0; i < m_referencePoints.GetCount(); ++i) {
        if (m_referencePoints[i]->GetLayer() == layer) m_referencePoints[i]->DrawWithStatusPen();
    }
    return m_referencePoints.GetCount();
}

// Only points that are set are written: the pull keeps a point for every layer in use, and the
// block of an unset one would set the layer's point at (0, 0) with head 0 when the script is read.
void ReferenceContainer_c::WriteReferencePoints(std::FILE* file, int layer) {
    for (int i = 0; i < m_referencePoints.GetCount(); ++i) {
        ReferencePoint* point = m_referencePoints[i];
        if (point->GetLayer() == layer && point->IsInitialized() != 0 &&
            !m_host.IsRefusedByEngine(point)) {
            point->WriteInput(file);
            m_host.NoteWritten(ReportLine::ReferencePoints);
        }
    }
}

int ReferenceContainer_c::DeleteReferencePointHook(AEMObject_c* object) {
    for (int i = 0; i < m_referencePoints.GetCount(); ++i) {
        if (m_referencePoints[i] == object) {
            DeleteReferencePoint(m_referencePoints[i]);
            return 1;
        }
    }
    return 0;
}

void ReferenceContainer_c::WriteReferencePointBlock(std::FILE* file, ScriptBlock, int layer, bool) {
    WriteReferencePoints(file, layer);
}

int ReferenceContainer_c::CountReferencePoints(ReportLine line, bool) {
    if (line != ReportLine::ReferencePoints) return 0;
    int written = 0;
    for (int i = 0; i < m_referencePoints.GetCount(); ++i) {
        written += m_referencePoints[i]->IsInitialized() != 0 ? 1 : 0;
    }
    return written;
}

void ReferenceContainer_c::ResetReferencePointDialog() {
    ReferencePoint::RecentreDialog();
}

constexpr ScriptRow kReferenceScript[] = {
    {.block = ScriptBlock::ReferencePoints, .perLayer = true, .inSelected = true},
};

constexpr ReportRow kReferenceReport[] = {
    {.line = ReportLine::ReferencePoints,
     .all = "Wrote %d reference points the file '%s'",
     .selected = "Wrote %d reference points to the file '%s'"},
};

constinit const ContainerFamily kReferenceContainerFamily{
    .id = FamilyId::ReferencePoints,
    .markers = {kMarker<ENGNrfgetsync, ENGNrfsetsync>},
    .readBackWith = {},
    .alsoMarks = {},
    .script = kReferenceScript,
    .report = kReferenceReport,
    .check = kNoHook,
    .put = hook<&ReferenceContainer_c::PutReferencePoints>,
    .pull = hook<&ReferenceContainer_c::ReferencePointsFromZYFON>,
    .collect = kNoHook,
    .draw = hook<&ReferenceContainer_c::DrawReferencePointsHook>,
    .drawSelected = kNoHook,
    .clearSelection = kNoHook,
    .deleteSelected = kNoHook,
    .holdsSelected = kNoHook,
    .selectContents = kNoHook,
    .deleteElement = hook<&ReferenceContainer_c::DeleteReferencePointHook>,
    .selectElement = kNoHook,
    .write = hook<&ReferenceContainer_c::WriteReferencePointBlock>,
    .count = hook<&ReferenceContainer_c::CountReferencePoints>,
    .snap = kNoHook,
    .resetDialogs = hook<&ReferenceContainer_c::ResetReferencePointDialog>,
    .leftOut = kNoHook,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

}  // namespace aem
