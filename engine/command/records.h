// The binary record layer: every binary file of the engine is one stream of 16-bit units stored in
// fixed-size records, each framed by its 4-byte length before and after.
//
// A file format is one routine that names its values in order and runs unchanged for saving (mode
// 41) and for reading back (mode 73): begin, any number of transfers, end. Values lie in the
// stream back to back as their little-endian bytes (4-byte integers, reals, logicals and packed
// labels; 8-byte doubles and single complex values; 16-byte double complex values); an 8- or
// 16-byte value may straddle two records. Every transfer does nothing while its error word is
// nonzero, so a caller chains transfers and tests once: the first failure stands.
//
// Two independent buffers exist: the main buffer (records of 12800 units, 25600 bytes) for every
// file but plot recordings, and the plot buffer (128 units, 256 bytes) for plot recordings. Only
// one main-buffer transfer runs at a time; a second begin fails with -13.
//
//     std::int32_t error = 0;
//     iobegin(kIoWrite, unit, error);
//     iotransfer4(&count, 1, unit, kIoWrite, error);
//     iotransfer8(values.data(), count, unit, kIoWrite, error);
//     ioend(kIoWrite, unit, error);
//     if (error != 0) ...
#pragma once

#include <bit>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zyfon {

static_assert(std::endian::native == std::endian::little,
              "the stream holds values as their little-endian bytes in memory order");

inline constexpr std::int32_t kIoWrite = 41;
inline constexpr std::int32_t kIoRead = 73;
inline constexpr std::int32_t kIoBusy = -13;  // begin while a main transfer is active
inline constexpr std::int32_t kMainRecordUnits = 12800;
inline constexpr std::int32_t kPlotRecordUnits = 128;

// What a typed transfer moves: values that are no reals (integers, logicals, packed labels), or
// reals of single or double precision (a complex value is two of them).
enum class IoReals { kNone, kSingle, kDouble };

template <typename T>
inline constexpr IoReals ioreals = IoReals::kNone;
template <>
inline constexpr IoReals ioreals<float> = IoReals::kSingle;
template <>
inline constexpr IoReals ioreals<std::complex<float>> = IoReals::kSingle;
template <>
inline constexpr IoReals ioreals<double> = IoReals::kDouble;
template <>
inline constexpr IoReals ioreals<std::complex<double>> = IoReals::kDouble;

// While a checker is set, every real a transfer reads or writes that is not a finite number is
// handed to it, with the byte of the file it begins at (counted from 0) and the mode; it refuses
// the real by setting error, and the transfer then stands failed as any other. Returns the checker
// that was set before (nullptr: none).
using IoRealChecker = void (*)(double value, std::int64_t byte, std::int32_t mode,
                               std::int32_t& error);
IoRealChecker iosetrealchecker(IoRealChecker checker);

// Main buffer.
void iobegin(std::int32_t mode, std::int32_t unit, std::int32_t& error);
void iounit16(std::uint16_t& value, std::int32_t unit, std::int32_t mode, std::int32_t& error);
// Moves the bytes (an even number) as units in address order; reals are the values they hold.
void iotransferbytes(std::byte* data, std::size_t bytes, std::int32_t unit, std::int32_t mode,
                     std::int32_t& error, IoReals reals = IoReals::kNone);
void ioend(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// Reading: whether the stream holds nothing after the units read so far, that is the rest of the
// current record is the zero fill of a last record and no record follows. A broken record after
// them leaves its status in error.
bool iostreamended(std::int32_t unit, std::int32_t& error);
// Reading: the same question without reading anything, for readers of streams that end with a
// marker of their own, to tell the zero fill of the last record from values.
bool iostreamatend(std::int32_t unit);
// Writes (mode other than 73) or reads (73) one record of recordSize bytes; bytes is the payload
// in use on a write, the rest of the record is zero.
void iorecord(std::int32_t mode, std::int32_t unit, std::span<std::uint16_t> buffer,
              std::int32_t bytes, std::int32_t recordSize, std::int32_t& error);

// Typed transfers of count values of 4, 8 or 16 bytes. Those of reals (float, double and their
// complex values) are checked, while a checker is set.
template <typename T>
requires(sizeof(T) == 4) void iotransfer4(T* data, std::int32_t count, std::int32_t unit,
                                          std::int32_t mode, std::int32_t& error) {
    if (count > 0) {
        iotransferbytes(reinterpret_cast<std::byte*>(data), 4 * static_cast<std::size_t>(count),
                        unit, mode, error, ioreals<T>);
    }
}
template <typename T>
requires(sizeof(T) == 8) void iotransfer8(T* data, std::int32_t count, std::int32_t unit,
                                          std::int32_t mode, std::int32_t& error) {
    if (count > 0) {
        iotransferbytes(reinterpret_cast<std::byte*>(data), 8 * static_cast<std::size_t>(count),
                        unit, mode, error, ioreals<T>);
    }
}
template <typename T>
requires(sizeof(T) == 16) void iotransfer16(T* data, std::int32_t count, std::int32_t unit,
                                            std::int32_t mode, std::int32_t& error) {
    if (count > 0) {
        iotransferbytes(reinterpret_cast<std::byte*>(data), 16 * static_cast<std::size_t>(count),
                        unit, mode, error, ioreals<T>);
    }
}

// Plot buffer.
void fiplotbegin(std::int32_t mode, std::int32_t unit, std::int32_t& error);
void fiplotunit(std::uint16_t& value, std::int32_t unit, std::int32_t mode, std::int32_t& error);
// Moves the bytes (an even number) as units in address order through the plot buffer.
void fiplotbytes(std::byte* data, std::size_t bytes, std::int32_t unit, std::int32_t mode,
                 std::int32_t& error);
template <typename T>
requires(sizeof(T) == 4) void fiplotmove4(T* data, std::int32_t count, std::int32_t unit,
                                          std::int32_t mode, std::int32_t& error) {
    if (count > 0) {
        fiplotbytes(reinterpret_cast<std::byte*>(data), 4 * static_cast<std::size_t>(count), unit,
                    mode, error);
    }
}
// In write mode writes the last, partly filled plot record.
void fiplotflush(std::int32_t mode, std::int32_t unit, std::int32_t& error);

// Both buffers idle and empty (engine reset for tests).
void iostartstate();

}  // namespace zyfon
