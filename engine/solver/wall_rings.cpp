#include "engine/solver/wall_rings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "engine/numerics/polygon_shape.h"

namespace zyfon {

namespace {

// A node of a ring's outline closer than this fraction of its longest side to a side it does not
// end makes the outline touch itself: no ring.
constexpr double kRingShapeTolerance = 1e-9;

// A straight piece of a wall between two of its consecutive points, and where it is cut.
struct WallPiece {
    Complex a;
    Complex b;
    std::size_t wall;
    std::vector<double> cuts;         // parameters along a-b: 0 at a, 1 at b
    std::vector<std::size_t> points;  // the cut points, in the order of the sorted cuts
};

// Where two pieces meet: where they cross, and where an end of one lies within the distance of
// the other; each as the parameter along p (0 at p.a, 1 at p.b) and along q.
struct PieceMeeting {
    double t;
    double u;
};

std::vector<PieceMeeting> pieceMeetings(const WallPiece& p, const WallPiece& q, double distance) {
    std::vector<PieceMeeting> meetings;
    double t = 0.0;
    double u = 0.0;
    if (segmentcrossing(p.a, p.b, q.a, q.b, t, u)) meetings.push_back({t, u});
    for (const auto& [end, at] : {std::pair{q.a, 0.0}, std::pair{q.b, 1.0}}) {
        if (segmentdistance(end, p.a, p.b) <= distance) {
            meetings.push_back({segmentparameter(end, p.a, p.b), at});
        }
    }
    for (const auto& [end, at] : {std::pair{p.a, 0.0}, std::pair{p.b, 1.0}}) {
        if (segmentdistance(end, q.a, q.b) <= distance) {
            meetings.push_back({at, segmentparameter(end, q.a, q.b)});
        }
    }
    return meetings;
}

// Calls f(p, q) for every pair of pieces whose boxes (grown by the distance) overlap: the pieces
// in the order of their left ends, each against those that begin before it ends.
template <class F>
void forEachNearPair(std::vector<WallPiece>& pieces, double distance, F&& f) {
    const auto left = [&](std::size_t i) {
        return std::min(pieces[i].a.real(), pieces[i].b.real());
    };
    std::vector<std::size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t i, std::size_t j) { return left(i) < left(j); });
    for (std::size_t k = 0; k < order.size(); ++k) {
        WallPiece& p = pieces[order[k]];
        const double right = std::max(p.a.real(), p.b.real()) + distance;
        const double bottom = std::min(p.a.imag(), p.b.imag()) - distance;
        const double top = std::max(p.a.imag(), p.b.imag()) + distance;
        for (std::size_t m = k + 1; m < order.size() && left(order[m]) <= right; ++m) {
            WallPiece& q = pieces[order[m]];
            if (std::max(q.a.imag(), q.b.imag()) < bottom ||
                std::min(q.a.imag(), q.b.imag()) > top) {
                continue;
            }
            f(p, q);
        }
    }
}

// The straight pieces of the walls between their consecutive points (none of no length).
std::vector<WallPiece> wallPieces(std::span<const Wall> walls) {
    std::vector<WallPiece> pieces;
    for (std::size_t w = 0; w < walls.size(); ++w) {
        const std::vector<Complex>& points = walls[w].points;
        for (std::size_t k = 1; k < points.size(); ++k) {
            if (points[k] == points[k - 1]) continue;
            pieces.push_back({points[k - 1], points[k], w, {0.0, 1.0}, {}});
        }
    }
    return pieces;
}

// The cut points, joined into nodes where they lie within the distance of each other (and of
// each other's neighbours): a node is named by, and lies at, the first point of it.
class RingNodes {
  public:
    std::size_t add(Complex z) {
        at_.push_back(z);
        first_.push_back(first_.size());
        return at_.size() - 1;
    }
    void join(double distance) {
        std::vector<std::size_t> order(at_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(),
                  [&](std::size_t i, std::size_t j) { return at_[i].real() < at_[j].real(); });
        for (std::size_t k = 0; k < order.size(); ++k) {
            const Complex z = at_[order[k]];
            for (std::size_t m = k + 1;
                 m < order.size() && at_[order[m]].real() - z.real() <= distance; ++m) {
                if (std::abs(at_[order[m]] - z) <= distance) unite(order[k], order[m]);
            }
        }
    }
    std::size_t node(std::size_t point) {
        while (first_[point] != point) point = first_[point] = first_[first_[point]];
        return point;
    }
    Complex at(std::size_t node) const { return at_[node]; }
    std::size_t count() const { return at_.size(); }

  private:
    void unite(std::size_t i, std::size_t j) {
        const std::size_t a = node(i);
        const std::size_t b = node(j);
        first_[std::max(a, b)] = std::min(a, b);
    }
    std::vector<Complex> at_;
    std::vector<std::size_t> first_;
};

// The plane graph of the pieces between the nodes. Edge e runs from `from` to `to` in its wall's
// sense; its half-edge 2e runs that way, 2e + 1 back.
class RingGraph {
  public:
    RingGraph(RingNodes& nodes, const std::vector<WallPiece>& pieces) : nodes_(nodes) {
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> known;
        for (const WallPiece& p : pieces) {
            for (std::size_t k = 1; k < p.points.size(); ++k) {
                const std::size_t from = nodes.node(p.points[k - 1]);
                const std::size_t to = nodes.node(p.points[k]);
                // Walls along the same line share their pieces there; the first wall keeps them.
                if (from == to || !known.emplace(std::minmax(from, to), edges_.size()).second) {
                    continue;
                }
                edges_.push_back({from, to, p.wall});
            }
        }
        prune();
        out_.resize(nodes.count());
        for (std::size_t h = 0; h < 2 * edges_.size(); ++h) {
            if (live_[h / 2]) out_[origin(h)].push_back(h);
        }
        place_.resize(2 * edges_.size());
        for (std::vector<std::size_t>& around : out_) {
            std::sort(around.begin(), around.end(),
                      [&](std::size_t g, std::size_t h) { return angle(g) < angle(h); });
            for (std::size_t k = 0; k < around.size(); ++k) place_[around[k]] = k;
        }
    }

    std::size_t halfEdges() const { return 2 * edges_.size(); }
    bool live(std::size_t h) const { return live_[h / 2]; }
    std::size_t origin(std::size_t h) const {
        return h % 2 == 0 ? edges_[h / 2].from : edges_[h / 2].to;
    }
    std::size_t wall(std::size_t h) const { return edges_[h / 2].wall; }
    bool along(std::size_t h) const { return h % 2 == 0; }  // in its wall's sense
    Complex at(std::size_t node) const { return nodes_.at(node); }

    // The next half-edge round the face on the left of h: at h's end, the first one clockwise
    // from the way back.
    std::size_t next(std::size_t h) const {
        const std::vector<std::size_t>& around = out_[origin(h ^ 1)];
        return around[(place_[h ^ 1] + around.size() - 1) % around.size()];
    }

  private:
    struct Edge {
        std::size_t from;
        std::size_t to;
        std::size_t wall;
    };

    double angle(std::size_t h) const {
        const Complex d = at(origin(h ^ 1)) - at(origin(h));
        return std::atan2(d.imag(), d.real());
    }

    // Takes away, again and again, the edges at a node of one edge: they close nothing.
    void prune() {
        live_.assign(edges_.size(), true);
        std::vector<std::size_t> degree(nodes_.count(), 0);
        std::vector<std::vector<std::size_t>> at(nodes_.count());
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            for (const std::size_t n : {edges_[e].from, edges_[e].to}) {
                ++degree[n];
                at[n].push_back(e);
            }
        }
        std::vector<std::size_t> loose;
        for (std::size_t n = 0; n < degree.size(); ++n) {
            if (degree[n] == 1) loose.push_back(n);
        }
        while (!loose.empty()) {
            const std::size_t n = loose.back();
            loose.pop_back();
            for (const std::size_t e : at[n]) {
                if (!live_[e]) continue;
                live_[e] = false;
                for (const std::size_t m : {edges_[e].from, edges_[e].to}) {
                    if (--degree[m] == 1) loose.push_back(m);
                }
            }
        }
    }

    RingNodes& nodes_;
    std::vector<Edge> edges_;
    std::vector<bool> live_;
    std::vector<std::vector<std::size_t>> out_;  // per node its live half-edges by angle
    std::vector<std::size_t> place_;             // a half-edge's place round its origin
};

// The ring of a cycle of half-edges (counter-clockwise): its walls and outline from the first of
// its walls on, in that wall's sense.
WallRing ringOf(const RingGraph& graph, std::vector<std::size_t> cycle) {
    const auto first = [&] {
        std::size_t lowest = graph.wall(cycle.front());
        for (const std::size_t h : cycle) lowest = std::min(lowest, graph.wall(h));
        // The start of a run of that wall (any place when the wall is the whole ring).
        for (std::size_t k = 0; k < cycle.size(); ++k) {
            const std::size_t before = cycle[(k + cycle.size() - 1) % cycle.size()];
            if (graph.wall(cycle[k]) == lowest && graph.wall(before) != lowest) return k;
        }
        return std::size_t{0};
    };
    std::rotate(cycle.begin(), cycle.begin() + static_cast<std::ptrdiff_t>(first()), cycle.end());
    if (!graph.along(cycle.front())) {
        std::reverse(cycle.begin(), cycle.end());
        for (std::size_t& h : cycle) h ^= 1;
        std::rotate(cycle.begin(), cycle.begin() + static_cast<std::ptrdiff_t>(first()),
                    cycle.end());
    }
    WallRing ring;
    for (const std::size_t h : cycle) {
        ring.outline.push_back(graph.at(graph.origin(h)));
        if (std::find(ring.walls.begin(), ring.walls.end(), graph.wall(h)) == ring.walls.end()) {
            ring.walls.push_back(graph.wall(h));
        }
    }
    return ring;
}

// The simple cycles a face's boundary walk falls into where it passes a node twice (a hole's
// boundary or a bridge to it, a node where two loops touch); the bounded face's own boundary is
// the one that runs counter-clockwise, and only if its outline is a simple polygon is it a ring.
void ringsOfWalk(const RingGraph& graph, const std::vector<std::size_t>& walk,
                 std::vector<std::size_t>& onPath, std::vector<WallRing>& rings) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> path;
    const auto close = [&](std::size_t from) {
        std::vector<std::size_t> cycle(path.begin() + static_cast<std::ptrdiff_t>(from),
                                       path.end());
        for (const std::size_t h : cycle) onPath[graph.origin(h)] = kNone;
        path.resize(from);
        std::vector<Complex> outline;
        for (const std::size_t h : cycle) outline.push_back(graph.at(graph.origin(h)));
        if (polygonsignedarea(outline) <= 0.0 || !sosimpleoutline(outline)) return;
        rings.push_back(ringOf(graph, std::move(cycle)));
    };
    for (const std::size_t h : walk) {
        const std::size_t at = onPath[graph.origin(h)];
        if (at != kNone) close(at);
        onPath[graph.origin(h)] = path.size();
        path.push_back(h);
    }
    close(0);
}

}  // namespace

bool sosimpleoutline(std::span<const Complex> outline) {
    return outline.size() >= 3 &&
           polygonshape(outline, kRingShapeTolerance) == PolygonShape::kSimple;
}

std::vector<WallRing> sowallrings(std::span<const Wall> walls, double distance) {
    std::vector<WallPiece> pieces = wallPieces(walls);
    // Each piece is cut where another crosses it and where an end of another lies on it.
    forEachNearPair(pieces, distance, [&](WallPiece& p, WallPiece& q) {
        for (const PieceMeeting m : pieceMeetings(p, q, distance)) {
            p.cuts.push_back(m.t);
            q.cuts.push_back(m.u);
        }
    });
    RingNodes nodes;
    for (WallPiece& p : pieces) {
        std::sort(p.cuts.begin(), p.cuts.end());
        p.cuts.erase(std::unique(p.cuts.begin(), p.cuts.end()), p.cuts.end());
        for (const double t : p.cuts) {
            p.points.push_back(nodes.add(t == 0.0 ? p.a : t == 1.0 ? p.b : p.a + t * (p.b - p.a)));
        }
    }
    nodes.join(distance);
    const RingGraph graph(nodes, pieces);

    std::vector<WallRing> rings;
    std::vector<char> walked(graph.halfEdges(), 0);
    std::vector<std::size_t> onPath(nodes.count(), static_cast<std::size_t>(-1));
    for (std::size_t start = 0; start < graph.halfEdges(); ++start) {
        if (!graph.live(start) || walked[start] != 0) continue;
        std::vector<std::size_t> walk;
        for (std::size_t h = start; walked[h] == 0; h = graph.next(h)) {
            walked[h] = 1;
            walk.push_back(h);
        }
        ringsOfWalk(graph, walk, onPath, rings);
    }
    std::stable_sort(rings.begin(), rings.end(),
                     [](const WallRing& a, const WallRing& b) { return a.walls < b.walls; });
    return rings;
}

std::vector<WallJoin> sowalljoins(std::span<const Wall> walls, double distance) {
    std::vector<WallPiece> pieces = wallPieces(walls);
    std::vector<WallJoin> joins;
    forEachNearPair(pieces, distance, [&](const WallPiece& p, const WallPiece& q) {
        if (p.wall == q.wall) return;
        for (const PieceMeeting m : pieceMeetings(p, q, distance)) {
            joins.push_back(
                {std::min(p.wall, q.wall), std::max(p.wall, q.wall), p.a + m.t * (p.b - p.a)});
        }
    });
    // One place for the points of a pair within the distance of each other: the first in the
    // order of the pair and the point's coordinates.
    std::sort(joins.begin(), joins.end(), [](const WallJoin& j, const WallJoin& k) {
        return std::tuple(j.first, j.second, j.at.real(), j.at.imag()) <
               std::tuple(k.first, k.second, k.at.real(), k.at.imag());
    });
    std::vector<WallJoin> places;
    for (const WallJoin& j : joins) {
        bool known = false;
        for (auto place = places.rbegin(); place != places.rend() && !known; ++place) {
            if (place->first != j.first || place->second != j.second) break;
            known = std::abs(place->at - j.at) <= distance;
        }
        if (!known) places.push_back(j);
    }
    return places;
}

}  // namespace zyfon
