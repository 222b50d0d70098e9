// The area sinks in the solution: resistance, multi-resistance and leaky area sinks carry one
// unknown strength each, with their centre as control point; all of them form one block.
//
// With F the head factor (the transmissivity at the centre at the head used) and Phi_u the
// potential of all unknowns, the condition of an element reads
//   side 1 of layer L:  Phi_u/F - c sigma = (hs - ha) + c Lk
//   side 2 of layer L: -Phi_u/F - c sigma = (ha - hs) + c Lk
//   leaky, boundary b:  Phi_u(b+1)/F(b+1) - Phi_u(b)/F(b) - c sigma = h1 - h2 + c (Lk(b) +
//   Lk(b+1))/2
// (plus the density correction on the right where variable density is on) where ha (h1, h2) is the
// head linearised about the head used and Lk the known leakage through the element's face. A
// multi-resistance element takes RES2 and HD2 above its separating head. Order of control points
// and unknowns: resistance (layers, side 1 then 2, list order), then multi-resistance likewise,
// then leaky by boundary.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

// Transmissivity of layer L at the centre of element i, at the head its condition uses, which is
// stored in arheadlast (column `side` for a leaky element, else 1).
float arheadfactor(int layer, int i, int kind, int side);

// The density correction of the condition of element i, 0 without variable density: half the
// relative density at the face times the thickness of its resistance layer; for a leaky element
// half the sum of the relative densities at the base of the layer above and the top of the layer
// below times the distance between them.
double ardensitycorrection(int i);

void areqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void areqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void areqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void areqstore(int layers, std::span<const double> solution, int& counter);
// The three kinds' reports: (head difference/resistance - leakage)/average leakage. Returns the
// largest relative error (NaN when undefined, 0 without head-dependent area sinks).
double araccuracy(Logical& converged, double accuracy);

// The first area sink whose strength is not a finite number; nullopt when there is none.
std::optional<std::string> arnonfinite();

// What the area sinks do in an enclosure of a layer they act in (enclosure_geometry.h): a given one
// takes out its strength times its area inside (with its sign in the layer: a strength on the
// layer's bottom is water that leaves the layer below it), one across the wall is not accounted
// for; the others balance where they lie.
void arcontents(const Enclosure& enclosure, EnclosureContents& contents);

}  // namespace zyfon
