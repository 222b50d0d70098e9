// The area sinks' side of the variable-strength area elements: an element whose polygon is keyed
// "AREL" is the one element of an area sink (AREL), kept by the engine's area-sink module. Its
// class is the varel kind's (elements/varel/varel_objects.h); here are what only an AREL does:
// the test of the key, the read-back of the engine's area sinks with a new "AREL" polygon from
// their corners, and the corners written in the model script.
#include <complex>
#include <cstdio>

#include "gui/bridge/areasink_routines.h"
#include "gui/bridge/gui.h"
#include "gui/elements/varel/varel_objects.h"
#include "gui/model/family_host.h"
#include "gui/model/line_kind.h"
#include "gui/polygon/polygon_container.h"
#include "gui/polygon/polygon_objects.h"

namespace aem {

bool QV_c::IsAREL() const {
    return m_polygon != nullptr && m_polygon->IsAREL();
}

void QV_c::ReadArel(int type, int n, VarelValues* values) {
    int top = 0;
    int bed = 0;
    std::complex<double> corners[4];
    int label[kLabelLength];
    int labelLength = 0;
    ENGNarsend(&type, &m_layer, &top, &bed, &n, &m_position, &corners[0], &corners[1], &corners[2],
               &corners[3], &values->porosity, &values->thickness, &values->resistance,
               &values->resistance2, &values->sepHead, &values->head, &values->head2,
               &values->strength, label, &labelLength);
    m_positionSet = 1;
    m_topOrBoundary = GetKind() == kinds::kQvLeaky.kind ? bed : top;
    PutPolygon(gui().familyHost->Polygons().NewPolygon(corners, 4, "AREL"));
    SetLabelFromZYFON(label, labelLength);
    UpdateRegion();
    m_modified = 1;
}

// The engine keeps an area sink's corners and values in single precision.
void QV_c::WriteCorners(std::FILE* file) const {
    std::complex<double> corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = m_polygon->GetNode(i);
    ENGNarcorners(corners);
    for (const std::complex<double>& z : corners) {
        WriteLine(file, lines::kArelCorner, {z.real(), z.imag()});
    }
}

void QVRes_c::ReadArelFromZYFON(int n) {
    VarelValues v;
    ReadArel(kinds::kQvRes.zyfonType, n, &v);
    m_thickness = v.thickness;
    m_resistance = v.resistance;
    m_head = v.head;
    m_useAquitardData = 0;
}

void QVLeaky_c::ReadArelFromZYFON(int n) {
    VarelValues v;
    ReadArel(kinds::kQvLeaky.zyfonType, n, &v);
    m_porosity = v.porosity;
    m_resistance = v.resistance;
    m_useAquitardData = 0;
    m_layer = m_topOrBoundary;
}

void QVGiven_c::ReadArelFromZYFON(int n) {
    VarelValues v;
    ReadArel(kinds::kQvGiven.zyfonType, n, &v);
    m_strength = v.strength;
}

void QVMRes_c::ReadArelFromZYFON(int n) {
    VarelValues v;
    ReadArel(kinds::kQvMRes.zyfonType, n, &v);
    m_thickness = v.thickness;
    m_resistance1 = v.resistance;
    m_resistance2 = v.resistance2;
    m_separatingHead = v.sepHead;
    m_head1 = v.head;
    m_head2 = v.head2;
}

}  // namespace aem
