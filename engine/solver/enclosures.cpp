/*
 * Joins the walls of each layer end to end into rings and refuses a solve when a ring holds a net
 * given discharge that its contents leave unbalanced. enclosureRings does the joining in three
 * steps: WallEnds gives ends that lie close together one node number, pieces with a loose end are
 * taken away, and the rest are walked from node to node into outlines. soenclosures gathers the
 * walls afresh on each call, runs this for every layer in use and returns the list by value.
 * socheckenclosures has socontents sum what lies in each enclosure and stops at the first
 * unbalanced one.
 */
#include "engine/solver/enclosures.h"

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
#include "engine/numerics/polygon_shape.h"
#include "engine/solver/coincide.h"

namespace zyfon {

namespace {

// A node of an outline closer than this fraction of its longest side to a side it does not end
// makes the outline touch itself.
constexpr double kEnclosureShapeTolerance = 1e-9;
// Walls a refusal names one by one; the others it counts.
constexpr std::size_t kNamedWalls = 4;

// The count is tested first, so polygonshape is never handed fewer than three nodes.
bool enclosureSimple(const std::vector<Complex>& outline) {
    return outline.size() >= 3 &&
           polygonshape(outline, kEnclosureShapeTolerance) == PolygonShape::kSimple;
}

// The ends of the walls of one layer, merged where they lie within the coincidence distance.
class WallEnds {
  public:
    explicit WallEnds(double distance) : distance_(distance) {}
    // The end's node.
    int node(Complex z) {
        // The first node within the distance wins, and a node stays at the point that created it.
        // With a distance of 1, ends arriving at 0, 0.8 and 1.6 give nodes 0, 0 and 1: the third
        // is near the second but too far from the stored point 0. The numbering thus depends on
        // the order of the walls.
        for (std::size_t k = 0; k < at_.size(); ++k) {
            if (std::abs(at_[k] - z) <= distance_) return static_cast<int>(k);
        }
        at_.push_back(z);
        return static_cast<int>(at_.size()) - 1;
    }
    int count() const { return static_cast<int>(at_.size()); }

  private:
    double distance_;
    std::vector<Complex> at_;
};

// A wall reduced to its two end nodes. It points into the caller's list of walls, which must stay
// unchanged while the pieces are in use.
struct WallPiece {
    const Wall* wall;
    int first;  // nodes of its ends
    int last;
    // Set both when a piece is taken away for a loose end and when a walk has gone through it;
    // either way it is not looked at again.
    bool used = false;
};

// The rings the pieces of one layer form: every piece whose ends join others until the ring
// closes, when no node of the ring has a third piece.
void enclosureRings(int layer, const std::vector<Wall>& walls, double distance,
                    std::vector<WalledEnclosure>& out) {
    WallEnds ends(distance);
    std::vector<WallPiece> pieces;
    for (const Wall& w : walls) {
        if (w.layer != layer || w.points.size() < 2) continue;
        const int first = ends.node(w.points.front());
        pieces.push_back({&w, first, ends.node(w.points.back())});
    }
    // Pieces with a loose end take no part; taking them away may loosen others.
    std::vector<int> degree(static_cast<std::size_t>(ends.count()), 0);
    // A wall closed on itself has the same node at both ends and counts twice there, so it reaches
    // degree 2 alone and survives the removal below.
    for (const WallPiece& p : pieces) {
        ++degree[static_cast<std::size_t>(p.first)];
        ++degree[static_cast<std::size_t>(p.last)];
    }
    // Passes repeat until one removes nothing. For a ring of three pieces with a tail of two
    // hanging on it, the first pass takes the outer tail piece, whose far end has degree 1; that
    // leaves the inner one loose for the second pass. The node where the tail hung falls from 3 to
    // 2, so the ring still counts as simple.
    for (bool loosened = true; loosened;) {
        loosened = false;
        for (WallPiece& p : pieces) {
            if (p.used) continue;
            if (degree[static_cast<std::size_t>(p.first)] > 1 &&
                degree[static_cast<std::size_t>(p.last)] > 1) {
                continue;
            }
            p.used = true;
            --degree[static_cast<std::size_t>(p.first)];
            --degree[static_cast<std::size_t>(p.last)];
            loosened = true;
        }
    }
    for (WallPiece& start : pieces) {
        if (start.used) continue;
        std::vector<std::string> names;
        std::vector<Complex> outline;
        double fuzz = 0.0;
        bool simple = true;
        WallPiece* piece = &start;
        int at = start.first;
        // Each turn marks one more piece as used, so the walk ends at the latest when none are
        // left.
        do {
            piece->used = true;
            // The degree is the one left after the removal and is not lowered during the walk, so
            // a node where three or more ends meet spoils the ring whichever way the walk leaves
            // it.
            simple = simple && degree[static_cast<std::size_t>(at)] == 2;
            const std::vector<Complex>& points = piece->wall->points;
            const bool forward = piece->first == at;
            // The last point in walking direction is left to the next piece, which starts there;
            // otherwise each joint would appear twice. A piece p0, p1, p2 walked backwards gives
            // p2, p1.
            for (std::size_t k = 0; k + 1 < points.size(); ++k) {
                outline.push_back(forward ? points[k] : points[points.size() - 1 - k]);
            }
            names.push_back(piece->wall->name);
            fuzz = std::max(fuzz, piece->wall->fuzz);
            at = forward ? piece->last : piece->first;
            WallPiece* next = nullptr;
            for (WallPiece& p : pieces) {
                if (!p.used && (p.first == at || p.last == at)) {
                    next = &p;
                    break;
                }
            }
            piece = next;
        } while (piece != nullptr);
        // The pieces of a rejected walk stay used, so none of them starts another ring.
        if (!simple || at != start.first || !enclosureSimple(outline)) continue;
        out.push_back({std::move(names), Enclosure(layer, std::move(outline), fuzz + distance)});
    }
}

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
    // Every layer gets the full list and enclosureRings picks its own walls from it. The list
    // lives until all layers are done, as the pieces point into it.
    std::vector<WalledEnclosure> enclosures;
    if (walls.empty()) return enclosures;
    const double distance = socoindistance();
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        enclosureRings(layer, walls, distance, enclosures);
    }
    return enclosures;
}

std::optional<Enclosure> soclosedwall(const Wall& wall) {
    const double distance = socoindistance();
    if (wall.points.size() < 2 || std::abs(wall.points.back() - wall.points.front()) > distance) {
        return std::nullopt;
    }
    // The closing point coincides with the first within the distance and would only add a side of
    // next to no length, so it is left off.
    std::vector<Complex> outline(wall.points.begin(), wall.points.end() - 1);
    if (!enclosureSimple(outline)) return std::nullopt;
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
    // The first unbalanced enclosure ends the loop, so one message is written even when several
    // would fail.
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
