/*
 * Range check for the counts a restart file delivers: it reports a refused count and passes the
 * failure back twice, as the return value and as the error code.
 */
#include "engine/elements/common/element_io.h"

#include <array>

#include "engine/base/text.h"
#include "engine/command/linegate.h"

namespace zyfon {

bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, int width) {
    // A negative count is refused with the same wording as one that is too large; zero passes.
    if (count >= 0 && count <= maximum) return false;
    luwrite(kErrors,
            {"+++NUMBER OF " + what + " READ FROM RESTART FILE IS " + format::integer(count, width),
             "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, width) +
                 "); I/O ABORTED+++"});
    error = -2;
    return true;
}

}  // namespace zyfon
