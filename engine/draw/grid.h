// The grid record: the one grid the engine keeps, its window, sizes, coordinates and settings.
//
// `Grid` holds the title, the plot window, the extreme values, the numbers and coordinates of the
// grid points, a block of 65 settings words (viewport, device size, the kind of quantity held,
// the geometry of the last grid set-up), the cross-section settings and the fit-to-canvas flag.
// The grid values are not in the record: they live in the caller's value array (the grid view of
// the work storage), value (i, j) at element (j - 1) x NX + i.
//
// The engine grid file moves the 13 head words (TITLE to SCALE) and the 65 settings words as
// blocks of 4-byte words, so the order and width of those fields are a file format: every field
// is 4 bytes and the offsets are checked below.
//
// A grid exists when NX and NY are both positive; grcleargrid (before every solve) and grreset
// (model reset) end it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kGridMaxSide = 10000;      // points in x and in y (sizes of X, Y)
inline constexpr std::int32_t kGridKinds = 19;           // quantity codes 1..19
inline constexpr std::int32_t kSectionMaxPoints = 5000;  // values of each cross-section array
inline constexpr std::int32_t kGridHeadWords = 13;       // TITLE .. SCALE
inline constexpr std::int32_t kGridSettingsWords = 65;   // IX1 .. the last reserved word
inline constexpr std::int32_t kGridTitleLength = 16;

struct GridRecord {
    // Part A, the head (13 words).
    std::array<std::int32_t, 4> TITLE{0x20202020, 0x20202020, 0x20202020,
                                      0x20202020};  // 16 characters, first in the low byte
    float X1 = -200.0f;                             // plot window, lower-left corner
    float Y1 = -200.0f;
    float X2 = 200.0f;  // plot window, upper-right corner
    float Y2 = 200.0f;
    float ZMAX = 0.0f;       // largest value of the current grid
    float ZMIN = 0.0f;       // smallest value of the current grid
    std::int32_t NX = 20;    // grid points in x; the leading dimension of the values
    std::int32_t NY = 0;     // grid points in y
    float SCALE = 8191.75f;  // device units per world unit; <= 0: no window established
    std::array<float, kGridMaxSide> X{};  // x of grid column i (1-based: X[i - 1])
    std::array<float, kGridMaxSide> Y{};  // y of grid row j

    // Part A, the settings block (65 words). Reserved words are moved only as a block.
    std::int32_t IX1 = 0;         // 1  viewport left edge, device units
    std::int32_t IY1 = 0;         // 2  viewport bottom edge
    std::int32_t IX2 = 32767;     // 3  viewport right edge (only recorded)
    std::int32_t IY2 = 32767;     // 4  viewport top edge (only recorded)
    float VPSIZE = 1.0f;          // 5  first value of VIEW; kept, used by no computation
    Logical LPOTENTIAL = kFalse;  // 6  kind 2
    Logical LPSI = kFalse;        // 7  kind 3
    Logical LHEAD = kTrue;        // 8  kind 1
    std::int32_t IDEVX = 32767;   // 9  device width, device units
    std::int32_t IDEVY = 32767;   // 10 device height
    std::array<std::int32_t, 2> reserved11{};   // 11-12
    Logical LSURFACE = kFalse;                  // 13 kind 4
    Logical LBASE = kFalse;                     // 14 kind 5
    std::array<std::int32_t, 2> reserved15{};   // 15-16
    Logical LLEAKAGE = kFalse;                  // 17 kind 6
    std::int32_t reserved18 = 0;                // 18
    Logical LRRES = kFalse;                     // 19 kind 7
    Logical LLRES = kFalse;                     // 20 kind 8
    Logical LFHEAD = kFalse;                    // 21 kind 9
    Logical LERLEAK = kFalse;                   // 22 kind 10
    Logical LMHEAD = kFalse;                    // 23 kind 11
    Logical LERHEAD = kFalse;                   // 24 kind 12
    float GX1 = 0.0f;                           // 25 X1 at the last grid set-up
    float GY1 = 0.0f;                           // 26
    float GX2 = 0.0f;                           // 27
    float GY2 = 0.0f;                           // 28
    float DX = 0.0f;                            // 29 grid spacing in x at the last set-up
    float DY = 0.0f;                            // 30 grid spacing in y at the last set-up
    Logical LDENSITY = kFalse;                  // 31 kind 13
    Logical LFWHEAD = kFalse;                   // 32 kind 14
    std::array<std::int32_t, 4> reserved33{};   // 33-36
    float ZUSED = 0.0f;                         // 37 elevation of the last density value
    Logical LCLIPTOP = kFalse;                  // 38 a grid elevation was lowered to the top
    Logical LCLIPBASE = kFalse;                 // 39 a grid elevation was raised to the base
    Logical LQX = kFalse;                       // 40 kind 15
    Logical LQY = kFalse;                       // 41 kind 16
    Logical LQZ = kFalse;                       // 42 kind 17
    Logical LMRES = kFalse;                     // 43 kind 18
    Logical LMFHEAD = kFalse;                   // 44 kind 19
    std::array<std::int32_t, 21> reserved45{};  // 45-65

    // Part B, the cross-section settings (filled by the cross-section and tracing services).
    std::int32_t NSEC1 = 20;  // values in use in SEC column 1
    std::int32_t NSEC2 = 20;  // column 2
    std::int32_t NSEC3 = 20;  // column 3
    float VFAC = 1.0f;        // vertical exaggeration
    float RX1S = -1.0f;       // start of the section line
    float RY1S = 0.0f;
    float RX2S = 1.0f;  // end of the section line
    float RY2S = 0.0f;
    float SECLEN = 2.0f;  // length of the section line
    float SECCOS = 1.0f;  // direction of the line
    float SECSIN = 0.0f;
    Logical LTRACE = kFalse;                                    // tracing flag of the TRACE module
    std::array<std::array<float, kSectionMaxPoints>, 3> SEC{};  // SEC[column - 1][i - 1]

    // Part C.
    Logical LFITCANVAS = kFalse;  // the engine window follows the front end's canvas
};

static_assert(offsetof(GridRecord, X1) == 16 && offsetof(GridRecord, NX) == 40 &&
                  offsetof(GridRecord, SCALE) == 48 && offsetof(GridRecord, X) == 52,
              "the grid head is 13 words in file order");
static_assert(offsetof(GridRecord, IX1) == offsetof(GridRecord, Y) + 4 * kGridMaxSide &&
                  offsetof(GridRecord, GX1) == offsetof(GridRecord, IX1) + 4 * 24 &&
                  offsetof(GridRecord, LMFHEAD) == offsetof(GridRecord, IX1) + 4 * 43 &&
                  offsetof(GridRecord, NSEC1) == offsetof(GridRecord, IX1) + 4 * 65,
              "the settings block is 65 words in file order");

extern GridRecord Grid;

// The head and the settings block as 4-byte words, for block transfers and copies.
std::span<std::int32_t, kGridHeadWords> grheadwords(GridRecord& grid = Grid);
std::span<std::int32_t, kGridSettingsWords> grsettingswords(GridRecord& grid = Grid);

// The kind flag of quantity code 1..19.
Logical& grkindflag(std::int32_t code, GridRecord& grid = Grid);
Logical grkindflag(std::int32_t code, const GridRecord& grid);

// Restores the defaults of the record and re-establishes the window (model reset).
void grreset();
// Copy the window X1..Y2 to a private saved window and back (restore neither re-establishes the
// window nor changes SCALE). The saved window starts at 0, 0, 0, 0.
void grsavewindow();
void grrestorewindow();

// No grid: NX <= 0 or NY <= 0.
Logical lfgrnogrid();
// After a solution file was read the record holds the file's settings (NX and NY among them)
// without coordinates or values: lfgrnogrid is true until a grid is computed or read.
void grsetvaluesabsent(Logical absent);
// Ends the grid: NX = NY = 0.
void grcleargrid();
// The rule of every writer of the grid's values (the text exports, the engine grid files and the
// grid parts of the combined files): there is a grid to write (lfgrnogrid is false). Otherwise
// "+++ MISSING GRID PARAMETERS +++" on the error unit and false. The writers ask before they open
// any file, so that a file of the name given stays as it was.
Logical lfgrwritable();

// TITLE from characters 1-16 of the text (blank-padded); the title as 16 characters.
void grsettitle(std::string_view text);
void grgettitle(std::span<char> text);
// "PROJECT:  " and the title on the output unit (mode 2); mode > 1 also on the message unit.
void grprinttitle(std::int32_t mode);

// Selects the quantity of the next grid and tells the front end (which receives the code as
// given; a code outside 1..19 selects heads).
void grsetkind(std::int32_t code);
// Name of the quantity the grid holds, "No Grid" when there is none; text keeps its value when
// no kind flag is set. The highest true code wins.
void getgridstring(std::string_view& text, std::int32_t& length);
// Name of quantity code 1..19.
std::string_view grkindname(std::int32_t code);
// Quantity code 1..19 is a result of the solution (heads, potentials, discharges, leakage and
// their errors); the others are the model's data (base, resistances, fixed and measured heads,
// density).
bool grkindfromsolution(std::int32_t code);
void grgetrange(float& zmin, float& zmax);

// Fit-to-canvas mode (FITW ON/OFF).
Logical lfgrfitcanvas();
void grfitwindow(Logical flag);

// The record and the saved window back to their program-start values (engine reset for tests).
void grstartstate();

}  // namespace zyfon
