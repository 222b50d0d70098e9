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
//
// The recording file (SAVE, the default "QVDFLT.PTH", and the section-streamline file of SSAVE
// once the section view wrote its head) is written by way of a temporary beside it: when its unit
// is given back after error-free writes the temporary takes the file's name, otherwise it is
// removed and the old file stands.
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
// The transfer trsavesection began on the section-streamline file goes on as the recording.
void trcontinuerecording();

// Opens a recording file on a pool unit: with the name dialogue of SAVE and SSAVE, or silently
// the file named in AFILE (the default pathline file). The unit, or 0 when nothing was opened.
enum class RecordingName { Ask, Given };
std::int32_t tropenrecordingfile(RecordingName name);
// Gives the unit of a recording file back: the file takes its name unless a write to it failed.
void trcloserecordingfile(std::int32_t unit);
// Gives the unit back and drops what was written (the old file stands).
void trabandonrecordingfile(std::int32_t unit);

}  // namespace zyfon
