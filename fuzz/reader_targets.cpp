/*
 * Takes one fuzz input through one binary reader: the input becomes a file, an engine started
 * fresh for it reads that file through command lines, and further commands then use what was read.
 * Each target builds its FreshEngine before it calls prepare(), because that object makes the
 * emptied scratch directory current and the file must land there. An empty input ends the target
 * before any command runs. Targets that need a solved model put the lines of fuzzModel() in front
 * of their own. The fuzz program finds its target by name in readerTargets().
 */
#include "fuzz/reader_targets.h"

#include <array>
#include <optional>

#include "fuzz/fresh_engine.h"

namespace zyfon::fuzz {

namespace {

// Lines joined: the first list, then the others.
std::vector<std::string> joined(std::vector<std::string> lines,
                                std::initializer_list<std::vector<std::string>> more) {
    for (const auto& part : more) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// The input's file written under the name, for a fresh engine; nothing for an empty input.
std::optional<ReaderInput> prepare(const std::uint8_t* data, std::size_t size,
                                   const std::string& name) {
    std::optional<ReaderInput> input = readerInput(data, size);
    if (input) writeInputFile(name, *input);
    return input;
}

}  // namespace

const std::vector<std::string>& fuzzModel() {
    // Each "return" leaves the menu opened by "aquifer", "reference" or "given", so that the
    // solve, window and grid lines, and whatever a target appends, start from the main menu.
    static const std::vector<std::string> lines = {"aquifer",     "perm 10",
                                                   "thic 20",     "base 0",
                                                   "poro 0.3",    "return",
                                                   "reference",   "-1000 0 30",
                                                   "return",      "given",
                                                   "unif 0.5 30", "return",
                                                   "solve",       "window -500 -500 500 500",
                                                   "grid 10"};
    return lines;
}

int solutionInput(const std::uint8_t* data, std::size_t size) {
    FreshEngine engine;
    const std::optional<ReaderInput> input = prepare(data, size, "in.sol");
    if (!input) return 0;
    // The flag bits combine: a first byte of 6 (2 + 4) reads with "b" and solves afterwards, and 7
    // does the same with the rest taken as raw file bytes.
    const bool both = (input->flags & kBothFlag) != 0;
    engine.run({"read", both ? "b" : "s", "in.sol"});
    if ((input->flags & kSolveFlag) != 0) engine.run({"solve"});
    engine.run({"check", "head 0 0", "head 350 350", "discharge 100 -450", "leakage 10 10",
                "summary", "return", "layout", "save", "s", "out.sol", "save", "l", "out.lay"});
    return 0;
}

int gridInput(const std::uint8_t* data, std::size_t size) {
    FreshEngine engine;
    const std::optional<ReaderInput> input = prepare(data, size, "in.grd");
    if (!input) return 0;
    // The value 2 is also kBothFlag and kFactorFlag; which meaning holds depends on the target
    // that tests it.
    if ((input->flags & kDifferenceFlag) != 0) {
        engine.run(joined(fuzzModel(), {{"read", "d", "in.grd", "plot", "d"}}));
        return 0;
    }
    engine.run({"read", "g", "in.grd"});
    engine.run({"plot", "d", "save", "g", "out.grd", "read", "d", "in.grd"});
    return 0;
}

int pathlineInput(const std::uint8_t* data, std::size_t size) {
    FreshEngine engine;
    if (!prepare(data, size, "in.pth")) return 0;
    // The very large tolerance lets the point 0 0 select a pathline however far away the file has
    // put it.
    engine.run(joined(fuzzModel(), {{"trace", "cursor off", "read", "in.pth", "start", "tol 1e30",
                                     "0 0 sect", "plot", "20 10 trace", "ret"}}));
    return 0;
}

int sectionInput(const std::uint8_t* data, std::size_t size) {
    FreshEngine engine;
    const std::optional<ReaderInput> input = prepare(data, size, "in.str");
    if (!input) return 0;
    const bool factor = (input->flags & kFactorFlag) != 0;
    engine.run(joined(fuzzModel(),
                      {{"trace", factor ? "sread 2" : "sread", "in.str", "start", "", "", "ret"}}));
    return 0;
}

int densityInput(const std::uint8_t* data, std::size_t size) {
    FreshEngine engine;
    if (!prepare(data, size, "in.vqd")) return 0;
    engine.run(joined(fuzzModel(), {{"vden", "read", "in.vqd"}}));
    engine.run({"vden", "solv 1", "vden", "solv 2", "check", "head 0 0", "head 100 100",
                "density 0 0 -10", "fwhead 50 50 5", "return"});
    return 0;
}

std::span<const ReaderTarget> readerTargets() {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr std::array<ReaderTarget, 5> kTargets{{
        {"solution", solutionInput},
        {"grid", gridInput},
        {"pathline", pathlineInput},
        {"section", sectionInput},
        {"density", densityInput},
    }};
    return kTargets;
}

}  // namespace zyfon::fuzz
