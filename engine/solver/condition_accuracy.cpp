/*
 * Collects the mismatches of a group of points and reduces them to one ratio. The points are
 * stored because measure needs the mean over the whole group before it can rate any of them.
 */
#include "engine/solver/condition_accuracy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/numerics/single_precision.h"

namespace zyfon {

double headresolution(double head1, double head2) {
    // Rounding grows with the heads, not their difference: 100 and 99.5 give 199.5 here, not 0.5.
    return singleresolution(std::abs(head1) + std::abs(head2));
}

void ConditionMismatch::add(double mismatch, double leakage, double resistance, double head1,
                            double head2) {
    points_.push_back({mismatch, headresolution(head1, head2) / std::abs(resistance)});
    leakage_ += std::abs(leakage);
}

double ConditionMismatch::meanLeakage() const {
    return points_.empty() ? 0.0 : leakage_ / static_cast<double>(points_.size());
}

double ConditionMismatch::measure(double accuracy) const {
    const double mean = meanLeakage();
    double largest = 0.0;
    for (const Point& p : points_) {
        const double ratio = resolvedratio(p.mismatch, mean, p.resolution, accuracy);
        // std::max(largest, NaN) would return largest and lose the undefined ratio, hence the
        // separate test.
        if (std::isnan(ratio)) return std::numeric_limits<double>::quiet_NaN();
        largest = std::max(largest, ratio);
    }
    return largest;
}

std::optional<double> ConditionMismatch::reported(double accuracy) const {
    const double mean = meanLeakage();
    // A NaN mean goes on to measure and is not taken for a mean of 0.
    if (points_.empty() || (!(mean > 0.0) && !std::isnan(mean))) return std::nullopt;
    return measure(accuracy);
}

}  // namespace zyfon
