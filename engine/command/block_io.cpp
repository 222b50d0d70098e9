#include "engine/command/block_io.h"

#include <array>

#include "engine/base/text.h"
#include "engine/command/format.h"
#include "engine/command/linegate.h"

namespace zyfon {

namespace {

void refuseNumber(std::int32_t number, std::int32_t maximum, const std::string& what,
                  std::int32_t& error, int width = 5) {
    luwrite(kErrors, {"+++NUMBER OF " + what + " READ FROM RESTART FILE IS " +
                          format::integer(number, width),
                      "AND EXCEEDS MAXIMUM ALLOWABLE NUMBER (" + format::integer(maximum, width) +
                          "); I/O ABORTED+++"});
    error = -2;
}

}  // namespace

bool iocountrefused(std::int32_t count, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, int width) {
    if (count >= 0 && count <= maximum) return false;
    refuseNumber(count, maximum, what, error, width);
    return true;
}

bool ioindexrefused(std::int32_t index, std::int32_t maximum, const std::string& what,
                    std::int32_t& error, std::int32_t lowest) {
    if (index >= lowest && index <= maximum) return false;
    refuseNumber(index, maximum, what, error);
    return true;
}

bool ioindicesrefused(const std::int32_t* indices, std::int32_t count, std::int32_t maximum,
                      const std::string& what, std::int32_t& error, std::int32_t lowest) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (ioindexrefused(indices[i], maximum, what + ", ENTRY" + format::integer(i + 1, 5), error,
                           lowest)) {
            return true;
        }
    }
    return false;
}

bool iotransfercount(std::int32_t& count, std::int32_t maximum, const std::string& what,
                     std::int32_t unit, std::int32_t mode, std::int32_t& error, int width) {
    return iotransferchecked(&count, 1, unit, mode, error, true,
                             [&](std::int32_t, std::int32_t value) {
                                 return iocountrefused(value, maximum, what, error, width);
                             });
}

bool iotransferindices(std::int32_t* to, std::int32_t count, std::int32_t maximum,
                       const std::string& what, std::int32_t unit, std::int32_t mode,
                       std::int32_t& error, std::int32_t lowest) {
    return iotransferchecked(
        to, count, unit, mode, error, false, [&](std::int32_t k, std::int32_t value) {
            return ioindexrefused(value, maximum, what + ", ENTRY" + format::integer(k, 5), error,
                                  lowest);
        });
}

}  // namespace zyfon
