#include "engine/files/gridfile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/files.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/records.h"
#include "engine/command/system.h"
#include "engine/command/unitio.h"
#include "engine/command/workspace.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/output/gridcompute.h"

namespace zyfon {

namespace {

constexpr std::int32_t kSectionScalars = 9;       // VFAC .. SECSIN and LTRACE
constexpr int kSizeField = 10;                    // room for 10000 x 10000 values and a blank
constexpr std::int32_t kSettingsBeforeKinds = 5;  // settings words 1..5 precede the kind flags

// Kind lines and subtraction warnings of codes 1..14.
struct GridKindText {
    std::string_view line;
    std::array<std::string_view, 2> warning;
};
constexpr std::array<GridKindText, kCheckedKinds> kGridKindTexts{{
    {"GRID OF HEADS; SIZE ", {"WARNING:  GRID TO BE SUBTRACTED CONTAINS HEADS; CURRENT GRID IS:"}},
    {"GRID OF POTENTIALS; SIZE ",
     {"WARNING:  GRID TO BE SUBTRACTED CONTAINS POTENTIALS;  CURRENT GRID IS:"}},
    {"GRID OF STREAM FUNCTION; SIZE ",
     {"WARNING:  GRID TO BE SUBTRACTED CONTAINS STREAM FUNCTION;  CURRENT GRID IS:"}},
    {"GRID OF SURFACE; SIZE ",
     {"WARNING:  GRID TO BE SUBTRACTED CONTAINS SURFACE; CURRENT GRID IS:"}},
    {"GRID OF BASE ELEVATION; SIZE ",
     {"WARNING:  GRID TO BE SUBTRACTED CONTAINS BASE; CURRENT GRID IS:"}},
    {"GRID OF LEAKAGE; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS LEAKAGE; CURRENT GRID IS:"}},
    {"GRID OF HEAD-RESISTIVITY; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS HEAD-RESISTIVITY;", "CURRENT GRID IS:"}},
    {"GRID OF LEAKAGE-RESISTIVITY; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS LEAKAGE-RESISTIVITY;", "CURRENT GRID IS:"}},
    {"GRID OF GIVEN HEAD FOR RESISTIVITY ELEMENTS; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS GIVEN HEAD FOR ",
      "RESISTIVITY ELEMENTS; CURRENT GRID IS:"}},
    {"GRID OF ERROR IN LEAKAGE; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS ERROR IN ", "LEAKAGE; CURRENT GRID IS:"}},
    {"GRID OF MEASURED HEADS; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS MEASURED HEAD ", "; CURRENT GRID IS:"}},
    {"GRID OF DIFF. BETWEEN MEASURED AND EXPECTED HEADS; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS COMP. HEAD MINUS ",
      "MEAUSRED HEAD; CURRENT GRID IS:"}},
    {"GRID OF DENSITY; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS DENSITY; ", "CURRENT GRID IS:"}},
    {"GRID OF FRESH WATER HEAD; SIZE ",
     {"WARNING:GRID TO BE SUBTRACTED CONTAINS FRESH WATER HEADS; ", "CURRENT GRID IS:"}},
}};

// Settings words (1-based) of the 14 kind flags in kind order.
constexpr std::array<std::int32_t, kCheckedKinds> kKindWords{8,  6,  7,  13, 14, 17, 19,
                                                             20, 21, 22, 23, 24, 31, 32};

bool gridFileReading(std::int32_t mode) {
    return mode == kIoRead;
}

std::int64_t product(std::int32_t nx, std::int32_t ny) {
    return static_cast<std::int64_t>(nx) * ny;
}

// Sides a grid file may hold: 1 to 10000 points (the sizes of X and Y).
bool validSides(std::int32_t nx, std::int32_t ny) {
    return nx >= 1 && nx <= kGridMaxSide && ny >= 1 && ny <= kGridMaxSide;
}

void invalidSides(std::int32_t nx, std::int32_t ny, std::int32_t& error) {
    luwrite(kErrors, {"+++GRID SIZE IN FILE NOT VALID: NX=" + format::integer(nx, 6) +
                      " NY=" + format::integer(ny, 6) + "+++"});
    error = kGridTooLarge;
}

void tooLarge(std::string_view first, std::int64_t n, std::int32_t s, std::int32_t& error) {
    luwrite(kErrors, {first, "SIZE READ = " + format::integer(n, kSizeField) +
                                 " MAXIMUM SIZE = " + format::integer(product(s, s), kSizeField)});
    error = kGridTooLarge;
}

// The plot window (head) and the grid window (settings) a read would establish: both must be
// numbers, or the canvas and the exports would be given no numbers.
bool finiteWindows(const GridRecord& grid) {
    return std::isfinite(grid.X1) && std::isfinite(grid.Y1) && std::isfinite(grid.X2) &&
           std::isfinite(grid.Y2) && std::isfinite(grid.GX1) && std::isfinite(grid.GY1) &&
           std::isfinite(grid.GX2) && std::isfinite(grid.GY2);
}

void invalidWindow(std::int32_t& error) {
    luwrite(kErrors, {"+++GRID WINDOW IN FILE NOT VALID+++"});
    error = kGridMismatch;
}

// The coordinates of a grid run across its window: column 1 at its left edge, NX at its right
// edge (up to the rounding of the steps between), never back; the same for the rows. A block
// whose coordinates do not (the settings words and zeros of a solution file read as a grid, for
// one) holds no grid.
bool coordinatesSpan(std::span<const float> coordinates, float first, float last) {
    if (!(last > first) || coordinates.empty() || coordinates.front() != first) return false;
    for (std::size_t i = 1; i < coordinates.size(); ++i) {
        if (!(coordinates[i] >= coordinates[i - 1])) return false;
    }
    const float rounding =
        1e-4f * (last - first) + 1e-6f * std::max(std::abs(first), std::abs(last));
    return std::abs(coordinates.back() - last) <= rounding;
}

bool gridCoordinates(const GridRecord& grid) {
    return coordinatesSpan(std::span(grid.X).first(static_cast<std::size_t>(grid.NX)), grid.GX1,
                           grid.GX2) &&
           coordinatesSpan(std::span(grid.Y).first(static_cast<std::size_t>(grid.NY)), grid.GY1,
                           grid.GY2);
}

void invalidCoordinates(std::int32_t& error) {
    luwrite(kErrors, {"+++GRID COORDINATES IN FILE NOT VALID+++"});
    error = kGridMismatch;
}

// After the values read: the grid block ends every file that holds one, so anything after them
// means that NX and NY do not describe the values the file holds.
void checkEnd(std::int32_t nx, std::int32_t ny, std::int32_t unit, std::int32_t& error) {
    if (error != 0 || iostreamended(unit, error)) return;
    luwrite(kErrors, {"+++GRID VALUES IN FILE DO NOT AGREE WITH NX=" + format::integer(nx, 6) +
                      " NY=" + format::integer(ny, 6) + "+++"});
    error = kGridMismatch;
}

// Values the caller's storage can take: S x S, and never more than the array holds.
std::int64_t capacity(std::span<const float> values, std::int32_t s) {
    return std::min<std::int64_t>(product(s, s), static_cast<std::int64_t>(values.size()));
}

// The record a transfer works on: the grid itself when writing, a copy when reading, which is
// taken over only when the whole block has been read.
class Target {
  public:
    explicit Target(std::int32_t mode)
        : copy_(gridFileReading(mode) ? std::make_unique<GridRecord>(Grid) : nullptr) {}
    GridRecord& grid() { return copy_ ? *copy_ : Grid; }
    void commit() {
        if (copy_) Grid = *copy_;
    }

  private:
    std::unique_ptr<GridRecord> copy_;
};

// Head, coordinates and settings; a side read that is not valid ends it with an error.
void transferLayout(GridRecord& grid, std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    iotransfer4(grheadwords(grid).data(), kGridHeadWords, unit, mode, error);
    if (gridFileReading(mode) && error == 0 && !validSides(grid.NX, grid.NY)) {
        invalidSides(grid.NX, grid.NY, error);
        return;
    }
    iotransfer4(grid.X.data(), grid.NX, unit, mode, error);
    iotransfer4(grid.Y.data(), grid.NY, unit, mode, error);
    iotransfer4(grsettingswords(grid).data(), kGridSettingsWords, unit, mode, error);
    if (gridFileReading(mode) && error == 0 && !finiteWindows(grid)) invalidWindow(error);
}

// The grid block of griogrid and griobody.
void gridBlock(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
               std::int32_t& error, bool ownTransfer) {
    error = 0;
    if (ownTransfer) iobegin(mode, unit, error);
    Target target(mode);
    GridRecord& grid = target.grid();
    transferLayout(grid, mode, unit, error);
    std::int64_t n = product(grid.NX, grid.NY);
    if (error == 0 && n > capacity(values, s)) {
        tooLarge(ownTransfer ? "+++GRID TOO LARGE TO BE READ BY THIS VERSION"
                             : "+++GRID TOO LARGE TO BE READ BY THIS PROGRAM",
                 n, s, error);
    }
    if (error != 0) {
        if (ownTransfer) ioend(mode, unit, error);
        return;
    }
    std::vector<float> read;
    float* data = values.data();
    if (gridFileReading(mode)) {
        grprintkind(grid);
        if (ownTransfer && isTrue(lfdwautoclear())) CLEARGUICONTOURS();
        read.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
        data = read.data();
    }
    iotransfer4(data, static_cast<std::int32_t>(n), unit, mode, error);
    if (gridFileReading(mode)) checkEnd(grid.NX, grid.NY, unit, error);
    if (gridFileReading(mode) && error == 0 && !gridCoordinates(grid)) invalidCoordinates(error);
    if (ownTransfer) ioend(mode, unit, error);
    if (!gridFileReading(mode) || error != 0) return;
    target.commit();
    grsetvaluesabsent(kFalse);
    std::copy(read.begin(), read.end(), values.begin());
    if (ownTransfer) grsetwindow();
}

}  // namespace

void griobody(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
              std::int32_t& error) {
    gridBlock(values, s, mode, unit, error, true);
}

void griogrid(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
              std::int32_t& error) {
    gridBlock(values, s, mode, unit, error, false);
}

void griovalues(std::span<float> values, std::int32_t s, std::int32_t mode, std::int32_t unit,
                std::int32_t& error) {
    error = 0;
    std::int64_t n = std::min(product(Grid.NX, Grid.NY), capacity(values, s));
    if (n <= 0) return;
    auto count = static_cast<std::int32_t>(n);
    if (!gridFileReading(mode)) {
        iotransfer4(values.data(), count, unit, mode, error);
        return;
    }
    std::vector<float> read(static_cast<std::size_t>(n));
    iotransfer4(read.data(), count, unit, mode, error);
    if (error == 0) std::copy(read.begin(), read.end(), values.begin());
}

void griosettings(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    if (error != 0) return;
    Target target(mode);
    GridRecord& grid = target.grid();
    iotransfer4(grheadwords(grid).data(), kGridHeadWords, unit, mode, error);
    iotransfer4(grsettingswords(grid).data(), kGridSettingsWords, unit, mode, error);
    if (!gridFileReading(mode) || error != 0) return;
    // The settings alone bring no coordinates or values, but the sizes they give must still fit
    // the coordinate arrays and the engine's grid storage (0 is no grid).
    if (grid.NX < 0 || grid.NX > kGridMaxSide || grid.NY < 0 || grid.NY > kGridMaxSide ||
        product(grid.NX, grid.NY) > kMaxGridValues) {
        invalidSides(grid.NX, grid.NY, error);
        return;
    }
    if (!finiteWindows(grid)) {
        invalidWindow(error);
        return;
    }
    target.commit();
}

void grsectionio(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    Target target(mode);
    GridRecord& grid = target.grid();
    iotransfer4(&grid.NSEC1, 3, unit, mode, error);
    if (error != 0) return;
    for (std::int32_t count : {grid.NSEC1, grid.NSEC2, grid.NSEC3}) {
        if (count >= 0 && count <= kSectionMaxPoints) continue;
        luwrite(kErrors,
                {"+++THE NUMBER OF POINTS READ IN SECTION EQUALS " + format::integer(count, 6),
                 count < 0 ? std::string("   WHICH IS NOT A NUMBER OF POINTS+++")
                           : "   WHICH IS LARGER THAN THE MAXIMUM ALLOWABLE OF " +
                                 format::integer(kSectionMaxPoints, 6) + "+++"});
        error = kGridMismatch;
        return;
    }
    iotransfer4(&grid.VFAC, kSectionScalars, unit, mode, error);
    iotransfer4(grid.SEC[0].data(), grid.NSEC1, unit, mode, error);
    iotransfer4(grid.SEC[1].data(), grid.NSEC2, unit, mode, error);
    iotransfer4(grid.SEC[2].data(), grid.NSEC3, unit, mode, error);
    if (gridFileReading(mode) && error == 0) target.commit();
}

void grdifgrid(std::span<float> values, std::int32_t s, std::int32_t unit, std::int32_t& error) {
    constexpr std::int32_t mode = kIoRead;
    error = 0;
    iobegin(mode, unit, error);
    ioskip(10, unit, mode, error);
    std::array<std::int32_t, 2> sides{};
    iotransfer4(sides.data(), 2, unit, mode, error);
    auto [nxf, nyf] = sides;
    if (error == 0 && !validSides(nxf, nyf)) invalidSides(nxf, nyf, error);
    if (error != 0) {
        ioend(mode, unit, error);
        return;
    }
    ioskip(1, unit, mode, error);  // SCALE
    std::vector<float> xs(static_cast<std::size_t>(nxf));
    std::vector<float> ys(static_cast<std::size_t>(nyf));
    iotransfer4(xs.data(), nxf, unit, mode, error);
    iotransfer4(ys.data(), nyf, unit, mode, error);
    ioskip(kSettingsBeforeKinds, unit, mode, error);
    // Settings words 6 to 32: the kind flags and the grid window.
    std::array<std::int32_t, 33> settings{};
    iotransfer4(settings.data() + kSettingsBeforeKinds + 1, 32 - kSettingsBeforeKinds, unit, mode,
                error);
    if (error != 0) {
        ioend(mode, unit, error);
        return;
    }
    auto real = [&settings](std::int32_t word) {
        return std::bit_cast<float>(settings[static_cast<std::size_t>(word)]);
    };
    std::array<float, 4> fileWindow{real(25), real(26), real(27), real(28)};
    std::array<float, 4> gridWindow{Grid.GX1, Grid.GY1, Grid.GX2, Grid.GY2};
    bool same = nxf == Grid.NX && nyf == Grid.NY;
    for (std::size_t k = 0; k < 4; ++k) {
        same = same && isTrue(EQUALGUIREAL5(gridWindow[k], fileWindow[k]));
    }
    if (!same) {
        auto window = [](const std::array<float, 4>& w) {
            return format::e13(w[0]) + format::e13(w[1]) + format::e13(w[2]) + format::e13(w[3]);
        };
        luwrite(kErrors, {"GRIDS TO BE SUBTRACTED DO NOT CORRESPOND:",
                          "WINDOW CURRENT GRID   : " + window(gridWindow),
                          "WINDOW GRID TO BE READ: " + window(fileWindow),
                          "NR OF GRIDPOINTS NX,NY CURRENT GRID   : " + format::integer(Grid.NX, 6) +
                              format::integer(Grid.NY, 6),
                          "NR OF GRIDPOINTS NX,NY GRID TO BE READ: " + format::integer(nxf, 6) +
                              format::integer(nyf, 6)});
        ioend(mode, unit, error);
        error = kGridMismatch;
        return;
    }
    // The window agrees; the coordinates must run across it, as those of a grid read do.
    if (!coordinatesSpan(xs, fileWindow[0], fileWindow[2]) ||
        !coordinatesSpan(ys, fileWindow[1], fileWindow[3])) {
        invalidCoordinates(error);
        ioend(mode, unit, error);
        return;
    }
    std::array<Logical, kCheckedKinds> fileFlags{};
    for (std::size_t k = 0; k < fileFlags.size(); ++k) {
        fileFlags[k] = settings[static_cast<std::size_t>(kKindWords[k])];
    }
    grcheckkind(fileFlags);
    ioskip(kGridSettingsWords - 32, unit, mode, error);
    std::int64_t n = product(nxf, nyf);
    if (error == 0 && n > capacity(values, s)) {
        tooLarge("+++GRID TOO LARGE TO BE READ BY THIS PROGRAM", n, s, error);
        ioend(mode, unit, error);
        return;
    }
    std::vector<float> read(static_cast<std::size_t>(n));
    iotransfer4(read.data(), static_cast<std::int32_t>(n), unit, mode, error);
    checkEnd(nxf, nyf, unit, error);
    ioend(mode, unit, error);
    if (error != 0) return;
    for (std::size_t at = 0; at < read.size(); ++at) values[at] -= read[at];
    grminmax(values, Grid.NX);
}

void grcheckkind(const std::array<Logical, kCheckedKinds>& fileFlags) {
    for (std::size_t k = 0; k < fileFlags.size(); ++k) {
        if (!isTrue(fileFlags[k])) continue;
        if (isTrue(grkindflag(static_cast<std::int32_t>(k + 1)))) return;
        const auto& warning = kGridKindTexts[k].warning;
        if (warning[1].empty()) {
            luwrite(kMessages, {warning[0]});
        } else {
            luwrite(kMessages, {warning[0], warning[1]});
        }
        grprintkind();
        return;
    }
}

void ioskip(std::int32_t count, std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    std::int32_t scratch = 0;
    for (std::int32_t k = 0; k < count && error == 0; ++k) {
        iotransfer4(&scratch, 1, unit, mode, error);
    }
}

void grprintkind(const GridRecord& grid) {
    for (std::int32_t k = 1; k <= kCheckedKinds; ++k) {
        if (!isTrue(grkindflag(k, grid))) continue;
        luwrite(kMessages, {std::string(kGridKindTexts[static_cast<std::size_t>(k - 1)].line) +
                            format::integer(grid.NX - 1, 3)});
        return;
    }
}

void iofilemessage(std::string_view what, std::int32_t status) {
    lufilemessage(what, status, Match.AFILE.view());
}

void griofile(GridBody body, std::span<float> values, std::int32_t s, std::int32_t mode,
              std::int32_t& error, std::int32_t fileKind) {
    luprefix(fileKind);
    error = 0;
    std::int32_t unit = lugetunit(1, error);
    if (error != 0) return;
    const bool reading = gridFileReading(mode);
    // A file written goes to a temporary beside it and takes its name only when it is complete.
    ReplacingFile written;
    std::int32_t opened = reading ? unitio::open(unit, Match.AFILE.view(), unitio::Status::Old,
                                                 unitio::Form::Unformatted)
                                  : luopenbeside(unit, 1, written);
    std::int32_t transfer = 0;
    if (opened != unitio::kOk) {
        iofilemessage(" IN OPENING FILE ", opened);
    } else {
        iobegin(mode, unit, transfer);
        // The bodies start from a clear error word, so one run after a failed begin (an empty
        // file) would take what an earlier transfer left in the record buffer for the file.
        if (transfer == 0) body(values, s, mode, unit, transfer);
        ioend(mode, unit, transfer);
        if (transfer != 0) luwrite(kErrors, {"+++ERROR IN SAVING, PROCESS ABORTED+++"});
    }
    if (reading || opened != unitio::kOk) {
        lufreeunit(unit, 1, error);
    } else if (transfer == 0) {
        lucommitfile(unit, written, error);
    } else {
        luabandonfile(unit, written);
    }
    if (error != 0) iofilemessage(" IN CLOSING FILE ", error);
    if (opened != unitio::kOk) error = opened;
    if (transfer != 0) error = transfer;
}

}  // namespace zyfon
