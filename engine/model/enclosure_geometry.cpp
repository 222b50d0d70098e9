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

void EnclosureContents::balancing(Place place, std::string_view element, int strengths) {
    level(place);
    if (place == Place::kOutside) return;
    balanced = true;
    const auto named = [&](const Balancer& b) { return !element.empty() && b.element == element; };
    const auto same = std::find_if(balancers.begin(), balancers.end(), named);
    if (same == balancers.end()) {
        balancers.push_back({std::string(element), strengths});
    } else {
        same->strengths = std::max(same->strengths, strengths);
    }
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

// The closed areas are the rows and the balancing elements' strengths the columns of a
// bipartite graph, an edge where an element lies in an area. Where the areas' balance equations
// have a solution for any given discharges (the shares of the strengths are lengths and areas,
// with nothing to tie them), each strength balances one area: a matching of the graph. An area
// with a net given discharge is balanced when every largest matching covers it: when one leaves
// it out, the strengths are all needed by the other areas, and its given discharge lies beyond
// what they can take up. The areas a largest matching can leave out are those it leaves out and
// those reached from them by turns of an edge to a strength and that strength's own areas.
// Areas left out of the check (unaccounted) have no equation; an unnamed balancer serves its own
// area alone.
std::optional<UnbalancedEnclosure> unbalancedenclosure(std::span<const EnclosureContents> all) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::string> names;  // the columns: the named balancers
    std::map<std::string, std::size_t, std::less<>> columns;
    std::vector<int> capacity;  // their strengths
    std::vector<std::vector<std::size_t>> edges(all.size());
    std::vector<char> closed(all.size(), 0);  // the rows: areas with an equation of their own
    for (std::size_t r = 0; r < all.size(); ++r) {
        const EnclosureContents& c = all[r];
        const bool ownBalancer = std::any_of(c.balancers.begin(), c.balancers.end(),
                                             [](const auto& b) { return b.element.empty(); });
        if (c.unaccounted || ownBalancer) continue;
        closed[r] = 1;
        for (const EnclosureContents::Balancer& b : c.balancers) {
            const auto [at, fresh] = columns.try_emplace(b.element, names.size());
            if (fresh) {
                names.push_back(b.element);
                capacity.push_back(b.strengths);
            }
            capacity[at->second] = std::max(capacity[at->second], b.strengths);
            edges[r].push_back(at->second);
        }
    }
    // A largest matching, an area at a time, each by the shortest path of turns to a strength
    // not yet used up (the areas from which each strength and area was reached kept for the way
    // back).
    std::vector<std::size_t> matched(all.size(), kNone);
    std::vector<std::vector<std::size_t>> holding(names.size());  // the areas each strength has
    std::vector<std::size_t> reachedFrom(names.size());
    // Marks of the search from each area: the area's place plus one.
    std::vector<std::size_t> seenArea(all.size(), 0);
    std::vector<std::size_t> seenStrength(names.size(), 0);
    const auto release = [&](std::size_t column, std::size_t area) {
        std::vector<std::size_t>& h = holding[column];
        h.erase(std::find(h.begin(), h.end(), area));
    };
    for (std::size_t start = 0; start < all.size(); ++start) {
        if (closed[start] == 0 || edges[start].empty()) continue;
        const std::size_t mark = start + 1;
        std::vector<std::size_t> queue{start};
        seenArea[start] = mark;
        std::size_t free = kNone;
        for (std::size_t q = 0; q < queue.size() && free == kNone; ++q) {
            for (const std::size_t column : edges[queue[q]]) {
                if (seenStrength[column] == mark) continue;
                seenStrength[column] = mark;
                reachedFrom[column] = queue[q];
                if (std::cmp_less(holding[column].size(), capacity[column])) {
                    free = column;
                    break;
                }
                for (const std::size_t area : holding[column]) {
                    if (seenArea[area] != mark) {
                        seenArea[area] = mark;
                        queue.push_back(area);
                    }
                }
            }
        }
        // Each area on the way takes the strength it reached, and gives up the one it held to
        // the area that reached that one.
        for (std::size_t column = free; column != kNone;) {
            const std::size_t area = reachedFrom[column];
            const std::size_t given = matched[area];
            if (given != kNone) release(given, area);
            holding[column].push_back(area);
            matched[area] = column;
            column = given;
        }
    }
    // The areas some largest matching leaves out.
    std::vector<char> left(all.size(), 0);
    std::vector<std::size_t> queue;
    for (std::size_t r = 0; r < all.size(); ++r) {
        if (closed[r] != 0 && matched[r] == kNone) {
            left[r] = 1;
            queue.push_back(r);
        }
    }
    std::vector<char> turned(names.size(), 0);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        for (const std::size_t column : edges[queue[q]]) {
            if (turned[column] != 0) continue;
            turned[column] = 1;
            for (const std::size_t area : holding[column]) {
                if (left[area] == 0) {
                    left[area] = 1;
                    queue.push_back(area);
                }
            }
        }
    }
    for (std::size_t r = 0; r < all.size(); ++r) {
        if (left[r] == 0 || !all[r].holdsNetGiven()) continue;
        UnbalancedEnclosure u{r, {}};
        for (const std::size_t column : edges[r]) u.taken.push_back(names[column]);
        return u;
    }
    return std::nullopt;
}

}  // namespace zyfon
