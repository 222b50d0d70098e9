// The model container's doublets: the read-back that mirrors the engine's doublets in its order,
// the orphan check against the inhomogeneities, the push (none while the inhomogeneities
// generate their doublets), drawing, selection, deletion, snapping onto doublet ends and the
// "doublet" blocks.
#include <cstdio>
#include <new>
#include <vector>

#include "gui/elements/doublet/doublet_container.h"

#include "gui/aquifer/aquifer_container.h"
#include "gui/aquifer/aquifer_objects.h"
#include "gui/bridge/aquifer_routines.h"
#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/external.h"
#include "gui/bridge/model_routines.h"
#include "gui/elements/doublet/doublet_objects.h"
#include "gui/model/family_entry.h"
#include "gui/model/family_host.h"
#include "gui/model/left_out_pass.h"
#include "gui/model/model_values.h"
#include "gui/polygon/polygon_objects.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/misc.h"

namespace aem {

namespace {

// How near a doublet must lie to an inhomogeneity's boundary to belong to it, in world units.
constexpr double kDoubletBoundaryTolerance = 0.001;
// The orphan check's tolerance as a part of half the canvas window's diagonal.
constexpr double kOrphanToleranceFactor = 1e-5;

int doubletCurrentLayer(const FamilyHost& host) {
    const ModelValues* values = host.GetValues();
    return values != nullptr ? values->Layer() : 1;
}

// Whether the point lies within the tolerance of a node, else of a side, of the polygon; the
// point itself stays.
bool isOnPolygon(const PolygonBase_c& polygon, std::complex<double> point, double tolerance) {
    std::complex<double> probe = point;
    return polygon.SnapToNode(&probe, tolerance) || polygon.SnapToSide(&probe, tolerance);
}

}  // namespace

DoubletContainer_c::DoubletContainer_c(FamilyHost& host, AquiferContainer_c& aquifers)
    : m_host(host), m_aquifers(aquifers) {}

DoubletContainer_c::~DoubletContainer_c() = default;

Doublet_c* DoubletContainer_c::NewDoublet() {
    Doublet_c* doublet = m_doublets.AddNew(&m_host);
    doublet->SetPart(this);
    return doublet;
}

void DoubletContainer_c::DeleteDoublet(Doublet_c* doublet) {
    m_doublets.Delete(doublet);
}

void DoubletContainer_c::DoubletsFromZYFON() {
    if (!ENGNdbgetsync() && !ENGNaqgetsync()) return;
    const int n = ENGNdbcount();
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        Doublet_c* doublet = m_doublets[i];
        if (doublet->IsSelected() != 0) doublet->ToggleSelected();
        if (doublet->HasError()) doublet->ClearError();
    }
    for (int i = 0; i < n; ++i) {
        if (i >= m_doublets.GetCount()) NewDoublet();
        m_doublets[i]->ReadFromZYFON(i + 1);
    }
    for (int i = m_doublets.GetCount() - 1; i >= n; --i) DeleteDoublet(m_doublets[i]);
}

// While the inhomogeneities generate the doublets the engine owns them: its push hands over
// nothing and leaves nothing out.
void DoubletContainer_c::LeftOutDoublets(LeftOutPass& pass) {
    pass.List(m_doublets, [](const Doublet_c*) { return IsAutoDoublets(); });
}

bool DoubletContainer_c::PutDoublets() {
    ModelValues* values = m_host.GetValues();
    if (values == nullptr || values->DbChanged() == 0) return false;
    if (!IsAutoDoublets()) {
        ENGNsoreset();
        ENGNdbclear();
        // In list order: the engine numbers them as they come, and the read-back fills the list
        // in the engine's order.
        for (int i = 0; i < m_doublets.GetCount(); ++i) {
            if (m_host.IsInErrorSet(m_doublets[i]) == 0) m_doublets[i]->PutInZYFON();
        }
        ENGNdbcountlayers();
        int off = 0;
        ENGNdbsetsync(&off);
    }
    values->ClearChanged(kind::kDoublet);
    return true;
}

int DoubletContainer_c::CheckOrphanDoublets(int report) {
    if (IsAutoDoublets()) return 0;
    const double tolerance = kOrphanToleranceFactor * m_host.GetCanvas()->HalfDiagonal();
    int orphans = 0;
    for (int i = m_doublets.GetCount() - 1; i >= 0; --i) {
        Doublet_c* doublet = m_doublets[i];
        bool adopted = false;
        for (int a = 0; a < m_aquifers.NumPolyAquifers() && !adopted; ++a) {
            const PolyAquifer_c* aquifer = m_aquifers.GetPolyAquifer(a);
            const Polygon_c* polygon = aquifer->GetPolygon();
            if (polygon == nullptr || aquifer->GetLayer() != doublet->GetLayer()) continue;
            adopted = isOnPolygon(*polygon, doublet->GetStart(), tolerance) &&
                      isOnPolygon(*polygon, doublet->GetEnd(), tolerance);
        }
        if (adopted) {
            m_host.ReleaseFromCheck(doublet);
        } else {
            doublet->MarkError();
            ++orphans;
        }
    }
    if (orphans > 0 && report == 1) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "%d doublet elements are not on any aquifer polygons.\n\nOrphaned doublets "
                      "are shown in red.",
                      orphans);
        UserMessage(text, "Error");
    }
    return orphans;
}

// The inhomogeneity polygons of the layer that carry the segment on their boundary, else those
// it touches, decide; a segment that meets none is tested as it is.
int DoubletContainer_c::IsDoubletWithin(PolygonBase_c* polygon, const Segment_c& segment, int layer,
                                        bool partly) {
    bool met = false;
    for (const bool onBoundary : {true, false}) {
        for (int a = 0; a < m_aquifers.NumPolyAquifers(); ++a) {
            const PolyAquifer_c* aquifer = m_aquifers.GetPolyAquifer(a);
            Polygon_c* own = aquifer->GetPolygon();
            if (own == nullptr || aquifer->GetLayer() != layer) continue;
            const bool carries = onBoundary
                                     ? own->IsSegmentOnBoundary(segment, kDoubletBoundaryTolerance)
                                     : own->TouchesSegment(segment, kDoubletBoundaryTolerance);
            if (!carries) continue;
            const bool within =
                partly ? own->IsPartlyInside(polygon) != 0 && polygon->HoldsSegmentPartly(segment)
                       : own->IsInside(polygon) != 0;
            if (within) return 1;
            met = true;
        }
        if (met) return 0;
    }
    return (partly ? polygon->HoldsSegmentPartly(segment) : polygon->HoldsSegment(segment)) ? 1 : 0;
}

int DoubletContainer_c::IsDoubletInside(PolygonBase_c* polygon, const Segment_c& segment,
                                        int layer) {
    return IsDoubletWithin(polygon, segment, layer, false);
}

int DoubletContainer_c::IsDoubletPartlyInside(PolygonBase_c* polygon, const Segment_c& segment,
                                              int layer) {
    return IsDoubletWithin(polygon, segment, layer, true);
}

void DoubletContainer_c::DrawDoublets() {
    const int layer = doubletCurrentLayer(m_host);
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        if (m_doublets[i]->GetLayer() == layer) m_doublets[i]->DrawWithStatusPen();
    }
}

void DoubletContainer_c::DrawSelectedDoublets() {
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        if (m_doublets[i]->IsSelected() != 0) m_doublets[i]->DrawShape();
    }
}

void DoubletContainer_c::WriteDoublets(std::FILE* file, int layer, bool selectedOnly) {
    if (IsAutoDoublets()) return;
    std::vector<Doublet_c*> written;
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        Doublet_c* doublet = m_doublets[i];
        if (doublet->GetLayer() == layer && (!selectedOnly || doublet->IsSelected() != 0) &&
            !m_host.IsRefusedByEngine(doublet)) {
            written.push_back(doublet);
        }
    }
    if (written.empty()) return;
    std::fprintf(file, "doublet\n");
    std::fprintf(file, "  layer %d\n", layer);
    const Doublet_c* before = nullptr;
    for (Doublet_c* doublet : written) {
        doublet->WriteInput(file, before);
        before = doublet;
    }
    std::fprintf(file, "  return\n");
    m_host.NoteWritten(ReportLine::Doublets, static_cast<int>(written.size()));
}

int DoubletContainer_c::NumSelectedDoublets() const {
    int selected = 0;
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        selected += m_doublets.At(i)->IsSelected() != 0 ? 1 : 0;
    }
    return selected;
}

void DoubletContainer_c::DeselectDoublets() {
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        if (m_doublets[i]->IsSelected() != 0) m_doublets[i]->ToggleSelected();
    }
}

void DoubletContainer_c::DeleteSelectedDoublets() {
    for (int i = m_doublets.GetCount() - 1; i >= 0; --i) {
        if (m_doublets[i]->IsSelected() != 0) DeleteDoublet(m_doublets[i]);
    }
}

bool DoubletContainer_c::HoldsSelectedDoublets() {
    return m_doublets.AnySelected();
}

int DoubletContainer_c::SnapToDoubletEnds(std::complex<double>* point, double tolerance) {
    if (SnapDoubletEnds(SnapPass::SelectedElementEnds, point, tolerance) != 0) return 1;
    return SnapDoubletEnds(SnapPass::ElementEnds, point, tolerance);
}

// Every doublet of the current layer (the selected ones only in their pass) is tried with the
// point as the ones before left it.
int DoubletContainer_c::SnapDoubletEnds(SnapPass pass, std::complex<double>* point,
                                        double tolerance) {
    const int layer = doubletCurrentLayer(m_host);
    int caught = 0;
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        const Doublet_c* doublet = m_doublets[i];
        if (doublet->GetLayer() != layer) continue;
        if (pass == SnapPass::SelectedElementEnds && doublet->IsSelected() == 0) continue;
        caught |= doublet->SnapToEnd(point, tolerance);
    }
    return caught;
}

int DoubletContainer_c::DeleteDoubletHook(AEMObject_c* object) {
    for (int i = 0; i < m_doublets.GetCount(); ++i) {
        if (m_doublets[i] == object) {
            DeleteDoublet(m_doublets[i]);
            return 1;
        }
    }
    return 0;
}

void DoubletContainer_c::WriteDoubletBlock(std::FILE* file, ScriptBlock, int layer,
                                           bool selectedOnly) {
    // The engine's settings of the doublets, the zones' among them, before the first layer's: the
    // aquifer blocks that make the zones' doublets reset them.
    if (layer == 1) ENGNdbwritesettings();
    WriteDoublets(file, layer, selectedOnly);
}

int DoubletContainer_c::CountDoublets(ReportLine line, bool selectedOnly) {
    if (line != ReportLine::Doublets) return 0;
    return selectedOnly ? NumSelectedDoublets() : NumDoublets();
}

constexpr ScriptRow kDoubletScript[] = {
    {.block = ScriptBlock::Doublets, .perLayer = true, .inSelected = true},
};

constexpr ReportRow kDoubletReport[] = {
    {.line = ReportLine::Doublets,
     .all = "Wrote %d doublets the file '%s'",
     .selected = "Wrote %d doublets the file '%s'"},
};

constinit const ContainerFamily kDoubletContainerFamily{
    .id = FamilyId::Doublets,
    .markers = {kMarker<ENGNdbgetsync, ENGNdbsetsync>},
    .readBackWith = {FamilyId::Aquifers},
    .alsoMarks = {},
    .script = kDoubletScript,
    .report = kDoubletReport,
    .check = hook<&DoubletContainer_c::CheckOrphanDoublets>,
    .put = hook<&DoubletContainer_c::PutDoublets>,
    .pull = hook<&DoubletContainer_c::DoubletsFromZYFON>,
    .collect = kNoHook,
    .draw = hook<&DoubletContainer_c::DrawDoublets>,
    .drawSelected = hook<&DoubletContainer_c::DrawSelectedDoublets>,
    .clearSelection = hook<&DoubletContainer_c::DeselectDoublets>,
    .deleteSelected = hook<&DoubletContainer_c::DeleteSelectedDoublets>,
    .holdsSelected = hook<&DoubletContainer_c::HoldsSelectedDoublets>,
    .selectContents = kNoHook,
    .deleteElement = hook<&DoubletContainer_c::DeleteDoubletHook>,
    .selectElement = kNoHook,
    .write = hook<&DoubletContainer_c::WriteDoubletBlock>,
    .count = hook<&DoubletContainer_c::CountDoublets>,
    .snap = hook<&DoubletContainer_c::SnapDoubletEnds>,
    .resetDialogs = kNoHook,
    .leftOut = hook<&DoubletContainer_c::LeftOutDoublets>,
    .canAdd = kNoHook,
    .polygonNodes = kNoHook,
};

// A doublet inside a polygon, by the part's test of its segment.

int Doublet_c::IsInside(PolygonBase_c* polygon) {
    if (!m_segment || m_part == nullptr) return 0;
    return m_part->IsDoubletInside(polygon, *m_segment, m_layer);
}

int Doublet_c::IsPartlyInside(PolygonBase_c* polygon) {
    if (!m_segment || m_part == nullptr) return 0;
    return m_part->IsDoubletPartlyInside(polygon, *m_segment, m_layer);
}

}  // namespace aem
