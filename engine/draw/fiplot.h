// Plot recording: a binary file that logs, while recording is on, the page, display and window
// events and every pen change of the engine's drawing (never its coordinates).
//
// The file holds the plot window and device settings at its start (22 words), then one plot code
// per event (code 103 followed by the four viewport words), then the end code -1000. It goes
// through the plot buffer of the record layer (records of 128 units) and is never read back.
// It is written to a temporary beside its file, which takes the file's name when the recording
// ends complete: a recording that fails keeps the file that was there.
#pragma once

#include <cstdint>

#include "engine/base/types.h"
#include "engine/command/files.h"

namespace zyfon {

struct FiPlotRecord {
    Logical recording = kFalse;  // a recording file is open and codes are appended
    std::int32_t unit = 0;       // pool unit of the recording file
    std::int32_t error = 0;      // error word of the last transfer
    bool held = false;           // codes are dropped while a front end redraws its own view
    ReplacingFile file;  // the recording's temporary, which takes the file's name at its end
};
extern FiPlotRecord FiPlot;

// The FIPLOT menu.
void FIPLOT();
// Appends one code while recording; fiplotwindow also appends IX1, IY1, IX2, IY2.
void fiplotcode(std::int32_t code);
void fiplotwindow(std::int32_t code);
// Ends a running recording (when the engine stops).
void fiplotstop();
// Hold and release the recording around drawing that is not a plot of the user's: a window
// redrawing its view every frame. Codes that arrive while held are dropped; the recording itself
// goes on.
void fiplothold();
void fiplotrelease();

// Back to the program-start state, closing nothing (engine reset for tests).
void fiplotstartstate();

}  // namespace zyfon
