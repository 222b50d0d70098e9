// Every input kept for the binary readers' fuzz targets (fuzz/inputs/<reader>/: the seeds, which
// hold every block of their files, and every input kept from a crash of a reader) is read again
// through its target, as the fuzzer read it; in the sanitizer build under ASan and UBSan. A
// reader that crashes ends the test program, after the name of the input on standard error. At the
// end of each run no temporary of a file written is left behind, and the files the input made are
// those it makes alone, in a process of its own: what a target's engine keeps from the inputs
// before (whose reset between inputs is the model's RESET) changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fresh_engine.h"
#include "fuzz/reader_targets.h"

namespace zyfon {
namespace {

// In the reverse order of their names: the seeds ("seed-"), which hold whole models, come before
// the inputs kept from crashes ("crash-"), so that these meet an engine that has held models.
std::vector<std::filesystem::path> inputsOf(std::string_view reader) {
    std::vector<std::filesystem::path> inputs;
    const std::filesystem::path folder =
        std::filesystem::path(ZYFON_SOURCE_DIR) / "fuzz" / "inputs" / reader;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.rbegin(), inputs.rend());
    return inputs;
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> readerNames() {
    std::vector<std::string> names;
    for (const fuzz::ReaderTarget& target : fuzz::readerTargets()) names.emplace_back(target.name);
    return names;
}

const fuzz::ReaderTarget& readerNamed(const std::string& name) {
    const auto targets = fuzz::readerTargets();
    return *std::find_if(targets.begin(), targets.end(),
                         [&](const fuzz::ReaderTarget& t) { return t.name == name; });
}

// The files in a directory and below it, by their path in it, with their bytes.
std::map<std::string, std::vector<std::uint8_t>> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] = bytesOf(entry.path());
        }
    }
    return files;
}

// The environment that has this program replay one input alone (ReplayOne.Input).
constexpr const char* kReplayReader = "ZYFON_REPLAY_READER";
constexpr const char* kReplayInput = "ZYFON_REPLAY_INPUT";
constexpr const char* kReplayCopy = "ZYFON_REPLAY_COPY";

// The files the input makes when it is the first this program reads, in a process of its own.
std::map<std::string, std::vector<std::uint8_t>> filesAlone(const std::string& reader,
                                                            const std::filesystem::path& input) {
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("zyfon-replay-alone-" + input.filename().string());
    std::filesystem::remove_all(copy);
    const std::string line = std::string(kReplayReader) + "='" + reader + "' " + kReplayInput +
                             "='" + input.string() + "' " + kReplayCopy + "='" + copy.string() +
                             "' '" + std::filesystem::read_symlink("/proc/self/exe").string() +
                             "' --gtest_filter=ReplayOne.Input > /dev/null 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << input;
    std::map<std::string, std::vector<std::uint8_t>> files;
    if (std::filesystem::exists(copy)) files = filesIn(copy);
    std::filesystem::remove_all(copy);
    return files;
}

class ReaderInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(ReaderInputs, AreReadAgain) {
    const fuzz::ReaderTarget& target = readerNamed(GetParam());
    const std::vector<std::filesystem::path> inputs = inputsOf(target.name);
    ASSERT_FALSE(inputs.empty()) << "the seeds of " << target.name;
    for (const std::filesystem::path& input : inputs) {
        std::cerr << "reading " << input.filename().string() << std::endl;
        const std::vector<std::uint8_t> bytes = bytesOf(input);
        EXPECT_EQ(target.run(bytes.data(), bytes.size()), 0) << input;
        // Every file written by way of a temporary took its name or was dropped.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(fuzz::scratchDirectory())) {
            EXPECT_EQ(entry.path().filename().string().find(".zyf~"), std::string::npos)
                << input << " left " << entry.path();
        }
        const auto made = filesIn(fuzz::scratchDirectory());
        EXPECT_FALSE(made.empty()) << input;
        EXPECT_TRUE(made == filesAlone(std::string(target.name), input))
            << input << " replayed alone";
    }
}

// Run by the test above in a process of its own: the input named in the environment, replayed as
// the first of the program, and the files it made copied where the environment says.
TEST(ReplayOne, Input) {
    const char* reader = std::getenv(kReplayReader);
    const char* input = std::getenv(kReplayInput);
    const char* copy = std::getenv(kReplayCopy);
    if (reader == nullptr || input == nullptr || copy == nullptr) {
        GTEST_SKIP() << "replays the input the environment names";
    }
    const std::vector<std::uint8_t> bytes = bytesOf(input);
    ASSERT_EQ(readerNamed(reader).run(bytes.data(), bytes.size()), 0);
    std::filesystem::copy(fuzz::scratchDirectory(), copy, std::filesystem::copy_options::recursive);
}

INSTANTIATE_TEST_SUITE_P(Fuzz, ReaderInputs, ::testing::ValuesIn(readerNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace zyfon
