/*
 * Writes the current grid, or the layout of one layer, as text lines on a unit that is already
 * open. The grid writers take counts, coordinates and bounds from the shared Grid record and the
 * numbers from the caller's array, where nxout is the distance between rows. Their lines pass
 * through TextFile, whose kept status ends the loops and becomes the return value. The layout path
 * bypasses it: the element families write their own records, and a trial run to the null device
 * tells whether there are any.
 */
#include "engine/output/exports.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/pool.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "engine/draw/grid.h"
#include "engine/model/mainstate.h"
#include "engine/model/registry.h"
#include "engine/output/gridcompute.h"

namespace zyfon {

namespace {

constexpr std::int32_t kValuesPerLine = 5;
constexpr std::int32_t kNoData = -9999;

// An integer right-justified in width columns, widened to all its digits when it is longer.
std::string widened(std::int32_t value, int width) {
    std::string digits = std::to_string(value);
    // The width is only a minimum: with width 3, 12 becomes " 12", while 10000 keeps its five
    // digits.
    return format::integer(value, std::max<int>(width, static_cast<int>(digits.size())));
}

// Lines to a formatted unit; the first failure is kept and ends the writing. A unit bound to the
// console shows the lines there.
class TextFile {
  public:
    explicit TextFile(std::int32_t unit) : unit_(unit) {}

    void line(const std::string& text) {
        // Lets the writers issue a run of header lines without testing the status after each one.
        if (status_ != 0) return;
        // Console output leaves status_ at 0, so a listing shown there runs to its end.
        if (isTrue(lfluconsole(unit_))) {
            luwriteline(kMessages, unit_, text, kLineLength);
            return;
        }
        status_ = unitio::writeLine(unit_, text);
    }

    // The values of one grid row, kValuesPerLine to a line.
    void row(std::span<const float> values, std::int32_t nxout, std::int32_t j) {
        std::string text;
        for (std::int32_t i = 1; i <= Grid.NX; ++i) {
            text += format::e13(
                values[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nxout) +
                       static_cast<std::size_t>(i - 1)]);
            // The second condition flushes a short last line, so that the next row starts on a new
            // one: NX = 12 gives lines of 5, 5 and 2 values. With NX = 10 both hold at i = 10 and
            // still only one line is written.
            if (i % kValuesPerLine == 0 || i == Grid.NX) {
                line(text);
                text.clear();
            }
        }
    }

    std::int32_t status() const { return status_; }

  private:
    std::int32_t unit_;
    std::int32_t status_ = 0;
};

}  // namespace

std::int32_t grwriteascii(std::span<const float> values, std::int32_t nxout, std::int32_t unit) {
    TextFile file(unit);
    for (std::int32_t i = 1; i <= Grid.NX; ++i) {
        for (std::int32_t j = 1; j <= Grid.NY && file.status() == 0; ++j) {
            file.line(format::e13(Grid.X[static_cast<std::size_t>(i - 1)]) +
                      format::e13(Grid.Y[static_cast<std::size_t>(j - 1)]) +
                      format::e13(
                          values[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nxout) +
                                 static_cast<std::size_t>(i - 1)]));
        }
    }
    return file.status();
}

std::int32_t grwritesurfer(std::span<const float> values, std::int32_t nxout, std::int32_t unit) {
    // Has to come before the header, which prints the ZMIN and ZMAX this call stores in Grid.
    grminmax(values, nxout);
    TextFile file(unit);
    file.line("DSAA");
    file.line(widened(Grid.NX, 3) + " " + widened(Grid.NY, 3));
    file.line(format::e13(Grid.GX1) + format::e13(Grid.GX2));
    file.line(format::e13(Grid.GY1) + format::e13(Grid.GY2));
    file.line(format::e13(Grid.ZMIN) + format::e13(Grid.ZMAX));
    for (std::int32_t j = 1; j <= Grid.NY && file.status() == 0; ++j) file.row(values, nxout, j);
    return file.status();
}

Logical lfgrarcinfowritable() {
    if (!isTrue(lfgrwritable())) return kFalse;
    // Guards the division by NX - 1 in grwritearcinfo.
    if (Grid.NX != 1) return kTrue;
    luwrite(kErrors, {"+++ERROR - ONLY ONE GRID COLUMN+++"});
    return kFalse;
}

std::int32_t grwritearcinfo(std::span<const float> values, std::int32_t nxout, std::int32_t unit) {
    float cellX = std::fabs(Grid.GX1 - Grid.GX2) / static_cast<float>(Grid.NX - 1);
    // A single row has no spacing of its own and takes the column spacing, which also avoids
    // dividing by zero.
    float cellY =
        Grid.NY > 1 ? std::fabs(Grid.GY1 - Grid.GY2) / static_cast<float>(Grid.NY - 1) : cellX;
    // Square cells as the fields show them; otherwise the rows keep their own spacing.
    bool square = format::e13(cellX) == format::e13(cellY);
    // Equal as printed need not mean equal as floats; taking cellX makes the yllcorner line agree
    // with the one cellsize written.
    if (square) cellY = cellX;
    TextFile file(unit);
    file.line("ncols " + format::integer(Grid.NX, 6));
    file.line("nrows " + format::integer(Grid.NY, 6));
    // Grid points are cell centres, so the corner lies half a cell outside: GX1 = 0 with cells of
    // 10 gives -5.
    file.line("xllcorner " + format::e13(Grid.GX1 - cellX / 2.0f));
    file.line("yllcorner " + format::e13(Grid.GY1 - cellY / 2.0f));
    if (square) {
        file.line("cellsize " + format::e13(cellX));
    } else {
        file.line("dx " + format::e13(cellX));
        file.line("dy " + format::e13(cellY));
    }
    file.line("nodata_value " + format::integer(kNoData, 6));
    for (std::int32_t j = Grid.NY; j >= 1 && file.status() == 0; --j) file.row(values, nxout, j);
    return file.status();
}

void grwritelayout(std::int32_t layer, std::int32_t unit) {
    forEachFamily(orders::kLayout, [&](const FamilyEntry& f) {
        // A family without a layout function is skipped.
        if (f.files.layout.present()) f.files.layout(layer, unit);
    });
}

Logical lfgrlayoutwritable() {
    const std::int32_t layer = mngetlayer();
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return kFalse;
    // The records are counted as the null device takes them. Where it cannot be had (it carries
    // a stream), they are not counted, and the file is written as asked.
    std::int64_t records = 1;
    if (unitio::open(unit, "NUL", unitio::Status::Unknown, unitio::Form::Formatted) ==
        unitio::kOk) {
        grwritelayout(layer, unit);
        // Read while the unit is still held; it is given back just below, whether or not the open
        // succeeded.
        records = unitio::recordsWritten(unit);
    }
    std::int32_t closing = 0;
    lufreeunit(unit, 1, closing);
    if (records > 0) return kTrue;
    luwrite(kErrors, {"+++NOTHING TO LAY OUT IN LAYER" + format::integer(layer, 4) +
                      "; NO FILE IS WRITTEN+++"});
    return kFalse;
}

}  // namespace zyfon
