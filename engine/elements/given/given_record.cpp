#include "engine/elements/given/given_record.h"

#include "engine/base/fresh_record.h"
#include "engine/model/mainstate.h"

namespace zyfon {

QvGvRecord QvGv;

void gvreset() {
    // A new record; the pond centres and radii keep their values.
    const QvGvRecord::PerPond<ComplexF> centres = QvGv.pondcentre;
    const QvGvRecord::PerPond<float> radii = QvGv.pondradius;
    freshRecord(QvGv);
    QvGv.pondcentre = centres;
    QvGv.pondradius = radii;
    mnmodeledited();
}

}  // namespace zyfon
