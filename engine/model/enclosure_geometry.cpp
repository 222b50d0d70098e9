#include "engine/model/enclosure_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/numerics/polygon_shape.h"

namespace zyfon {

namespace {

// A net given discharge below this fraction of the sum of its terms' magnitudes is the rounding
// of terms that balance (the families keep their discharges in single precision).
constexpr double kEnclosureBalanceTolerance = 1e-5;
// Points closer to the outline than this fraction of its extent (beyond its fuzz) lie on it.
constexpr double kEnclosureRounding = 1e-9;

double enclosureSegments(Complex a, Complex b, Complex c, Complex d) {
    double s = 0.0;
    double u = 0.0;
    if (segmentcrossing(a, b, c, d, s, u)) return 0.0;
    return std::min({segmentdistance(a, c, d), segmentdistance(b, c, d), segmentdistance(c, a, b),
                     segmentdistance(d, a, b)});
}

// Even-odd rule for the closed polygon of the nodes.
bool enclosureHolds(std::span<const Complex> nodes, Complex z) {
    bool inside = false;
    const std::size_t n = nodes.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Complex a = nodes[i];
        const Complex b = nodes[j];
        if ((a.imag() > z.imag()) == (b.imag() > z.imag())) continue;
        const double x =
            a.real() + (z.imag() - a.imag()) * (b.real() - a.real()) / (b.imag() - a.imag());
        if (z.real() < x) inside = !inside;
    }
    return inside;
}

// A point inside the simple polygon: half way from the middle of its first side to the nearest
// point where the normal into the polygon there meets it again.
Complex enclosureInteriorPoint(std::span<const Complex> nodes) {
    const Complex a = nodes[0];
    const Complex b = nodes[1];
    const Complex middle = 0.5 * (a + b);
    // Counter-clockwise the inside lies on the left of every side.
    const double sense = polygonsignedarea(nodes) > 0.0 ? 1.0 : -1.0;
    const Complex normal = Complex(0.0, sense) * (b - a) / std::abs(b - a);
    double nearest = std::numeric_limits<double>::infinity();
    const std::size_t n = nodes.size();
    for (std::size_t i = 1; i < n; ++i) {
        const Complex c = nodes[i];
        const Complex side = nodes[(i + 1) % n] - c;
        const double across = polygoncross(normal, side);
        if (across == 0.0) continue;
        const double s = polygoncross(c - middle, side) / across;
        const double u = polygoncross(c - middle, normal) / across;
        if (s > 0.0 && u >= 0.0 && u <= 1.0) nearest = std::min(nearest, s);
    }
    return middle + 0.5 * nearest * normal;
}

}  // namespace

Enclosure::Enclosure(int layer, std::vector<Complex> outline, double fuzz)
    : layer_(layer),
      outline_(std::move(outline)),
      fuzz_(fuzz),
      area_(0.0),
      outlineArea_(std::abs(polygonsignedarea(outline_))),
      interior_(enclosureInteriorPoint(outline_)),
      low_(outline_.front()),
      high_(outline_.front()),
      rounding_(0.0) {
    area_ = outlineArea_;
    double extent = 0.0;
    for (const Complex z : outline_) {
        extent = std::max(extent, std::abs(z - outline_.front()));
        low_ = {std::min(low_.real(), z.real()), std::min(low_.imag(), z.imag())};
        high_ = {std::max(high_.real(), z.real()), std::max(high_.imag(), z.imag())};
    }
    fuzz_ += kEnclosureRounding * extent;
    rounding_ = kEnclosureRounding * (extent + std::abs(low_) + std::abs(high_));
}

bool Enclosure::within(const Enclosure& other) const {
    return outlineArea_ < other.outlineArea_ && !other.apart(interior_, interior_, 0.0) &&
           enclosureHolds(other.outline_, interior_);
}

std::vector<std::vector<std::size_t>> Enclosure::holders(std::span<const Enclosure> enclosures) {
    const std::size_t n = enclosures.size();
    std::vector<std::vector<std::size_t>> holders(n);
    std::vector<int> layers;
    for (const Enclosure& e : enclosures) layers.push_back(e.layer_);
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    for (const int layer : layers) {
        std::vector<std::size_t> members;
        Complex low(std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity());
        Complex high = -low;
        for (std::size_t k = 0; k < n; ++k) {
            const Enclosure& e = enclosures[k];
            if (e.layer_ != layer) continue;
            members.push_back(k);
            low = {std::min(low.real(), e.low_.real() - e.rounding_),
                   std::min(low.imag(), e.low_.imag() - e.rounding_)};
            high = {std::max(high.real(), e.high_.real() + e.rounding_),
                    std::max(high.imag(), e.high_.imag() + e.rounding_)};
        }
        // A grid of about one cell per enclosure over them all; each cell lists the enclosures
        // whose box, widened by its margin, reaches into it, so that those whose box holds a
        // point are among those of the point's cell.
        const auto side = static_cast<std::size_t>(std::ceil(std::sqrt(members.size())));
        const Complex size = (high - low) / static_cast<double>(side);
        const auto cellOf = [&](double x, double from, double width) {
            const double c = std::floor((x - from) / width);
            if (!(c > 0.0)) return std::size_t{0};
            return static_cast<std::size_t>(std::min(c, static_cast<double>(side - 1)));
        };
        const auto column = [&](double x) { return cellOf(x, low.real(), size.real()); };
        const auto row = [&](double y) { return cellOf(y, low.imag(), size.imag()); };
        std::vector<std::vector<std::size_t>> cells(side * side);
        for (const std::size_t k : members) {
            const Enclosure& e = enclosures[k];
            const std::size_t r1 = row(e.low_.imag() - e.rounding_);
            const std::size_t r2 = row(e.high_.imag() + e.rounding_);
            const std::size_t c1 = column(e.low_.real() - e.rounding_);
            const std::size_t c2 = column(e.high_.real() + e.rounding_);
            for (std::size_t r = r1; r <= r2; ++r) {
                for (std::size_t c = c1; c <= c2; ++c) cells[r * side + c].push_back(k);
            }
        }
        for (const std::size_t k : members) {
            const Enclosure& e = enclosures[k];
            const Complex p = e.interior_;
            for (const std::size_t j : cells[row(p.imag()) * side + column(p.real())]) {
                if (j != k && e.within(enclosures[j])) holders[k].push_back(j);
            }
        }
    }
    return holders;
}

void Enclosure::leaveOut(const Enclosure& inner) {
    leftOut_.push_back(inner.outline_);
    area_ -= inner.outlineArea_;
    fuzz_ = std::max(fuzz_, inner.fuzz_);
}

bool Enclosure::contains(Complex z) const {
    if (!enclosureHolds(outline_, z)) return false;
    return std::none_of(leftOut_.begin(), leftOut_.end(), [&](const std::vector<Complex>& inner) {
        return enclosureHolds(inner, z);
    });
}

bool Enclosure::apart(Complex low, Complex high, double gap) const {
    const double g = gap + rounding_;
    return low.real() - g > high_.real() || high.real() + g < low_.real() ||
           low.imag() - g > high_.imag() || high.imag() + g < low_.imag();
}

bool Enclosure::apart(std::span<const Complex> points, double gap) const {
    Complex low = points.front();
    Complex high = points.front();
    for (const Complex z : points) {
        low = {std::min(low.real(), z.real()), std::min(low.imag(), z.imag())};
        high = {std::max(high.real(), z.real()), std::max(high.imag(), z.imag())};
    }
    return apart(low, high, gap);
}

double Enclosure::distance(Complex a, Complex b) const {
    double d = std::numeric_limits<double>::infinity();
    const auto along = [&](const std::vector<Complex>& outline) {
        const std::size_t n = outline.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            d = std::min(d, enclosureSegments(a, b, outline[j], outline[i]));
        }
    };
    along(outline_);
    for (const std::vector<Complex>& inner : leftOut_) along(inner);
    return d;
}

// Called where no wall comes near the disc or the polygon: an outline left out lies wholly
// within it or wholly outside it.
bool Enclosure::holdsLeftOut(Complex centre, double radius) const {
    return std::any_of(leftOut_.begin(), leftOut_.end(), [&](const std::vector<Complex>& inner) {
        return std::abs(inner.front() - centre) <= radius;
    });
}

bool Enclosure::holdsLeftOut(std::span<const Complex> nodes) const {
    return std::any_of(leftOut_.begin(), leftOut_.end(), [&](const std::vector<Complex>& inner) {
        return enclosureHolds(nodes, inner.front());
    });
}

Place Enclosure::point(Complex z, double radius) const {
    if (apart(z, z, radius + fuzz_)) return Place::kOutside;
    if (distance(z, z) > radius + fuzz_) {
        if (!contains(z)) return Place::kOutside;
        return holdsLeftOut(z, radius) ? Place::kAcross : Place::kInside;
    }
    for (const Complex v : outline_) {
        if (std::abs(v - z) > radius - fuzz_) return Place::kAcross;
    }
    return Place::kAround;
}

Place Enclosure::polygon(std::span<const Complex> nodes) const {
    if (nodes.empty() || apart(nodes, fuzz_)) return Place::kOutside;
    if (distance(nodes.back(), nodes.front()) <= fuzz_) return Place::kAcross;
    const Place place = polyline(nodes);
    if (place == Place::kInside) return holdsLeftOut(nodes) ? Place::kAcross : Place::kInside;
    if (place != Place::kOutside) return place;
    return enclosureHolds(nodes, outline_.front()) ? Place::kAround : Place::kOutside;
}

Place Enclosure::polyline(std::span<const Complex> points) const {
    if (points.empty() || apart(points, fuzz_)) return Place::kOutside;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Complex b = points[k + 1 < points.size() ? k + 1 : k];
        if (distance(points[k], b) <= fuzz_) return Place::kAcross;
    }
    return contains(points.front()) ? Place::kInside : Place::kOutside;
}

bool Enclosure::reaches(std::span<const Complex> nodes, Complex centre, double radius) const {
    return point(centre, radius) != Place::kOutside && polygon(nodes) != Place::kOutside;
}

double Enclosure::lengthInside(Complex z1, Complex z2) const {
    if (apart(std::array{z1, z2}, 0.0)) return 0.0;
    std::vector<double> cuts{0.0, 1.0};
    const auto cut = [&](const std::vector<Complex>& outline) {
        const std::size_t n = outline.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            double s = 0.0;
            double u = 0.0;
            if (segmentcrossing(z1, z2, outline[j], outline[i], s, u)) cuts.push_back(s);
        }
    };
    cut(outline_);
    for (const std::vector<Complex>& inner : leftOut_) cut(inner);
    std::sort(cuts.begin(), cuts.end());
    double inside = 0.0;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double middle = 0.5 * (cuts[k] + cuts[k + 1]);
        if (contains(z1 + middle * (z2 - z1))) inside += cuts[k + 1] - cuts[k];
    }
    return inside * std::abs(z2 - z1);
}

void EnclosureContents::take(double q) {
    given += q;
    givenSize += std::abs(q);
}

namespace {

void enclosureBalancer(EnclosureContents& contents, Place place, std::string_view element,
                       int strengths, std::vector<char> conditionsInside) {
    contents.level(place);
    if (place == Place::kOutside) return;
    contents.balanced = true;
    const auto named = [&](const EnclosureContents::Balancer& b) {
        return !element.empty() && b.element == element;
    };
    const auto same = std::find_if(contents.balancers.begin(), contents.balancers.end(), named);
    if (same == contents.balancers.end()) {
        contents.balancers.push_back(
            {std::string(element), strengths, std::move(conditionsInside)});
        return;
    }
    same->strengths = std::max(same->strengths, strengths);
    if (same->conditionsInside.size() < conditionsInside.size()) {
        same->conditionsInside.resize(conditionsInside.size(), 0);
    }
    for (std::size_t j = 0; j < conditionsInside.size(); ++j) {
        same->conditionsInside[j] =
            static_cast<char>(same->conditionsInside[j] | conditionsInside[j]);
    }
}

}  // namespace

void EnclosureContents::balancing(Place place, std::string_view element, int strengths) {
    enclosureBalancer(*this, place, element, strengths, {});
}

void EnclosureContents::balancing(Place place, std::string_view element,
                                  std::span<const Place> conditions) {
    std::vector<char> inside;
    for (const Place c : conditions) inside.push_back(c != Place::kOutside ? 1 : 0);
    const int strengths = std::max(1, static_cast<int>(inside.size()));
    enclosureBalancer(*this, place, element, strengths, std::move(inside));
}

void EnclosureContents::level(Place place) {
    if (place != Place::kOutside) levelInside = true;
    if (place != Place::kInside) levelOutside = true;
}

void EnclosureContents::unknown(std::string_view element) {
    unaccounted = true;
    if (unreckoned.empty()) unreckoned = element;
}

bool EnclosureContents::holdsNetGiven() const {
    return !unaccounted && std::abs(given) > kEnclosureBalanceTolerance * givenSize;
}

bool EnclosureContents::unbalanced() const {
    return !balanced && holdsNetGiven();
}

bool EnclosureContents::passesWater() const {
    return !balanced && !unreckoned.empty();
}

// The needs and what serves them are the two sides of a bipartite graph, an edge where a strength
// or a level can serve a need: an area's balance by the strengths of the elements that lie in it,
// a condition by the level of the area of its point and the strengths of the elements that lie
// there. Generically (the shares of the strengths are lengths and areas, the conditions heads at
// points, with nothing to tie them) the equations have a solution when every need is served in
// one matching of the graph. A condition whose point lies outside every enclosure is met by its
// own strength, which then serves nothing else. Areas left out of the check (unaccounted, or
// holding an unnamed balancer) have no balance. Where a largest matching leaves needs unserved,
// the needs it could leave so are those and the ones reached from them by turns of an edge to a
// strength or level and the needs that one serves. Named is the first area among them whose net
// given discharge is left unbalanced, else the first area of any of them.
std::optional<UnbalancedEnclosure> unbalancedenclosure(std::span<const EnclosureContents> all) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    const std::size_t areas = all.size();
    // The named elements, in the order they come, with the areas they lie in and, for each of
    // their conditions, the areas of its point (one in each layer it reads).
    struct Element {
        std::string name;
        int strengths = 1;
        bool told = false;
        std::vector<std::size_t> areas;
        std::vector<std::vector<std::size_t>> conditions;
    };
    std::vector<Element> elements;
    std::map<std::string, std::size_t, std::less<>> byName;
    std::vector<char> open(areas, 0);  // no balance of its own
    for (std::size_t r = 0; r < areas; ++r) {
        for (const EnclosureContents::Balancer& b : all[r].balancers) {
            if (b.element.empty()) {
                open[r] = 1;
                continue;
            }
            const auto [at, fresh] = byName.try_emplace(b.element, elements.size());
            if (fresh) elements.emplace_back().name = b.element;
            Element& e = elements[at->second];
            e.strengths = std::max(e.strengths, b.strengths);
            e.areas.push_back(r);
            if (b.conditionsInside.empty()) continue;
            e.told = true;
            if (e.conditions.size() < b.conditionsInside.size()) {
                e.conditions.resize(b.conditionsInside.size());
            }
            for (std::size_t j = 0; j < b.conditionsInside.size(); ++j) {
                if (b.conditionsInside[j] != 0) e.conditions[j].push_back(r);
            }
        }
        if (all[r].unaccounted) open[r] = 1;
    }
    // What serves: each element's strengths not fixed outside every enclosure, then the levels of
    // the areas that hold conditions.
    std::vector<int> capacity;
    std::vector<std::size_t> strengthOf(elements.size(), kNone);
    std::vector<std::size_t> levelOf(areas, kNone);
    std::vector<std::vector<std::size_t>> servedIn(areas);  // the strengths of the elements there
    for (std::size_t k = 0; k < elements.size(); ++k) {
        Element& e = elements[k];
        if (e.told) e.conditions.resize(static_cast<std::size_t>(e.strengths));
        const auto outside = std::count_if(e.conditions.begin(), e.conditions.end(),
                                           [](const auto& c) { return c.empty(); });
        const int free = e.strengths - static_cast<int>(outside);
        if (free <= 0) continue;
        strengthOf[k] = capacity.size();
        capacity.push_back(free);
        for (const std::size_t r : e.areas) servedIn[r].push_back(strengthOf[k]);
    }
    for (const Element& e : elements) {
        for (const std::vector<std::size_t>& c : e.conditions) {
            for (const std::size_t r : c) {
                if (levelOf[r] != kNone) continue;
                levelOf[r] = capacity.size();
                capacity.push_back(1);
            }
        }
    }
    // The needs, each with its area and what can serve it.
    std::vector<std::size_t> needArea;
    std::vector<std::vector<std::size_t>> edges;
    for (std::size_t r = 0; r < areas; ++r) {
        const bool holds = !all[r].balancers.empty() || all[r].holdsNetGiven();
        if (open[r] != 0 || !holds) continue;
        needArea.push_back(r);
        edges.push_back(servedIn[r]);
    }
    const std::size_t balances = needArea.size();
    for (const Element& e : elements) {
        for (const std::vector<std::size_t>& c : e.conditions) {
            if (c.empty()) continue;
            std::vector<std::size_t> serving;
            for (const std::size_t r : c) {
                serving.push_back(levelOf[r]);
                serving.insert(serving.end(), servedIn[r].begin(), servedIn[r].end());
            }
            std::sort(serving.begin(), serving.end());
            serving.erase(std::unique(serving.begin(), serving.end()), serving.end());
            needArea.push_back(*std::min_element(c.begin(), c.end()));
            edges.push_back(std::move(serving));
        }
    }
    // A largest matching, a need at a time, each by the shortest path of turns to what is not yet
    // used up (the need from which each server was reached kept for the way back).
    const std::size_t needs = edges.size();
    std::vector<std::size_t> matched(needs, kNone);
    std::vector<std::vector<std::size_t>> holding(capacity.size());  // the needs each one serves
    std::vector<std::size_t> reachedFrom(capacity.size());
    // Marks of the search from each need: the need's place plus one.
    std::vector<std::size_t> seenNeed(needs, 0);
    std::vector<std::size_t> seenServer(capacity.size(), 0);
    for (std::size_t start = 0; start < needs; ++start) {
        const std::size_t mark = start + 1;
        std::vector<std::size_t> queue{start};
        seenNeed[start] = mark;
        std::size_t free = kNone;
        for (std::size_t q = 0; q < queue.size() && free == kNone; ++q) {
            for (const std::size_t server : edges[queue[q]]) {
                if (seenServer[server] == mark) continue;
                seenServer[server] = mark;
                reachedFrom[server] = queue[q];
                if (std::cmp_less(holding[server].size(), capacity[server])) {
                    free = server;
                    break;
                }
                for (const std::size_t need : holding[server]) {
                    if (seenNeed[need] != mark) {
                        seenNeed[need] = mark;
                        queue.push_back(need);
                    }
                }
            }
        }
        // Each need on the way takes the server it reached and gives up the one it had to the
        // need that reached that one.
        for (std::size_t server = free; server != kNone;) {
            const std::size_t need = reachedFrom[server];
            const std::size_t before = matched[need];
            if (before != kNone) {
                std::vector<std::size_t>& h = holding[before];
                h.erase(std::find(h.begin(), h.end(), need));
            }
            holding[server].push_back(need);
            matched[need] = server;
            server = before;
        }
    }
    std::vector<char> unserved(needs, 0);
    std::vector<std::size_t> queue;
    for (std::size_t n = 0; n < needs; ++n) {
        if (matched[n] == kNone) {
            unserved[n] = 1;
            queue.push_back(n);
        }
    }
    std::vector<char> turned(capacity.size(), 0);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        for (const std::size_t server : edges[queue[q]]) {
            if (turned[server] != 0) continue;
            turned[server] = 1;
            for (const std::size_t need : holding[server]) {
                if (unserved[need] == 0) {
                    unserved[need] = 1;
                    queue.push_back(need);
                }
            }
        }
    }
    if (queue.empty()) return std::nullopt;
    // The first area whose net given discharge is left unbalanced, else the first of any need.
    std::size_t first = kNone;
    std::size_t firstGiven = kNone;
    for (const std::size_t n : queue) {
        first = std::min(first, needArea[n]);
        if (n < balances && all[needArea[n]].holdsNetGiven()) {
            firstGiven = std::min(firstGiven, needArea[n]);
        }
    }
    if (firstGiven != kNone) first = firstGiven;
    UnbalancedEnclosure u{first, {}};
    for (const EnclosureContents::Balancer& b : all[first].balancers) {
        if (!b.element.empty()) u.elements.push_back(b.element);
    }
    return u;
}

}  // namespace zyfon
