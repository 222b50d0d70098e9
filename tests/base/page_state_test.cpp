// The page tables as the reset of the global records reads them.
#include "engine/base/page_state.h"
#include "tests/base/page_map.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zyfon {
namespace {

constexpr std::size_t kPage = kStatePageBytes;

// A private or shared mapping of `pages` pages, unmapped at the end of the test.
class Mapping {
  public:
    Mapping(std::size_t pages, int flags, int fd = -1)
        : bytes_(pages * kPage),
          at_(static_cast<unsigned char*>(
              ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, flags, fd, 0))) {}
    ~Mapping() {
        if (ok()) ::munmap(at_, bytes_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    bool ok() const { return at_ != MAP_FAILED; }
    unsigned char* page(std::size_t i) const { return at_ + i * kPage; }
    std::vector<PageState> states() const { return pageStates(at_, bytes_); }
    std::size_t bytes() const { return bytes_; }

  private:
    std::size_t bytes_;
    unsigned char* at_;
};

unsigned char readByte(const unsigned char* p) {
    return *static_cast<const volatile unsigned char*>(p);
}

TEST(PageState, AnonymousMemoryHoldsItsZerosUntilWritten) {
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    Mapping memory(5, MAP_PRIVATE | MAP_ANONYMOUS);
    ASSERT_TRUE(memory.ok());
    for (PageState s : memory.states()) EXPECT_EQ(s, PageState::NotPresent);

    memory.page(1)[100] = 7;                     // written: a page of the process's own
    EXPECT_EQ(readByte(memory.page(2) + 5), 0);  // read only: the shared zero page, which the page
                                                 // tables do not tell from a written page
    memory.page(3)[0] = 1;
    ASSERT_EQ(::madvise(memory.page(3), kPage, MADV_DONTNEED), 0);  // given back: zeros again
    const std::vector<PageState> states = memory.states();
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(states[0], PageState::NotPresent);
    EXPECT_EQ(states[1], PageState::Anonymous);
    EXPECT_EQ(states[2], PageState::Anonymous);
    EXPECT_EQ(states[3], PageState::NotPresent);
    EXPECT_EQ(readByte(memory.page(3)), 0);
    EXPECT_EQ(states[4], PageState::NotPresent);
    EXPECT_TRUE(holdsMappedContent(states[0]));
    EXPECT_FALSE(holdsMappedContent(states[1]));
    EXPECT_FALSE(holdsMappedContent(states[2]));
    // Page tables that tell written pages so are trusted by the reset.
    EXPECT_TRUE(pageTablesTellWrittenPages());
}

TEST(PageState, PrivateFilePagesAreTheFilesUntilWritten) {
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    std::vector<unsigned char> content(3 * kPage);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<unsigned char>(i % 251);
    ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), file.get()), content.size());
    ASSERT_EQ(std::fflush(file.get()), 0);
    Mapping mapped(3, MAP_PRIVATE, ::fileno(file.get()));
    ASSERT_TRUE(mapped.ok());

    EXPECT_EQ(readByte(mapped.page(0) + 9), content[9]);  // read: the file's page itself
    mapped.page(1)[9] = 0;                                // written: a private copy
    const std::vector<PageState> states = mapped.states();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0], PageState::FileBacked);
    EXPECT_EQ(states[1], PageState::Anonymous);
    // Untouched, or mapped beside the page read without being read itself.
    EXPECT_TRUE(states[2] == PageState::NotPresent || states[2] == PageState::FileBacked);
    EXPECT_TRUE(holdsMappedContent(states[0]));
    EXPECT_FALSE(holdsMappedContent(states[1]));
    EXPECT_EQ(std::memcmp(mapped.page(2), content.data() + 2 * kPage, kPage), 0);
}

TEST(PageState, ARangeHasAStateForEveryPageItTouches) {
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    Mapping memory(3, MAP_PRIVATE | MAP_ANONYMOUS);
    ASSERT_TRUE(memory.ok());
    memory.page(1)[0] = 1;
    struct Case {
        std::size_t from;
        std::size_t bytes;
        std::vector<PageState> states;
    };
    constexpr auto kNot = PageState::NotPresent;
    constexpr auto kAnon = PageState::Anonymous;
    const std::array cases{
        Case{0, 0, {}},
        Case{0, 1, {kNot}},
        Case{0, kPage, {kNot}},
        Case{0, kPage + 1, {kNot, kAnon}},
        Case{kPage - 1, 2, {kNot, kAnon}},
        Case{kPage + 4000, 200, {kAnon, kNot}},
        Case{100, 2 * kPage, {kNot, kAnon, kNot}},
        Case{3 * kPage - 1, 1, {kNot}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageStates(memory.page(0) + c.from, c.bytes), c.states)
            << "from " << c.from << ", " << c.bytes << " bytes";
    }
}

// Globals of the program: initialised data, zero-filled data and a constant.
std::array<int, 3000> loadedData{1, 2, 3};
std::array<int, 3000> loadedZeros;
constexpr std::array<int, 3000> kLoadedConstant{1, 2, 3};

TEST(PageState, OnlyTheProgramsWritableDataIsLoadedData) {
    EXPECT_TRUE(inLoadedData(loadedData.data(), sizeof loadedData));
    EXPECT_TRUE(inLoadedData(loadedZeros.data(), sizeof loadedZeros));
    EXPECT_TRUE(inLoadedData(&loadedData[10], 4));
    EXPECT_FALSE(inLoadedData(kLoadedConstant.data(), sizeof kLoadedConstant));
    const auto heap = std::make_unique<std::array<int, 3000>>();
    EXPECT_FALSE(inLoadedData(heap.get(), sizeof *heap));
    int onStack = 0;
    EXPECT_FALSE(inLoadedData(&onStack, sizeof onStack));
    Mapping memory(2, MAP_PRIVATE | MAP_ANONYMOUS);
    ASSERT_TRUE(memory.ok());
    EXPECT_FALSE(inLoadedData(memory.page(0), memory.bytes()));
    // A range that runs out of the data, however far.
    EXPECT_FALSE(inLoadedData(loadedData.data(), std::size_t{1} << 40));
    EXPECT_FALSE(inLoadedData(loadedData.data(), ~std::size_t{0}));
}

TEST(PageState, OnlyLoadedDataHoldsItsLoadImage) {
    // Anonymous memory nobody touched reads as zeros, but it is not a load image of anything.
    Mapping memory(3, MAP_PRIVATE | MAP_ANONYMOUS);
    ASSERT_TRUE(memory.ok());
    const LoadImagePages mapped(memory.page(0), memory.bytes());
    EXPECT_FALSE(mapped.holdLoadImage(memory.page(0), kPage));
    EXPECT_FALSE(mapped.holdLoadImage(memory.page(1), 10));

    // The rest asks the page tables which pages of the program's data were written.
    if (!test::pageMapReadable()) GTEST_SKIP() << test::kNoPageMap;
    static std::array<unsigned char, 6 * kPage> data{1};
    unsigned char* page =
        data.data() + (kPage - reinterpret_cast<std::uintptr_t>(data.data()) % kPage);
    page[kPage] = 2;  // the second whole page of the array written, the third not
    const LoadImagePages loaded(data.data(), data.size());
    EXPECT_FALSE(loaded.holdLoadImage(page + kPage, kPage));
    EXPECT_FALSE(loaded.holdLoadImage(page + kPage - 1, 2));  // runs into the written page
    EXPECT_FALSE(loaded.holdLoadImage(page + 2 * kPage - 1, 2));
    EXPECT_TRUE(loaded.holdLoadImage(page + 2 * kPage, kPage));
    EXPECT_TRUE(loaded.holdLoadImage(page + 2 * kPage + 10, 20));
    EXPECT_FALSE(loaded.holdLoadImage(page + 2 * kPage, 0));
    // Outside the range read.
    EXPECT_FALSE(loaded.holdLoadImage(memory.page(2), 1));
}

}  // namespace
}  // namespace zyfon
