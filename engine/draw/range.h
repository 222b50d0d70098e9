// The engine's infinity and zero thresholds, used by every element family: a single-precision
// distance or denominator below rtiny counts as zero, dhuge starts best-distance searches.
#pragma once

namespace zyfon {

constexpr float rhuge() {
    return 1.0e25f;
}
constexpr float rtiny() {
    return 1.0e-25f;
}
constexpr double dhuge() {
    return 1.0e50;
}
constexpr double dtiny() {
    return 1.0e-50;
}

}  // namespace zyfon
