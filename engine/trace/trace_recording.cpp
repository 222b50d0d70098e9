/*
 * Writes pathlines through the record layer and decides, when a unit is given back, whether the
 * written file replaces the old one. recordingState follows the current transfer, while openFiles
 * keeps the files opened here by unit, each with its failure mark. A recording opens a file,
 * begins or continues a transfer, sends points and markers, ends with kPathFileEnd and then gives
 * the unit back. A failed write passes from the transfer's error to the file's mark, and that mark
 * makes the close drop the file.
 */
#include "engine/trace/trace_recording.h"

#include <algorithm>
#include <vector>

#include "engine/command/files.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/pool.h"
#include "engine/command/records.h"
#include "engine/files/gridfile.h"
#include "engine/trace/trace_record.h"

namespace zyfon {

namespace {

struct RecordingState {
    bool active = false;             // the transfer has begun and not ended
    std::int32_t error = 0;          // first failure of the transfer; skips the later writes
    bool pointsSinceMarker = false;  // a point record follows the last separator
};
RecordingState recordingState;

// A recording file open on its pool unit, and whether a write to it failed.
struct OpenRecordingFile {
    std::int32_t unit = 0;
    ReplacingFile file;
    bool failed = false;
};
std::vector<OpenRecordingFile> openFiles;

// The pointer goes into the vector, so it is good only until the next push_back or erase on
// openFiles.
OpenRecordingFile* fileOf(std::int32_t unit) {
    const auto it = std::find_if(openFiles.begin(), openFiles.end(),
                                 [unit](const OpenRecordingFile& f) { return f.unit == unit; });
    return it == openFiles.end() ? nullptr : &*it;
}

// The first failure of the transfer marks the file it writes.
void noteFailure() {
    // The file is looked up by saveunit, which must therefore keep naming the unit being written
    // for as long as the transfer runs.
    if (recordingState.error == 0) return;
    if (OpenRecordingFile* f = fileOf(QvTr.block2.saveunit)) f->failed = true;
}

void release(std::int32_t unit, bool keep) {
    OpenRecordingFile* f = fileOf(unit);
    if (f == nullptr) return;  // given back before
    if (keep && !f->failed) {
        std::int32_t status = 0;
        lucommitfile(unit, f->file, status);
        if (status != 0) luwrite(kErrors, {"+++ERROR DETECTED IN WRITING FLOW PATH+++"});
    } else {
        luabandonfile(unit, f->file);
    }
    // The entry goes last because the calls above use its ReplacingFile through f, which the erase
    // invalidates.
    std::erase_if(openFiles, [unit](const OpenRecordingFile& o) { return o.unit == unit; });
}

}  // namespace

void trbeginrecording(std::int32_t& error) {
    // Only the transfer's state starts clean. A failure mark an earlier transfer left on the file
    // stays, and the file is still dropped at closing.
    recordingState = {};
    error = 0;
    const std::int32_t unit = QvTr.block2.saveunit;
    iobegin(kIoWrite, unit, error);
    if (error == 0) griosettings(kIoWrite, unit, error);
    recordingState.active = error == 0;
    if (error != 0) {
        if (OpenRecordingFile* f = fileOf(unit)) f->failed = true;
    }
}

void trsavepoint(std::int32_t pen, ComplexF p, std::int32_t layer, float z, float s, float t,
                 float c) {
    if (!isTrue(QvTr.block2.recording) || !recordingState.active) return;
    const std::int32_t unit = QvTr.block2.saveunit;
    std::int32_t& error = recordingState.error;
    iotransfer4(&pen, 1, unit, kIoWrite, error);
    iotransfer8(&p, 1, unit, kIoWrite, error);
    float zs[2]{z, s};
    iotransfer4(zs, 2, unit, kIoWrite, error);
    float tc[2]{t, c};
    iotransfer4(tc, 2, unit, kIoWrite, error);
    iotransfer4(&layer, 1, unit, kIoWrite, error);
    // The five transfers share one error, so a point counts only when its record was written
    // whole.
    if (error == 0) {
        QvTr.block2.pathavailable = kTrue;
        recordingState.pointsSinceMarker = true;
    }
    noteFailure();
}

void trendpath(std::int32_t marker) {
    if (!isTrue(QvTr.block2.recording) || !recordingState.active) return;
    const std::int32_t unit = QvTr.block2.saveunit;
    std::int32_t& error = recordingState.error;
    // Two separators with no point between them write one -100; the end marker is written either
    // way.
    const bool write = marker != kPathSeparator || recordingState.pointsSinceMarker;
    if (write) iotransfer4(&marker, 1, unit, kIoWrite, error);
    recordingState.pointsSinceMarker = false;
    if (marker == kPathFileEnd) {
        // The record layer writes its last record here: a failure now is reported too.
        ioend(kIoWrite, unit, error);
        // Later points and markers are ignored until trbeginrecording or trcontinuerecording sets
        // active again.
        recordingState.active = false;
    }
    noteFailure();
    if (error != 0) luwrite(kErrors, {"+++ERROR DETECTED IN WRITING FLOW PATH+++"});
}

void trcontinuerecording() {
    // pointsSinceMarker starts false here, so a separator that comes before the first point is
    // dropped.
    recordingState = {};
    recordingState.active = true;
}

std::int32_t tropenrecordingfile(RecordingName name) {
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) return 0;
    OpenRecordingFile opened{unit, {}, false};
    if (name == RecordingName::Ask) {
        lucreatereplacing(unit, 1, error, kPrefixSave, opened.file);
    } else {
        luopenreplacing(unit, 1, error, kPrefixSave, opened.file);
    }
    // The unit was already taken from the pool, so a failed opening must give it back before
    // returning 0.
    if (error != 0) {
        luabandonfile(unit, opened.file);
        return 0;
    }
    openFiles.push_back(std::move(opened));
    return unit;
}

void trcloserecordingfile(std::int32_t unit) {
    release(unit, true);
}

void trabandonrecordingfile(std::int32_t unit) {
    release(unit, false);
}

}  // namespace zyfon
