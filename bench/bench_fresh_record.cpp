// The reset of the element families' large records (wells, line sinks, area sinks, varels: about
// 13 MB of records and as much of fresh images) with freshRecordFrom: in a process that never
// wrote them, after a small model wrote a few blocks of each, and, for comparison, the comparison
// of every block of a record outside the program's loaded data (a copy of the area sinks' record
// on the heap, already in memory). Run by hand (one thread):
//     build/bench/bench_fresh_record
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/base/fresh_record.h"
#include "engine/elements/areasink/areasink_record.h"
#include "engine/elements/linesink/linesink_record.h"
#include "engine/elements/varel/varel_record.h"
#include "engine/elements/well/well_record.h"

namespace {

void resetFamilyRecords() {
    zyfon::freshRecordFrom(zyfon::QvWl);
    zyfon::freshRecordFrom(zyfon::QvLs);
    zyfon::freshRecordFrom(zyfon::QvAr);
    zyfon::freshRecordFrom(zyfon::QvQv);
}

// Nothing of the records written: every block is left alone, whatever the iteration.
void BM_ResetUntouchedFamilyRecords(benchmark::State& state) {
    for (auto _ : state) resetFamilyRecords();
}
BENCHMARK(BM_ResetUntouchedFamilyRecords)->Unit(benchmark::kMicrosecond);

// A few values written in each record, as a small model does: those blocks are compared and put
// back.
void BM_ResetFamilyRecordsAfterASmallModel(benchmark::State& state) {
    for (auto _ : state) {
        zyfon::QvWl.nwl = 3;
        zyfon::QvWl.qw[3] = 100.0f;
        zyfon::QvLs.nls = 2;
        zyfon::QvAr.nar = 1;
        zyfon::QvQv.nunknown = 1;
        resetFamilyRecords();
    }
}
BENCHMARK(BM_ResetFamilyRecordsAfterASmallModel)->Unit(benchmark::kMicrosecond);

// Every block compared: a record outside the program's data, its pages and the fresh image's in
// memory.
void BM_CompareEveryBlockOfTheAreaSinks(benchmark::State& state) {
    const auto copy = std::make_unique<zyfon::QvArRecord>();
    for (auto _ : state) {
        copy->nar = 1;
        zyfon::freshRecordFrom(*copy);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof *copy));
}
BENCHMARK(BM_CompareEveryBlockOfTheAreaSinks)->Unit(benchmark::kMicrosecond);

}  // namespace
