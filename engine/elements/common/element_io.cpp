#include "engine/elements/common/element_io.h"

#include <array>

#include "engine/base/text.h"
#include "engine/command/linegate.h"

namespace zyfon {

bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error) {
    if (count >= 0 && count <= maximum) return false;
    luwrite(kErrors,
            {"+++NUMBER OF " + what + " READ FROM RESTART FILE IS " + format::integer(count, 5),
             "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, 5) +
                 "); I/O ABORTED+++"});
    error = -2;
    return true;
}

}  // namespace zyfon
