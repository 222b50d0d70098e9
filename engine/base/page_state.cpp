#include "engine/base/page_state.h"

#include <algorithm>
#include <limits>

#if defined(__linux__)
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace zyfon {

namespace {

// A range of memory and the writable load segment that holds it.
struct RangeInSegment {
    std::uintptr_t begin;
    std::uintptr_t end;
    bool found;
    std::uintptr_t fileEnd;  // where the segment's bytes from the file end, once found
};

#if defined(__linux__)

// Bits of a page-table entry as /proc/self/pagemap gives it, one 64-bit entry per page.
constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kSwapped = std::uint64_t{1} << 62;
constexpr std::uint64_t kFilePage = std::uint64_t{1} << 61;  // or shared anonymous memory

PageState stateOf(std::uint64_t entry) {
    const bool present = (entry & kPresent) != 0;
    const bool swapped = (entry & kSwapped) != 0;
    const bool file = (entry & kFilePage) != 0;
    if (present && !swapped) return file ? PageState::FileBacked : PageState::Anonymous;
    if (!present && swapped) return PageState::Swapped;
    if (!present && !swapped && !file) return PageState::NotPresent;
    return PageState::Unknown;
}

// An open file that closes itself.
class OpenFile {
  public:
    explicit OpenFile(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Reads the entries of `entries.size()` pages from page number `firstPage` on. The file is opened
// for this call alone: a file kept open would, in a child after fork(), still read the parent's
// page tables.
bool readPageMap(std::uintptr_t firstPage, std::vector<std::uint64_t>& entries) {
    constexpr std::size_t kEntry = sizeof(std::uint64_t);
    if (firstPage > static_cast<std::uintptr_t>(std::numeric_limits<off_t>::max()) / kEntry) {
        return false;
    }
    const OpenFile file("/proc/self/pagemap");
    if (file.fd() < 0) return false;
    auto* to = reinterpret_cast<char*>(entries.data());
    std::size_t left = entries.size() * kEntry;
    auto at = static_cast<off_t>(firstPage * kEntry);
    while (left > 0) {
        const ssize_t got = ::pread(file.fd(), to, left, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        left -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

int findWritableSegment(dl_phdr_info* info, std::size_t, void* data) {
    auto* range = static_cast<RangeInSegment*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) == 0) continue;
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        const std::uintptr_t end = begin + segment.p_memsz;
        if (begin <= range->begin && range->end <= end) {
            range->found = true;
            range->fileEnd = begin + segment.p_filesz;
            return 1;
        }
    }
    return 0;
}

#endif

// The writable load segment that holds [begin, begin + bytes), if any.
RangeInSegment findLoadedData(const void* begin, std::size_t bytes) {
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    RangeInSegment range{address, address, false, 0};
#if defined(__linux__)
    if (bytes > std::numeric_limits<std::uintptr_t>::max() - address) return range;
    range.end = address + bytes;
    ::dl_iterate_phdr(findWritableSegment, &range);
#else
    (void)bytes;
#endif
    return range;
}

}  // namespace

std::vector<PageState> pageStates(const void* begin, std::size_t bytes) {
    const auto address = reinterpret_cast<std::uintptr_t>(begin);
    if (bytes == 0 || bytes - 1 > std::numeric_limits<std::uintptr_t>::max() - address) return {};
    const std::uintptr_t firstPage = address / kStatePageBytes;
    const std::uintptr_t lastPage = (address + (bytes - 1)) / kStatePageBytes;
    std::vector<PageState> states(lastPage - firstPage + 1, PageState::Unknown);
#if defined(__linux__)
    if (::sysconf(_SC_PAGESIZE) != static_cast<long>(kStatePageBytes)) return states;
    std::vector<std::uint64_t> entries(states.size());
    if (!readPageMap(firstPage, entries)) return states;
    std::transform(entries.begin(), entries.end(), states.begin(), stateOf);
#endif
    return states;
}

bool inLoadedData(const void* begin, std::size_t bytes) {
    return findLoadedData(begin, bytes).found;
}

bool pageTablesTellWrittenPages() {
    // A page this process has just written is in memory as its own. Page tables that say anything
    // else of it (an emulated /proc that reports every page as not present, say) are not trusted
    // to tell which pages were never written.
    volatile unsigned char written = 1;
    written = written + 1;
    const std::vector<PageState> states = pageStates(const_cast<unsigned char*>(&written), 1);
    return states.size() == 1 && states.front() == PageState::Anonymous;
}

LoadImagePages::LoadImagePages(const void* begin, std::size_t bytes)
    : firstPage_(reinterpret_cast<std::uintptr_t>(begin) / kStatePageBytes) {
    const RangeInSegment segment = findLoadedData(begin, bytes);
    if (!segment.found || !pageTablesTellWrittenPages()) return;
    states_ = pageStates(begin, bytes);
    // The page where the file's bytes end and the zero-filled part begins: its zeros were written
    // by the loader, and once the process gives that page back (madvise MADV_DONTNEED) it reads the
    // file's bytes again while it shows as never written. Its state never counts.
    const std::uintptr_t boundary = segment.fileEnd / kStatePageBytes;
    if (segment.fileEnd % kStatePageBytes != 0 && boundary >= firstPage_ &&
        boundary - firstPage_ < states_.size()) {
        states_[boundary - firstPage_] = PageState::Unknown;
    }
}

bool LoadImagePages::holdLoadImage(const void* at, std::size_t bytes) const {
    const auto address = reinterpret_cast<std::uintptr_t>(at);
    if (bytes == 0 || bytes - 1 > std::numeric_limits<std::uintptr_t>::max() - address) {
        return false;
    }
    const std::uintptr_t first = address / kStatePageBytes;
    const std::uintptr_t last = (address + (bytes - 1)) / kStatePageBytes;
    if (first < firstPage_ || last - firstPage_ >= states_.size()) return false;
    return std::all_of(states_.begin() + static_cast<std::ptrdiff_t>(first - firstPage_),
                       states_.begin() + static_cast<std::ptrdiff_t>(last - firstPage_ + 1),
                       holdsMappedContent);
}

}  // namespace zyfon
