#include "engine/output/contour.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/reader_sites.h"
#include "engine/command/readers.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/draw/window.h"
#include "engine/output/tracer.h"

namespace zyfon {

ContourLevelsRecord ContourLevels;

namespace {

constexpr std::int32_t kDefaultLevels = 10;
constexpr std::int32_t kConfirmedLevels = 100;

struct PlotState {
    Logical abandoned = kFalse;         // the last request ended without levels
    Logical defaultRequested = kFalse;  // a DEFAULT reply since the last prompt
    std::int32_t requestedCount = kDefaultLevels;
    Logical reportedDefault = kFalse;  // the last request ended with default levels
    std::int32_t reportedCount = 0;    // its requested count
    std::vector<std::int32_t> marks;   // the tracer's marks, sized for each grid
};
PlotState plot;

std::string e14(float value) {
    return format::exponent(value, 14, 6, {'E', 1});
}

// The power of ten that brings two significant digits of the increment before the point; 0 when
// that power is no single-precision number (an increment below about 1e-36, or one that
// underflowed to 0 or overflowed): such an increment is used as it is.
float roundingFactor(float increment) {
    constexpr std::int32_t kLargestPower = 38;
    if (increment == 1.0f) return 10.0f;
    float digits = std::trunc(std::log10(std::fabs(increment)));
    if (!std::isfinite(digits)) return 0.0f;
    float power = (increment > 1.0f ? 1.0f : 2.0f) - digits;
    if (std::fabs(power) > static_cast<float>(kLargestPower)) return 0.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(power)));
}

// n default levels between ZMIN and ZMAX, increment and start rounded to two significant digits.
void defaultLevels(std::int32_t n) {
    float increment = (Grid.ZMAX - Grid.ZMIN) / static_cast<float>(n);
    float start = Grid.ZMIN + increment / 2.0f;
    float f = roundingFactor(increment);
    ContourLevels.CLINC = f > 0.0f ? std::trunc(increment * f) / f : increment;
    ContourLevels.CLSTART = f > 0.0f ? std::trunc(start * f) / f : start;
    ContourLevels.CLEND = Grid.ZMAX;
}

// Explicit levels: start a, increment b, end c, as many as given (1 to 3).
void explicitLevels(std::int32_t given, float a, float b, float c) {
    ContourLevels.CLSTART = a;
    if (given == 1 || (given >= 3 && b == 0.0f)) {
        ContourLevels.CLINC = 0.0f;
        ContourLevels.CLEND = given == 1 ? a : 0.0f;
    } else if (given == 2) {
        ContourLevels.CLINC = b;
        ContourLevels.CLEND = b >= 0.0f ? Grid.ZMAX : Grid.ZMIN;
    } else {
        ContourLevels.CLINC = b;
        ContourLevels.CLEND = c;
    }
}

// One step of the level series; false when the increment no longer moves the level.
bool step(float& level) {
    float next = level + ContourLevels.CLINC;
    if (next == level) return false;
    level = next;
    return true;
}

// Moves the start into [ZMIN, ZMAX] by whole increments; true when it moved.
bool bringIntoRange() {
    float& start = ContourLevels.CLSTART;
    bool moved = false;
    if (ContourLevels.CLINC > 0.0f) {
        while (start < Grid.ZMIN && step(start)) moved = true;
    } else if (ContourLevels.CLINC < 0.0f) {
        while (start > Grid.ZMAX && step(start)) moved = true;
    }
    return moved;
}

std::int32_t levelCount() {
    if (ContourLevels.CLINC == 0.0f) return 1;
    float end = ContourLevels.CLEND;
    if (ContourLevels.CLINC > 0.0f) {
        end = std::fmin(std::fmax(end, Grid.ZMIN), Grid.ZMAX);
    } else {
        end = std::fmax(std::fmin(end, Grid.ZMAX), Grid.ZMIN);
    }
    std::int32_t n = dwtruncate((end - ContourLevels.CLSTART) / ContourLevels.CLINC);
    return n < std::numeric_limits<std::int32_t>::max() ? n + 1 : n;
}

float lastLevel() {
    return ContourLevels.CLINC >= 0.0f ? std::fmin(Grid.ZMAX, ContourLevels.CLEND)
                                       : std::fmax(Grid.ZMIN, ContourLevels.CLEND);
}

void setContourPen() {
    std::int32_t pen = isTrue(Grid.LPSI) ? kPenStreamContours : kPenHeadContours;
    dwlinecolor(pen);
    dwlinetype(pen);
}

// Traces the levels from CLSTART to the last one inside one contour line set; CLSTART is left
// after the last level.
void traceLevels(std::span<const float> values, float last) {
    BEGINGUICONTOURS(1);
    for (;;) {
        grtracelevel(values, Grid.NX, Grid.NX, Grid.NY, Grid.GX1, Grid.GY1, Grid.DX, Grid.DY,
                     ContourLevels.CLSTART, plot.marks);
        if (!step(ContourLevels.CLSTART)) break;
        float level = ContourLevels.CLSTART;
        if (!((ContourLevels.CLINC > 0.0f && level <= last) ||
              (ContourLevels.CLINC < 0.0f && level >= last))) {
            break;
        }
    }
    ENDGUICONTOURS();
}

void reportLevels(Logical useDefaults, std::int32_t count, float first, float last) {
    SETGUICONTOURS(useDefaults, count, first, ContourLevels.CLINC, last);
}

// A grid whose values are all no numbers or infinite has no level to contour: its range is the
// empty one the range search starts from (1E+20 down to -1E+20).
bool noFiniteValue(std::span<const float> values) {
    const auto n = std::min(values.size(),
                            static_cast<std::size_t>(Grid.NX) * static_cast<std::size_t>(Grid.NY));
    return std::none_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n),
                        [](float v) { return std::isfinite(v); });
}

void noValuesMessage() {
    luwrite(kErrors, {"+++ GRID HAS NO VALUES TO CONTOUR +++"});
}

void minMaxLine() {
    luwrite(kMessages, {"MIN. LEVEL= " + e14(Grid.ZMIN) + " MAX. LEVEL= " + e14(Grid.ZMAX)});
}

void clearFlags() {
    Match.LERROR = kFalse;
    Match.LMISSING = kFalse;
}

enum class Reply { Levels, Again, Prompt, Abandoned };

// One reply line of the level request (steps 6 to 8), after it was read and split.
Reply levelReply() {
    char first = matchupchar(matchword(1)[0]);
    if (first == 'L' || first == 'R') {
        luwrite(kErrors, {"+++ PLOT LEVELS NOT SPECIFIED: ABORTED +++"});
        return Reply::Abandoned;
    }
    if (first == 'C') {
        CLEARGUICONTOURS();
        return Reply::Abandoned;
    }
    plot.reportedDefault = kFalse;
    if (first != 'D') {
        std::int32_t given = std::min(matchnwords(), 3);
        float a = matchreal(1);
        float b = given >= 2 ? matchreal(2) : 0.0f;
        float c = given >= 3 ? matchreal(3) : 0.0f;
        if (isTrue(Match.LERROR)) return Reply::Again;
        explicitLevels(given, a, b, c);
        return Reply::Levels;
    }
    plot.defaultRequested = kTrue;
    if (Grid.ZMAX == Grid.ZMIN) {
        if (isTrue(lfdwautoclear())) CLEARGUICONTOURS();
        return Reply::Abandoned;
    }
    std::int32_t n = kDefaultLevels;
    if (matchhasword(2)) {
        n = matchint(2);
        plot.requestedCount = n;
        if (isTrue(Match.LERROR) || n <= 0) {
            Match.LERROR = kTrue;
            return Reply::Again;
        }
    } else {
        plot.requestedCount = kDefaultLevels;
    }
    defaultLevels(n);
    if (n == 1) {
        luwrite(kMessages, {"PLOTTED A SINGLE LEVEL AT " + e14(ContourLevels.CLSTART)});
    } else {
        luwrite(kMessages, {"PLOTTED START LEVEL " + e14(ContourLevels.CLSTART) +
                            " WITH INCREMENT " + e14(ContourLevels.CLINC)});
    }
    plot.reportedDefault = kTrue;
    plot.reportedCount = plot.requestedCount;
    return Reply::Levels;
}

enum class Confirmation { kYes, kNo, kUnanswered };

// Steps 9 to 11 with their messages: whether more than 100 levels were confirmed. In a command
// file a next line that is no answer leaves the levels unplotted and runs as the next command.
Confirmation confirmLevels() {
    if (bringIntoRange()) {
        luwrite(kMessages, {(ContourLevels.CLINC > 0.0f ? "NOTE: MIN. LEVEL RAISED TO "
                                                        : "NOTE: MAX. LEVEL LOWERED TO ") +
                            e14(ContourLevels.CLSTART)});
    }
    std::int32_t n = levelCount();
    if (ContourLevels.CLINC == 0.0f) {
        luwrite(kMessages, {"PLOTTED A SINGLE LEVEL"});
    } else if (!(isTrue(plot.defaultRequested) && n == plot.requestedCount)) {
        if (n >= 2 || n == 0) luwrite(kMessages, {"PLOTTED " + format::integer(n, 6) + " LEVELS"});
        if (n == 1) luwrite(kMessages, {"PLOTTED A SINGLE LEVEL"});
    }
    if (n <= kConfirmedLevels) return Confirmation::kYes;
    luwrite(kMessages, {"IF YOU WANT THESE PLOTTED, ENTER YES; OTHERWISE PRESS ENTER"});
    bool answered = true;
    const bool yes = isTrue(lfmatchreadyes(
        kSitePlotManyLevels, "THE ANSWER WHETHER TO PLOT THE LEVELS",
        [](std::string_view line) {
            return std::vector<std::string>{
                "+++IF YOU WANT THESE PLOTTED (YES OR NO) IS NOT ANSWERED",
                "BY THE COMMAND FILE'S NEXT LINE:", std::string(line),
                "THE LEVELS ARE NOT PLOTTED; THE LINE RUNS AS THE NEXT COMMAND+++"};
        },
        answered));
    if (!answered) return Confirmation::kUnanswered;
    return yes ? Confirmation::kYes : Confirmation::kNo;
}

// The reply to the level prompt: a line owed, or, after a refused one (retry), the line the
// console asks for again; false when a command file's refused reply ends the request.
bool readLevels(bool retry) {
    constexpr std::string_view kDue = "THE PLOT LEVELS";
    if (retry) return lureadretry(kSitePlotLevelsAgain, kDue);
    lureaddue(kSitePlotLevels, kDue);
    return true;
}

// Whether there is nothing to plot, said so: no grid (or a solution file's settings without the
// values they belong to), no window, or no finite value.
bool nothingToPlot(std::span<const float> values) {
    if (isTrue(lfgrnogrid())) {
        luwrite(kErrors, {"+++ MISSING GRID PARAMETERS +++"});
        return true;
    }
    if (!(Grid.SCALE > 0.0f)) {
        luwrite(kErrors, {"+++ MISSING WINDOW PARAMETERS IN CONTOUR PLOT +++"});
        return true;
    }
    if (noFiniteValue(values)) {
        noValuesMessage();
        return true;
    }
    return false;
}

}  // namespace

void grplotinput(std::span<const float> values) {
    plot.abandoned = kFalse;
    clearFlags();
    if (nothingToPlot(values)) {
        // Refused before the levels were asked for: a command file's line of levels is its.
        lupassowed(kSitePlotRefusedLevels);
        plot.abandoned = kTrue;
        return;
    }
    bool retry = false;  // the reply before was refused
    for (;;) {
        luwrite(kMessages, {"<D>EFAULT [NUMBER OF LEVELS] <C>LEAR PLOT",
                            "(MIN LEVEL [INCREMENT {>0}][MAX LEVEL]",
                            "(MAX LEVEL [DECREMENT {<0}][MIN LEVEL]"});
        plot.requestedCount = kDefaultLevels;
        plot.defaultRequested = kFalse;
        minMaxLine();
        Reply reply = Reply::Again;
        while (reply == Reply::Again) {
            if (isTrue(Match.LERROR) || isTrue(Match.LMISSING)) {
                luwrite(kErrors, {"+++ ILLEGAL OR MISSING PARAMETERS IN PLOT +++"});
                minMaxLine();
            }
            clearFlags();
            if (!readLevels(retry)) {
                plot.abandoned = kTrue;
                return;
            }
            matchsplit();
            if (matchhasword(1)) {
                reply = levelReply();
            } else if (luasksagain(kSitePlotAskedAgain)) {
                reply = Reply::Prompt;
            } else {
                // A command file's empty reply is a missing one, refused as a bad one is.
                Match.LMISSING = kTrue;
                reply = Reply::Again;
            }
            retry = reply == Reply::Again || reply == Reply::Prompt;
        }
        if (reply == Reply::Abandoned) {
            plot.abandoned = kTrue;
            return;
        }
        if (reply != Reply::Levels) continue;
        const Confirmation confirmation = confirmLevels();
        if (confirmation == Confirmation::kYes) break;
        if (confirmation == Confirmation::kUnanswered) {
            plot.abandoned = kTrue;
            return;
        }
    }
    SHOWGUICONTOURS(kTrue);
}

Logical grplotlevels(std::span<const float> values) {
    grplotinput(values);
    return plot.abandoned;
}

void grcontour(std::span<const float> values) {
    if (isTrue(plot.abandoned)) return;
    float last = lastLevel();
    setContourPen();
    float first = ContourLevels.CLSTART;
    if (isTrue(lfdwautoclear())) CLEARGUICONTOURS();
    traceLevels(values, last);
    reportLevels(plot.reportedDefault, plot.reportedCount, first, last);
    ContourLevels.CLSTART = first;
    dwsetpen(kPenColourAndLineType);
}

namespace {

enum class GuiLevels { NoGrid, NoValues, Flat, Set };

// The levels of the front end's request in ContourLevels, the start brought into range, or what
// keeps the grid from a plot: no grid, no finite value, or default levels on a flat grid.
GuiLevels setGuiLevels(std::span<const float> values, Logical useDefaults, std::int32_t count,
                       float start, float increment, float end, std::int32_t mode) {
    if (isTrue(lfgrnogrid())) return GuiLevels::NoGrid;
    if (noFiniteValue(values)) return GuiLevels::NoValues;
    if (isTrue(useDefaults)) {
        if (Grid.ZMAX == Grid.ZMIN) return GuiLevels::Flat;
        // The dialog always asks for a positive count; any other takes the default count.
        defaultLevels(count > 0 ? count : kDefaultLevels);
    } else if (mode >= 1 && mode <= 3) {
        explicitLevels(mode, start, increment, end);
    }
    bringIntoRange();
    return GuiLevels::Set;
}

}  // namespace

std::int32_t grcontourguicount(std::span<const float> values, Logical useDefaults,
                               std::int32_t count, float start, float increment, float end,
                               std::int32_t mode) {
    const ContourLevelsRecord kept = ContourLevels;
    const GuiLevels levels = setGuiLevels(values, useDefaults, count, start, increment, end, mode);
    const std::int32_t n = levels == GuiLevels::Set ? levelCount() : 0;
    ContourLevels = kept;
    return n;
}

void grcontourgui(std::span<const float> values, Logical useDefaults, std::int32_t& count,
                  float& start, float& increment, float& end, std::int32_t& status,
                  std::int32_t mode) {
    plot.abandoned = kFalse;
    status = 0;
    std::int32_t given = count;
    const GuiLevels levels = setGuiLevels(values, useDefaults, count, start, increment, end, mode);
    if (levels != GuiLevels::Set) {
        if (levels == GuiLevels::NoGrid) status = -1;
        if (levels == GuiLevels::NoValues) noValuesMessage();
        if (levels == GuiLevels::Flat && isTrue(lfdwautoclear())) CLEARGUICONTOURS();
        count = 0;
        start = increment = end = 0.0f;
        plot.abandoned = kTrue;
        return;
    }
    if (isTrue(useDefaults)) {
        increment = count == 1 ? 0.0f : ContourLevels.CLINC;
    } else {
        increment = ContourLevels.CLINC;
        end = ContourLevels.CLEND;
    }
    count = levelCount();
    float last = lastLevel();
    SHOWGUICONTOURS(kTrue);
    setContourPen();
    if (isTrue(lfdwautoclear())) CLEARGUICONTOURS();
    start = ContourLevels.CLSTART;
    traceLevels(values, last);
    reportLevels(useDefaults, given, start, last);
    dwsetpen(kPenColourAndLineType);
    end = ContourLevels.CLSTART - ContourLevels.CLINC;
}

void grcontourstartstate() {
    ContourLevels = ContourLevelsRecord{};
    plot = PlotState{};
}

}  // namespace zyfon
