// The IO command behind the main menu's SAVE (mode 41) and READ (mode 73): asks which kind of file
// to transfer, opens it, runs its transfer, reports and closes it; after a failed transfer it asks
// again.
//
// Answers: G grid file, D difference grid (READ only: the file's values are subtracted from the
// current grid), R return; S solution, B solution and grid, L layout and P layout and grid (L and
// P with SAVE only). A file is written by way of a temporary beside it, so that a failed write
// loses neither the model nor the old file; a file that fails to read leaves the model as it was.
#pragma once

#include <cstdint>
#include <span>

namespace zyfon {

// values is the grid storage of maximum side s.
void IO(std::span<float> values, std::int32_t s, std::int32_t mode);

}  // namespace zyfon
