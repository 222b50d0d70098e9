// The aquitard quantities at a point: the interpolant of the smallest aquitard polygon that
// contains the point among those holding points of the list asked for; 0 outside all of them
// and for an empty list. Layer pair (L, L2): L2 = L the top of layer L, any other the bottom; the
// leaky data of boundary L2 - 1.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

double atresistivity(int layer, int layer2, Complex z);
double atleakyresistivity(int layer, int layer2, Complex z);
double atfixedhead(int layer, int layer2, Complex z);
// The multi kinds (the fourth argument is not used).
double atmresistivity(int layer, int layer2, Complex z, float unused);
double atmreshead(int layer, int layer2, Complex z, float unused);
// Single-precision forms: 0 without data points, else the double value rounded.
float atresistivitys(int layer, int layer2, ComplexF z, float unused);
float atleakyresistivitys(int layer, int layer2, ComplexF z, float unused);
float atfixedheads(int layer, int layer2, ComplexF z, float unused);

}  // namespace zyfon
