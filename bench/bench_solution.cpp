// Time to save and to read a solution file of a large model: 1500 wells and 1500 line sinks of
// given discharge, 100 superblock boxes (10 x 10, laid out, their series as they stand) and 2000
// polygons of 4 nodes in the polygon store, one layer. SAVE is the whole solution file written
// through the record layer to a file on disk; READ reads it back into the model. Run by hand:
//     build/bench/bench_solution
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/command/workspace.h"
#include "engine/files/solution.h"
#include "engine/model/polygon_store.h"
#include "engine/model/superblock.h"

namespace {

// Every transfer opens this unit and closes it again, so the number is free for the next pass.
constexpr std::int32_t kBenchUnit = 63;

// Both benchmarks call this, but only the first call in the process builds; a second build would
// add the same elements again, as the command lines hold no reset. The flag is set before the
// work, so a build that throws is not tried again.
void buildLargeModel() {
    static bool built = false;
    if (built) return;
    built = true;
    zyfon::batch::SessionOptions options;
    options.keepTranscript = false;
    options.keepDrawLog = false;
    // Static, so that the session outlives this call and still exists while the benchmarks run.
    static zyfon::batch::HeadlessSession session(options);
    std::vector<std::string> lines{"aquifer", "perm 10",     "thic 20", "base 0",    "return",
                                   "given",   "unif 0.2 30", "return",  "reference", "9000 0 60",
                                   "return",  "well",        "give"};
    // Wells run diagonally from (-3000, -1000) to (2996, 499), so no two coincide.
    for (int i = 0; i < 1500; ++i) {
        lines.push_back(std::to_string(-3000 + 4 * i) + " " + std::to_string(-1000 + i) + " 10");
    }
    lines.insert(lines.end(), {"return", "line", "give"});
    // Each line sink spans 3 in x and the next starts 4 further on, which leaves a gap of 1; the
    // last runs from 2996 to 2999.
    for (int i = 0; i < 1500; ++i) {
        const int x = -3000 + 4 * i;
        lines.push_back(std::to_string(x) + " 2000 " + std::to_string(x + 3) + " 2010 0.01");
    }
    // The corners given here enclose all wells and line sinks: their x lies between -3000 and
    // 2999, their y between -1000 and 2010.
    lines.insert(lines.end(),
                 {"return", "superblock", "bwin -3000 -3000 3000 3000", "xbox 10", "return"});
    session.runLines(lines);
    // Squares of side 5 at a pitch of 10, so neighbours never touch; the last spans x from 19990
    // to 19995.
    for (int k = 0; k < 2000; ++k) {
        const double x = 10.0 * k;
        const std::array<zyfon::Complex, 4> nodes{
            zyfon::Complex(x, 0.0), zyfon::Complex(x + 5.0, 0.0), zyfon::Complex(x + 5.0, 5.0),
            zyfon::Complex(x, 5.0)};
        const std::string key = "P" + std::to_string(k);
        // The store takes a key as one integer per character: "P1999" becomes five codes.
        const std::vector<std::int32_t> codes(key.begin(), key.end());
        zyfon::bnputpolygon(nodes, 4, codes, static_cast<int>(codes.size()));
    }
}

// The mode sets both the direction of the transfer and how the file is opened: a read needs an
// existing file, a write does not. The unit is closed before the error code is returned, also when
// that code is not 0, the value callers take as success.
std::int32_t transferFile(const std::string& name, std::int32_t mode) {
    zyfon::unitio::open(
        kBenchUnit, name,
        mode == zyfon::kIoWrite ? zyfon::unitio::Status::Unknown : zyfon::unitio::Status::Old,
        zyfon::unitio::Form::Unformatted);
    std::int32_t error = 0;
    zyfon::iosolutionfile(zyfon::mnworkspace().grid, zyfon::kGridSide, mode, kBenchUnit, error,
                          false);
    zyfon::unitio::close(kBenchUnit);
    return error;
}

const std::string& fileName() {
    static const std::string name =
        (std::filesystem::temp_directory_path() / "zyfon-bench-solution.sol").string();
    return name;
}

void BM_SaveSolution(benchmark::State& state) {
    buildLargeModel();
    // Opening and closing the file are part of the time measured.
    for (auto _ : state) {
        if (transferFile(fileName(), zyfon::kIoWrite) != 0) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(fileName()));
    state.counters["boxes"] = zyfon::sbnboxes();
    state.counters["polygons"] = zyfon::bnnpolygons();
}
BENCHMARK(BM_SaveSolution)->Unit(benchmark::kMillisecond);

void BM_ReadSolution(benchmark::State& state) {
    buildLargeModel();
    // Written before the timed loop, so that this benchmark can run without the save benchmark and
    // reads a file of the current model.
    transferFile(fileName(), zyfon::kIoWrite);
    for (auto _ : state) {
        if (transferFile(fileName(), zyfon::kIoRead) != 0) state.SkipWithError("read failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(fileName()));
}
BENCHMARK(BM_ReadSolution)->Unit(benchmark::kMillisecond);

}  // namespace
