// The varels in the solution: resistance, multi-resistance, leaky and storage points carry the
// strengths of their polygons' cone bases and the polygons' constant components. Inside polygon
// k the strength is sigma(z) = c0 + sum s_i B_i(z); the unknowns are the s_i of the points that
// are not EXTRA points, then c0 (a polygon of one point has c0 alone).
//
// Rows, each at a point z and linearised about the head h0 the point's head factor rho (the
// transmissivity there) was taken at, so that h = h0 + (Phi_known + Phi_unknowns - Phi(h0))/rho:
//   resistance, top (b = 1):     h - H - delta = c (sigma + LK(L, L))
//   resistance, bottom (b = 2):  H - h - delta = c (sigma + LK(L, L+1))
//   multi-resistance:            the same with the aquitard data's c and H at z
//   leaky, boundary s:           h(s+1) - h(s) - delta = c (sigma + (LK(s, s+1) + LK(s+1, s+1))/2)
//   storage (steps n > 0):       h - H(n-1) = ceq (sigma + Sum(n-1) + 2 dW - R(n-1) - R(n)),
//                                ceq = dt/(2 S), S the specific yield averaged over the step
//   parameter estimation:        Phi(z) = Phi(measured head) at each measured point of the polygon
//   sum row of a polygon:        the point strengths add up to 0
// with LK the known leakage through the face. Without variable density delta = 0; with it h is
// the head at the face the resistance layer lies on (leaky: the base of layer s and the top of
// s+1), Phi(h0) is taken there and delta is the density correction of model/density_faces.h;
// storage heads are taken at the layer top. Rows of one polygon form a block with the
// polygon's unknowns but c0, the sum row a block of one unknown: EXTRA points (and measured
// points) make the first block overspecified. Order of rows and unknowns: resistance (layers,
// boundary 1 then 2, polygons), multi-resistance, leaky (separating boundaries), storage (layers).
//
// A head factor that is not positive (no saturated thickness at the point, or not a number) leaves
// "+++Error constructing equations for varel elements; rho=0+++" on the error unit and stops the
// solution; the strengths keep their values.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/base/types.h"
#include "engine/model/enclosure_geometry.h"

namespace zyfon {

struct ControlPointTable;
struct PartialRows;

void qveqcount(int firstLayer, int lastLayer, ControlPointTable& table);
void qveqknown(int layers, const ControlPointTable& table, std::span<double> known, int& counter);
void qveqrow(int layers, int cp, int& column, ControlPointTable& table, PartialRows& rows);
void qveqstore(int layers, std::span<const double> solution, int& counter);
// Per kind (|dh/c - q|)max over the mean |q|, with q the leakage the solution carries; sets the
// computed-head flag and, in a transient step, records each storage point's head and strength
// sum for the next step.
double qvaccuracy(Logical& converged, double accuracy);

// The varel polygons in an enclosure (enclosure_geometry.h): their strengths come from the solution
// (the given ones from their own fit), so each balances where it lies, in the layers it acts in.
void qvcontents(const Enclosure& enclosure, EnclosureContents& contents);

// The first varel point whose given or computed strength, or polygon whose constant strength, is
// not a finite number; nullopt when there is none.
std::optional<std::string> qvnonfinite();

}  // namespace zyfon
