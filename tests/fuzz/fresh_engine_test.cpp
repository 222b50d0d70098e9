// What a fuzz target's process leaves and takes: the engine runs on one thread, and the process's
// scratch directory is gone once the process has ended, however it ended (libFuzzer ends a process
// whose input timed out, crashed or took too much memory with _Exit, and kills the workers of
// -fork and -jobs).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/numerics/thread_pool.h"
#include "fuzz/fresh_engine.h"

namespace zyfon {
namespace {

TEST(FreshEngine, RunsTheEngineOnOneThread) {
    setParallelThreads(3);
    {
        fuzz::FreshEngine engine;
        EXPECT_EQ(parallelThreads(), 1);
        engine.run({"window -100 -100 100 100", "grid 20"});
        EXPECT_EQ(parallelThreads(), 1);
    }
    setParallelThreads(0);
}

// The environment that has this program make its scratch directory and end (ScratchEnd.Process).
constexpr const char* kScratchEnd = "ZYFON_SCRATCH_END";
constexpr const char* kScratchNote = "ZYFON_SCRATCH_NOTE";

// Whether the path is gone within a few seconds (the watcher removes it after the process ended).
bool goneSoon(const std::filesystem::path& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(ScratchDirectory, IsGoneWhenTheProcessEndsHoweverItEnds) {
    const char* ends[] = {"returns", "_Exit", "SIGKILL"};
    for (const char* end : ends) {
        SCOPED_TRACE(end);
        const std::filesystem::path note =
            std::filesystem::temp_directory_path() / ("zyfon-scratch-note-" + std::string(end));
        std::filesystem::remove(note);
        const std::string line = std::string(kScratchEnd) + "='" + end + "' " + kScratchNote +
                                 "='" + note.string() + "' '" +
                                 std::filesystem::read_symlink("/proc/self/exe").string() +
                                 "' --gtest_filter=ScratchEnd.Process > /dev/null 2>&1";
        std::system(line.c_str());
        std::string scratch;
        std::getline(std::ifstream(note), scratch);
        std::filesystem::remove(note);
        ASSERT_FALSE(scratch.empty()) << "the process noted no scratch directory";
        EXPECT_TRUE(goneSoon(scratch)) << scratch << " is left behind";
    }
}

// Run by the test above in a process of its own: the scratch directory made, with a file in it as
// an input leaves there, its path noted, and the process ended as the environment says.
TEST(ScratchEnd, Process) {
    const char* end = std::getenv(kScratchEnd);
    const char* note = std::getenv(kScratchNote);
    if (end == nullptr || note == nullptr) GTEST_SKIP() << "ends as the environment says";
    const std::filesystem::path& scratch = fuzz::scratchDirectory();
    std::ofstream(scratch / "out.sol") << "left by an input";
    std::ofstream(note) << scratch.string() << '\n' << std::flush;
    if (std::string(end) == "_Exit") std::_Exit(1);
    if (std::string(end) == "SIGKILL") std::raise(SIGKILL);
}

}  // namespace
}  // namespace zyfon
