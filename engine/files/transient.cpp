/*
 * Writes the current time step's solution to its own file through a replacing file, which is
 * committed if the write succeeds and abandoned if it fails; each failure path ends in the same
 * message.
 */
#include "engine/files/transient.h"

#include <span>
#include <string>

#include "engine/command/files.h"
#include "engine/command/linegate.h"
#include "engine/command/lusys.h"
#include "engine/command/match.h"
#include "engine/command/pool.h"
#include "engine/command/records.h"
#include "engine/files/defaultgrid.h"
#include "engine/files/solution.h"
#include "engine/model/mainstate.h"
#include "engine/solver/iterate.h"

namespace zyfon {

namespace {

void transientFailed() {
    luwrite(kErrors, {"+++ERROR ENCOUNTERED IN SAVING TRANSIENT SOLUTIONS+++"});
}

}  // namespace

void sosavetransient() {
    // The name must be in Match.AFILE before the open, which is given no name of its own.
    Match.AFILE.assign(sotransientname(tmgetstep()));
    std::int32_t error = 0;
    const std::int32_t unit = lugetunit(1, error);
    if (error != 0) {
        transientFailed();
        return;
    }
    ReplacingFile file;
    luopenreplacing(unit, 1, error, kPrefixRead, file);
    if (error != 0) {
        luabandonfile(unit, file);
        transientFailed();
        return;
    }
    mnrefresh();
    // The grid settings only: no grid values are written.
    iosolutionfile(std::span<float>(), 0, kIoWrite, unit, error, false);
    if (error == 0) {
        // The commit can itself set error, so the test below covers both a failed write and a
        // failed commit.
        lucommitfile(unit, file, error);
    } else {
        luabandonfile(unit, file);
    }
    if (error != 0) transientFailed();
}

}  // namespace zyfon
