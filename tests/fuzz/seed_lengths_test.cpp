// The length every fuzz program's inputs may grow to, as fuzz/CMakeLists.txt gives it in the line
// that runs the program (-max_len), keeps every input kept for that program whole: libFuzzer reads
// a longer input as its first -max_len bytes and says nothing, so a seed (or a crash kept) would
// be fuzzed cut, and the blocks it was made for never read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/reader_targets.h"

namespace zyfon {
namespace {

// Program (command, solution, ...) -> its documented -max_len.
std::map<std::string, std::uintmax_t> documentedLengths() {
    std::ifstream in(std::filesystem::path(ZYFON_SOURCE_DIR) / "fuzz" / "CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::regex run(R"((\w+)_fuzz -max_len=(\d+))");
    std::map<std::string, std::uintmax_t> lengths;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), run); it != std::sregex_iterator();
         ++it) {
        lengths[(*it)[1].str()] = std::stoull((*it)[2].str());
    }
    return lengths;
}

TEST(SeedLengths, EveryProgramsMaxLenKeepsItsInputsWhole) {
    const std::filesystem::path fuzz = std::filesystem::path(ZYFON_SOURCE_DIR) / "fuzz";
    // The command program's seeds, then each reader's inputs.
    std::vector<std::pair<std::string, std::filesystem::path>> programs = {
        {"command", fuzz / "corpus"}};
    for (const fuzz::ReaderTarget& target : fuzz::readerTargets()) {
        programs.emplace_back(std::string(target.name), fuzz / "inputs" / target.name);
    }
    const std::map<std::string, std::uintmax_t> lengths = documentedLengths();
    for (const auto& [program, folder] : programs) {
        SCOPED_TRACE(program);
        const auto length = lengths.find(program);
        ASSERT_NE(length, lengths.end())
            << "fuzz/CMakeLists.txt runs no " << program << "_fuzz with its -max_len";
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            ++inputs;
            EXPECT_LE(entry.file_size(), length->second)
                << entry.path() << " is longer than " << program << "_fuzz's -max_len";
        }
        EXPECT_GT(inputs, 0) << folder;
    }
}

}  // namespace
}  // namespace zyfon
