// The cost of the influence kernels per element and point, as a grid pays it: the per-layer sum of
// each family over many elements of given strength (wells, line sinks, ponds of the given flow) at
// a set of points spread over the model, divided by the number of elements and points. Beside
// them the floor the kernels are measured against: two std::log calls on std::complex<float>. Run
// by hand (one thread; the kernels themselves are serial):
//     build/bench/bench_kernels
// Beside it the kernels' own logarithm (zlogs, the same bits), one at a time and a chunk at a time.
// The counter per_element_point is the figure to read (seconds per element and point, "31n" is
// 31 ns).
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/base/types.h"
#include "engine/elements/given/given_influence.h"
#include "engine/elements/linesink/linesink_influence.h"
#include "engine/elements/well/well_influence.h"
#include "engine/numerics/complex_log.h"

namespace {

using zyfon::ComplexF;

constexpr int kElements = 200;  // wells and line sinks of the model
constexpr int kPonds = 20;      // the most ponds the given flow holds

// The model: kElements given wells and line sinks on lattices, kPonds ponds.
void buildModel() {
    static bool built = false;
    if (built) return;
    built = true;
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    std::vector<std::string> lines{"aquifer", "perm 10", "thic 20", "base 0",
                                   "return",  "given",   "pond"};
    for (int p = 0; p < kPonds; ++p) {
        lines.push_back(std::to_string(-950 + 100 * p) + " " + std::to_string(-37 * (p % 7)) +
                        " 30 0.001");
    }
    lines.insert(lines.end(), {"return", "well", "give"});
    for (int k = 0; k < kElements; ++k) {
        lines.push_back(std::to_string(-975 + 137 * (k % 15)) + " " +
                        std::to_string(-975 + 131 * (k / 15)) + " 40");
    }
    lines.insert(lines.end(), {"return", "line", "give"});
    for (int k = 0; k < kElements; ++k) {
        const int x = -1000 + 130 * (k % 15);
        const int y = -990 + 140 * (k / 15);
        lines.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 90) +
                        " " + std::to_string(y + 35) + " 0.05");
    }
    lines.insert(lines.end(), {"return"});
    session.runLines(lines);
}

// Points spread over the model, off the elements.
std::vector<ComplexF> points() {
    std::vector<ComplexF> z;
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            z.emplace_back(-1013.3f + 131.7f * static_cast<float>(i),
                           -1007.9f + 127.3f * static_cast<float>(j));
        }
    }
    return z;
}

// The counter per_element_point of a case that evaluates `elements` elements at `points` points
// per iteration.
void perElementPoint(benchmark::State& state, int elements, std::size_t points) {
    const double evaluations = static_cast<double>(elements) * static_cast<double>(points);
    state.counters["per_element_point"] = benchmark::Counter(
        evaluations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Sum>
void perElement(benchmark::State& state, int elements, Sum sum) {
    buildModel();
    const std::vector<ComplexF> z = points();
    for (auto _ : state) {
        ComplexF total;
        for (const ComplexF& p : z) total += sum(p);
        benchmark::DoNotOptimize(total);
    }
    perElementPoint(state, elements, z.size());
}

void BM_WellPotential(benchmark::State& state) {
    perElement(state, kElements, [](ComplexF z) { return zyfon::wlpotentiallayer(1, z); });
}

void BM_LineSinkPotential(benchmark::State& state) {
    perElement(state, kElements, [](ComplexF z) { return zyfon::lspotentiallayer(1, z); });
}

void BM_LineSinkDischarge(benchmark::State& state) {
    perElement(state, kElements, [](ComplexF z) { return zyfon::lsdischargelayer(1, z); });
}

void BM_WellDischarge(benchmark::State& state) {
    perElement(state, kElements, [](ComplexF z) { return zyfon::wldischargelayer(1, z); });
}

void BM_PondPotential(benchmark::State& state) {
    perElement(state, kPonds, [](ComplexF z) { return zyfon::gvponds(1, z); });
}

void BM_PondDischarge(benchmark::State& state) {
    perElement(state, kPonds, [](ComplexF z) { return zyfon::gvpondsdischarge(1, z); });
}

// Two complex logarithms by log per element and point.
template <typename Log>
void twoLogs(benchmark::State& state, Log log) {
    const std::vector<ComplexF> z = points();
    for (auto _ : state) {
        ComplexF total;
        for (int k = 0; k < kElements; ++k) {
            const ComplexF shift(0.37f * static_cast<float>(k), 1.0f);
            for (const ComplexF& p : z) total += log(p + shift) - log(p - shift);
        }
        benchmark::DoNotOptimize(total);
    }
    perElementPoint(state, kElements, z.size());
}

// The floor: two complex logarithms in single precision per element and point.
void BM_TwoFloatLogs(benchmark::State& state) {
    twoLogs(state, [](ComplexF z) { return std::log(z); });
}

// The same two logarithms by the kernels' own zlogs (the library's bits, in plain arithmetic).
void BM_TwoKernelLogs(benchmark::State& state) {
    twoLogs(state, [](ComplexF z) { return zyfon::zlogs(z); });
}

// The same two logarithms as the kernels' sums take them, a chunk at a time (zlogschunk: four
// operands at once in vector lanes), per element and point.
void BM_TwoKernelLogsChunked(benchmark::State& state) {
    const std::vector<ComplexF> z = points();
    std::vector<float> x(2 * z.size());
    std::vector<float> y(x.size());
    std::vector<float> re(x.size());
    std::vector<float> im(x.size());
    for (auto _ : state) {
        ComplexF total;
        for (int k = 0; k < kElements; ++k) {
            const ComplexF shift(0.37f * static_cast<float>(k), 1.0f);
            for (std::size_t i = 0; i < z.size(); ++i) {
                x[2 * i] = z[i].real() + shift.real();
                y[2 * i] = z[i].imag() + shift.imag();
                x[2 * i + 1] = z[i].real() - shift.real();
                y[2 * i + 1] = z[i].imag() - shift.imag();
            }
            zyfon::zlogschunk(x.data(), y.data(), re.data(), im.data(), static_cast<int>(x.size()));
            for (std::size_t i = 0; i < z.size(); ++i) {
                total += ComplexF(re[2 * i] - re[2 * i + 1], im[2 * i] - im[2 * i + 1]);
            }
        }
        benchmark::DoNotOptimize(total);
    }
    perElementPoint(state, kElements, z.size());
}

// What a real part alone would cost: the logarithm of the modulus (hypotf, then logf), twice per
// element and point, beside the two complex logarithms above.
void BM_TwoFloatLogsOfTheModulus(benchmark::State& state) {
    const std::vector<ComplexF> z = points();
    for (auto _ : state) {
        float total = 0.0f;
        for (int k = 0; k < kElements; ++k) {
            const ComplexF shift(0.37f * static_cast<float>(k), 1.0f);
            for (const ComplexF& p : z) {
                const ComplexF a = p + shift;
                const ComplexF b = p - shift;
                total += std::log(std::hypot(a.real(), a.imag())) -
                         std::log(std::hypot(b.real(), b.imag()));
            }
        }
        benchmark::DoNotOptimize(total);
    }
    perElementPoint(state, kElements, z.size());
}

BENCHMARK(BM_TwoFloatLogs);
BENCHMARK(BM_TwoKernelLogs);
BENCHMARK(BM_TwoKernelLogsChunked);
BENCHMARK(BM_TwoFloatLogsOfTheModulus);
BENCHMARK(BM_WellPotential);
BENCHMARK(BM_WellDischarge);
BENCHMARK(BM_LineSinkPotential);
BENCHMARK(BM_LineSinkDischarge);
BENCHMARK(BM_PondPotential);
BENCHMARK(BM_PondDischarge);

}  // namespace
