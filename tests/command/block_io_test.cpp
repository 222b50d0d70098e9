// The numbers a solution-file block checks are stored only once they pass: a refused count or
// index leaves what the record held, with the refusal's lines and error -2; numbers that pass are
// stored, and a write writes them as they stand.
#include "engine/command/block_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::int32_t kNumbersUnit = 62;

class CheckedTransferTest : public test::OutputTest {
  protected:
    // The numbers as a file of the binary record layer.
    void writeNumbers(std::vector<std::int32_t> numbers) {
        ASSERT_EQ(unitio::open(kNumbersUnit, "numbers.bin", unitio::Status::Unknown,
                               unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        iobegin(kIoWrite, kNumbersUnit, error);
        iotransfer4(numbers.data(), static_cast<std::int32_t>(numbers.size()), kNumbersUnit,
                    kIoWrite, error);
        ioend(kIoWrite, kNumbersUnit, error);
        unitio::close(kNumbersUnit);
        ASSERT_EQ(error, 0);
    }
    // Reads the file with `read`; the error word it leaves.
    template <class Read>
    std::int32_t readWith(Read read) {
        EXPECT_EQ(unitio::open(kNumbersUnit, "numbers.bin", unitio::Status::Old,
                               unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        iobegin(kIoRead, kNumbersUnit, error);
        read(error);
        ioend(kIoRead, kNumbersUnit, error);
        unitio::close(kNumbersUnit);
        return error;
    }
};

TEST_F(CheckedTransferTest, ARefusedIndexLeavesTheListAsItWas) {
    writeNumbers({3, 7, 99, 2});
    std::array<std::int32_t, 4> list{1, 1, 1, 1};
    bool refused = false;
    const std::int32_t error = readWith([&](std::int32_t& e) {
        refused =
            iotransferindices(list.data(), 4, 10, "WELLS OF LAYER 1", kNumbersUnit, kIoRead, e);
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(error, -2);
    EXPECT_THAT(list, ElementsAre(1, 1, 1, 1));
    EXPECT_THAT(errorLines(),
                ElementsAre(HasSubstr("+++NUMBER OF WELLS OF LAYER 1, ENTRY    3 READ FROM "
                                      "RESTART FILE IS    99"),
                            HasSubstr("AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (   10)")));
}

TEST_F(CheckedTransferTest, IndicesThatPassAreStored) {
    writeNumbers({3, 7, 10, 2});
    std::array<std::int32_t, 4> list{1, 1, 1, 1};
    const std::int32_t error = readWith([&](std::int32_t& e) {
        EXPECT_FALSE(iotransferindices(list.data(), 4, 10, "WELLS", kNumbersUnit, kIoRead, e));
    });
    EXPECT_EQ(error, 0);
    EXPECT_THAT(list, ElementsAre(3, 7, 10, 2));
    EXPECT_TRUE(errorLines().empty());
}

// A count is refused below 0 and above its maximum; the record keeps its own.
TEST_F(CheckedTransferTest, ARefusedCountLeavesTheRecordsCount) {
    for (const std::int32_t read : {-1, 11}) {
        writeNumbers({read});
        std::int32_t count = 4;
        const std::int32_t error = readWith([&](std::int32_t& e) {
            EXPECT_TRUE(iotransfercount(count, 10, "WELLS", kNumbersUnit, kIoRead, e));
        });
        EXPECT_EQ(error, -2) << read;
        EXPECT_EQ(count, 4) << read;
    }
    writeNumbers({10});
    std::int32_t count = 4;
    EXPECT_EQ(readWith([&](std::int32_t& e) {
                  EXPECT_FALSE(iotransfercount(count, 10, "WELLS", kNumbersUnit, kIoRead, e));
              }),
              0);
    EXPECT_EQ(count, 10);
}

// The block's own rule sees every number before any is stored, and a write moves the numbers as
// they stand.
TEST_F(CheckedTransferTest, TheRuleSeesEveryNumberBeforeAnyIsStored) {
    ASSERT_EQ(unitio::open(kNumbersUnit, "numbers.bin", unitio::Status::Unknown,
                           unitio::Form::Unformatted),
              unitio::kOk);
    std::int32_t error = 0;
    std::array<std::int32_t, 3> written{5, 6, 7};
    iobegin(kIoWrite, kNumbersUnit, error);
    EXPECT_FALSE(iotransferchecked(written.data(), 3, kNumbersUnit, kIoWrite, error, false,
                                   [](std::int32_t, std::int32_t) { return true; }));
    ioend(kIoWrite, kNumbersUnit, error);
    unitio::close(kNumbersUnit);
    ASSERT_EQ(error, 0);

    std::array<std::int32_t, 3> list{0, 0, 0};
    std::vector<std::int32_t> seen;
    readWith([&](std::int32_t& e) {
        EXPECT_TRUE(iotransferchecked(list.data(), 3, kNumbersUnit, kIoRead, e, false,
                                      [&](std::int32_t k, std::int32_t value) {
                                          seen.push_back(k * 100 + value);
                                          return k == 3;
                                      }));
    });
    EXPECT_THAT(seen, ElementsAre(105, 206, 307));
    EXPECT_THAT(list, ElementsAre(0, 0, 0));
}

// A first line longer than the columns a message line shows loses no word and no number: it
// breaks between words, and the number ends it or, when it does not fit there, begins the next.
TEST_F(CheckedTransferTest, ALongCountNameKeepsItsNumber) {
    std::int32_t error = 0;
    EXPECT_TRUE(iocountrefused(76, 75, "TIME STEPS OF STORAGE QVAREA-ELEMENTS", error));
    EXPECT_EQ(error, -2);
    EXPECT_THAT(
        errorLines(),
        ElementsAre("+++NUMBER OF TIME STEPS OF STORAGE QVAREA-ELEMENTS READ FROM RESTART FILE IS",
                    "   76 AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (   75); I/O ABORTED+++"));
    clear();
    EXPECT_TRUE(ioindexrefused(9, 4, "CONSTANT ELEMENT OF A QVAREA-POLYGON, ENTRY    1", error));
    EXPECT_THAT(
        errorLines(),
        ElementsAre("+++NUMBER OF CONSTANT ELEMENT OF A QVAREA-POLYGON, ENTRY    1 READ FROM",
                    "RESTART FILE IS     9",
                    "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (    4); I/O ABORTED+++"));
    for (const std::string& line : errorLines()) {
        EXPECT_LE(line.size(), static_cast<std::size_t>(kWrittenColumns)) << line;
    }
}

// While the model's own snapshot is read back, no number is refused and nothing is said; before
// and after, the same numbers are.
TEST_F(CheckedTransferTest, TheModelsOwnSnapshotIsNotRefused) {
    writeNumbers({99, 3});
    std::int32_t count = 4;
    std::array<std::int32_t, 1> list{1};
    const auto read = [&](std::int32_t& e) {
        iotransfercount(count, 10, "WELLS", kNumbersUnit, kIoRead, e);
        iotransferindices(list.data(), 1, 2, "WELLS OF LAYER 1", kNumbersUnit, kIoRead, e);
    };
    EXPECT_EQ(readWith(read), -2);
    EXPECT_EQ(count, 4);
    clear();
    {
        const RestoringModel restoring;
        EXPECT_TRUE(iorestoring());
        EXPECT_EQ(readWith(read), 0);
        std::int32_t error = 0;
        EXPECT_FALSE(iorefuse({"+++ANY REFUSAL+++"}, error));
        EXPECT_EQ(error, 0);
    }
    EXPECT_FALSE(iorestoring());
    EXPECT_EQ(count, 99);
    EXPECT_THAT(list, ElementsAre(3));
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(readWith(read), -2);
}

}  // namespace
}  // namespace zyfon
