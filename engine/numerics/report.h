// Where the numerical library's few texts go. The library returns a status wherever it can; these
// are the texts its routines must show themselves (a reduced Chebyshev order, the root finder's
// failure table, the fit's capped order) and its one fatal stop.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zyfon {

// Engine message lines to the error unit and to the message unit.
void numericsErrorLines(std::span<const std::string> lines);
void numericsMessageLines(std::span<const std::string> lines);

// One line on the process's standard output stream (not an engine unit).
void numericsStandardOutput(std::string_view line);

// The engine's fatal stop: hands the text to the front end, which ends the program.
[[noreturn]] void numericsFatal(std::string_view text);

}  // namespace zyfon
