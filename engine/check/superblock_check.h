// The SUPERBLOCK check: the geometry of the superblock boxes, the centres of a range of boxes and
// the box that contains a point. Entered with SUPE (not shown in the CHECK menu's lines).
#pragma once

namespace zyfon {

// The menu; it hands the front end no re-entry path of its own. Returns on RETURN.
void sbcheck();
// The box window, the box counts, the box width and the search tolerance.
void sbcheckboxes();
// Back to the menu's start values: no range, the point of BOX at the origin (the engine reset for
// tests).
void sbcheckreset();

}  // namespace zyfon
