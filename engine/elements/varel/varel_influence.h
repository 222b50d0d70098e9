// The varel strength model and the varel terms of point evaluation.
//
// Inside varel polygon k the strength (discharge per unit area, positive out of the aquifer) is
//   sigma(z) = c_k + sum over its points i of s_i |z - z_i| / P   (P the polygon's perimeter),
// 0 outside; a polygon of one point carries its strength in c_k alone, a constant-strength
// element its given value. Each term's potential is a particular solution inside the polygon
// (|z - z_i|^3 / (9P) for a cone, |z - c|^2 / 4 for the constant component, c the polygon's
// reference point) plus the harmonic side terms of engine/elements/varel/varel_sides.h, so that
// Laplacian(Phi) = sigma inside and Phi and the normal discharge are continuous across the sides.
//
// Signs: an element at the top of its layer (boundary 1) adds its terms to the layer, at the
// bottom (boundary 2) subtracts them; a leaky element on separating boundary s acts on layer
// s + 1 as a top element and on layer s as a bottom element; storage elements are at the top.
// Points with the EXTRA mark are left out of the head-dependent, storage and leakage sums.
//
// All hooks may run on several threads at once for different points: the inside-test cache and
// the polygons' node caches are per thread.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

// The point evaluator's hooks: Omega and W of the constant elements and given-strength varels
// of the layer, and of the head-dependent and storage varels acting on it.
Complex qvpotentiallayer(int layer, Complex z);
Complex qvpotential(int layer, Complex z);
Complex qvdischargelayer(int layer, Complex z);
Complex qvdischarge(int layer, Complex z);

// Leakage through the top (boundary = layer) or bottom of the layer: constant elements, given
// and storage varels; and the resistance, multi-resistance and leaky varels. value is not read.
double qvleakage(int layer, int boundary, Complex z, double& value);
double qvleakageres(int layer, int boundary, Complex z, double& value);

// Areal strength of the storage varels of the layer at the current time step.
double qvstrengthsum(std::int32_t layer, Complex z);
// The transmissivity at varel point i for its head estimate (kind 2 resistance, 3
// multi-resistance, 4 leaky, 5 storage; side: 1 or 2, the storage entry for kind 5); records
// the head in the point's computed heads. In a layer with variable density kinds 2 to 4 take the
// head at the top or the base of the layer (the side picks it) and answer kH.
double qvheadpotential(std::int32_t layer, std::int32_t layer2, std::int32_t point,
                       std::int32_t kind, std::int32_t side, Complex z);

// Unit bases: 1 inside varel polygon k; the cone of point i and the disk of polygon k (potential
// with the particular part inside, and W).
double qvconstbasis(Complex z, std::int32_t k);
Complex qvpointpotential(Complex z, std::int32_t point);
Complex qvconstpotential(Complex z, std::int32_t k);
Complex qvpointdischarge(Complex z, std::int32_t point);
Complex qvconstdischarge(Complex z, std::int32_t k);
// The particular parts: r^3 / (9P) and its conjugate gradient (r / (3P)) conj(z - zi) for
// polygon k; |z - c|^2 / 4 and (1/2) conj(z - c).
double qvconepotential(Complex z, Complex zi, std::int32_t k);
Complex qvconedischarge(Complex z, Complex zi, std::int32_t k);
double qvdiskpotential(Complex z, Complex c);
Complex qvdiskdischarge(Complex z, Complex c);

// Porosity of the last-listed leaky varel point of separating boundary -level whose polygon holds
// z; 0 for a positive level or none. The single-precision form is the aquifer's porosity hook.
double qvporosity(std::int32_t level, Complex z);
float qvporositysp(int level, ComplexF z);

// No varel polygon is stored.
Logical lfqvnocont();

}  // namespace zyfon
