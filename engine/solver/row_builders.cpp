/*
 * Forms the right-hand side of given-head conditions, in double and in single precision.
 */
#include "engine/solver/row_builders.h"

#include "engine/model/aquifer.h"
#include "engine/model/evaluation.h"

namespace zyfon {

double sogivenheadknown(int layer, double head, Complex z) {
    return aqphifromhead(layer, head, z) - mnpotentiallayer(layer, z).real();
}

double sogivenheadknownsp(int layer, float head, ComplexF z) {
    const float phi = aqphifromheadsp(layer, head, z);
    const float known = mnpotentiallayersp(layer, z).real();
    // Both terms are widened first, so the difference is not rounded to float.
    return static_cast<double>(phi) - static_cast<double>(known);
}

}  // namespace zyfon
