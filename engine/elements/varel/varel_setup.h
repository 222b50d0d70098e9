// The varel set-up: from the entered polygons and points, the side counts and running sums, the
// control points (one per pair of a varel point and a side of its polygon), the per-side and
// per-control-point values of the store, and the strengths of the given-strength varels.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

// The storage the set-up works on: the elimination storage of dimension `limit` and the four
// quarters of the work vector.
struct VarelWork {
    std::span<double> storage;
    std::int32_t limit = 0;
    std::span<double> work1, work2, work3, work4;
};

// The four quarters of `work` with the storage of dimension n.
VarelWork qvworkparts(std::span<double> storage, std::int32_t n, std::span<double> work);

// The set-up. error: -1 above 4500 sides, -2 above 45000 control points (each with its message,
// returning at once), else the result of the last given-strength solution (0, or 1 when a
// polygon's system exceeded the limit); unchanged when none ran. fromFile: the call follows the
// reading of a solution file; the strengths read are kept.
void qvsetup(const VarelWork& work, std::int32_t& error, Logical& fromFile);

// The set-up on the engine's work storage between the front end's busy markers: the storage of
// dimension n and the work vector split in four quarters.
void qvsetupwork(std::span<double> storage, std::int32_t n, std::span<double> work);

// The given-strength varels of (layer, boundary), polygon by polygon: c + sum of s_j
// qvnodedist(z_i, j) = given(i) at every point and sum of s_j = 0. error 1 (with its message)
// when a polygon's system exceeds the limit, else 0.
void qvsolvegiven(std::int32_t layer, std::int32_t boundary, const VarelWork& work,
                  std::int32_t& error);

// The given extraction of the storage varels of the layer at the current time step, polygon by
// polygon as qvsolvegiven: the coefficients go to the entries' storage strengths and the
// polygons' storage constants. The registry's prepass form runs it on the solver's storage.
void qvsolvestoragegiven(std::int32_t layer, std::span<double> storage, std::span<double> row,
                         std::int32_t limit, std::int32_t& error);
struct SolverStorage;
void qvsolvestorageprepass(int layer, SolverStorage& storage);

// abs(z - z_i) / P (P the perimeter of the point's polygon) when z lies in the point's polygon,
// else 0.
double qvnodedist(Complex z, std::int32_t point);
// z lies in varel polygon k (the keyed polygon's inside test with the near-line tolerance).
Logical lfqvinside(Complex z, std::int32_t k);
// The same without the tolerance, which counts as inside a band round each node, outside the
// polygon too (RMLT times half the side, 5 cm on sides of 100 m). Point evaluation adds the
// particular parts by this test and the nodes and sides the side terms take the point to, so that
// the side terms and the particular parts agree about where the point lies.
Logical lfqvinsidestrict(Complex z, std::int32_t k);

// Marks every thread's inside-test cache stale (polygons, tolerance or the family changed).
void qvinsideclear();

// u(Z) = (Z - X0) + R(Z) of control point c, R(Z) in `root`: the principal root of
// (Z - X0)^2 + Y0^2 inside the root band, else i sqrt(Y0 - i t) sqrt(-Y0 - i t), t = Z - X0.
Complex qvrootterm(Complex z, std::int32_t c, Complex& root);
// Lambda_c(Z): the cone's jump function of control point c on side j of polygon k at the real
// part of Z (engine/elements/varel/varel_sides.h, qvconejumpat).
Complex qvconejump(Complex z, std::int32_t c, std::int32_t j, std::int32_t k);
// The density of control point c's side term: Lambda_c(Z) + i `cpimshift`(c), the imaginary
// part continued from the previous side. The side term jumps across the side by this value.
Complex qvsidedensity(Complex z, std::int32_t c, std::int32_t j, std::int32_t k);

// Index functions: control point of (position m, side j, polygon k), side number, point row.
std::int32_t qvcontindex(std::int32_t m, std::int32_t j, std::int32_t k);
std::int32_t qvsideindex(std::int32_t j, std::int32_t k);
std::int32_t qvrowindex(std::int32_t m, std::int32_t k);

}  // namespace zyfon
