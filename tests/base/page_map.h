// Whether this system shows the tests of the record reset its page tables. The tests that look at
// page states skip where it does not (no /proc, a /proc that hides them, pages of another size):
// the reset then compares every block, which the other tests check. Asked of the system directly,
// not of the code under test, so that a fault in that code still fails its tests.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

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

}  // namespace zyfon::test
