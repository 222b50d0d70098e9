// The density terms of conditions across a resisting layer, shared by the head-dependent
// elements (area sinks and varels).
//
// With variable density the fresh-water head changes over the height of a layer, so a condition
// that ties a head difference to a leakage takes each head at the face of the layer the resisting
// layer lies on, and the weight of the water inside the resisting layer enters as a correction:
//   a resistance layer of thickness d on face `side` of layer L (1 top, 2 base), at the face's
//   elevation e:            delta = R(L, x, y, e) d / 2
//   the separating layer between layer s (its base e1) and layer s + 1 (its top e2):
//                           delta = (R(s, x, y, e1) + R(s + 1, x, y, e2)) (e1 - e2) / 2
// R being the relative density (vqreldensity). The conditions then read
//   top:   h(e) - H - delta = c q,   bottom: H - h(e) - delta = c q,
//   leaky: h(s + 1, e2) - h(s, e1) - delta = c q.
// Every function uses the aquifer properties at z; none is stored.
#pragma once

#include "engine/base/types.h"

namespace zyfon {

// Elevation of a face of the layer at z: its top (base + thickness) for side 1, its base for
// side 2.
double vqfaceelevation(int layer, Complex z, int side);

// Head of a discharge potential at an elevation or at a face, and the potential of a head at a
// face (the variable-density forms while density is on for the layer, else the aquifer's
// conversions).
double vqheadatelevation(int layer, Complex z, double elevation, double phi);
double vqheadatface(int layer, Complex z, int side, double phi);
double vqphiatface(int layer, Complex z, int side, double head);

// The transmissivity of a variable-density layer: kH at z, the derivative of its discharge
// potential by the head at any elevation, whatever the head (its forms have no unconfined case).
double vqtransmissivity(int layer, Complex z);

// Head of the layer at the face: the computed head at the face's elevation while density is on
// for the layer, else the computed head (mnhead).
double vqfacehead(int layer, Complex z, int side);

// delta of a resistance layer of thickness d on face `side` of the layer; 0 while density is off
// for the layer.
double vqresistancecorrection(int layer, Complex z, int side, double thickness);

// delta of the separating layer between layer s and layer s + 1; 0 while density is off for both.
double vqseparatingcorrection(int s, Complex z);

// Density is on for layer s or for layer s + 1.
bool vqseparatingactive(int s);

}  // namespace zyfon
