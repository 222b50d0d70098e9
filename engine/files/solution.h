// The solution file and the binary layout file: the frames that run the families' blocks in
// their fixed order inside one transfer of the record layer (iobegin ... ioend is the caller's,
// and so is the grid part that follows the blocks).
//
// A solution file is the five global scalars of the model time, then each built family's
// `files.solution` block in orders::kSolutionFile; a family that is not built contributes no
// bytes. A binary layout file is each built family's `files.layoutBlock` in orders::kLayoutFile,
// with the active layer. Every block serves both directions (mode 41 writes, 73 reads), and the
// first nonzero error skips every later block.
//
// The frame never resets the model: a caller that reads keeps what it needs to put the model back
// when the read fails (the IO command saves it through this frame first).
//
//     iobegin(mode, unit, error);
//     if (error == 0) iologo(mode, unit, error, 1);
//     if (error == 0) iosolution(mode, unit, error);
//     if (error == 0) griosettings(mode, unit, error);
//     ioend(mode, unit, error);
#pragma once

#include <cstdint>

namespace zyfon {

// Current model time, the second time value, number of steps, current step, step length.
void ioglobals(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// The globals, then the families' blocks; after a successful read the families' after-read work.
void iosolution(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// The families' layout blocks for the active layer.
void iolayout(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// Identification hook of a solution file (kind 1) or a combined file (kind 2). No identification
// text is ever set, so it transfers nothing.
void iologo(std::int32_t mode, std::int32_t unit, std::int32_t& error, std::int32_t kind);

}  // namespace zyfon
