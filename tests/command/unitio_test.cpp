/*
 * Checks a process-wide table that binds unit numbers to text files, binary files, records in
 * memory, console names and devices. A unit is opened with a status and a form, then read, written
 * or repositioned, and closed; each step reports a result code, and the tests compare the files on
 * disk with what was written. The fixture empties the table before each test, makes a scratch
 * directory the current one, and binds the engine's consoles again afterwards. Since a file or
 * console name can be on one unit at a time, tests close a unit before they reuse its file
 * elsewhere.
 */
#include "engine/command/unitio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/command/scratch_dir.h"

namespace zyfon::unitio {
namespace {

using zyfon::test::ScratchDir;

class UnitIoTest : public ::testing::Test {
  protected:
    // The tests work on an empty table of units. The engine of this process holds its console
    // units open (a session of another suite may have started it): they are bound again after
    // each test, so that the suites after these find the engine's messages where it writes them.
    void SetUp() override {
        // The names must be collected before closeAll, since a closed unit has no name to ask for.
        // Only units below kUnitsScanned are found and restored.
        for (std::int32_t unit = 0; unit < kUnitsScanned; ++unit) {
            if (isOpen(unit) && isConsoleUnit(unit)) {
                engineConsoles_.emplace_back(unit, nameOf(unit));
            }
        }
        closeAll();
    }
    void TearDown() override {
        // Whatever the test left open goes first: a console name still bound to one of its units
        // could not be bound again to the engine's.
        closeAll();
        for (const auto& [unit, name] : engineConsoles_) {
            // The form must be Formatted, because a console name opened as binary becomes an
            // ordinary file.
            EXPECT_EQ(open(unit, name, Status::Unknown, Form::Formatted), kOk) << name;
        }
    }

    // Reads one record and returns it, leaving the result code in last_. The buffer starts full of
    // '#', so a place that readLine did not fill or pad shows up in the comparison.
    std::string line(std::int32_t unit, std::size_t size = 80) {
        std::string record(size, '#');
        last_ = readLine(unit, {record.data(), record.size()});
        return record;
    }

    static constexpr std::int32_t kUnitsScanned = 1000;
    std::vector<std::pair<std::int32_t, std::string>> engineConsoles_;
    // As a member it is set up before SetUp runs and goes away after TearDown, so the units are
    // closed while the directory is still there.
    ScratchDir dir_;
    std::int32_t last_ = kOk;
};

// Old needs an existing file, New needs a free name, and Unknown takes either, creating the file
// if it is missing. A failed open leaves the unit closed.
TEST_F(UnitIoTest, StatusesNewOldUnknown) {
    EXPECT_EQ(open(1, "missing.txt", Status::Old, Form::Formatted), kNotFound);
    EXPECT_FALSE(isOpen(1));
    EXPECT_EQ(open(1, "a.txt  ", Status::New, Form::Formatted), kOk);  // trailing blanks
    EXPECT_TRUE(exists("a.txt"));
    EXPECT_EQ(nameOf(1), "a.txt");
    EXPECT_EQ(close(1), kOk);
    // Unit 1 was closed before this, so the refusal comes from the file on disk and not from a
    // unit that holds it.
    EXPECT_EQ(open(2, "a.txt", Status::New, Form::Formatted), kExists);
    EXPECT_EQ(open(2, "a.txt", Status::Unknown, Form::Formatted), kOk);
    EXPECT_EQ(open(3, "b.txt", Status::Unknown, Form::Formatted), kOk);
    EXPECT_TRUE(exists("b.txt"));
    EXPECT_EQ(open(4, "", Status::Unknown, Form::Formatted), kBadName);
    EXPECT_EQ(open(4, ".", Status::Unknown, Form::Formatted), kIsDirectory);
    // A folder does not count as an existing file, although the name is taken.
    EXPECT_FALSE(exists("."));
}

TEST_F(UnitIoTest, AFileIsOpenOnOneUnitOnly) {
    ASSERT_EQ(open(1, "a.txt", Status::Unknown, Form::Formatted), kOk);
    // Files are compared by what the name leads to, not by its spelling: a leading "./", the full
    // path and a symbolic link all find unit 1.
    EXPECT_EQ(open(2, "./a.txt", Status::Unknown, Form::Formatted), kAlreadyConnected);
    EXPECT_EQ(unitOf("a.txt"), 1);
    EXPECT_EQ(unitOf(dir_.path().string() + "/a.txt"), 1);
    EXPECT_EQ(unitOf("b.txt"), std::nullopt);
    std::filesystem::create_symlink("a.txt", "link.txt");
    EXPECT_EQ(open(2, "link.txt", Status::Unknown, Form::Formatted), kAlreadyConnected);
    EXPECT_EQ(unitOf("link.txt"), 1);
    // Reopening the same file on its unit is harmless; another file on it closes the first.
    EXPECT_EQ(open(1, "a.txt", Status::Unknown, Form::Formatted), kOk);
    EXPECT_EQ(open(1, "b.txt", Status::Unknown, Form::Formatted), kOk);
    // Opening b.txt on unit 1 released a.txt, which stays on disk.
    EXPECT_EQ(unitOf("a.txt"), std::nullopt);
    EXPECT_TRUE(exists("a.txt"));
}

TEST_F(UnitIoTest, RecordsArePaddedCutAndLoseTheirLineEnds) {
    // The four lines are one with CR LF, one longer than a record, an empty one, and a last one
    // without a line end.
    ScratchDir::write("in.txt", std::string("short\r\n") + std::string(100, 'x') + "\n\nlast");
    ASSERT_EQ(open(7, "in.txt", Status::Old, Form::Formatted), kOk);
    EXPECT_EQ(line(7), "short" + std::string(75, ' '));
    // The 20 characters beyond the record are dropped. They do not come back as the next record,
    // which is the empty line.
    EXPECT_EQ(line(7), std::string(80, 'x'));
    EXPECT_EQ(line(7), std::string(80, ' '));
    // Text without a line end still counts as a record; the end of the file is reported by the
    // read after it.
    EXPECT_EQ(line(7), "last" + std::string(76, ' '));
    line(7);
    EXPECT_EQ(last_, kEndOfFile);
    // A carriage return inside a line is kept.
    ScratchDir::write("cr.txt", "a\rb\n");
    ASSERT_EQ(open(8, "cr.txt", Status::Old, Form::Formatted), kOk);
    // Three characters are read into a record of 4, so one blank is added.
    EXPECT_EQ(line(8, 4), "a\rb ");
}

TEST_F(UnitIoTest, ACutRecordTellsWhetherTextWasLost) {
    struct Case {
        const char* what;
        std::string line;
        bool cut;
    };
    const std::string full(8, 'x');
    // Blanks beyond the record and the CR of a CR LF are not text, so losing them is not a cut. A
    // CR with a blank behind it is no longer part of the line end and counts as text.
    const std::vector<Case> cases = {
        {"shorter than the record", "xyz", false},
        {"as long as the record", full, false},
        {"blank padding", full + "    ", false},
        {"a CR LF line end", full + "\r", false},
        {"a character", full + "y", true},
        {"a word after blanks", full + "   y", true},
        {"a carriage return inside the tail", full + "\r ", true},
    };
    for (const Case& c : cases) {
        ScratchDir::write("cut.txt", c.line + "\n");
        ASSERT_EQ(open(9, "cut.txt", Status::Old, Form::Formatted), kOk);
        std::string record(8, '#');
        // Starting from the opposite of the expected answer shows that readLine sets the flag both
        // ways.
        bool cut = !c.cut;
        EXPECT_EQ(readLine(9, {record.data(), record.size()}, &cut), kOk) << c.what;
        EXPECT_EQ(cut, c.cut) << c.what;
        // The expected record is the first 8 characters, padded: "xyz" gets 5 blanks. The minimum
        // keeps the unsigned subtraction from wrapping round for a longer line, where 8 - 9 would
        // be a huge number.
        EXPECT_EQ(record, c.line.substr(0, 8) +
                              std::string(8 - std::min<std::size_t>(8, c.line.size()), ' '))
            << c.what;
        // The next round writes the same file anew and opens it on this unit.
        close(9);
    }
}

TEST_F(UnitIoTest, WritingEndsTheFileWhereItWrites) {
    ScratchDir::write("f.txt", "one\ntwo\nthree\n");
    ASSERT_EQ(open(3, "f.txt", Status::Old, Form::Formatted), kOk);
    // After reading "one" the unit stands at the second line. Writing there replaces "two" and
    // drops "three" as well, since the file ends after the line written.
    line(3);
    EXPECT_EQ(writeLine(3, "TWO"), kOk);
    EXPECT_EQ(close(3), kOk);
    EXPECT_EQ(ScratchDir::read("f.txt"), "one\nTWO\n");

    ASSERT_EQ(open(3, "f.txt", Status::Old, Form::Formatted), kOk);
    // Without this the write would start at the first line and drop both existing ones.
    EXPECT_EQ(seekEnd(3), kOk);
    EXPECT_EQ(writeLine(3, "end"), kOk);
    EXPECT_EQ(rewind(3), kOk);
    EXPECT_EQ(line(3, 3), "one");
    close(3);
    EXPECT_EQ(ScratchDir::read("f.txt"), "one\nTWO\nend\n");
}

TEST_F(UnitIoTest, CloseCanDeleteTheFile) {
    ASSERT_EQ(open(5, "gone.txt", Status::New, Form::Formatted), kOk);
    EXPECT_EQ(close(5, true), kOk);
    EXPECT_FALSE(exists("gone.txt"));
    EXPECT_EQ(close(5), kOk);  // not open: nothing to do
}

TEST_F(UnitIoTest, BinaryRecordsRoundTripWithTheirFrames) {
    ASSERT_EQ(open(9, "b.bin", Status::New, Form::Unformatted), kOk);
    std::vector<std::byte> first{std::byte{1}, std::byte{2}, std::byte{3}};
    std::vector<std::byte> empty;
    EXPECT_EQ(writeRecord(9, first), kOk);
    EXPECT_EQ(writeRecord(9, empty), kOk);
    // A text line is refused on a binary unit and writes nothing; the size of 19 bytes below
    // confirms it.
    EXPECT_EQ(writeLine(9, "text"), kWrongForm);
    ASSERT_EQ(rewind(9), kOk);
    std::vector<std::byte> got;
    EXPECT_EQ(readRecord(9, got), kOk);
    EXPECT_EQ(got, first);
    EXPECT_EQ(readRecord(9, got), kOk);
    // readRecord sets the size of the vector to that of the record, so nothing of the three bytes
    // before remains. An empty record is not the end of the file.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(readRecord(9, got), kEndOfFile);
    close(9);
    // Length, payload, length: 4 + 3 + 4 and 4 + 0 + 4 bytes, little-endian lengths.
    std::string bytes = ScratchDir::read("b.bin");
    ASSERT_EQ(bytes.size(), 19u);
    // The length of 4 is given because the zero bytes would otherwise end the literal. The second
    // length starts at byte 7, after 4 bytes of length and 3 of payload.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\0\0\0", 4));
    EXPECT_EQ(bytes.substr(7, 4), std::string("\x03\0\0\0", 4));

    // A frame that promises more than the file holds, or whose trailer differs, is refused.
    ScratchDir::write("bad.bin", std::string("\x10\0\0\0abc", 7));
    ASSERT_EQ(open(10, "bad.bin", Status::Old, Form::Unformatted), kOk);
    EXPECT_EQ(readRecord(10, got), kBadRecord);
    // The payload is one byte, but the trailer says 2.
    ScratchDir::write("bad2.bin", std::string("\x01\0\0\0z\x02\0\0\0", 9));
    ASSERT_EQ(open(11, "bad2.bin", Status::Old, Form::Unformatted), kOk);
    EXPECT_EQ(readRecord(11, got), kBadRecord);
}

// Records in memory: written and read back as a file's records are, with nothing on disk; they
// stay with their owner when the unit is closed, and a second write replaces them.
TEST_F(UnitIoTest, RecordsInMemoryAreBinaryRecordsWithNoFile) {
    // The unit writes straight into this object, so it must live for as long as the unit is open.
    Records records;
    ASSERT_EQ(openRecords(9, records, Status::Unknown), kOk);
    const std::vector<std::byte> first{std::byte{1}, std::byte{2}};
    const std::vector<std::byte> second{std::byte{3}};
    EXPECT_EQ(writeRecord(9, first), kOk);
    EXPECT_EQ(writeRecord(9, second), kOk);
    EXPECT_EQ(writeLine(9, "text"), kWrongForm);
    std::array<char, 4> text{};
    EXPECT_EQ(readLine(9, text), kWrongForm);
    // The same records cannot be on two units at once, the rule that holds for files too.
    EXPECT_EQ(openRecords(10, records, Status::Old), kAlreadyConnected);
    // Asking for deletion has no effect on records in memory: both are still there afterwards.
    EXPECT_EQ(close(9, true), kOk);
    EXPECT_EQ(records, (Records{first, second}));
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));

    ASSERT_EQ(openRecords(10, records, Status::Old), kOk);
    std::vector<std::byte> got;
    // atEnd only looks ahead; the read after it still gets the first record.
    EXPECT_FALSE(atEnd(10));
    EXPECT_EQ(readRecord(10, got), kOk);
    EXPECT_EQ(got, first);
    EXPECT_EQ(readRecord(10, got), kOk);
    EXPECT_EQ(got, second);
    EXPECT_TRUE(atEnd(10));
    EXPECT_EQ(readRecord(10, got), kEndOfFile);
    ASSERT_EQ(rewind(10), kOk);
    EXPECT_EQ(readRecord(10, got), kOk);
    EXPECT_EQ(got, first);
    close(10);

    ASSERT_EQ(openRecords(11, records, Status::Unknown), kOk);
    // The unit starts at the beginning and a write ends the records where it writes, so this one
    // replaces both older ones.
    EXPECT_EQ(writeRecord(11, second), kOk);
    close(11);
    EXPECT_EQ(records, Records{second});
}

TEST_F(UnitIoTest, ConsoleNamesAreVirtualAndCreateNoFiles) {
    EXPECT_EQ(open(45, "CONtmp1", Status::Unknown, Form::Formatted), kOk);
    EXPECT_TRUE(isConsoleUnit(45));
    EXPECT_EQ(open(46, "CONtmp1", Status::Unknown, Form::Formatted), kAlreadyConnected);
    EXPECT_EQ(open(46, "CONtmp2", Status::Unknown, Form::Formatted), kOk);
    EXPECT_FALSE(exists("CONtmp1"));
    EXPECT_FALSE(std::filesystem::exists("CONtmp1"));
    // A console unit has no file to write to. The caller has to send the text to the front end, as
    // luwriteline does.
    EXPECT_EQ(writeLine(45, "x"), kNoFile);
    EXPECT_EQ(close(45, true), kOk);
    // A user's own file of such a name is never touched.
    ScratchDir::write("CONtmp3", "mine\n");
    EXPECT_EQ(open(47, "CONtmp3", Status::Unknown, Form::Formatted), kOk);
    // Even with deletion asked for, the file stays, because the unit was bound to the console and
    // not to it.
    EXPECT_EQ(close(47, true), kOk);
    EXPECT_EQ(ScratchDir::read("CONtmp3"), "mine\n");
    // Binary access to such a name is an ordinary file.
    EXPECT_EQ(open(48, "CON", Status::Unknown, Form::Unformatted), kOk);
    EXPECT_FALSE(isConsoleUnit(48));
    EXPECT_TRUE(std::filesystem::exists("CON"));
}

TEST_F(UnitIoTest, DevicesDiscardWhatIsWritten) {
    for (const char* device : {"NUL", "PRN", "LPT1", "COM2", "AUX"}) {
        ASSERT_EQ(open(20, device, Status::Unknown, Form::Formatted), kOk) << device;
        EXPECT_TRUE(isDeviceUnit(20));
        EXPECT_EQ(writeLine(20, "lost"), kOk);
        std::array<char, 4> record{};
        // There is nothing to read from a device, so the first read already reports the end.
        EXPECT_EQ(readLine(20, record), kEndOfFile);
        EXPECT_FALSE(std::filesystem::exists(device));
        // The unit is freed for the next device; there is no file for the deletion to remove.
        close(20, true);
    }
    EXPECT_EQ(open(20, "prn", Status::Unknown, Form::Formatted), kOk);  // only capitals
    EXPECT_FALSE(isDeviceUnit(20));
}

TEST_F(UnitIoTest, OnlyPlainFilesAreBound) {
    // A device that never ends a line, or a pipe nobody writes to, would stall the reader.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    for (const char* name : {"/dev/zero", "pipe"}) {
        EXPECT_FALSE(exists(name)) << name;
        for (Status status : {Status::Old, Status::Unknown}) {
            EXPECT_EQ(open(20, name, status, Form::Formatted), kNotAFile) << name;
            EXPECT_FALSE(isOpen(20));
        }
    }
}

TEST_F(UnitIoTest, AFileThatCannotBeWrittenServesInputOnly) {
    const std::string name = test::unwritableFile();
    // Depending on the user and the system there may be no such file, and then there is nothing to
    // test.
    if (name.empty()) GTEST_SKIP() << "no file that nobody may write";
    for (Status status : {Status::Unknown, Status::New}) {
        // Any failure will do here: New is refused for a file that exists, whether it can be
        // written or not.
        EXPECT_NE(open(20, name, status, Form::Formatted), kOk);
        EXPECT_NE(open(20, name, status, Form::Unformatted), kOk);
        EXPECT_FALSE(isOpen(20));
    }
    // Old falls back to reading alone when writing is not allowed.
    ASSERT_EQ(open(20, name, Status::Old, Form::Formatted), kOk);
    line(20);
    EXPECT_EQ(last_, kOk);
}

TEST_F(UnitIoTest, SeekEndAppendsAfterEveryByte) {
    ScratchDir::write("a.txt", std::string(126, 'x') + "\r\nlast");
    ASSERT_EQ(open(1, "a.txt", Status::Unknown, Form::Formatted), kOk);
    EXPECT_EQ(seekEnd(1), kOk);
    // The last line has no line end, so one is added before the new text; otherwise the file would
    // hold "lastnew". The CR LF before it is kept.
    EXPECT_EQ(writeLine(1, "new"), kOk);
    // The unit is still open, so the line must already have reached the file when writeLine
    // returns.
    EXPECT_EQ(ScratchDir::read("a.txt"), std::string(126, 'x') + "\r\nlast\nnew\n");
    EXPECT_EQ(seekEnd(1), kOk);
    // The file now ends in a line end, so no second one is put in and no empty line appears.
    EXPECT_EQ(writeLine(1, "more"), kOk);
    EXPECT_EQ(ScratchDir::read("a.txt"), std::string(126, 'x') + "\r\nlast\nnew\nmore\n");
}

TEST_F(UnitIoTest, ANameHoldingANulIsNoName) {
    // The system would read "log.txt" and open the file a second time, past the unit table.
    ASSERT_EQ(open(17, "log.txt", Status::Unknown, Form::Formatted), kOk);
    // The length of 9 covers the 7 characters, the NUL and the x. Without it the string would stop
    // at the NUL and be just "log.txt".
    const std::string name("log.txt\0x", 9);
    EXPECT_FALSE(exists(name));
    EXPECT_EQ(unitOf(name), std::nullopt);
    EXPECT_EQ(open(1, name, Status::Old, Form::Formatted), kBadName);
    EXPECT_EQ(open(1, name, Status::Unknown, Form::Unformatted), kBadName);
    EXPECT_FALSE(isOpen(1));
}

TEST_F(UnitIoTest, UnconnectedUnitsReportIt) {
    std::array<char, 8> record{};
    EXPECT_EQ(readLine(30, record), kNotConnected);
    EXPECT_EQ(writeLine(30, "x"), kNotConnected);
    // nameOf has no result code, so an empty name is its answer for a unit that is not open.
    EXPECT_EQ(nameOf(30), "");
}

}  // namespace
}  // namespace zyfon::unitio
