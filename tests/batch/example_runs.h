// The tree's example command files (examples/*.dat), run as a modeller runs them, and the check
// of every change that brings new messages: no example prints any of them.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zyfon::test {

inline std::filesystem::path examplesDirectory() {
    return std::filesystem::path(ZYFON_SOURCE_DIR) / "examples";
}

// One run per example, in name order: the example's file, after demo.dat for results.dat, which
// reads what the demo leaves.
inline std::vector<std::vector<std::filesystem::path>> exampleRuns() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(examplesDirectory())) {
        if (entry.path().extension() == ".dat") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::vector<std::filesystem::path>> runs;
    for (const std::filesystem::path& file : files) {
        if (file.filename() == "results.dat") {
            runs.push_back({examplesDirectory() / "demo.dat", file});
        } else {
            runs.push_back({file});
        }
    }
    return runs;
}

// The output of every example run, as run(files) gives it, holds none of the messages.
template <class Run>
void expectExamplesPrintNone(const std::vector<std::string>& messages, Run run) {
    const std::vector<std::vector<std::filesystem::path>> runs = exampleRuns();
    ASSERT_GE(runs.size(), 4u);
    for (const std::vector<std::filesystem::path>& files : runs) {
        const std::string text = run(files);
        EXPECT_FALSE(text.empty()) << files.back() << " printed nothing";
        for (const std::string& message : messages) {
            EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr(message))) << files.back();
        }
    }
}

}  // namespace zyfon::test
