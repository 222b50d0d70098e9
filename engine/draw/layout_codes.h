// Record codes of the binary layout file: each tells a reader of the file what follows it.
#pragma once

#include <cstdint>

namespace zyfon {

inline constexpr std::int32_t kLayoutCircle = -2;  // a centre (complex) and a radius (real)
inline constexpr std::int32_t kLayoutPoint = -1;   // one point (complex)
inline constexpr std::int32_t kLayoutMove = 0;     // an outline starts at the point (complex)
inline constexpr std::int32_t kLayoutDraw = 1;     // the outline goes on to the point (complex)

}  // namespace zyfon
