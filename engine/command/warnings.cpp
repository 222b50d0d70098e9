/*
 * Writes warnings and prompts on the ERROR stream, marking in file-level state what is being
 * written for as long as luwrite runs. lferrorwrite reads that mark, so its answer holds only for
 * the moment it is asked.
 */
#include "engine/command/warnings.h"

#include <vector>

#include "engine/command/linegate.h"

namespace zyfon {

namespace {

std::optional<Warning> beingWritten;
bool asking = false;

void write(Warning warning, std::span<const std::string> lines) {
    beingWritten = warning;
    if (lines.empty()) {
        luwrite(kErrors, {warningtext(warning).start});
    } else {
        luwrite(kErrors, lines);
    }
    // Left set after advice, the mark would make lferrorwrite deny every later error.
    beingWritten.reset();
}

}  // namespace

void luwarning(Warning warning, std::initializer_list<std::string_view> lines) {
    const std::vector<std::string> copy(lines.begin(), lines.end());
    write(warning, copy);
}

void luwarning(Warning warning, std::span<const std::string> lines) {
    write(warning, lines);
}

void luask(std::initializer_list<std::string_view> lines) {
    asking = true;
    luwrite(kErrors, lines);
    asking = false;
}

bool lferrorwrite(std::span<const std::string_view> lines) {
    if (asking) return false;
    // Advice stops here; the report of a failed solve goes on to the question test and otherwise
    // counts as an error.
    if (beingWritten && !lfwarningsolvefailed(*beingWritten)) return false;
    for (std::string_view line : lines) {
        if (line.find(kQuestionAsks) != std::string_view::npos) return false;
    }
    return true;
}

std::optional<Warning> luwarningof(std::string_view line) {
    for (const WarningText& w : kWarnings) {
        // Only the beginning must match, so numbers may follow it.
        if (line.starts_with(w.start)) return w.warning;
    }
    return std::nullopt;
}

}  // namespace zyfon
