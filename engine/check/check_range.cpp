/*
 * Sets, checks and trims the position ranges of the check menus. A line goes through read to
 * assign, which stores it, reports positions beyond the list and lowers the end; fit adjusts a
 * kept range to another count. checkaddresses only tests and reports, changing no range.
 */
#include "engine/check/check_range.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"
#include "engine/command/match.h"
#include "engine/command/readers.h"

namespace zyfon {

void RangeNotice::report() {
    if (pending_) luwrite(kErrors, {"+++YOU MUST SET THE RANGE FIRST+++"});
    pending_ = false;
}

void CheckRange::assign(int newKind, int newFirst, int newLast, int count, std::string_view tail) {
    set = true;
    kind = newKind;
    first = std::max(newFirst, 1);
    last = newLast;
    if (first > count) {
        luwrite(kErrors, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fieldI(count, 6) +
                          std::string(tail)});
    } else if (last > count) {
        luwrite(kErrors,
                {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fieldI(count, 6) + std::string(tail)});
    }
    // With count 10, a range 4 to 15 becomes 4 to 10. A range 12 to 15 becomes 12 to 10, which
    // stays set but makes the listing loop run zero times.
    last = std::min(last, count);
}

void CheckRange::read(std::string_view kinds, const std::function<int(int)>& count,
                      std::string_view tail) {
    std::int32_t newKind = 0;
    matchkey(kinds, 2, newKind);
    if (isTrue(Match.LERROR) || isTrue(Match.LEMPTY)) return;
    const std::int32_t newFirst = matchint(3);
    // Without word 4 the range is the single position newFirst.
    const std::int32_t newLast = matchhasword(4) ? matchint(4) : newFirst;
    if (isTrue(Match.LERROR)) return;
    assign(newKind, newFirst, newLast, count(newKind), tail);
}

void CheckRange::fit(int count) {
    // With count 5, 3 to 9 becomes 3 to 5, while 7 to 9 becomes 0 to 5 and is unset.
    if (first > count) first = 0;
    if (last > count) last = count;
    if (first == 0 || last == 0) set = false;
}

bool checkaddresses(int first, int last, int count, int width, std::string_view tail) {
    // All three tests run, so one call can write several messages: 9 to 7 with count 5 gives
    // three.
    bool passed = true;
    if (first > count) {
        luwrite(kErrors, {"+++START ADDRESS OUT OF RANGE, THERE ARE " + fieldI(count, width) +
                          std::string(tail)});
        passed = false;
    }
    if (last > count) {
        luwrite(kErrors, {"+++END ADDRESS OUT OF RANGE, THERE ARE " + fieldI(count, width) +
                          std::string(tail)});
        passed = false;
    }
    if (last < first) {
        luwrite(kErrors, {"+++START ADDRESS " + fieldI(first, 4) +
                          " MUST BE LESS OR EQUAL TO END ADDRESS " + fieldI(last, 4) + "+++"});
        passed = false;
    }
    return passed;
}

void rangeFirstForCommand() {
    luwrite(kErrors, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
}

}  // namespace zyfon
