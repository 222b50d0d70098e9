// What a file name stands for: the console, a device, or a file.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/types.h"

namespace zyfon {

// The generic console name the engine puts into a file-name field to mean the console.
inline constexpr std::string_view kConsoleName = "CONtmpX";

// True when the name, cut after its last non-blank among the first length characters, names the
// console: "CON", "CONt" .. "CONtmpX" (or the same in lower case) for 3 to 6 characters; for 7 or
// more, a name whose six characters before the last one are "CONtmp" or "contmp" (a placeholder
// name, or a path ending in one).
Logical lfluconname(std::string_view name, std::int32_t length);
inline Logical lfluconname(std::string_view name) {
    return lfluconname(name, static_cast<std::int32_t>(name.size()));
}

// True for the device names "AUX", "PRN", "COM1", "COM2", "LPT1", "LPT2", "LPT3": exact upper
// case, whole name, trailing blanks ignored.
bool isDeviceName(std::string_view name);

}  // namespace zyfon
