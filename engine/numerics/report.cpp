#include "engine/numerics/report.h"

#include <cstdio>
#include <cstdlib>

namespace zyfon {

// FIXME(numerics): the engine's line gate (error and message units with their echo and log
// copies) and the bridge's fatal stop are not in the engine yet; until they are, the texts go to
// the process's error stream and the fatal stop ends the process with exit code 1 itself.
void numericsErrorLines(std::span<const std::string> lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
}

void numericsMessageLines(std::span<const std::string> lines) {
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
}

void numericsStandardOutput(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void numericsFatal(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::exit(1);
}

}  // namespace zyfon
