// The density solve: the coefficients of a layer's radial terms and its base relative density,
// fitted so that the representation passes through every active data point.
//
// For the c points of the layer that are not lost the system is
//   E + sum_j c_j phi_j(x_i, y_i, z_i) = relative density of point i   (i = 1..c)
//   sum_j c_j = 0
// with c + 1 unknowns, built row by row into the progressive eliminator.
#pragma once

#include <cstdint>
#include <span>

namespace zyfon {

// The work storage of a solve: the eliminator's packed storage, the row and the reduced row
// (doubles), the column map and permutation (integers).
struct VqSolveStorage {
    std::span<double> elimination;
    int maxEquations = 0;
    std::span<double> row;
    std::span<double> reduced;
    std::span<std::int32_t> integers;
};

// Solves the layer. error 1 (nothing done) when the layer has more points than the storage takes
// (the maximum number of equations less than its point count plus 2). A layer without an active
// point is not solved; a singular system prints the eliminator's message and keeps the layer's
// earlier E and coefficients (lost points always keep theirs).
void vqsolvelayer(int layer, const VqSolveStorage& storage, int& error);

// The leave-time solve: the defaults of HSCALE and DELTA for every layer in use (with their
// notes), then every changed layer unless the solve is suspended. error: that of the last layer
// solved.
void vqsolvelayers(int& error, const VqSolveStorage& storage);

// The same on the engine's work storage (the front end's density push).
void mnvardenswork();

}  // namespace zyfon
