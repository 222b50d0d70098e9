#include <array>
#include <string>
#include <string_view>

#include "engine/command/unitio.h"
#include "engine/model/aquifer.h"
#include "engine/model/measured_heads.h"
#include "engine/model/polygon_store.h"

namespace zyfon {
namespace {

// Titles of the point records, by kind; the measured-head points have their own.
constexpr std::array<std::string_view, kAquiferPointKinds + 1> kTitles{
    "", "aquifer point, hydr.cond.", "aquifer point, thickness ", "aquifer point, base      ",
    "aquifer point, porosity  "};
constexpr std::string_view kMeasuredHeadTitle = "measured head point      ";

bool storedPolygon(int polygon) {
    return polygon >= 1 && polygon <= bnnpolygons();
}

}  // namespace

void aqlayout(int layer, int unit) {
    if (layer < 1 || layer > kMaxLayers) return;
    const LayoutWriter write = [unit](std::string_view line) { unitio::writeLine(unit, line); };
    auto point = [&](std::string_view title, Complex at) {
        write("\"" + std::string(title) + "\" \"\" 1");
        write(bnlayoutpoint(at));
    };
    const auto l = static_cast<std::size_t>(layer);
    for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
        int previous = 0;
        for (int i : QvAq.kindList[static_cast<std::size_t>(kind)][l]) {
            const AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
            if (p.entry != previous) {
                previous = p.entry;
                const int polygon = aqpointpolygon(i);
                if (storedPolygon(polygon)) bnlayoutrecord(polygon, write);
            }
            point(kTitles[static_cast<std::size_t>(kind)], p.location);
        }
    }
    int previousSet = 0;
    for (int j : QvAqMh.layerList[l]) {
        const MeasuredHead& p = QvAqMh.points[static_cast<std::size_t>(j)];
        if (p.set != previousSet) {
            previousSet = p.set;
            const int polygon = QvAqMh.sets[static_cast<std::size_t>(p.set)].polygon;
            if (storedPolygon(polygon)) bnlayoutrecord(polygon, write);
        }
        point(kMeasuredHeadTitle, p.location);
    }
}

}  // namespace zyfon
