/*
 * Lends out the units in LuSys.LUTEMP, with LTEMPUSED marking the taken slots and NTEMPUSED
 * counting them. Flag and count must change together, because the search for a free slot relies on
 * their agreement.
 */
#include "engine/command/pool.h"

#include "engine/bridge/stubs.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/unitio.h"

namespace zyfon {

std::int32_t lugetunit(std::int32_t /*type*/, std::int32_t& error) {
    error = 0;
    if (LuSys.NTEMPUSED >= kPoolSize) {
        luwrite(kErrors, {"+++TOO MANY TEMPORARY LOGICAL UNITS OPENED+++"});
        error = -10;
        return 0;
    }
    ++LuSys.NTEMPUSED;
    // With k units taken before, one of the first k + 1 slots must be free: if slots 0 and 2 are
    // taken, the count becomes 3 and slot 1 is found.
    for (std::int32_t i = 0; i < LuSys.NTEMPUSED; ++i) {
        auto at = static_cast<std::size_t>(i);
        if (!isTrue(LuSys.LTEMPUSED[at])) {
            LuSys.LTEMPUSED[at] = kTrue;
            return LuSys.LUTEMP[at];
        }
    }
    constexpr std::string_view kBroken = "+++ERROR IN CREATING TEMPORARY UNIT+++";
    luwrite(kErrors, {kBroken});
    DUMPMODELANDSTOP(FixedText<200>(kBroken).view());
}

void lufreeunit(std::int32_t unit, std::int32_t mode, std::int32_t& error) {
    error = 0;
    for (std::size_t i = 0; i < LuSys.LUTEMP.size(); ++i) {
        if (LuSys.LUTEMP[i] != unit) continue;
        --LuSys.NTEMPUSED;
        LuSys.LTEMPUSED[i] = kFalse;
        // The slot is already released here, so a unit that was never opened returns to the pool
        // despite the -2.
        if (!unitio::isOpen(unit)) {
            error = -2;
            return;
        }
        error = unitio::close(unit, mode == 2);
        return;
    }
    error = -1;
}

}  // namespace zyfon
