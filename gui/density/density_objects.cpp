/*
 * Moves a density point between the front end and the engine, draws it and writes its script line.
 * ReadFromZYFON fills the members from the engine and PutInZYFON sends them back, and both leave
 * the point unmodified. The drawing methods all end in DrawShape and differ in whether they choose
 * a pen and open an object draw.
 */
#include "gui/density/density_objects.h"
#include "gui/model/family_host.h"

#include "gui/bridge/density_routines.h"
#include "gui/model/engine_answer.h"
#include "gui/model/error_set.h"
#include "gui/model/line_kind.h"
#include "gui/widgets/canvas.h"
#include "gui/widgets/draw_primitives.h"

namespace aem {

namespace {
constexpr int kDensityMarkerPixels = 7;
}  // namespace

Density_c::~Density_c() {
    // The host may be null. When there is one, the error set must drop its pointer to this point
    // before the object is gone.
    SetChanged();
    LeaveRegion();
    if (m_host != nullptr && m_host->IsInErrorSet(this) != 0) {
        m_host->RemoveFromErrorSet(this);
    }
}

void Density_c::WriteInput(std::FILE* file) {
    // Elevation precedes density here, the reverse of their order in the ENGNvqaddpoint call.
    WriteLine(file, lines::kDensityPoint,
              {m_position.real(), m_position.imag(), m_elevation, m_density});
}

void Density_c::DrawShape() {
    DrawPlusMarker(DrawCanvas(), m_position, kDensityMarkerPixels);
}

void Density_c::Draw() {
    DrawCanvas().BeginObjectDraw();
    DrawShape();
    DrawCanvas().EndObjectDraw();
}

void Density_c::DrawStatus() {
    DrawCanvas().BeginObjectDraw();
    DrawWithStatusPen();
    DrawCanvas().EndObjectDraw();
}

void Density_c::DrawWithStatusPen() {
    // Selection is tested first, so a selected point with an error shows the selection colour.
    if (IsSelected() != 0) {
        DrawCanvas().SetPenColor(pen::kSelected);
    } else if (HasError()) {
        DrawCanvas().SetPenColor(pen::kError);
    } else {
        DrawCanvas().SetPenColor(DrawCanvas().GetForegroundColor());
    }
    DrawShape();
}

void Density_c::PutInZYFON() {
    // The bridge takes pointers to non-const values; passing locals keeps the call from writing
    // into the members.
    int layer = m_layer;
    std::complex<double> position = m_position;
    double density = m_density;
    double elevation = m_elevation;
    int flag = m_flag;
    const EngineAnswer answer(m_host);
    answer.Take(this, ENGNvqaddpoint(&layer, &position, &density, &elevation, &flag));
    m_modified = 0;
}

void Density_c::ReadFromZYFON(int i) {
    ENGNvqgetpoint(&i, &m_layer, &m_position, &m_density, &m_elevation, &m_flag);
    m_positionSet = 1;
    m_modified = 0;
    // Comes after the read because the region has to follow the new position.
    UpdateRegion();
}

}  // namespace aem
