/*
 * Keeps the single grid record and the rules for reading and changing it. A table indexed by
 * quantity code ties each code to its flag in the record, its name and its origin, and the kind
 * functions go through that table. Whether a grid exists is decided in lfgrnogrid from NX, NY and
 * the private valuesAbsent mark, and the writers' check and the grid name rely on that answer. The
 * head and settings can also be reached as plain words, so a block transfer changes the same
 * fields that the other functions read.
 */
#include "engine/draw/grid.h"

#include <string>

#include "engine/base/text.h"
#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/draw/window.h"

namespace zyfon {

GridRecord Grid;

namespace {

struct SavedWindow {
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};
SavedWindow savedWindow;

// Kind flags and names by quantity code, and whether the quantity is a result of the solution
// (else it is the model's data: its aquifer, aquitards, measured heads and densities).
struct Kind {
    // A pointer to member rather than an address, so the same table serves whichever GridRecord
    // the caller passes.
    Logical GridRecord::*flag;
    std::string_view name;
    bool fromSolution;
};
// The position is the code: entry 0 belongs to code 1. The order differs from the field order in
// the record, where LHEAD follows LPOTENTIAL and LPSI, so new entries must go by code.
constexpr std::array<Kind, kGridKinds> kKinds{{
    {&GridRecord::LHEAD, "Hydraulic Head", true},
    {&GridRecord::LPOTENTIAL, "Potential", true},
    {&GridRecord::LPSI, "Stream Function", true},
    {&GridRecord::LSURFACE, "Surface", true},
    {&GridRecord::LBASE, "Base", false},
    {&GridRecord::LLEAKAGE, "Leakage", true},
    {&GridRecord::LRRES, "R-Resistance", false},
    {&GridRecord::LLRES, "L-Resistance", false},
    {&GridRecord::LFHEAD, "Surface Head (fistar)", false},
    {&GridRecord::LERLEAK, "Leakage Error", true},
    {&GridRecord::LMHEAD, "Measured Head", false},
    {&GridRecord::LERHEAD, "Error in Head", true},
    {&GridRecord::LDENSITY, "Density", false},
    {&GridRecord::LFWHEAD, "Fresh Water Head", true},
    {&GridRecord::LQX, "qx", true},
    {&GridRecord::LQY, "qy", true},
    {&GridRecord::LQZ, "qz", true},
    {&GridRecord::LMRES, "M-Resistance", false},
    {&GridRecord::LMFHEAD, "M-Head", false},
}};

}  // namespace

// A view, not a copy: writing to it changes the record. Floats appear as their bit patterns,
// without conversion. The 13 words are 4 of title, 4 of window, ZMAX, ZMIN, NX, NY and SCALE.
std::span<std::int32_t, kGridHeadWords> grheadwords(GridRecord& grid) {
    return std::span<std::int32_t, kGridHeadWords>(reinterpret_cast<std::int32_t*>(&grid.TITLE[0]),
                                                   kGridHeadWords);
}

// Element 0 is IX1, so settings word n is element n - 1; IDEVX, word 9, is element 8.
std::span<std::int32_t, kGridSettingsWords> grsettingswords(GridRecord& grid) {
    return std::span<std::int32_t, kGridSettingsWords>(reinterpret_cast<std::int32_t*>(&grid.IX1),
                                                       kGridSettingsWords);
}

// The code must lie in 1 to kGridKinds, since it is used as an index without a check.
Logical& grkindflag(std::int32_t code, GridRecord& grid) {
    return grid.*kKinds[static_cast<std::size_t>(code - 1)].flag;
}

Logical grkindflag(std::int32_t code, const GridRecord& grid) {
    return grid.*kKinds[static_cast<std::size_t>(code - 1)].flag;
}

std::string_view grkindname(std::int32_t code) {
    return kKinds[static_cast<std::size_t>(code - 1)].name;
}

bool grkindfromsolution(std::int32_t code) {
    return kKinds[static_cast<std::size_t>(code - 1)].fromSolution;
}

namespace {
// The record holds a grid's settings without its coordinates and values (a solution file was
// read): no grid until one is computed or read.
bool valuesAbsent = false;
}  // namespace

// Sets chosen fields rather than replacing the record: the coordinates, ZMIN, ZMAX, LFITCANVAS and
// the saved window keep their values.
void grreset() {
    valuesAbsent = false;
    grsettitle("");
    Grid.X1 = -200.0f;
    Grid.Y1 = -200.0f;
    Grid.X2 = 200.0f;
    Grid.Y2 = 200.0f;
    Grid.SCALE = 0.0f;
    Grid.VPSIZE = 1.0f;
    Grid.NX = 20;
    // NY of 0 means there is no grid after a reset, although NX already holds its default of 20.
    Grid.NY = 0;
    Grid.IDEVX = 32767;
    Grid.IDEVY = 32767;
    MinMax.xmin = 0.0f;
    MinMax.ymin = 0.0f;
    MinMax.xmax = 32767.0f;
    MinMax.ymax = 32767.0f;
    Grid.IX1 = 0;
    Grid.IY1 = 0;
    Grid.IX2 = 32767;
    Grid.IY2 = 32767;
    grsetkind(1);
    MinMax.rotation = 0;
    MinMax.rotationCos = 1.0f;
    MinMax.rotationSin = 0.0f;
    Grid.RX1S = -1.0f;
    Grid.RY1S = 0.0f;
    Grid.RX2S = 1.0f;
    Grid.RY2S = 0.0f;
    // Length and direction must agree with the end points above: from (-1, 0) to (1, 0) the length
    // is 2, the cosine 1 and the sine 0.
    Grid.SECLEN = 2.0f;
    Grid.SECCOS = 1.0f;
    Grid.SECSIN = 0.0f;
    Grid.NSEC1 = 20;
    Grid.NSEC2 = 20;
    Grid.NSEC3 = 20;
    Grid.VFAC = 1.0f;
    Grid.LTRACE = kFalse;
    // Comes last, when the window and device size hold their new values.
    grsetwindow();
}

// There is one slot, so saves do not nest: a second one replaces the first.
void grsavewindow() {
    savedWindow = {Grid.X1, Grid.Y1, Grid.X2, Grid.Y2};
}

void grrestorewindow() {
    Grid.X1 = savedWindow.x1;
    Grid.Y1 = savedWindow.y1;
    Grid.X2 = savedWindow.x2;
    Grid.Y2 = savedWindow.y2;
}

Logical lfgrnogrid() {
    // The mark matters when NX and NY are positive but only settings were read; the sizes alone
    // would then claim a grid.
    return toLogical(Grid.NX <= 0 || Grid.NY <= 0 || valuesAbsent);
}

void grsetvaluesabsent(Logical absent) {
    valuesAbsent = isTrue(absent);
}

Logical lfgrwritable() {
    if (!isTrue(lfgrnogrid())) return kTrue;
    luwrite(kErrors, {"+++ MISSING GRID PARAMETERS +++"});
    return kFalse;
}

void grcleargrid() {
    Grid.NX = 0;
    Grid.NY = 0;
    // Sizes of 0 already say that there is no grid. Clearing the mark lets positive sizes set
    // later count as a grid again.
    valuesAbsent = false;
}

void grsettitle(std::string_view text) {
    FixedText<kGridTitleLength> title(text);
    for (std::size_t k = 0; k < Grid.TITLE.size(); ++k) {
        // Word k takes characters 4k to 4k + 3, so word 2 holds characters 8 to 11, counted from
        // 0.
        Grid.TITLE[k] = matchpack4(title.view().substr(4 * k, 4));
    }
}

void grgettitle(std::span<char> text) {
    for (char& c : text) c = ' ';
    for (std::size_t k = 0; k < Grid.TITLE.size(); ++k) {
        std::array<char, 4> four = matchunpack4(Grid.TITLE[k]);
        // The bound on text.size() cuts the title for a short span: with 10 characters, word 2
        // supplies just characters 8 and 9. A span longer than the title keeps the blanks set
        // above.
        for (std::size_t c = 0; c < 4 && 4 * k + c < text.size(); ++c) text[4 * k + c] = four[c];
    }
}

void grprinttitle(std::int32_t mode) {
    FixedText<kGridTitleLength> title;
    grgettitle(title.span());
    std::string line = "PROJECT:  " + std::string(title.view());
    luwrite(kMessages, {line});
    // The message unit has the line by now in any mode; the output unit gets it for modes above 1.
    if (mode > 1) luwrite(kOutput, {line});
}

void grsetkind(std::int32_t code) {
    SETGUIGRIDTYPE(code);
    std::int32_t selected = code >= 1 && code <= kGridKinds ? code : 1;
    // Writes all the flags, so the old kind is cleared as the new one is set. Code 25 reaches the
    // front end as 25 but sets the flag of code 1 here.
    for (std::int32_t k = 1; k <= kGridKinds; ++k) grkindflag(k) = toLogical(k == selected);
}

void getgridstring(std::string_view& text, std::int32_t& length) {
    if (isTrue(lfgrnogrid())) {
        text = "No Grid";
        length = 7;
        return;
    }
    // The loop runs on after a match, so the last flag set decides. grsetkind leaves a single flag
    // on, but words written through grsettingswords need not. The names are string literals, so
    // the returned view stays valid.
    for (std::int32_t k = 1; k <= kGridKinds; ++k) {
        if (!isTrue(grkindflag(k))) continue;
        text = grkindname(k);
        length = static_cast<std::int32_t>(text.size());
    }
}

void grgetrange(float& zmin, float& zmax) {
    zmin = Grid.ZMIN;
    zmax = Grid.ZMAX;
}

Logical lfgrfitcanvas() {
    return Grid.LFITCANVAS;
}

void grfitwindow(Logical flag) {
    if (isTrue(flag)) {
        Grid.LFITCANVAS = kTrue;
        FITGUIWINDOW();
        luwrite(kOutput, {"ZYFON WINDOW WILL BE SYNCRONIZED TO FIT GUI CANVAS"});
        return;
    }
    // A flag that is not true may come from a word that could not be read; the mode then stays as
    // it was.
    if (isTrue(Match.LERROR)) return;
    Grid.LFITCANVAS = kFalse;
    luwrite(kOutput, {"ZYFON WINDOW WILL REMAIN FIXED (IT WILL NOT BE FIT TO GUI CANVAS)"});
}

// Unlike grreset this replaces the whole record, coordinates and LFITCANVAS included, and sets up
// no window, so SCALE starts at its initial 8191.75.
void grstartstate() {
    Grid = GridRecord{};
    savedWindow = SavedWindow{};
}

}  // namespace zyfon
