#include "engine/solver/enclosure_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/model/aquifer.h"
#include "engine/model/registry.h"
#include "engine/solver/coincide.h"
#include "engine/solver/wall_rings.h"

namespace zyfon {

namespace {

// Walls a refusal names one by one; the others it counts.
constexpr std::size_t kNamedWalls = 4;

// "EXTRACTION" or "INFLOW" and its amount.
std::string netDischargeText(double given) {
    return std::string(given > 0.0 ? "A NET GIVEN EXTRACTION OF" : "A NET GIVEN INFLOW OF") +
           format::e13(std::abs(given));
}

}  // namespace

std::vector<WalledEnclosure> soenclosures() {
    std::vector<Wall> walls;
    forEachFamily(orders::kWalls, [&](const FamilyEntry& entry) {
        if (!entry.enclosure.walls.present()) return;
        entry.enclosure.walls([&](const Wall& w) { walls.push_back(w); });
    });
    std::vector<WalledEnclosure> enclosures;
    if (walls.empty()) return enclosures;
    const double distance = socoindistance();
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        std::vector<Wall> inLayer;
        for (const Wall& w : walls) {
            if (w.layer == layer) inLayer.push_back(w);
        }
        for (WallRing& ring : sowallrings(inLayer, distance)) {
            std::vector<std::string> names;
            double fuzz = 0.0;
            for (const std::size_t w : ring.walls) {
                names.push_back(inLayer[w].name);
                fuzz = std::max(fuzz, inLayer[w].fuzz);
            }
            enclosures.push_back(
                {std::move(names), Enclosure(layer, std::move(ring.outline), fuzz + distance)});
        }
    }
    return enclosures;
}

std::optional<Enclosure> soclosedwall(const Wall& wall) {
    const double distance = socoindistance();
    if (wall.points.size() < 2 || std::abs(wall.points.back() - wall.points.front()) > distance) {
        return std::nullopt;
    }
    std::vector<Complex> outline(wall.points.begin(), wall.points.end() - 1);
    if (!sosimpleoutline(outline)) return std::nullopt;
    return Enclosure(wall.layer, std::move(outline), wall.fuzz + distance);
}

EnclosureContents socontents(const Enclosure& enclosure) {
    EnclosureContents contents;
    forEachFamily(orders::kEnclosureContents, [&](const FamilyEntry& entry) {
        if (entry.enclosure.contents.present()) entry.enclosure.contents(enclosure, contents);
    });
    return contents;
}

bool socheckenclosures() {
    for (const WalledEnclosure& e : soenclosures()) {
        const EnclosureContents contents = socontents(e.enclosure);
        if (!contents.unbalanced()) continue;
        std::vector<std::string> lines{"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF"};
        // The message has room for kNamedWalls + 1 names.
        const std::size_t named = e.walls.size() <= kNamedWalls + 1 ? e.walls.size() : kNamedWalls;
        for (std::size_t k = 0; k < named; ++k) lines.push_back("   " + e.walls[k]);
        if (named < e.walls.size()) {
            lines.push_back("   AND" +
                            format::integer(static_cast<int>(e.walls.size() - named), 4) + " MORE");
        }
        lines.push_back("   IN LAYER" + format::integer(e.enclosure.layer(), 2) + " ENCLOSES " +
                        netDischargeText(contents.given));
        lines.push_back("   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT CANCELLED+++");
        luwrite(kErrors, lines);
        return false;
    }
    return true;
}

}  // namespace zyfon
