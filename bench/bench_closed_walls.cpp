// Closed walls: the share of a solve that its checks take (the enclosures the walls close, the
// check that each is balanced and the advice on walls that meet), for walls that cross into many
// rooms, beside walls apart, closed strings and nested rings. Impermeable strings of straight CU
// segments, DOF 2, in uniform flow with the reference far off; nothing is given inside a wall, so
// every model solves. Arguments: the layout (0 crossing: 100 walls along x and 100 along y, 9801
// rooms; 1 apart: 200 walls along x that meet nothing; 2 closed: 50 closed squares side by side; 3
// nested: 30 closed squares one inside the next).
//
// `wallsSolve` times the whole SOLVE, `wallsChecks` the checks alone as a solve runs them (the
// advice before it and the check of its first solution). The model is entered again before each
// iteration, untimed, shifted by 1 m every other time, so that every solve finds the enclosures
// of walls it has not seen. Run by hand on one thread:
//     ZYFON_THREADS=1 build/bench/bench_closed_walls
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "batch/session.h"
#include "engine/solver/enclosure_check.h"

namespace {

zyfon::batch::HeadlessSession& benchSession() {
    static zyfon::batch::HeadlessSession session(
        {.helpDirectory = {}, .keepTranscript = false, .keepDrawLog = false});
    return session;
}

struct Piece {
    double x1, y1, x2, y2;
};

std::string number(double x) {
    return std::to_string(x);
}

// The walls of the layout, each a list of straight pieces end to end (closed when the last ends
// where the first starts).
std::vector<std::vector<Piece>> layoutWalls(int layout) {
    std::vector<std::vector<Piece>> walls;
    const auto square = [&](double cx, double cy, double h) {
        walls.push_back({{cx - h, cy - h, cx + h, cy - h},
                         {cx + h, cy - h, cx + h, cy + h},
                         {cx + h, cy + h, cx - h, cy + h},
                         {cx - h, cy + h, cx - h, cy - h}});
    };
    switch (layout) {
        case 0:
            for (int k = 0; k < 100; ++k)
                walls.push_back({{-1000, -990.0 + 20 * k, 1000, -990.0 + 20 * k}});
            for (int k = 0; k < 100; ++k)
                walls.push_back({{-990.0 + 20 * k, -1000, -990.0 + 20 * k, 1000}});
            break;
        case 1:
            for (int k = 0; k < 200; ++k)
                walls.push_back({{-1000, -1990.0 + 20 * k, 1000, -1990.0 + 20 * k}});
            break;
        case 2:
            for (int k = 0; k < 50; ++k)
                square(-900.0 + 200 * (k % 10), -400.0 + 200 * (k / 10), 50);
            break;
        default:
            for (int k = 1; k <= 30; ++k) square(0, 0, 20.0 * k);
            break;
    }
    return walls;
}

// The model's command lines, every point shifted by `shift` along x.
std::vector<std::string> modelLines(int layout, double shift) {
    std::vector<std::string> lines{"rese",       "yes",        "aquifer",   "perm 10",   "thic 20",
                                   "base -1000", "return",     "reference", "-5000 0 0", "return",
                                   "given",      "unif 0.1 0", "return",    "string"};
    const std::vector<std::vector<Piece>> walls = layoutWalls(layout);
    const auto point = [&](double x, double y) { return number(x + shift) + " " + number(y); };
    for (std::size_t w = 0; w < walls.size(); ++w) {
        const std::vector<Piece>& pieces = walls[w];
        const bool closed = pieces.size() > 1;
        lines.push_back(closed ? "closed" : "open");
        lines.push_back("input W" + std::to_string(w + 1));
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            lines.push_back("cu");
            if (k == 0) lines.push_back(point(p.x1, p.y1));
            lines.push_back(point(0.5 * (p.x1 + p.x2), 0.5 * (p.y1 + p.y2)));
            lines.push_back(point(p.x2, p.y2));
        }
        lines.push_back("return");
    }
    lines.insert(lines.end(), {"open", "return"});
    for (std::size_t w = 0; w < walls.size(); ++w) {
        const Piece& p = walls[w].front();
        lines.insert(lines.end(),
                     {"sd", "dof 2", "string W" + std::to_string(w + 1), "impermeable", "boundary",
                      point(0.5 * (p.x1 + p.x2), 0.5 * (p.y1 + p.y2)) + " 0", "return", "return"});
    }
    return lines;
}

template <class Timed>
void withFreshWalls(benchmark::State& state, Timed timed) {
    const auto layout = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchSession().runLines(modelLines(layout, (round++ % 2) * 1.0));
        state.ResumeTiming();
        timed();
    }
}

void wallsSolve(benchmark::State& state) {
    withFreshWalls(state, [] { benchSession().runLines({"solve"}); });
}

void wallsChecks(benchmark::State& state) {
    withFreshWalls(state, [] {
        zyfon::soadvisewalls();
        benchmark::DoNotOptimize(zyfon::socheckenclosures());
    });
}

BENCHMARK(wallsSolve)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(wallsChecks)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
