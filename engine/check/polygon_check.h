// The POLYGON check: the keyed polygons that the area families share, with their nodes, node
// labels and interior angles, and their counts against the store's limits.
#pragma once

namespace zyfon {

// The menu, with the level its header shows (the CHECK menu runs it at level 2). Returns on
// RETURN.
void bncheck(int level);
// The numbers of polygons and sides entered and the store's limits.
void bnchecksummary();

}  // namespace zyfon
