/*
 * Reports the words of an input line left unread, unless the line was already refused: a match
 * flag is set or the error count has moved since the previous call.
 */
#include "engine/command/wordcheck.h"

#include <string>

#include "engine/command/linegate.h"
#include "engine/command/match.h"

namespace zyfon {

namespace {

constexpr std::string_view kHead = "+++WORDS NOT READ: ";
constexpr std::string_view kTail = "+++";
constexpr auto kColumns = static_cast<std::size_t>(kWrittenColumns);

// The errors counted when the line being judged was read.
std::int64_t errorsAtRead = 0;

}  // namespace

void lureportunread() {
    const std::string words = matchtakeunread();
    const bool refused =
        isTrue(Match.LERROR) || isTrue(Match.LMISSING) || luerrorcount() != errorsAtRead;
    if (!words.empty() && !refused) {
        // Head and tail take 19 + 3 columns, so words longer than kColumns - 22 move to a second
        // line, cut there to leave room for the tail.
        if (kHead.size() + words.size() + kTail.size() <= kColumns) {
            luwrite(kErrors, {std::string(kHead) + words + std::string(kTail)});
        } else {
            const std::string shown = words.substr(0, kColumns - kTail.size());
            luwrite(kErrors, {kHead.substr(0, kHead.size() - 1), shown + std::string(kTail)});
        }
    }
    // Taken after the report, so that an error it counts is not held against the next line.
    errorsAtRead = luerrorcount();
}

}  // namespace zyfon
