#include "engine/elements/besselwell/besselwell_exchange.h"

#include <cstddef>

#include "engine/base/fresh_record.h"
#include "engine/draw/pens.h"
#include "engine/elements/besselwell/besselwell_record.h"
#include "engine/solver/solver_state.h"

namespace zyfon {

void bwdraw(int layer) {
    const QvBwRecord& b = QvBw;
    if (layer < 1 || layer > kBesselLayers) return;
    for (std::size_t e = 0; e < static_cast<std::size_t>(b.nbw); ++e) {
        if (!isTrue(b.bwinlayer[e][static_cast<std::size_t>(layer - 1)])) continue;
        dwplot(ComplexF(b.node[e][0]), kPenMove);
        for (int k = 1; k <= b.nside[e] + 1; ++k) {
            dwplot(ComplexF(b.node[e][static_cast<std::size_t>(k - 1)]), kPenLine);
        }
        if (isTrue(b.drawcircle)) {
            dwcircle(ComplexF(b.zbw[e]), static_cast<float>(b.rcut / b.omega[e]));
        }
    }
}

// A fresh record; the settings of the cut-off (powers and argument), the last 1/lambda given and
// the check's switch stay. What the coefficient set-up derives from them is made again before
// elements use it.
void bwreset() {
    QvBwRecord& b = QvBw;
    const std::int32_t mpow = b.mpow, npow = b.npow;
    const double rcut = b.rcut, omegain = b.omegain;
    const Logical nok0 = b.nok0;
    freshRecordFrom(b);
    b.mpow = mpow;
    b.npow = npow;
    b.rcut = rcut;
    b.omegain = omegain;
    b.nok0 = nok0;
    soreset();
}

float bwporosity(int, ComplexF) {
    return 0.0f;
}

}  // namespace zyfon
