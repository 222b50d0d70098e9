// The doublets' influence: the basis functions of one Chebyshev term, the potential and discharge
// of one element from its expansions and of all elements of a layer, the jump at a point of an
// element and the potential at a control point from all other sources.
//
// Precision: double. Omega = Phi + i Psi, W = Qx - i Qy. The local coordinate of z for element i
// is Z = (2z - z1 - z2)/(z2 - z1): the element occupies -1..1, and its left side (Im Z > 0) lies
// higher than its right side by the jump P(X) = sum of a(q) T(q-1)(X).
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Number of far-field terms at local coordinate Z: terms times (1 - R^2)/(1 - |Z|^2) plus the
// minimum terms beyond the far-field radius R, the minimum terms within; at most the tabulated
// far-field terms of a Chebyshev column.
int dbnterms(Complex Z);

Complex dbpotentialbasis(int i, int q, Complex z);
Complex dbdischargebasis(int i, int q, Complex z);
// Re T(q-1)(Z): the jump of term q at the point.
double dbbasis(int i, int q, Complex z);
// The element's jump at the point.
double dbelementpotential(int i, Complex z);
Complex dbelementomega(int i, Complex z);
Complex dbelementdischarge(int i, Complex z);
// Sums over the elements of the layer.
Complex dbpotential(int layer, Complex z);
Complex dbdischarge(int layer, Complex z);

// Potential at a point of element i from all other sources, with its side constants; the same
// from the one-layer sum (elements of given strength).
double dbctrlpotential(int layer, int i, Complex z);
double dbctrlpotentiallayer(int layer, int i, Complex z);

// Rebuilds P, Q and F of every element from its strengths (columns 1..N prepared).
void dbexpansions();
// Prepares the Chebyshev columns of every stored doublet's order.
void dbpreparecolumns();

// The doublet unknowns: the sum of the orders of all stored doublets.
int dbnunknowns();

}  // namespace zyfon
