// The polygon store in the solution file: polygons, node pool, derived geometry, keys and side
// lists, then the front end's bounding polygon (asked of it on a write, handed to it on a read).
#pragma once

namespace zyfon {

void bnio(int mode, int unit, int& error);
// After the whole file was read: the tolerances kept per polygon follow the polygons read.
void bnafterread();

}  // namespace zyfon
