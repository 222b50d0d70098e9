/*
 * Keeps the plot window in Grid and converts between world and device coordinates. The WINDOW
 * command reads four corners, has grwindowrefused test their size, and passes them through
 * grputwindow to grsetwindow, which hands them to the front end and sets SCALE to 1. The
 * conversions then use the stored corner, SCALE and the viewport origin set by grviewport. Their
 * results pass through dwround and grdeviceclamp, so that far-off points still give valid
 * integers.
 */
#include "engine/draw/window.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"

namespace zyfon {

MinMaxRecord MinMax;

namespace {

constexpr std::int32_t kWindowCode = 103;

void zeroExtentMessages(bool zeroBase, bool zeroHeight) {
    if (zeroBase) luwrite(kErrors, {"+++ WINDOW OF ZERO BASE, PLEASE RE-ENTER+++"});
    if (zeroHeight) luwrite(kErrors, {"+++ WINDOW OF ZERO HEIGHT, PLEASE RE-ENTER+++"});
}

// The window's diagonal, as grdiagonal computes it.
float diagonalOf(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

bool grwindowrefused(float x1, float y1, float x2, float y2, std::string_view what) {
    // The comparisons are written so that a corner that is not a number fails them and is refused.
    // Corners within the limit have finite differences; if their squares still overflow, the
    // diagonal is infinite and fails the next test. Corners 0 0 1e20 0 pass here and are refused
    // for their diagonal.
    const bool corners = std::fabs(x1) <= kWindowCornerLimit &&
                         std::fabs(y1) <= kWindowCornerLimit &&
                         std::fabs(x2) <= kWindowCornerLimit && std::fabs(y2) <= kWindowCornerLimit;
    if (corners && diagonalOf(x1, y1, x2, y2) <= kWindowDiagonalLimit) return false;
    const std::string name(what);
    luwrite(kErrors,
            {"+++THE " + name + "'S CORNERS MUST LIE BETWEEN " +
                 format::bound(-kWindowCornerLimit) + " AND " + format::bound(kWindowCornerLimit),
             "   AND ITS DIAGONAL MUST NOT EXCEED " + format::bound(kWindowDiagonalLimit) +
                 "; THE " + name + " STAYS+++"});
    return true;
}

void grsetwindow() {
    float dx = Grid.X2 - Grid.X1;
    float dy = Grid.Y2 - Grid.Y1;
    // A difference that is not a number counts as positive.
    if (!(dx <= 0.0f) && !(dy <= 0.0f)) {
        SETGUIWINDOW(Grid.X1, Grid.Y1, Grid.X2, Grid.Y2);
        Grid.SCALE = 1.0f;
        fiplotwindow(kWindowCode);
        return;
    }
    zeroExtentMessages(dx == 0.0f, dy == 0.0f);
    if (dx < 0.0f) luwrite(kErrors, {"+++ WINDOW OF NEGATIVE BASE, PLEASE RE-ENTER+++"});
    if (dy < 0.0f) luwrite(kErrors, {"+++ WINDOW OF NEGATIVE HEIGHT, PLEASE RE-ENTER+++"});
}

// The size limits are not applied here; grwindow applies them before it calls.
void grputwindow(float x1, float y1, float x2, float y2) {
    Grid.X1 = x1;
    Grid.Y1 = y1;
    Grid.X2 = x2;
    Grid.Y2 = y2;
    grsetwindow();
}

void grgetwindow(float& x1, float& y1, float& x2, float& y2) {
    x1 = Grid.X1;
    y1 = Grid.Y1;
    x2 = Grid.X2;
    y2 = Grid.Y2;
}

void grwindow() {
    // Word 2 would be the first corner. Without it the command shows the stored window and
    // establishes it again.
    if (!matchhasword(2)) {
        grprintwindow();
        grsetwindow();
        return;
    }
    for (;;) {
        float x1 = matchreal(2);
        float y1 = matchreal(3);
        float x2 = matchreal(4);
        float y2 = matchreal(5);
        // Exact equality is meant: "WINDOW 5 0 5 10" has zero base and leads to the question
        // below, while Grid still holds the old corners.
        bool zeroBase = x2 == x1;
        bool zeroHeight = y2 == y1;
        // A line whose corners are not all numbers ends the question (the menu reports it): the
        // end of an input file and the console's return path answer with "RET", which would
        // otherwise be asked again for ever.
        if (isTrue(Match.LERROR) || grwindowrefused(x1, y1, x2, y2, "WINDOW")) return;
        if (!zeroBase && !zeroHeight) {
            grputwindow(x1, y1, x2, y2);
            return;
        }
        zeroExtentMessages(zeroBase, zeroHeight);
        // Only the console is asked again: a command file's next line is its next command.
        if (!lureadretry(kSiteWindowAgain, "THE WINDOW ASKED FOR AGAIN")) return;
        // The matchreal calls at the top of the loop read the split words, so the new line must be
        // split before the next pass.
        matchsplit();
    }
}

void grprintwindow() {
    luwrite(kMessages, {"WINDOW X1 Y1 X2 Y2 =" + format::e13(Grid.X1) + format::e13(Grid.Y1) +
                        format::e13(Grid.X2) + format::e13(Grid.Y2)});
}

void grviewport() {
    // The command's values stay in locals until the error test, so an unreadable number leaves the
    // viewport as it was. The origin fractions count only as a pair: with a size and fx alone,
    // both stay 0. A device width of 800 and fx 0.25 put IX1 at 200.
    float size = Grid.VPSIZE;
    float fx = 0.0f;
    float fy = 0.0f;
    if (matchhasword(2)) size = matchreal(2);
    if (matchnwords() >= 4) {
        fx = matchreal(3);
        fy = matchreal(4);
    }
    if (isTrue(Match.LERROR)) return;
    Grid.VPSIZE = size;
    Grid.IX1 = dwround(static_cast<float>(Grid.IDEVX) * fx);
    Grid.IY1 = dwround(static_cast<float>(Grid.IDEVY) * fy);
    grsetwindow();
}

void grtodevice(float x, float y, std::int32_t& ix, std::int32_t& iy) {
    // The sum is formed in 64 bits because both parts may lie near the 32-bit limit: 2000000000 +
    // 2000000000 would overflow, and is clamped to 2147483647 instead.
    ix = grdeviceclamp(std::int64_t{Grid.IX1} + dwround(Grid.SCALE * (x - Grid.X1)));
    iy = grdeviceclamp(std::int64_t{Grid.IY1} + dwround(Grid.SCALE * (y - Grid.Y1)));
}

void grworldtodevice(ComplexF point, std::int32_t& ix, std::int32_t& iy) {
    grtodevice(point.real(), point.imag(), ix, iy);
}

void grdevicetoworldxy(std::int32_t ix, std::int32_t iy, float& x, float& y) {
    // The inverse of grtodevice up to its rounding and clamping. The difference is taken in 64
    // bits for the same reason, and SCALE must not be 0.
    x = static_cast<float>(std::int64_t{ix} - Grid.IX1) / Grid.SCALE + Grid.X1;
    y = static_cast<float>(std::int64_t{iy} - Grid.IY1) / Grid.SCALE + Grid.Y1;
}

void grdevicetoworld(std::int32_t ix, std::int32_t iy, ComplexF& point) {
    float x = 0.0f;
    float y = 0.0f;
    grdevicetoworldxy(ix, iy, x, y);
    point = {x, y};
}

namespace {

// The integer part of a magnitude of at least 0, kept in range, with the sign of a.
std::int32_t signedPart(float a, float magnitude) {
    // The limit lies below the largest 32-bit integer, 2147483647, so the cast further down is
    // always defined. Anything from 2.0e9 up, infinity included, becomes the largest integer with
    // the sign of a.
    constexpr float kLimit = 2.0e9f;
    if (std::isnan(a)) return 0;
    if (!(magnitude < kLimit)) {
        return a < 0.0f ? -std::numeric_limits<std::int32_t>::max()
                        : std::numeric_limits<std::int32_t>::max();
    }
    auto n = static_cast<std::int32_t>(magnitude);
    return a < 0.0f ? -n : n;
}

}  // namespace

std::int32_t grdeviceclamp(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int32_t dwround(float a) {
    // Half is added to the magnitude before the cut, which makes the rounding symmetric: 2.5 gives
    // 3, -2.5 gives -3 and 2.4 gives 2.
    return signedPart(a, std::fabs(a) + 0.5f);
}

std::int32_t dwtruncate(float a) {
    return signedPart(a, std::fabs(a));
}

float grdiagonal() {
    return diagonalOf(Grid.X1, Grid.Y1, Grid.X2, Grid.Y2);
}

float grdiagfrac(float f) {
    return f * grdiagonal();
}

float grdiagratio(float d) {
    // When the corners coincide the diagonal is 0 and the ratio is infinite, or not a number for d
    // = 0; dwround and dwtruncate accept both.
    return d / grdiagonal();
}

Logical lfgrinwindow(ComplexF point) {
    // A point with a coordinate that is not a number counts as outside, since every comparison
    // with it is false.
    return toLogical(Grid.X1 <= point.real() && point.real() <= Grid.X2 &&
                     Grid.Y1 <= point.imag() && point.imag() <= Grid.Y2);
}

}  // namespace zyfon
