// Global records are put back to their fresh state in place.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/fresh_record.h"
#include "engine/base/page_state.h"
#include "tests/base/page_map.h"
#include "tests/segment_end/segment_end_data.h"

namespace zyfon {
namespace {

// A record as the families write them: defaults that are not zero beside large zero arrays.
struct SampleRecord {
    int count = 0;
    double tolerance = 1e-6;
    std::array<std::int32_t, 5000> layer = [] {
        std::array<std::int32_t, 5000> a{};
        a.fill(1);
        return a;
    }();
    std::array<double, 300000> values;  // no initialiser, as the large arrays of the records
    char label[16]{};
};

SampleRecord sampleRecord;

// A record that spans many blocks of the copy, with a default in its last, partial block.
struct ConstantSample {
    int count = 0;
    std::array<double, 20000> values{};
    std::array<std::int32_t, 3> tail{4, 5, 6};
};

ConstantSample constantSample;

TEST(FreshRecord, RestoresTheDefaultsInPlaceAndKeepsReferences) {
    SampleRecord& r = sampleRecord;
    double& kept = r.values[123456];
    r.count = 7;
    r.tolerance = 3.0;
    r.layer[4999] = 6;
    r.values.fill(-1.0);
    r.label[0] = 'X';
    freshRecord(r);
    EXPECT_EQ(&kept, &r.values[123456]);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.tolerance, 1e-6);
    EXPECT_EQ(r.layer[0], 1);
    EXPECT_EQ(r.layer[4999], 1);
    for (double v : r.values) ASSERT_EQ(v, 0.0);  // zeroed although it has no initialiser
    EXPECT_EQ(r.label[0], '\0');
}

TEST(FreshRecord, FromAFreshImageRestoresEveryPartThatDiffers) {
    ConstantSample& r = constantSample;
    const double* values = r.values.data();
    r.count = 3;
    r.values[0] = 1.0;       // first block
    r.values[10000] = 2.0;   // a block in the middle
    r.values[19999] = -0.0;  // the sign bit alone differs from 0.0
    r.tail[2] = 9;           // the last, partial block
    freshRecordFrom(r);
    EXPECT_EQ(r.values.data(), values);
    EXPECT_EQ(r.count, 0);
    for (double v : r.values) ASSERT_FALSE(std::signbit(v) || v != 0.0);
    EXPECT_EQ(r.tail, (std::array<std::int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(std::memcmp(&r, &freshImage<ConstantSample>(), sizeof r), 0);
}

// Records of 130 pages, declared `constinit` with no initialiser, as the large records of the
// element families: one with defaults that are not zero (its load image in the program file's
// initialised data), one all zeros (zero-filled data). Each test has records of its own, which no
// other code touches.
struct PagedRecord {
    int count = 0;
    double tolerance = 1e-6;
    std::array<double, 66000> values{};
    std::array<std::int32_t, 3> tail{4, 5, 6};
};
struct PagedZeros {
    int count;
    std::array<double, 66000> values;
    std::array<std::int32_t, 3> tail;
};
// Types of their own for the records of the test that looks at the pages of the fresh images,
// whose images no other test reads.
struct UntouchedPagedRecord : PagedRecord {};
struct UntouchedPagedZeros : PagedZeros {};

// On page boundaries, so that the blocks of the copy are the pages of the record: a reset reads
// only the pages whose blocks it compares.
alignas(4096) constinit UntouchedPagedRecord untouchedPaged;
alignas(4096) constinit UntouchedPagedZeros untouchedZeros;
alignas(4096) constinit PagedRecord oneBlockPaged;
alignas(4096) constinit PagedZeros oneBlockZeros;
constinit PagedRecord writtenBackPaged;
constinit PagedZeros writtenBackZeros;
constinit PagedRecord writtenAllOverPaged;
constinit PagedZeros writtenAllOverZeros;

// A record that starts 1000 bytes into a page, so that every block of the copy runs over two pages.
struct alignas(4096) OffsetPaged {
    char lead[1000]{};
    PagedRecord record;
};
constinit OffsetPaged offsetPaged;

template <class Record>
unsigned char* bytesOf(Record& record) {
    return reinterpret_cast<unsigned char*>(&record);
}

bool sameAsFresh(const auto& record, const auto& fresh) {
    static_assert(sizeof record == sizeof fresh);
    return std::memcmp(&record, &fresh, sizeof record) == 0;
}

// The pages of `object` that are not in memory.
template <class Record>
std::vector<bool> notPresent(const Record& object) {
    std::vector<bool> pages;
    for (PageState s : pageStates(&object, sizeof object))
        pages.push_back(s == PageState::NotPresent);
    return pages;
}

std::size_t countOf(const std::vector<bool>& pages) {
    return static_cast<std::size_t>(std::count(pages.begin(), pages.end(), true));
}

// True when every page that was not in memory before still is not: nothing read or wrote it.
bool stillNotPresent(const std::vector<bool>& before, const std::vector<bool>& after) {
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] && !after[i]) return false;
    }
    return true;
}

// A reset reads and writes only the blocks whose pages were written: no other page of the record
// is brought into memory, and when none was written, no page of its fresh image either.
template <class Record>
void expectUnwrittenPagesLeftAlone(Record& record, bool writeOne) {
    SCOPED_TRACE(sizeof record);
    const Record& fresh = freshImage<Record>();
    ASSERT_TRUE(inLoadedData(&record, sizeof record));
    // The pages as at the start of a program, whatever the tests before this one brought in.
    test::dropUnwrittenPages(&record, sizeof record);
    test::dropUnwrittenPages(&fresh, sizeof fresh);
    if (writeOne) record.values[33000] = 2.5;
    const std::vector<bool> recordBefore = notPresent(record);
    const std::vector<bool> freshBefore = notPresent(fresh);
    // Pages at its ends may be mapped beside neighbours that were read; most are not.
    ASSERT_GT(countOf(recordBefore), recordBefore.size() / 2);
    if (!writeOne) {
        ASSERT_GT(countOf(freshBefore), freshBefore.size() / 2);
    }
    freshRecordFrom(record);
    EXPECT_TRUE(stillNotPresent(recordBefore, notPresent(record)));
    if (!writeOne) {
        EXPECT_TRUE(stillNotPresent(freshBefore, notPresent(fresh)));
    }
    EXPECT_EQ(record.values[33000], 0.0);
    EXPECT_TRUE(sameAsFresh(record, fresh));
}

// The tests that look at which pages were never read or written hold in the first run in a
// process: a run that repeats them (--gtest_repeat) finds the pages the first run read and wrote.
constexpr const char* kFirstRunOnly = "looks at pages as loaded: the first run in a process only";

TEST(FreshRecord, FromAFreshImageLeavesAnUntouchedRecordAndItsImageAlone) {
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    static bool ran = false;
    if (std::exchange(ran, true)) GTEST_SKIP() << kFirstRunOnly;
    expectUnwrittenPagesLeftAlone(untouchedPaged, false);
    expectUnwrittenPagesLeftAlone(untouchedZeros, false);
}

TEST(FreshRecord, FromAFreshImageRestoresAWrittenBlockAndLeavesTheOthersAlone) {
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    static bool ran = false;
    if (std::exchange(ran, true)) GTEST_SKIP() << kFirstRunOnly;
    expectUnwrittenPagesLeftAlone(oneBlockPaged, true);
    expectUnwrittenPagesLeftAlone(oneBlockZeros, true);
}

// Values written back to their fresh state beside values that still differ: pages written, some
// of them equal to the fresh image again.
template <class Record>
void expectWrittenBackReset(Record& record) {
    SCOPED_TRACE(sizeof record);
    const Record& fresh = freshImage<Record>();
    record.values[1000] = 1.0;
    record.values[1000] = 0.0;  // back to the fresh value
    record.values[20000] = -0.0;
    record.values[20001] = 0.0;  // the page written, its block unchanged
    record.tail[2] = 9;
    record.tail[2] = fresh.tail[2];
    record.values[50000] = 3.0;
    record.count = 4;
    freshRecordFrom(record);
    EXPECT_FALSE(std::signbit(record.values[20000]));
    EXPECT_EQ(record.values[50000], 0.0);
    EXPECT_EQ(record.count, 0);
    EXPECT_TRUE(sameAsFresh(record, fresh));
}

TEST(FreshRecord, FromAFreshImageIsRightWhetherAWrittenBlockStillDiffersOrNot) {
    expectWrittenBackReset(writtenBackPaged);
    expectWrittenBackReset(writtenBackZeros);
}

// Every page written, put back, and then some values written again: the pages are the process's
// own now and every block is compared.
template <class Record>
void expectWrittenAllOverReset(Record& record) {
    SCOPED_TRACE(sizeof record);
    const Record& fresh = freshImage<Record>();
    std::memset(static_cast<void*>(&record), 0x5A, sizeof record);
    freshRecordFrom(record);
    ASSERT_TRUE(sameAsFresh(record, fresh));
    // Where the page tables can be read, they show every page as written.
    if (test::pageMapReadable()) {
        for (PageState s : pageStates(&record, sizeof record)) EXPECT_FALSE(holdsMappedContent(s));
    }
    record.values[0] = 1.0;
    record.values[65999] = 2.0;
    record.tail[0] = 0;
    freshRecordFrom(record);
    EXPECT_TRUE(sameAsFresh(record, fresh));
}

TEST(FreshRecord, FromAFreshImageRestoresARecordWrittenAllOverAndPutBack) {
    expectWrittenAllOverReset(writtenAllOverPaged);
    expectWrittenAllOverReset(writtenAllOverZeros);
}

TEST(FreshRecord, FromAFreshImageComparesABlockThatRunsIntoAWrittenPage) {
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    static bool ran = false;
    if (std::exchange(ran, true)) GTEST_SKIP() << kFirstRunOnly;
    PagedRecord& record = offsetPaged.record;
    unsigned char* bytes = bytesOf(record);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % kStatePageBytes, 1000u);
    // Block k of the copy (bytes 4096 k .. 4096 k + 4095) starts in page k of the record and ends
    // in page k + 1. Written: the end of block 3 (in page 4, page 3 left as loaded), the start of
    // block 5 (in page 5, page 6 left as loaded), and the last byte of the record.
    bytes[3 * 4096 + 3500] ^= 0xFF;
    bytes[5 * 4096 + 100] ^= 0xFF;
    bytes[sizeof record - 1] ^= 0xFF;
    const auto pageAt = [&](std::size_t at) { return pageStates(bytes + at, 1).front(); };
    ASSERT_TRUE(holdsMappedContent(pageAt(3 * 4096)));
    ASSERT_TRUE(holdsMappedContent(pageAt(6 * 4096 - 1000)));
    offsetPaged.lead[999] = 'x';  // beside the record: not the reset's business
    freshRecordFrom(record);
    EXPECT_TRUE(sameAsFresh(record, freshImage<PagedRecord>()));
    EXPECT_EQ(offsetPaged.lead[999], 'x');
}

// The page where a library's initialised data end and its zero-filled data begin: the loader wrote
// the zeros of its tail, so once the process gives the page back (madvise MADV_DONTNEED) it reads
// the bytes of the library's file there, not zeros, while it shows as never written. A reset must
// still compare that page. In a child process: the library's data on that page are the child's to
// spoil.
TEST(FreshRecord, FromAFreshImageComparesThePageWhereTheZeroFilledDataBegin) {
    test::SegmentEndRecord& record = test::segmentEndRecord();
    const auto pageOf = [](const void* at) {
        return reinterpret_cast<std::uintptr_t>(at) / kStatePageBytes;
    };
    const unsigned char* dataEnd = test::segmentEndData() + test::kSegmentEndDataBytes;
    ASSERT_LT(static_cast<const void*>(dataEnd), static_cast<const void*>(&record));
    ASSERT_EQ(pageOf(dataEnd - 1), pageOf(&record)) << "the record starts on a page of its own";
    ASSERT_TRUE(inLoadedData(&record, sizeof record));

    enum Outcome { kReset = 10, kStillZeros, kNotReset };
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        void* page = reinterpret_cast<void*>(pageOf(&record) * kStatePageBytes);
        if (::madvise(page, kStatePageBytes, MADV_DONTNEED) != 0) ::_exit(1);
        if (sameAsFresh(record, freshImage<test::SegmentEndRecord>())) ::_exit(kStillZeros);
        freshRecordFrom(record);
        ::_exit(sameAsFresh(record, freshImage<test::SegmentEndRecord>()) ? kReset : kNotReset);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), kStillZeros) << "the page given back reads zeros";
    EXPECT_EQ(WEXITSTATUS(status), kReset);
}

// A record outside the program's loaded data is compared block by block whatever its pages say:
// a written page of shared memory, for one, reads as a page of a file.
TEST(FreshRecord, FromAFreshImageComparesEveryBlockOfARecordOutsideTheLoadedData) {
    const std::size_t bytes = (sizeof(PagedRecord) / kStatePageBytes + 1) * kStatePageBytes;
    void* shared =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* inShared = new (shared) PagedRecord;
    inShared->values[40000] = 1.0;
    inShared->tail[1] = 0;
    // Where the page tables can be read, that page looks as if it held its load image.
    if (test::pageMapReadable()) {
        EXPECT_TRUE(holdsMappedContent(pageStates(&inShared->values[40000], 8).front()));
    }
    freshRecordFrom(*inShared);
    EXPECT_TRUE(sameAsFresh(*inShared, freshImage<PagedRecord>()));
    ::munmap(shared, bytes);

    const auto onHeap = std::make_unique<PagedRecord>();
    onHeap->values[12345] = 1.0;
    onHeap->count = 2;
    freshRecordFrom(*onHeap);
    EXPECT_TRUE(sameAsFresh(*onHeap, freshImage<PagedRecord>()));
}

}  // namespace
}  // namespace zyfon
