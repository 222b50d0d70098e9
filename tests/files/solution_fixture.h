// Shared set-up of the solution-file tests: one block or frame transferred alone through the
// record layer, and the file's payload read and patched by offset (the payload starts after the
// first record's 4-byte length).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command/format.h"
#include "engine/command/linegate.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "output/output_fixture.h"

namespace zyfon::test {

class SolutionFileTest : public OutputTest {
  protected:
    static constexpr std::int32_t kBlockUnit = 62;
    static constexpr std::size_t kRecordEnd = 25604;  // the first record's payload ends here

    // A block or frame (mode, unit, error) alone in the file, written (41) or read (73); the
    // transfer's error.
    template <typename Block>
    static std::int32_t transfer(const std::string& name, std::int32_t mode, Block block) {
        unitio::open(kBlockUnit, name,
                     mode == kIoWrite ? unitio::Status::Unknown : unitio::Status::Old,
                     unitio::Form::Unformatted);
        std::int32_t error = 0;
        iobegin(mode, kBlockUnit, error);
        if (error == 0) block(mode, kBlockUnit, error);
        ioend(mode, kBlockUnit, error);
        unitio::close(kBlockUnit);
        return error;
    }
    // A layout block of the layer, written alone.
    static std::int32_t writeLayout(const std::string& name, int layer,
                                    void (*block)(int, int, int&, int)) {
        return transfer(name, kIoWrite,
                        [&](std::int32_t mode, std::int32_t unit, std::int32_t& error) {
                            block(mode, unit, error, layer);
                        });
    }
    template <typename T>
    static T valueAt(const std::string& bytes, std::size_t offset) {
        T value{};
        std::memcpy(&value, bytes.data() + 4 + offset, sizeof(T));
        return value;
    }
    // A copy of the file with the 4-byte word at the payload offset replaced.
    static void patchTo(const std::string& from, const std::string& to, std::size_t offset,
                        std::int32_t word) {
        std::string bytes = readFile(from);
        std::memcpy(bytes.data() + 4 + offset, &word, 4);
        writeFile(to, bytes);
    }
    // The count at the payload offset of the good file set to maximum + 1, -1 and 2^31 - 1: each
    // read gives error -2 and the two lines that name the count and its maximum.
    template <typename Block>
    static void expectCountRefused(const std::string& good, std::size_t offset,
                                   const std::string& name, std::int32_t maximum, Block block) {
        for (std::int32_t count : {maximum + 1, -1, INT_MAX}) {
            patchTo(good, "refused.sol", offset, count);
            clear();
            EXPECT_EQ(transfer("refused.sol", kIoRead, block), -2) << name << " " << count;
            const std::string shown = count == INT_MAX ? "*****" : format::integer(count, 5);
            EXPECT_THAT(errorLines(),
                        ::testing::ElementsAre(
                            "+++NUMBER OF " + name + " READ FROM RESTART FILE IS " + shown,
                            "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, 5) +
                                "); I/O ABORTED+++"));
        }
    }
    // A number that picks an entry (1..maximum), put into the model by set(value) after model()
    // and before the block is written.
    struct IndexCase {
        std::string name;
        std::int32_t maximum;
        std::function<void(std::int32_t)> set;
    };
    // Each number at maximum + 1, 0 and 2^31 - 1: each read gives error -2 and the two lines that
    // name the number and its maximum; the good file written from model() reads afterwards.
    template <typename Model, typename Block>
    static void expectIndicesRefused(const std::vector<IndexCase>& cases, Model model,
                                     Block block) {
        for (const IndexCase& c : cases) {
            for (std::int32_t value : {c.maximum + 1, 0, INT_MAX}) {
                model();
                ASSERT_EQ(transfer("index-good.sol", kIoWrite, block), 0) << c.name;
                c.set(value);
                ASSERT_EQ(transfer("index-bad.sol", kIoWrite, block), 0) << c.name << " " << value;
                clear();
                EXPECT_EQ(transfer("index-bad.sol", kIoRead, block), -2) << c.name << " " << value;
                // A long name breaks the first line between words; no word, and no number, is
                // lost past the line's end.
                const std::vector<std::string> lines = errorLines();
                EXPECT_EQ(
                    words(lines),
                    words({"+++NUMBER OF " + c.name + " READ FROM RESTART FILE IS " +
                           format::integer(value, 5) + " AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" +
                           format::integer(c.maximum, 5) + "); I/O ABORTED+++"}))
                    << c.name << " " << value;
                for (const std::string& line : lines) {
                    EXPECT_LE(line.size(), static_cast<std::size_t>(kWrittenColumns)) << line;
                }
                EXPECT_EQ(transfer("index-good.sol", kIoRead, block), 0) << c.name << " " << value;
            }
        }
    }
    // The words of the lines, one blank between each two.
    static std::string words(const std::vector<std::string>& lines) {
        std::string joined;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            for (std::string word; in >> word;) joined += (joined.empty() ? "" : " ") + word;
        }
        return joined;
    }
    // Only zero fill follows the payload offset in the file's first record.
    static bool zeroFrom(const std::string& bytes, std::size_t offset) {
        return bytes.size() > kRecordEnd &&
               std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(4 + offset),
                           bytes.begin() + static_cast<std::ptrdiff_t>(kRecordEnd),
                           [](char c) { return c == '\0'; });
    }
};

}  // namespace zyfon::test
