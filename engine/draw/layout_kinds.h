// The layout kinds: the code handed to the front end (SETGUILAYOUTKIND) before the layout of a
// family is drawn, so that it knows whose lines follow. The front end takes no other action on
// them.
#pragma once

#include <cstdint>

namespace zyfon::layout_kind {

inline constexpr std::int32_t kLineSinks = 4;
inline constexpr std::int32_t kAreaSinks = 5;
inline constexpr std::int32_t kGiven = 6;  // ponds of the given flow
inline constexpr std::int32_t kDoubleRoots = 7;
inline constexpr std::int32_t kPolygons = 8;
inline constexpr std::int32_t kWells = 9;
inline constexpr std::int32_t kVarels = 10;
inline constexpr std::int32_t kAquitards = 11;
inline constexpr std::int32_t kCurvilinear = 12;  // curvilinear elements and strings
inline constexpr std::int32_t kDoublets = 13;
inline constexpr std::int32_t kAquifer = 14;           // aquifer points and measured heads
inline constexpr std::int32_t kWellAreas = 16;         // well-area elements and Bessel wells
inline constexpr std::int32_t kCoincidentPoints = 17;  // the solver's conflicting points
inline constexpr std::int32_t kSuperblocks = 18;       // superblock boxes
inline constexpr std::int32_t kPens = 19;              // pen settings around the layouts

}  // namespace zyfon::layout_kind
