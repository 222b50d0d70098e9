/*
 * Draws rows of dots on the console from two counters kept between calls, and lets an active front
 * end run at each step. The counters must be reset after a computation, or the next one would
 * continue the old row and count.
 */
#include "engine/command/progress.h"

#include <string>

#include "engine/bridge/stubs.h"
#include "engine/command/format.h"
#include "engine/command/system.h"

namespace zyfon {

namespace {

struct ProgressState {
    std::int32_t stepsInRow = 0;  // 0: no row started since the last reset
    std::int32_t stepsTotal = 0;
};
ProgressState progress;

void writeCount(std::int32_t count) {
    for (char c : format::integer(count, 4)) luputchar(c);
    luputchar(' ');
}

}  // namespace

void luprogressstep(std::int32_t perRow) {
    bool frontEnd = isTrue(GUIACTIVE());
    if (frontEnd && progress.stepsTotal == 0) luputreturn();
    if (frontEnd) YIELDTONOTIFIER();
    if (progress.stepsInRow == 0) writeCount(progress.stepsTotal);
    ++progress.stepsInRow;
    ++progress.stepsTotal;
    // With perRow = 10 the 11th step makes stepsInRow 11, so it becomes the first dot of a new
    // row, led by stepsTotal - 1 = 10, the steps already shown.
    if (progress.stepsInRow > perRow) {
        progress.stepsInRow = 1;
        luputreturn();
        writeCount(progress.stepsTotal - 1);
    }
    luputchar('.');
}

void luprogressinit(Logical& abort) {
    abort = kFalse;
    // Without an active front end abort stays false.
    if (isTrue(GUIACTIVE())) abort = toLogical(isTrue(GETGUIABORT()));
    progress = ProgressState{};
    luputreturn();
}

void luprogressreset() {
    progress = ProgressState{};
}

}  // namespace zyfon
