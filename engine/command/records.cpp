#include "engine/command/records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/command/unitio.h"

namespace zyfon {

namespace {

// One record buffer with its position: the units of the current record already used.
template <std::size_t N>
struct RecordBuffer {
    std::array<std::uint16_t, N> units{};
    std::size_t position = 0;
    std::int64_t recordsBefore = 0;  // records of the stream before the current one

    static constexpr std::int32_t recordBytes() { return static_cast<std::int32_t>(2 * N); }
};

struct MainState {
    RecordBuffer<kMainRecordUnits> buffer;
    bool active = false;  // from a successful begin to the end
};
MainState mainState;
RecordBuffer<kPlotRecordUnits> plotBuffer;
IoRealChecker realChecker = nullptr;

bool reading(std::int32_t mode) {
    return mode == kIoRead;
}

// Writes the full buffer (write) or reads the next record (read), then starts it from unit 1.
template <std::size_t N>
void nextRecord(RecordBuffer<N>& buffer, std::int32_t mode, std::int32_t unit,
                std::int32_t& error) {
    iorecord(mode, unit, buffer.units, RecordBuffer<N>::recordBytes(),
             RecordBuffer<N>::recordBytes(), error);
    buffer.position = 0;
    ++buffer.recordsBefore;
}

// Puts or gets units in address order; a full record is written only when a further unit
// arrives, so the last record of a write always waits for the end.
template <std::size_t N>
void transferUnits(RecordBuffer<N>& buffer, std::byte* data, std::size_t units, std::int32_t unit,
                   std::int32_t mode, std::int32_t& error) {
    while (units > 0 && error == 0) {
        if (buffer.position == N) {
            nextRecord(buffer, mode, unit, error);
            if (error != 0) return;
        }
        std::size_t n = std::min(units, N - buffer.position);
        auto* at = reinterpret_cast<std::byte*>(buffer.units.data() + buffer.position);
        if (reading(mode)) {
            std::memcpy(data, at, 2 * n);
        } else {
            std::memcpy(at, data, 2 * n);
        }
        buffer.position += n;
        data += 2 * n;
        units -= n;
    }
}

// The byte of the file at which the unit `units` places after the next one of the stream lies:
// each record is framed by 4 bytes before and after its payload.
std::int64_t fileByte(std::int64_t units) {
    constexpr std::int64_t n = kMainRecordUnits;
    return units / n * (2 * n + 8) + 4 + 2 * (units % n);
}

// Hands the reals of the bytes just moved that are no finite numbers to the checker, up to the
// first it refuses. `first` is the stream's unit the bytes began at.
template <typename Real>
void checkReals(const std::byte* data, std::size_t bytes, std::int64_t first, std::int32_t mode,
                std::int32_t& error) {
    constexpr std::size_t size = sizeof(Real);
    for (std::size_t at = 0; at + size <= bytes && error == 0; at += size) {
        Real value{};
        std::memcpy(&value, data + at, size);
        if (std::isfinite(value)) continue;
        realChecker(static_cast<double>(value), fileByte(first + static_cast<std::int64_t>(at / 2)),
                    mode, error);
    }
}

}  // namespace

IoRealChecker iosetrealchecker(IoRealChecker checker) {
    const IoRealChecker before = realChecker;
    realChecker = checker;
    return before;
}

void iobegin(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    if (mainState.active) {
        luwrite(kErrors,
                {"+++BUFFERED IO ATTEMPTED BEFORE COMPLETION OF PREVIOUS I/O; I/O ABORTED+++"});
        error = kIoBusy;
        return;
    }
    mainState.buffer.position = 0;
    mainState.buffer.recordsBefore = 0;
    error = 0;
    mainState.active = true;
    if (reading(mode)) {
        iorecord(mode, unit, mainState.buffer.units, mainState.buffer.recordBytes(),
                 mainState.buffer.recordBytes(), error);
    }
}

void iounit16(std::uint16_t& value, std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    transferUnits(mainState.buffer, reinterpret_cast<std::byte*>(&value), 1, unit, mode, error);
}

void iotransferbytes(std::byte* data, std::size_t bytes, std::int32_t unit, std::int32_t mode,
                     std::int32_t& error, IoReals reals) {
    const std::int64_t first = mainState.buffer.recordsBefore * kMainRecordUnits +
                               static_cast<std::int64_t>(mainState.buffer.position);
    transferUnits(mainState.buffer, data, bytes / 2, unit, mode, error);
    if (error != 0 || realChecker == nullptr) return;
    if (reals == IoReals::kSingle) checkReals<float>(data, bytes, first, mode, error);
    if (reals == IoReals::kDouble) checkReals<double>(data, bytes, first, mode, error);
}

void ioend(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    mainState.active = false;
    if (error != 0 || reading(mode)) return;
    auto finalBytes = static_cast<std::int32_t>(2 * mainState.buffer.position);
    iorecord(mode, unit, mainState.buffer.units, finalBytes, mainState.buffer.recordBytes(), error);
}

namespace {

// The units of the current record after those read so far are all zero.
bool restOfRecordIsZero() {
    const auto& units = mainState.buffer.units;
    const auto rest = units.begin() + static_cast<std::ptrdiff_t>(mainState.buffer.position);
    return std::none_of(rest, units.end(), [](std::uint16_t u) { return u != 0; });
}

}  // namespace

bool iostreamended(std::int32_t unit, std::int32_t& error) {
    if (error != 0 || !restOfRecordIsZero()) return false;
    std::vector<std::byte> payload;
    const std::int32_t status = unitio::readRecord(unit, payload);
    if (status == unitio::kEndOfFile) return true;
    if (status != unitio::kOk) error = status;
    return false;
}

bool iostreamatend(std::int32_t unit) {
    return restOfRecordIsZero() && unitio::atEnd(unit);
}

void iorecord(std::int32_t mode, std::int32_t unit, std::span<std::uint16_t> buffer,
              std::int32_t bytes, std::int32_t recordSize, std::int32_t& error) {
    if (error != 0 || bytes == 0) return;
    auto n = static_cast<std::size_t>(bytes / 2);
    auto total = static_cast<std::size_t>(recordSize / 2);
    if (reading(mode)) {
        std::vector<std::byte> payload;
        error = unitio::readRecord(unit, payload);
        if (error == 0 && payload.size() < 2 * total) error = unitio::kBadRecord;
        if (error == 0) std::memcpy(buffer.data(), payload.data(), 2 * total);
        return;
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(std::min(n, total)),
              buffer.begin() + static_cast<std::ptrdiff_t>(total), std::uint16_t{0});
    error = unitio::writeRecord(unit, std::as_bytes(buffer.first(total)));
}

void fiplotbegin(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    plotBuffer.position = 0;
    error = 0;
    if (reading(mode)) {
        iorecord(mode, unit, plotBuffer.units, plotBuffer.recordBytes(), plotBuffer.recordBytes(),
                 error);
    }
}

void fiplotunit(std::uint16_t& value, std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    if (mode != kIoRead && mode != kIoWrite) return;
    transferUnits(plotBuffer, reinterpret_cast<std::byte*>(&value), 1, unit, mode, error);
}

void fiplotbytes(std::byte* data, std::size_t bytes, std::int32_t unit, std::int32_t mode,
                 std::int32_t& error) {
    if (mode != kIoRead && mode != kIoWrite) return;
    transferUnits(plotBuffer, data, bytes / 2, unit, mode, error);
}

void fiplotflush(std::int32_t mode, std::int32_t unit, std::int32_t& error) {
    if (error != 0 || reading(mode)) return;
    iorecord(mode, unit, plotBuffer.units, static_cast<std::int32_t>(2 * plotBuffer.position),
             plotBuffer.recordBytes(), error);
}

void iostartstate() {
    mainState = MainState{};
    plotBuffer = RecordBuffer<kPlotRecordUnits>{};
    realChecker = nullptr;
}

}  // namespace zyfon
