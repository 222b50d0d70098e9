#include "engine/trace/trace_recording.h"

#include "engine/command/linegate.h"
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

}  // namespace

void trbeginrecording(std::int32_t& error) {
    recordingState = {};
    error = 0;
    const std::int32_t unit = QvTr.block2.saveunit;
    iobegin(kIoWrite, unit, error);
    if (error == 0) griosettings(kIoWrite, unit, error);
    recordingState.active = error == 0;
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
    if (error == 0) {
        QvTr.block2.pathavailable = kTrue;
        recordingState.pointsSinceMarker = true;
    }
}

void trendpath(std::int32_t marker) {
    if (!isTrue(QvTr.block2.recording) || !recordingState.active) return;
    const std::int32_t unit = QvTr.block2.saveunit;
    std::int32_t& error = recordingState.error;
    const bool write = marker != kPathSeparator || recordingState.pointsSinceMarker;
    if (write) iotransfer4(&marker, 1, unit, kIoWrite, error);
    recordingState.pointsSinceMarker = false;
    if (marker == kPathFileEnd) {
        // The record layer writes its last record here: a failure now is reported too.
        ioend(kIoWrite, unit, error);
        recordingState.active = false;
    }
    if (error != 0) luwrite(kErrors, {"+++ERROR DETECTED IN WRITING FLOW PATH+++"});
}

}  // namespace zyfon
