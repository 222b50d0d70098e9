// Whether this system shows the tests of the record reset its page tables. The tests that look at
// page states skip where it does not (no /proc, a /proc that hides them, pages of another size):
// the reset then compares every block, which the other tests check. Asked of the system directly,
// not of the code under test, so that a fault in that code still fails its tests.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "engine/base/page_state.h"

namespace zyfon::test {

inline constexpr const char* kNoPageMap =
    "the page tables cannot be read here (/proc/self/pagemap is missing or hides them, or pages "
    "are not 4096 bytes): no page states to look at";

// True when /proc/self/pagemap reads and shows a page this process has just written as present.
inline bool pageMapReadable() {
    if (::sysconf(_SC_PAGESIZE) != static_cast<long>(kStatePageBytes)) return false;
    const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    volatile std::uint64_t entry = 0;
    entry = entry + 1;  // the page of `entry` written
    std::uint64_t read = 0;
    const auto page = reinterpret_cast<std::uintptr_t>(&entry) / kStatePageBytes;
    const ssize_t got = ::pread(fd, &read, sizeof read, static_cast<off_t>(page * sizeof read));
    ::close(fd);
    constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
    return got == static_cast<ssize_t>(sizeof read) && (read & kPresent) != 0;
}

// Takes the whole pages of the object out of this process's page tables, as a program's records
// are before it touches them: the kernel may have put them in already, with no read of them,
// where a read of a neighbour brought in a large folio of the program file or a huge page in one
// go. Only for objects no code has written (a page written is given back as its file or zero
// page holds it).
inline void dropUnwrittenPages(const void* object, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(object);
    const std::uintptr_t first = (begin + kStatePageBytes - 1) / kStatePageBytes * kStatePageBytes;
    const std::uintptr_t last = (begin + bytes) / kStatePageBytes * kStatePageBytes;
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace zyfon::test
