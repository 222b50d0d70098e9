/*
 * Gathers the mismatches of the varel conditions by kind and turns them into messages, a
 * convergence verdict and one overall measure. The points have to be added before report is
 * called; it changes nothing in the tally.
 */
#include "engine/elements/varel/varel_accuracy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

struct VarelMeasureText {
    const char* title;
    const char* measure;
};

// Indexed by the value of VarelMeasure, so the entries must keep the order of that enum.
constexpr std::array<VarelMeasureText, 4> kVarelMeasureTexts{{
    {"resistance qv-elements with given head:",
     "(diff in head/resistance-leakage)/average leakage="},
    {"multi-resistance qv-elements with given head:",
     "(diff in head/resistance-leakage)/average leakage="},
    {"leaky elements :", "(diff in head/resistance-leakage)/average leakage="},
    {"transient storage elements :", "(diff in head/eq. resistance-(storage-given extr)="},
}};

}  // namespace

void VarelAccuracyTally::add(VarelMeasure kind, double mismatch, double leakage, double resistance,
                             double head1, double head2) {
    kinds_[static_cast<std::size_t>(kind)].add(mismatch, leakage, resistance, head1, head2);
}

double VarelAccuracyTally::report(double accuracy, Logical& converged) const {
    converged = kTrue;
    double largest = 0.0;
    for (std::size_t j = 0; j < kinds_.size(); ++j) {
        const std::optional<double> reported = kinds_[j].reported(accuracy);
        // A kind without a measure is skipped and cannot spoil convergence.
        if (!reported) continue;
        const double ratio = *reported;
        luwrite(kMessages, {kVarelMeasureTexts[j].title,
                            kVarelMeasureTexts[j].measure +
                                format::exponent(ratio, 13, 5, {.letter = 'D', .scale = 1})});
        // Negated so that NaN, which fails every comparison, counts as not converged.
        if (!(ratio <= accuracy)) converged = kFalse;
        // std::max(0.2, NaN) would return 0.2 and lose the undefined measure, so NaN is set
        // explicitly and kept through the later kinds.
        if (std::isnan(ratio) || std::isnan(largest)) {
            largest = std::numeric_limits<double>::quiet_NaN();
        } else {
            largest = std::max(largest, ratio);
        }
    }
    return largest;
}

}  // namespace zyfon
