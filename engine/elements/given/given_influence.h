// Influence of the given flow, in single precision.
//
// Uniform flow of rate Q0 at angle alpha in a layer: Omega = -Q0 e^(-i alpha) z,
// W = Q0 e^(-i alpha).
// Rain of rate N (layer 1 only) infiltrates everywhere, not on a bounded area: its contours are
// ellipses round zc with semi-axes in the ratio A : B turned by theta,
//   X = dx cos + dy sin, Y = dy cos - dx sin, Phi = -(N/2)(B^2 X^2 + A^2 Y^2)/(A^2 + B^2), Psi = 0,
// so that Laplacian(Phi) = -N; for A = B, Phi = -N r^2/4.
// Pond of unit rate, radius R (layer 1 only), dz = z - centre:
//   |dz| >= R: Omega = (R^2/2) log(dz/R), W = -(R^2/2)/dz;
//   |dz| <  R: Phi = -(R^2 - |dz|^2)/4, Psi = 0, W = -conj(dz)/2 (Laplacian(Phi) = +1).
// Leakage through the top of layer 1 (positive leaving the aquifer): -N, plus the rate of every
// pond whose circle holds the point strictly.
#pragma once

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

ComplexF gvpotential(int layer, ComplexF z);
ComplexF gvdischarge(int layer, ComplexF z);
// Leakage hook through the upper boundary `boundary` of a layer: nonzero only for the top of
// layer 1 (layer and boundary 1); the passed-through value is not used.
float gvleakage(int layer, int boundary, ComplexF z, float value);

// What the given flow takes out of an enclosure (enclosure_geometry.h): the rain puts N times its
// area into every enclosure of layer 1 (it infiltrates the whole plane), a pond takes out its rate
// times the part of its circle inside (a pond across the wall is not accounted for); uniform flow
// nothing.
void gvcontents(const Enclosure& enclosure, EnclosureContents& contents);

ComplexF gvponds(int layer, ComplexF z);
ComplexF gvpondsdischarge(int layer, ComplexF z);
ComplexF gvpondpotential(ComplexF z, int pond);
ComplexF gvponddischarge(ComplexF z, int pond);

}  // namespace zyfon
