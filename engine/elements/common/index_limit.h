// The size report of the element tables that keep indices in a signed 16-bit range.
#pragma once

#include <cstdint>
#include <string_view>

namespace zyfon {

// The largest value such a table holds.
inline constexpr std::int32_t kMaxStoredIndex = 32767;

// "+++Maximum size for variable "<name>" exceeded+++" through the fatal stop; does not return.
[[noreturn]] void qvmaxsize(std::string_view name);

}  // namespace zyfon
