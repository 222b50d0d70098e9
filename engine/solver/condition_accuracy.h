// How closely the head-dependent conditions of a group of points hold after a solution: the
// measure of the accuracy reports of the resistance, multi-resistance, leaky and storage
// conditions (area sinks, line sinks, curvilinear strings, varels).
//
// At every point the caller adds the mismatch between the leakage that the head difference across
// the resistance implies and the leakage the solution carries, |dh/c - q|, with q, c and the two
// heads dh was formed from. The measure is the largest mismatch divided by the mean absolute
// leakage of the group, as the reports print it, with one floor: single precision resolves heads
// only to a few units in the last place, so a mismatch of dh/c with dh at that resolution is all
// that the stored values can show, and relative to a mean leakage that is itself about that small
// (a model in which nothing flows through the resistances) it would read as an error of order 1
// however exact the heads. A point's mismatch is therefore measured against the larger of the
// mean and its floor, the leakage of a head difference whose relative accuracy the required
// accuracy asks for, and that the heads can just resolve: resolution / (c x accuracy). Where the
// mean lies above every floor the measure is the plain ratio; where it lies below, a point meets
// the accuracy exactly when its mismatch stays within the resolution's leakage (resolvedratio,
// engine/numerics/single_precision.h).
#pragma once

#include <optional>
#include <vector>

namespace zyfon {

class ConditionMismatch {
  public:
    // One point: its mismatch |dh/c - q|, its leakage q, its resistance c (or equivalent
    // resistance) and the two heads whose difference dh is.
    void add(double mismatch, double leakage, double resistance, double head1, double head2);
    int points() const { return static_cast<int>(points_.size()); }
    // The mean absolute leakage of the points (0 without points).
    double meanLeakage() const;
    // The largest mismatch relative to the mean absolute leakage, floored as above for the
    // required accuracy (no floor when it is not above 0). NaN when a mismatch, a leakage or a
    // resistance is undefined, so that such a group never reads as converged; 0 without points.
    double measure(double accuracy) const;
    // The measure the group's report prints: none without points or with a mean leakage of 0
    // (such a group writes no report and counts as met), else measure(accuracy).
    std::optional<double> reported(double accuracy) const;

  private:
    struct Point {
        double mismatch;
        double resolution;  // the leakage of a head difference at the heads' resolution
    };
    std::vector<Point> points_;
    double leakage_ = 0.0;  // sum of the absolute leakages
};

// The smallest head difference that heads of these magnitudes, evaluated and kept in single
// precision, resolve (singleresolution of the sum of their magnitudes).
double headresolution(double head1, double head2);

}  // namespace zyfon
