#include "engine/model/enclosure_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
    : layer_(layer), outline_(std::move(outline)), fuzz_(fuzz), area_(0.0) {
    area_ = std::abs(polygonsignedarea(outline_));
    double extent = 0.0;
    for (const Complex z : outline_) extent = std::max(extent, std::abs(z - outline_.front()));
    fuzz_ += kEnclosureRounding * extent;
}

bool Enclosure::within(const Enclosure& other) const {
    return std::abs(polygonsignedarea(outline_)) < std::abs(polygonsignedarea(other.outline_)) &&
           enclosureHolds(other.outline_, enclosureInteriorPoint(outline_));
}

void Enclosure::leaveOut(const Enclosure& inner) {
    leftOut_.push_back(inner.outline_);
    area_ -= std::abs(polygonsignedarea(inner.outline_));
    fuzz_ = std::max(fuzz_, inner.fuzz_);
}

bool Enclosure::contains(Complex z) const {
    if (!enclosureHolds(outline_, z)) return false;
    return std::none_of(leftOut_.begin(), leftOut_.end(), [&](const std::vector<Complex>& inner) {
        return enclosureHolds(inner, z);
    });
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
    if (nodes.empty()) return Place::kOutside;
    if (distance(nodes.back(), nodes.front()) <= fuzz_) return Place::kAcross;
    const Place place = polyline(nodes);
    if (place == Place::kInside) return holdsLeftOut(nodes) ? Place::kAcross : Place::kInside;
    if (place != Place::kOutside) return place;
    return enclosureHolds(nodes, outline_.front()) ? Place::kAround : Place::kOutside;
}

Place Enclosure::polyline(std::span<const Complex> points) const {
    if (points.empty()) return Place::kOutside;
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

void EnclosureContents::balancing(Place place) {
    level(place);
    if (place != Place::kOutside) balanced = true;
}

void EnclosureContents::level(Place place) {
    if (place != Place::kOutside) levelInside = true;
    if (place != Place::kInside) levelOutside = true;
}

void EnclosureContents::unknown(std::string_view element) {
    unaccounted = true;
    if (unreckoned.empty()) unreckoned = element;
}

bool EnclosureContents::unbalanced() const {
    if (balanced || unaccounted) return false;
    return std::abs(given) > kEnclosureBalanceTolerance * givenSize;
}

bool EnclosureContents::passesWater() const {
    return !balanced && !unreckoned.empty();
}

}  // namespace zyfon
