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

void bwreset() {
    QvBwRecord& b = QvBw;
    const BesselTable ai0 = b.ai0, ai1 = b.ai1, ak0 = b.ak0, ak1 = b.ak1, aw0 = b.aw0, aw1 = b.aw1;
    const std::int32_t mpow = b.mpow, npow = b.npow;
    const double rcut = b.rcut, cm = b.cm, cn = b.cn, c0 = b.c0, omegain = b.omegain;
    const Logical nok0 = b.nok0;
    const auto rk2 = b.rk2;
    const Complex c2pii = b.c2pii;
    freshRecordFrom(b);
    b.ai0 = ai0;
    b.ai1 = ai1;
    b.ak0 = ak0;
    b.ak1 = ak1;
    b.aw0 = aw0;
    b.aw1 = aw1;
    b.mpow = mpow;
    b.npow = npow;
    b.rcut = rcut;
    b.cm = cm;
    b.cn = cn;
    b.c0 = c0;
    b.omegain = omegain;
    b.nok0 = nok0;
    b.rk2 = rk2;
    b.c2pii = c2pii;
    b.rfar = 3.0;
    soreset();
}

float bwporosity(int, ComplexF) {
    return 0.0f;
}

}  // namespace zyfon
