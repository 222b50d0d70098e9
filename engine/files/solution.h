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
#include <span>

#include "engine/command/unitio.h"
#include "engine/model/mainstate.h"

namespace zyfon {

// Current model time, the second time value, number of steps, current step, step length.
void ioglobals(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// The globals, then the families' blocks; after a read of them all, the families' checks of what
// their blocks pick in later ones, then (when they pass) the families' after-read work.
void iosolution(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// The families' layout blocks for the active layer.
void iolayout(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// Identification hook of a solution file (kind 1) or a combined file (kind 2). No identification
// text is ever set, so it transfers nothing.
void iologo(std::int32_t mode, std::int32_t unit, std::int32_t& error, std::int32_t kind);

// A whole solution file on the open unit, one transfer: the identification hook (kind 1, or 2 with
// the grid), the model, then the grid settings or, withGrid, the whole grid (values of side s).
void iosolutionfile(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
                    std::int32_t& error, bool withGrid);
// A binary layout file on the open unit (written only): the layout blocks of the active layer,
// then the grid settings or, withGrid, the whole grid.
void iolayoutfile(std::span<float> values, std::int32_t s, std::int32_t unit, std::int32_t& error,
                  bool withGrid);

// The model as a solution file's model part, kept in memory with its solution state, taken before
// a read so that a read that fails can put the model back as it was. No file holds it: nothing
// outside the process can prepare the copy, follow it or change it between its writing and its
// reading back. It is read back as the model's own (iorestoring): what it says against the model
// is not refused, what the records can hold is, so a copy that fails that check (only a fault
// could damage it) is refused as any file is, and nothing is read past the records.
class ModelSnapshot {
  public:
    ModelSnapshot() = default;
    ModelSnapshot(const ModelSnapshot&) = delete;
    ModelSnapshot& operator=(const ModelSnapshot&) = delete;

    // False when the model could not be written: the reason is reported on the error unit.
    bool take();
    // Reads the model back, and whether its strengths solved it; false when that failed.
    bool restore();

    // Tests: called with the copy's records between their writing and their reading back
    // (nullptr: none). Returns the one set before.
    using Seam = void (*)(unitio::Records& records);
    static Seam setseam(Seam seam);

  private:
    unitio::Records records_;
    SolutionState solution_;
};

}  // namespace zyfon
