#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/command/unitio.h"
#include "engine/draw/pens.h"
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

// The layer's points as the plot and the layout file show them: each kind's aquifer points in
// order, then the measured-head points. `outline` receives the polygon of a point's entry (or
// set) whenever that differs from the previous point's of the same walk, before the point;
// `point` receives the point's title and location.
void walkPoints(int layer, const std::function<void(int polygon)>& outline,
                const std::function<void(std::string_view title, Complex at)>& point) {
    if (!validLayer(layer)) return;
    auto polygonOf = [&](int polygon) {
        if (storedPolygon(polygon)) outline(polygon);
    };
    const auto l = static_cast<std::size_t>(layer);
    for (int kind = 1; kind <= kAquiferPointKinds; ++kind) {
        int previous = 0;
        for (int i : QvAq.kindList[static_cast<std::size_t>(kind)][l]) {
            const AquiferPoint& p = QvAq.points[static_cast<std::size_t>(i)];
            if (p.entry != previous) {
                previous = p.entry;
                polygonOf(aqpointpolygon(i));
            }
            point(kTitles[static_cast<std::size_t>(kind)], p.location);
        }
    }
    int previousSet = 0;
    for (int j : QvAqMh.layerList[l]) {
        const MeasuredHead& p = QvAqMh.points[static_cast<std::size_t>(j)];
        if (p.set != previousSet) {
            previousSet = p.set;
            polygonOf(QvAqMh.sets[static_cast<std::size_t>(p.set)].polygon);
        }
        point(kMeasuredHeadTitle, p.location);
    }
}

}  // namespace

void aqdraw(int layer) {
    dwmarkertype(kMarkerQ);
    walkPoints(
        layer, [](int polygon) { bndrawpoly(polygon, dwplot); },
        [](std::string_view, Complex at) { dwplot(ComplexF(at), kPenMarker); });
}

void aqlayout(int layer, int unit) {
    const LayoutWriter write = [unit](std::string_view line) { unitio::writeLine(unit, line); };
    walkPoints(
        layer, [&](int polygon) { bnlayoutrecord(polygon, write); },
        [&](std::string_view title, Complex at) {
            write("\"" + std::string(title) + "\" \"\" 1");
            write(bnlayoutpoint(at));
        });
}

}  // namespace zyfon
