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

// The fresh state of `Record`, `Record{}`, as one constant of the program per record type: the
// single image that freshRecordFrom copies from and that tests compare with.
template <class Record>
const Record& freshImage() {
    static constexpr Record kFresh{};
    return kFresh;
}

// Gives `record` the state of `Record{}` (freshImage) and writes only the blocks of it that
// differ. Meant for a global record of megabytes declared `constinit QvXxRecord QvXx;`, with no
// initialiser of its own, so that its load image is its fresh state: that is the caller's part of
// the contract, which the code cannot check (a record given another value is not reset on the
// pages the process never wrote). The page tables are asked first (page_state.h): a block whose
// pages the process never wrote since it was loaded still holds the load image and is left alone,
// neither read nor written, and neither is its part of the fresh image; every other block is
// compared with the fresh image and copied where it differs. A reset that follows a small model
// thus reads and writes the few pages that model used, and one in a process that used none of the
// record touches none of its pages nor those of the fresh image. Where the page tables cannot be
// read, or the record does not lie in the program's loaded data, every block is compared.
template <class Record>
void freshRecordFrom(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    constexpr std::size_t kBlock = 4096;
    auto* to = reinterpret_cast<unsigned char*>(&record);
    const auto* from = reinterpret_cast<const unsigned char*>(&freshImage<Record>());
    const LoadImagePages unwritten(to, sizeof(Record));
    for (std::size_t at = 0; at < sizeof(Record); at += kBlock) {
        const std::size_t n = std::min(kBlock, sizeof(Record) - at);
        if (unwritten.holdLoadImage(to + at, n)) continue;
        if (std::memcmp(to + at, from + at, n) != 0) std::memcpy(to + at, from + at, n);
    }
}

}  // namespace zyfon
