#include "engine/draw/fiplot.h"

#include <string>

#include "engine/command/files.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/menu.h"
#include "engine/command/pool.h"
#include "engine/command/readers.h"
#include "engine/command/records.h"
#include "engine/draw/grid.h"

namespace zyfon {

FiPlotRecord FiPlot;

namespace {

constexpr std::int32_t kEndCode = -1000;

void put(std::int32_t* words, std::int32_t count) {
    fiplotmove4(words, count, FiPlot.unit, kIoWrite, FiPlot.error);
}

// Gives the unit back: a complete recording takes its file's name, a failed one is dropped. The
// status of that step.
std::int32_t closeFile(bool complete) {
    std::int32_t status = 0;
    if (complete) {
        lucommitfile(FiPlot.unit, FiPlot.file, status);
    } else {
        luabandonfile(FiPlot.unit, FiPlot.file);
    }
    FiPlot.recording = kFalse;
    return status;
}

void recordingFailed() {
    luwrite(kErrors, {"+++ERROR IN RECORDING PLOT - FURTHER RECORDING ABORTED+++"});
}

// The code (and the words after it) while recording; a failed write ends the recording.
void append(std::int32_t code, std::span<std::int32_t> words) {
    if (!isTrue(FiPlot.recording) || FiPlot.held) return;
    put(&code, 1);
    put(words.data(), static_cast<std::int32_t>(words.size()));
    if (FiPlot.error == 0) return;
    closeFile(false);
    recordingFailed();
}

void startRecording() {
    // A recording that runs is ended first, so its file is complete and its unit given back.
    fiplotstop();
    std::int32_t error = 0;
    std::int32_t unit = lugetunit(1, error);
    if (error != 0) return;
    lucreatereplacing(unit, 1, error, kPrefixSave, FiPlot.file);
    if (error != 0) {
        luabandonfile(unit, FiPlot.file);
        return;
    }
    FiPlot.unit = unit;
    fiplotbegin(kIoWrite, unit, FiPlot.error);
    put(grheadwords().data(), kGridHeadWords);
    // Settings words 1 to 5 (viewport, VPSIZE) and 9 to 12 (device size and two reserved words).
    put(grsettingswords().data(), 5);
    put(grsettingswords().data() + 8, 4);
    if (FiPlot.error != 0) {
        closeFile(false);
        luwrite(kErrors, {"+++I/O ERROR IN SAVING PLOT+++"});
        return;
    }
    FiPlot.recording = kTrue;
}

MenuStep recording() {
    std::int32_t result = 0;
    Logical on = lfmatchon(result, 2);
    if (isTrue(Match.LERROR)) return MenuStep::Stay;
    if (isTrue(on)) {
        startRecording();
    } else {
        fiplotstop();
    }
    return MenuStep::Stay;
}

const Menu& fiplotMenu() {
    static const Menu menu({
        .messages = MenuMessages::tight("FIPLOT"),
        .keepsParentPath = true,
        .header =
            [] {
                luwrite(kMessages, {"\\\\\\  Module=FIPLOT" + std::string(14, ' ') + "Level=1" +
                                        std::string(4, ' ') + "Routine=INPUT" +
                                        std::string(6, ' ') + "       ///",
                                    "<RECORDING>(<ON>/<OFF>)<HELP><RETURN>"});
            },
        .commands = {{"RECO", recording},
                     {"HELP", [] { return showHelp("FiPlot.hlp"); }},
                     {"RETU", leaveMenu}},
    });
    return menu;
}

}  // namespace

void FIPLOT() {
    fiplotMenu().run();
}

void fiplotcode(std::int32_t code) {
    append(code, {});
}

void fiplotwindow(std::int32_t code) {
    std::array<std::int32_t, 4> viewport{Grid.IX1, Grid.IY1, Grid.IX2, Grid.IY2};
    append(code, viewport);
}

void fiplotstop() {
    if (!isTrue(FiPlot.recording)) return;
    std::int32_t end = kEndCode;
    put(&end, 1);
    FiPlot.recording = kFalse;
    fiplotflush(kIoWrite, FiPlot.unit, FiPlot.error);
    // The end code and the last record are codes like any other: a file without them is
    // incomplete, and the user is told so.
    if (closeFile(FiPlot.error == 0) != 0 || FiPlot.error != 0) recordingFailed();
}

void fiplothold() {
    FiPlot.held = true;
}

void fiplotrelease() {
    FiPlot.held = false;
}

void fiplotstartstate() {
    FiPlot = FiPlotRecord{};
}

}  // namespace zyfon
