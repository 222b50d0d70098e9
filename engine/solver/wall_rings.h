// The rings that walls close, found as the faces of their planar arrangement.
//
// Every wall is a line through points; its straight pieces between consecutive points are cut
// wherever another piece crosses them, where an end of another piece lies on them, and where
// they meet end to end, all within a distance (the coincidence distance): the cut points within
// that distance of each other are one node. The pieces between the nodes form a plane graph.
// Pieces that end loose take no part, nor what only they connect. Each bounded face of the graph
// is an area that the walls close in, and its outer boundary is a ring: walls that meet end to
// end, cross one another (four walls along the sides of a square, each past the corners), or end
// on one another (a T) close a ring alike; walls that cross but close nothing (an X) give none;
// two rooms that share a wall are two rings; a wall that crosses itself closes one ring for each
// loop. A face that holds other walls (a ring inside a ring) counts its whole outer boundary: the
// inner ring is a ring of its own as well (the enclosure of the outer ring leaves it out,
// enclosure_check.h).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct WallRing {
    // The walls along the ring, by their place in the list handed over, each once: from the
    // first of them in that list on, in its own sense.
    std::vector<std::size_t> walls;
    // The ring's nodes in the same order, the first not repeated at the end.
    std::vector<Complex> outline;
};

// The outline (not repeating its first node) is a simple polygon: three nodes at least, an area,
// no side crossing or touching another.
bool sosimpleoutline(std::span<const Complex> outline);

// The rings that the walls close (their layers are not looked at), each a simple polygon: in the
// order of their walls' places in the list.
std::vector<WallRing> sowallrings(std::span<const Wall> walls, double distance);

// A place where two walls meet: where their ends meet, where they cross, or where an end of one
// lies on the other, within the distance.
struct WallJoin {
    std::size_t first;  // the walls by their place in the list handed over, first < second
    std::size_t second;
    Complex at;
};

// The places where two of the walls meet (their layers are not looked at), once per pair and
// place (points of a pair within the distance of each other are one place): by the pair, then
// by the point's coordinates. A wall that meets or crosses itself is not looked at.
std::vector<WallJoin> sowalljoins(std::span<const Wall> walls, double distance);

}  // namespace zyfon
