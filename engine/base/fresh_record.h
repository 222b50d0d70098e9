// Putting a global record back to its fresh state.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/base/page_state.h"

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
// that differ. Meant for a global record of megabytes that is `constinit` with the value of
// `fresh` (`constinit QvXxRecord QvXx;` beside `constexpr QvXxRecord kFreshXx{};`): its load image
// is then its fresh state. The page tables are asked first (page_state.h): a block whose pages the
// process never wrote since it was loaded still holds the load image and is left alone, neither
// read nor written, and neither is its part of `fresh`; every other block is compared with
// `fresh` and copied where it differs. A reset that follows a small model thus reads and writes
// the few pages that model used, and one in a process that used none of the record touches none
// of its pages nor those of `fresh`. Where the page tables cannot be read, or the record does not
// lie in the program's loaded data, every block is compared.
template <class Record>
void freshRecordFrom(Record& record, const Record& fresh) {
    static_assert(std::is_trivially_copyable_v<Record>);
    constexpr std::size_t kBlock = 4096;
    auto* to = reinterpret_cast<unsigned char*>(&record);
    const auto* from = reinterpret_cast<const unsigned char*>(&fresh);
    const LoadImagePages unwritten(to, sizeof(Record));
    for (std::size_t at = 0; at < sizeof(Record); at += kBlock) {
        const std::size_t n = std::min(kBlock, sizeof(Record) - at);
        if (unwritten.holdLoadImage(to + at, n)) continue;
        if (std::memcmp(to + at, from + at, n) != 0) std::memcpy(to + at, from + at, n);
    }
}

}  // namespace zyfon
