/*
 * Searches each layer for walls that cross a side of an aquifer zone between the polygon's nodes,
 * and gives at most one warning for all of them. Zone outlines are turned into closed walls and
 * put behind the real walls in one list, so that sowallcontacts finds the crossings and the
 * position in the list tells wall from zone.
 */
#include "engine/solver/zone_walls.h"

#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/warnings.h"
#include "engine/model/aquifer.h"
#include "engine/model/inhomogeneity.h"
#include "engine/model/polygon_store.h"
#include "engine/solver/coincide.h"
#include "engine/solver/wall_rings.h"

namespace zyfon {

void soadvisezonesides(std::span<const Wall> walls) {
    const double distance = socoindistance();
    std::vector<std::string> lines;
    int others = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        // The layer's walls, then the outlines of its zones as closed walls.
        std::vector<Wall> lineup = sowallsoflayer(walls, layer);
        // Positions below zonesFrom are walls, the others zones: with two walls and three zones it
        // is 2, and a contact between 0 and 3 is a wall against a zone.
        const std::size_t zonesFrom = lineup.size();
        if (zonesFrom == 0) continue;
        std::vector<int> polygons;
        for (int e = 1; e <= QvAq.entryCount; ++e) {
            const AquiferEntry& entry = QvAq.entries[static_cast<std::size_t>(e)];
            if (entry.layer != layer || entry.polygon < 1 || entry.polygon > bnnpolygons()) {
                continue;
            }
            std::vector<Complex> outline = bnnodes(entry.polygon);
            if (outline.size() < 3) continue;
            outline.push_back(outline.front());
            lineup.push_back({.name = aqpolygonname(entry.polygon),
                              .layer = layer,
                              .points = std::move(outline),
                              .fuzz = 0.0,
                              .leaky = false,
                              .closed = true});
        }
        for (const WallContact& c : sowallcontacts(lineup, distance)) {
            // Since first <= second, a mixed pair has its wall first; pairs of two walls or two
            // zones drop out here. A place that holds a node of the polygon needs no advice.
            if (c.first >= zonesFrom || c.second < zonesFrom || c.kind != WallContactKind::kCross ||
                c.secondPoint) {
                continue;
            }
            if (!lines.empty()) {
                ++others;
                continue;
            }
            lines = {std::string(warningtext(Warning::kWallAcrossZoneSide).start),
                     "   " + lineup[c.first].name,
                     "   CROSSES A SIDE OF POLYGON " + lineup[c.second].name,
                     "   AT" + format::e13(c.at.real()) + format::e13(c.at.imag()) + " IN LAYER" +
                         format::integer(layer, 2)};
        }
    }
    if (lines.empty()) return;
    // Extends the line that gives the point, so it must come before the closing lines are added.
    if (others > 0) lines.back() += "; AND AT" + format::integer(others, 4) + " MORE PLACES";
    lines.push_back("   THE ZONE'S JUMP ALONG A SIDE HAS NO STEP WHERE THE HEAD STEPS ACROSS A");
    lines.push_back("   WALL: PUT A NODE OF THE POLYGON WHERE THE WALL CROSSES ITS SIDE+++");
    luwarning(Warning::kWallAcrossZoneSide, lines);
}

}  // namespace zyfon
