// How closely the head-dependent varel conditions hold after a solution, per kind of point:
// resistance, multi-resistance, leaky and storage. For every measured point the caller adds the
// mismatch between the leakage its head difference implies and the leakage the solution carries
// (|dh/c - q|; storage: |dh/ceq - r|) and that leakage. Per kind the measure is the largest
// mismatch divided by the mean absolute leakage; each kind with points and a mean above 0 writes
// a two-line report, and the solution counts as converged when no measure exceeds the required
// accuracy.
//
// A mismatch that is infinite or undefined (a resistivity or equivalent resistance of 0) makes
// its kind's measure infinite or undefined, and such a measure never counts as converged.
#pragma once

#include <array>

#include "engine/base/types.h"

namespace zyfon {

enum class VarelMeasure { kResistance, kMultiResistance, kLeaky, kStorage };

class VarelAccuracyTally {
  public:
    void add(VarelMeasure kind, double mismatch, double leakage);
    // Writes the reports (lulineio mode 2); converged := every measure is within the accuracy.
    // Returns the largest measure: NaN when one is undefined, 0 without any report.
    double report(double accuracy, Logical& converged) const;

  private:
    struct Kind {
        int points = 0;
        double leakage = 0.0;    // sum of the absolute leakages
        double largest = 0.0;    // largest mismatch
        bool undefined = false;  // a mismatch was not a number
    };
    std::array<Kind, 4> kinds_{};
};

}  // namespace zyfon
