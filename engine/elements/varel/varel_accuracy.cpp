#include "engine/elements/varel/varel_accuracy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

struct VarelMeasureText {
    const char* title;
    const char* measure;
};

constexpr std::array<VarelMeasureText, 4> kVarelMeasureTexts{{
    {"resistance qv-elements with given head:",
     "(diff in head/resistance-leakage)/average leakage="},
    {"multi-resistance qv-elements with given head:",
     "(diff in head/resistance-leakage)/average leakage="},
    {"leaky elements :", "(diff in head/resistance-leakage)/average leakage="},
    {"transient storage elements :", "(diff in head/eq. resistance-(storage-given extr)="},
}};

}  // namespace

void VarelAccuracyTally::add(VarelMeasure kind, double mismatch, double leakage) {
    Kind& k = kinds_[static_cast<std::size_t>(kind)];
    ++k.points;
    k.leakage += std::abs(leakage);
    if (std::isnan(mismatch)) k.undefined = true;
    if (mismatch > k.largest) k.largest = mismatch;
}

double VarelAccuracyTally::report(double accuracy, Logical& converged) const {
    converged = kTrue;
    double largest = 0.0;
    for (std::size_t j = 0; j < kinds_.size(); ++j) {
        const Kind& k = kinds_[j];
        if (k.points == 0) continue;
        const double mean = k.leakage / k.points;
        if (!(mean > 0.0) && !std::isnan(mean)) continue;
        const double ratio =
            k.undefined ? std::numeric_limits<double>::quiet_NaN() : k.largest / mean;
        luwrite(kMessages, {kVarelMeasureTexts[j].title,
                            kVarelMeasureTexts[j].measure +
                                format::exponent(ratio, 13, 5, {.letter = 'D', .scale = 1})});
        if (!(ratio <= accuracy)) converged = kFalse;
        if (std::isnan(ratio) || std::isnan(largest)) {
            largest = std::numeric_limits<double>::quiet_NaN();
        } else {
            largest = std::max(largest, ratio);
        }
    }
    return largest;
}

}  // namespace zyfon
