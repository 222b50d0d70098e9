#include "tests/segment_end/segment_end_data.h"

namespace zyfon::test {

namespace {

// Bytes that are not zero: initialised data, in the library's file.
unsigned char data[kSegmentEndDataBytes] = {1, 2, 3, 4, 5, 6, 7, 8};

// Zeros: zero-filled data, right after the initialised data of the library.
constinit SegmentEndRecord record;

}  // namespace

const unsigned char* segmentEndData() {
    return data;
}

SegmentEndRecord& segmentEndRecord() {
    return record;
}

}  // namespace zyfon::test
