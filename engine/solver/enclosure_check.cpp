/*
 * Gathers the walls the families hand over, closes the impermeable ones into enclosures layer by
 * layer, and decides before a solve whether what is given inside them can be balanced.
 * soenclosures is the common source: it keeps its list in a function-local static that the check
 * and the advice both read, with inner enclosures already left out of outer ones.
 * socheckenclosures sums the contents of each enclosure through the family hooks, has
 * unbalancedenclosure judge them together, and writes an error and returns false when one fails.
 * soadvisewalls returns nothing: it gathers the walls afresh, leaky ones included, and issues
 * warnings.
 */
#include "engine/solver/enclosure_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/warnings.h"
#include "engine/model/aquifer.h"
#include "engine/model/registry.h"
#include "engine/solver/coincide.h"
#include "engine/solver/wall_rings.h"
#include "engine/solver/zone_walls.h"

namespace zyfon {

namespace {

// Walls a refusal names one by one; the others it counts.
constexpr std::size_t kNamedWalls = 4;
// Walls the advice on a ring that passes water names one by one; the others it counts.
constexpr std::size_t kAdvisedWalls = 2;

// "EXTRACTION" or "INFLOW" and its amount.
std::string netDischargeText(double given) {
    return std::string(given > 0.0 ? "A NET GIVEN EXTRACTION OF" : "A NET GIVEN INFLOW OF") +
           format::e13(std::abs(given));
}

// The lines naming the walls: `named` of them one to a line and a line counting the others, or
// all of them when they take no more lines than that.
std::vector<std::string> wallLines(const std::vector<std::string>& walls, std::size_t named) {
    // With named = 4, five walls give five lines, because a line counting a single wall would take
    // as much room as its name. Six walls give four names and "AND 2 MORE", so the count is never
    // below 2.
    if (walls.size() <= named + 1) named = walls.size();
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < named; ++k) lines.push_back("   " + walls[k]);
    if (named < walls.size()) {
        lines.push_back("   AND" + format::integer(static_cast<int>(walls.size() - named), 4) +
                        " MORE");
    }
    return lines;
}

// Every wall of the families, impermeable and leaky.
std::vector<Wall> modelWalls() {
    std::vector<Wall> walls;
    forEachFamily(orders::kWalls, [&](const FamilyEntry& entry) {
        // The walls hook is optional for a family, so its presence is tested before the call.
        if (!entry.enclosure.walls.present()) return;
        entry.enclosure.walls([&](const Wall& w) { walls.push_back(w); });
    });
    return walls;
}

// The first place where two walls of a layer meet, and how many others there are.
void adviseJoins(const std::vector<Wall>& walls) {
    const double distance = socoindistance();
    std::vector<std::string> lines;
    int others = 0;
    for (int layer = 1; layer <= aqnlayers(); ++layer) {
        const std::vector<Wall> inLayer = sowallsoflayer(walls, layer);
        const std::vector<WallJoin> joins = sowalljoins(inLayer, distance);
        if (joins.empty()) continue;
        // A filled lines marks that the first place has been found in an earlier layer; from then
        // on joins are only counted. With 3 joins in layer 1 and 2 in layer 3, others goes from 2
        // to 4.
        if (!lines.empty()) {
            others += static_cast<int>(joins.size());
            continue;
        }
        // The indices in a join refer to inLayer, not to walls, so the names have to be read here
        // while the list of this layer is still at hand.
        const WallJoin& j = joins.front();
        others = static_cast<int>(joins.size()) - 1;
        lines = {std::string(warningtext(Warning::kWallsJoined).start),
                 "   " + inLayer[j.first].name, "   MEETS " + inLayer[j.second].name,
                 "   AT" + format::e13(j.at.real()) + format::e13(j.at.imag()) + " IN LAYER" +
                     format::integer(layer, 2)};
    }
    if (lines.empty()) return;
    // This has to come before the advice lines are appended: lines.back() is still the line with
    // the coordinates, which the count continues.
    if (others > 0) lines.back() += "; WALLS MEET AT" + format::integer(others, 4) + " MORE PLACES";
    lines.push_back(
        "   A WALL'S JUMP IS ZERO AT ITS ENDS AND HAS NO STEP WHERE ANOTHER CROSSES IT;");
    lines.push_back(
        "   FOR A CORNER USE ONE STRING THROUGH IT, FOR AN ENCLOSURE A CLOSED STRING+++");
    luwarning(Warning::kWallsJoined, lines);
}

// Each enclosure that an element leaves out of the check with water that passes its wall.
void adviseLeftOut() {
    for (const WalledEnclosure& e : soenclosures()) {
        const EnclosureContents contents = socontents(e.enclosure);
        // The contents are summed again here rather than taken from the check, so the advice does
        // not depend on socheckenclosures having run or on its result.
        if (!contents.passesWater()) continue;
        std::vector<std::string> lines{std::string(warningtext(Warning::kWallPassesWater).start)};
        for (std::string& line : wallLines(e.walls, kAdvisedWalls)) lines.push_back(line);
        lines.push_back("   IN LAYER" + format::integer(e.enclosure.layer(), 2) +
                        " IS LEFT OUT OF THE CHECK FOR A STEADY STATE BY");
        lines.push_back("   " + contents.unreckoned);
        lines.push_back("   WHOSE WATER THERE IS NOT RECKONED WITH, AND NOTHING INSIDE BALANCES");
        lines.push_back("   WHAT PASSES: THE HEADS INSIDE ARE NOT THOSE OF A CLOSED WALL+++");
        luwarning(Warning::kWallPassesWater, lines);
    }
}

}  // namespace

// The reference is to the static list itself. A later call made after the walls, the distance or
// the layers have changed replaces the enclosures behind it, so a caller must copy what it needs
// beyond such a change.
const std::vector<WalledEnclosure>& soenclosures() {
    // The enclosures of the walls they were found for: found again only when the walls, the
    // coincidence distance or the layers differ (a solve's iterations and its advice share them).
    static struct {
        std::vector<Wall> walls;
        double distance = 0.0;
        int layers = 0;
        std::vector<WalledEnclosure> enclosures;
    } found;
    std::vector<Wall> walls = modelWalls();
    // Leaky walls go before the comparison below, so a change that touches leaky walls alone still
    // finds the stored list valid.
    std::erase_if(walls, [](const Wall& w) { return w.leaky; });
    const double distance = socoindistance();
    const int layers = aqnlayers();
    if (walls == found.walls && distance == found.distance && layers == found.layers) {
        return found.enclosures;
    }
    std::vector<WalledEnclosure> enclosures;
    for (int layer = 1; layer <= layers && !walls.empty(); ++layer) {
        const std::vector<Wall> inLayer = sowallsoflayer(walls, layer);
        // names[k] and areas[k] describe the same ring. They are kept apart because
        // soleaveoutinner takes a contiguous span of Enclosure, and are put together once it is
        // done.
        std::vector<std::vector<std::string>> names;
        std::vector<Enclosure> areas;
        for (WallRing& ring : sowallrings(inLayer, distance)) {
            std::vector<std::string> ringNames;
            double fuzz = 0.0;
            for (const std::size_t w : ring.walls) {
                ringNames.push_back(inLayer[w].name);
                // A ring is as fuzzy as its fuzziest wall, and the coincidence distance is added
                // on top: walls of fuzz 0.1 and 0.3 with a distance of 0.01 give 0.31.
                fuzz = std::max(fuzz, inLayer[w].fuzz);
            }
            names.push_back(std::move(ringNames));
            areas.emplace_back(layer, std::move(ring.outline), fuzz + distance);
        }
        // It is called once per layer, on the areas of that layer alone, so rings of different
        // layers are never compared. It changes the areas in place and keeps their order, on which
        // the pairing with names relies.
        soleaveoutinner(areas);
        for (std::size_t k = 0; k < areas.size(); ++k) {
            enclosures.push_back({std::move(names[k]), std::move(areas[k])});
        }
    }
    // The walls are stored as the key for the next call's comparison. They are moved from here, so
    // the local list must not be read after this line.
    found = {std::move(walls), distance, layers, std::move(enclosures)};
    return found.enclosures;
}

std::optional<Enclosure> soclosedwall(const Wall& wall) {
    const double distance = socoindistance();
    // The size test comes first because front() and back() need a point to exist.
    if (wall.points.size() < 2 || std::abs(wall.points.back() - wall.points.front()) > distance) {
        return std::nullopt;
    }
    // The last point repeats the first within the distance, and an outline closes by itself, so it
    // is dropped: a square given by five points becomes four nodes.
    std::vector<Complex> outline(wall.points.begin(), wall.points.end() - 1);
    if (!sosimpleoutline(outline)) return std::nullopt;
    return Enclosure(wall.layer, std::move(outline), wall.fuzz + distance);
}

void soleaveoutinner(std::span<Enclosure> enclosures) {
    // All pairs are collected before the first leaveOut, so the containment tests see every
    // enclosure as it was handed in, with nothing cut out by this function yet.
    const std::vector<std::vector<std::size_t>> holders = Enclosure::holders(enclosures);
    // An enclosure is left out of each that holds it with none between the two, the outer ones in
    // the order of the list and the inner ones of each in that order.
    std::vector<std::pair<std::size_t, std::size_t>> leftOut;  // outer, inner
    for (std::size_t inner = 0; inner < enclosures.size(); ++inner) {
        for (const std::size_t outer : holders[inner]) {
            // For A around B around C, the holders of C are A and B. B lies within A, so the pair
            // (A, C) is dropped and (B, C) kept; together with (A, B) each ring is left out only
            // of the one directly around it.
            const bool between =
                std::any_of(holders[inner].begin(), holders[inner].end(), [&](std::size_t k) {
                    return k != outer && enclosures[k].within(enclosures[outer]);
                });
            if (!between) leftOut.emplace_back(outer, inner);
        }
    }
    std::sort(leftOut.begin(), leftOut.end());
    for (const auto& [outer, inner] : leftOut) enclosures[outer].leaveOut(enclosures[inner]);
}

// One contents object passes through the hooks in turn, so a family's hook must add to what
// earlier families put there and not overwrite it.
EnclosureContents socontents(const Enclosure& enclosure) {
    EnclosureContents contents;
    forEachFamily(orders::kEnclosureContents, [&](const FamilyEntry& entry) {
        if (entry.enclosure.contents.present()) entry.enclosure.contents(enclosure, contents);
    });
    return contents;
}

bool socheckenclosures() {
    const std::vector<WalledEnclosure>& enclosures = soenclosures();
    // The contents of all enclosures are gathered first, because unbalancedenclosure weighs them
    // together: one strength can serve only one area. Index k here belongs to enclosures[k], which
    // is how place finds both the walls and the contents.
    std::vector<EnclosureContents> contents;
    contents.reserve(enclosures.size());
    for (const WalledEnclosure& e : enclosures) contents.push_back(socontents(e.enclosure));
    const std::optional<UnbalancedEnclosure> unbalanced = unbalancedenclosure(contents);
    if (!unbalanced) return true;
    const WalledEnclosure& e = enclosures[unbalanced->place];
    const EnclosureContents& inside = contents[unbalanced->place];
    std::vector<std::string> lines{"+++NO STEADY STATE: THE CLOSED IMPERMEABLE WALL OF"};
    for (std::string& line : wallLines(e.walls, kNamedWalls)) lines.push_back(line);
    const std::string layer = "   IN LAYER" + format::integer(e.enclosure.layer(), 2) + " ENCLOSES";
    const std::vector<std::string>& elements = unbalanced->elements;
    // An empty element list means that nothing inside has a strength to offer, so the net given
    // discharge alone explains the refusal. Otherwise there are such elements, but too few free
    // strengths among them, and they are named as well.
    if (elements.empty()) {
        lines.push_back(layer + " " + netDischargeText(inside.given));
        lines.push_back("   THAT NO ELEMENT INSIDE CAN BALANCE; SOLUTION ATTEMPT CANCELLED+++");
    } else {
        // The refusal can also come from conditions at points without any net given discharge; the
        // amount is then left out of the message.
        if (inside.holdsNetGiven()) {
            lines.push_back(layer + " " + netDischargeText(inside.given));
            lines.push_back(
                "   AND ELEMENTS WHOSE STRENGTHS THE SOLVE FINDS BY CONDITIONS AT POINTS:");
        } else {
            lines.push_back(layer + " ELEMENTS WHOSE STRENGTHS THE SOLVE FINDS BY CONDITIONS");
            lines.push_back("   AT POINTS:");
        }
        // Elements are shortened by the same rule as walls, so a long list stays within five
        // lines.
        for (std::string& line : wallLines(elements, kNamedWalls)) lines.push_back(line);
        lines.push_back(
            "   TOO FEW OF THEIR STRENGTHS ARE FREE TO BALANCE THE CLOSED AREAS THEY LIE IN");
        lines.push_back(
            "   (ONE STRENGTH, ONE AREA); SPLIT AN ELEMENT WHERE IT CROSSES A CLOSED WALL;");
        lines.push_back("   SOLUTION ATTEMPT CANCELLED+++");
    }
    luwrite(kErrors, lines);
    return false;
}

void soadvisewalls() {
    // Leaky walls stay in this list, since joins and zone sides concern them too; adviseLeftOut
    // goes through soenclosures, which drops them.
    const std::vector<Wall> walls = modelWalls();
    if (walls.empty()) return;
    adviseJoins(walls);
    soadvisezonesides(walls);
    adviseLeftOut();
}

}  // namespace zyfon
