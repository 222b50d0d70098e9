#include "engine/solver/wall_rings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/numerics/polygon_shape.h"

namespace zyfon {

namespace {

// A node of a ring's outline closer than this fraction of its longest side to a side it does not
// end makes the outline touch itself: no ring.
constexpr double kRingShapeTolerance = 1e-9;
// Halvings that find where a piece comes within the tolerance of another: to 2^-52 of the piece.
constexpr int kNearSteps = 52;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Sets that merge (union-find), each named by its lowest member.
class Groups {
  public:
    std::size_t add() {
        first_.push_back(first_.size());
        return first_.size() - 1;
    }
    std::size_t of(std::size_t i) {
        while (first_[i] != i) i = first_[i] = first_[first_[i]];
        return i;
    }
    void unite(std::size_t i, std::size_t j) {
        const std::size_t a = of(i);
        const std::size_t b = of(j);
        first_[std::max(a, b)] = std::min(a, b);
    }

  private:
    std::vector<std::size_t> first_;
};

// A straight piece of a wall between two of its consecutive points.
struct WallPiece {
    Complex a;
    Complex b;
    std::size_t wall;
    std::size_t index;  // its place among its wall's pieces, from 0
    double from;        // the length of its wall before a
};

// The walls as the straight pieces between their consecutive points (none of no length). Along a
// wall a place is s = k + t: on its piece k at t (0 at a, 1 at b).
struct WallLines {
    std::span<const Wall> walls;
    double distance;
    std::vector<WallPiece> pieces;
    std::vector<std::size_t> start;  // each wall's first piece, and after the last the count
    std::vector<double> length;      // each wall's length
    std::vector<char> closed;        // the wall runs on from its last point into its first

    WallLines(std::span<const Wall> w, double d) : walls(w), distance(d) {
        for (std::size_t k = 0; k < walls.size(); ++k) {
            const std::vector<Complex>& points = walls[k].points;
            start.push_back(pieces.size());
            double along = 0.0;
            for (std::size_t j = 1; j < points.size(); ++j) {
                if (points[j] == points[j - 1]) continue;
                pieces.push_back(
                    {points[j - 1], points[j], k, pieces.size() - start.back(), along});
                along += std::abs(points[j] - points[j - 1]);
            }
            length.push_back(along);
            closed.push_back(walls[k].closed && pieces.size() - start.back() > 1 &&
                                     std::abs(points.back() - points.front()) <= distance
                                 ? 1
                                 : 0);
        }
        start.push_back(pieces.size());
    }

    std::size_t count(std::size_t w) const { return start[w + 1] - start[w]; }
    // The tolerance within which the lines of the two walls lie of each other where they meet.
    double tolerance(std::size_t v, std::size_t w) const {
        return distance + walls[v].fuzz + walls[w].fuzz;
    }
    // The piece before or after piece p along its wall; kNone at an end of an open wall.
    std::size_t before(std::size_t p) const {
        const std::size_t w = pieces[p].wall;
        if (p > start[w]) return p - 1;
        return closed[w] != 0 ? start[w + 1] - 1 : kNone;
    }
    std::size_t after(std::size_t p) const {
        const std::size_t w = pieces[p].wall;
        if (p + 1 < start[w + 1]) return p + 1;
        return closed[w] != 0 ? start[w] : kNone;
    }
    // The point at s along wall w (s beyond the last piece of a closed wall goes round again).
    Complex at(std::size_t w, double s) const {
        const double n = static_cast<double>(count(w));
        if (s > n) s -= n;
        const double k = std::min(std::floor(s), n - 1.0);
        const WallPiece& p = pieces[start[w] + static_cast<std::size_t>(k)];
        return p.a + (s - k) * (p.b - p.a);
    }
    // Whether the two pieces of one wall lie so near along it that their nearness is the wall's
    // own course, not the wall coming back to itself.
    bool neighbours(const WallPiece& p, const WallPiece& q, double tolerance) const {
        const WallPiece& first = p.index < q.index ? p : q;
        const WallPiece& last = p.index < q.index ? q : p;
        const double firstEnd = first.from + std::abs(first.b - first.a);
        double gap = last.from - firstEnd;
        if (closed[p.wall] != 0) {
            gap =
                std::min(gap, length[p.wall] - last.from - std::abs(last.b - last.a) + first.from);
        }
        return gap <= tolerance;
    }
};

// The parameters t at which a + t (b - a) lies within the tolerance of the segment c-d: one
// interval, as the distance is convex in t; none where it nowhere does.
std::optional<std::pair<double, double>> nearRange(Complex a, Complex b, Complex c, Complex d,
                                                   double tolerance) {
    const auto away = [&](double t) { return segmentdistance(a + t * (b - a), c, d); };
    // The least distance lies at an end of either segment or where they cross.
    double best = 0.0;
    double least = away(0.0);
    std::vector<double> candidates{1.0, segmentparameter(c, a, b), segmentparameter(d, a, b)};
    double s = 0.0;
    double u = 0.0;
    if (segmentcrossing(a, b, c, d, s, u)) candidates.push_back(s);
    for (const double t : candidates) {
        if (away(t) < least) {
            least = away(t);
            best = t;
        }
    }
    if (least > tolerance) return std::nullopt;
    const auto edge = [&](double inside, double outside) {
        if (away(outside) <= tolerance) return outside;
        for (int k = 0; k < kNearSteps; ++k) {
            const double middle = 0.5 * (inside + outside);
            (away(middle) <= tolerance ? inside : outside) = middle;
        }
        return inside;
    };
    return std::pair{edge(best, 0.0), edge(best, 1.0)};
}

// Calls f(i, j), i < j, for every pair of pieces whose boxes (grown by the largest tolerance)
// overlap: the pieces in the order of their left ends, each against those that begin before it
// ends.
template <class F>
void forEachNearPair(const WallLines& lines, F&& f) {
    const std::vector<WallPiece>& pieces = lines.pieces;
    double fuzz = 0.0;
    for (const Wall& w : lines.walls) fuzz = std::max(fuzz, w.fuzz);
    const double grow = lines.distance + 2.0 * fuzz;
    const auto left = [&](std::size_t i) {
        return std::min(pieces[i].a.real(), pieces[i].b.real());
    };
    std::vector<std::size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t i, std::size_t j) { return left(i) < left(j); });
    for (std::size_t k = 0; k < order.size(); ++k) {
        const WallPiece& p = pieces[order[k]];
        const double right = std::max(p.a.real(), p.b.real()) + grow;
        const double bottom = std::min(p.a.imag(), p.b.imag()) - grow;
        const double top = std::max(p.a.imag(), p.b.imag()) + grow;
        for (std::size_t m = k + 1; m < order.size() && left(order[m]) <= right; ++m) {
            const WallPiece& q = pieces[order[m]];
            if (std::max(q.a.imag(), q.b.imag()) < bottom ||
                std::min(q.a.imag(), q.b.imag()) > top) {
                continue;
            }
            f(std::min(order[k], order[m]), std::max(order[k], order[m]));
        }
    }
}

// Two pieces within their walls' tolerance of each other: the range of each within it of the
// other (as places along its wall), the stretch that range is part of, and where they cross.
struct PieceContact {
    std::size_t piece[2];
    double from[2];
    double to[2];
    std::size_t stretch[2];
    bool crosses;
    double at[2];  // where they cross: the parameter on each piece
};

// A stretch of a wall's line within the tolerance of another wall, or of another part of it.
struct Stretch {
    std::size_t wall;
    double from;  // places along the wall; `to` beyond its last piece when it runs round the end
    double to;
    bool whole;  // all of a closed wall
};

// An end of an open wall that lies in a place.
struct PlaceEnd {
    std::size_t piece;  // its piece, and its parameter there
    double t;
    Complex z;
    std::size_t stretch;
};

// A place where walls come together: the stretches of each, joined through their pieces'
// contacts.
struct WallPlace {
    std::size_t first = 0;
    std::size_t second = 0;
    WallContactKind kind = WallContactKind::kTouch;
    std::vector<std::size_t> stretches;
    std::vector<std::size_t> contacts;
    std::vector<PlaceEnd> ends;
    Complex at;
    bool point[2] = {false, false};  // a point of the wall's line lies in the place
};

// The places where the walls come together, and their kinds.
class Meetings {
  public:
    Meetings(std::span<const Wall> walls, double distance) : lines_(walls, distance) {
        findContacts();
        findStretches();
        findPlaces();
    }

    const WallLines& lines() const { return lines_; }
    const std::vector<PieceContact>& contacts() const { return contacts_; }
    const std::vector<WallPlace>& places() const { return places_; }

    // The point of the pieces across the place from the stretch that lies nearest to z: its
    // piece and its parameter there.
    std::pair<std::size_t, double> nearestAcross(const WallPlace& place, std::size_t stretch,
                                                 Complex z) const {
        std::pair<std::size_t, double> nearest{kNone, 0.0};
        double least = 0.0;
        for (const std::size_t q : across(place, stretch)) {
            const WallPiece& piece = lines_.pieces[q];
            const double d = segmentdistance(z, piece.a, piece.b);
            if (nearest.first == kNone || d < least) {
                least = d;
                nearest = {q, segmentparameter(z, piece.a, piece.b)};
            }
        }
        return nearest;
    }

  private:
    void findContacts() {
        forEachNearPair(lines_, [&](std::size_t i, std::size_t j) {
            const WallPiece& p = lines_.pieces[i];
            const WallPiece& q = lines_.pieces[j];
            const double tolerance = lines_.tolerance(p.wall, q.wall);
            if (p.wall == q.wall && lines_.neighbours(p, q, tolerance)) return;
            const auto onP = nearRange(p.a, p.b, q.a, q.b, tolerance);
            const auto onQ = nearRange(q.a, q.b, p.a, p.b, tolerance);
            if (!onP || !onQ) return;
            const double k = static_cast<double>(p.index);
            const double m = static_cast<double>(q.index);
            PieceContact c{.piece = {i, j},
                           .from = {k + onP->first, m + onQ->first},
                           .to = {k + onP->second, m + onQ->second},
                           .stretch = {kNone, kNone},
                           .crosses = false,
                           .at = {0.0, 0.0}};
            c.crosses = segmentcrossing(p.a, p.b, q.a, q.b, c.at[0], c.at[1]);
            contacts_.push_back(c);
        });
    }

    // The ranges on one wall near one other wall (or near the wall itself) merge into stretches
    // where they overlap or follow on, on a closed wall also round its end; the stretches that
    // contacts join are one place.
    void findStretches() {
        std::map<std::pair<std::size_t, std::size_t>, std::vector<std::pair<std::size_t, int>>>
            ranges;
        for (std::size_t c = 0; c < contacts_.size(); ++c) {
            const std::size_t v = lines_.pieces[contacts_[c].piece[0]].wall;
            const std::size_t w = lines_.pieces[contacts_[c].piece[1]].wall;
            ranges[{v, w}].emplace_back(c, 0);
            ranges[{w, v}].emplace_back(c, 1);
        }
        for (auto& [pair, list] : ranges) {
            const std::size_t wall = pair.first;
            std::sort(list.begin(), list.end(), [&](const auto& x, const auto& y) {
                return contacts_[x.first].from[x.second] < contacts_[y.first].from[y.second];
            });
            const std::size_t head = stretches_.size();
            for (const auto& [c, side] : list) {
                PieceContact& contact = contacts_[c];
                if (stretches_.size() == head || contact.from[side] > stretches_.back().to) {
                    stretches_.push_back({wall, contact.from[side], contact.to[side], false});
                }
                stretches_.back().to = std::max(stretches_.back().to, contact.to[side]);
                contact.stretch[side] = stretches_.size() - 1;
            }
            const double n = static_cast<double>(lines_.count(wall));
            if (lines_.closed[wall] == 0 || stretches_[head].from > 0.0 ||
                stretches_.back().to < n) {
                continue;
            }
            if (stretches_.size() == head + 1) {
                stretches_[head].whole = true;
                continue;
            }
            // The last stretch runs on round the end into the first: one stretch.
            const std::size_t tail = stretches_.size() - 1;
            stretches_[head].from = stretches_[tail].from;
            stretches_[head].to += n;
            stretches_.pop_back();
            for (const auto& [c, side] : list) {
                if (contacts_[c].stretch[side] == tail) contacts_[c].stretch[side] = head;
            }
        }
        Groups groups;
        for (std::size_t s = 0; s < stretches_.size(); ++s) groups.add();
        for (const PieceContact& c : contacts_) groups.unite(c.stretch[0], c.stretch[1]);
        for (std::size_t s = 0; s < stretches_.size(); ++s) group_.push_back(groups.of(s));
    }

    void findPlaces() {
        std::map<std::size_t, std::size_t> placeOf;  // by the stretches' group
        for (std::size_t c = 0; c < contacts_.size(); ++c) {
            const auto [at, added] =
                placeOf.emplace(group_[contacts_[c].stretch[0]], places_.size());
            if (added) {
                const std::size_t v = lines_.pieces[contacts_[c].piece[0]].wall;
                const std::size_t w = lines_.pieces[contacts_[c].piece[1]].wall;
                places_.emplace_back();
                places_.back().first = std::min(v, w);
                places_.back().second = std::max(v, w);
            }
            places_[at->second].contacts.push_back(c);
        }
        for (std::size_t s = 0; s < stretches_.size(); ++s) {
            places_[placeOf.at(group_[s])].stretches.push_back(s);
        }
        for (WallPlace& place : places_) judge(place);
    }

    // The pieces across the place from the stretch: those of its contacts on the other side.
    std::vector<std::size_t> across(const WallPlace& place, std::size_t stretch) const {
        std::vector<std::size_t> pieces;
        for (const std::size_t c : place.contacts) {
            for (int side = 0; side < 2; ++side) {
                if (contacts_[c].stretch[side] == stretch) {
                    pieces.push_back(contacts_[c].piece[1 - side]);
                }
            }
        }
        return pieces;
    }

    // The side of z from the pieces: 1 on the left, -1 on the right, 0 where its nearest point
    // is an end of their wall (or it lies on them).
    int side(Complex z, const std::vector<std::size_t>& pieces) const {
        std::size_t nearest = pieces.front();
        for (const std::size_t q : pieces) {
            const WallPiece& p = lines_.pieces[q];
            const WallPiece& best = lines_.pieces[nearest];
            if (segmentdistance(z, p.a, p.b) < segmentdistance(z, best.a, best.b)) nearest = q;
        }
        const WallPiece& q = lines_.pieces[nearest];
        const double u = segmentparameter(z, q.a, q.b);
        Complex along = q.b - q.a;
        const Complex from = q.a + u * along;
        // At a point of the line, the side of the mean direction of its two pieces.
        if (u == 0.0 || u == 1.0) {
            const std::size_t other = u == 0.0 ? lines_.before(nearest) : lines_.after(nearest);
            if (other == kNone) return 0;
            const Complex next = lines_.pieces[other].b - lines_.pieces[other].a;
            along = along / std::abs(along) + next / std::abs(next);
        }
        const double cross = polygoncross(along, z - from);
        return cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
    }

    // Its ends, the points of the lines in it, where it lies and its kind: a place with an end
    // is one where walls meet; without, they cross where a stretch enters it on one side of the
    // other wall and leaves it on the other.
    void judge(WallPlace& place) {
        for (const std::size_t s : place.stretches) {
            const Stretch& stretch = stretches_[s];
            const std::size_t w = stretch.wall;
            if (lines_.closed[w] == 0 && stretch.from == 0.0) {
                const std::size_t first = lines_.start[w];
                place.ends.push_back({first, 0.0, lines_.pieces[first].a, s});
            }
            if (lines_.closed[w] == 0 && stretch.to == static_cast<double>(lines_.count(w))) {
                const std::size_t last = lines_.start[w + 1] - 1;
                place.ends.push_back({last, 1.0, lines_.pieces[last].b, s});
            }
            if (stretch.whole || std::floor(stretch.to) >= std::ceil(stretch.from)) {
                place.point[w == place.first ? 0 : 1] = true;
            }
        }
        std::optional<Complex> crossing;
        for (const std::size_t c : place.contacts) {
            const PieceContact& contact = contacts_[c];
            if (!contact.crosses) continue;
            const WallPiece& p = lines_.pieces[contact.piece[0]];
            const Complex z = p.a + contact.at[0] * (p.b - p.a);
            if (!crossing ||
                std::pair(z.real(), z.imag()) < std::pair(crossing->real(), crossing->imag())) {
                crossing = z;
            }
        }
        const Stretch& first = stretches_[place.stretches.front()];
        place.at = crossing.value_or(lines_.at(first.wall, 0.5 * (first.from + first.to)));
        if (!place.ends.empty()) {
            place.kind = WallContactKind::kEnd;
            return;
        }
        for (const std::size_t s : place.stretches) {
            const Stretch& stretch = stretches_[s];
            if (stretch.whole) continue;
            const std::vector<std::size_t> pieces = across(place, s);
            const int before = side(lines_.at(stretch.wall, stretch.from), pieces);
            const int after = side(lines_.at(stretch.wall, stretch.to), pieces);
            if (before != 0 && after != 0 && before != after) {
                place.kind = WallContactKind::kCross;
                return;
            }
        }
    }

    WallLines lines_;
    std::vector<PieceContact> contacts_;
    std::vector<Stretch> stretches_;
    std::vector<std::size_t> group_;  // each stretch's group of stretches joined by contacts
    std::vector<WallPlace> places_;
};

// The points where the pieces are cut, joined into nodes: the points of a place where walls meet
// or cross are one node, and so are those of different places within the distance of each other
// (three walls through one point). A node lies where its place does, at the end where one lies.
class RingNodes {
  public:
    explicit RingNodes(const Meetings& meetings) : meetings_(meetings) {
        const WallLines& lines = meetings.lines();
        cuts_.assign(lines.pieces.size(), {0.0, 1.0});
        for (const WallPlace& place : meetings.places()) {
            if (place.kind == WallContactKind::kEnd) {
                endNodes(place);
            } else if (place.kind == WallContactKind::kCross) {
                const std::size_t node = newNode(place.at);
                for (const std::size_t c : place.contacts) crossingCut(c, node);
            }
        }
        std::vector<std::size_t> first(lines.pieces.size());
        for (std::size_t p = 0; p < lines.pieces.size(); ++p) {
            std::vector<double>& cuts = cuts_[p];
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            const WallPiece& piece = lines.pieces[p];
            first[p] = at_.size();
            for (const double t : cuts) {
                add(t == 0.0 ? piece.a : t == 1.0 ? piece.b : piece.a + t * (piece.b - piece.a));
            }
        }
        const auto point = [&](std::size_t p, double t) {
            const std::vector<double>& cuts = cuts_[p];
            return first[p] + static_cast<std::size_t>(
                                  std::lower_bound(cuts.begin(), cuts.end(), t) - cuts.begin());
        };
        // Along a wall its pieces follow on, a closed wall's last piece into its first; a piece
        // within the distance is one node.
        for (std::size_t p = 0; p < lines.pieces.size(); ++p) {
            const std::size_t next = lines.after(p);
            if (next != kNone) groups_.unite(point(p, 1.0), point(next, 0.0));
            const WallPiece& piece = lines.pieces[p];
            if (std::abs(piece.b - piece.a) <= lines.distance) {
                groups_.unite(point(p, 0.0), point(p, 1.0));
            }
        }
        std::vector<std::size_t> meeting;
        for (const auto& [p, t, node] : requests_) {
            groups_.unite(point(p, t), point(nodes_[node].first, nodes_[node].second));
            meeting.push_back(point(p, t));
        }
        joinNear(meeting, lines.distance);
        for (const auto& [p, t, node] : requests_) at_[groups_.of(point(p, t))] = where_[node];
        points_.resize(lines.pieces.size());
        for (std::size_t p = 0; p < lines.pieces.size(); ++p) {
            for (std::size_t k = 0; k < cuts_[p].size(); ++k) points_[p].push_back(first[p] + k);
        }
    }

    // The cut points of each piece along it.
    const std::vector<std::size_t>& points(std::size_t piece) const { return points_[piece]; }
    std::size_t node(std::size_t point) { return groups_.of(point); }
    Complex at(std::size_t node) const { return at_[node]; }
    std::size_t count() const { return at_.size(); }

  private:
    // Each end of the place and the nearest point across from it are one node; so are ends
    // within their tolerance of each other, and every crossing with the nearest end.
    void endNodes(const WallPlace& place) {
        const WallLines& lines = meetings_.lines();
        const double tolerance = lines.tolerance(place.first, place.second);
        std::vector<std::size_t> nodes;
        for (const PlaceEnd& end : place.ends) {
            std::size_t node = kNone;
            for (std::size_t k = 0; k < nodes.size() && node == kNone; ++k) {
                if (std::abs(place.ends[k].z - end.z) <= tolerance) node = nodes[k];
            }
            if (node == kNone) node = newNode(end.z);
            nodes.push_back(node);
            cut(end.piece, end.t, node);
            const auto [piece, t] = meetings_.nearestAcross(place, end.stretch, end.z);
            cut(piece, t, node);
        }
        for (const std::size_t c : place.contacts) {
            const PieceContact& contact = meetings_.contacts()[c];
            if (!contact.crosses) continue;
            const WallPiece& p = lines.pieces[contact.piece[0]];
            const Complex z = p.a + contact.at[0] * (p.b - p.a);
            std::size_t nearest = 0;
            for (std::size_t k = 1; k < nodes.size(); ++k) {
                if (std::abs(place.ends[k].z - z) < std::abs(place.ends[nearest].z - z)) {
                    nearest = k;
                }
            }
            crossingCut(c, nodes[nearest]);
        }
    }

    void crossingCut(std::size_t c, std::size_t node) {
        const PieceContact& contact = meetings_.contacts()[c];
        if (!contact.crosses) return;
        cut(contact.piece[0], contact.at[0], node);
        cut(contact.piece[1], contact.at[1], node);
    }

    std::size_t newNode(Complex z) {
        where_.push_back(z);
        nodes_.emplace_back(kNone, 0.0);
        return where_.size() - 1;
    }

    // The piece is cut at t for the node: the node's first cut names it.
    void cut(std::size_t piece, double t, std::size_t node) {
        cuts_[piece].push_back(t);
        requests_.emplace_back(piece, t, node);
        if (nodes_[node].first == kNone) nodes_[node] = {piece, t};
    }

    void add(Complex z) {
        at_.push_back(z);
        groups_.add();
    }

    // Joins the points within the distance of each other.
    void joinNear(std::vector<std::size_t> points, double distance) {
        std::sort(points.begin(), points.end(),
                  [&](std::size_t i, std::size_t j) { return at_[i].real() < at_[j].real(); });
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Complex z = at_[points[k]];
            for (std::size_t m = k + 1;
                 m < points.size() && at_[points[m]].real() - z.real() <= distance; ++m) {
                if (std::abs(at_[points[m]] - z) <= distance) groups_.unite(points[k], points[m]);
            }
        }
    }

    const Meetings& meetings_;
    std::vector<std::vector<double>> cuts_;                               // per piece
    std::vector<std::tuple<std::size_t, double, std::size_t>> requests_;  // piece, t, node
    std::vector<std::pair<std::size_t, double>> nodes_;                   // each node's first cut
    std::vector<Complex> where_;                                          // each node's place
    std::vector<Complex> at_;  // per point, then per node
    Groups groups_;
    std::vector<std::vector<std::size_t>> points_;
};

// The plane graph of the pieces between the nodes. Edge e runs from `from` to `to` in its wall's
// sense; its half-edge 2e runs that way, 2e + 1 back.
class RingGraph {
  public:
    RingGraph(RingNodes& nodes, const std::vector<WallPiece>& pieces) : nodes_(nodes) {
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> known;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            const std::vector<std::size_t>& points = nodes.points(p);
            for (std::size_t k = 1; k < points.size(); ++k) {
                const std::size_t from = nodes.node(points[k - 1]);
                const std::size_t to = nodes.node(points[k]);
                // Walls along the same line share their pieces there; the first wall keeps them.
                if (from == to || !known.emplace(std::minmax(from, to), edges_.size()).second) {
                    continue;
                }
                edges_.push_back({from, to, pieces[p].wall});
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

std::vector<Wall> sowallsoflayer(std::span<const Wall> walls, int layer) {
    std::vector<Wall> inLayer;
    for (const Wall& w : walls) {
        if (w.layer == layer) inLayer.push_back(w);
    }
    return inLayer;
}

std::vector<WallRing> sowallrings(std::span<const Wall> walls, double distance) {
    const Meetings meetings(walls, distance);
    RingNodes nodes(meetings);
    const RingGraph graph(nodes, meetings.lines().pieces);

    std::vector<WallRing> rings;
    std::vector<char> walked(graph.halfEdges(), 0);
    std::vector<std::size_t> onPath(nodes.count(), kNone);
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

std::vector<WallContact> sowallcontacts(std::span<const Wall> walls, double distance) {
    const Meetings meetings(walls, distance);
    std::vector<WallContact> contacts;
    for (const WallPlace& place : meetings.places()) {
        const WallContact contact{place.first, place.second,   place.kind,
                                  place.at,    place.point[0], place.point[1]};
        if (place.kind != WallContactKind::kEnd) {
            contacts.push_back(contact);
            continue;
        }
        // Each end once: ends within their tolerance of each other are one.
        const double tolerance = meetings.lines().tolerance(place.first, place.second);
        const std::size_t before = contacts.size();
        for (const PlaceEnd& end : place.ends) {
            const bool known = std::any_of(
                contacts.begin() + static_cast<std::ptrdiff_t>(before), contacts.end(),
                [&](const WallContact& c) { return std::abs(c.at - end.z) <= tolerance; });
            if (known) continue;
            contacts.push_back(contact);
            contacts.back().at = end.z;
        }
    }
    std::sort(contacts.begin(), contacts.end(), [](const WallContact& j, const WallContact& k) {
        return std::tuple(j.first, j.second, j.at.real(), j.at.imag()) <
               std::tuple(k.first, k.second, k.at.real(), k.at.imag());
    });
    return contacts;
}

std::vector<WallJoin> sowalljoins(std::span<const Wall> walls, double distance) {
    std::vector<WallJoin> joins;
    for (const WallContact& c : sowallcontacts(walls, distance)) {
        if (c.kind != WallContactKind::kTouch) joins.push_back({c.first, c.second, c.at});
    }
    return joins;
}

}  // namespace zyfon
