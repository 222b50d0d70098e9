// The MAP module: a digitised base map of curves (polylines) and point series, typed in as
// coordinate pairs, drawn under the model when its plot setting is on, and kept in map files.
//
// Map file (binary record layer): the map window (4 reals), the value count, curves, point series
// and items (4 integers), the coordinates (value count reals, x before y) and the item counts
// (items integers: positive for a curve, negative for a point series). A file whose counts do not
// fit the record or contradict each other is refused and the map stays as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/types.h"

namespace zyfon {

inline constexpr std::int32_t kMapMaxValues = 20000;  // coordinate values (10000 pairs)
inline constexpr std::int32_t kMapMaxItems = 5000;

struct MapRecord {
    std::array<float, 4> window{};  // x1, y1, x2, y2: the plot window stored with the map
    Logical plot = kFalse;          // mapdraw draws
    std::int32_t valueCount = 0;    // coordinate values in use, two per point
    std::int32_t curves = 0;
    std::int32_t pointSeries = 0;
    std::int32_t items = 0;  // curves plus point series
    std::array<float, kMapMaxValues> coordinates{};
    std::array<std::int32_t, kMapMaxItems> itemCounts{};  // points per item, negative for points
};
static_assert(offsetof(MapRecord, items) == offsetof(MapRecord, valueCount) + 12,
              "the four counts are one run of the map file");
extern MapRecord Map;

// The MAP menu.
void mapinput();
// Draws the base map (when its plot setting is on).
void mapdraw();
// The map file: 41 writes, 73 reads (begins and ends its own transfer).
void mapfile(std::int32_t mode, std::int32_t unit, std::int32_t& error);
// No map: plot off, every count and item count 0.
void mapreset();
// The plot layer's part of the model reset: the base map.
void grresetstate();

// Back to the program-start state (engine reset for tests).
void mapstartstate();

}  // namespace zyfon
