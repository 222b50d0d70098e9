// The element families' large records are loaded in their fresh state: their resets leave alone
// the pages the process never wrote, which hold the load image, so that image must be the fresh
// record byte for byte.
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/base/page_state.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/curvilinear/curvilinear_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/well/well_record.h"
#include "tests/base/page_map.h"

namespace zyfon {
namespace {

// Where a range of loaded data comes from in its program file.
struct LoadSource {
    std::uintptr_t begin = 0;
    std::size_t bytes = 0;
    std::string file;
    std::uint64_t fileOffset = 0;
    std::size_t fromFile = 0;  // the bytes of the range read from the file; the rest are zeros
    bool found = false;
};

int findLoadSource(dl_phdr_info* info, std::size_t, void* data) {
    auto* source = static_cast<LoadSource*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (source->begin < start || source->begin + source->bytes > start + segment.p_memsz) {
            continue;
        }
        const std::uintptr_t into = source->begin - start;
        source->file = info->dlpi_name[0] == '\0' ? "/proc/self/exe" : info->dlpi_name;
        source->fileOffset = segment.p_offset + into;
        source->fromFile = segment.p_filesz > into
                               ? std::min<std::size_t>(source->bytes, segment.p_filesz - into)
                               : 0;
        source->found = true;
        return 1;
    }
    return 0;
}

// The bytes the program file gives [begin, begin + bytes) when it is loaded, read from the file
// itself; empty when the range is not in one load segment.
std::vector<unsigned char> loadImage(const void* begin, std::size_t bytes) {
    LoadSource source;
    source.begin = reinterpret_cast<std::uintptr_t>(begin);
    source.bytes = bytes;
    ::dl_iterate_phdr(findLoadSource, &source);
    if (!source.found) return {};
    std::vector<unsigned char> image(bytes, 0);
    std::ifstream file(source.file, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(source.fileOffset));
    file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(source.fromFile));
    if (!file) return {};
    return image;
}

struct FamilyRecord {
    const char* name;
    const void* record;
    const void* fresh;
    std::size_t bytes;
};

template <class Record>
FamilyRecord familyRecord(const char* name, const Record& record) {
    return {name, &record, &freshImage<Record>(), sizeof(Record)};
}

// The offset of the first byte at which two images differ, or their size.
std::size_t firstDifference(const unsigned char* a, const unsigned char* b, std::size_t bytes) {
    return static_cast<std::size_t>(std::mismatch(a, a + bytes, b).first - a);
}

TEST(FreshRecord, FamilyRecordsAreLoadedAsTheirFreshImages) {
    // Where the page tables cannot be read, every reset compares every block: no page is left
    // alone as loaded.
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    const FamilyRecord records[] = {
        familyRecord("wells", QvWl),
        familyRecord("line sinks", QvLs),
        familyRecord("area sinks", QvAr),
        familyRecord("varels", QvQv),
        familyRecord("curvilinear strings", QvCuStor),
    };
    constexpr std::size_t kBlock = kStatePageBytes;
    for (const FamilyRecord& r : records) {
        SCOPED_TRACE(r.name);
        const auto* fresh = static_cast<const unsigned char*>(r.fresh);
        const auto* inMemory = static_cast<const unsigned char*>(r.record);
        // Large records are worth leaving alone only where their resets can tell their pages.
        EXPECT_GT(r.bytes, 64 * kBlock);
        EXPECT_TRUE(inLoadedData(r.record, r.bytes));

        const std::vector<unsigned char> image = loadImage(r.record, r.bytes);
        ASSERT_EQ(image.size(), r.bytes);
        EXPECT_EQ(firstDifference(image.data(), fresh, r.bytes), r.bytes);

        // And in this process: every block its reset would leave alone is the fresh record's.
        const LoadImagePages pages(r.record, r.bytes);
        std::size_t left = 0;
        for (std::size_t at = 0; at < r.bytes; at += kBlock) {
            const std::size_t n = std::min(kBlock, r.bytes - at);
            if (!pages.holdLoadImage(inMemory + at, n)) continue;
            ++left;
            ASSERT_EQ(std::memcmp(inMemory + at, fresh + at, n), 0) << "block at " << at;
        }
        // No test of this program uses the record: most of its blocks are left alone.
        EXPECT_GT(left, r.bytes / kBlock / 2);
    }
}

}  // namespace
}  // namespace zyfon
