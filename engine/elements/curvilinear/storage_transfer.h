// How the curvilinear and string blocks of the solution file move an item of their stores: each
// value is fetched with the item's getter, moved, and in read mode stored with its setter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/command/records.h"

namespace zyfon {

// Values 1 .. count of an item fetched with get and moved as one transfer (the same bytes as one
// transfer per value): on a read, the file's values, not yet stored.
template <class Get>
auto moveItem(std::int32_t count, int unit, int mode, int& error, Get get) {
    using T = decltype(get(1));
    std::vector<T> values(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t i = 1; i <= count; ++i) values[static_cast<std::size_t>(i - 1)] = get(i);
    if (count <= 0) return values;
    if constexpr (sizeof(T) == 4) {
        iotransfer4(values.data(), count, unit, mode, error);
    } else if constexpr (sizeof(T) == 8) {
        iotransfer8(values.data(), count, unit, mode, error);
    } else {
        iotransfer16(values.data(), count, unit, mode, error);
    }
    return values;
}

// put(i, values[i - 1]) for each value moved, on a read.
template <class T, class Put>
void storeItem(const std::vector<T>& values, int mode, Put put) {
    if (mode != kIoRead) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        put(static_cast<std::int32_t>(i + 1), values[i]);
    }
}

// An item moved and, on a read, stored. An item whose values the block checks is moved, checked
// and then stored (moveItem, storeItem), so that a value refused is never stored.
template <class Get, class Put>
void transferItem(std::int32_t count, int unit, int mode, int& error, Get get, Put put) {
    storeItem(moveItem(count, unit, mode, error, get), mode, put);
}

}  // namespace zyfon
