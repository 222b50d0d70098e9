// Recording of traced pathlines in a pathline file.
//
// A pathline file, written in one binary transfer of the record layer: the grid-settings block
// (78 four-byte values, written when the TRACE cursor menu starts), then for each pathline its
// point records and the separator -100, then the end marker -1000. A point record is 28 bytes:
// pen code (0 start, 1 following point, 3 marker), x and y as one 8-byte value, z, s, t, c and the
// layer (INTEGER; 0 or negative in a separating boundary).
//
// A pathline that wrote no point record gets no separator, so that readers never meet two
// separators in a row. A failed write skips every later write of the transfer and is reported at
// each separator or end marker; a new transfer (the next cursor-menu start) begins clean.
#pragma once

#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kPathSeparator = -100;
inline constexpr std::int32_t kPathFileEnd = -1000;

// Begins the write transfer on the save unit and writes the grid settings; error as the record
// layer reports it. Points and markers are written only while a transfer so begun is active.
void trbeginrecording(std::int32_t& error);
void trsavepoint(std::int32_t pen, ComplexF p, std::int32_t layer, float z, float s, float t,
                 float c);
// Writes the separator, or the end marker and ends the transfer.
void trendpath(std::int32_t marker);

}  // namespace zyfon
