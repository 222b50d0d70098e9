// The numbers a solution-file block checks are stored only once they pass: a refused count or
// index leaves what the record held, with the refusal's lines and error -2; numbers that pass are
// stored, and a write writes them as they stand. Reals are finite numbers, read or written.
#include "engine/command/block_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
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

// While the model's own snapshot is read back, what the file says against the model is not
// refused (a number above what the file's own counts allow, iorefusemodel), and what the records
// cannot hold is refused all the same: a count beyond its arrays, an entry beyond them.
TEST_F(CheckedTransferTest, TheModelsOwnSnapshotIsHeldToWhatTheRecordsHold) {
    const auto read = [&](std::int32_t& count, std::array<std::int32_t, 1>& list) {
        return readWith([&](std::int32_t& e) {
            iotransfercount(count, 10, "WELLS", kNumbersUnit, kIoRead, e);
            iotransferindices(list.data(), 1, IoLimit{2, 5}, "WELLS OF LAYER 1", kNumbersUnit,
                              kIoRead, e);
        });
    };
    // The entry 3 lies beyond the 2 the file's count allows, within the 5 the records hold.
    writeNumbers({7, 3});
    std::int32_t count = 4;
    std::array<std::int32_t, 1> list{1};
    EXPECT_EQ(read(count, list), -2);
    EXPECT_THAT(list, ElementsAre(1));
    EXPECT_THAT(errorLines(), ElementsAre(HasSubstr("ENTRY    1 READ FROM RESTART FILE IS     3"),
                                          HasSubstr("MAXIMUM ALLOWABLE NUMBER (    2)")));
    clear();
    {
        const RestoringModel restoring;
        EXPECT_TRUE(iorestoring());
        EXPECT_EQ(read(count, list), 0);
        EXPECT_EQ(count, 7);
        EXPECT_THAT(list, ElementsAre(3));
        EXPECT_TRUE(errorLines().empty());
        std::int32_t error = 0;
        EXPECT_FALSE(iorefusemodel({"+++ANY NUMBER AGAINST THE MODEL+++"}, error));
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(iorefuse({"+++A NUMBER THE RECORDS CANNOT HOLD+++"}, error));
        EXPECT_EQ(error, -2);
        clear();
        // A count beyond its arrays and an entry beyond the records are refused, with the bound
        // of the records.
        for (const std::vector<std::int32_t>& file :
             {std::vector<std::int32_t>{99, 3}, std::vector<std::int32_t>{7, 6}}) {
            writeNumbers(file);
            count = 4;
            list = {1};
            EXPECT_EQ(read(count, list), -2) << file[0] << " " << file[1];
            EXPECT_EQ(count, file[0] == 99 ? 4 : 7);
            EXPECT_THAT(list, ElementsAre(1));
            EXPECT_THAT(
                errorLines(),
                ::testing::Contains(HasSubstr(file[0] == 99 ? "MAXIMUM ALLOWABLE NUMBER (   10)"
                                                            : "MAXIMUM ALLOWABLE NUMBER (    5)")));
            clear();
        }
    }
    EXPECT_FALSE(iorestoring());
    std::int32_t error = 0;
    EXPECT_TRUE(iorefusemodel({"+++ANY NUMBER AGAINST THE MODEL+++"}, error));
    EXPECT_EQ(error, -2);
}

// Reals that are no finite numbers, read while reals are checked: the first is refused with the
// byte of the file it begins at (a double across the end of the first record too), and nothing
// after it is read; integers of the same bits are no reals. Unchecked, and while the model's own
// copy is read back, they are taken as they are.
TEST_F(CheckedTransferTest, ARealThatIsNoNumberIsRefusedWithItsPlaceInTheFile) {
    constexpr std::uint32_t kNaNBits = 0x7fc00000u;
    const auto write = [&](auto last) {
        ASSERT_EQ(unitio::open(kNumbersUnit, "numbers.bin", unitio::Status::Unknown,
                               unitio::Form::Unformatted),
                  unitio::kOk);
        std::int32_t error = 0;
        iobegin(kIoWrite, kNumbersUnit, error);
        // 6399 words, the third of them the bits of a float NaN, then the last value, which
        // begins at unit 12798 of the first record's 12800.
        std::vector<std::int32_t> words(6399, 1);
        words[2] = static_cast<std::int32_t>(kNaNBits);
        iotransfer4(words.data(), 6399, kNumbersUnit, kIoWrite, error);
        iotransfer8(&last, 1, kNumbersUnit, kIoWrite, error);
        ioend(kIoWrite, kNumbersUnit, error);
        unitio::close(kNumbersUnit);
        ASSERT_EQ(error, 0);
    };
    const auto read = [&](bool asReal) {
        return readWith([&](std::int32_t& e) {
            std::vector<std::int32_t> words(6399);
            if (asReal) {
                std::vector<float> reals(6399);
                iotransfer4(reals.data(), 6399, kNumbersUnit, kIoRead, e);
            } else {
                iotransfer4(words.data(), 6399, kNumbersUnit, kIoRead, e);
            }
            double last = 0.0;
            iotransfer8(&last, 1, kNumbersUnit, kIoRead, e);
        });
    };
    write(std::numeric_limits<double>::infinity());
    {
        const CheckingReals checking;
        EXPECT_EQ(read(true), -2);
        EXPECT_THAT(errorLines(), ElementsAre("+++NUMBER READ FROM RESTART FILE AT BYTE 12 IS NaN,",
                                              "NOT A FINITE NUMBER; I/O ABORTED+++"));
        clear();
        EXPECT_EQ(read(false), -2);
        EXPECT_THAT(errorLines(),
                    ElementsAre("+++NUMBER READ FROM RESTART FILE AT BYTE 25600 IS Infinity,",
                                "NOT A FINITE NUMBER; I/O ABORTED+++"));
        clear();
        const RestoringModel restoring;
        EXPECT_EQ(read(true), 0);
        EXPECT_TRUE(errorLines().empty());
    }
    EXPECT_EQ(read(true), 0);
    write(-std::numeric_limits<double>::infinity());
    const CheckingReals checking;
    EXPECT_EQ(read(false), -2);
    EXPECT_THAT(errorLines(), ElementsAre("+++NUMBER READ FROM RESTART FILE AT BYTE 25600 IS "
                                          "-Infinity,",
                                          "NOT A FINITE NUMBER; I/O ABORTED+++"));
}

// A file that would hold a real that is no finite number is not written: it would not read back.
TEST_F(CheckedTransferTest, ANumberThatIsNoneIsNotWritten) {
    ASSERT_EQ(unitio::open(kNumbersUnit, "numbers.bin", unitio::Status::Unknown,
                           unitio::Form::Unformatted),
              unitio::kOk);
    const CheckingReals checking;
    std::int32_t error = 0;
    std::array<std::complex<double>, 2> points{std::complex<double>(1.0, 2.0),
                                               std::complex<double>(3.0, std::nan(""))};
    iobegin(kIoWrite, kNumbersUnit, error);
    iotransfer16(points.data(), 2, kNumbersUnit, kIoWrite, error);
    ioend(kIoWrite, kNumbersUnit, error);
    unitio::close(kNumbersUnit);
    EXPECT_EQ(error, -2);
    EXPECT_THAT(errorLines(), ElementsAre("+++NUMBER TO BE WRITTEN AT BYTE 28 IS NaN, NOT A FINITE "
                                          "NUMBER;",
                                          "A FILE THAT HOLDS IT WOULD NOT READ BACK: I/O "
                                          "ABORTED+++"));
}

}  // namespace
}  // namespace zyfon
