// The binary record layer: the bytes it writes, records of fixed size framed by their length,
// values straddling records, the sticky error and the single main transfer.
#include "engine/command/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/command/unitio.h"
#include "output/output_fixture.h"

namespace zyfon {
namespace {

using ::testing::HasSubstr;

constexpr std::int32_t kUnit = 61;
// Marker, data and marker: 4 + 25600 + 4 bytes, where the data holds 12800 units of 16 bits.
constexpr std::size_t kMainRecordFile = 25608;
// The same framing around 128 units: 4 + 256 + 4 bytes.
constexpr std::size_t kPlotRecordFile = 264;

class RecordsTest : public test::OutputTest {
  protected:
    // A failed ASSERT here leaves only this helper; the calling test still runs on.
    void open(unitio::Status status = unitio::Status::Unknown) {
        ASSERT_EQ(unitio::open(kUnit, "records.bin", status, unitio::Form::Unformatted),
                  unitio::kOk);
    }
    void close() { unitio::close(kUnit); }
    std::string bytes() { return readFile("records.bin"); }

    // Writes count 16-bit units 1, 2, 3, ... through the main buffer.
    void writeUnits(std::int32_t count) {
        open();
        std::int32_t error = 0;
        iobegin(kIoWrite, kUnit, error);
        for (std::int32_t k = 1; k <= count; ++k) {
            // Values stay distinct only up to a count of 65535, after which the cast wraps to 0.
            auto unit = static_cast<std::uint16_t>(k);
            iounit16(unit, kUnit, kIoWrite, error);
        }
        // A partly filled or just full last record reaches the file here, so this must come before
        // close(). The error is sticky, so one check afterwards covers the whole loop.
        ioend(kIoWrite, kUnit, error);
        EXPECT_EQ(error, 0);
        close();
    }

    // The offset counts bytes from the start of the file, markers included. Nothing checks it
    // against the size, so tests assert the file size first.
    static std::uint16_t unitAt(const std::string& file, std::size_t offset) {
        std::uint16_t value = 0;
        std::memcpy(&value, file.data() + offset, 2);
        return value;
    }
};

TEST_F(RecordsTest, AnIntegerAndADoubleMakeOneZeroPaddedFramedRecord) {
    open();
    std::int32_t error = 0;
    std::int32_t three = 3;
    double one = 1.0;
    iobegin(kIoWrite, kUnit, error);
    iotransfer4(&three, 1, kUnit, kIoWrite, error);
    iotransfer8(&one, 1, kUnit, kIoWrite, error);
    ioend(kIoWrite, kUnit, error);
    close();
    ASSERT_EQ(error, 0);
    const std::string file = bytes();
    ASSERT_EQ(file.size(), kMainRecordFile);
    // The marker 0x6400 is 25600, low byte first. The integer 3 follows, then 1.0 directly behind
    // it with no alignment gap. The explicit length 16 is needed because the literal starts with a
    // zero byte and would otherwise give an empty string.
    const std::string head("\x00\x64\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\xF0\x3F", 16);
    EXPECT_EQ(file.substr(0, 16), head);
    // 4 + 8 bytes of data are used, so 25600 - 12 = 25588 zeros remain, up to the closing marker
    // at 25604.
    EXPECT_EQ(file.substr(16, 25588), std::string(25588, '\0'));
    EXPECT_EQ(file.substr(25604), std::string("\x00\x64\x00\x00", 4));
}

TEST_F(RecordsTest, ARecordIsWrittenOnlyWhenAFurtherUnitArrives) {
    writeUnits(12800);
    std::string full = bytes();
    ASSERT_EQ(full.size(), kMainRecordFile);
    // Byte 25602 holds the last unit before the closing marker: an exactly full record starts no
    // second one.
    EXPECT_EQ(unitAt(full, 4 + 2 * 12799), 12800);

    writeUnits(12801);
    std::string two = bytes();
    ASSERT_EQ(two.size(), 2 * kMainRecordFile);
    EXPECT_EQ(unitAt(two, kMainRecordFile + 4), 12801);
    EXPECT_EQ(two.substr(kMainRecordFile + 6, 2 * 12799), std::string(2 * 12799, '\0'));
}

TEST_F(RecordsTest, AnEmptyStreamWritesNothingAndCannotBeRead) {
    writeUnits(0);
    EXPECT_TRUE(bytes().empty());
    open(unitio::Status::Old);
    std::int32_t error = 0;
    iobegin(kIoRead, kUnit, error);
    // Beginning a read already fails on an empty file, before any value is asked for.
    EXPECT_NE(error, 0);
    ioend(kIoRead, kUnit, error);
    close();
}

TEST_F(RecordsTest, ADoubleAcrossTwoRecordsReadsBackWhole) {
    open();
    // 6399 words take 25596 bytes, leaving 4 in the first record, so the 8-byte double is split in
    // half. Subtracting 77 makes the first words negative, which also tests their upper halves.
    std::vector<std::int32_t> words(6399);
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = static_cast<std::int32_t>(k) - 77;
    double value = -1234.5678901234567;
    std::int32_t error = 0;
    iobegin(kIoWrite, kUnit, error);
    iotransfer4(words.data(), 6399, kUnit, kIoWrite, error);
    iotransfer8(&value, 1, kUnit, kIoWrite, error);
    ioend(kIoWrite, kUnit, error);
    close();
    ASSERT_EQ(error, 0);
    ASSERT_EQ(bytes().size(), 2 * kMainRecordFile);

    open(unitio::Status::Old);
    std::vector<std::int32_t> back(6399);
    double read = 0.0;
    iobegin(kIoRead, kUnit, error);
    iotransfer4(back.data(), 6399, kUnit, kIoRead, error);
    iotransfer8(&read, 1, kUnit, kIoRead, error);
    ioend(kIoRead, kUnit, error);
    close();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(back, words);
    EXPECT_EQ(read, value);
}

TEST_F(RecordsTest, ReadingBeyondTheFileFailsAndTheFirstErrorStands) {
    writeUnits(100);
    open(unitio::Status::Old);
    // The filler 7 shows that the zeros found later were really read from the padding.
    std::vector<std::uint16_t> units(12801, 7);
    std::int32_t error = 0;
    iobegin(kIoRead, kUnit, error);
    // The length is in bytes and takes exactly one record. Using it up is no error; only the next
    // unit needs a second record.
    iotransferbytes(reinterpret_cast<std::byte*>(units.data()), 2 * 12800, kUnit, kIoRead, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(units[99], 100);
    EXPECT_EQ(units[100], 0);
    std::uint16_t next = 7;
    iounit16(next, kUnit, kIoRead, error);
    EXPECT_NE(error, 0);
    // Nothing happens once the error is set.
    std::int32_t stale = error;
    std::int32_t word = 5;
    iotransfer4(&word, 1, kUnit, kIoRead, error);
    EXPECT_EQ(error, stale);
    EXPECT_EQ(word, 5);
    ioend(kIoRead, kUnit, error);
    close();
}

TEST_F(RecordsTest, ReadingLessThanTheFileHoldsIgnoresTheRest) {
    writeUnits(12900);
    open(unitio::Status::Old);
    std::int32_t error = 0;
    std::int32_t first = 0;
    iobegin(kIoRead, kUnit, error);
    iotransfer4(&first, 1, kUnit, kIoRead, error);
    ioend(kIoRead, kUnit, error);
    close();
    EXPECT_EQ(error, 0);
    // Units 1 and 2 form one word, low unit first: 1 + 2 * 65536 = 131073.
    EXPECT_EQ(first, 1 + (2 << 16));
}

TEST_F(RecordsTest, ASecondBeginDuringATransferIsRefused) {
    open();
    std::int32_t error = 0;
    iobegin(kIoWrite, kUnit, error);
    ASSERT_EQ(error, 0);
    // A separate variable keeps the refusal out of the first transfer's sticky error.
    std::int32_t second = 0;
    iobegin(kIoWrite, kUnit, second);
    EXPECT_EQ(second, kIoBusy);
    EXPECT_THAT(errorLines(),
                ::testing::ElementsAre(
                    "+++BUFFERED IO ATTEMPTED BEFORE COMPLETION OF PREVIOUS I/O; I/O ABORTED+++"));
    ioend(kIoWrite, kUnit, error);
    // second still holds kIoBusy here, so the 0 expected below shows that a successful begin
    // clears an old error.
    iobegin(kIoWrite, kUnit, second);
    EXPECT_EQ(second, 0);
    ioend(kIoWrite, kUnit, second);
    close();
}

TEST_F(RecordsTest, APlotRecordingOf129UnitsTakesTwoSmallRecords) {
    open();
    std::int32_t error = 0;
    fiplotbegin(kIoWrite, kUnit, error);
    for (std::uint16_t k = 1; k <= 129; ++k) {
        std::uint16_t unit = k;
        fiplotunit(unit, kUnit, kIoWrite, error);
    }
    // Unit 129 is alone in the second record and reaches the file through this flush.
    fiplotflush(kIoWrite, kUnit, error);
    close();
    ASSERT_EQ(error, 0);
    const std::string file = bytes();
    ASSERT_EQ(file.size(), 2 * kPlotRecordFile);
    EXPECT_EQ(file.substr(0, 4), std::string("\x00\x01\x00\x00", 4));
    EXPECT_EQ(unitAt(file, 4 + 2 * 127), 128);
    EXPECT_EQ(unitAt(file, kPlotRecordFile + 4), 129);
    EXPECT_EQ(file.substr(kPlotRecordFile + 6, 254), std::string(254, '\0'));
}

TEST_F(RecordsTest, AFailedWriteIsReportedAndStopsTheTransfer) {
    std::int32_t error = 0;
    // Unit kUnit is not open: the first record write fails.
    iobegin(kIoWrite, kUnit, error);
    // 7000 words are 14000 units, more than the 12800 of one record, so a write is forced during
    // the transfer and not just at ioend.
    std::vector<std::int32_t> words(7000, 1);
    iotransfer4(words.data(), 7000, kUnit, kIoWrite, error);
    EXPECT_NE(error, 0);
    ioend(kIoWrite, kUnit, error);
    EXPECT_NE(error, 0);
    // The failure shows only in the error code; unlike the busy refusal, it prints no message
    // line.
    EXPECT_THAT(text(), ::testing::Not(HasSubstr("+++")));
}

}  // namespace
}  // namespace zyfon
