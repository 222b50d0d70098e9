// The given flow read back by the front end, and its drawing.
#pragma once

#include "engine/base/types.h"
#include "engine/model/registry.h"

namespace zyfon {

// Draws the ponds as circles in layer 1 (and for a layer number below it).
void gvdraw(int layer);

// Each pond with its largest coordinate and its radius, and the rain, when it falls, with its
// centre's and its smaller semi-axis, for the advice on single precision.
void gvprecisionsites(const PrecisionSiteVisitor& visit);

int gvnponds();
// Pond p (1..gvnponds()); false, with nothing written, outside that range.
bool gvsendpond(int p, Complex& centre, double& radius, double& rate);
// Uniform flow of a layer (1..6), the angle in degrees; false for another layer.
bool gvsenduniform(int layer, double& rate, double& angle);
// The rain: rate, centre, semi-axes A = sqrt(A^2), B = sqrt(B^2) and the angle in degrees.
void gvsendrain(double& rate, Complex& centre, double& a, double& b, double& angle);

}  // namespace zyfon
