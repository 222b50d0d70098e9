// The tree's example command files (examples/*.dat), run as a modeller runs them.
#pragma once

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

}  // namespace zyfon::test
