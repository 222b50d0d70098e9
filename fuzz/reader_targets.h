// The fuzz targets of the engine's binary readers. Each takes one input (fresh_engine.h: a flags
// byte, then the file), writes the file, has a fresh engine read it through its command as a user
// would, and then uses what was read as a model, a grid or a pathline is used: a file that is
// refused must leave nothing behind that a later command trips over, and a file that is read
// must hold nothing a later command cannot use.
//
//   solution  READ S, or B with kBothFlag; then CHECK (heads, discharge, leakage, SUMMARY), LAYOUT,
//             SAVE S and SAVE L, after SOLVE with kSolveFlag
//   grid      READ G, then PLOT, SAVE G and READ D of the same file; with kDifferenceFlag READ D
//             alone, from the grid of fuzzModel()
//   pathline  in the model of fuzzModel(): TRACE READ and START (every pathline drawn), then
//             SECTION of the first pathline, its section plot and a pathline traced in it
//   section   in that model: TRACE SREAD (with a vertical factor with kFactorFlag) and START, the
//             section-streamline file drawn
//   density   in that model: VDENS READ, then the fits of layers 1 and 2 solved, and heads,
//             densities and fresh-water heads asked for
//
// Adding a reader: a function here and a line in readerTargets(); its fuzz program and its replay
// test follow (fuzz/CMakeLists.txt, tests/fuzz/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyfon::fuzz {

// Flags of the first input byte beside kRawFile (fresh_engine.h).
inline constexpr std::uint8_t kBothFlag = 2;        // solution: READ B instead of READ S
inline constexpr std::uint8_t kSolveFlag = 4;       // solution: SOLVE after the read
inline constexpr std::uint8_t kDifferenceFlag = 2;  // grid: READ D from the model's grid
inline constexpr std::uint8_t kFactorFlag = 2;      // section: SREAD with a vertical factor

// The model under the grid target's READ D and the tracing targets: one layer, a uniform flow,
// solved, a window of -500..500 and a grid of 11 x 11 nodes. Seeds of READ D are grid files of
// this model (fuzz/seeds/grid/difference.dat runs the same lines).
const std::vector<std::string>& fuzzModel();

int solutionInput(const std::uint8_t* data, std::size_t size);
int gridInput(const std::uint8_t* data, std::size_t size);
int pathlineInput(const std::uint8_t* data, std::size_t size);
int sectionInput(const std::uint8_t* data, std::size_t size);
int densityInput(const std::uint8_t* data, std::size_t size);

struct ReaderTarget {
    std::string_view name;  // the fuzz program is <name>_fuzz, its inputs fuzz/inputs/<name>/
    int (*run)(const std::uint8_t* data, std::size_t size);
};
std::span<const ReaderTarget> readerTargets();

}  // namespace zyfon::fuzz
