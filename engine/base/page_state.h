// What the kernel's page tables tell of this process's own memory: which pages still hold what the
// process was loaded with, because it never wrote them.
//
// The reset of a large global record (fresh_record.h) asks this before it compares the record with
// its fresh image: a page of the program's data that the process never wrote still holds the load
// image, so it needs neither to be read (a page fault each) nor written. Where the page tables
// cannot be read (another system, no /proc, a page size other than 4096 bytes, a read that fails),
// every page is of unknown state and the reset compares everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyfon {

// The size of the pages the states are told for.
inline constexpr std::size_t kStatePageBytes = 4096;

// The state of one page, from its entry in /proc/self/pagemap.
enum class PageState : unsigned char {
    Unknown,     // the entry could not be read, or says something not listed here
    NotPresent,  // neither in memory nor swapped out
    FileBacked,  // in memory as a page of the mapped file (or of shared memory)
    Anonymous,   // in memory as a page of the process's own (a written private copy, fresh
                 // anonymous memory, or the shared zero page after a read)
    Swapped,     // swapped out or on its way
};

// True for the states in which a page of a PRIVATE mapping holds the mapping's own content, what
// a page the process never wrote holds: the bytes of the mapped file, or zeros for anonymous
// memory. A page written once is a private anonymous copy from then on (Anonymous or Swapped).
// Not so for a shared mapping, whose written pages stay FileBacked: ask only of private mappings.
constexpr bool holdsMappedContent(PageState state) {
    return state == PageState::NotPresent || state == PageState::FileBacked;
}

// The states of the pages that [begin, begin + bytes) touches, the first being the page that holds
// `begin`; all Unknown when the page tables cannot be read, none for an empty range. One read of
// the page tables for the whole range.
std::vector<PageState> pageStates(const void* begin, std::size_t bytes);

// True when [begin, begin + bytes) lies inside one writable load segment of the program or of a
// library it loaded: its initialised data and its zero-filled data, mapped privately from the
// program file and anonymous memory. False on systems where this cannot be told.
bool inLoadedData(const void* begin, std::size_t bytes);

// Whether the page tables tell this process's written pages from the others: they must show a
// page it has just written (on its stack) as its own, in memory.
bool pageTablesTellWrittenPages();

// The pages of a range of the program's loaded data that still hold its load image, read once.
// A range outside the loaded data, or whose page tables cannot be read or do not tell written
// pages (pageTablesTellWrittenPages), has none. Nor has the page
// of a segment that holds both the end of its bytes from the file and the start of its zero-filled
// part, whatever its state: the loader wrote those zeros, and a page the process gives back with
// madvise(MADV_DONTNEED) reads the file again, here bytes that are not zeros, while it shows as
// never written.
class LoadImagePages {
  public:
    LoadImagePages(const void* begin, std::size_t bytes);

    // True when every page that [at, at + bytes), a part of the range, touches still held its load
    // image when the range was read; false when any did not or its state is not known.
    bool holdLoadImage(const void* at, std::size_t bytes) const;

  private:
    std::uintptr_t firstPage_ = 0;
    std::vector<PageState> states_;
};

}  // namespace zyfon
