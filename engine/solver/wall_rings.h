// Where walls come together, and the rings that they close, found as the faces of their planar
// arrangement.
//
// Every wall is a line through points along it (a sampling of the wall: the line lies within the
// wall's fuzz of it). Two walls, or two parts of one wall, come together where their lines lie
// within their tolerance of each other: the coincidence distance and the fuzz of both. Each such
// place, a stretch of each line within the tolerance of the other, is one of three kinds:
// - an end of a wall lies there (an open wall's first or last point): the walls meet, end to
//   end, in a T, or where a wall ends on itself (an open wall whose last point is its first);
// - a line passes there from one side of the other to the other side: the walls cross (a wall
//   crosses itself);
// - neither: the walls touch and part again on the sides they came from (two rings that touch at
//   a point, two closed walls along one line).
// A wall's jump (of head, across it) is zero at its ends and has no step where another crosses
// it, so water passes where walls meet or cross; where they only touch, each wall is whole and
// the levels on the three sides are free: no water passes.
//
// The walls that meet or cross are joined there: their lines are cut at the place, which becomes
// one node. The pieces between the nodes form a plane graph; walls that touch are not joined.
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

// The walls of the layer, in their order.
std::vector<Wall> sowallsoflayer(std::span<const Wall> walls, int layer);

// The rings that the walls close (their layers are not looked at), each a simple polygon: in the
// order of their walls' places in the list.
std::vector<WallRing> sowallrings(std::span<const Wall> walls, double distance);

enum class WallContactKind {
    kEnd,    // an end of one of the walls lies there
    kCross,  // they cross there
    kTouch,  // they touch there
};

// A place where two walls, or a wall and itself, come together.
struct WallContact {
    std::size_t first;  // the walls by their place in the list handed over, first <= second
    std::size_t second;
    WallContactKind kind;
    // The end (one contact for each end of a place); where the lines cross (the first by x, then
    // y), or a point of the first wall there when they do not.
    Complex at;
    // Whether one of the points of the wall's line lies in the place: for a polygon's sides, a
    // node where they cross.
    bool firstPoint;
    bool secondPoint;
};

// The places where walls come together (their layers are not looked at), with the distance as
// the coincidence distance: by the pair, then by the point's coordinates; the ends of a pair's
// place within their tolerance of each other are one end.
std::vector<WallContact> sowallcontacts(std::span<const Wall> walls, double distance);

// A place where two walls, or a wall and itself, meet or cross.
struct WallJoin {
    std::size_t first;  // the walls by their place in the list handed over, first <= second
    std::size_t second;
    Complex at;
};

// The places where walls meet or cross (their layers are not looked at), in the order of
// sowallcontacts.
std::vector<WallJoin> sowalljoins(std::span<const Wall> walls, double distance);

}  // namespace zyfon
