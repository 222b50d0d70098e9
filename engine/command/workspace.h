// The engine's large work storage and the compiled dimensions it is sized by.
//
// The storage is allocated once, at its first use, so that no allocation happens during a solve.
// The entry routine hands it to the main command loop, which passes pieces to the modules that
// need scratch space (solver, grid and plot, files, tracing, area-element set-ups). Nothing stays
// in it from one command to the next except the grid, which lives in the grid view of the
// elimination storage until the next solve or set-up overwrites it.
//
// Two pieces are also seen through a second, single-precision view of the same memory: the
// elimination storage as the square grid of side kGridSide, and the work vector as 2 x 17503
// floats. A user works through one view at a time; values written through one view are not
// meaningful through the other.
//
// The main loop's argument numbers map to the members like this:
//   1 elimination       2 grid (view of 1)   3 kMatrixSide       4 work
//   5 workSingle (view of 4)                 6 kWorkLength       7 complexBlock1
//   8 integerBlock2     9 doubleBlock1      10 doubleBlock2     11 doubleBlock3
//  12 integerBlock1    13 complexBlock2     14 integerBlock3    15 doubleBlock4
//  16 doubleBlock5     17 doubleBlock6      18 integerBlock4    19 integerBlock7
//  20 kMaxEquations    21 kMaxControlPoints 22 integerBlock5    23 integerBlock6
//  24 workBlock        25 kWorkBlockRows    26 singleBlock1     27 singleBlock2
//  28 the mode
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kMaxEquations = 2500;       // strengths solved for
inline constexpr std::int32_t kMatrixSide = 1251;         // largest square matrix held
inline constexpr std::int32_t kWorkLength = 17503;        // solver work vector
inline constexpr std::int32_t kMaxControlPoints = 10000;  // control points of a solution
inline constexpr std::int32_t kWorkBlockRows = 5000;      // rows of the work block
inline constexpr std::int32_t kEliminationLength =
    kMaxEquations * kMaxEquations / 4 + kMaxEquations + 3;
// Side of the square grid: int(sqrt(2) x 1251) = 1769.
inline constexpr std::int32_t kGridSide =
    static_cast<std::int32_t>(1.4142135623730951 * static_cast<double>(kMatrixSide));
inline constexpr std::int32_t kMaxGridValues = kGridSide * kGridSide;
inline constexpr std::int32_t kWorkQuarter = kWorkLength / 4;

struct Workspace {
    std::span<double> elimination;  // kEliminationLength values
    std::span<float> grid;          // the elimination storage as kMaxGridValues floats
    std::span<double> work;         // kWorkLength values
    std::span<float> workSingle;    // the work vector as 2 x kWorkLength floats
    std::span<double> doubleBlock1, doubleBlock2, doubleBlock4, doubleBlock5;  // kMaxControlPoints
    std::span<double> doubleBlock3, doubleBlock6;                              // kMaxEquations + 1
    std::span<std::int32_t> integerBlock1, integerBlock2, integerBlock3, integerBlock4;  // 10000
    std::span<std::int32_t> integerBlock5, integerBlock6, integerBlock7;  // kMaxEquations + 1
    std::span<Complex> complexBlock1, complexBlock2;                      // kMaxControlPoints
    std::span<double> workBlock;  // kWorkBlockRows x (kMaxEquations + 1), first index fastest
    std::span<float> singleBlock1, singleBlock2;  // kMaxControlPoints
};

// The one work storage of the engine.
Workspace& mnworkspace();

}  // namespace zyfon
