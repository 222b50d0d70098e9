// Shared set-up of the plot, grid and grid-file tests: the engine with the headless front end, the
// plot and grid state back at its program start before every test, and an empty working directory
// for the files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "batch/headless.h"
#include "batch/session.h"
#include "engine/command/records.h"
#include "engine/command/workspace.h"
#include "engine/commands/model_modules.h"
#include "engine/draw/display.h"
#include "engine/draw/drawset.h"
#include "engine/draw/fiplot.h"
#include "engine/draw/grid.h"
#include "engine/draw/pens.h"
#include "engine/model/dispatchers.h"
#include "engine/output/contour.h"
#include "engine/output/map.h"
#include "model/engine_session.h"

namespace zyfon::test {

// The engine's grid storage (the grid view of the work storage).
inline std::span<float> gridStorage() {
    return mnworkspace().grid;
}

// The front end's calls of one name, in order.
inline std::vector<batch::FrontEndCall> drawCalls(std::string_view name) {
    return batch::headless().drawLog().calls(name);
}
inline std::vector<batch::FrontEndCall> events(std::string_view name) {
    std::vector<batch::FrontEndCall> found;
    for (const auto& call : batch::headless().events()) {
        if (call.name == name) found.push_back(call);
    }
    return found;
}

// Files may grow to the given size while it lives: longer writes fail as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
};

class OutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session();
        batch::headless().setFatalStopThrows(true);
        previous_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zyfon-output-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        std::filesystem::current_path(dir_);
        startState();
        clear();
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        // Tests that enter elements or polygons through commands leave them in the model; the
        // next test's layout and drawing would show them.
        mnresetall();
        startState();
    }

    static void startState() {
        grstartstate();
        dwstartstate();
        dsstartstate();
        dwpagestartstate();
        fiplotstartstate();
        grcontourstartstate();
        mapstartstate();
        iostartstate();
    }

    // The engine with the headless front end; its set-up runs once per process, and the
    // program's other fixtures share it (tests/model/engine_session.h).
    static batch::HeadlessSession& session() { return engineSession(); }
    // Lines typed at the main menu; the return path then walks the engine back to it. (The
    // console would otherwise re-enter the menu of the previous run first.)
    static batch::RunResult run(std::vector<std::string> lines) {
        batch::headless().setEntryPath("");
        return session().runLines(std::move(lines));
    }
    // Layer 1 made one that values may be computed in, as a grid's computation asks: its
    // properties checked by AQUIFER's RETURN, and its reference point.
    static void readyLayerOne() {
        run({"aquifer", "return", "reference", "0 0 10", "return"});
        clear();
    }
    // Everything the front end's console showed since the last clear.
    static std::string text() { return batch::headless().transcriptText(); }
    static std::vector<std::string> errorLines() {
        std::vector<std::string> lines;
        for (const auto& line : batch::headless().transcript()) {
            if (line.channel == batch::Channel::Error) lines.push_back(line.text);
        }
        return lines;
    }
    static void clear() {
        batch::headless().clearTranscript();
        batch::headless().drawLog().clear();
    }

    static std::span<float> storage() { return gridStorage(); }

    static std::string readFile(const std::filesystem::path& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::filesystem::path& name, const std::string& content) {
        std::ofstream out(name, std::ios::binary);
        out << content;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

}  // namespace zyfon::test
