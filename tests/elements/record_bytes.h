// Comparing a family's whole record with the record a test expects, byte by byte, so that a reset
// that leaves any entry of any table behind is seen, wherever the entry lies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace zyfon::test {

// Every byte of the record set to a pattern, as a model larger than any test would leave it.
template <class Record>
void fillRecordBytes(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(&record), 0x5A, sizeof record);
}

// The offset of the first byte in which the two records differ; their size when none does.
template <class Record>
std::ptrdiff_t firstDifferingByte(const Record& a, const Record& b) {
    static_assert(std::is_trivially_copyable_v<Record>);
    const auto* x = reinterpret_cast<const unsigned char*>(&a);
    const auto* y = reinterpret_cast<const unsigned char*>(&b);
    return std::mismatch(x, x + sizeof a, y).first - x;
}

}  // namespace zyfon::test
