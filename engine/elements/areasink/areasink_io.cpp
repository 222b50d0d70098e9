#include "engine/elements/areasink/areasink_io.h"

#include <array>
#include <cstdint>

#include "engine/command/records.h"
#include "engine/draw/layout_codes.h"
#include "engine/elements/areasink/areasink_exchange.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/model/aquifer.h"

namespace zyfon {

void arlayoutio(int mode, int unit, int& error, int layer) {
    if (layer < 1 || layer > QvArRecord::kLayers) return;
    static constexpr std::array<std::size_t, 5> kArOutline = {0, 1, 2, 3, 0};
    arfordrawn(layer, aqnboundaries(), [&](int i, int) {
        auto& z = QvAr.arz[i];
        for (std::size_t n = 0; n < kArOutline.size(); ++n) {
            std::int32_t code = n == 0 ? kLayoutMove : kLayoutDraw;
            iotransfer4(&code, 1, unit, mode, error);
            iotransfer8(&z[kArOutline[n]], 1, unit, mode, error);
        }
    });
}

}  // namespace zyfon
