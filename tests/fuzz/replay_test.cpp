// Every input kept for the binary readers' fuzz targets (fuzz/inputs/<reader>/: the seeds, which
// hold every block of their files, and every input that once crashed a reader) is read again
// through its target, as the fuzzer read it; in the sanitizer build under ASan and UBSan. A
// reader that crashes ends the test program, after the name of the input on standard error. At the
// end of each run no temporary of a file written is left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fresh_engine.h"
#include "fuzz/reader_targets.h"

namespace zyfon {
namespace {

std::vector<std::filesystem::path> inputsOf(std::string_view reader) {
    std::vector<std::filesystem::path> inputs;
    const std::filesystem::path folder =
        std::filesystem::path(ZYFON_SOURCE_DIR) / "fuzz" / "inputs" / reader;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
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
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, ReaderInputs, ::testing::ValuesIn(readerNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace zyfon
