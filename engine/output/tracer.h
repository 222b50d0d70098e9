// The contour tracer: every line of one level through a grid of values.
//
// A node is high when its value is greater than the level, low otherwise. Each line point lies
// on a segment from a high point to a low one, placed by linear interpolation on the cell edges
// and on the half-diagonals from each cell's centre to its corners; the centre value (the mean
// of the four corners) resolves saddles. A line is followed cell by cell, keeping the current
// pair of orthogonal neighbours H (high) and L (low); the cell crossed is the one on the left of
// the direction L -> H.
//
// Lines that touch the grid boundary are started once, where the counter-clockwise walk round the
// boundary passes from low to high, and end at their other boundary end. Closed lines are found
// by an interior scan and marked as they pass: the mark of node (i, j) records that the edge from
// (i - 1, j) (low) to (i, j) (high) has been crossed, so a closed line is started once and ends
// exactly where it began.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/types.h"

namespace zyfon {

// Mark words for a grid of nx x ny nodes: 31 marks per word.
std::size_t grmarkwords(std::int32_t nx, std::int32_t ny);

// Draws all lines of the level with dwplot (pen 0 at the start of a line, 1 after). Value (i, j)
// is values[(j - 1) x ld + i - 1]; node (i, j) lies at (x0 + (i - 1) dx, y0 + (j - 1) dy). marks
// is sized and cleared here. A grid of fewer than 2 x 2 nodes, or one larger than values, draws
// nothing.
void grtracelevel(std::span<const float> values, std::int32_t ld, std::int32_t nx, std::int32_t ny,
                  float x0, float y0, float dx, float dy, float level,
                  std::vector<std::int32_t>& marks);

// Bit k (0..30) of a non-negative mark word.
Logical lfbittest(std::int32_t word, std::int32_t k);
// Sets bit k; returns whether it was set before.
Logical bitset(std::int32_t& word, std::int32_t k);

}  // namespace zyfon
