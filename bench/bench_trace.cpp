// Particle tracing: 100 pathlines traced forward through a model of 200 wells and 500 line sinks
// (given strengths, a uniform flow) in a window of 2000 x 2000, each to the window's edge, to a
// well or to a line sink; the element lists are filled once (TRFILL), as the TRACE module does
// when its cursor menu starts. And a pathline file of 10000 pathlines of 20 points each read
// back: drawn whole (READ and START), and searched for its last pathline (SECTION). Run by hand:
//     build/bench/bench_trace
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/command/records.h"
#include "engine/command/unitio.h"
#include "engine/files/gridfile.h"
#include "engine/trace/trace_files.h"
#include "engine/trace/trace_integrator.h"
#include "engine/trace/trace_lists.h"
#include "engine/trace/trace_record.h"
#include "engine/trace/trace_recording.h"
#include "engine/trace/trace_store.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

// Wells on a 20 x 10 lattice, line sinks of length 20 on a 25 x 20 lattice between them.
void buildModel() {
    std::vector<std::string> lines{"rese",      "yes",        "aquifer", "glob",      "layer 1",
                                   "perm 10",   "thic 20",    "base 0",  "poro 0.25", "return",
                                   "reference", "-3000 0 60", "return",  "given",     "unif 1 0",
                                   "return",    "well",       "given"};
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 10; ++j) {
            lines.push_back(std::to_string(-950 + 100 * i) + " " + std::to_string(-900 + 200 * j) +
                            " 5 0.3");
        }
    }
    lines.insert(lines.end(), {"return", "line", "given"});
    for (int i = 0; i < 25; ++i) {
        for (int j = 0; j < 20; ++j) {
            const int x = -980 + 80 * i;
            const int y = -950 + 100 * j;
            lines.push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(x + 20) + " " + std::to_string(y) + " 0.01");
        }
    }
    lines.insert(lines.end(), {"return", "solve", "window -1000 -1000 1000 1000"});
    benchSession().runLines(lines);
}

void BM_TraceHundredPathlines(benchmark::State& state) {
    buildModel();
    std::int32_t error = 0;
    zyfon::TRFILL(error);
    std::int64_t steps = 0;
    for (auto _ : state) {
        for (int k = 0; k < 100; ++k) {
            zyfon::PathState p{
                -990.0f, -990.0f + 19.8f * static_cast<float>(k), 10.0f, 0.0f, 0.0f, 0.0f, 1.0f};
            zyfon::trstartpathline(p);
            steps += static_cast<std::int64_t>(p.s3d);
        }
    }
    benchmark::DoNotOptimize(steps);
    state.SetLabel("200 wells, 500 line sinks, " + std::to_string(error == 0 ? 100 : 0) +
                   " pathlines");
}
BENCHMARK(BM_TraceHundredPathlines)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr std::int32_t kBenchUnit = 60;
constexpr int kBenchPathlines = 10000;
constexpr int kBenchPoints = 20;

// Pathline k runs along y = k from x = 0 in steps of 1.
void writePathlineFile(const std::string& name) {
    using namespace zyfon;
    unitio::open(kBenchUnit, name, unitio::Status::Unknown, unitio::Form::Unformatted);
    std::int32_t error = 0;
    iobegin(kIoWrite, kBenchUnit, error);
    griosettings(kIoWrite, kBenchUnit, error);
    for (int k = 0; k < kBenchPathlines; ++k) {
        for (int i = 0; i < kBenchPoints; ++i) {
            std::int32_t pen = i == 0 ? kPathPenMove : kPathPenDraw;
            ComplexF p(static_cast<float>(i), static_cast<float>(k));
            float values[4]{10.0f, static_cast<float>(i), static_cast<float>(i), 1.0f};
            std::int32_t layer = 1;
            iotransfer4(&pen, 1, kBenchUnit, kIoWrite, error);
            iotransfer8(&p, 1, kBenchUnit, kIoWrite, error);
            iotransfer4(values, 4, kBenchUnit, kIoWrite, error);
            iotransfer4(&layer, 1, kBenchUnit, kIoWrite, error);
        }
        std::int32_t separator = kPathSeparator;
        iotransfer4(&separator, 1, kBenchUnit, kIoWrite, error);
    }
    std::int32_t end = kPathFileEnd;
    iotransfer4(&end, 1, kBenchUnit, kIoWrite, error);
    ioend(kIoWrite, kBenchUnit, error);
    unitio::close(kBenchUnit);
}

void BM_ReadPathlineFile(benchmark::State& state) {
    using namespace zyfon;
    const bool picking = state.range(0) == 1;
    benchSession();
    const std::string name = "bench_paths.pth";
    writePathlineFile(name);
    PathlineStore& store = trpathstore();
    std::int32_t count = 0;
    bool found = true;
    for (auto _ : state) {
        unitio::open(kBenchUnit, name, unitio::Status::Old, unitio::Form::Unformatted);
        PathPick pick{
            store.values, store.side,  count,      store.xs,
            store.ys,     kWorkLength, kBenchUnit, {1.0f, static_cast<float>(kBenchPathlines - 1)},
            0.01f};
        Logical hit = kFalse;
        if (picking) {
            trreadpaths(pick, hit);
            found = found && isTrue(hit);
        } else {
            trdrawpaths(pick, hit);
        }
        unitio::close(kBenchUnit);
    }
    unitio::close(kBenchUnit, true);
    state.SetLabel(std::string(picking ? "pick the last of" : "draw all") + " 10000 pathlines" +
                   (found ? "" : " (NOT FOUND)"));
}
BENCHMARK(BM_ReadPathlineFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
