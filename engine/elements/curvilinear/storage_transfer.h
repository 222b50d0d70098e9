// How the curvilinear and string blocks of the solution file move an item of their stores: each
// value is fetched with the item's getter, moved, and in read mode stored with its setter.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/command/records.h"

namespace zyfon {

// Values 1 .. count of an item, moved as one transfer (the same bytes as one transfer per value).
template <class Get, class Put>
void transferItem(std::int32_t count, int unit, int mode, int& error, Get get, Put put) {
    if (count <= 0) return;
    using T = decltype(get(1));
    std::vector<T> values(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) values[static_cast<std::size_t>(i - 1)] = get(i);
    if constexpr (sizeof(T) == 4) {
        iotransfer4(values.data(), count, unit, mode, error);
    } else if constexpr (sizeof(T) == 8) {
        iotransfer8(values.data(), count, unit, mode, error);
    } else {
        iotransfer16(values.data(), count, unit, mode, error);
    }
    if (mode != kIoRead) return;
    for (std::int32_t i = 1; i <= count; ++i) put(i, values[static_cast<std::size_t>(i - 1)]);
}

}  // namespace zyfon
