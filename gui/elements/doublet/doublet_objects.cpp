#include "gui/elements/doublet/doublet_objects.h"
#include "gui/model/family_host.h"

#include <new>

#include "gui/bridge/doublet_routines.h"
#include "gui/bridge/external.h"
#include "gui/model/engine_answer.h"
#include "gui/model/error_set.h"
#include "gui/model/line_kind.h"
#include "gui/widgets/canvas.h"

namespace aem {

namespace {
// The view's defaults of a new doublet: the order and the control points per order.
constexpr int kDoubletDefaultOrder = 6;
constexpr double kDoubletDefaultOverspecification = 4.0;
}  // namespace

Doublet_c::Doublet_c()
    : m_order(kDoubletDefaultOrder),
      m_overspecification(static_cast<int>(kDoubletDefaultOverspecification)) {}

Doublet_c::~Doublet_c() {
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) {
        m_host->RemoveFromErrorSet(this);
    }
    m_segment.reset();
    SetChanged();
    LeaveRegion();
}

void Doublet_c::WriteInput(std::FILE* file) {
    WriteInput(file, nullptr);
}

// The DOUBLET menu keeps its order, overspecification and control points consistent after
// each of them, from the last control points given, with a message whenever it corrects them;
// before control points were first given it refuses an order or overspecification that would
// make more than a doublet holds. From overspecification 1 the order and the overspecification
// always fit, and the control points given last leave the three as the doublet has them, from
// any state of the menu; a doublet like the one before needs no line, and one unlike it cannot
// be had without the menu's corrections.
void Doublet_c::WriteInput(std::FILE* file, const Doublet_c* before) {
    if (before == nullptr) WriteLine(file, lines::kDoubletOverspecification, {1.0});
    if (before == nullptr || before->m_order != m_order ||
        before->m_overspecification != m_overspecification) {
        WriteLine(file, lines::kDoubletOrder, {static_cast<double>(m_order)});
        WriteLine(file, lines::kDoubletOverspecification,
                  {static_cast<double>(m_overspecification)});
        WriteLine(file, lines::kDoubletControlPoints,
                  {static_cast<double>(m_order * m_overspecification)});
    }
    std::fprintf(file, "  element\n");
    const std::complex<double> start = GetStart();
    const std::complex<double> end = GetEnd();
    WriteLine(file, lines::kDoubletEnd, {start.real(), start.imag()});
    WriteLine(file, lines::kDoubletEnd, {end.real(), end.imag()});
}

void Doublet_c::DrawShape() {
    if (m_segment) m_segment->Draw(DrawCanvas());
}

void Doublet_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void Doublet_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

void Doublet_c::DrawWithStatusPen() {
    int colour = 0;
    if (IsSelected() != 0) {
        colour = pen::kSelected;
    } else if (HasError()) {
        colour = pen::kError;
    }
    DrawCanvas().SetPenColor(colour);
    DrawShape();
}

void Doublet_c::PutInZYFON() {
    int layer = m_layer;
    std::complex<double> start = GetStart();
    std::complex<double> end = GetEnd();
    int order = m_order;
    int overspecification = m_overspecification;
    const EngineAnswer answer(m_host);
    answer.Take(this, ENGNdbput(&layer, &start, &end, &order, &overspecification));
    m_modified = 0;
}

int Doublet_c::IsNear(std::complex<double> z, double tolerance) {
    double distance = 0.0;
    return m_segment && m_segment->IsNear(z, &distance, tolerance) ? 1 : 0;
}

void Doublet_c::ReadFromZYFON(int i) {
    std::complex<double> start;
    std::complex<double> end;
    ENGNdbsend(&i, &m_layer, &start, &end, &m_order, &m_overspecification);
    if (!m_segment) {
        m_segment.reset(new (std::nothrow) Segment_c());
        if (!m_segment) eDumpModelAndStop("No memory available to complete action.");
    }
    m_segment->SetStart(start);
    m_segment->SetEnd(end);
    m_modified = 0;
    UpdateRegion();
}

std::complex<double> Doublet_c::GetStart() const {
    return m_segment ? m_segment->GetStart() : std::complex<double>{};
}

std::complex<double> Doublet_c::GetEnd() const {
    return m_segment ? m_segment->GetEnd() : std::complex<double>{};
}

int Doublet_c::SnapToEnd(std::complex<double>* z, double tolerance) const {
    return m_segment && m_segment->SnapToEnd(z, tolerance) ? 1 : 0;
}

}  // namespace aem
