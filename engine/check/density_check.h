// The VARDENS check (CHECK VDEN): the density data points per layer, computed against measured
// density at the data points, head and potential at a 3-D point, the 3-D specific discharge, and
// the continuation of a streamline across a zone boundary.
#pragma once

namespace zyfon {

// The menu; returns on RETURN.
void vqcheck();
// Back to the program-start range (first and last 1, no range set).
void vqcheckreset();

}  // namespace zyfon
