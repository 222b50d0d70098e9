// A shared library of the tests of the record reset (tests/base): its data segment holds an array
// of initialised bytes and, on the same page as their end, the start of a zero-filled record, so
// that the page where the bytes from the library's file end and the zero-filled part begins lies
// in a record. Reached through functions: the program refers to no data of the library, which
// would copy it into the program's own data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zyfon::test {

// Three pages of zeros.
struct SegmentEndRecord {
    std::array<std::int32_t, 3 * 1024> values;
};

// The library's initialised bytes (its file data) and their count.
inline constexpr std::size_t kSegmentEndDataBytes = 200;
const unsigned char* segmentEndData();

// The library's zero-filled record, declared `constinit` with no initialiser.
SegmentEndRecord& segmentEndRecord();

}  // namespace zyfon::test
