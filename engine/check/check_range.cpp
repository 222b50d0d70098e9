#include "engine/check/check_range.h"

#include <algorithm>
#include <string>

#include "engine/check/check_fields.h"
#include "engine/command/linegate.h"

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
    last = std::min(last, count);
}

void CheckRange::fit(int count) {
    if (first > count) first = 0;
    if (last > count) last = count;
    if (first == 0 || last == 0) set = false;
}

void rangeFirstForCommand() {
    luwrite(kErrors, {"+++YOU MUST SET THE RANGE FIRST FOR THIS COMMAND+++"});
}

}  // namespace zyfon
