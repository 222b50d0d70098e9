// The engine grid file: the grid's head, coordinates, settings and values in one binary stream.
//
// Offsets in the stream (4-byte words): TITLE (0), X1 Y1 X2 Y2 (16), ZMAX ZMIN (32), NX (40),
// NY (44), SCALE (48), X(1..NX) (52), Y(1..NY), the 65 settings words, then the NX x NY values,
// row 1 first. One routine per piece serves both directions (41 writes, 73 reads):
//   - griobody: a whole grid file with its own transfer; griogrid: the same block inside a
//     transfer of the caller (combined solution-and-grid files);
//   - griosettings: the 13 head words and the 65 settings words (the tail of solution files);
//   - griovalues: the values alone (the default grid file "qvdflt.ra");
//   - grsectionio: the cross-section block of the tracing files;
//   - grdifgrid: reads a grid file and subtracts its values from the current grid.
// griofile opens the file named in AFILE, runs one body inside one transfer and closes it.
//
// Reading checks every count and size the file gives before it is used (sides of 1 to 10000
// points, at most S x S values, at most 5000 section values), that its windows are numbers, that
// its coordinates run across its grid window (from its lower edge to its upper edge, never back)
// and that nothing follows the values of a grid block (the last block of every file that holds
// one), and takes nothing over until the whole block has been read: a refused, damaged or truncated
// file leaves the grid, its values and the section block as they were.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/types.h"
#include "engine/draw/grid.h"

namespace zyfon {

inline constexpr std::int32_t kGridTooLarge = -2;
inline constexpr std::int32_t kGridMismatch = -1;
inline constexpr std::int32_t kCheckedKinds = 14;  // kinds with a kind line and a warning

// A body of a grid file: values is the caller's grid storage of maximum side s.
using GridBody = void (*)(std::span<float> values, std::int32_t s, std::int32_t mode,
                          std::int32_t unit, std::int32_t& error);

void griobody(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
              std::int32_t& error);
void griogrid(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
              std::int32_t& error);
void griovalues(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
                std::int32_t& error);
void griosettings(std::int32_t mode, std::int32_t unit, std::int32_t& error);
void grsectionio(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// Reads a grid file from the unit (its own transfer) and subtracts its values.
void grdifgrid(std::span<float> values, std::int32_t s, std::int32_t unit, std::int32_t& error);

// Warns when the grid read holds another kind than the current grid (flags in kind order 1..14).
void grcheckkind(const std::array<Logical, kCheckedKinds>& fileFlags);
// Passes over count 4-byte words of the stream.
void ioskip(std::int32_t count, std::int32_t unit, std::int32_t mode, std::int32_t& error);
// "GRID OF HEADS; SIZE  20" (and so on) for the first kind flag set, on the output unit.
void grprintkind(const GridRecord& grid = Grid);

// "+++ERROR k<what>" and the file named in AFILE on the error unit, what being such as " IN OPENING
// FILE ": one line for a name of up to 32 characters, longer names on lines of their own.
void iofilemessage(std::string_view what, std::int32_t status);

// Opens the file named in AFILE (with the SWITCH prefix of fileKind), runs the body inside one
// transfer and closes it, reporting failures. A file to be read must exist (none is created).
// error: the transfer's error when it failed, else the status of the closing.
void griofile(GridBody body, std::span<float> values, std::int32_t s, std::int32_t mode,
              std::int32_t& error, std::int32_t fileKind);

}  // namespace zyfon
