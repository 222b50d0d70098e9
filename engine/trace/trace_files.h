// The readers of pathline and section-streamline files, and the writer of the head of a
// section-streamline file (the formats are described with the recording, trace_recording.h).
//
// trdrawpaths draws every pathline of a pathline file; trreadpaths picks, of the pathlines that
// pass a point within a tolerance, the one whose passing segment end comes nearest to it (the
// first of equals), copies it into the pathline store, into the map points xs, ys and into the
// cross-section arrays of the grid record, and draws it. It reads the file twice (rewinding the
// unit in between): once to measure, once to pick; a file that does not read to its end marker
// gives its message once and no pick. trsavesection writes
// the section view (layer range, curves, direction, plan window, the stored pathline, the
// separator, the grid settings and the cross-section block) and leaves the transfer open for the
// pathlines traced from the section. trreadsection displays a section-streamline file: the stored
// pathline in plan, then the section with its layer curves and every pathline traced in it.
//
// Readers pass over repeated separators. A record whose pen code is not 0, 1 or 3 (nor a
// separator or the end marker), or a file that ends before its end marker, ends the read with
// "+++ERROR IN READING POINTS ON PATHLINES+++"; what was drawn stays drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kSectionFileTooLarge = -10;

// Section save: items 1 to 7 of a section-streamline file on the unit, in the mode given (41).
void trsavesection(std::span<const float> s, std::int32_t count, std::int32_t unit,
                   std::int32_t mode, std::int32_t& error);

// The pathline-file reader, drawing mode and pick mode (arguments as the pick mode takes them).
struct PathPick {
    std::span<float> store;  // the pathline store, n x n values
    std::int32_t n = 0;      // its side
    std::int32_t& count;     // the store's point count
    std::span<float> xs, ys;
    std::int32_t m = 0;  // capacity of xs and ys
    std::int32_t unit = 0;
    ComplexF q{};  // the picked point
    float tol = 0.0f;
};
void trdrawpaths(PathPick& pick, Logical& found);
void trreadpaths(PathPick& pick, Logical& found);

// Reads the rest of one point record after its pen code and, while storing, appends the point
// to the store at position (the store's count and position advance); the overflow of the store
// reports its capacity and ends storing.
void trreadpoint(std::span<float> s, std::int32_t n, std::int32_t& layer, std::int32_t& count,
                 std::int32_t& position, std::int32_t unit, std::int32_t pen, ComplexF& p,
                 std::array<float, 4>& v, std::int32_t& error, bool& storing);

// Displays a section-streamline file; vfac the factor given with SREAD (-1 when none).
void trreadsection(std::span<float> s, std::int32_t n, std::int32_t unit, std::int32_t& error,
                   float vfac);

// Back to the program-start state (engine reset for tests): the previous record of the readers.
void trfilesstartstate();

}  // namespace zyfon
