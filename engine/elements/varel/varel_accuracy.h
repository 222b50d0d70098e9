// How closely the head-dependent varel conditions hold after a solution, per kind of point:
// resistance, multi-resistance, leaky and storage. For every measured point the caller adds the
// mismatch between the leakage its head difference implies and the leakage the solution carries
// (|dh/c - q|; storage: |dh/ceq - r|), that leakage, the resistance (ceq) and the two heads of dh.
// Per kind the measure is the largest mismatch divided by the mean absolute leakage, floored
// where the mean lies at the heads' resolution (engine/solver/condition_accuracy.h); each kind
// with points and a mean above 0 writes a two-line report, and the solution counts as converged
// when no measure exceeds the required accuracy.
//
// A mismatch that is infinite or undefined (a resistivity or equivalent resistance of 0) makes
// its kind's measure infinite or undefined, and such a measure never counts as converged.
#pragma once

#include <array>

#include "engine/base/types.h"
#include "engine/solver/condition_accuracy.h"

namespace zyfon {

enum class VarelMeasure { kResistance, kMultiResistance, kLeaky, kStorage };

class VarelAccuracyTally {
  public:
    void add(VarelMeasure kind, double mismatch, double leakage, double resistance, double head1,
             double head2);
    // Writes the reports (lulineio mode 2); converged := every measure is within the accuracy.
    // Returns the largest measure: NaN when one is undefined, 0 without any report.
    double report(double accuracy, Logical& converged) const;

  private:
    std::array<ConditionMismatch, 4> kinds_{};
};

}  // namespace zyfon
