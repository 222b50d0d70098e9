// Putting a global record back to its fresh state.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

namespace zyfon {

// Gives `record` its value-initialised state (the state of `Record{}`), built in place: no
// record-sized temporary on the stack and no kept fresh copy (the records of the element families
// run to hundreds of kilobytes and more). References and pointers to the record and its members
// stay valid.
template <class Record>
void freshRecord(Record& record) {
    std::destroy_at(&record);
    std::construct_at(&record);
}

// Gives `record` the state of `fresh`, a constant fresh record, and writes only the blocks of it
// that differ. For a record of megabytes that is constant-initialised (its fresh image is in the
// program file), the blocks no one wrote since the program started are never brought into memory,
// which costs a page fault each, nor written, which costs a page copy each: a reset that follows
// a small model writes a few pages instead of the whole record.
template <class Record>
void freshRecordFrom(Record& record, const Record& fresh) {
    static_assert(std::is_trivially_copyable_v<Record>);
    constexpr std::size_t kBlock = 4096;
    auto* to = reinterpret_cast<unsigned char*>(&record);
    const auto* from = reinterpret_cast<const unsigned char*>(&fresh);
    for (std::size_t at = 0; at < sizeof(Record); at += kBlock) {
        const std::size_t n = std::min(kBlock, sizeof(Record) - at);
        if (std::memcmp(to + at, from + at, n) != 0) std::memcpy(to + at, from + at, n);
    }
}

}  // namespace zyfon
